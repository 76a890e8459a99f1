// Tests of the controller definition reader: the reset and the kept values,
// the dialect fixtures, the value forms of the keys and their order, the
// derivation at the end of a read (also after a file that cannot be opened),
// the services it calls and the deletion of the hand-shake files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "controller_test_support.h"
#include "nc/config/program_origin.h"

namespace {

using ControllerDefinitionTest = ControllerTest;

TEST_F(ControllerDefinitionTest, EmptyFileGivesEveryResetValueAndKeepsTheKeptOnes) {
  ASSERT_EQ(read_fixture("fanuc_mazak_siemens.ctl"), 1);
  ASSERT_EQ(read_fixture("empty.ctl"), 1);
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(g_controller_file_state.file_state, kControllerFileRead);
  EXPECT_EQ(s.unit, 1000);
  EXPECT_EQ(s.rounding_tolerance, 0.0005);
  EXPECT_EQ(s.initial_plane, 17);
  EXPECT_EQ(g_nc_modal_state.plane_code, 17);
  EXPECT_EQ(s.return_level, 1);
  EXPECT_EQ(s.offset_memory_type, kOffsetMemoryTypeC);
  EXPECT_EQ(s.stop_mode, 0);
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(g_scaling_mirror_state.axis_factors[axis], 1.0);
    EXPECT_EQ(g_scaling_mirror_state.scale_effect[axis], 1);
    EXPECT_EQ(s.axis_letters[axis], "XYZ"[axis]);
    EXPECT_EQ(s.arc_centre_letters[axis], "IJK"[axis]);
  }
  EXPECT_EQ(s.rotary_letters[0], ' ');
  EXPECT_EQ(s.rotary_letters[1], ' ');
  EXPECT_EQ(g_work_offset_table.index_in_use, 1);
  EXPECT_EQ(s.tcl_coordinate, 1);
  EXPECT_EQ(s.name_colour[0], 255);
  EXPECT_EQ(s.name_colour[1], 0);
  EXPECT_EQ(s.name_colour[2], 0);
  EXPECT_EQ(s.background_colour[0], 255);
  EXPECT_EQ(s.background_colour[1], 255);
  EXPECT_EQ(s.background_colour[2], 0);
  // What the first file added is gone.
  EXPECT_EQ(s.product_code, kProductFanucLike);
  EXPECT_EQ(s.fanuc_dialect, 1);
  EXPECT_EQ(s.mazak_dialect + s.siemens_dialect + s.memory_run + s.wire, 0);
  EXPECT_EQ(s.eor, ' ');
  EXPECT_TRUE(g_nc_text_replacements.pairs.empty());
  EXPECT_FALSE(nc_program_index_allocated());
  EXPECT_TRUE(s.check_characters.empty());
  EXPECT_TRUE(s.stop_characters.empty());
  EXPECT_TRUE(s.cut_on_code.empty());
  EXPECT_EQ(s.cutting_state_at_reset, 1);
  EXPECT_EQ(g_nc_modal_state.cutting_state, 1);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 0);
  EXPECT_EQ(g_tool_offset_memory.d[1], 0.0f);
  EXPECT_EQ(g_tool_offset_memory.h[1], 0.0f);
  EXPECT_EQ(g_work_offset_table.entries[1][0], 0.0);
  EXPECT_EQ(g_reference_points.given[1], 0);
  EXPECT_EQ(s.view_centre_given, 0);
  EXPECT_EQ(s.rotary_range_given[0], 0);
  // The kept values stay as the first file gave them.
  EXPECT_EQ(s.name, "MC-5AX \x83\x5e\x83\x43\x83\x76");
  EXPECT_EQ(s.radius_tolerance, 0.01f);
  EXPECT_EQ(s.smooth_angle, 5.5f);
  EXPECT_EQ(s.g73_d_value, 0.5f);
  EXPECT_EQ(s.g83_d_value, 2.0f);
  EXPECT_EQ(s.view_centre[0], 100.5);
  EXPECT_EQ(s.rotary_ranges[0][0], -120.0);
  EXPECT_EQ(s.rotary_ranges[0][1], 30.0);
  EXPECT_EQ(g_tool_offset_memory.f[1], 1200.0f);
  EXPECT_EQ(g_reference_points.values[1][2], 500.0f);
}

