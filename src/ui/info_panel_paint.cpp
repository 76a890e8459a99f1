// The information panel's cells from a snapshot (see info_panel_paint.h).
// Stateless: reads g_info_panel_cells, the display switches and the
// interface language.
#include "ui/info_panel_paint.h"

#include <cstdlib>

#include "host/info_panel_modes.h"
#include "host/nc_cell_display.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "platform/printf_numbers.h"

namespace {

// Turns a panel snapshot into a flat list of cells, each with a rectangle, text, border, flags and
// colour. Every builder appends through this helper and none clears the list, so the caller
// decides what it starts with. Values come from the snapshot, but the display modes are read live
// from g_info_panel_modes, so a mode switch needs only a repaint and no new capture. The order of
// the list matters: backgrounds come before what lies on them, and a cell may take its left edge
// from the one before it. resolve_cell_widths settles those edges afterwards, once text can be
// measured.
void add(std::vector<PanelCell>* cells, const PanelRect& rect, std::string text, int32_t border,
         int32_t flags = 0, int32_t colour = kCellDefaultColour) {
  PanelCell cell;
  cell.rect = rect;
  cell.text = std::move(text);
  cell.border = border;
  cell.flags = flags;
  cell.colour = colour;
  cells->push_back(std::move(cell));
}

const char* nc_label_text() { return ui_text("\tNCﾃﾞｰﾀ\t", "\tNcdata\t"); }

// The reader plug-in's current move for state 2.
std::string reader_move_text(const PanelNcValues& nc) {
  const char* format;
  const double* ijk = nc.tool_axis;
  if (nc.reader_has_ijk && nc.motion == kMotionRapid)
    return format_printf_numbers("RAPID:%9.3f,%9.3f,%9.3f IJK:%.3f,%.3f,%.3f",
                                 {nc.end[0], nc.end[1], nc.end[2], ijk[0], ijk[1], ijk[2]});
  if (nc.reader_has_ijk && nc.motion == kMotionLinear)
    return format_printf_numbers("LINE:%9.3f,%9.3f,%9.3f IJK:%.3f,%.3f,%.3f FEED=%9.3f",
                                 {nc.end[0], nc.end[1], nc.end[2], ijk[0], ijk[1], ijk[2], nc.feed});
  // Rapid returns at once because its format has no feed; the other formats share the four-value
  // call after the switch.
  switch (nc.motion) {
    case kMotionRapid: return format_printf_numbers("RAPID:%9.3f,%9.3f,%9.3f", {nc.end[0], nc.end[1], nc.end[2]});
    case kMotionLinear: format = "LINE:%9.3f,%9.3f,%9.3f , FEED=%9.3f"; break;
    case kMotionClockwiseArc: format = "ARC(CW):%9.3f,%9.3f,%9.3f , FEED=%9.3f"; break;
    case kMotionCounterClockwiseArc: format = "ARC(CCW):%9.3f,%9.3f,%9.3f , FEED=%9.3f"; break;
    default: format = "OTHER:%9.3f,%9.3f,%9.3f , FEED=%9.3f"; break;
  }
  return format_printf_numbers(format, {nc.end[0], nc.end[1], nc.end[2], nc.feed});
}

// Adds exactly two cells, label then text. They must stay neighbours, because in a sub-program the
// text starts where the label ends.
void add_current_block(const PanelNcValues& nc, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  PanelRect label = c.nc_label;
  label.right = kNcCellBoundary;
  PanelRect text = c.nc_text;
  text.left = kNcCellBoundary;
  const bool in_sub_program = nc.call_depth > 0;
  if (!in_sub_program) {
    add(cells, label, format_printf_numbers("\t\t%ld:", {static_cast<double>(nc.line_number)}), kCellSunken);
  } else {
    add(cells, label, "\t\t" + nc.sub_program_name, kCellSunken, kCellGrowsWithText);
    // The label's right edge becomes 150 plus the width of the name if that passes 220. A name 50
    // pixels wide gives 200 and the label stays at 220; one of 90 pixels gives 240.
    cells->back().grow_base = 150;
  }
  std::string line;
  // A reader's move replaces the program line altogether. Otherwise, in a sub-program the label is
  // taken up by the name, so the line number moves in front of the line text.
  if (nc.reader_active) line = reader_move_text(nc);
  else if (in_sub_program) line = format_printf_numbers("%8ld:", {static_cast<double>(nc.line_number)}) + nc.line;
  else line = nc.line;
  add(cells, text, line, kCellSunken, in_sub_program ? kCellFollowsPrevious : 0);
}

// Lays two empty sunken cells first and then the texts on the same rectangles, transparent and
// without border, so that the borders remain and the number can have its own colour.
void add_picked_block(const PanelNcValues& nc, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  add(cells, c.nc_label, "", kCellSunken);
  add(cells, c.nc_text, "", kCellSunken);
  const bool plain = nc.picked_block > 0;
  // The sign only selects the colour: 12 and -12 both show "12: ", the second in the special
  // colour, which 0 also gets. Converting before taking the absolute value keeps the lowest
  // integer from overflowing.
  const double shown = std::abs(static_cast<double>(nc.picked_block));
  add(cells, c.nc_label, format_printf_numbers("\t\t%ld: ", {shown}), kCellNoBorder, kCellTransparent,
      plain ? kPickedBlockColour : kPickedSpecialBlockColour);
  add(cells, c.nc_text, nc.line, kCellNoBorder, kCellTransparent);
}

// Takes the second character of the axis's label in row 0, and the plain letter when that is the
// terminator. `axis` must be 0 to 2, the range of the fallback letters.
char axis_letter(const InfoPanelSnapshot& s, int axis) {
  char letter = s.controller.labels.texts[0][axis][1];
  return letter != 0 ? letter : "XYZ"[axis];
}

}  // namespace

