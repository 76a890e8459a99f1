// The information panel without widgets: the cell rectangles, the texts of
// each cell group by state, the UNIT formats, the axis label table and its
// row precedence, the measured radii, the work extents, and that nothing is
// drawn while the panel is not installed (no display).
#include <gtest/gtest.h>

#include <cstring>

#include "app/plugin_tables.h"
#include "host/panel_services.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "info_panel_fixture.h"
#include "work_model/box_cylinder_works.h"

namespace {

TEST_F(InfoPanelTest, CellRectanglesOfTheLayout) {
  const InfoPanelCells& c = g_info_panel_cells;
  struct Case {
    const char* name;
    PanelRect rect;
    PanelRect expected;
  };
  const Case cases[] = {
      {"D-Code", c.d_code, {5, 112, 70, 127}},
      {"H-Code", c.h_code, {70, 112, 135, 127}},
      {"measured title", c.measured_title, {5, 180, 135, 195}},
      {"last work label", c.work_label[6], {5, 468, 65, 483}},
      {"last work value", c.work_value[6], {65, 468, 135, 483}},
      {"first axis value", c.axis_value[0], {65, 37, 135, 52}},
      {"fifth axis minus", c.axis_minus[4], {20, 97, 35, 112}},
      {"GET", c.get, {71, 127, 103, 142}},
      {"M01", c.m01, {5, 147, 48, 162}},
      {"ESC", c.esc, {95, 162, 135, 177}},
      {"measured row 12", c.measured_value[12], {65, 360, 135, 375}},
      {"work row 0", c.work_label[0], {5, 378, 65, 393}},
      {"NC label", c.nc_label, {140, 0, 220, 15}},
      {"NC text", c.nc_text, {220, 0, kPanelWindowEdge, 15}},
  };
  for (const Case& k : cases) EXPECT_EQ(k.rect, k.expected) << k.name;
}

TEST(InfoPanelTexts, UnitFormats) {
  struct Case {
    int32_t unit;
    double value;
    bool locked;
    const char* expected;
  };
  const Case cases[] = {
      {1000, 12.5, false, "\t\t   12.500"},    {100, 12.5, false, "\t\t   12.50"},
      {10000, 12.5, false, "\t\t   12.5000"},  {1, -0.00005, false, "\t\t   -0.0001"},
      {1000, -1234.5678, true, "*\t\t-1234.568"}, {100, 3.0, true, "*\t\t    3.00"},
      {10000, 0.0, true, "*\t\t    0.0000"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(format_unit_value(k.unit, k.value, k.locked), k.expected) << k.unit << " " << k.value;
}

TEST(InfoPanelTexts, AxisLabelRowPrecedence) {
  struct Case {
    int32_t mode;
    AxisLabelConditions conditions;  // tcp, tilted, rotation, polar, cylindrical, plane
    int32_t row;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 17}, 0},  {1, {1, 1, 1, 1, 1, 18}, 1}, {2, {1, 1, 1, 1, 1, 18}, 2},
      {0, {1, 1, 1, 1, 1, 18}, 3},  {0, {0, 1, 2, 1, 1, 18}, 4}, {0, {0, 0, 2, 1, 1, 18}, 5},
      {0, {0, 0, 0, 1, 1, 18}, 6},  {0, {0, 0, 0, 0, 1, 18}, 7}, {0, {0, 0, 0, 0, 1, -18}, 7},
      {0, {0, 0, 0, 0, 1, 17}, 8},  {0, {0, 0, 0, 0, 1, -19}, 8}, {0, {2, 0, 0, 0, 0, 17}, 3},
      {0, {0, 0, 3, 0, 0, 17}, 5},
  };
  for (const Case& k : cases) EXPECT_EQ(axis_label_row(k.mode, k.conditions), k.row) << "mode " << k.mode;
}

TEST(InfoPanelTexts, AxisLabelTable) {
  AxisLabelTable t;
  const char letters[5] = {'X', 'Y', 'Z', 'A', 'C'};
  fill_axis_label_table(letters, false, &t);
  const char* expected[kAxisLabelRows][5] = {
      {"\tX", "\tY", "\tZ", "\tA", "\tC"},
      {"\tXm", "\tYm", "\tZm", "\tAm", "\tCm"},
      {"\tXmt", "\tYmt", "\tZmt", "\tAm", "\tCm"},
      {"\tX(t)", "\tY(t)", "\tZ(t)", "\tA", "\tC"},
      {"\tX(w)", "\tY(w)", "\tZ(w)", "\tA", "\tC"},
      {"\tX(r)", "\tY(r)", "\tZ(r)", "\tA", "\tC"},
      {"\tX(p)", "\tC(p)", "\tZ", "\tA", "\t-"},
      {"\tC(c)", "\tX", "\tZ(c)", "\tA", "\tCR"},
      {"\tX", "\tC(c)", "\tZ(c)", "\tA", "\tCR"},
  };
  for (int r = 0; r < kAxisLabelRows; ++r)
    for (int a = 0; a < 5; ++a) EXPECT_STREQ(t.texts[r][a], expected[r][a]) << "row " << r << " axis " << a;
  fill_axis_label_table(letters, true, &t);
  EXPECT_STREQ(t.texts[6][1], "\tY(p)");
}

TEST(InfoPanelTexts, MeasuredRadii) {
  EXPECT_EQ(space_radius_text(1000, 0.0), "\t-");
  EXPECT_EQ(space_radius_text(1000, 12000.0), "\t*LINE*");
  EXPECT_EQ(space_radius_text(1000, -10000.0), "\t*LINE*");
  EXPECT_EQ(space_radius_text(1000, 9999.5), "\t\t 9999.500");
  EXPECT_EQ(plane_radius_text(1000, 10000.0), "\t*PLANE*");
  EXPECT_EQ(plane_radius_text(1000, -10000.0), "\t*PLANE*");
  EXPECT_EQ(plane_radius_text(1000, 100000.0), "\t*PLANE*");  // a degenerate circle
  EXPECT_EQ(plane_radius_text(100, -9999.99), "\t\t-9999.99");
  EXPECT_EQ(plane_radius_text(1000, 0.0), "\t\t    0.000");  // only the space radius shows "-" at 0
}

void fake_measure(MeasureDisplay* out) {
  out->point_count = 3;
  const double point[3] = {10.0, -20.5, 30.25};
  std::memcpy(out->last_point, point, sizeof point);
  out->locks[1] = 1;
  const double results[8] = {1.0, 2.0, -3.0, 3.7416573867739413, 10000.0, 7.5, -12000.0, 0.0};
  std::memcpy(out->results, results, sizeof results);
}

TEST_F(InfoPanelTest, MeasuredDataCells) {
  const InfoPanelCells& c = g_info_panel_cells;
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.measured_value[1]), "\t\t    0");
  for (int k = 2; k <= 12; ++k) EXPECT_EQ(text_at(cells, c.measured_value[k]), "\t-") << "row " << k;
  EXPECT_EQ(text_at(cells, c.measured_label[2]), "\tXm");
  install_measure_display_reader(fake_measure);
  g_info_panel_modes.measure_in_work = 1;
  g_program_origin.axes[0] = 0.0;
  cells = painted();
  const char* expected[13] = {nullptr,         "\t\t    3",       "\t\t   10.000",   "*\t\t  -20.500",
                              "\t\t   30.250", "\t\t    1.000",   "\t\t    2.000",  "\t\t   -3.000",
                              "\t\t    3.742", "\t*PLANE*",       "\t\t    7.500",  "\t*PLANE*",
                              "\t-"};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(text_at(cells, c.measured_value[k]), expected[k]) << "row " << k;
  EXPECT_EQ(text_at(cells, c.measured_label[2]), "\tXw");
  EXPECT_EQ(text_at(cells, c.measured_label[12]), "\tR(3D)");
}

