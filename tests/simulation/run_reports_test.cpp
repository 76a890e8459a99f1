// The interference, limit and warning reports of a run, written into a
// temporary current folder and read back: the records of "interference.txt"
// and "interference2.txt", the status label, the limit lines and their
// showing at the end, the warning file with its name, and the reports of the
// last run kept whole by a run that dies. Every expected text is written out
// by hand.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_cutter_compensation_alarm.h"
#include "nc/nc_run_status.h"
#include "platform/temp_folder.h"
#include "simulation/alarm_flags.h"
#include "simulation/interference_report.h"
#include "simulation/limit_report.h"
#include "simulation/run_report_files.h"
#include "simulation/warning_report.h"

namespace {

// Both lists stand at namespace scope because the lambdas of the service table capture nothing.
// SetUp empties them, so a test sees only its own calls.
std::vector<std::string> g_opened_in_shell;
std::vector<std::string> g_sounds;

// The entries are matched by position, so a service added to or moved in RunShellServices has to
// be followed here. Only showing a file and playing a sound are recorded.
const RunShellServices kRecordingShell = {
    [](const char* path) { g_opened_in_shell.push_back(path); },
    [](const char* name) { g_sounds.push_back(name); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Sets the current NC line as the line reader leaves it.
void set_current_line(int32_t line_counter, const char* text) {
  g_nc_run_status.line_counter = line_counter;
  g_nc_run_status.block_counter = line_counter;
  // The text must be shorter than the line buffer, because the length below is taken from the text
  // and not from the copy. strncpy fills the rest of its range with zeros, so nothing of a longer
  // previous line remains.
  std::strncpy(g_nc_run_status.line, text, sizeof(g_nc_run_status.line) - 1);
  g_nc_run_status.line_length = static_cast<int32_t>(std::strlen(text));
}

// Machine Z is set 100 above the tip so that the two positions can be told apart in a report.
// place_tool(1, 2, 3, 0, 90) is expected as X1 Y2 Z3 A0 C90: Z is the tip's 3 and not the
// machine's 103, while A and C are given by the machine position alone.
void place_tool(double x, double y, double z, double a, double c) {
  const double tip[3] = {x, y, z};
  const double axis[3] = {0.0, 0.0, 1.0};
  set_tool_pose(tip, axis);
  const double machine[5] = {x, y, z + 100.0, a, c};
  set_machine_position(machine);
}

// Gives each test its own temporary folder as the current folder, because most reports are opened
// by bare file names. The reports read their input from process-wide globals, so SetUp brings
// these to a known state and TearDown clears them for the tests that follow in the same process.
class RunReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    previous = std::filesystem::current_path();
    // From here on the current folder belongs to the whole process, so a relative path used by a
    // test resolves inside the temporary folder until TearDown.
    std::filesystem::current_path(folder.path());
    install_run_shell_services(&kRecordingShell);
    g_opened_in_shell.clear();
    g_sounds.clear();
    close_simulation_output_files();
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    reset_alarm_flags();
    reset_check_modes_to_defaults();
    g_define_settings = DefineSettings{};
    g_controller_settings.rotary_letters[0] = 'A';
    g_controller_settings.rotary_letters[1] = 'C';
    // Level 0 would suppress the warning file altogether, so the tests start with warnings on.
    g_controller_settings.warning_level = 1;
    // The expected labels are English unless a test chooses the language itself.
    g_ui_language = kUiLanguageEnglish;
    reset_run_watch_flags();
    // Depth 0 makes positions name the main program's line, as in "12:G01X10.Y5.", without a
    // program name in front.
    g_nc_input_stack.call_depth = 0;
    clear_nc_run_status();
    reset_nc_records();
    g_nc_move.motion_type = kMotionLinear;
    g_nc_move.feed = 100.0;
    g_work_exists_flag = 1;
    g_work_enable_state = kWorkEnabled;
  }

  void TearDown() override {
    // Open writers are closed while the temporary folder is still the current one and the
    // recording shell is still installed, so nothing leaks into the next test's folder or shell.
    close_simulation_output_files();
    // A radius-offset alarm written here would hold the next run's worker
    // for a frame after its block.
    g_radius_offset_alarm_flag = 0;
    install_run_shell_services(nullptr);
    reset_run_watch_flags();
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    reset_alarm_flags();
    reset_check_modes_to_defaults();
    g_define_settings = DefineSettings{};
    restore_controller_settings_defaults();
    g_ui_language = kUiLanguageJapanese;
    clear_nc_run_status();
    reset_nc_records();
    g_work_exists_flag = 0;
    // The current folder outlives the fixture, so it is put back before the folder object is
    // destroyed.
    std::filesystem::current_path(previous);
  }

  std::string read(const char* name) const { return TempFolder::read(folder / name); }
  bool exists(const char* name) const { return std::filesystem::exists(folder / name); }

  TempFolder folder;
  std::filesystem::path previous;
};

// Takes two pauses through the report in the two possible ways: the first is written by
// write_interference_report at the pause, the second is still pending when the log is closed.
TEST_F(RunReportsTest, PauseRecordsGoToInterferenceTxtAndFinishThePause) {
  g_define_settings.sound = 1;
  g_step_cut_state = kStepCutAlarm;
  set_current_line(12, "G01X10.Y5.\n");
  // Two pairs of the same moving part share one prefix in the record, giving "ARBORvsVICE,TABLE1",
  // while the status label names only the first of them.
  g_logged_alarm_kinds.structure_pairs[kArborVsVice] = 1;
  g_logged_alarm_kinds.structure_pairs[kArborVsTable1] = 1;
  g_logged_alarm_kinds.stop_kind = kStopKindPending;
  EXPECT_EQ(write_interference_report(), 1);
  // The pause is finished: step result idle, kinds cleared, label made,
  // "SystemHand" played, stop kind reported.
  EXPECT_EQ(g_step_cut_state.load(), kStepCutIdle);
  EXPECT_EQ(g_logged_alarm_kinds.structure_pairs[kArborVsVice].load(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindReported);
  std::string label;
  // The kinds are already cleared here, so the label must have been made before the clearing;
  // building it afterwards would give an empty text.
  copy_alarm_status_label(&label);
  EXPECT_EQ(label, "ARBORvsVICE Collide");
  EXPECT_EQ(g_sounds, std::vector<std::string>{"SystemHand"});

  set_current_line(14, "G01X20.\n");
  // Different groups are joined with " + ", and a hit of the tool itself is named by its target
  // alone: taper, tool against vice and two head pairs give "TAPER + VICE + HEADvsWORK,VICE".
  g_logged_alarm_kinds.kinds[kLoggedTaper] = 1;
  g_logged_alarm_kinds.structure_pairs[kToolVsVice] = 1;
  g_logged_alarm_kinds.structure_pairs[kHeadVsWork] = 1;
  g_logged_alarm_kinds.structure_pairs[kHeadVsVice] = 1;
  g_logged_alarm_kinds.stop_kind = kStopKindPending;  // still pending at the end: written by the close
  EXPECT_EQ(close_interference_log(), 1);
  // The line break after each NC line is part of the line's own text, and the blank line between
  // records is the break that opens each record.
  EXPECT_EQ(read(kInterferenceFileName),
            "<<< INTERFERENCE INFORMATION >>>\n--------------"
            "\nARBORvsVICE,TABLE1\n12:G01X10.Y5.\n"
            "\nTAPER + VICE + HEADvsWORK,VICE\n14:G01X20.\n");
  EXPECT_EQ(g_opened_in_shell, std::vector<std::string>{kInterferenceFileName});
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindNone);
}

TEST_F(RunReportsTest, SubProgramPositionTextNamesTheProgramAndItsLine) {
  set_current_line(40, "G01X1.\n");
  // At depth 1 the name and line come from level 0 of the stack, and the run's own counter of 40
  // must not appear. The NC text is still that of the current line.
  g_nc_input_stack.call_depth = 1;
  std::strcpy(g_nc_input_stack.levels[0].program_name, "O1234");
  g_nc_input_stack.levels[0].line_counter = 3;
  EXPECT_EQ(format_nc_position_text(), "O1234:3:G01X1.\n");
  g_nc_input_stack.call_depth = 0;
  EXPECT_EQ(format_nc_position_text(), "40:G01X1.\n");
}

TEST_F(RunReportsTest, NoPauseAlarmCreatesNoFileAndShowsNothing) {
  // The log is created by the first record and not by the start of a run, so closing without one
  // returns 0 and leaves the folder empty.
  EXPECT_EQ(close_interference_log(), 0);
  EXPECT_FALSE(exists(kInterferenceFileName));
  EXPECT_TRUE(g_opened_in_shell.empty());
}

TEST_F(RunReportsTest, NoResultFilesOrNoDisplayKeepTheFileClosedUnshown) {
  // The flag suppresses only the showing: the record is still written in full and kept after the
  // close.
  g_run_watch_flags.no_result_files = 1;
  set_current_line(1, "G00Z0\n");
  g_logged_alarm_kinds.kinds[kLoggedRapid] = 1;
  write_interference_report();
  close_interference_log();
  EXPECT_EQ(read(kInterferenceFileName), "<<< INTERFERENCE INFORMATION >>>\n--------------\nRAPID(G00)\n1:G00Z0\n");
  EXPECT_TRUE(g_opened_in_shell.empty());
}

// The numbers in kinds and pairs are indices into the logged arrays, and each one listed is marked
// before the label is made.
struct LabelCase {
  std::vector<int> kinds;
  std::vector<int32_t> pairs;
  int32_t language;
  const char* label;
};

TEST_F(RunReportsTest, StatusLabelNamesTheFirstKindInReportOrder) {
  // Priority follows the report's order and not the order of listing: HEAD1vsWORK wins although
  // HEADvsBASIC is listed before it, and a rapid alarm goes before a taper or a pair. Some kinds,
  // such as OVER LENGTH, take no "Collide" in English.
  const LabelCase cases[] = {
      {{}, {}, kUiLanguageEnglish, ""},
      {{kLoggedRapid, kLoggedTaper}, {kToolVsVice}, kUiLanguageEnglish, "RAPID(G00) Collide"},
      {{kLoggedOverLength}, {}, kUiLanguageEnglish, "OVER LENGTH"},
      {{kLoggedLowSpindle}, {kHeadVsBasic}, kUiLanguageEnglish, "LOW SPINDLE"},
      {{}, {kToolVsTable2}, kUiLanguageEnglish, "TABLE2 Collide"},
      {{}, {kHeadVsBasic, kHead1VsWork}, kUiLanguageEnglish, "HEAD1vsWORK Collide"},
      {{}, {kHeadVsBasic}, kUiLanguageJapanese, "HEADvsBASIC干渉"},
      {{kLoggedTooFast}, {}, kUiLanguageJapanese, "TOO FAST干渉"},
  };
  for (const LabelCase& c : cases) {
    clear_logged_alarm_kinds();
    for (int kind : c.kinds) g_logged_alarm_kinds.kinds[kind] = 1;
    for (int32_t pair : c.pairs) g_logged_alarm_kinds.structure_pairs[pair] = 1;
    g_ui_language = c.language;
    // Starting from "old" shows that the case without any kind empties the label instead of
    // leaving it.
    std::string label = "old";
    alarm_kind_label(&label);
    EXPECT_EQ(label, c.label);
  }
}

// The per-step log needs both a hit on a check at its pause value and a file that already exists.
// The test adds these conditions one at a time, then follows the written lines through two NC
// lines.
TEST_F(RunReportsTest, Interference2TakesOnlyAnExistingFileAndWritesPerStep) {
  g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckPause;
  g_check_modes.structure_pairs[kArborVsVice] = kStructurePairCheckPause;
  g_check_modes.structure_pairs[kArborVsTable] = kStructurePairCheckPause;
  g_check_modes.structure_pairs[kArborVsBasic] = kStructurePairCheckPause;
  g_check_modes.structure_pairs[kHead2VsVice] = kStructurePairCheckStop;  // not at its pause value
  // A hit on a check at its stop value alone opens nothing.
  set_structure_pair_flag(kHead2VsVice);
  EXPECT_EQ(open_interference2_log(), 0);
  // Without the file the report stays "interference.txt".
  set_structure_pair_flag(kToolVsVice);
  EXPECT_EQ(open_interference2_log(), 0);
  EXPECT_EQ(g_simulation_output_files.interference2_mode, 0);
  EXPECT_FALSE(exists(kInterference2FileName));

  // Its presence is what turns the mode on; the old content does not survive the close.
  folder.write(kInterference2FileName, "old content");
  set_current_line(12, "G01X10.Y5.\n");
  set_structure_pair_flag(kArborVsVice);
  set_structure_pair_flag(kArborVsTable);
  set_structure_pair_flag(kArborVsBasic);  // basic-model pairs are not listed
  ASSERT_EQ(open_interference2_log(), 1);
  EXPECT_EQ(g_simulation_output_files.interference2_mode, 1);
  place_tool(1.0, 2.0, 3.0, 0.0, 90.0);
  // Two alarm steps in one NC line: one position line, two kind lines.
  for (int step = 3; step <= 4; step++) {
    // The call writes the NC position only when the line is new, then the kinds with a colon, and
    // the caller completes the text. Steps 3 and 4 therefore give one "12:" line followed by two
    // kind lines.
    ASSERT_EQ(log_interference2_line(), 1);
    std::string rest = std::to_string(step) + "/10:" + format_step_position_text() + "\n";
    write_report_text(g_simulation_output_files.interference_log.file, rest);
  }
  // A rapid move that cut under a RAPID check at its pause value.
  reset_alarm_flags();
  g_check_modes.rapid = kRapidCheckPause;
  g_nc_move.motion_type = kMotionRapid;
  // The rapid move counts only because it removed material; the motion type and the check mode are
  // set along with it.
  g_alarm_flags.material_removed = 1;
  set_current_line(13, "G00X0\n");
  ASSERT_EQ(log_interference2_line(), 1);
  write_report_text(g_simulation_output_files.interference_log.file, std::string("1/1:x\n"));
  // In interference2 mode the pause record goes nowhere, the pause is finished.
  g_logged_alarm_kinds.kinds[kLoggedRapid] = 1;
  // Although no record is written in this mode, the kinds must still be cleared, or they would be
  // carried into the next pause.
  write_interference_report();
  EXPECT_EQ(g_logged_alarm_kinds.kinds[kLoggedRapid].load(), 0);
  EXPECT_EQ(close_interference_log(), 1);
  EXPECT_EQ(read(kInterference2FileName),
            "<<< INTERFERENCE2 INFORMATION >>>\n--------------"
            "\n12:G01X10.Y5.\nVICE+ARBORvsVICE,TABLE:3/10:X1.000000Y2.000000Z3.000000A0.000000C90.000000\n"
            "VICE+ARBORvsVICE,TABLE:4/10:X1.000000Y2.000000Z3.000000A0.000000C90.000000\n"
            "\n13:G00X0\nRAPID(G00):1/1:x\n");
  EXPECT_EQ(g_opened_in_shell, std::vector<std::string>{kInterference2FileName});
  EXPECT_EQ(g_simulation_output_files.interference2_mode, 0);
}

// Adds a tool table with one pot for each limit form: pot 3 LIMITP, pot 4 LIMITSP and pot 5 the
// plain limit that has no file. Pot 3 is current, so a line written without an open file goes to
// the LIMITP file.
class LimitReportTest : public RunReportsTest {
 protected:
  void SetUp() override {
    RunReportsTest::SetUp();
    ASSERT_EQ(alloc_tool_table(), 1);
    g_tool_table.feed_limits[3].mode = kFeedLimitP;
    g_tool_table.feed_limits[4].mode = kFeedLimitSP;
    g_tool_table.feed_limits[5].mode = kFeedLimit;
    g_tool_table.current_pot = 3;
  }
  void TearDown() override {
    // The table is allocated after the base set-up, so it is released before the base tear-down.
    free_tool_table();
    RunReportsTest::TearDown();
  }
};

TEST_F(LimitReportTest, OnlyThePFormsOpenAFile) {
  // The plain form and pots outside the table, below or above it, are refused alike with 0 and
  // leave no writer open.
  EXPECT_EQ(open_limit_file(5), 0);
  EXPECT_EQ(open_limit_file(-1), 0);
  EXPECT_EQ(open_limit_file(100000), 0);
  EXPECT_EQ(g_simulation_output_files.limit_file.file, nullptr);
  EXPECT_EQ(open_limit_file(4), 1);
  EXPECT_EQ(g_simulation_output_files.limit_file_kind, kLimitFileLimitsp);
  // Opening for another form while a file is open changes the kind in use from LIMITSP to LIMITP.
  EXPECT_EQ(open_limit_file(3), 1);
  EXPECT_EQ(g_simulation_output_files.limit_file_kind, kLimitFileLimitp);
}

TEST_F(LimitReportTest, ALimitPToolThatNeverExceedsLeavesAnEmptyUnshownFile) {
  // Opening the file is enough for it to exist after the close; showing it also takes at least one
  // line.
  ASSERT_EQ(open_limit_file(3), 1);
  EXPECT_EQ(close_limit_file(), 1);
  EXPECT_TRUE(exists(kLimitpFileName));
  EXPECT_EQ(read(kLimitpFileName), "");
  EXPECT_TRUE(g_opened_in_shell.empty());
}

TEST_F(LimitReportTest, LinesInMainAndSubProgramAreShownAtTheEnd) {
  place_tool(1.0, 2.0, 3.0, 0.0, 90.0);
  set_current_line(3, "G01X1.\n");
  // No file open yet: the line opens it for the current pot first.
  EXPECT_EQ(write_limit_line(12.5, kLimitTagNone), 1);
  // The call depth is read for each line, so one file can hold both "3:" for the main program and
  // "O9:7:" for a sub-program. The tag ends the line: none is written as (A), the other as (D).
  g_nc_input_stack.call_depth = 1;
  std::strcpy(g_nc_input_stack.levels[0].program_name, "O9");
  g_nc_input_stack.levels[0].line_counter = 7;
  EXPECT_EQ(write_limit_line(0.25, kLimitTagD), 1);
  g_nc_input_stack.call_depth = 0;
  EXPECT_EQ(g_simulation_output_files.limit_line_count, 2);
  EXPECT_EQ(close_limit_file(), 1);
  EXPECT_EQ(read(kLimitpFileName),
            "3:X1.000000Y2.000000Z3.000000A0.000000C90.000000:12.500000(A)\n"
            "O9:7:X1.000000Y2.000000Z3.000000A0.000000C90.000000:0.250000(D)\n");
  EXPECT_EQ(g_opened_in_shell, std::vector<std::string>{kLimitpFileName});
}

TEST_F(LimitReportTest, ALimitspFileEndingOnAnotherToolIsNotShown) {
  ASSERT_EQ(open_limit_file(4), 1);
  write_limit_line(1.0, kLimitTagNone);
  // The pot current at the close decides whether the file is shown. Pot 5 is not a LIMITSP tool,
  // so the line written is kept but not shown; the second round ends on pot 4 and is.
  g_tool_table.current_pot = 5;
  close_limit_file();
  EXPECT_TRUE(g_opened_in_shell.empty());
  ASSERT_EQ(open_limit_file(4), 1);
  write_limit_line(1.0, kLimitTagNone);
  g_tool_table.current_pot = 4;
  close_limit_file();
  EXPECT_EQ(g_opened_in_shell, std::vector<std::string>{kLimitspFileName});
}

// Writes the lines of a first block to every report of a run: an
// interference record, a limit line, a rotary warning and a radius-offset
// alarm.
void write_first_block_reports() {
  set_current_line(1, "G01X1.\n");
  g_logged_alarm_kinds.kinds[kLoggedRapid] = 1;
  write_interference_report();
  write_limit_line(12.5, kLimitTagNone);
  append_rotary_move_warning(0.0, 10.0, 90.0, 180.5);
  write_radius_offset_alarm(5.0);
}

// The reports of the last run stay whole until the next run ends: a run that
// dies in its first block (a child process killed after writing its lines)
// leaves them as they were, and only the end of a run replaces them.
TEST_F(LimitReportTest, ARunKilledInItsFirstBlockLeavesThePreviousReports) {
  g_file_names.nc_program = folder / "part.nc";
  // The radius-offset alarm needs its list mode for the log to be written; mode 1 writes it
  // without showing it at the end.
  g_controller_settings.radius_offset_list_mode = 1;
  const char* names[] = {kInterferenceFileName, kLimitpFileName, "part_warning.txt", kAlarmFileName};
  for (const char* name : names) folder.write(name, "the last run\n");

  // fork copies the unwritten stdio buffers too, so they are emptied first; otherwise the same
  // text could be written by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    write_first_block_reports();
    // SIGKILL cannot be caught, so no destructor, exit handler or stdio flush runs, as in a real
    // sudden death. The _exit after it keeps the child from running on into the test framework
    // should the signal fail.
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that ended in another way, such as a crash inside a report, would prove nothing about
  // the kill, so the signal itself is checked.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  for (const char* name : names) EXPECT_EQ(read(name), "the last run\n") << name;

  // The child worked on its own copy of the globals, so the parent still has no report open and
  // starts a first block of its own.
  write_first_block_reports();
  for (const char* name : names) EXPECT_EQ(read(name), "the last run\n") << name << " during the run";
  EXPECT_EQ(close_simulation_output_files(), 1);
  for (const char* name : names) {
    EXPECT_NE(read(name), "the last run\n") << name << " after the run";
    EXPECT_NE(read(name).find("1:"), std::string::npos) << name << " after the run";
  }
  // The fixture does not reset this path, and the temporary folder it names is about to go.
  g_file_names.nc_program.clear();
}

TEST_F(RunReportsTest, WarningFileNamesFollowTheNcPath) {
  // Only a dot after the last separator starts an extension, so the dot in "nc.old" is kept, and
  // only the last one is cut: "a.b.nc" gives "a.b_warning.txt". Both slash and backslash count as
  // separators.
  const char* cases[][2] = {
      {"C:\\nc\\part.nc", "C:\\nc\\part_warning.txt"},
      {"C:\\nc.old\\part", "C:\\nc.old\\part_warning.txt"},
      {"data/run.1/prog.tap", "data/run.1/prog_warning.txt"},
      {"prog", "prog_warning.txt"},
      {"a.b.nc", "a.b_warning.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(warning_file_name(c[0]), c[1]) << c[0];
}

TEST_F(RunReportsTest, RotaryWarningsOpenTheFileAtTheFirstAndAreShownAtTheEnd) {
  g_file_names.nc_program = folder / "part.nc";
  set_current_line(5, "G01A90.C180.\n");
  // No explicit opening comes first: the first warning creates the file with its heading, and the
  // second is added after it.
  append_rotary_move_warning(0.0, 10.0, 90.0, 180.5);
  set_current_line(6, "G01C-180.\n");
  append_rotary_move_warning(90.0, 180.5, 90.0, -180.0);
  EXPECT_EQ(g_simulation_output_files.warning_count, 2);
  EXPECT_EQ(close_warning_file(), 1);
  EXPECT_EQ(read("part_warning.txt"),
            "<<< WARNING INFORMATION >>>\n-----------\n"
            "5:G01A90.C180.\n* Long movement of rotary axis *\n"
            "( 0.000000 , 10.000000 ) -> ( 90.000000 , 180.500000 )\n\n"
            "6:G01C-180.\n* Long movement of rotary axis *\n"
            "( 90.000000 , 180.500000 ) -> ( 90.000000 , -180.000000 )\n\n");
  // The warning file lies beside the NC program, so it is shown by its full path and not by a bare
  // name like the other reports.
  EXPECT_EQ(g_opened_in_shell, std::vector<std::string>{folder / "part_warning.txt"});
  g_file_names.nc_program.clear();
}

TEST_F(RunReportsTest, WarningLevelZeroWritesNothing) {
  g_controller_settings.warning_level = 0;
  g_file_names.nc_program = folder / "part.nc";
  EXPECT_EQ(open_warning_file(), 0);
  // With the level at 0 no file is open at this point, and appending must neither open one nor
  // fail.
  append_rotary_move_warning(0.0, 0.0, 90.0, 90.0);
  EXPECT_EQ(close_warning_file(), 0);
  EXPECT_FALSE(exists("part_warning.txt"));
  g_file_names.nc_program.clear();
}

TEST_F(RunReportsTest, AlarmLogIsShownOnlyInOpenListModeWithLines) {
  const struct {
    int32_t list_mode;
    int32_t written;
    int32_t no_display;
    // Three conditions have to hold together: list mode 2, at least one line written and the
    // display not switched off. Each later row breaks one of them.
    bool shown;
  } cases[] = {{2, 1, 0, true}, {1, 1, 0, false}, {2, 0, 0, false}, {2, 1, 1, false}};
  for (const auto& c : cases) {
    g_opened_in_shell.clear();
    g_controller_settings.radius_offset_list_mode = c.list_mode;
    g_run_watch_flags.no_display = c.no_display;
    // The log is opened directly, so the written flag can be set independently of its content.
    // Closing returns 1 and clears the alarm flag whether or not the file is shown.
    ASSERT_EQ(begin_atomic_write(g_simulation_output_files.alarm_log, kAlarmFileName), 1);
    g_simulation_output_files.alarm_log_written = c.written;
    g_radius_offset_alarm_flag = 1;
    EXPECT_EQ(close_alarm_log(), 1);
    EXPECT_EQ(g_radius_offset_alarm_flag.load(), 0);
    EXPECT_EQ(g_simulation_output_files.alarm_log.file, nullptr);
    EXPECT_EQ(g_opened_in_shell.size(), c.shown ? 1u : 0u) << c.list_mode << c.written << c.no_display;
  }
  // The loop closed the last log, so a further close finds nothing open and reports 0.
  EXPECT_EQ(close_alarm_log(), 0);
}

}  // namespace
