// The information panel's cell layout (see info_panel_cells.h). This file
// owns `g_info_panel_cells`.
#include "ui/info_panel_cells.h"

#include "host/nc_cell_display.h"

// Fills the shared table of pixel rectangles for a panel column 140 pixels wide, with an NC strip
// to its right along the top. One layout call sets them from fixed row tops and also puts the NC
// cell back to idle. The cell builders read the table as it stands, so the layout has to run
// before the first paint.
InfoPanelCells g_info_panel_cells;

namespace {

constexpr int32_t kRowHeight = 15;
constexpr int32_t kAxisRowsTop = 37;

PanelRect rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  PanelRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

PanelRect row(int32_t left, int32_t right, int32_t top) { return rect(left, top, right, top + kRowHeight); }

}  // namespace

void lay_out_info_panel_cells() {
  InfoPanelCells& c = g_info_panel_cells;
  c.nc_label = rect(140, 0, kNcCellBoundary, kRowHeight);
  c.nc_text = rect(kNcCellBoundary, 0, kPanelWindowEdge, kRowHeight);
  // install_info_panel takes a frame right of 0 as a table not yet laid out, so this edge must not
  // be 0.
  c.frame = rect(0, 0, 140, kPanelWindowEdge);
  c.interior = rect(1, 1, 139, kPanelWindowEdgeLessOne);
  c.title = rect(5, 5, 135, 20);
  c.coordinate_title = rect(5, 22, 135, kAxisRowsTop);
  for (int i = 0; i < kPanelAxisRows; ++i) {
    int32_t top = kAxisRowsTop + kRowHeight * i;
    c.axis_plus[i] = row(5, 20, top);
    c.axis_minus[i] = row(20, 35, top);
    c.axis_label[i] = row(35, 65, top);
    c.axis_value[i] = row(65, 135, top);
  }
  // With five rows of 15 pixels from 37, y0 is 112; everything below hangs on it.
  const int32_t y0 = kAxisRowsTop + kRowHeight * kPanelAxisRows;
  c.d_code = row(5, 70, y0);
  c.h_code = row(70, 135, y0);
  c.workpiece = row(5, 70, y0 + 15);
  c.get = row(71, 103, y0 + 15);
  c.put = row(103, 135, y0 + 15);
  c.m01 = row(5, 48, y0 + 35);
  c.single = row(48, 91, y0 + 35);
  c.define = row(91, 135, y0 + 35);
  c.none = row(5, 55, y0 + 50);
  c.go_stop = row(55, 95, y0 + 50);
  c.esc = row(95, 135, y0 + 50);
  c.measured_title = row(5, 135, y0 + 68);
  for (int k = 1; k <= kPanelMeasuredRows; ++k) {
    c.measured_label[k] = row(5, 65, y0 + 68 + kRowHeight * k);
    c.measured_value[k] = row(65, 135, y0 + 68 + kRowHeight * k);
  }
  // Measured row 12 ends at 112 + 68 + 195 = 375, so these rows start 3 pixels lower, at 378.
  for (int j = 0; j < kPanelWorkRows; ++j) {
    c.work_label[j] = row(5, 65, y0 + 266 + kRowHeight * j);
    c.work_value[j] = row(65, 135, y0 + 266 + kRowHeight * j);
  }
  g_nc_cell_display.state = kNcCellIdle;
}
