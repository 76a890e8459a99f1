// The rectangles of the information panel's cells, in pixels of the main
// window's client area, for the five axis rows. This file owns
// `g_info_panel_cells`; the settings reader lays them out at start-up, the
// panel reads them.
#pragma once

#include <cstdint>

struct PanelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PanelRect&) const = default;
};

inline constexpr int kPanelAxisRows = 5;       // X, Y, Z and the two rotary axes
inline constexpr int kPanelMeasuredRows = 12;  // rows 1 to 12 below the title
inline constexpr int kPanelWorkRows = 7;       // row 0 the pitch, 1 to 6 the extents
// Right and bottom values that follow the main window's width and height:
// the edge itself, and one pixel inside it.
inline constexpr int32_t kPanelWindowEdge = -1;
inline constexpr int32_t kPanelWindowEdgeLessOne = -2;
// The left edge of the NC text cell and the right edge of its label.
inline constexpr int32_t kNcCellBoundary = 220;

struct InfoPanelCells {
  PanelRect nc_label, nc_text;
  PanelRect frame, interior;
  PanelRect title, coordinate_title;
  PanelRect axis_plus[kPanelAxisRows], axis_minus[kPanelAxisRows];
  PanelRect axis_label[kPanelAxisRows], axis_value[kPanelAxisRows];
  PanelRect d_code, h_code;
  PanelRect workpiece, get, put;
  PanelRect m01, single, define;
  PanelRect none, go_stop, esc;
  PanelRect measured_title;
  PanelRect measured_label[kPanelMeasuredRows + 1], measured_value[kPanelMeasuredRows + 1];  // 1 to 12
  PanelRect work_label[kPanelWorkRows], work_value[kPanelWorkRows];
};

extern InfoPanelCells g_info_panel_cells;

// Lays out every cell (the frame's bottom and the NC text's right edge are
// kPanelWindowEdge: they follow the window) and clears the panel state to
// "no NC program". Installed as the settings reader's default-cells layout.
// Never fails.
void lay_out_info_panel_cells();
