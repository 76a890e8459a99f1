// The G-code table: decimal codes, the OSP aliases, motion and plane codes,
// the length and centre point codes, the work coordinate systems, the
// transformations and the cycles, each G word applied directly.
#include <gtest/gtest.h>

#include <string>

#include "interpreter_fixture.h"
#include "nc/nc_address_words.h"
#include "nc/nc_g_codes.h"

namespace {

using GCodeTableTest = InterpreterTest;

// Applies one G word. The value is the text after the letter G, and the result is the position
// where the scan stopped, counted from the start of that text.
int32_t g(const std::string& value) { return word(scan_g_word, value); }

struct StoredCodeCase {
  const char* text;
  int32_t block_code;
};

TEST_F(GCodeTableTest, DecimalCodesAreStoredByTheirSpecialValues) {
  // A decimal code without a special value is stored as its whole part: 02.5 becomes 2 and 43.4
  // becomes 43. A trailing blank does no harm, and four-digit codes are kept as they are.
  const StoredCodeCase cases[] = {
      {"02.5", 2},  {"68.2", kBlockCodeG68_2}, {"7.1", kBlockCodeG7_1}, {"50.1", kBlockCodeG50_1},
      {"51.1", kBlockCodeG51_1}, {"53.1", kBlockCodeG53_1}, {"43.4", 43}, {"01 ", 1}, {"8110", 8110},
  };
  for (const StoredCodeCase& c : cases) {
    g(c.text);
    EXPECT_EQ(g_nc_modal_state.block_g_code, c.block_code) << c.text;
  }
  EXPECT_EQ(g_nc_scan_state.table_work_offset_code, 1);
  // 8110 was the last code read, yet G68.2 is still found: the codes seen are collected, while
  // block_g_code holds just the latest.
  EXPECT_EQ(block_has_g_code(kBlockCodeG68_2), 1);
}

TEST_F(GCodeTableTest, ArcCodesFollowTheSignOfThePlane) {
  g("02");
  EXPECT_EQ(g_nc_move.motion_type, kMotionClockwiseArc);
  EXPECT_EQ(g_nc_scan_state.arc_word_block, 1);
  // G17 copies this mapping into plane_code, and the arc codes take their direction from its sign,
  // so G02 and G03 change places.
  g_nc_modal_state.g17_mapping_code = -kPlaneXY;  // the program plane runs the other way
  g("17");
  EXPECT_EQ(g_nc_modal_state.plane_code, -kPlaneXY);
  g("02");
  EXPECT_EQ(g_nc_move.motion_type, kMotionCounterClockwiseArc);
  g("03");
  EXPECT_EQ(g_nc_move.motion_type, kMotionClockwiseArc);
}

TEST_F(GCodeTableTest, MotionCodesCancelTheCycle) {
  // G81 takes the initial level from the start of the move, so the start has to be set first.
  g_nc_move.start[2] = 30.0;
  g("81");
  EXPECT_EQ(g_nc_modal_state.cycle_code, 81);
  EXPECT_EQ(g_nc_modal_state.initial_level, 30.0);
  // Set by hand to show that G01 clears the R level together with the cycle.
  g_nc_modal_state.r_level = 2.0;
  g("01");
  EXPECT_EQ(g_nc_modal_state.cycle_code, kNoCycle);
  EXPECT_EQ(g_nc_modal_state.r_level, 0.0);
}

TEST_F(GCodeTableTest, OspPeckCodesRunAsTheFanucCycles) {
  g_controller_settings.product_code = kProductOsp;
  g("283");
  // The alias is replaced before it is stored, so code that looks for 83 need not know 283.
  EXPECT_EQ(g_nc_modal_state.block_g_code, 83);
  EXPECT_EQ(g_nc_modal_state.cycle_code, 83);
}

TEST_F(GCodeTableTest, PlanesSetTheAxesAndTheLengthAxisByType) {
  g("18");
  EXPECT_EQ(g_nc_modal_state.plane_code, kPlaneZX);
  EXPECT_EQ(g_nc_modal_state.normal_axis, 1);
  EXPECT_EQ(g_nc_modal_state.length_offset_axis, 2);  // FANUC-A: the default length axis
  // With FANUC-B the length axis follows the plane's normal axis: G19 makes it X, index 0, where
  // FANUC-A kept Z under G18.
  g_controller_settings.length_offset_type = kLengthOffsetFanucB;
  g("19");
  EXPECT_EQ(g_nc_modal_state.first_axis, 1);
  EXPECT_EQ(g_nc_modal_state.length_offset_axis, 0);
}

TEST_F(GCodeTableTest, LengthCodesOnTheFanucDialectOnly) {
  g_tool_offset_memory.h[1] = 100.0f;
  // The length is looked up through the H number when the code is read, so both must be set
  // beforehand.
  g_nc_modal_state.h_number = 1;
  g_controller_settings.product_code = kProductOsp;
  // On OSP G43 has no effect and G56 turns the length on; after the switch to the FANUC-like
  // product G44 applies the same 100 with a minus sign.
  g("43");
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
  g("56");
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
  EXPECT_EQ(g_nc_modal_state.length, 100.0);
  g_controller_settings.product_code = kProductFanucLike;
  g("44");
  EXPECT_EQ(g_nc_modal_state.length_state, -1);
  EXPECT_EQ(g_nc_modal_state.length, -100.0);
  g_define_settings.tool_base_point = kToolBasePointArborTop;
  g_machine_definition.tool_holder_offset = 30.0;
  // With the arbor top as base point the holder offset is added to the H value: 100 + 30 = 130.
  g("43");
  EXPECT_EQ(g_nc_modal_state.length, 130.0);
  EXPECT_EQ(g_nc_modal_state.length_changed, 1);
}

TEST_F(GCodeTableTest, G49KeepsTheStateUnderKeepAndEndsToolCentreControl) {
  g_controller_settings.g49_mode = 1;
  g_machine_definition.rotary_type = kRotaryHead;
  g("43.4");
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 1);
  EXPECT_EQ(g_nc_modal_state.tcp_change_marker, 1);
  g("49");
  // Under this mode G49 notes the state that was on, here 1, in g49_kept_state, while length_state
  // itself still goes to 0.
  EXPECT_EQ(g_nc_modal_state.g49_kept_state, 1);
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 0);
  EXPECT_EQ(g_nc_modal_state.tcp_change_marker, 2);
  EXPECT_EQ(interpreter_calls("menu checks"), 1);
}

