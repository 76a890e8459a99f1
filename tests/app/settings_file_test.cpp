// Tests of the settings file reader: a file with every section, the value
// forms and the edge cases of the keys, the file-name resolution and the
// missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/profile_file.h"
#include "app/settings_file.h"
#include "app_test_support.h"
#include "host/settings_reader_services.h"

namespace {

// The tests enter the reader in two ways. Those that call read_ini_settings go through the file on
// disk, its name and its search for definition files; those that call read_text start from a
// string and look only at how keys turn into record values. In both cases the results land in
// global records, which the tests then compare.
class SettingsFileTest : public ShellRecordsTest {
 protected:
  // Reads `text` as the settings file's content.
  static void read_text(const std::string& text) {
    // The profile holds the parsed sections and keys, and read_settings_from_profile then carries
    // them into the global records. It lives only for this call, so the tests look at the records
    // and not at the profile.
    ProfileFile profile;
    // ASSERT_EQ needs a function that returns void, as this one does. On a parse failure it leaves
    // this helper before any record is filled, and the calling test goes on to its own
    // expectations.
    ASSERT_EQ(parse_profile_text(&profile, text), 1);
    read_settings_from_profile(profile);
  }
};

// One row of a table of numeric results. Integers, flags, colours and floats are all widened to
// double so that a single table and a single loop can hold them; a 32-bit integer or a 24-bit
// colour fits in a double without loss.
struct NumberCase {
  const char* what;
  double actual;
  double expected;
};

// The text counterpart of NumberCase. The strings are held by value, so expected paths can be put
// together from the temporary folder while the table is built.
struct TextCase {
  const char* what;
  std::string actual;
  std::string expected;
};

// Reads the file once and compares the records afterwards in two tables, one for texts and one for
// numbers. A new key needs a line in the fixture full.ini and a row here.
TEST_F(SettingsFileTest, AFileWithEverySectionFillsEveryRecord) {
  folder_.write("zelmor.ini", fixture("full.ini"));
  // The two empty files make the tool table and the basic model findable under their configured
  // folders. Their content plays no part, since the expectations concern the resolved names. No
  // fanuc.ctl is written, which is what sends the controller to the program folder below.
  folder_.write("tools/mill.ttl", "");
  folder_.write("works/basic.dme", "");
  int sines_updates = 0;
  // The lambda is installed without captures, so it cannot reach the local counter directly; this
  // static pointer is its way there. The pointer is set by a separate assignment because a static
  // initialiser runs once per process, while the counter is a new variable each time the test
  // runs.
  static int* updates = nullptr;
  updates = &sines_updates;
  install_view_angle_sines_update([] { ++*updates; });
  ASSERT_EQ(read_ini_settings(), 0);
  // Removed before the counter goes out of scope. A hook left installed would increment through a
  // pointer to a dead local the next time an angle update fires.
  install_view_angle_sines_update(nullptr);
  const std::string here = folder_.path() + "/";
  const FileNames& f = g_file_names;
  // The paths show the forms a resolved name can take: "tools/mill.ttl" stays relative because the
  // file is found in its folder, "fanuc.ctl" gets the program folder in front because it is found
  // nowhere, and "/abs/five.mtl" is kept although no such file exists. The verify suffix is held
  // to nine characters, "report.tx".
  const TextCase texts[] = {
      {"settings path", f.settings_path, here + "zelmor.ini"},
      {"tool table (in its folder)", f.tool_table, "tools/mill.ttl"},
      {"controller (program folder)", f.controller_definition, f.program_folder + "fanuc.ctl"},
      {"machine (absolute)", f.machine_definition, "/abs/five.mtl"},
      {"basic model", f.basic_model, "works/basic.dme"},
      {"basic model title", f.basic_model_title, "basic.dme"},
      {"NC folder", f.nc_folder, "nc"},
      {"log folder", g_output_file_settings.log_folder, "logs"},
      {"length folder", g_output_file_settings.length_folder, "length"},
      {"verify folder", g_output_file_settings.verify_folder, "verify"},
      {"verify suffix (9 characters)", g_output_file_settings.verify_suffix, "report.tx"},
      {"editor", g_editor_link.program, "gedit"},
      {"editor option", g_editor_link.option_template, "+%2 %1"},
      {"editor macro", g_editor_link.macro_name, "JUMP.MAC"},
      {"TTL editor", g_editor_link.tool_table_editor, "ttl-editor"},
      {"DEF editor", g_editor_link.template_editor, "def-editor"},
      {"self option", g_editor_link.self_option, "-X3 other.nc"},
      {"movie folder", g_video_settings.folder, "movies"},
      {"progress name", g_shell_options.progress_name, "Running"},
      {"STL MATRIX", g_work_file_settings.stl_matrix_file, "place.txt"},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so one wrong key does not hide the rows after it; the label
  // tells which row failed.
  for (const TextCase& c : texts) EXPECT_EQ(c.actual, c.expected) << c.what;

  const InitialWorkDefinition& w = g_initial_work_definition;
  const CheckModes& c = g_check_modes;
  const DefineSettings& d = g_define_settings;
  const DisplaySwitches& s = g_display_switches;
  const ViewSettingValues& v = g_view_setting_values;
  const WindowStartupSettings& save = g_window_startup_settings;
  const WorkPlacementSettings& p = g_work_placement_settings;
  const ColourTable& colours = g_colour_table;
  // The pens lie one after the other from kColourPen1, so PEN10 is kColourPen1 + 9. The tool and
  // machine alphas are compared with 0.3f and 0.9f because they are floats: 0.3f widened to double
  // differs from 0.3 by about 1e-8, which the comparison below would reject, while 0.25 and 0.75
  // are exact in both types. The history flags number one more than the undo levels, so UNDO 3
  // gives 4.
  const NumberCase numbers[] = {
      {"DME SELECT", double(g_dme_data_shell_settings.dme_select), 1},
      {"DMF SELECT", double(g_dme_data_shell_settings.dmf_select), 0},
      {"STL SELECT", double(g_dme_data_shell_settings.stl_select), 0},
      {"STL AXIS", double(g_dme_data_shell_settings.stl_axis), -2},
      {"STL FILTER", double(g_dme_data_settings.stl_filter), 1},
      {"IMPORT COORDINATE", double(g_work_file_settings.import_coordinate), 1},
      {"import adjustments active", double(g_stl_import_transform.adjust), 1},
      {"EXPORT COORDINATE", double(g_work_file_settings.export_coordinate), 1},
      {"INPUT COORDINATE", double(g_dme_data_settings.input_coordinate), 1},
      {"ROTATION COORDINATE", double(g_dme_data_shell_settings.rotation_coordinate), 1},
      {"INITIAL SIZE min X", w.box_min[0], -10}, {"INITIAL SIZE max Z", w.box_max[2], 40.5},
      {"INITIAL SIZE2 X side", double(w.aligned_side[0]), 1}, {"INITIAL SIZE2 Y size", w.aligned_size[1], 90},
      {"INITIAL SIZE2 Z high margin", w.aligned_high_margin[2], 6},
      {"INITIAL SIZE2 Y low margin", w.aligned_low_margin[1], 3},
      {"CYLINDER axis", double(w.cylinder_axis), 2}, {"CYLINDER base Y", w.cylinder_base[1], 2},
      {"CYLINDER inner", w.cylinder_inner_diameter, 10},
      {"CREATE MODE(LENGTH)", double(g_output_file_settings.length_create_mode), 1},
      {"CREATE MODE(VERIFY)", double(g_output_file_settings.verify_create_mode), 1},
      {"NAMING MODE(LENGTH) auto", double(g_output_file_settings.length_naming_mode), 2},
      {"NAMING MODE(VERIFY)", double(g_output_file_settings.verify_naming_mode), 2},
      {"SKIP BLOCK", double(d.skip_block), 7}, {"SKIP VIEW", double(d.skip_view), 9},
      {"REAL ROTATION", double(d.real_rotation), 1}, {"REAL RAPID", double(d.real_rapid), 1},
      {"MESH MODE", double(s.mesh_mode), 1}, {"TOOL-TOP COLOR MODE", double(colours.tool_top_colour_mode), 0},
      {"WORK COLOR", double(colours.colours[kColourWork]), double(make_colour(1, 2, 3))},
      {"BASE COLOR", double(colours.colours[kColourBase]), double(make_colour(4, 5, 6))},
      {"PEN10 COLOR", double(colours.colours[kColourPen1 + 9]), double(make_colour(10, 11, 12))},
      {"PEN15 COLOR", double(colours.colours[kColourPen15]), double(0xFFFFFF)},
      {"TOP-PATH2 COLOR", double(colours.colours[kColourTopPath2]), double(make_colour(19, 20, 21))},
      {"HEAD(**) COLOR", double(colours.colours[kColourHeadTwoAxis]), double(make_colour(37, 38, 39))},
      {"BASIC COLOR", double(colours.colours[kColourBasic]), double(make_colour(64, 65, 66))},
      {"BACKGROUND", double(colours.colours[kColourBackground]), double(make_colour(67, 68, 69))},
      {"PEN2 COLOR (default)", double(colours.colours[kColourPen1 + 1]), double(make_colour(255, 255, 0))},
      {"WORK ALPHA", colours.work_alpha, 0.25}, {"BASE ALPHA", colours.base_alpha, 0.75},
      {"TOOL ALPHA", colours.tool_alpha, 0.3f}, {"MACHINE ALPHA", colours.machine_alpha, 0.9f},
      {"WORK MARGIN(Y)", p.work_margin[1], 2.5},
      {"CONTROL POINT rotary 2", p.control_point[4], 50}, {"CONTROL POINT machine", double(p.control_point_machine), 1},
      {"program position Z", g_program_position.axes[2].load(), 30},
      {"NEW CONTROL POINTD", double(p.loaded_work_point), 2}, {"NEW CONTROL POINT", double(p.defined_work_point), 1},
      {"SPECIFIED POINTD Z", p.loaded_specified_point[2], 3}, {"SPECIFIED POINT X", p.defined_specified_point[0], 4},
      {"TOOL BASE POINT", double(d.tool_base_point), 1}, {"TOOL BASE POINT given", double(d.tool_base_point_given), 1},
      {"MINIMUM PITCH(WORK)", g_pitch_setting_values.minimum_work_pitch, 0.05},
      {"work pitch", g_pitch_settings.work_pitch_setting, 0.5}, {"move pitch", g_pitch_settings.move_pitch, 0.25},
      {"cell area", g_pitch_settings.cell_area, 0.25},
      {"WELDING(HEIGHT)", g_special_tool_widths.welding_height, 1.25},
      {"HERA(WIDTH)", g_special_tool_widths.hera_width, 5},
      {"INTERFERENCE STOP", double(c.rapid), 2}, {"ARBOR CHECK STOP", double(c.arbor), 4},
      {"HEIGHT CHECK TYPE", double(d.height_check_type), 1}, {"HEIGHT CHECK TYPE value", d.height_check_value, 2.5},
      {"HEIGHT CHECK OUTPUT", double(c.height), 1}, {"CHIP-W CHECK YES", double(c.chip_width), 2},
      {"SPINDLE CHECK", double(c.spindle), 1}, {"spindle range", double(c.spindle_speed_range_set), 1},
      {"spindle minimum", c.spindle_minimum_speed, 100}, {"spindle maximum", c.spindle_maximum_speed, 9000},
      {"TOOL-VICE CHECK", double(c.structure_pairs[kToolVsVice]), 1},
      {"HEAD-BASIC CHECK", double(c.structure_pairs[kHeadVsBasic]), 2},
      {"ARBOR-TABLE1 CHECK", double(c.structure_pairs[kArborVsTable1]), 1},
      {"pause flag", double(g_stop_on_interference_flag), 1},
      {"RAPID FEEDRATE", d.rapid_feedrate, 20000}, {"TOOL CLEARANCE", double(d.tool_clearance_mode), 1},
      {"ARBOR CLEARANCE", double(d.arbor_clearance_mode), 2}, {"ARBOR CLEARANCE value", d.arbor_clearance_value, 0.75},
      {"TOOL DISPLAY", double(s.tool), 2}, {"MACHINE DISPLAY", double(s.machine), 0},
      {"WORK DISPLAY PERS at 0.25", double(s.work), 2}, {"BASE DISPLAY", double(s.base), 1},
      {"ROTATION CENTER DISPLAY", double(s.rotation_centre), 1}, {"CONSTRUCTION POINT", double(s.construction_points), 1},
      {"BASIC AXIS", double(s.basic_axis), 0}, {"SOUND", double(d.sound), 1}, {"IGNORE G00", double(d.ignore_g00), 1},
      {"OFFSET VALUE", d.offset_value, 2.5}, {"STOP KEY", double(d.stop_key), 32}, {"ESCAPE KEY", double(d.escape_key), 19},
      {"UNDO", double(d.undo), 3}, {"history flags", double(g_shell_options.history_level_flags.size()), 4},
      {"PERSPECTIVE", double(v.perspective), 0},
      {"DIFFERENCE AREA", double(g_difference_settings.area), -1}, {"DIFFERENCE MARGIN", g_difference_settings.margin, 0.2},
      {"DIFFERENCE COLOR", double(g_difference_settings.colour), 7},
      {"DIFFERENCE KEEP SAME COLOR", double(g_difference_settings.keep_same_colour), 1},
      {"DIFFERENCE OFFSET", g_difference_settings.emphasis, 1.5},
      {"VIEW CENTER", double(v.fixed_centre), 1}, {"VIEW CENTER Z", v.centre[2], 3},
      {"FULL VIEW", double(v.full_view_work), 1}, {"OPENGL BUFFER", double(v.opengl_buffer), 1},
      {"IME VERSION", double(d.ime_version), double(kImeVersionOld)},
      {"DIFFERENCE TARGET", double(g_difference_settings.target_pen), 3},
      {"ANGLE-A", v.angle_a, 300}, {"ANGLE-A reset", v.angle_a_reset, 300}, {"ANGLE-B", v.angle_b, 30},
      {"angle sines updated", double(sines_updates), 1},
      {"EXPAND RATE", v.expand_rate, 2}, {"MAX MAGAZINE", double(d.max_magazine), 40},
      {"tool table pots", double(max_tool_pot()), 40}, {"CHECK MATRIX", double(g_work_file_settings.check_matrix), 1},
      {"EXEC_MACRO_NO", double(g_editor_link.macro_number), 3},
      {"SELECT OPEN", double(g_editor_link.select_open), 1}, {"CLOSE END", double(g_editor_link.close_end), 1},
      {"NAME MODE", double(g_video_settings.name_after_nc), 1}, {"LAP DIALOG", double(g_video_settings.keep_dialog), 1},
      {"MOVE SWITCH", double(v.move_switch_on_down), 1}, {"WHEEL ZOOM", double(v.wheel_zoom_reverse), 1},
      {"DISPLAY", double(save.display), 0}, {"save WORK COLOR", double(save.save_work_colours), 0},
      {"save LINE COLOR", double(save.save_line_colours), 2}, {"X", double(save.x), 10}, {"Y", double(save.y), 20},
      {"HEIGHT", double(save.height), 300}, {"WIDE", double(save.width), 400}, {"SHOW", double(save.show), 3},
      {"VIEW_P", double(save.command_bar), 1}, {"VIEW_T", double(save.tool_panel), 1},
  };
  // EXPECT_DOUBLE_EQ accepts a difference of four units in the last place, which leaves integers
  // exact and forgives only rounding in the decimal values.
  for (const NumberCase& n : numbers) EXPECT_DOUBLE_EQ(n.actual, n.expected) << n.what;
}

// Pins the defaults that a start without zelmor.ini must give. The read still returns 0 and still
// resolves the definition files, so their names are filled although nothing was configured.
TEST_F(SettingsFileTest, WithoutASettingsFileTheDefaultsHold) {
  ASSERT_EQ(read_ini_settings(), 0);
  const FileNames& f = g_file_names;
  // Nothing opens anywhere: the last candidate, the program folder's name.
  EXPECT_EQ(f.tool_table, f.program_folder + "atc.ttl");
  // The controller and the machine follow the same rule as the tool table: the temporary folder is
  // empty, so each default name ends up behind the program folder.
  EXPECT_EQ(f.controller_definition, f.program_folder + "hanuc.ctl");
  EXPECT_EQ(f.machine_definition, f.program_folder + "oguma.mtl");
  // The folder for tool tables is the start folder with its closing slash, even though the tool
  // table itself resolved to the program folder.
  EXPECT_EQ(f.tool_table_folder, folder_.path() + "/");
  // With no [Save] section the position and the width stay at -1, a value that differs from a
  // saved position such as 10 or a saved width such as 400.
  EXPECT_EQ(g_window_startup_settings.x, -1);
  EXPECT_EQ(g_window_startup_settings.width, -1);
  EXPECT_EQ(g_define_settings.max_magazine, 200);
  EXPECT_EQ(g_check_modes.rapid, 1);
  EXPECT_EQ(g_colour_table.colours[kColourWork], make_colour(127, 127, 255));
  EXPECT_EQ(g_initial_work_definition.aligned_size[1], 200.0);
}

// Both default names exist this time, so neither falls back to the program folder. The tool table
// has no folder configured and comes back with the start folder in front; the controller is found
// through Target_CTLdir and keeps the relative form "ctl/hanuc.ctl".
TEST_F(SettingsFileTest, DefinitionFilesAreFoundInTheStartFolderBeforeTheProgramFolder) {
  folder_.write("atc.ttl", "");
  folder_.write("ctl/hanuc.ctl", "");
  folder_.write("zelmor.ini", "[Table]\nTarget_CTLdir=ctl\n");
  ASSERT_EQ(read_ini_settings(), 0);
  EXPECT_EQ(g_file_names.tool_table, folder_.path() + "/atc.ttl");
  EXPECT_EQ(g_file_names.controller_definition, "ctl/hanuc.ctl");
}

// The return value tells the two situations apart: 2 when a file named on the command line cannot
// be read, 0 when the start may go on with defaults.
TEST_F(SettingsFileTest, ASettingsFileNamedOnTheCommandLineMustExist) {
  g_file_names.settings_file = "missing.ini";
  g_startup_request.settings_given = 1;
  EXPECT_EQ(read_ini_settings(), 2);
  // Only the flag changes here. settings_file still holds "missing.ini", so it is settings_given
  // alone that decides between 2 and 0 for the same missing file.
  g_startup_request.settings_given = 0;
  EXPECT_EQ(read_ini_settings(), 0);  // the default name missing is no error
}

// The text mixes the case of section and key names, repeats a key inside one section and repeats
// the section itself. The first "skip block" gives 8 and the later 9 is passed over; SKIP VIEW
// stands only under the second heading, so it keeps its default 5 and not 3.
TEST_F(SettingsFileTest, TheProfileFormatMatchesWithoutCaseAndTheFirstMatchWins) {
  read_text(
      "[define]\r\n"
      "  skip block  =  \"8\"  \r\n"
      "SKIP BLOCK=9\r\n"
      "[DEFINE]\r\n"
      "SKIP VIEW=3\r\n"
      "[Define]\r\n"
      "Sound='OFF'\r\n");
  EXPECT_EQ(g_define_settings.skip_block, 8);  // quotes and blanks removed, CRLF stripped
  EXPECT_EQ(g_define_settings.skip_view, 5);   // a second [Define] is not read
  EXPECT_EQ(g_define_settings.sound, 0);       // the default "OFF"
}

// One key of [Define] (or another section) and the value it must give.
struct KeyCase {
  // The whole settings text of the case. It also serves as the failure message, so the offending
  // key is visible without a separate label.
  const char* text;
  // A function and not a value, because the table is built before any text has been read. The loop
  // calls it after read_text, when the record holds the result of this case; lambdas without
  // captures convert to this plain pointer type.
  double (*actual)();
  double expected;
};

// Each row reads its own small text, and several rows repeat a text to look at another field of
// the same result. HEIGHT CHECK TYPE=B, for instance, must give both type 1 and the value -0.1,
// whereas B0 gives type 0 and value 0. AUTO for the work pitch sets the flag and a budget of 20000
// unless a number such as 50000 follows.
TEST_F(SettingsFileTest, TheKeysEdgeCasesHold) {
  // Out-of-range numbers are brought to a limit: UNDO 25 becomes 19 and -3 becomes 0, MAX MAGAZINE
  // 0 becomes 1, and a work pitch of 0 or 1e999 becomes 0.01. WORK ALPHA 1.5 becomes 1, and PERS
  // then gives display 1 instead of 2. Short lists fill with zeros rather than defaults: INITIAL
  // SIZE=(1,2) leaves box_max[0] at 0, and BACK without a number gives a Y size of 0, not 200. A
  // CYLINDER without its axis letter leaves the length at 80.
  const KeyCase cases[] = {
      {"[Define]\nINTERFERENCE=ARBOR\n", [] { return double(g_check_modes.rapid); }, 0},
      {"[Define]\nINTERFERENCE=anything\n", [] { return double(g_check_modes.rapid); }, 1},
      {"[Define]\nINTERFERENCE=NOT NOW\n", [] { return double(g_check_modes.rapid); }, 0},
      {"[Define]\nHEIGHT CHECK TYPE=B0\n", [] { return double(g_define_settings.height_check_type); }, 0},
      {"[Define]\nHEIGHT CHECK TYPE=B0\n", [] { return g_define_settings.height_check_value; }, 0},
      {"[Define]\nHEIGHT CHECK TYPE=B\n", [] { return double(g_define_settings.height_check_type); }, 1},
      {"[Define]\nHEIGHT CHECK TYPE=B\n", [] { return g_define_settings.height_check_value; }, -0.1},
      {"[Define]\nHEIGHT CHECK TYPE=c\n", [] { return double(g_define_settings.height_check_type); }, 2},
      {"[Define]\nSPINDLE CHECK=STOP 1000,8000\n", [] { return double(g_check_modes.spindle); }, 2},
      {"[Define]\nSPINDLE CHECK=STOP 1000,8000\n", [] { return g_check_modes.spindle_maximum_speed; }, 8000},
      {"[Define]\nSPINDLE CHECK=YES\n", [] { return double(g_check_modes.spindle_speed_range_set); }, 0},
      {"[Define]\nSPINDLE CHECK=YES\n", [] { return double(g_check_modes.spindle); }, 1},
      {"[Define]\nPITCH(WORK)=AUTO\n", [] { return double(g_pitch_settings.boundary_budget); }, 20000},
      {"[Define]\nPITCH(WORK)=AUTO\n", [] { return double(g_pitch_settings.auto_work_pitch); }, 1},
      {"[Define]\nPITCH(WORK)=AUTO 50000\n", [] { return double(g_pitch_settings.boundary_budget); }, 50000},
      {"[Define]\nPITCH(MOVE)=AUTO0.5\n", [] { return g_pitch_settings.move_pitch; }, 0.5},
      {"[Define]\nPITCH(MOVE)=AUTO0.5\n", [] { return double(g_pitch_settings.auto_move_pitch); }, 1},
      {"[Define]\nPITCH(MOVE)=AUTO\n", [] { return g_pitch_settings.move_pitch_factor; }, 1.0},
      {"[Define]\nPITCH(WORK)=0\n", [] { return g_pitch_settings.work_pitch_setting; }, 0.01},
      {"[Define]\nPITCH(WORK)=-2\nMINIMUM PITCH(WORK)=0.1\n", [] { return g_pitch_settings.work_pitch_setting; }, 0.1},
      {"[Define]\nPITCH(WORK)=1e999\n", [] { return g_pitch_settings.work_pitch_setting; }, 0.01},
      {"[Define]\nWORK ALPHA=1.5\nWORK DISPLAY=PERS\n", [] { return double(g_display_switches.work); }, 1},
      {"[Define]\nWORK ALPHA=1.5\n", [] { return double(g_colour_table.work_alpha); }, 1},
      {"[Define]\nBASE ALPHA=-1\nBASE DISPLAY=PERS\n", [] { return double(g_display_switches.base); }, 0},
      {"[Define]\nUNDO=0\n", [] { return double(g_shell_options.history_level_flags.size()); }, 1},
      {"[Define]\nUNDO=25\n", [] { return double(g_define_settings.undo); }, 19},
      {"[Define]\nUNDO=-3\n", [] { return double(g_define_settings.undo); }, 0},
      {"[Define]\nMAX MAGAZINE=0\n", [] { return double(g_define_settings.max_magazine); }, 1},
      {"[Define]\nMAX MAGAZINE=9999\n", [] { return double(max_tool_pot()); }, 9999},
      {"[Define]\nMAX MAGAZINE=333333333\n", [] { return double(max_tool_pot()); }, 9999},
      {"[Define]\nDIFFERENCE COLOR=PEN16\n", [] { return double(g_difference_settings.colour); }, 1},
      {"[Define]\nDIFFERENCE COLOR=PENKI\n", [] { return double(g_difference_settings.colour); }, 0},
      {"[Define]\nDIFFERENCE TARGET=PEN0\n", [] { return double(g_difference_settings.target_pen); }, 1},
      {"[Define]\nTOOL-TOP COLOR MODE=pen color\n", [] { return double(g_colour_table.tool_top_colour_mode); }, 0},
      {"[Define]\nSOUND=YES\n", [] { return double(g_define_settings.sound); }, 1},
      {"[Define]\nRAPID FEEDRATE=NONE\n", [] { return g_define_settings.rapid_feedrate; }, 999999999.0},
      {"[Define]\nTOOL CLEARANCE=0.3\n", [] { return g_define_settings.tool_clearance_value; }, 0.3},
      {"[Define]\nSTOP KEY=PAUSE\n", [] { return double(g_define_settings.stop_key); }, 19},
      {"[Define]\nCONTROL POINT=(1,2,3)\n", [] { return g_program_position.axes[3].load(); }, 0},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n", [] { return g_initial_work_definition.aligned_size[0]; }, 10},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n",
       [] { return g_initial_work_definition.aligned_low_margin[0]; }, 0},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n", [] { return double(g_initial_work_definition.aligned_side[0]); }, 0},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n", [] { return double(g_initial_work_definition.aligned_side[1]); }, 1},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n", [] { return g_initial_work_definition.aligned_size[1]; }, 0},
      {"[DMEdata]\nINITIAL SIZE2=(CENTER,10,,,BACK)\n", [] { return double(g_initial_work_definition.aligned_side[2]); }, 0},
      {"[DMEdata]\nCYLINDER=(1,2,3,4,5,6)\n", [] { return g_initial_work_definition.cylinder_length; }, 80},
      {"[DMEdata]\nINITIAL SIZE=(1,2)\n", [] { return g_initial_work_definition.box_max[0]; }, 0},
      {"[DMEdata]\nSTL AXIS=+Zed\n", [] { return double(g_dme_data_shell_settings.stl_axis); }, 3},
      {"[OUTPUTdata]\nCREATE MODE(LENGTH)=APPEN\n", [] { return double(g_output_file_settings.length_create_mode); }, 1},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=auto\n", [] { return double(g_output_file_settings.length_naming_mode); }, 2},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=other\n", [] { return double(g_output_file_settings.length_naming_mode); }, 0},
      {"[Mouse]\nMOVE SWITCH=SOMETHING\n", [] { return double(g_view_setting_values.move_switch_on_down); }, 0},
  };
  for (const KeyCase& c : cases) {
    // The records are global and outlive a case, so they are reset first. Otherwise a value set by
    // one row could satisfy or spoil the expectation of the next, as with the minimum pitch of 0.1
    // that precedes a row expecting 0.01.
    reset_every_shell_record();
    read_text(c.text);
    // The getter runs here, after the read, and the text is streamed as the message to name the
    // failing row.
    EXPECT_DOUBLE_EQ(c.actual(), c.expected) << c.text;
  }
}