TEST_F(ControllerDefinitionTest, FanucLikeControllerWithMazakAndSiemensFlags) {
  ASSERT_EQ(read_fixture("fanuc_mazak_siemens.ctl"), 1);
  const ControllerSettings& s = g_controller_settings;
  // Identity and display (the name's Shift-JIS bytes are kept as they are).
  EXPECT_EQ(s.name, "MC-5AX \x83\x5e\x83\x43\x83\x76");
  EXPECT_EQ(s.name_colour[1], 128);
  EXPECT_EQ(s.name_colour[2], 255);  // 255.9 keeps its integer part
  EXPECT_EQ(s.background_colour[2], 30);
  EXPECT_EQ(s.view_centre_given, 1);
  EXPECT_EQ(s.view_centre[1], -20.0);
  EXPECT_EQ(s.view_centre[2], 300.0);
  // Dialect and number format.
  EXPECT_EQ(s.product_code, kProductFanucLike);
  EXPECT_EQ(s.fanuc_dialect, 0);
  EXPECT_EQ(s.mazak_dialect, 1);
  EXPECT_EQ(s.siemens_dialect, 1);
  EXPECT_EQ(s.unit, 10000);
  EXPECT_EQ(s.rounding_tolerance, 0.00005);
  EXPECT_EQ(s.scale_unit, 100000);
  EXPECT_EQ(s.angle_unit, 1000);
  EXPECT_EQ(s.decimal_point_mode, kDecimalPointYes);
  EXPECT_EQ(s.eor, '%');
  EXPECT_EQ(s.memory_run, 1);
  EXPECT_TRUE(nc_program_index_allocated());
  EXPECT_EQ(s.wire, 1);
  EXPECT_EQ(s.tcl_vector_interpolation, 1);
  // Program text handling.
  ASSERT_EQ(g_nc_text_replacements.pairs.size(), 2u);
  EXPECT_EQ(g_nc_text_replacements.pairs[0].pattern, "#1");
  EXPECT_EQ(g_nc_text_replacements.pairs[0].replacement, "X");
  EXPECT_EQ(g_nc_text_replacements.pairs[1].pattern, "AB");
  EXPECT_EQ(g_nc_text_replacements.pairs[1].replacement, "");
  EXPECT_EQ(s.code_check, 1);
  EXPECT_EQ(s.check_characters, "GXYZ.()");
  for (int i = 0; i < 10; i++) EXPECT_EQ(s.optional_block_skip[i], (i == 1 || i == 3) ? 1 : 0) << i;
  EXPECT_EQ(s.any_block_skip, 1);
  EXPECT_EQ(s.stop_mode, 4);
  EXPECT_EQ(s.stop_characters, (std::vector<std::string>{"M100", "M101", "(T)"}));
  EXPECT_EQ(s.pre_read, 20);
  // Checks and tolerances.
  EXPECT_EQ(s.check_zero_feed, 1);
  EXPECT_EQ(s.radius_tolerance, 0.01f);
  EXPECT_EQ(s.radius_offset_list_mode, 1);
  EXPECT_EQ(s.radius_offset_stop, 1);
  EXPECT_EQ(s.radius_offset_check, 1);
  EXPECT_EQ(s.check_reverse_arc, 1);
  EXPECT_EQ(s.check_over_offset, 1);
  EXPECT_EQ(s.warning_level, 3);
  EXPECT_EQ(s.smooth_angle, 5.5f);
  // Modal defaults: plane ZX, and FANUC-B puts the length offset on its normal.
  EXPECT_EQ(s.initial_plane, 18);
  EXPECT_EQ(g_nc_modal_state.plane_code, 18);
  EXPECT_EQ(g_nc_modal_state.normal_axis, 1);
  EXPECT_EQ(g_nc_modal_state.length_offset_axis, 1);
  EXPECT_EQ(s.return_level, 0);
  EXPECT_EQ(s.only_g40, 2);
  EXPECT_EQ(s.feed_mode, 1);
  EXPECT_EQ(s.g92_mode, 1);
  EXPECT_EQ(s.g49_mode, 1);
  EXPECT_EQ(s.rapid_mode, 2);  // ASYNC2: asynchronous axes
  EXPECT_EQ(s.rapid_path, 1);
  EXPECT_EQ(s.concave_arc_feed, 0);
  EXPECT_EQ(s.spindle_control, 1);
  EXPECT_EQ(s.spindle_control_letter, 'W');
  EXPECT_EQ(s.rigid_tap, 1);
  // Canned cycles.
  EXPECT_EQ(s.g73_d_value, 0.5f);
  EXPECT_EQ(s.g83_d_value, 2.0f);
  EXPECT_EQ(s.cycle_clearances[3], 2.5);
  EXPECT_EQ(s.cycle_clearances[11], 1.0);
  EXPECT_EQ(s.cycle_l0_ignore, 1);
  EXPECT_EQ(s.cycle_k0_ignore, 1);
  // Scaling and rotation.
  EXPECT_EQ(g_scaling_mirror_state.scale_effect[2], 0);
  EXPECT_EQ(g_scaling_mirror_state.scale_effect[0], 1);
  EXPECT_EQ(g_scaling_mirror_state.axis_factors[0], 2.0);
  EXPECT_EQ(s.rotation_angle, 30.0);
  // Axis letters and labels; B-CODE -B reverses rotary 1, which is B.
  EXPECT_EQ(std::string(s.axis_labels[3]), "\tB");
  EXPECT_EQ(std::string(s.axis_labels[4]), "\tC");
  EXPECT_EQ(s.rotary_reversed[0], 1);
  EXPECT_EQ(s.rotary_reversed[1], 0);
  EXPECT_EQ(s.incremental_letters[kIncrementalX], 'U');
  EXPECT_EQ(s.incremental_letters[kIncrementalZ], 'W');
  EXPECT_EQ(s.incremental_letters[kIncrementalY], '\0');
  // Rotary axes; SIEMENS sets TCL COORDINATE, the later line clears it.
  EXPECT_EQ(s.rotary_route_fixed[0], 1);
  EXPECT_EQ(s.rotary_shortest_route[0], 1);
  EXPECT_EQ(s.rotary_direction[0], 1);
  EXPECT_EQ(s.rotary_direction[1], -1);
  EXPECT_EQ(s.rotary_range_given[0], 1);
  EXPECT_EQ(s.angle_decision, 1);
  EXPECT_EQ(s.tool_centre_control, 2);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 2);
  EXPECT_EQ(s.tcl_coordinate, 0);
  EXPECT_EQ(s.zc_coordinate, 1);
  // Offsets.
  EXPECT_EQ(s.offset_memory_type, kOffsetMemoryTypeB);
  EXPECT_EQ(s.d_code_auto, 1);
  EXPECT_EQ(s.h_code_auto, 1);
  EXPECT_EQ(s.automatic_tool_offset, 1);
  EXPECT_EQ(s.auto_length_offset, 1);
  EXPECT_EQ(s.auto_length_position, 2);
  EXPECT_EQ(g_tool_offset_memory.d[1], 5.0f);
  EXPECT_EQ(g_tool_offset_memory.d_wear[1], 0.01f);
  EXPECT_EQ(g_tool_offset_memory.h[1], 150.25f);
  EXPECT_EQ(g_tool_offset_memory.f[1], 1200.0f);
  EXPECT_EQ(g_reference_points.given[1], 1);
  // The program origin is the common offset plus G54, the system in use.
  EXPECT_EQ(g_program_origin.axes[0], 101.0);
  EXPECT_EQ(g_program_origin.axes[1], 52.0);
  EXPECT_EQ(g_program_origin.axes[2], -197.0);
  // Special codes: CUT ON before CUT OFF starts with cutting off.
  EXPECT_EQ(s.lathe_on_codes[0], "M50");
  EXPECT_EQ(s.lathe_off_codes[1], "M53");
  EXPECT_EQ(s.cut_on_code, "M60");
  EXPECT_EQ(s.cut_off_code, "M61");
  EXPECT_EQ(s.cutting_state_at_reset, 0);
  EXPECT_EQ(g_nc_modal_state.cutting_state, 0);
}