// With tool_centre_control 2 the mode belongs to the settings: G43.4, which sets 1 in the test
// above, must leave the 2 alone.
TEST_F(GCodeTableTest, FixedCentrePointModeIsNotChangedByTheProgram) {
  g_controller_settings.tool_centre_control = 2;
  g_nc_modal_state.tcp_mode = 2;
  g_machine_definition.rotary_type = kRotaryHead;
  g("43.4");
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 2);
}

TEST_F(GCodeTableTest, CompensationSidesAndCancel) {
  g_tool_offset_memory.d[2] = 4.0f;
  g_nc_modal_state.d_number = 2;
  g("41");
  EXPECT_EQ(g_nc_modal_state.compensation_side, 1);
  EXPECT_EQ(g_nc_modal_state.signed_radius, 4.0);
  EXPECT_EQ(g_nc_modal_state.compensation_state, 1);
  g("40");
  EXPECT_EQ(g_nc_modal_state.compensation_side, 0);
  // G40 leaves 2 here, not 0, so code that asks whether compensation is off must tell the two
  // apart.
  EXPECT_EQ(g_nc_modal_state.compensation_state, 2);
}

struct WorkSystemCase {
  const char* text;
  int32_t entry;
};

TEST_F(GCodeTableTest, WorkCoordinateCodesSelectTheirEntries) {
  // G54 to G59 are entries 1 to 6 and the additional systems follow, so P n is entry 6 + n: P3
  // gives 9 and P48 gives 54. A missing P counts as P1, and G54 with a P is read like G54.1.
  const WorkSystemCase cases[] = {
      {"54", 1}, {"59", 6}, {"54.1", 7}, {"54.1 P3", 9}, {"54.1P48", 54}, {"54 P2", 8},
  };
  for (const WorkSystemCase& c : cases) {
    g(c.text);
    EXPECT_EQ(g_work_offset_table.index_in_use, c.entry) << c.text;
  }
  g_work_offset_table.index_in_use = 3;
  g("54.1 P999");  // beyond the table: ignored
  EXPECT_EQ(g_work_offset_table.index_in_use, 3);
}

TEST_F(GCodeTableTest, ChangingTheWorkSystemKeepsTheMachinePosition) {
  g_work_offset_table.entries[1][0] = 100.0;
  g_work_offset_table.entries[2][0] = 110.0;
  g_work_offset_table.index_in_use = 1;
  // The origin has to match entry 1, the system in use, for the position to be consistent before
  // the change.
  g_program_origin.axes[0] = 100.0;
  g_nc_move.end[0] = 30.0;
  g_nc_move_finished.end[0] = 30.0;
  g_nc_modal_state.last_commanded_position[0] = 30.0;
  // The machine position is 100 + 30 = 130; under the new origin 110 that is program X 20. The
  // current end, the finished move, the last commanded position and the displayed position must
  // all shift together, or the next move would start from a wrong place.
  g("55");
  EXPECT_EQ(g_program_origin.axes[0], 110.0);
  EXPECT_EQ(g_nc_move.end[0], 20.0);
  EXPECT_EQ(g_nc_move_finished.end[0], 20.0);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[0], 20.0);
  EXPECT_EQ(g_program_position.axes[0].load(), 20.0);
  EXPECT_EQ(interpreter_calls("work offset frame"), 1);
  EXPECT_EQ(interpreter_calls("picked point"), 1);
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
}