TEST_F(InfoPanelTest, StopModeCells) {
  const InfoPanelCells& c = g_info_panel_cells;
  const PanelRect stop_cells[4] = {c.none, c.m01, c.single, c.define};  // stop modes 0, 2, 3, 4
  const int32_t modes[5] = {0, 1, 2, 3, 4};
  for (int32_t mode : modes) {
    g_controller_settings.stop_mode = mode;
    std::vector<PanelCell> cells = painted();
    for (int i = 0; i < 4; ++i) {
      int32_t shown_at = i == 0 ? 0 : i + 1;
      EXPECT_EQ(cell_at(cells, stop_cells[i])->border, mode == shown_at ? kCellSunken : kCellRaised)
          << "stop mode " << mode << " cell " << i;  // mode 1 (M00) leaves all four raised
    }
  }
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.go_stop), "\tSTOP");
  EXPECT_EQ(cell_at(cells, c.go_stop)->border, kCellSunken);  // idle
  g_simulation_run_state.run_mode = kRunModeRealCut;
  g_simulation_run_state.waiting_at_stop = 1;
  g_simulation_run_state.blink_phase = 1;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.go_stop), "\tGO");
  EXPECT_EQ(text_at(cells, c.esc), "\tESC");
  g_simulation_run_state.blink_phase = 0;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.go_stop), "\t");
  EXPECT_EQ(cell_at(cells, c.esc)->border, kCellRaised);
  g_simulation_run_state.waiting_at_stop = 0;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.go_stop), "\tSTOP");
  EXPECT_EQ(cell_at(cells, c.go_stop)->border, kCellRaised);  // a run is active
}