TEST_F(ControllerDefinitionTest, OspControllerUsesTheCommonOffsetAlone) {
  ASSERT_EQ(read_fixture("osp.ctl"), 1);
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(s.name, "OSP-P300");
  EXPECT_EQ(s.product_code, kProductOsp);
  EXPECT_EQ(s.osp_dialect, 1);
  EXPECT_EQ(s.fanuc_dialect, 0);
  EXPECT_EQ(s.tcl_coordinate, 1);
  EXPECT_EQ(s.unit, 100);
  EXPECT_EQ(s.rounding_tolerance, 0.0005);
  EXPECT_EQ(s.offset_memory_type, kOffsetMemoryTypeA);
  EXPECT_EQ(s.rotary_reversed[0], 1);
  EXPECT_EQ(std::string(s.axis_labels[3]), "\tA");
  EXPECT_EQ(g_work_offset_table.index_in_use, 0);
  EXPECT_EQ(g_work_offset_table.saved_index, 0);
  EXPECT_EQ(g_work_offset_table.entries[7][3], 90.0);
  EXPECT_EQ(g_tool_offset_memory.d[2], 3.0f);
  for (int axis = 0; axis < kAxisCount; axis++) {
    EXPECT_EQ(g_program_origin.axes[axis], g_work_offset_table.entries[0][axis]) << axis;
  }
}

TEST_F(ControllerDefinitionTest, HeidenhainForcesEorAndDecimalPointAfterTheFile) {
  ASSERT_EQ(read_fixture("heidenhain.ctl"), 1);
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(s.product_code, kProductHeidenhain);
  EXPECT_EQ(s.heidenhain_dialect, 1);
  EXPECT_EQ(s.fanuc_dialect, 0);
  EXPECT_EQ(s.eor, ' ');
  EXPECT_EQ(s.decimal_point_mode, kDecimalPointNormal);
  EXPECT_EQ(s.tcl_coordinate, 0);  // TCL COORDINATE came after PRODUCT
  EXPECT_EQ(s.tool_centre_control, 1);
  // Rotary 2 is A, reversed by A-CODE; rotary 1 is C, not reversed.
  EXPECT_EQ(s.rotary_reversed[0], 0);
  EXPECT_EQ(s.rotary_reversed[1], 1);
}

