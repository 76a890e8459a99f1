// What the information panel draws, without the toolkit: every cell with its
// rectangle, text (a text that starts with one tab is centred, after a
// second tab right-aligned), border and colour, built from a snapshot in the
// panel's drawing order. Stateless; the Qt layer paints the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/info_panel_cells.h"
#include "ui/info_panel_snapshot.h"

// Borders.
inline constexpr int32_t kCellSunken = 0;
inline constexpr int32_t kCellRaised = 1;
inline constexpr int32_t kCellNoBorder = 2;

// Flags.
inline constexpr int32_t kCellTransparent = 1;      // text without its background
inline constexpr int32_t kCellFill = 2;             // filled with the window's background, no text
inline constexpr int32_t kCellGrowsWithText = 4;    // right = max(right, grow_base + text width)
inline constexpr int32_t kCellFollowsPrevious = 8;  // left = the previous cell's right

// Colours are 0x00BBGGRR; this one means the panel's text colour.
inline constexpr int32_t kCellDefaultColour = -1;
inline constexpr int32_t kPickedBlockColour = 0x0000FF;         // red
inline constexpr int32_t kPickedSpecialBlockColour = 0x00FFFF;  // yellow

struct PanelCell {
  PanelRect rect;
  std::string text;
  int32_t border = kCellSunken;
  int32_t flags = 0;
  int32_t colour = kCellDefaultColour;
  int32_t grow_base = 0;
};

// Appends every cell of the panel to `cells`, in drawing order: the frame
// and its interior, the title, the coordinate cells, the offset and sync
// cells, the stop cells, the measured data, the work rows and the NC cell.
// Texts follow the interface language and the display switches of
// g_info_panel_modes. Never fails.
void build_info_panel_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);

// The parts, each appending its cells as build_info_panel_cells does.
void build_nc_status_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_coordinate_mode_title(std::vector<PanelCell>* cells);
void build_axis_label_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_axis_value_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_stop_mode_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_measure_axis_labels(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_picked_point_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_measure_value_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);
void build_extent_labels(std::vector<PanelCell>* cells);
void build_work_extent_cells(const InfoPanelSnapshot& snapshot, std::vector<PanelCell>* cells);

// The text of a reader plug-in's picked record for the NC cell of state 6,
// by its motion: "RAPID    %9.3f,%9.3f,%9.3f", "LINE     ...", "ARC(CW)  ...",
// "ARC(CCW) ..." or "OTHER    ..." with its end X, Y, Z. Never fails.
std::string format_picked_path_record(int32_t motion, const double* end);

// Resolves the growing and following cells of `cells` with `text_width`
// (pixels of a text without its tabs). Never fails.
void resolve_cell_widths(std::vector<PanelCell>* cells, int32_t (*text_width)(const std::string& text, void* context),
                         void* context);
