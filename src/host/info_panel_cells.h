// The rectangles of the information panel's cells that a mouse press is
// tested against (the panel's layout sets them, the main window's click
// handler reads them), and the rule of a hit. This file owns
// `g_info_panel_cells`; user-interface thread only.
#pragma once

#include <cstdint>

// A cell in client coordinates; an empty rectangle (left == right) is never
// hit.
struct PanelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// 1 when left <= x < right and top <= y < bottom.
inline int rect_hit(const PanelRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? 1 : 0;
}

inline constexpr int kJogRowCount = 5;  // X, Y, Z, rotary axis 1, rotary axis 2

struct InfoPanelCells {
  PanelRect column;  // the whole panel
  PanelRect nc_label, nc_text;
  PanelRect controller_name;
  PanelRect coordinate_title;
  PanelRect d_code, h_code, workpiece;
  PanelRect axis_labels[kJogRowCount];
  PanelRect measure_labels[3];
  PanelRect locks[3];  // X, Y, Z coordinate locks of the picked point
  PanelRect get, put;
  PanelRect stop_none, stop_m01, stop_single, stop_define;
  PanelRect go_stop, esc;
  PanelRect extents[6];
  PanelRect work, pitch;  // the Work/Pitch band
  PanelRect jog_plus[kJogRowCount], jog_minus[kJogRowCount];
};

extern InfoPanelCells g_info_panel_cells;