// Every state yields at least a label and a text cell, so the strip is redrawn whatever it showed
// before; an unknown state leaves both blank.
void build_nc_status_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  const PanelNcValues& nc = s.nc;
  switch (nc.state) {
    case kNcCellIdle:
      add(cells, c.nc_label, nc_label_text(), kCellSunken);
      add(cells, c.nc_text, ui_text("- 未選択 -", "- Not Selected -"), kCellSunken);
      return;
    case kNcCellProgramSelected: {
      PanelRect label = c.nc_label, text = c.nc_text;
      label.right = kNcCellBoundary;
      text.left = kNcCellBoundary;
      add(cells, label, nc_label_text(), kCellSunken);
      add(cells, text, nc.nc_file, kCellSunken);
      return;
    }
    case kNcCellCurrentBlock: add_current_block(nc, cells); return;
    case kNcCellNotCut:
      add(cells, c.nc_label, "", kCellSunken);
      add(cells, c.nc_text, ui_text("そこは選択中のNCデータで切削されていません", "Not Cut"), kCellSunken);
      return;
    case kNcCellDash:
      add(cells, c.nc_label, "", kCellSunken);
      add(cells, c.nc_text, "-", kCellSunken);
      return;
    case kNcCellPickedBlock: add_picked_block(nc, cells); return;
    default:
      add(cells, c.nc_label, "", kCellSunken);
      add(cells, c.nc_text, "", kCellSunken);
      return;
  }
}

// Any mode other than the two machine modes counts as control point, the same fallback as in
// build_axis_value_cells, so title and values agree.
void build_coordinate_mode_title(std::vector<PanelCell>* cells) {
  const char* text;
  switch (g_info_panel_modes.coordinate_display_mode.load()) {
    case kPanelShowsMachineControlPoint: text = ui_text("\t機械座標(指令位置)", "\tMachine(Ctrl-Pt)"); break;
    case kPanelShowsMachineToolTip: text = ui_text("\t機械座標(工具先端)", "\tMachine(Tool-Pt)"); break;
    default: text = ui_text("\t制御点座標値", "\tControl Point"); break;
  }
  add(cells, g_info_panel_cells.coordinate_title, text, kCellRaised);
}

