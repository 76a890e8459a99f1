// The tool-length report: its name by the naming mode and the checks at
// OUTPUT, its first line, and one line per tool with the needed lengths in
// the English and Japanese texts, read back from a temporary folder. The
// expected lines are written out by hand from the measures given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "platform/temp_folder.h"
#include "simulation/cut_measures.h"
#include "simulation/tool_length_report.h"

namespace {

// Collects the paths handed to the first shell service, so a test can tell whether a report was
// shown. It outlives each fixture, which is why SetUp empties it.
std::vector<std::string> g_opened;

// The entries are positional and must keep the member order of RunShellServices. The naming
// callback builds its text from the pot number alone, so pot 7 gives "BALL-7" and pot 0 gives
// "BALL-0" in the expected lines.
const RunShellServices kShell = {
    [](const char* path) { g_opened.push_back(path); },
    nullptr,
    nullptr,
    [](int32_t pot, std::string* out) { *out = "BALL-" + std::to_string(pot); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The report code reads its settings, tool and measures from globals, so SetUp puts them all in a
// known state and each test changes only what its case needs.
class ToolLengthReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here leaves SetUp and gtest skips the test body, so no report is opened
    // without a folder to hold it.
    ASSERT_TRUE(folder.ok());
    install_run_shell_services(&kShell);
    g_opened.clear();
    close_simulation_output_files();
    // With the default modes no report is due, so each test has to switch on a check before it can
    // open one.
    reset_check_modes_to_defaults();
    g_output_file_settings = OutputFileSettings{};
    // The subfolder is not created here; opening the report is expected to make it.
    g_output_file_settings.length_folder = folder / "reports";
    g_file_names.nc_program = "C:\\nc\\part.nc";
    g_ui_language = kUiLanguageEnglish;
    reset_run_watch_flags();
    g_simulation_run_state.run_mode = kRunModeRealCut;
    g_temporary_tool_flag = 0;
    // Pot 7 is what appears as "T07" in the expected lines.
    g_tool_table.current_pot = 7;
    g_current_tool.arbor.defined = 1;
    g_current_tool.length.kind = kLengthPlain;
    g_current_tool.shape.code = kShapeBall;
    reset_tool_output_measures();
  }

  // The shell table and the settings are globals that outlive the fixture, so they are put back
  // for whichever test runs next in the same program.
  void TearDown() override {
    close_simulation_output_files();
    install_run_shell_services(nullptr);
    g_simulation_run_state.run_mode = kRunModeIdle;
    g_file_names.nc_program.clear();
    g_output_file_settings = OutputFileSettings{};
    reset_check_modes_to_defaults();
    reset_run_watch_flags();
  }

  // Opens the report, writes one line with the measures as set, closes it
  // and returns the line (the text after the first line).
  std::string one_line() {
    // The report's name depends on the check modes and the language, so a caller must set those
    // before calling this helper.
    EXPECT_EQ(open_tool_length_report(kRunModeRealCut), 1);
    g_tool_output_measures = measures;
    // Set after the copy, because the assignment above overwrites the whole struct, this flag
    // included; without it no line would be written.
    g_tool_output_measures.measures_valid = 1;
    EXPECT_EQ(write_tool_length_line(), 1);
    // The report has to be closed before it is read, since the file gets a run's text only at the
    // run's end.
    EXPECT_EQ(close_tool_length_report(), 1);
    std::string text = TempFolder::read(tool_length_report_path());
    const std::string first = g_file_names.nc_program + "\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    return text.substr(first.size());
  }

  TempFolder folder;
  // The values that one_line copies into the global measures just before writing; a test fills
  // them in beforehand.
  ToolOutputMeasures measures;
};

struct NameCase {
  int32_t naming_mode;
  int32_t arbor, height, chip_width;
  int32_t language;
  const char* nc_path;
  const char* name;
};

// Automatic naming replaces the program's extension with "_length.txt", even when only the height
// check is on; a dot in a folder name, as in "nc.old", does not count as an extension. In
// kNamingModeNo the first check that is on decides, in the order arbor, height, chip width, so 0,
// 1, 1 gives "height.txt".
TEST_F(ToolLengthReportTest, NameFollowsTheNamingModeAndTheFirstCheckAtOutput) {
  const NameCase cases[] = {
      {kNamingModeFixed, 0, 1, 0, kUiLanguageEnglish, "a.nc", "length.txt"},
      {kNamingModeAuto, 0, 1, 0, kUiLanguageEnglish, "C:\\nc\\part.nc", "C:\\nc\\part_length.txt"},
      {kNamingModeAuto, 1, 0, 0, kUiLanguageEnglish, "C:\\nc.old\\part", "C:\\nc.old\\part_length.txt"},
      {kNamingModeNo, 1, 1, 1, kUiLanguageEnglish, "a.nc", "length.txt"},
      {kNamingModeNo, 0, 1, 1, kUiLanguageEnglish, "a.nc", "height.txt"},
      {kNamingModeNo, 0, 0, 1, kUiLanguageEnglish, "a.nc", "chip-w.txt"},
      {kNamingModeNo, 1, 0, 0, kUiLanguageJapanese, "a.nc", "突出し長.txt"},
      {kNamingModeNo, 0, 1, 0, kUiLanguageJapanese, "a.nc", "有効刃長.txt"},
      {kNamingModeNo, 0, 0, 1, kUiLanguageJapanese, "a.nc", "チップ幅.txt"},
  };
  for (const NameCase& c : cases) {
    g_output_file_settings.length_naming_mode = c.naming_mode;
    g_check_modes.arbor = c.arbor;
    g_check_modes.height = c.height;
    g_check_modes.chip_width = c.chip_width;
    g_ui_language = c.language;
    EXPECT_EQ(tool_length_report_name(c.nc_path), c.name) << c.nc_path;
  }
}

// Covers both conditions one at a time: the default modes and a check that merely stops the run
// give no report, and a check at OUTPUT gives one until the run mode reaches 4.
TEST_F(ToolLengthReportTest, DueOnlyWithACheckAtOutputBelowRunModeFour) {
  EXPECT_EQ(tool_length_report_enabled(kRunModeRealCut), 0);
  EXPECT_EQ(open_tool_length_report(kRunModeRealCut), 0);
  g_check_modes.height = kHeightCheckStop;  // checking, not measuring
  EXPECT_EQ(tool_length_report_enabled(kRunModeRealCut), 0);
  g_check_modes.chip_width = kChipWidthCheckOutput;
  EXPECT_EQ(tool_length_report_enabled(kRunModeCutAndShowResult), 1);
  EXPECT_EQ(tool_length_report_enabled(4), 0);
}

// The six doubles are measures, not the printed figures. Protrusion, neck, taper and height are
// printed with 1 added, so 41.5 becomes 42.500, while tip width and centre height are printed as
// they are.
struct LineCase {
  const char* what;
  int32_t arbor_defined;
  int32_t length_kind;
  int32_t shape;
  double protrusion, under_neck, taper, height, tip_width, centre_height;
  int32_t arbor_check, height_check, chip_check;
  int32_t language;
  const char* line;
};

// For the neck kinds other than kLengthNeckCut, a length of 0 reads as unsettled and a taper
// length of -1 as NG. An undefined arbor replaces the length whatever the protrusion is. The chip
// part follows the shape: tip width for vertical, centre height for radius, and a "not vertical"
// note for flat and oval.
TEST_F(ToolLengthReportTest, LinePartsByCheckToolAndLanguage) {
  const LineCase cases[] = {
      {"projection", 1, kLengthPlain, kShapeBall, 41.5, 0, 0, 0, 0, 0, 1, 0, 0, kUiLanguageEnglish,
       "T07:BALL-7:Length=  42.500\n"},
      {"no arbor, LENGTH2 unsettled", 0, kLengthNeck, kShapeBall, 41.5, 0.0, 0, 0, 0, 0, 1, 0, 0, kUiLanguageEnglish,
       "T07:BALL-7:ARBOR not defined :Lu= Unsettled or Lt= Unsettled\n"},
      {"LENGTH3 no Lt fits", 1, kLengthTaperNeck, kShapeBall, 9.0, 12.25, -1.0, 0, 0, 0, 1, 0, 0, kUiLanguageEnglish,
       "T07:BALL-7:Length=  10.000:Lu= 13.250 or Lt= NG\n"},
      {"LENGTH2 both", 1, kLengthNeck, kShapeBall, 9.0, 12.25, 3.5, 0, 0, 0, 1, 0, 0, kUiLanguageEnglish,
       "T07:BALL-7:Length=  10.000:Lu= 13.250 or Lt=  4.500\n"},
      {"LENGTH2A has no Lu part", 1, kLengthNeckCut, kShapeBall, 9.0, 12.25, 3.5, 0, 0, 0, 1, 0, 0,
       kUiLanguageEnglish, "T07:BALL-7:Length=  10.000\n"},
      {"height and tip width", 1, kLengthPlain, kShapeVertical, 0, 0, 0, 4.0, 0.75, 0, 0, 1, 1, kUiLanguageEnglish,
       "T07:BALL-7:Height=   5.000:TipW=   0.750\n"},
      {"centre height", 1, kLengthPlain, kShapeRadius, 0, 0, 0, 0, 0, 2.125, 0, 0, 1, kUiLanguageEnglish,
       "T07:BALL-7:CenterH=   2.125\n"},
      {"not vertical", 1, kLengthPlain, kShapeFlat, 0, 0, 0, 0, 0, 0, 0, 0, 1, kUiLanguageEnglish,
       "T07:BALL-7:NOT VERTICAL \n"},
      {"japanese arbor", 1, kLengthNeck, kShapeBall, 9.0, 12.25, 3.5, 0, 0, 0, 1, 0, 0, kUiLanguageJapanese,
       "T07:BALL-7:突出=  10.000以上:首下= 13.250 or Lt=  4.500以上\n"},
      {"japanese unsettled", 0, kLengthTaperNeck, kShapeBall, 0, 0, 0, 0, 0, 0, 1, 0, 0, kUiLanguageJapanese,
       "T07:BALL-7:ARBOR未定義（算出不能） :首下= 不定 or Lt= 不定\n"},
      {"japanese height, chip", 1, kLengthPlain, kShapeOval, 0, 0, 0, 4.0, 0, 0, 0, 1, 1, kUiLanguageJapanese,
       "T07:BALL-7:刃長=   5.000以上:NOT VERTICAL（算出不能）\n"},
      {"japanese tip width", 1, kLengthPlain, kShapeVertical, 0, 0, 0, 0, 1.5, 0, 0, 0, 1, kUiLanguageJapanese,
       "T07:BALL-7:チップ幅=   1.500以上\n"},
      {"japanese centre height", 1, kLengthPlain, kShapeRadius, 0, 0, 0, 0, 0, 1.5, 0, 0, 1, kUiLanguageJapanese,
       "T07:BALL-7:中心高さ=   1.500以上\n"},
  };
  for (const LineCase& c : cases) {
    g_current_tool.arbor.defined = c.arbor_defined;
    g_current_tool.length.kind = c.length_kind;
    g_current_tool.shape.code = c.shape;
    // Starts from a fresh struct so that nothing of the previous row carries over.
    measures = ToolOutputMeasures{};
    measures.protrusion_length = c.protrusion;
    measures.under_neck_length = c.under_neck;
    measures.taper_length = c.taper;
    measures.height = c.height;
    measures.tip_width = c.tip_width;
    measures.centre_height = c.centre_height;
    g_check_modes.arbor = c.arbor_check;
    g_check_modes.height = c.height_check;
    g_check_modes.chip_width = c.chip_check;
    g_ui_language = c.language;
    // Comparing all the text after the first line also shows that the default create mode starts
    // the file afresh, since rows with the same checks and language share one file name.
    EXPECT_EQ(one_line(), c.line) << c.what;
    // The measures are cleared once used, so the next tool starts from zero and cannot repeat this
    // tool's lengths.
    EXPECT_EQ(g_tool_output_measures.measures_valid, 0) << c.what;
    EXPECT_EQ(g_tool_output_measures.protrusion_length, 0.0) << c.what;
  }
}

TEST_F(ToolLengthReportTest, OneLinePerToolThatCutAndTheTemporaryTool) {
  g_check_modes.height = kHeightCheckOutput;
  g_output_file_settings.length_create_mode = kCreateModeNew;
  ASSERT_EQ(open_tool_length_report(kRunModeRealCut), 1);
  EXPECT_EQ(tool_length_report_path(), folder / "reports/height.txt");  // the folder is made
  g_tool_output_measures.height = 2.0;
  g_tool_output_measures.measures_valid = 1;
  EXPECT_EQ(write_tool_length_line(), 1);
  // A second change without a step in between: no line.
  g_tool_table.current_pot = 12;
  // The first line used up measures_valid, so pot 12 leaves no trace in the report.
  EXPECT_EQ(write_tool_length_line(), 0);
  g_tool_table.current_pot = 0;
  // The temporary tool is marked "TMP" in place of a pot number, but its name is still asked for
  // with the current pot, here 0.
  g_temporary_tool_flag = 1;
  // The height is deliberately not set again: the expected 1.000 is 0 plus 1, which shows that
  // writing the first line cleared the 2.0.
  g_tool_output_measures.measures_valid = 1;
  EXPECT_EQ(write_tool_length_line(), 1);
  EXPECT_EQ(close_tool_length_report(), 1);
  EXPECT_EQ(TempFolder::read(tool_length_report_path()),
            "C:\\nc\\part.nc\nT07:BALL-7:Height=   3.000\nTMP:BALL-0:Height=   1.000\n");
  // Two lines were written, yet the report is shown just once.
  EXPECT_EQ(g_opened, std::vector<std::string>{tool_length_report_path()});
}

// The report grows by each run at the run's end: while a run writes, the
// file still holds the earlier runs only.
TEST_F(ToolLengthReportTest, AppendModeKeepsEarlierRunsAndLogModeShowsNothing) {
  // The protrusion stays 0 in both runs, so each writes a length of 1.000 and the two blocks are
  // identical.
  g_check_modes.arbor = kArborCheckOutput;
  g_output_file_settings.length_create_mode = kCreateModeAppend;
  // Log mode is what keeps the finished report from being shown; the file is written all the same.
  g_run_watch_flags.log_mode = 1;
  const std::string one_run = "C:\\nc\\part.nc\nT07:BALL-7:Length=   1.000\n";
  for (int run = 0; run < 2; run++) {
    ASSERT_EQ(open_tool_length_report(kRunModeRealCut), 1);
    g_tool_output_measures.measures_valid = 1;
    write_tool_length_line();
    // Checked in the second run only, as there is no earlier run in the file during the first.
    if (run == 1) {
      EXPECT_EQ(TempFolder::read(tool_length_report_path()), one_run);
    }
    EXPECT_EQ(close_tool_length_report(), 1);
  }
  // Each run adds its own program line, so the appended file holds two complete blocks.
  EXPECT_EQ(TempFolder::read(tool_length_report_path()), one_run + one_run);
  EXPECT_TRUE(g_opened.empty());
}

}  // namespace