// One line (or a few) and the integer setting it leaves.
struct IntCase {
  const char* text;
  int32_t ControllerSettings::*field;
  int32_t expected;
};

TEST_F(ControllerDefinitionTest, WordAndNumberValuesSetTheirSettings) {
  const IntCase cases[] = {
      {"unit = 1/10000\n", &ControllerSettings::unit, 10000},  // keys are compared without case
      {"UNIT=.01\n", &ControllerSettings::unit, 100},
      {"UNIT = 1/10\n", &ControllerSettings::unit, 1000},          // no listed word: unchanged
      {"UNIT (SCALE) = 1/100\n", &ControllerSettings::unit, 1000}, // '(' as sixth character: not UNIT
      {"UNIT(SCALE) = 1/10000\n", &ControllerSettings::scale_unit, 1000},  // prefix of 1/1000
      {"UNIT(SCALE) = 1/100000\n", &ControllerSettings::scale_unit, 100000},
      {"UNIT(DEG) = 0.00001\n", &ControllerSettings::angle_unit, 100000},
      {"DECIMAL POINT\n", &ControllerSettings::decimal_point_mode, kDecimalPointOther},
      {"DECIMAL POINT = NO\n", &ControllerSettings::decimal_point_mode, kDecimalPointNo},
      {"DECIMAL POINT = NORMAL\n", &ControllerSettings::decimal_point_mode, kDecimalPointNormal},
      {"DECIMAL POINT = yes\n", &ControllerSettings::decimal_point_mode, kDecimalPointYes},
      {"DECIMAL POINT = MAYBE\n", &ControllerSettings::decimal_point_mode, kDecimalPointOther},
      {"CHECK RADIUS OFFSET = LIST+STOP\n", &ControllerSettings::radius_offset_list_mode, 1},
      {"CHECK RADIUS OFFSET = LIST+STOP\n", &ControllerSettings::radius_offset_stop, 1},
      {"CHECK RADIUS OFFSET = OPEN\n", &ControllerSettings::radius_offset_list_mode, 2},
      {"CHECK RADIUS OFFSET = PENKI\n", &ControllerSettings::radius_offset_paint, 1},
      {"CHECK RADIUS OFFSET = PENKI\n", &ControllerSettings::radius_offset_check, 1},
      {"CHECK RADIUS OFFSET = PENKI\n", &ControllerSettings::radius_offset_stop, 0},
      {"CHECK RADIUS OFFSET = STOP LIST\n", &ControllerSettings::radius_offset_list_mode, 0},
      {"CHECK RADIUS OFFSET = STOP LIST\n", &ControllerSettings::radius_offset_stop, 1},
      {"CHECK RADIUS OFFSET = NO\n", &ControllerSettings::radius_offset_check, 0},
      {"TCL COORDINATE = TABLE\nPRODUCT = SIEMENS\n", &ControllerSettings::tcl_coordinate, 1},
      {"PRODUCT = SIEMENS\nTCL COORDINATE = TABLE\n", &ControllerSettings::tcl_coordinate, 0},
      {"PRODUCT = OSP\nPRODUCT = MAZAK\n", &ControllerSettings::product_code, kProductOsp},
      {"PRODUCT = OSP\nPRODUCT = MAZAK\n", &ControllerSettings::mazak_dialect, 1},
      {"CUT ON CODE = M50\nCUT OFF CODE = M51\n", &ControllerSettings::cutting_state_at_reset, 0},
      {"CUT OFF CODE = M51\nCUT ON CODE = M50\n", &ControllerSettings::cutting_state_at_reset, 1},
      {"CUT ON CODE =\n", &ControllerSettings::cutting_state_at_reset, 1},  // empty code
      {"PRE READ = NEW\n", &ControllerSettings::pre_read, 10},
      {"PRE READ 5\n", &ControllerSettings::pre_read, 5},
      {"PRE READ = SOON\n", &ControllerSettings::pre_read, 0},
      {"TOOL OFFSET MEMORY = A\n", &ControllerSettings::offset_memory_type, kOffsetMemoryTypeA},
      {"TOOL OFFSET MEMORY = b\n", &ControllerSettings::offset_memory_type, kOffsetMemoryTypeC},  // upper case only
      {"G10MODE = FANUC-B\n", &ControllerSettings::offset_memory_type, kOffsetMemoryTypeB},
      {"FEEDRATE = AUTO2\n", &ControllerSettings::feed_mode, 3},
      {"STOP OPTION = M01\n", &ControllerSettings::stop_mode, 2},
      {"RETURN LEVEL = G98\n", &ControllerSettings::return_level, 1},
      {"RETURN LEVEL = G99\n", &ControllerSettings::return_level, 0},
      {"WARNING LEVEL = 7\n", &ControllerSettings::warning_level, 7},
      {"LENGTH OFFSET TYPE = FANUC-C\n", &ControllerSettings::length_offset_type, kLengthOffsetFanucC},
      {"AUTO LENGTH POSITION = BALL-CENTER\n", &ControllerSettings::auto_length_position, 1},
      {"TOOL CENTER CONTROL = TYPE1\n", &ControllerSettings::tool_centre_control, 1},
      {"SPINDLE CONTROL =\n", &ControllerSettings::spindle_control, 0},  // no character given
      {"TYPE = LATHE\n", &ControllerSettings::initial_plane, 18},
      {"TYPE = LATHE\n", &ControllerSettings::lathe_machine, 1},
      // Prefixes in key order: a cycle D value, not a clearance; not an offset line.
      {"G73_D = 2\n", &ControllerSettings::pre_read, 0},
      {"D-CODE VALUE = AUTO\n", &ControllerSettings::d_code_auto, 1},
  };
  for (const IntCase& c : cases) {
    forget_everything_read();
    ASSERT_EQ(read_text(c.text), 1) << c.text;
    EXPECT_EQ(g_controller_settings.*c.field, c.expected) << c.text;
  }
}