// A pot count past the cap would have the tool table take gigabytes.
TEST_F(SettingsFileTest, AHugeMagazineIsCappedWithANote) {
  // The capture has to start before the read, since the note is written to stderr while the key is
  // being taken over.
  testing::internal::CaptureStderr();
  read_text("[Define]\nMAX MAGAZINE=33333333\n");
  // Fetching the text also ends the capture, so stderr is back to normal before the expectations
  // run.
  const std::string notes = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_define_settings.max_magazine, 9999);
  // The note must name the key, the refused number and the number used in its place, so that a
  // user can find the line to correct. The whole captured text is shown if the phrase is not in
  // it.
  EXPECT_NE(notes.find("\"MAX MAGAZINE\" 33333333 is out of range; 9999 is used"), std::string::npos) << notes;
}

// The requests are filled in before the read, because the reader consults them while it takes over
// the keys. The text then gives competing values, and the expectations show which side wins.
TEST_F(SettingsFileTest, TheCommandLineTakesThePlaceOfItsKeys) {
  g_startup_request.difference_request = 1;
  // The margin is placed straight in the settings record and not in the startup request. With a
  // difference request set, the read must leave this 0.7 alone although the file says 0.3.
  g_difference_settings.margin = 0.7;
  g_startup_request.work_pitch = 2.0;
  g_startup_request.move_pitch = 0.5;
  g_startup_request.no_display = 1;
  g_startup_request.window_rectangle_given = 1;
  g_startup_request.window_width = 640;
  read_text(
      "[Define]\nIME VERSION=OLD\nDIFFERENCE MARGIN=0.3\nPITCH(WORK)=AUTO\nTOOL DISPLAY=ON\n"
      "[Save]\nVIEW_T=1\nWIDE=100\n");
  // The file asks for OLD, yet the record must hold the new version under these requests.
  EXPECT_EQ(g_define_settings.ime_version, kImeVersionNew);
  EXPECT_EQ(g_difference_settings.margin, 0.7);
  EXPECT_EQ(g_pitch_settings.work_pitch_setting, 2.0);
  // A work pitch from the command line replaces the key as a whole: the value becomes 2.0, and the
  // AUTO in the file must not leave its flag set beside it.
  EXPECT_EQ(g_pitch_settings.auto_work_pitch, 0);
  EXPECT_EQ(g_pitch_settings.move_pitch, 0.5);
  // VIEW_T=1 and TOOL DISPLAY=ON in the file both lose, so the tool panel and the tool stay off.
  EXPECT_EQ(g_window_startup_settings.tool_panel, 0);
  EXPECT_EQ(g_display_switches.tool, 0);
  // The width given with the window rectangle, 640, stands against WIDE=100.
  EXPECT_EQ(g_window_startup_settings.width, 640);
}