int32_t seven_pixels_a_character(const std::string& text, void*) { return static_cast<int32_t>(text.size()) * 7; }

TEST_F(InfoPanelTest, NcCellByState) {
  const InfoPanelCells& c = g_info_panel_cells;
  g_ui_language.store(kUiLanguageEnglish);
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.nc_label), "\tNcdata\t");
  EXPECT_EQ(text_at(cells, c.nc_text), "- Not Selected -");
  const std::string kept_nc_program = g_file_names.nc_program;
  g_file_names.nc_program = "/tmp/a.nc";
  g_nc_cell_display.state = kNcCellProgramSelected;
  g_nc_cell_display.picked_block = 9;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.nc_text), "/tmp/a.nc");
  EXPECT_EQ(g_nc_cell_display.line_number.load(), 1);
  EXPECT_EQ(g_nc_cell_display.picked_block.load(), 0);
  g_file_names.nc_program = kept_nc_program;
  publish_nc_cell_line(42, "G01 X10.\n", 9);
  cells = painted();
  EXPECT_EQ(text_at(cells, c.nc_label), "\t\t42:");
  EXPECT_EQ(text_at(cells, c.nc_text), "G01 X10.");
  // Inside a sub-program with a long name the label grows to its width + 150.
  g_nc_input_stack.call_depth = 1;
  std::strcpy(g_nc_input_stack.levels[0].program_name, "O1234567890123456789");
  cells.clear();
  capture_info_panel(kCaptureNc, true, false);
  InfoPanelSnapshot snapshot;
  read_info_panel_snapshot(&snapshot);
  build_nc_status_cells(snapshot, &cells);
  resolve_cell_widths(&cells, seven_pixels_a_character, nullptr);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, "\t\tO1234567890123456789");
  EXPECT_EQ(cells[0].rect.right, 150 + 20 * 7);
  EXPECT_EQ(cells[1].rect.left, 150 + 20 * 7);
  EXPECT_EQ(cells[1].text, "      42:G01 X10.");
  // A short name keeps the boundary at 220.
  std::strcpy(g_nc_input_stack.levels[0].program_name, "O1");
  cells.clear();
  capture_info_panel(kCaptureNc, true, false);
  read_info_panel_snapshot(&snapshot);
  build_nc_status_cells(snapshot, &cells);
  resolve_cell_widths(&cells, seven_pixels_a_character, nullptr);
  EXPECT_EQ(cells[0].rect.right, 220);
  g_nc_input_stack.levels[0].program_name[0] = 0;
  g_nc_input_stack.call_depth = 0;
  // The picked block: red above 0, yellow with its absolute value otherwise.
  publish_picked_block_line(-17, "N17 G02", 7);
  cells = painted();
  const PanelCell* label = nullptr;
  for (const PanelCell& cell : cells)
    if (cell.rect == c.nc_label && cell.border == kCellNoBorder) label = &cell;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "\t\t17: ");
  EXPECT_EQ(label->colour, kPickedSpecialBlockColour);
  EXPECT_EQ(text_at(cells, c.nc_text), "N17 G02");
  g_nc_cell_display.state = kNcCellNotCut;
  EXPECT_EQ(text_at(painted(), c.nc_text), "Not Cut");
  g_ui_language.store(kUiLanguageJapanese);
  EXPECT_EQ(text_at(painted(), c.nc_text), "そこは選択中のNCデータで切削されていません");
}