TEST_F(ControllerDefinitionTest, OtherValueForms) {
  const ControllerSettings& s = g_controller_settings;

  read_text("OPTIONAL BLOCK SKIP = 1, 3\n");
  EXPECT_EQ(s.optional_block_skip[1] + s.optional_block_skip[3], 2);
  EXPECT_EQ(s.optional_block_skip[0], 0);
  EXPECT_EQ(s.any_block_skip, 1);
  read_text("OPTIONAL BLOCK SKIP = NO\n");
  EXPECT_EQ(s.optional_block_skip[0], 1);
  EXPECT_EQ(s.any_block_skip, 1);
  read_text("OPTIONAL BLOCK SKIP = 12, -3, 9\n");  // out of 0 to 9: ignored
  EXPECT_EQ(s.optional_block_skip[9], 1);
  EXPECT_EQ(s.optional_block_skip[0] + s.optional_block_skip[1] + s.optional_block_skip[2], 0);

  read_text("G73 CLEARANCE = 2.5\nG91 CLEARANCE = 4\nG7 CLEARANCE = 3\nG73_D = 2\n");
  EXPECT_EQ(s.cycle_clearances[3], 2.5);
  EXPECT_EQ(s.g73_d_value, 2.0f);
  for (int i = 0; i < kCycleClearanceCount; i++) {
    if (i == 3) continue;
    EXPECT_EQ(s.cycle_clearances[i], 0.0) << i;
  }

  read_text("ROTARY1 DIRECTION = REVERSE\nROTARY2 DIRECTION = NORMAL\n");
  EXPECT_EQ(s.rotary_direction[0], -1);
  EXPECT_EQ(s.rotary_direction[1], 1);

  read_text("NAME COLOR = 1.9, 2, 3, 4, 5, 6\n");
  EXPECT_EQ(s.name_colour[0], 1);
  EXPECT_EQ(s.background_colour[2], 6);

  // An empty EOR gives no start code rather than the line end as one.
  read_text("EOR =\n");
  EXPECT_EQ(s.eor, ' ');
  read_text("EOR   =   $\n");
  EXPECT_EQ(s.eor, '$');
  read_text("EOR %\n");  // no '='
  EXPECT_EQ(s.eor, ' ');

  // The name runs to the line end; a last line without one ends the name at the end of the text.
  read_text("NAME(MAX20) =  Mill 5\n");
  EXPECT_EQ(s.name, "Mill 5");
  read_text("NAME(MAX20)=Mill 6");
  EXPECT_EQ(s.name, "Mill 6");

  // Keys read at fixed columns never look past the end of a short last line,
  // where the bytes of the line before would still lie.
  read_text("#234567890123Z ==OFF\nSCALE EFFECT(");
  EXPECT_EQ(g_scaling_mirror_state.scale_effect[2], 1);
  read_text("#2345=1/100\nUNIT");
  EXPECT_EQ(s.unit, 1000);

  read_text("CHAR(X) = U\nCHAR(Z)\n");
  EXPECT_EQ(s.axis_letters[0], 'U');
  EXPECT_EQ(s.char_letters[0], 'U');
  EXPECT_EQ(s.axis_letters[2], 'Z');  // no character given
  EXPECT_EQ(std::string(s.axis_labels[0]), "\tU");
}

