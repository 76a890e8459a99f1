// The caption and the status-bar parts 3 to 9 with the examples of their
// rules: the full and the empty caption, the run modes, the work coordinate
// systems, the coordinate mode's precedence, the held-block labels, the
// one-shot macro texts and the basic model.
#include "shell_test_support.h"

namespace {

// Checks the texts that the main window shows for a given state of the global records. A test sets
// the records, then calls build_window_title, which returns the caption, or refresh_window_title
// and update_status_bar_parts, which publish texts that shell_caption and status_part read back.
// Published texts stay as they were until the next such call, so each change of a record needs an
// update before its check. The closing test covers status_bar_part_edges, which works on a width
// alone.
class WindowTextsTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    // The name has to be set after the base SetUp, which resets the machine definition.
    set_machine_name("M1");
  }
};

TEST_F(WindowTextsTest, CaptionWithEveryName) {
  g_ui_language = kUiLanguageEnglish;
  g_nc_selection_state = 1;
  // The NC program and the work lose their folder but keep their extension, and both "/" and "\"
  // count as separators. The three names in brackets lose folder and extension: "/x/t.TTL" becomes
  // "t".
  g_file_names.nc_program = "/data/progs/a.nc";
  g_file_names.work_file = "works\\b.dme";
  g_file_names.tool_table = "/x/t.TTL";
  g_file_names.controller_definition = "c.CTL";
  g_file_names.machine_definition = "defs/m.MTL";
  g_check_modes.rapid = 0;
  EXPECT_EQ(build_window_title(), "M1 - a.nc/b.dme(t,c,m)Check-NNNN");
  refresh_window_title();
  EXPECT_EQ(shell_caption(), "M1 - a.nc/b.dme(t,c,m)Check-NNNN");
}

TEST_F(WindowTextsTest, CaptionWithoutNamesAndTheCheckLetters) {
  // Empty names leave their commas standing, giving "(,,)", so the position still tells which of
  // the three is missing.
  g_file_names.tool_table.clear();
  g_file_names.controller_definition.clear();
  g_file_names.machine_definition.clear();
  g_check_modes.rapid = 1;
  g_check_modes.arbor = 2;
  g_check_modes.height = 2;
  // chip_width keeps the value 7 for both captions of this test, and the last letter stays S in
  // both. The other three settings change in between, and so do the other three letters.
  g_check_modes.chip_width = 7;
  // No language was chosen yet: the fixture's reset leaves Japanese in force.
  EXPECT_EQ(build_window_title(), "M1 - NCデータ未選択(,,) 干渉チェック-YCYS");
  g_ui_language = kUiLanguageEnglish;
  g_check_modes.arbor = 3;
  g_check_modes.height = 1;
  g_check_modes.rapid = 9;
  EXPECT_EQ(build_window_title(), "M1 - Not Selected(,,)Check-SYOS");
}

TEST_F(WindowTextsTest, CaptionDuringARunAndNotWhileMinimised) {
  g_ui_language = kUiLanguageEnglish;
  g_file_names.tool_table = "t.ttl";
  g_file_names.controller_definition = "c.ctl";
  g_file_names.machine_definition = "m.mtl";
  g_check_modes.rapid = 0;
  g_simulation_run_state.run_mode = kRunModeRealCut;
  g_simulation_run_state.steps_per_frame = 7;
  EXPECT_EQ(build_window_title(), "M1 - Not Selected(t,c,m) - Cutting : Real:7Check-NNNN");
  g_simulation_run_state.run_mode = kRunModeSkipCut;
  // steps_per_frame still holds 7, so the 12 in the caption proves that a skip run shows its
  // blocks per frame. The result mode further down shows no number at all.
  g_simulation_run_state.blocks_per_frame = 12;
  EXPECT_EQ(build_window_title(), "M1 - Not Selected(t,c,m) - Cutting : Skip:12Check-NNNN");
  g_simulation_run_state.run_mode = kRunModeCutAndShowResult;
  EXPECT_EQ(build_window_title(), "M1 - Not Selected(t,c,m) - Cutting : ResultCheck-NNNN");
  // A text put into the caption by other means must survive a refresh while the window is
  // minimised; the first refresh after restoring replaces it.
  set_shell_caption("progress");
  set_main_window_minimised(1);
  refresh_window_title();
  EXPECT_EQ(shell_caption(), "progress");
  set_main_window_minimised(0);
  refresh_window_title();
  EXPECT_NE(shell_caption(), "progress");
}

