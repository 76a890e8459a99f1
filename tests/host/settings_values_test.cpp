// Tests of the stored settings defaults and their reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/settings_values.h"

namespace {

// Integers, flags and lengths share one double column so that a single loop can compare them; a
// 32-bit integer fits a double exactly. The key serves only to name the row in a failure.
struct NumberCase {
  const char* key;
  double actual;
  double expected;
};

// Every number of the settings table, read from the globals as they are now,
// beside the stored value of the key's default word.
std::vector<NumberCase> numeric_settings_with_defaults() {
  // The references only shorten the rows. The values are copied when the table is built, so the
  // function must be called again after a reset to see its effect.
  const DefineSettings& d = g_define_settings;
  const PitchSettingValues& p = g_pitch_setting_values;
  const DifferenceSettings& f = g_difference_settings;
  const OutputFileSettings& o = g_output_file_settings;
  const InitialWorkDefinition& w = g_initial_work_definition;
  // The expected numbers are written out by hand, so a changed default shows up as a failure here.
  // The casts are needed because list initialisation rejects an implicit conversion from a
  // non-constant integer to double.
  return {
      {"MAX MAGAZINE", double(d.max_magazine), 200},
      {"TOOL BASE POINT", double(d.tool_base_point), 0},
      {"TOOL BASE POINT given", double(d.tool_base_point_given), 0},
      {"ARBOR CLEARANCE", double(d.arbor_clearance_mode), 0},
      {"TOOL CLEARANCE", double(d.tool_clearance_mode), 0},
      {"HEIGHT CHECK TYPE", double(d.height_check_type), 0},
      {"HEIGHT CHECK TYPE B value", d.height_check_value, -0.1},
      {"RAPID FEEDRATE", d.rapid_feedrate, 999999999.0},
      {"STOP KEY (CTRL)", double(d.stop_key), 17},
      {"ESCAPE KEY (ESC)", double(d.escape_key), 27},
      {"SKIP BLOCK", double(d.skip_block), 5},
      {"SKIP VIEW", double(d.skip_view), 5},
      {"REAL ROTATION", double(d.real_rotation), 0},
      {"REAL RAPID", double(d.real_rapid), 0},
      {"IGNORE G00", double(d.ignore_g00), 0},
      {"SOUND", double(d.sound), 0},
      {"UNDO", double(d.undo), 1},
      {"OFFSET VALUE", d.offset_value, 5.0},
      {"IME VERSION (NEW)", double(d.ime_version), 0},
      {"PITCH(WORK)", p.work_pitch, 1.0},
      {"PITCH(WORK) AUTO", double(p.auto_work_pitch), 0},
      {"PITCH(WORK) budget", double(p.boundary_budget), 20000},
      {"PITCH(MOVE)", p.move_pitch, 1.0},
      {"PITCH(MOVE) AUTO", double(p.auto_move_pitch), 0},
      {"PITCH(MOVE) factor", p.move_pitch_factor, 1.0},
      {"MINIMUM PITCH(WORK)", p.minimum_work_pitch, 0.01},
      {"DIFFERENCE AREA (PLUS)", double(f.area), 1},
      {"DIFFERENCE MARGIN", f.margin, 0.1},
      {"DIFFERENCE COLOR (PENKI)", double(f.colour), 0},
      {"DIFFERENCE KEEP SAME COLOR", double(f.keep_same_colour), 0},
      {"DIFFERENCE OFFSET", f.emphasis, 0.0},
      {"DIFFERENCE TARGET", double(f.target_pen), 0},
      {"STL FILTER", double(g_dme_data_settings.stl_filter), 0},
      {"INPUT COORDINATE (MACHINE)", double(g_dme_data_settings.input_coordinate), 0},
      {"CREATE MODE(LENGTH)", double(o.length_create_mode), 0},
      {"NAMING MODE(LENGTH)", double(o.length_naming_mode), 0},
      {"CREATE MODE(VERIFY)", double(o.verify_create_mode), 0},
      {"NAMING MODE(VERIFY) (FIXED)", double(o.verify_naming_mode), 1},
      {"INITIAL SIZE x min", w.box_min[0], 0},
      {"INITIAL SIZE y min", w.box_min[1], 0},
      {"INITIAL SIZE z min", w.box_min[2], 0},
      {"INITIAL SIZE x max", w.box_max[0], 100},
      {"INITIAL SIZE y max", w.box_max[1], 100},
      {"INITIAL SIZE z max", w.box_max[2], 30},
  };
}

// The current text is held as a std::string, so comparing it with the expected literal compares
// characters and not addresses.
struct TextCase {
  const char* key;
  std::string actual;
  const char* expected;
};

std::vector<TextCase> text_settings_with_defaults() {
  return {
      {"CONTROLLER_TABLE", g_file_names.controller_definition, "hanuc.ctl"},
      {"TOOL_TABLE", g_file_names.tool_table, "atc.ttl"},
      {"MACHINE_TABLE", g_file_names.machine_definition, "oguma.mtl"},
      {"NC program", g_file_names.nc_program, ""},
      {"Target_LENGTHdir", g_output_file_settings.length_folder, ""},
      {"Target_VERIFYdir", g_output_file_settings.verify_folder, ""},
      {"VERIFY SUFFIX", g_output_file_settings.verify_suffix, "txt"},
  };
}

// The comparison is exact, without a tolerance: -0.1 or 0.01 matches only if the stored default is
// the same double as the literal. The key is added to the message because every row fails on the
// same source line.
void expect_every_default() {
  for (const NumberCase& c : numeric_settings_with_defaults())
    EXPECT_EQ(c.actual, c.expected) << c.key;
  for (const TextCase& c : text_settings_with_defaults())
    EXPECT_EQ(c.actual, c.expected) << c.key;
}

// Moves every group away from its defaults.
void change_every_group() {
  g_file_names.controller_definition = "other.ctl";
  // Too long for the in-place buffer of the usual std::string implementations, so the reset also
  // has to replace text held on the heap.
  g_file_names.nc_program = "a/very/long/path/that/does/not/fit/a/small/string/buffer.nc";
  g_define_settings.max_magazine = 40;
  g_define_settings.height_check_value = 0.0;
  g_define_settings.stop_key = kKeySpace;
  g_define_settings.undo = 7;
  g_pitch_setting_values.auto_work_pitch = 1;
  g_pitch_setting_values.boundary_budget = 5;
  g_difference_settings.area = kDifferenceAreaMinus;
  g_difference_settings.target_pen = 3;
  g_dme_data_settings.input_coordinate = kInputCoordinateWork;
  g_output_file_settings.verify_suffix = "log";
  g_output_file_settings.length_naming_mode = kNamingModeAuto;
  // Changes a single element of the box, from 30 to -4, so the reset has to restore the arrays as
  // well as the plain members.
  g_initial_work_definition.box_max[2] = -4.0;
  g_check_modes.rapid = kCheckOff;
  // With the rapid check switched off, this pausing pair is the one change here that can raise the
  // stop flag.
  g_check_modes.structure_pairs[kHeadVsBasic] = kStructurePairCheckPause;
  // The flag is derived from the check modes and does not follow them by itself, so this call must
  // come after the modes are set.
  update_stop_on_interference_flag();
}

TEST(SettingsValues, ResetRestoresTheTableDefaultsInEveryGroupAndTheCheckModes) {
  change_every_group();
  // Confirms the starting point: if the flag were not 1 here, finding 0 after the reset would
  // prove nothing.
  ASSERT_EQ(g_stop_on_interference_flag, 1);
  EXPECT_EQ(reset_settings_values_to_defaults(), 1);
  expect_every_default();
  EXPECT_EQ(g_check_modes.rapid, kRapidCheckStop);
  EXPECT_EQ(g_check_modes.structure_pairs[kHeadVsBasic], kCheckOff);
  // No update call stands between the reset and this check, so the reset itself must bring the
  // derived flag into line with the restored modes.
  EXPECT_EQ(g_stop_on_interference_flag, 0);
}

TEST(SettingsValues, ResetLeavesTheWorkStateAlone) {
  // Both values differ from the ones put back at the end of the test, so a reset that touched the
  // work state would be noticed.
  g_work_exists_flag = 1;
  g_work_enable_state = kWorkDisabled;
  reset_settings_values_to_defaults();
  EXPECT_EQ(g_work_exists_flag.load(), 1);
  EXPECT_EQ(g_work_enable_state.load(), kWorkDisabled);
  // Put back by hand, as this test has no fixture. The checks above are EXPECT and not ASSERT, so
  // these lines run even after a failure.
  g_work_exists_flag = 0;
  g_work_enable_state = kWorkEnabled;
}

}  // namespace