void build_axis_label_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  // The row of label texts depends on the active conditions as well as on the mode, so both are
  // passed on.
  int32_t row = axis_label_row(g_info_panel_modes.coordinate_display_mode.load(), s.axes.conditions);
  for (int a = 0; a < kPanelAxisRows; ++a)
    add(cells, g_info_panel_cells.axis_label[a], s.controller.labels.texts[row][a], kCellSunken);
}

// The two machine modes print their captured values directly. Only the control point mode adjusts
// single rows, for a tilted frame or cylindrical interpolation.
void build_axis_value_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const PanelAxisValues& axes = s.axes;
  const int32_t unit = s.controller.unit;
  const int32_t mode = g_info_panel_modes.coordinate_display_mode.load();
  for (int a = 0; a < kPanelAxisRows; ++a) {
    std::string text;
    if (mode == kPanelShowsMachineControlPoint) {
      text = format_unit_value(unit, axes.machine[a]);
    } else if (mode == kPanelShowsMachineToolTip) {
      text = format_unit_value(unit, axes.tool_tip_mode[a]);
    } else {
      double value = axes.program[a];
      const char* format = unit_value_format(unit);
      // In a tilted frame the rotary rows, 3 and 4, show machine values while X, Y and Z keep the
      // program's.
      if (axes.conditions.tilted_frame != 0 && a >= 3) value = axes.machine[a];
      // Two rows change: the cylinder's axis, and row 4, which shows the radius instead of its own
      // value. Row 4 is tested first, so it shows the radius even when it is the cylinder's axis
      // itself. On the other row the value is divided by the factor: 30 with a factor of 0.5 shows
      // as 60.
      if (axes.conditions.cylindrical_interpolation != 0 && (a == axes.cylindrical_axis || a == 4)) {
        if (unit == 100) format = "\t\t%9.2f";
        // A cylinder of radius 0 has no unrolled length: the angle stays.
        if (a == 4) value = axes.cylindrical_radius;
        else if (axes.cylindrical_factor != 0.0) value = value / axes.cylindrical_factor;
      }
      text = format_printf_numbers(format, {value});
    }
    add(cells, g_info_panel_cells.axis_value[a], text, kCellSunken);
  }
}

void build_stop_mode_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  const int32_t mode = s.stop.stop_mode;
  // The cell of the active mode looks pressed. Cells stand for modes 2, 3, 4 and 0, so with any
  // other value all four are raised.
  auto border = [mode](int32_t shown_at) { return mode == shown_at ? kCellSunken : kCellRaised; };
  add(cells, c.m01, "\tM01", border(2));
  add(cells, c.single, ui_text("\tｼﾝｸﾞﾙ", "\tSingle"), border(3));
  add(cells, c.define, ui_text("\t指定", "\tDefine"), border(4));
  add(cells, c.none, ui_text("\tﾉﾝｽﾄｯﾌﾟ", "\tNone"), border(0));
  // While held at a stop, the two cells offer GO and ESC and blink by dropping their text in the
  // off phase; the cells themselves are still added so that their borders stay. The return keeps
  // STOP from being added over them.
  if (s.stop.held_at_stop != 0) {
    const bool on = s.stop.blink_phase != 0;
    add(cells, c.go_stop, on ? "\tGO" : "\t", kCellRaised);
    add(cells, c.esc, on ? "\tESC" : "\t", kCellRaised);
    return;
  }
  const int32_t border_now = s.stop.run_active != 0 ? kCellRaised : kCellSunken;
  add(cells, c.go_stop, "\tSTOP", border_now);
  add(cells, c.esc, "\tESC", border_now);
}

// Fills label rows 2 to 4, which build_info_panel_cells leaves out because their last letter
// follows the measuring frame: X reads "Xw" in work coordinates and "Xm" in machine coordinates.
void build_measure_axis_labels(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const char frame = g_info_panel_modes.measure_in_work.load() != 0 ? 'w' : 'm';
  for (int a = 0; a < 3; ++a) {
    std::string text = {'\t', axis_letter(s, a), frame};
    add(cells, g_info_panel_cells.measured_label[2 + a], text, kCellSunken);
  }
}