TEST_F(WindowTextsTest, WorkCoordinateSystemPart) {
  g_ui_language = kUiLanguageEnglish;
  // Indexes 1 to 6 are named G(53 + index), so 6 gives G59. From 7 on the name is P(index - 6), so
  // 55 gives P49. The cases sit on both sides of that change.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "No Workpiece"}, {1, "Workpiece(G54)"}, {6, "Workpiece(G59)"}, {7, "Workpiece(P1)"}, {55, "Workpiece(P49)"}};
  for (auto [index, text] : cases) {
    g_work_offset_table.index_in_use = index;
    update_status_bar_parts();
    EXPECT_EQ(status_part(5), text) << index;
  }
  // With this product the part shows the bare index: 3 gives "Workpiece3", not G56.
  g_controller_settings.product_code = kProductOsp;
  g_work_offset_table.index_in_use = 3;
  update_status_bar_parts();
  EXPECT_EQ(status_part(5), "Workpiece3");
  g_ui_language = kUiLanguageJapanese;
  g_controller_settings.product_code = 0;
  g_work_offset_table.index_in_use = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(5), "座標系(G54)");
}

// Modes are switched on from the weakest to the strongest and the weaker ones stay on. Each new
// text therefore proves that its mode overrides all those set before it.
TEST_F(WindowTextsTest, CoordinateModePartTakesTheFirstThatApplies) {
  g_ui_language = kUiLanguageEnglish;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "Normal");
  g_nc_modal_state.cylindrical_interpolation = 1;
  g_nc_modal_state.plane_code = -18;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "Cylindrical(Z-C)");
  g_nc_modal_state.polar_interpolation = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "Polar Coordinate");
  g_coordinate_rotation_list.state = 2;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "Coordinate Rotation");
  g_tilted_plane_state.frame_flag = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "Work Plane");
  g_nc_modal_state.tcp_mode = 2;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "TCL TYPE2");
  // tcp_mode is still 2. With the dialect and the angle convention set, the same mode is named
  // "RPY" instead of "TYPE2", and mode 1 below becomes "AXIS-ROT".
  g_controller_settings.siemens_dialect = 1;
  g_nc_modal_state.siemens_angle_convention = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "TCL(RPY)");
  g_nc_modal_state.tcp_mode = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "TCL(AXIS-ROT)");
  g_ui_language = kUiLanguageJapanese;
  // With the two strongest modes off, the rotation state, still 2, is the highest one left.
  // Together with osp_dialect it gives the G127 text instead of the plain rotation text.
  g_nc_modal_state.tcp_mode = 0;
  g_tilted_plane_state.frame_flag = 0;
  g_controller_settings.osp_dialect = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(6), "傾斜加工(G127)");
}