TEST_F(ControllerDefinitionTest, TextListsAndCodes) {
  const ControllerSettings& s = g_controller_settings;

  read_text("STOP CHARACTER = M1000,M2\n");
  read_text("STOP CHARACTER = M100\n");
  EXPECT_EQ(s.stop_characters, std::vector<std::string>{"M100"});
  read_text("STOP CHARACTER = A B\nSTOP CHARACTER M1\nSTOP CHARACTER=\tC,,D\n");  // no '=': ignored
  EXPECT_EQ(s.stop_characters, (std::vector<std::string>{"A", "B", "C", "D"}));
  std::string many = "STOP CHARACTER =";
  for (int i = 0; i < 25; i++) many += " T" + std::to_string(i);
  read_text(many + "\n");
  ASSERT_EQ(s.stop_characters.size(), 20u);
  EXPECT_EQ(s.stop_characters[19], "T19");

  read_text("CHECK CHAR = \"GXYZ\nCHECK CHAR = \"\"\n");
  EXPECT_EQ(s.check_characters, "");
  read_text("CHECK CHAR = \"G01 X.\" trailing\n");
  EXPECT_EQ(s.check_characters, "G01 X.");

  read_text(
      "LATHE ON CODE = M50\nLATHE1 OFF CODE=M51 rest\nLATHE2 ON CODE\t=\tM52\nLATHE3 ON CODE = M9\n"
      "LATHE OFF = M8\nCUT ON CODE = M60\n");
  EXPECT_EQ(s.lathe_on_codes[0], "M50");
  EXPECT_EQ(s.lathe_off_codes[0], "M51");
  EXPECT_EQ(s.lathe_on_codes[1], "M52");
  EXPECT_EQ(s.lathe_off_codes[1], "");
  EXPECT_EQ(s.cut_on_code, "M60");
}

TEST_F(ControllerDefinitionTest, ReplacePairsNeedACompleteQuotedPatternAndReplacement) {
  std::string text =
      "REPLACE \"A\" \"B\"\n"
      "REPLACE 'C' ''\n"        // an empty replacement
      "REPLACE \"\" \"X\"\n"    // an empty pattern adds nothing
      "REPLACE \"D\" 'E'\n"     // the replacement must use the pattern's quote
      "REPLACE 'F' \"G\" 'H'\n" // the next text in single quotes is the replacement
      "REPLACE \"I\"\n";
  ASSERT_EQ(read_text(text), 1);
  const std::vector<NcTextReplacement>& pairs = g_nc_text_replacements.pairs;
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].pattern + ">" + pairs[0].replacement, "A>B");
  EXPECT_EQ(pairs[1].pattern + ">" + pairs[1].replacement, "C>");
  EXPECT_EQ(pairs[2].pattern + ">" + pairs[2].replacement, "F>H");

  std::string thirty_one;
  for (int i = 1; i <= 31; i++) thirty_one += "REPLACE \"P" + std::to_string(i) + "\" \"R\"\n";
  read_text(thirty_one);
  ASSERT_EQ(g_nc_text_replacements.pairs.size(), 30u);
  EXPECT_EQ(g_nc_text_replacements.pairs[29].pattern, "P30");
}

TEST_F(ControllerDefinitionTest, KeptValuesSurviveAFileWithoutTheirKeys) {
  read_text(
      "R-TOLERANCE = 0.01\nSMOOTH ANGLE = 4\nCYCLE(D) = 3\nNAME(MAX20)= First\nVIEW CENTER = 1,2,3\n"
      "ROTARY2 RANGE = -30, 110\nMEMORY F100= 250\nMEMORY REF-PT3= (1,2,3,4,5)\nMEMORY D3= 7\n");
  read_text("G83_D = 9\n");
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(s.radius_tolerance, 0.01f);
  EXPECT_EQ(s.smooth_angle, 4.0f);
  EXPECT_EQ(s.g73_d_value, 3.0f);
  EXPECT_EQ(s.g83_d_value, 9.0f);
  EXPECT_EQ(s.name, "First");
  EXPECT_EQ(s.view_centre[2], 3.0);
  EXPECT_EQ(s.view_centre_given, 0);
  EXPECT_EQ(s.rotary_ranges[1][1], 110.0);
  EXPECT_EQ(s.rotary_range_given[1], 0);
  EXPECT_EQ(g_tool_offset_memory.f[100], 250.0f);
  EXPECT_EQ(g_reference_points.values[2][4], 5.0f);
  EXPECT_EQ(g_reference_points.given[2], 0);
  EXPECT_EQ(g_tool_offset_memory.d[3], 0.0f);  // D is cleared by every read
}

