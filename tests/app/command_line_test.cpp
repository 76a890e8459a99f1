// Tests of the command line: the Part's command lines and what they request,
// the after-scan rules, the refusals, the work-file options and shortcuts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/settings_file.h"
#include "app_test_support.h"
#include "shortcut_bytes.h"

namespace {

// Runs parse_command_line on argument lists and checks its exit code together with the global
// records it fills: the startup request, the file names and the records for work, import and
// difference settings. Most cases sit in one table whose checks run right after the parse. Many
// expected values depend on the whole line and not on one switch, because requests that do not fit
// together are dropped or changed once all arguments are known. The last tests cover a missing
// program, shortcuts, and values that must survive a later read of the settings file.
class CommandLineTest : public ShellRecordsTest {};

struct CommandLineCase {
  std::vector<std::string> arguments;
  int code;
  // Runs after the parse and reads the global records through references, so it sees the values of
  // its own case.
  std::function<void()> check;
};

// A case holds the arguments, the expected exit code and a check of the records. Cases do not
// build on one another, so a new one can go anywhere in the table.
TEST_F(CommandLineTest, ThePartsCommandLinesGiveTheirRequests) {
  folder_.write("a.nc", "G0X0\n");
  const StartupRequest& r = g_startup_request;
  const FileNames& f = g_file_names;
  const std::string absolute = folder_ / "a.nc";
  const std::vector<CommandLineCase> cases = {
      {{"a.nc"}, kExitSuccess, [&] {
         EXPECT_EQ(f.nc_program, "a.nc");
         EXPECT_EQ(r.nc_given, 1);
         EXPECT_EQ(r.any_action, 1);
         EXPECT_EQ(r.automatic_run, 0);
       }},
      {{"-X2", "a.nc", "w.dme"}, kExitSuccess, [&] {
         // The digit after X is the run mode; the further 0 in the next case keeps mode 2 and sets
         // select_only.
         EXPECT_EQ(r.automatic_run, 2);
         EXPECT_EQ(r.select_only, 0);
         EXPECT_EQ(f.work_file, "w.dme");
         EXPECT_EQ(r.work_given, 1);
       }},
      {{"-X20", "a.nc", "w.dme"}, kExitSuccess, [&] {
         EXPECT_EQ(r.automatic_run, 2);
         EXPECT_EQ(r.select_only, 1);
       }},
      {{"-Dw.dme", "-Oout.stl,b", "-XM(10,0,0)"}, kExitSuccess, [&] {
         // The move is kept because the line names both a work and an output file. ",b" is taken
         // off the file name and selects binary STL.
         EXPECT_EQ(r.move_request, 1);
         EXPECT_EQ(r.move_delta[0], 10.0);
         EXPECT_EQ(r.save_mode, kSaveStlBinary);
         EXPECT_EQ(f.save_file, "out.stl");
         EXPECT_EQ(r.no_display, 1);
         EXPECT_EQ(r.any_action, 1);
       }},
      {{"-Dw.dme", "-XM(10,0,0)"}, kExitSuccess, [&] {
         // Without an output file the same move is dropped, yet the line still counts as a
         // success.
         EXPECT_EQ(r.move_request, 0);
         EXPECT_EQ(r.save_mode, kSaveNone);
       }},
      {{"-D(100,100,30,0,0,0)"}, kExitSuccess, [&] {
         const InitialWorkDefinition& w = g_initial_work_definition;
         EXPECT_EQ(r.work_definition_kind, kWorkDefinitionBlock);
         // The last three places are 0 here, so the first three show directly as the upper corner:
         // 100 in X and 30 in Z.
         EXPECT_EQ(w.box_min[0], 0.0);
         EXPECT_EQ(w.box_max[0], 100.0);
         EXPECT_EQ(w.box_max[2], 30.0);
       }},
      {{"-DZ(1,2,3,40,50,6)"}, kExitSuccess, [&] {
         EXPECT_EQ(r.work_definition_kind, kWorkDefinitionCylinder);
         // The letter after D gives the axis counted from 0, so Z is 2; the sixth number is the
         // inner diameter.
         EXPECT_EQ(g_initial_work_definition.cylinder_axis, 2);
         EXPECT_EQ(g_initial_work_definition.cylinder_inner_diameter, 6.0);
       }},
      {{"-X3"}, kExitSuccess, [&] {
         // An automatic run needs a program; alone, the switch leaves no action at all.
         EXPECT_EQ(r.automatic_run, 0);
         EXPECT_EQ(r.any_action, 0);
       }},
      {{"-SM(0,0,100)"}, kExitSuccess, [&] {
         EXPECT_EQ(r.start_position_given, 1);
         EXPECT_EQ(r.start_position_machine, 1);
         EXPECT_EQ(g_program_position.axes[2].load(), 100.0);
         EXPECT_EQ(g_program_position.axes[3].load(), 7.0);  // rotary values unchanged
         EXPECT_EQ(g_program_position.axes[4].load(), 7.0);
       }},
      {{"-Tfirst", "-T", "second.ttl,4", "plain.ttl"}, kExitSuccess, [&] {
         // The later -T replaces the earlier one, its value may be the next argument, and ",4"
         // sets the pot. The bare plain.ttl does not replace a table given by switch.
         EXPECT_EQ(f.tool_table, "second.ttl");
         EXPECT_EQ(r.start_pot, 4);
         EXPECT_EQ(r.tool_table_given, 1);
       }},
      {{"\"my work.stl\"+Z"}, kExitSuccess, [&] {
         EXPECT_EQ(f.work_file, "my work.stl");
         // The sign and letter after the name give a signed axis counted from 1: +Z is 3 and -X is
         // -1. A 0 could not carry a sign.
         EXPECT_EQ(g_dme_data_shell_settings.stl_axis, 3);
       }},
      {{"part.stl-X"}, kExitSuccess, [&] {
         EXPECT_EQ(f.work_file, "part.stl");
         EXPECT_EQ(g_dme_data_shell_settings.stl_axis, -1);
       }},
      {{"-V6"}, kExitSuccess, [&] {
         // Alone, -V6 keeps its mode and runs minimised without a display. Together with a run and
         // a program, as in the next case, the mode becomes 1 and the display stays.
         EXPECT_EQ(r.verify_mode, 6);
         EXPECT_EQ(r.minimised, 1);
         EXPECT_EQ(r.no_display, 1);
       }},
      {{"-V6", "-X3", "a.nc"}, kExitSuccess, [&] {
         EXPECT_EQ(r.verify_mode, 1);
         EXPECT_EQ(r.no_display, 0);
       }},
      {{absolute}, kExitSuccess, [&] { EXPECT_EQ(f.nc_program, absolute); }},
      {{"-X5n", "a.nc"}, kExitSuccess, [&] {
         EXPECT_EQ(r.no_interference_list, 1);
         EXPECT_EQ(r.exit_code_on_abort, 1);
       }},
      {{"-X6", "a.nc", "-Oo.dme"}, kExitSuccess, [&] {
         EXPECT_EQ(r.no_display, 1);
         EXPECT_EQ(r.save_mode, kSaveDme);  // the run saves after the cut
       }},
      {{"-X1", "a.nc", "-Oo.dme"}, kExitSuccess, [&] { EXPECT_EQ(r.save_mode, kSaveNone); }},
      {{"a.nc", "-Oo"}, kExitSuccess, [&] {
         // A name without an extension gets .DME, which also decides the save mode.
         EXPECT_EQ(f.save_file, "o.DME");
         EXPECT_EQ(r.save_mode, kSaveDme);  // the optimum work is saved
         EXPECT_EQ(r.no_display, 1);
       }},
      {{"-Dw.dme", "-Oo.stl,b2,W", "-XD-0.25n12K,1.5"}, kExitSuccess, [&] {
         const DifferenceSettings& d = g_difference_settings;
         EXPECT_EQ(r.difference_request, 1);
         // The sign goes to area and the margin keeps the plain size: -0.25 gives -1 and 0.25.
         // Then n12 is the colour, K keeps the same colour, and the number after the comma is the
         // emphasis.
         EXPECT_EQ(d.area, -1);
         EXPECT_EQ(d.margin, 0.25);
         EXPECT_EQ(d.colour, 12);
         EXPECT_EQ(d.keep_same_colour, 1);
         EXPECT_EQ(d.emphasis, 1.5);
         EXPECT_EQ(r.save_mode, kSaveStlBinaryBigEndian);
         EXPECT_EQ(r.export_coordinate_override, 1);
       }},
      {{"-Dw.dme", "-Oo.dme", "-XP12C"}, kExitSuccess, [&] { EXPECT_EQ(r.peel_pen, 12); }},
      {{"-Dw.dme", "-Oo.dme", "-XRZ", "90"}, kExitSuccess, [&] {
         // Counted from 0, unlike stl_axis, so Z is 2 here; the angle comes from the next
         // argument.
         EXPECT_EQ(r.rotate_axis, 2);
         EXPECT_EQ(r.rotate_angle, 90.0);
       }},
      {{"-Dw.dme", "-Oo.dme", "-XPP", "a.nc", "-X2"}, kExitSuccess, [&] {
         EXPECT_EQ(r.paint_request, kPaintAll);
         EXPECT_EQ(r.automatic_run, 0);  // a work operation excludes an NC run
         EXPECT_EQ(r.nc_given, 0);
       }},
      {{"-P(0.5,0.25)", "-G2", "-F", "14", "-N", "-(10,20,640,480)"}, kExitSuccess, [&] {
         EXPECT_EQ(r.work_pitch, 0.5);
         EXPECT_EQ(r.move_pitch, 0.25);
         EXPECT_EQ(r.ideal_processor, 2);
         // The value of -F may stand in the next argument, as 14 does here.
         EXPECT_EQ(r.panel_font_height, 14);
         EXPECT_EQ(r.no_start_windows, 1);
         // The third of the four numbers is the width.
         EXPECT_EQ(r.window_width, 640);
       }},
      {{"-Iother", "-IC", "scheme", "x.ini", "y.ctc"}, kExitSuccess, [&] {
         // The names given by switch win over the bare x.ini and y.ctc that follow, and each gets
         // its missing extension.
         EXPECT_EQ(f.settings_file, "other.INI");
         EXPECT_EQ(f.colour_file, "scheme.CTC");
       }},
      {{"-Kbase.stl,MX5,S2"}, kExitSuccess, [&] {
         EXPECT_EQ(f.basic_model, "base.stl");
         EXPECT_EQ(f.basic_model_title, "base.stl");
         // MX5 mirrors in X at plane 5, and a single S2 scales the Y axis too.
         EXPECT_EQ(g_stl_import_transform.mirror_on[0], 1);
         EXPECT_EQ(g_stl_import_transform.mirror_plane[0], 5.0);
         EXPECT_EQ(g_stl_import_transform.scale_factor[1], 2.0);
         EXPECT_EQ(g_stl_import_transform.adjust, 1);
       }},
      {{"-Dw,W"}, kExitSuccess, [&] {
         EXPECT_EQ(f.work_file, "w.DME");
         EXPECT_EQ(g_import_coordinate_override.work, 1);
       }},
      // One argv element is one argument: blanks stay in the name.
      {{"-D", "my work.stl-Z,M", "-Omy out.stl,b"}, kExitSuccess, [&] {
         EXPECT_EQ(f.work_file, "my work.stl");
         EXPECT_EQ(g_dme_data_shell_settings.stl_axis, -3);
         // ",M" leaves the override at 0, where ",W" in the case before sets it to 1.
         EXPECT_EQ(g_import_coordinate_override.work, 0);
         EXPECT_EQ(f.save_file, "my out.stl");
         EXPECT_EQ(r.save_mode, kSaveStlBinary);
       }},
      // Refusals.
      {{"-Q"}, kExitUnusableCommand, [] {}},
      {{"/usr/share/zelmor/a.nc", "-W"}, kExitUnusableCommand, [] {}},
      {{"-Oout.dmf"}, kExitOutputNotWritten, [] {}},
      {{"-Dw.dme", "-O", "out.DMFZ"}, kExitOutputNotWritten, [] {}},
      {{"-T", "-X2"}, kExitUnusableCommand, [&] { EXPECT_EQ(r.automatic_run, 0); }},
      {{"-S(1,2)"}, kExitUnusableCommand, [] {}},
      {{"-P0.5"}, kExitUnusableCommand, [] {}},
      {{"-P(1e999,1)"}, kExitUnusableCommand, [] {}},
      {{"-Gx"}, kExitUnusableCommand, [] {}},
      {{"-XD0.5"}, kExitUnusableCommand, [] {}},
      {{"-X9", "a.nc"}, kExitUnusableCommand, [] {}},
      {{std::string(300, 'n') + ".nc"}, kExitUnusableCommand, [&] { EXPECT_EQ(f.nc_program, ""); }},
      {{"-T" + std::string(2000, 't')}, kExitUnusableCommand, [] {}},
  };
  for (const CommandLineCase& c : cases) {
    // SetUp runs once for the whole table, so each case clears the records itself. The two rotary
    // values are set after the reset, which would otherwise wipe them.
    reset_every_shell_record();
    g_program_position.axes[3].store(7.0);
    g_program_position.axes[4].store(7.0);
    std::string shown;
    // Cut to 40 characters because one case passes an argument of 2002 characters.
    for (const std::string& a : c.arguments) shown += a.substr(0, 40) + " ";
    SCOPED_TRACE(shown);
    // EXPECT and not ASSERT, so one failing case does not hide those after it. For the refusals
    // the code is often the whole check: a number beyond the range of double, an incomplete
    // bracket, or a switch standing where -T needs its value.
    EXPECT_EQ(parse_command_line(c.arguments), c.code);
    c.check();
  }
}

TEST_F(CommandLineTest, AMissingNcProgramNeverTakesInTheNextSwitch) {
  // No such file exists in the folder. The name is still accepted as the program, and -X2 stays a
  // switch of its own.
  ASSERT_EQ(parse_command_line({"missing.nc", "-X2"}), kExitSuccess);
  EXPECT_EQ(g_file_names.nc_program, "missing.nc");
  EXPECT_EQ(g_startup_request.nc_given, 1);
  EXPECT_EQ(g_startup_request.automatic_run, 2);
}

TEST_F(CommandLineTest, AShortcutIsReadAsItsTargetOrIgnored) {
  const std::string target = folder_ / "target.nc";
  // The target file itself is never created, so resolving a link does not depend on its target
  // being there.
  folder_.write("prog.lnk", shortcut_bytes(target));
  folder_.write("broken.lnk", "not a link");
  ASSERT_EQ(parse_command_line({"broken.lnk", "prog.lnk"}), kExitSuccess);
  EXPECT_EQ(g_file_names.nc_program, target);
  std::string path = folder_ / "broken.lnk";
  // A file that is no shortcut gives 0 and leaves the caller's path as it was.
  EXPECT_EQ(resolve_shortcut_file(&path), 0);
  EXPECT_EQ(path, folder_ / "broken.lnk");
}

TEST_F(CommandLineTest, TheImportAdjustmentsOfTheCommandLineOutliveTheSettingsFile) {
  // The order matters: the parse comes first, so the settings read has the chance to overwrite its
  // values and must not.
  ASSERT_EQ(parse_command_line({"-Kbase.stl,MZ2"}), kExitSuccess);
  ASSERT_EQ(read_ini_settings(), 0);  // "IMPORT COORDINATE" MACHINE by default
  EXPECT_EQ(g_stl_import_transform.adjust, 1);
  EXPECT_EQ(g_file_names.basic_model, "base.stl");  // "BASIC MODEL" is not read
}

}  // namespace