// Checks that an installed plugin gets to change the editor's program and option texts after they
// are read, and that its presence alone sets the editor kind, since the text names no kind.
TEST_F(SettingsFileTest, TheEditorPluginRewritesTheEditorAndBecomesTheEditorKind) {
  // The callbacks edit the reader's buffers in place. The first writes seven characters over "vi"
  // and no terminator, so the expected "plugin:" relies on zero bytes following in the buffer; the
  // second replaces one character and turns "%1" into "#1". The table is static because it is
  // installed by address.
  static const EditorPluginSettingEntries entries = {
      [](char* text) { std::memcpy(text, "plugin:", 7); },
      [](char* text) { text[0] = '#'; }};
  install_editor_plugin_setting_entries(&entries);
  read_text("[ExecEditor]\nEXEC_PROGRAM=vi\nEXEC_OPTION=%1\n");
  // Taken out again straight after the read, so that later tests read their editor settings
  // without the plugin.
  install_editor_plugin_setting_entries(nullptr);
  EXPECT_EQ(g_editor_link.editor_kind.load(), kEditorPlugin);
  EXPECT_EQ(g_editor_link.option_template, "#1");
  EXPECT_EQ(g_editor_link.program, "plugin:");
}

// Two rules on text values in one read: a folder name of 300 characters is refused as a whole and
// not cut short, and text in the old Japanese code page is converted.
TEST_F(SettingsFileTest, OverlongNamesAreRefusedAndCodePage932TextIsReadAsUtf8) {
  std::string long_name(300, 'a');
  // read_text starts from a string and skips read_ini_settings, so the test sets the start folder
  // itself. It is also the folder that the refused work folder name must fall back to.
  g_file_names.start_folder = folder_.path() + "/";
  // "テスト" in code page 932.
  read_text("[DMEdata]\nTarget_DMEdir=" + long_name + "\n[Define]\nPROGRESS NAME=\x83\x65\x83\x58\x83\x67\n");
  EXPECT_EQ(g_file_names.work_folder, folder_.path() + "/");
  // Six bytes in code page 932, two for each character, become three characters of three bytes
  // each in UTF-8.
  EXPECT_EQ(g_shell_options.progress_name, "テスト");
}

