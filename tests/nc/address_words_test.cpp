// The address words: the value readers, the axis words with their
// incremental, rotary and machine-coordinate forms, the arc and vector words
// and the words R, P, D, H, F, S, T and M, each called directly on the text
// after its letter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interpreter_fixture.h"
#include "nc/nc_address_words.h"

namespace {

using AddressWordsTest = InterpreterTest;

// Feeds short value texts straight to the word scanners and checks the global move, modal state
// and tables they write. The axis scanners take an axis index as third argument, while word() is
// given a callable of line and position, as scan_p_word is; these lambdas bind the index, 0 for X,
// 1 for Y and 2 for Z.
auto axis_x = [](const char* line, int32_t* position) { scan_axis_word(line, position, 0); };
auto axis_y = [](const char* line, int32_t* position) { scan_axis_word(line, position, 1); };
auto axis_z = [](const char* line, int32_t* position) { scan_axis_word(line, position, 2); };
auto inc_x = [](const char* line, int32_t* position) { scan_incremental_axis_word(line, position, 0); };
auto arc_i = [](const char* line, int32_t* position) { scan_arc_centre_word(line, position, 0); };

struct CoordinateCase {
  const char* text;
  int32_t unit;
  int32_t decimal_mode;
  double expected;
};

TEST_F(AddressWordsTest, CoordinatesWithoutPointCountInInputIncrementsUnlessNormal) {
  // Without a point the number is divided by the unit: "25" at 10000 gives 0.0025, and
  // kDecimalPointYes divides as well ("-5" at 100 gives -0.05). With a point, or in the normal
  // mode, it is taken as written.
  const CoordinateCase cases[] = {
      {"10", 1000, kDecimalPointNo, 0.01},      {"10.", 1000, kDecimalPointNo, 10.0},
      {"10", 1000, kDecimalPointNormal, 10.0},  {"10.", 1000, kDecimalPointNormal, 10.0},
      {"25", 10000, kDecimalPointNo, 0.0025},   {"-5", 100, kDecimalPointYes, -0.05},
      {"-1.5", 100, kDecimalPointNo, -1.5},     {".5", 1000, kDecimalPointNo, 0.5},
      {" 12", 1000, kDecimalPointNo, 0.012},    {"", 1000, kDecimalPointNo, 0.0},
  };
  for (const CoordinateCase& c : cases) {
    g_controller_settings.unit = c.unit;
    g_controller_settings.decimal_point_mode = c.decimal_mode;
    // The appended Y word gives the reader a letter to stop at. For the empty text the line starts
    // with that Y, so the reader must return 0 and leave the position at 0.
    std::string line = std::string(c.text) + "Y1\n";
    int32_t position = 0;
    EXPECT_DOUBLE_EQ(read_coordinate_word(line.c_str(), &position), c.expected) << c.text;
    EXPECT_EQ(line[position], 'Y') << c.text;
  }
}

TEST_F(AddressWordsTest, ValueReadersStopAtLettersCommentsAndLineEnds) {
  int32_t position = 0;
  EXPECT_EQ(read_int_word("12.7X\n", &position), 12);
  EXPECT_EQ(position, 4);
  position = 0;
  EXPECT_EQ(read_int_word("X1.\n", &position), 0);  // an empty value goes to the end of the line
  EXPECT_EQ(position, 4);
  position = 0;
  EXPECT_DOUBLE_EQ(read_real_word("2.5(C)\n", &position), 2.5);
  EXPECT_EQ(position, 3);
  // A time without a point counts milliseconds, 1500 / 1000 = 1.5 s, while one with a point is
  // already in seconds.
  EXPECT_DOUBLE_EQ(read_time_word_ms("1500\n", 0), 1.5);
  EXPECT_DOUBLE_EQ(read_time_word_ms("1.5\n", 0), 1.5);
  EXPECT_DOUBLE_EQ(read_real_word_implicit_div("1500\n", 0, 1000.0), 1.5);
  EXPECT_DOUBLE_EQ(read_real_word_implicit_div("15.\n", 0, 1000.0), 15.0);
  position = 0;
  EXPECT_DOUBLE_EQ(read_parameter_token("=12.5 Q7\n", &position), 0.0);  // '=' is no number
  // The token reader does not skip the '=', so the position has to be moved past it first. From 1
  // it reads "12.5" and stops at 5, on the blank.
  position = 1;
  EXPECT_DOUBLE_EQ(read_parameter_token("=12.5 Q7\n", &position), 12.5);
  EXPECT_EQ(position, 5);
}

TEST_F(AddressWordsTest, AValueTextOfEightyOrMoreCharactersIsCutNotOverrun) {
  // The text is a 1 followed by 99 zeros. The expected 1e78 is a 1 with 78 zeros, so 79 characters
  // are kept; the point is lost with the rest, and the value is therefore divided by the unit. The
  // position must still pass the uncut text and reach the Y.
  std::string digits(100, '0');
  digits[0] = '1';
  std::string line = digits + ".Y\n";  // the point lies beyond the cut
  int32_t position = 0;
  g_controller_settings.unit = 1000;
  EXPECT_DOUBLE_EQ(read_coordinate_word(line.c_str(), &position), 1e78 / 1000.0);
  EXPECT_EQ(line[position], 'Y');
}

TEST_F(AddressWordsTest, PlainAxisWordsFollowReversalAndIncrementalMode) {
  g_controller_settings.axis_reversed[0] = 1;
  word(axis_x, "10.");
  EXPECT_EQ(g_nc_move.end[0], -10.0);
  EXPECT_EQ(g_nc_move.move_valid, 1);
  EXPECT_EQ(g_nc_modal_state.cycle_request, 1);

  // Each incremental word builds on the last commanded position, which the word itself updates, so
  // two words of 5 add up to 10 instead of both ending at 5.
  g_nc_modal_state.incremental_mode = 1;
  word(axis_y, "5.");
  word(axis_y, "5.");
  EXPECT_EQ(g_nc_move.end[1], 10.0);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[1], 10.0);
}