TEST_F(ControllerDefinitionTest, ReadRecordsTheFileTimeAndUpdatesTheFramesAndOrigin) {
  std::string text = "MEMORY EXOFS= (1,2,3,4,5)\nMEMORY G55= (10,20,30,40,50)\n";
  std::string path = folder_.write("frames.ctl", text + "PRODUCT = MAZAK\n");
  // G55 is not in use: the origin is the common offset plus G54 (all zero).
  ASSERT_EQ(read_path(path), 1);
  EXPECT_EQ(g_controller_file_state.file_time, file_write_time(path));
  EXPECT_EQ(service_calls(), (std::vector<std::string>{"common offset frame", "work offset frame"}));
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
  EXPECT_EQ(g_program_origin.axes[4], 5.0);
  // Another system in use: entry 0 plus that entry.
  g_work_offset_table.index_in_use = 2;
  EXPECT_EQ(set_program_origin_from_work_offset(), 1);
  EXPECT_EQ(g_program_origin.axes[0], 11.0);
  EXPECT_EQ(g_program_origin.axes[4], 55.0);
  // An index from outside the table takes the common offset alone.
  g_work_offset_table.index_in_use = 201;
  EXPECT_EQ(set_program_origin_from_work_offset(), -1);
  EXPECT_EQ(g_program_origin.axes[0], 1.0);
}

TEST_F(ControllerDefinitionTest, UnopenableFileResetsTheDerivedTablesToo) {
  ASSERT_EQ(read_text("X-CODE = Z\nY-CODE = X\nZ-CODE = -Y\nROTARY1 CHAR = A\nA-CODE = -A\nLENGTH OFFSET TYPE = FANUC-B\n"
                      "INITIAL PLANE = YZ\nMEMORY EXOFS= (5,5,5,0,0)\n"),
            1);
  ASSERT_NE(g_nc_modal_state.g17_mapping_code, 17);
  int64_t time_before = g_controller_file_state.file_time;
  service_calls().clear();
  take_scene_display_list_mark(kFramesDisplayList);

  EXPECT_EQ(read_path(folder_ / "missing.ctl"), kControllerReadNotOpened);
  EXPECT_EQ(g_controller_file_state.file_state, kControllerFileMissing);
  EXPECT_EQ(g_controller_file_state.file_time, time_before);  // a failed query keeps the old time
  const NcModalState& modal = g_nc_modal_state;
  EXPECT_EQ(modal.g17_mapping_code, 17);
  EXPECT_EQ(modal.g18_mapping_code, 18);
  EXPECT_EQ(modal.g19_mapping_code, 19);
  EXPECT_EQ(modal.plane_code, 17);
  EXPECT_EQ(modal.first_axis * 100 + modal.second_axis * 10 + modal.normal_axis, 12);
  EXPECT_EQ(modal.length_offset_axis, 2);
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(s.rotary_reversed[0], 0);
  EXPECT_EQ(std::string(s.axis_labels[3]), "\t ");
  EXPECT_EQ(g_program_origin.axes[0], 0.0);
  EXPECT_EQ(service_calls(), (std::vector<std::string>{"common offset frame", "work offset frame"}));
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
  EXPECT_TRUE(recorded_messages().empty());

  // A drive letter cannot name a file here, and says so.
  EXPECT_EQ(read_path("C:\\ZELMOR\\hanuc.ctl"), kControllerReadNotOpened);
  EXPECT_EQ(recorded_messages(),
            std::vector<std::string>{"message Drive letters are not supported. | C:\\ZELMOR\\hanuc.ctl"});
}