// Calls resolve_file_in_dir directly. The order it must keep is the given folder, then the start
// folder, then the program folder, which is used without a check that the file is there.
TEST_F(SettingsFileTest, FileNamesResolveInTheirFolderAndAbsolutePathsStandAlone) {
  // A made-up program folder, so a result that begins with "/program/" shows that the earlier
  // places were tried without success.
  g_file_names.program_folder = "/program/";
  folder_.write("dir/a.ttl", "");
  folder_.write("b.ttl", "");
  struct Case {
    const char* folder;
    const char* name;
    std::string expected;
  };
  const std::string here = folder_.path() + "/";
  // a.ttl exists only inside dir, so it resolves there but goes to the program folder when the
  // folder is empty. b.ttl exists only in the start folder. A name with its own subfolder,
  // "sub\x.ttl", gets forward slashes and is placed under the start folder, not under dir,
  // although no such file was written.
  const Case cases[] = {
      {"dir", "a.ttl", "dir/a.ttl"},
      {"dir", "b.ttl", here + "b.ttl"},
      {"dir", "c.ttl", "/program/c.ttl"},
      {"dir", "/abs/a.ttl", "/abs/a.ttl"},
      {"dir", "sub\\x.ttl", here + "sub/x.ttl"},
      {"", "a.ttl", "/program/a.ttl"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_file_in_dir(c.folder, c.name), c.expected) << c.name;
}

}  // namespace