TEST_F(AddressWordsTest, IncrementalLetterAddsAndZeroLeavesTheMoveInvalid) {
  // Incremental mode stays off here; the letter alone makes the word relative. A distance of 0
  // requests no move, and 5 then gives 7 + 5 = 12.
  g_nc_modal_state.last_commanded_position[0] = 7.0;
  word(inc_x, "0.");
  EXPECT_EQ(g_nc_move.move_valid, 0);
  word(inc_x, "5.");
  EXPECT_EQ(g_nc_move.end[0], 12.0);
  EXPECT_EQ(g_nc_move.move_valid, 1);
}

TEST_F(AddressWordsTest, ReturnBlocksStoreTheIntermediatePointNotTheEnd) {
  g_nc_move.end[2] = 50.0;
  // With return state 1 an axis word goes to the intermediate point, so the end preset to 50 must
  // survive.
  g_nc_modal_state.return_state = 1;
  word(axis_z, "0.1");
  EXPECT_EQ(g_nc_move.end[2], 50.0);
  EXPECT_EQ(g_nc_modal_state.intermediate_point[2], static_cast<double>(0.1f));  // through a float
  EXPECT_EQ(g_nc_modal_state.intermediate_point_given[2], 1);

  g_nc_modal_state.incremental_mode = 1;
  // An incremental intermediate point is measured from the end of the finished move: 3 + 2 = 5.
  // The G29 step below builds on this 5.
  g_nc_move_finished.end[0] = 3.0;
  word(axis_x, "2.");
  EXPECT_EQ(g_nc_modal_state.intermediate_point[0], 5.0);

  g_nc_modal_state.return_state = 2;
  word(axis_x, "1.");  // G29: plus the intermediate point
  EXPECT_EQ(g_nc_modal_state.g29_point[0], 6.0);
}