TEST_F(WindowTextsTest, HeldBlockLabelsAndTheirPrecedence) {
  g_ui_language = kUiLanguageEnglish;
  set_status_part(2, "sub");
  g_simulation_run_state.block_held = 1;
  // Part 4 follows the blink phase: the hint shows in phase 1 and is empty in phase 0, while part
  // 3 stays filled in both.
  g_simulation_run_state.blink_phase = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(3), "STOP");
  EXPECT_EQ(status_part(4), "G or ESC");
  EXPECT_EQ(status_part(2), "sub");  // kept while a block is held
  g_logged_alarm_kinds.stop_kind = kStopKindReported;
  set_stop_kind_label("ARBOR");
  g_simulation_run_state.blink_phase = 0;
  update_status_bar_parts();
  EXPECT_EQ(status_part(3), "ARBOR");
  EXPECT_EQ(status_part(4), "");
  // The stop label "ARBOR" is still set, so this shows that the offset alarm outranks it.
  g_radius_offset_alarm_flag = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(3), "OFFSET ALARM");
  // Releasing the block empties parts 2 to 4 even though the alarm flag and the stop label are
  // still set; they count only while a block is held.
  g_simulation_run_state.block_held = 0;
  update_status_bar_parts();
  for (int part : {2, 3, 4}) EXPECT_EQ(status_part(part), "") << part;
}

TEST_F(WindowTextsTest, MacroTextsAreShownOnceAndTheBasicModelPart) {
  g_ui_language = kUiLanguageEnglish;
  set_main_window_minimised(0);
  set_batch_macro_name("job.mac");
  g_batch_run_state.running = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(9), "Runnning MAC:job.mac");
  g_batch_run_state.running = 0;
  g_batch_run_state.finished = 1;
  g_simulation_run_state.block_held = 1;  // part 9 is not emptied with a held block
  update_status_bar_parts();
  EXPECT_EQ(status_part(9), "Complete Macro");
  // The second update would already remove the text if no block were held. It goes with the first
  // update after the release.
  update_status_bar_parts();
  EXPECT_EQ(status_part(9), "Complete Macro");
  g_simulation_run_state.block_held = 0;
  update_status_bar_parts();
  EXPECT_EQ(status_part(9), "");
  EXPECT_EQ(status_part(7), "Basic:NONE");
  g_file_names.basic_model_title = "ref.stl";
  update_status_bar_parts();
  EXPECT_EQ(status_part(7), "Basic:ref.stl");
  EXPECT_EQ(status_part(8), "Disp|◎ ");
  // These four settings are changed before a single update, so their joint effect is checked: all
  // three marks after "Disp" differ from the default text, whose third mark is a blank.
  g_view_setting_values.perspective = 0;
  g_machine_definition.rotary_type = kRotaryHead;
  g_machine_definition.table_moves_axis[0] = 1;
  g_view_display_flags.fixed_table = 1;
  update_status_bar_parts();
  EXPECT_EQ(status_part(8), "Disp[○|");
}

TEST_F(WindowTextsTest, ClearingTheBasicModelGreysDifferencePainting) {
  g_file_names.basic_model = "/m/ref.stl";
  g_file_names.basic_model_title = "ref.stl";
  // The item is made available first, so the greyed state found below can only come from
  // clear_basic_model.
  set_menu_item_greyed(&g_main_menu, 32893, 0);
  clear_basic_model(0);
  EXPECT_TRUE(g_file_names.basic_model.empty());
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 1);
  // The test calls no update itself: clearing the model also publishes part 7.
  EXPECT_EQ(status_part(7), "基準:NONE");
}

}  // namespace

namespace {

TEST(StatusBarEdgesTest, PartsTwoToEightShareTheRestInEighths) {
  int32_t edges[10];
  // Beyond the fixed edges 140 and 190 there are 990 - 190 = 800 pixels left, 100 for each of the
  // parts 2 to 8. The last entry is -1, not a computed edge.
  status_bar_part_edges(990, edges);
  const int32_t expected[10] = {140, 190, 290, 390, 490, 590, 690, 790, 890, -1};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(edges[k], expected[k]) << k;
  // Edge 2 is 190 + 5 * 1 / 8 = 190 and edge 8 is 190 + 5 * 7 / 8 = 194. The multiplication must
  // come before the division: 5 / 8 is 0 in integers and would put every edge at 190.
  status_bar_part_edges(195, edges);  // 5 pixels: truncation towards 0
  EXPECT_EQ(edges[2], 190);
  EXPECT_EQ(edges[8], 194);
}

}  // namespace