void no_entry() {}

TEST_F(InfoPanelTest, ReaderMovesAndSyncCells) {
  const InfoPanelCells& c = g_info_panel_cells;
  static const ReaderPluginEntries reader = {};
  static int mark;
  clear_plugin_tables();
  plugin_slot(kPluginReader, 0).library = &mark;
  install_reader_plugin(0, &reader);
  NcPluginPathRecord& record = g_nc_plugin_path_record;
  const NcPluginPathRecord kept = record;
  record.record_type = kMotionLinear;
  const double end[6] = {1, -2, 3.5, 0, 0.6, 0.8};
  for (int a = 0; a < 6; ++a) record.end_block[a] = end[a];
  record.feed = 100;
  publish_nc_cell_line(5, "ignored", 7);
  EXPECT_EQ(text_at(painted(), c.nc_text), "LINE:    1.000,   -2.000,    3.500 , FEED=  100.000");
  record.record_type = kMotionCounterClockwiseArc;
  EXPECT_EQ(text_at(painted(), c.nc_text), "ARC(CCW):    1.000,   -2.000,    3.500 , FEED=  100.000");
  plugin_slot(kPluginReader, 0).entries[kReadPathIjk] = no_entry;
  record.record_type = kMotionRapid;
  EXPECT_EQ(text_at(painted(), c.nc_text), "RAPID:    1.000,   -2.000,    3.500 IJK:0.000,0.600,0.800");
  record.record_type = kMotionLinear;
  EXPECT_EQ(text_at(painted(), c.nc_text), "LINE:    1.000,   -2.000,    3.500 IJK:0.000,0.600,0.800 FEED=  100.000");
  EXPECT_EQ(format_picked_path_record(kMotionClockwiseArc, end), "ARC(CW)      1.000,   -2.000,    3.500");
  EXPECT_EQ(text_at(painted(), c.get), "<no cell>");
  plugin_slot(kPluginSync).library = &mark;
  plugin_slot(kPluginSync).entries[kSyncPut] = no_entry;
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.get), "<no cell>");
  EXPECT_EQ(text_at(cells, c.put), "\tPUT");
  install_reader_plugin(kBuiltInNcReading, nullptr);
  record = kept;
  clear_plugin_tables();
}

TEST_F(InfoPanelTest, AxisValuesByDisplayMode) {
  const InfoPanelCells& c = g_info_panel_cells;
  const double program[5] = {1, 2, 3, 4, 5};
  const double machine[5] = {11, 12, 13, 14, 15};
  const double tip[3] = {21, 22, 23}, axis[3] = {0, 0, 1};
  set_program_position(program);
  set_machine_position(machine);
  set_tool_pose(tip, axis);
  g_controller_settings.unit = 100;
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.axis_value[0]), "\t\t    1.00");
  EXPECT_EQ(text_at(cells, c.axis_label[0]), "\tX");
  g_info_panel_modes.coordinate_display_mode = kPanelShowsMachineControlPoint;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.axis_value[4]), "\t\t   15.00");
  EXPECT_EQ(text_at(cells, c.axis_label[4]), "\t m");  // no rotary letter
  g_info_panel_modes.coordinate_display_mode = kPanelShowsMachineToolTip;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.axis_value[2]), "\t\t   23.00");
  EXPECT_EQ(text_at(cells, c.axis_value[3]), "\t\t   14.00");
  EXPECT_EQ(text_at(cells, c.coordinate_title), "\t機械座標(工具先端)");
  // Cylindrical interpolation: the unrolled Y in degrees, the radius in the
  // fifth cell, with two decimals in nine characters under UNIT 100.
  g_info_panel_modes.coordinate_display_mode = kPanelShowsControlPoint;
  g_nc_modal_state.cylindrical_interpolation = 1;
  g_nc_modal_state.cylindrical_radius = 50.0;
  g_nc_modal_state.cylindrical_factor = 50.0 * 3.141592653589793 / 180.0;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.axis_value[1]), "\t\t     2.29");
  EXPECT_EQ(text_at(cells, c.axis_value[4]), "\t\t    50.00");
  EXPECT_EQ(text_at(cells, c.axis_label[0]), "\tX");
  EXPECT_EQ(text_at(cells, c.axis_label[1]), "\tC(c)");
}