TEST_F(AddressWordsTest, BlockKindsRouteAxisWordsBeforeThePlainWord) {
  // An active cycle takes the Z word as its depth and leaves the move's end alone. The cycle is
  // cancelled again before the G52 part, so that the X words there are tested without it.
  g_nc_modal_state.cycle_code = 81;
  word(axis_z, "-5.");
  EXPECT_EQ(g_nc_modal_state.cycle_depth, -5.0);
  EXPECT_EQ(g_nc_move.end[2], 0.0);
  g_nc_modal_state.cycle_code = kNoCycle;

  // The shift is stored in the row of the offset in use, here 2. An absolute word replaces it with
  // 10, an incremental one adds 5 to make 15, and neither requests a move.
  g_work_offset_table.index_in_use = 2;
  g_nc_modal_state.g52_block = 1;
  word(axis_x, "10.");
  EXPECT_EQ(g_work_offset_table.g52_shifts[2][0], 10.0);
  g_nc_modal_state.incremental_mode = 1;
  word(axis_x, "5.");
  EXPECT_EQ(g_work_offset_table.g52_shifts[2][0], 15.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

TEST_F(AddressWordsTest, MirrorCancelOfOneAxisLeavesTheOtherMirrored) {
  mark_block_g_code(kBlockCodeG51_1);
  word(axis_x, "0");
  word(axis_y, "0");
  // Clearing the marks starts a new block; otherwise the G51.1 mark would still stand beside G50.1
  // when the next X word is read. Mirroring as a whole stays on because Y is still mirrored.
  clear_block_scan_marks();
  mark_block_g_code(kBlockCodeG50_1);
  word(axis_x, "0");
  EXPECT_EQ(g_scaling_mirror_state.mirror_flags[0], 0);
  EXPECT_EQ(g_scaling_mirror_state.mirror_flags[1], 1);
  EXPECT_EQ(g_scaling_mirror_state.mirror_on, 1);
}

TEST_F(AddressWordsTest, MachineCoordinateWordsSetTheTargetAndTheProgramPosition) {
  // The program position is the machine value less the origin: X 20 - 100 = -80, Z 0 - (-50) = 50.
  // The tool length enters just the Z target, 0 + 150 - 10 = 140, and not the program end.
  g_program_origin.axes[0] = 100.0;
  g_program_origin.axes[2] = -50.0;
  g_tool_solid_mesh.gauge_length = 150.0;
  g_current_tool.shift = 10.0f;
  g_nc_modal_state.machine_coordinate_block = 1;
  word(axis_x, "20.");
  word(axis_z, "0.");
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.machine_coordinate_target[0], 20.0);
  EXPECT_EQ(m.machine_coordinate_target[2], 140.0);  // raised by gauge length less shift
  EXPECT_EQ(g_nc_move.end[0], -80.0);
  EXPECT_EQ(g_nc_move.end[2], 50.0);
  EXPECT_EQ(g_program_position.axes[2].load(), 50.0);
  EXPECT_EQ(m.last_commanded_position[0], -80.0);
}

TEST_F(AddressWordsTest, DiameterWordsAreHalvedOnMazakMachinesAndLathes) {
  g_nc_modal_state.diameter_mode = 1;
  word(axis_x, "40.");
  EXPECT_EQ(g_nc_move.end[0], 40.0);  // neither lathe nor MAZAK
  // Diameter mode alone does not halve the word. With the dialect set, the end becomes the radius,
  // 40 / 2 = 20, while the last commanded position keeps the programmed 40.
  g_controller_settings.mazak_dialect = 1;
  word(axis_x, "40.");
  EXPECT_EQ(g_nc_move.end[0], 20.0);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[0], 40.0);
}

TEST_F(AddressWordsTest, RotaryWordsNeedARotaryMachine) {
  auto rotary_a = [](const char* line, int32_t* position) { scan_rotary_word(line, position, 0); };
  // The first word is read while no rotary type is set, so the end stays 0. Rotary ends follow the
  // three linear ones: rotary index 0 is end[3], index 1 is end[4].
  word(rotary_a, "90.");
  EXPECT_EQ(g_nc_move.end[3], 0.0);
  g_machine_definition.rotary_type = kRotaryTable;
  g_controller_settings.rotary_reversed[0] = 1;
  word(rotary_a, "90.");
  EXPECT_EQ(g_nc_move.end[3], -90.0);
  EXPECT_EQ(g_nc_move.rotary_moved[0], 1);
  EXPECT_EQ(g_nc_move.move_valid, 1);
}