void build_picked_point_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  const MeasureDisplay& m = s.measure.measure;
  add(cells, c.measured_value[1], format_printf_numbers("\t\t%5ld", {static_cast<double>(m.point_count)}),
      kCellSunken);
  const bool in_work = g_info_panel_modes.measure_in_work.load() != 0;
  // Both candidates point into the snapshot, so `point` is good only as long as `s` is. The
  // work-coordinate point lies beside the measure record, not in it.
  const double* point = in_work ? s.measure.last_point_work : m.last_point;
  for (int a = 0; a < 3; ++a) {
    // Without a picked point the coordinates mean nothing, so a dash is shown; the count above
    // still shows its number.
    std::string text = m.point_count > 0 ? format_unit_value(s.controller.unit, point[a], m.locks[a] != 0) : "\t-";
    add(cells, c.measured_value[2 + a], text, kCellSunken);
  }
}

void build_measure_value_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  const MeasureDisplay& m = s.measure.measure;
  const int32_t unit = s.controller.unit;
  // Results 0 to 7 go to rows 5 to 12: three increments and the distance as plain lengths, then
  // the three plane radii and the space radius, each kind with its own formatter.
  for (int r = 0; r < 8; ++r) {
    std::string text = "\t-";
    if (m.point_count > 0) {
      if (r < 4) text = format_unit_value(unit, m.results[r]);
      else if (r < 7) text = plane_radius_text(unit, m.results[r]);
      else text = space_radius_text(unit, m.results[r]);
    }
    add(cells, c.measured_value[5 + r], text, kCellSunken);
  }
}

void build_extent_labels(std::vector<PanelCell>* cells) {
  const bool in_work = g_info_panel_modes.extents_in_work.load() != 0;
  const char* labels[6] = {"\tMaxX", "\tMaxY", "\tMaxZ", "\tMinX", "\tMinY", "\tMinZ"};
  // Starts at 1 because row 0 holds the pitch, which build_info_panel_cells adds.
  for (int j = 1; j <= 6; ++j)
    add(cells, g_info_panel_cells.work_label[j], std::string(labels[j - 1]) + (in_work ? "w" : "m"), kCellSunken);
}

void build_work_extent_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const PanelExtentValues& e = s.extents;
  const bool in_work = g_info_panel_modes.extents_in_work.load() != 0;
  const double* maximum = in_work ? e.work_max : e.machine_max;
  const double* minimum = in_work ? e.work_min : e.machine_min;
  for (int j = 1; j <= 6; ++j) {
    // Stands unless there is both a work and an extent. Rows 1 to 3 then take maximum[0] to [2],
    // rows 4 to 6 minimum[0] to [2], the order of build_extent_labels.
    std::string text = "\tundefined";
    if (e.has_work != 0 && e.has_extent != 0)
      text = format_unit_value(s.controller.unit, j <= 3 ? maximum[j - 1] : minimum[j - 4]);
    add(cells, g_info_panel_cells.work_value[j], text, kCellSunken);
  }
}

// Each move name is padded to nine characters so that the coordinates of successive records line
// up. `end` must hold three values; the feed is not shown.
std::string format_picked_path_record(int32_t motion, const double* end) {
  const char* format;
  switch (motion) {
    case kMotionRapid: format = "RAPID    %9.3f,%9.3f,%9.3f"; break;
    case kMotionLinear: format = "LINE     %9.3f,%9.3f,%9.3f"; break;
    case kMotionClockwiseArc: format = "ARC(CW)  %9.3f,%9.3f,%9.3f"; break;
    case kMotionCounterClockwiseArc: format = "ARC(CCW) %9.3f,%9.3f,%9.3f"; break;
    default: format = "OTHER    %9.3f,%9.3f,%9.3f"; break;
  }
  return format_printf_numbers(format, {end[0], end[1], end[2]});
}