TEST_F(InfoPanelTest, ToolTipValuesFollowTheMovedAxes) {
  g_info_panel_modes.coordinate_display_mode = kPanelShowsMachineToolTip;
  const double axis[3] = {0, 0, 1};
  auto tool_tip_shown = [] {
    InfoPanelSnapshot s;
    read_info_panel_snapshot(&s);
    return std::vector<double>(s.axes.tool_tip_mode, s.axes.tool_tip_mode + 3);
  };
  const double first[3] = {1, 2, 3};
  set_tool_pose(first, axis);
  draw_axis_value_cells(1);
  EXPECT_EQ(tool_tip_shown(), (std::vector<double>{1, 2, 3}));
  // Only X moved in the last finished move: only its cell follows.
  const double second[3] = {5, 6, 7};
  set_tool_pose(second, axis);
  g_nc_move_finished.start[0] = 0;
  g_nc_move_finished.end[0] = 5;
  draw_axis_value_cells(0);
  EXPECT_EQ(tool_tip_shown(), (std::vector<double>{5, 2, 3}));
  // The user-interface thread during a run (the run monitor's frames) may
  // not read the finished move: every value follows.
  g_simulation_run_state.run_mode = kRunModeRealCut;
  draw_axis_value_cells(0);
  EXPECT_EQ(tool_tip_shown(), (std::vector<double>{5, 6, 7}));
}

TEST_F(InfoPanelTest, WorkExtentsAndPitch) {
  const InfoPanelCells& c = g_info_panel_cells;
  std::vector<PanelCell> cells = painted();
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(text_at(cells, c.work_value[j]), "\tundefined");
  const double box[6] = {0, 0, 0, 10, 20, 30};
  ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 0.5), 1);
  g_program_origin.axes[0] = 100.0;
  cells = painted();
  const char* machine[7] = {"\tPitch:0.500\t", "\t\t   10.000", "\t\t   20.000", "\t\t   30.000",
                            "\t\t    0.000", "\t\t    0.000", "\t\t    0.000"};
  g_ui_language.store(kUiLanguageEnglish);
  cells = painted();
  for (int j = 0; j <= 6; ++j) EXPECT_EQ(text_at(cells, c.work_value[j]), machine[j]) << "row " << j;
  EXPECT_EQ(text_at(cells, c.work_label[1]), "\tMaxXm");
  g_info_panel_modes.extents_in_work = 1;
  cells = painted();
  EXPECT_EQ(text_at(cells, c.work_label[4]), "\tMinXw");
}

TEST_F(InfoPanelTest, NothingIsDrawnWithoutThePanel) {
  uninstall_info_panel();
  capture_info_panel(kCaptureEverything, true, true);
  InfoPanelSnapshot before;
  read_info_panel_snapshot(&before);
  begin_panel_drawing(nullptr);
  draw_nc_status_cell();
  draw_axis_value_cells(1);
  draw_work_extent_cells();
  end_panel_drawing(nullptr);
  InfoPanelSnapshot after;
  read_info_panel_snapshot(&after);
  EXPECT_EQ(after.revision, before.revision);
  EXPECT_EQ(g_panel_repaints.load(), 0);
  install_info_panel(count_panel_repaint);
  begin_panel_drawing(nullptr);
  draw_nc_status_cell();
  draw_axis_value_cells(1);
  end_panel_drawing(nullptr);
  read_info_panel_snapshot(&after);
  EXPECT_GT(after.revision, before.revision);
  EXPECT_EQ(g_panel_repaints.load(), 1) << "one repaint until the next paint";
  painted();
  draw_axis_labels();
  EXPECT_EQ(g_panel_repaints.load(), 2);
}

}  // namespace