TEST_F(AddressWordsTest, RotaryWordsOfATiltedPlaneBlockAreSpatialAnglesOnly) {
  auto rotary_b = [](const char* line, int32_t* position) { scan_rotary_word(line, position, 1); };
  g_machine_definition.rotary_type = kRotaryTable;
  // The preset 12 would be overwritten if the B word were also taken as a rotary move.
  g_nc_move.end[4] = 12.0;
  mark_block_g_code(kBlockCodeG68_2);
  word(rotary_b, "30.");
  EXPECT_EQ(g_tilted_plane_state.spatial_angles[1], 30.0);
  EXPECT_EQ(g_tilted_plane_state.kind, 1);
  EXPECT_EQ(g_nc_move.end[4], 12.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

TEST_F(AddressWordsTest, ArcCentreWordsMarkTheCentreFormUnlessARotationIsDefined) {
  g_controller_settings.axis_reversed[0] = 1;
  word(arc_i, "5.");
  EXPECT_EQ(g_nc_modal_state.ijk_words[0], -5.0);
  EXPECT_EQ(g_nc_modal_state.ijk_seen, 1);
  EXPECT_EQ(g_nc_modal_state.arc_form, 1);

  g_nc_modal_state.ijk_seen = 0;
  g_coordinate_rotation_list.state = 1;
  auto arc_k = [](const char* line, int32_t* position) { scan_arc_centre_word(line, position, 2); };
  word(arc_k, "1.");
  EXPECT_EQ(g_coordinate_rotation_list.entries[0].plane_kind, 3);
  EXPECT_EQ(g_nc_modal_state.ijk_seen, 0);
}

TEST_F(AddressWordsTest, ScalingAndRotationWordsUseTheirOwnUnits) {
  g_controller_settings.scale_unit = 1000;
  g_controller_settings.angle_unit = 1000;
  mark_block_g_code(51);
  word(arc_i, "2000");
  word(scan_p_word, "1500");
  EXPECT_EQ(g_scaling_mirror_state.axis_factors[0], 2.0);
  EXPECT_EQ(g_scaling_mirror_state.uniform_factor, 1.5);
  EXPECT_EQ(g_scaling_mirror_state.uniform, 1);
  clear_block_scan_marks();
  mark_block_g_code(68);
  word(scan_r_word, "45000");
  EXPECT_EQ(g_coordinate_rotation_list.entries[0].angle, 45.0);
}

TEST_F(AddressWordsTest, RIsTheArcRadiusOrTheCycleLevel) {
  // Outside a cycle R is an arc radius and keeps its sign; once a cycle code is set, the same word
  // sets the cycle's R level.
  word(scan_r_word, "-5.");
  EXPECT_EQ(g_nc_modal_state.arc_form, 2);
  EXPECT_EQ(g_nc_move.start_radius, -5.0);
  g_nc_modal_state.cycle_code = 81;
  word(scan_r_word, "2.");
  EXPECT_EQ(g_nc_modal_state.r_level, 2.0);
}

TEST_F(AddressWordsTest, PIsADwellOrARangeCheckedReferencePoint) {
  word(scan_p_word, "2.5");
  EXPECT_EQ(g_nc_modal_state.dwell_time, 2.5);
  g_nc_modal_state.dwell_flag = 1;
  word(scan_p_word, "2500");
  EXPECT_EQ(g_nc_modal_state.dwell_time, 2.5);
  g_nc_modal_state.dwell_flag = 0;
  mark_block_g_code(30);
  g_nc_modal_state.g30_point_index = 1;
  // P counts reference points from 1 and the index from 0, so P3 gives 2.
  word(scan_p_word, "3");
  EXPECT_EQ(g_nc_modal_state.g30_point_index, 2);
  word(scan_p_word, "9");  // no reference point 9: ignored
  EXPECT_EQ(g_nc_modal_state.g30_point_index, 2);
}

TEST_F(AddressWordsTest, HNumbersSwitchTheLengthAndLargeNumbersReadAsZero) {
  // The length is offset plus wear, 100 - 0.5 = 99.5. It follows the H word here because the
  // length state is already on; H1000 reads as 0 and switches that state off.
  g_tool_offset_memory.h[3] = 100.0f;
  g_tool_offset_memory.h_wear[3] = -0.5f;
  g_nc_modal_state.length_state = 1;
  word(scan_h_word, "3");
  EXPECT_EQ(g_nc_modal_state.h_number, 3);
  EXPECT_EQ(g_nc_modal_state.length, 99.5);
  word(scan_h_word, "-2");  // negative: ignored
  EXPECT_EQ(g_nc_modal_state.h_number, 3);
  word(scan_h_word, "1000");
  EXPECT_EQ(g_nc_modal_state.h_number, 0);
  EXPECT_EQ(g_nc_modal_state.length, 0.0);
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
}

TEST_F(AddressWordsTest, DNumbersGiveTheSignedRadius) {
  g_tool_offset_memory.d[7] = 5.0f;
  g_tool_offset_memory.d_wear[7] = 0.25f;
  // The side's sign is applied to radius plus wear: -(5 + 0.25) = -5.25.
  g_nc_modal_state.compensation_side = -1;
  word(scan_d_word, "7");
  EXPECT_EQ(g_nc_modal_state.d_number, 7);
  EXPECT_EQ(g_nc_modal_state.signed_radius, -5.25);
  word(scan_d_word, "1234");
  EXPECT_EQ(g_nc_modal_state.d_number, 0);
  // With automatic D codes the word writes the table itself: entry 9 receives half the tool's
  // diameter, 12 / 2 = 6.
  g_controller_settings.d_code_auto = 1;
  g_current_tool.shape.diameter = 12.0f;
  word(scan_d_word, "9");
  EXPECT_EQ(g_tool_offset_memory.d[9], 6.0f);
}

TEST_F(AddressWordsTest, IndirectFeedsComeFromTheRangeCheckedFTable) {
  g_tool_offset_memory.f[3] = 1200.0f;
  word(scan_f_word, "3");
  EXPECT_EQ(g_nc_move.feed, 3.0);
  g_controller_settings.feed_mode = 1;  // INDIRECT
  word(scan_f_word, "3");
  EXPECT_EQ(g_nc_move.feed, 1200.0);
  EXPECT_EQ(g_nc_modal_state.modal_feed, 1200.0);
  word(scan_f_word, "5000");  // no such entry: the word is ignored
  EXPECT_EQ(g_nc_move.feed, 1200.0);
  // "30" has two characters, so it is a plain feed of 30 and not a table index.
  g_controller_settings.feed_mode = 2;  // AUTO1: one character only
  word(scan_f_word, "30");
  EXPECT_EQ(g_nc_move.feed, 30.0);
}

TEST_F(AddressWordsTest, SplitTWordsSelectTheToolAndTheLength) {
  g_machine_definition.t_word_split = kTWordSplitForm;
  // The last two digits are the length number: 1203 splits into tool 12 and H 3, which also
  // switches the length on. In 1200 the number is 00, which cancels the length.
  g_machine_definition.t_word_split_digits = 2;
  g_tool_offset_memory.h[3] = 80.0f;
  word(scan_t_word, "1203");
  EXPECT_EQ(g_nc_modal_state.selected_tool, 12);
  EXPECT_EQ(g_nc_modal_state.h_number, 3);
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
  EXPECT_EQ(g_nc_modal_state.length, 80.0);
  word(scan_t_word, "1200");
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
  EXPECT_EQ(g_nc_modal_state.length, 0.0);
}

TEST_F(AddressWordsTest, MCodesSetTheSpindleAndEndAMemoryRun) {
  word(scan_m_word, "4");
  EXPECT_EQ(g_nc_modal_state.spindle, -1);
  EXPECT_EQ(g_nc_modal_state.m_code, 4);
  word(scan_m_word, "30");
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcRunning);  // not a memory run
  // The same M30 is repeated with the memory run on, and now it ends both the run and the scan.
  // The check without it has to come first, as the end state is changed from here on.
  g_controller_settings.memory_run = 1;
  word(scan_m_word, "30");
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  EXPECT_EQ(g_nc_scan_state.scan_ended, 1);
}

TEST_F(AddressWordsTest, CycleKWordsChangeOnlyTheRunCopiesOfKeptValues) {
  g_nc_modal_state.cycle_code = 83;
  word(scan_cycle_k_word, "3");
  EXPECT_EQ(g_nc_modal_state.repeat_count, 3);
  word(scan_cycle_k_word, "0");
  EXPECT_EQ(g_nc_modal_state.repeat_count, 0);
  // K0 normally stores a repeat count of 0; with this setting it counts as 1.
  g_controller_settings.cycle_k0_ignore = 1;
  word(scan_cycle_k_word, "0");
  EXPECT_EQ(g_nc_modal_state.repeat_count, 1);
  // For this product the K word of cycle 83 is a value, not a count, and goes to the scan state,
  // leaving the setting at 1.
  g_controller_settings.product_code = kProductOsp;
  g_controller_settings.g83_d_value = 1.0f;
  word(scan_cycle_k_word, "2.5");
  EXPECT_EQ(g_nc_scan_state.g83_d_value, 2.5f);
  EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f);  // the next run starts from it again
}

TEST_F(AddressWordsTest, SpindleSpeedAndRigidTapping) {
  word(scan_s_word, "1200");
  EXPECT_EQ(g_nc_modal_state.spindle_speed, 1200);
  EXPECT_EQ(g_nc_modal_state.spindle_speed_value, 1200.0);
  // With M29 as the current M code, the S word also turns on rigid tapping and gives its speed, so
  // the code must be set before the word is read.
  g_nc_modal_state.m_code = 29;
  word(scan_s_word, "500");
  EXPECT_EQ(g_nc_modal_state.rigid_tapping, 1);
  EXPECT_EQ(g_nc_modal_state.rigid_tapping_speed, 500.0);
}

}  // namespace