void build_info_panel_cells(const InfoPanelSnapshot& s, std::vector<PanelCell>* cells) {
  const InfoPanelCells& c = g_info_panel_cells;
  // The frame and the filled interior go first, since the other cells of the column lie inside
  // them.
  add(cells, c.frame, "", kCellRaised);
  add(cells, c.interior, "", kCellNoBorder, kCellFill);
  add(cells, c.title, "\t" + s.controller.name, kCellNoBorder, kCellTransparent, s.controller.name_colour);
  build_coordinate_mode_title(cells);
  for (int a = 0; a < kPanelAxisRows; ++a) {
    add(cells, c.axis_plus[a], "\t+", kCellRaised);
    add(cells, c.axis_minus[a], "\t-", kCellRaised);
  }
  build_axis_label_cells(s, cells);
  build_axis_value_cells(s, cells);
  add(cells, c.d_code, ui_text("\t径補正値", "\tD-Code"), kCellRaised);
  add(cells, c.h_code, ui_text("\t長補正値", "\tH-Code"), kCellRaised);
  add(cells, c.workpiece, ui_text("\tﾜｰｸ座標", "\tWorkpiece"), kCellRaised);
  // GET and PUT are left out altogether when not enabled, so the positions of later cells in the
  // list vary and must not be relied on.
  if (s.controller.sync_get != 0) add(cells, c.get, "\tGET", kCellRaised);
  if (s.controller.sync_put != 0) add(cells, c.put, "\tPUT", kCellRaised);
  build_stop_mode_cells(s, cells);
  add(cells, c.measured_title, ui_text("\t計測位置のデータ", "\tMeasured Data"), kCellNoBorder);
  add(cells, c.measured_label[1], ui_text("\t点数", "\tCount"), kCellSunken);
  add(cells, c.measured_label[5], ui_text("\tX増分", "\tDelta-X"), kCellSunken);
  add(cells, c.measured_label[6], ui_text("\tY増分", "\tDelta-Y"), kCellSunken);
  add(cells, c.measured_label[7], ui_text("\tZ増分", "\tDelta-Z"), kCellSunken);
  add(cells, c.measured_label[8], ui_text("\t距離", "\tDis"), kCellSunken);
  const char* radii[4] = {"\tR(2D-X)", "\tR(2D-Y)", "\tR(2D-Z)", "\tR(3D)"};
  for (int r = 0; r < 4; ++r) add(cells, c.measured_label[9 + r], radii[r], kCellSunken);
  build_measure_axis_labels(s, cells);
  build_picked_point_cells(s, cells);
  build_measure_value_cells(s, cells);
  add(cells, c.work_label[0], ui_text("\t被切削材\t", "\tWork\t"), kCellRaised);
  add(cells, c.work_value[0], format_printf_numbers(ui_text("\t精度:%5.3f\t", "\tPitch:%5.3f\t"), {s.extents.pitch}),
      kCellRaised);
  build_extent_labels(cells);
  build_work_extent_cells(s, cells);
  build_nc_status_cells(s, cells);
}

// Works in one forward pass: a growing cell gets its final right edge before the cell after it
// copies that edge. It must therefore run on the complete list in its original order, before the
// rectangles are used for drawing. `context` is handed to `text_width` untouched.
void resolve_cell_widths(std::vector<PanelCell>* cells, int32_t (*text_width)(const std::string& text, void* context),
                         void* context) {
  for (size_t i = 0; i < cells->size(); ++i) {
    PanelCell& cell = (*cells)[i];
    if ((cell.flags & kCellFollowsPrevious) && i > 0) cell.rect.left = (*cells)[i - 1].rect.right;
    if (!(cell.flags & kCellGrowsWithText)) continue;
    // Tabs are left out of the measured text, so they add nothing to the width.
    std::string bare;
    for (char ch : cell.text)
      if (ch != '\t') bare.push_back(ch);
    int32_t wanted = cell.grow_base + text_width(bare, context);
    // The cell only ever widens; a short name keeps the laid-out edge.
    if (wanted > cell.rect.right) cell.rect.right = wanted;
  }
}