TEST_F(ControllerDefinitionTest, WaitFilesAreDeletedOnlyWhenPlainFilesReachedWithoutLinks) {
  namespace fs = std::filesystem;
  // Plain names are looked up in the definition's folder (case-free, as
  // Windows would), not in the current one.
  std::string plain = folder_.write("a.txt", "hand-shake");
  std::string windows_named = folder_.write("c.txt", "hand-shake");
  std::string target = folder_.write("target.txt", "keep");
  fs::create_directory(folder_ / "dir");
  ASSERT_EQ(symlink(target.c_str(), (folder_ / "link.txt").c_str()), 0);
  std::string text = "WAIT M-CODE = 100, a.txt, 101, dir, 102, link.txt, 103, absent.txt , 104, C.TXT\n";
  ASSERT_EQ(read_text(text), 1);

  const std::vector<WaitMCodeEntry>& entries = g_controller_settings.wait_m_codes;
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].m_code, 103);
  EXPECT_EQ(entries[3].file_name, "absent.txt");  // trailing blanks removed
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_FALSE(fs::exists(windows_named));
  EXPECT_TRUE(fs::is_directory(folder_ / "dir"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(recorded_messages().empty());
}

// A definition file must not delete files elsewhere: a name with a folder
// separator or ".." is refused with a message and its entry dropped, and
// the file it names stays.
TEST_F(ControllerDefinitionTest, WaitFileNamesOutsideTheFolderAreRefused) {
  namespace fs = std::filesystem;
  std::string elsewhere = folder_.write("other/victim.txt", "keep");
  std::string beside = folder_.write("victim.txt", "keep");
  const std::string names[] = {elsewhere, "other/victim.txt", "other\\VICTIM.TXT", "../victim.txt", "..", "./victim.txt"};
  for (const std::string& name : names) {
    service_calls().clear();
    ASSERT_EQ(read_text("WAIT M-CODE = 100, " + name + ", 101\n", "defs/test.ctl"), 1) << name;
    const std::vector<WaitMCodeEntry>& entries = g_controller_settings.wait_m_codes;
    ASSERT_EQ(entries.size(), 1u) << name;
    EXPECT_EQ(entries[0].m_code, 101);
    EXPECT_EQ(entries[0].file_name, kDefaultWaitFileName);
    EXPECT_EQ(recorded_messages(),
              std::vector<std::string>{"message " + std::string(kWaitFileNameRefusedCaption) + " | " + name});
    EXPECT_TRUE(fs::exists(elsewhere)) << name;
    EXPECT_TRUE(fs::exists(beside)) << name;
  }
}

TEST_F(ControllerDefinitionTest, WaitMCodeListForms) {
  const std::vector<WaitMCodeEntry>& entries = g_controller_settings.wait_m_codes;
  read_text("WAIT M-CODE = 100, C:A.TXT, 101\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].m_code, 100);
  EXPECT_EQ(entries[0].file_name, "C:A.TXT");
  EXPECT_EQ(entries[1].m_code, 101);
  EXPECT_EQ(entries[1].file_name, kDefaultWaitFileName);
  EXPECT_EQ(recorded_messages(), std::vector<std::string>{"message Drive letters are not supported. | C:A.TXT"});

  read_text("WAIT M-CODE = name.txt, 5,\n");  // a name before any number; a trailing comma
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].m_code, 5);
  EXPECT_EQ(entries[0].file_name, kDefaultWaitFileName);

  // Names that start with a point are names, not numbers.
  read_text("WAIT M-CODE = 7, .sync, -8, y.txt ,9,(z).txt\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].file_name, ".sync");
  EXPECT_EQ(entries[1].m_code, -8);
  EXPECT_EQ(entries[1].file_name, "y.txt");
  EXPECT_EQ(entries[2].file_name, "(z).txt");

  // Eleven numbers: the eleventh and its name are dropped, the tenth keeps its own.
  std::string eleven = "WAIT M-CODE =";
  for (int m = 1; m <= 10; m++) {
    eleven += ' ';
    eleven += std::to_string(m);
    eleven += ',';
  }
  eleven += " 11, eleventh.txt\n";
  read_text(eleven);
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[9].m_code, 10);
  EXPECT_EQ(entries[9].file_name, kDefaultWaitFileName);
}

TEST_F(ControllerDefinitionTest, RapidModeWordsSelectTheRapidProfiles) {
  const IntCase cases[] = {
      {"G00MODE = LINE\n", &ControllerSettings::rapid_mode, 0},
      {"G00MODE = ASYNC1\n", &ControllerSettings::rapid_mode, 1},   // equal-speed axes
      {"g00mode = async2\n", &ControllerSettings::rapid_mode, 2},   // asynchronous axes, without case
      {"G00MODE = ASYNC\n", &ControllerSettings::rapid_mode, 2},    // not taken as ASYNC1 or ASYNC2
      {"G00MODE = ASYNC3\n", &ControllerSettings::rapid_mode, 2},   // prefix ASYNC
      {"G00MODE = UNKNOWN\n", &ControllerSettings::rapid_mode, 9},  // whole, as 0
      {"G00MODE = FAST\n", &ControllerSettings::rapid_mode, 0},     // no listed word
      {"G00MODE = ASYNC1\nG00MODE = OTHER\n", &ControllerSettings::rapid_mode, 0},
      {"G00MODE = ASYNC1\nG00PATH = LINE\n", &ControllerSettings::rapid_path, 1},
  };
  for (const IntCase& c : cases) {
    forget_everything_read();
    ASSERT_EQ(read_text(c.text), 1) << c.text;
    EXPECT_EQ(g_controller_settings.*c.field, c.expected) << c.text;
  }
  // The reset of the next read gives 0 again.
  ASSERT_EQ(read_text("G00MODE = ASYNC2\n"), 1);
  ASSERT_EQ(read_text("\n"), 1);
  EXPECT_EQ(g_controller_settings.rapid_mode, 0);
}

}  // namespace