TEST_F(GCodeTableTest, ScalingTakesTheCurrentEndAsCentre) {
  g_nc_move.end[0] = 5.0;
  g_nc_move.end[1] = 6.0;
  // No axis words are given, so the centre comes from the end point set above.
  g("51");
  EXPECT_EQ(g_scaling_mirror_state.scaling_on, 1);
  EXPECT_EQ(g_scaling_mirror_state.uniform, 0);
  EXPECT_EQ(g_scaling_mirror_state.scaling_centres[1], 6.0);
  g("50");
  EXPECT_EQ(g_scaling_mirror_state.scaling_on, 0);
}

TEST_F(GCodeTableTest, RotationCodesDefineAndCancel) {
  g_nc_move.end[0] = 4.0;
  g_nc_move.end[1] = 2.0;
  // Without I, J or K the X0 Y0 is not taken as the centre, and it must not move the end point
  // either.
  g("68 X0 Y0 R90.");
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  EXPECT_EQ(rotations.state, 1);
  EXPECT_EQ(rotations.entries[0].centre[0], 4.0);  // no I, J, K: the current end
  EXPECT_EQ(g_nc_move.end[0], 4.0);
  // State 2 with one entry is set by hand as a rotation in effect; G69 then moves the state on to
  // 3 and cancels the tilted plane as well.
  rotations.state = 2;
  rotations.count = 1;
  g("69");
  EXPECT_EQ(rotations.state, 3);
  EXPECT_EQ(g_tilted_plane_state.state, -1);
}

TEST_F(GCodeTableTest, RotationAboutAnotherPlaneKeepsTheEndPoint) {
  // A G68 whose plane is given by I, J or K takes its centre from the axis
  // words; the tool's program position must not be lost in the block.
  g_nc_move.end[0] = 4.0;
  g_nc_move.end[1] = 2.0;
  // K1 names the plane, so here X0 Y0 does give the centre: it becomes 0 while the end stays at
  // (4, 2).
  g("68 X0 Y0 K1 R90.");
  EXPECT_EQ(g_coordinate_rotation_list.entries[0].centre[0], 0.0);
  EXPECT_EQ(g_nc_move.end[0], 4.0);
  EXPECT_EQ(g_nc_move.end[1], 2.0);
}

TEST_F(GCodeTableTest, DwellReadsTheTimeOfTheFirstPOrX) {
  // A number without a decimal point is in milliseconds, so 1500 is 1.5 seconds; with a point it
  // is in seconds, as P2. below.
  int32_t position = g("04 X1500");
  EXPECT_EQ(g_nc_modal_state.dwell_flag, 1);
  EXPECT_EQ(g_nc_modal_state.dwell_time, 1.5);
  EXPECT_EQ(position, 4);  // past the X: its digits are no axis word
  g("4 P2.");
  EXPECT_EQ(g_nc_modal_state.dwell_time, 2.0);
}

TEST_F(GCodeTableTest, ReferenceReturnsAndModes) {
  g("30");
  EXPECT_EQ(g_nc_modal_state.return_state, 1);
  EXPECT_EQ(g_nc_modal_state.g30_point_index, 1);
  g("28");
  EXPECT_EQ(g_nc_modal_state.g30_point_index, 0);
  g("91");
  EXPECT_EQ(g_nc_modal_state.incremental_mode, 1);
  g("99");
  EXPECT_EQ(g_nc_modal_state.return_level, 0);
  // The words after G65 are arguments for the macro, so the scan has to end there or they would be
  // taken as ordinary words.
  g("65");
  EXPECT_EQ(g_nc_scan_state.scan_ended, 1);
}

TEST_F(GCodeTableTest, G80UnderTheRLevelBringsTheNormalAxisBack) {
  g_nc_modal_state.cycle_code = 81;
  // Level 0 is what G99 sets, the return to the R level. G80 then resets the last commanded Z from
  // the hole bottom, -10, to the start Z, 3, where the tool is.
  g_nc_modal_state.return_level = 0;
  g_nc_move.start[2] = 3.0;
  g_nc_modal_state.last_commanded_position[2] = -10.0;
  g("80");
  EXPECT_EQ(g_nc_modal_state.cycle_code, kNoCycle);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[2], 3.0);
}

TEST_F(GCodeTableTest, UsageBytesWhileRecording) {
  g_nc_modal_state.code_usage_recording = 1;
  g("17");
  // Decimal codes have their own places in the usage bytes: G7.1 is marked at 107, not at 7.
  g("7.1");
  EXPECT_EQ(g_nc_modal_state.g_code_usage[17], 1);
  EXPECT_EQ(g_nc_modal_state.g_code_usage[107], 1);
  EXPECT_EQ(g_nc_modal_state.g_code_usage[18], 0);
}

}  // namespace
