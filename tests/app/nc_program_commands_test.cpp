// The NC program commands through the dispatcher: selection with a preset
// name, the optimum work from hand-written programs whose cutting extents
// are known (the box formulas with their grid snap and margins), an NC error
// that gives its alarm and no work, and the verify report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/document_opener.h"

#include "app/app_settings.h"
#include "app/menu_model.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/check_run_figures.h"
#include "work_commands_test_support.h"

namespace {

class NcProgramCommands : public WorkCommandTest {
 protected:
  int select(const std::string& program, int32_t command) {
    g_file_names.nc_program = folder_.write("main.nc", program);
    g_preset_file_request = 1;
    return dispatch_command(command, 0);
  }
};

TEST_F(NcProgramCommands, SelectingEnablesTheProgramCommandsAndCountsTheSelections) {
  for (int32_t id : {32773, 32813, 32774}) EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 1) << id;
  ASSERT_EQ(select("G00 X0\nM30\n", 32771), kCommandHandled);
  for (int32_t id : {32773, 32813, 32774, 32775, 32776, 32777, 32778})
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 0) << id;
  EXPECT_EQ(g_nc_selection_state.load(), 1);
  EXPECT_EQ(g_preset_file_request.load(), 0);
  EXPECT_EQ(work().nx, 0);
  ASSERT_EQ(select("G00 X0\nM30\n", 32771), kCommandHandled);
  EXPECT_EQ(g_nc_selection_state.load(), 2);
}

// The box from the cutting extents X 0..100, Y 0..0.3, Z -10..0 at pitch 1:
// 101 grid lines on X ending at 100, a Y range below one pitch widened to
// two lines, Z 10 below the lowest cut and the Z margin on top; without
// cutting moves the box lies 5 to 25 below the lowest programmed Z.
TEST_F(NcProgramCommands, TheOptimumWorkFollowsTheBoxFormulas) {
  const std::string cutting = "G90 G00 X-20. Y-20. Z50.\nG01 X0. Y0. Z-10. F100.\nX100.\nY0.3\nZ0.\nG00 Z50.\nM30\n";
  const std::string rapid = "G90 G00 X10. Y20. Z50.\nX30. Y-40. Z5.\nZ50.\nM30\n";
  struct Case {
    const std::string* program;
    float margin[3];
    double min[3], max[3];
    int32_t lines[3];
  } cases[] = {
      {&cutting, {0, 0, 0}, {0, 0, -20}, {100, 1, 0}, {101, 2, 21}},
      {&cutting, {5, 0, 2}, {-5, 0, -20}, {105, 1, 2}, {111, 2, 23}},
      {&rapid, {0, 0, 0}, {10, -40, -20}, {30, 20, 0}, {21, 61, 21}},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 3; k++) g_work_placement_settings.work_margin[k] = c.margin[k];
    reset_work_command_state();
    ASSERT_EQ(select(*c.program, 32772), kCommandHandled);
    ASSERT_GT(work().nx, 0);
    const int32_t lines[3] = {work().nx, work().ny, work().nz};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(work().box_min[k], c.min[k]) << k << " margin " << c.margin[0];
      EXPECT_EQ(work().box_max[k], c.max[k]) << k << " margin " << c.margin[0];
      EXPECT_EQ(lines[k], c.lines[k]) << k;
    }
    EXPECT_EQ(g_work_exists_flag.load(), 1);
    EXPECT_EQ(work().level_count, g_define_settings.undo + 1);
  }
  // The definition keeps the box before the snap (here of the last case).
  const double definition_min[3] = {10, -40, -10}, definition_max[3] = {30, 20, 0};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(g_initial_work_definition.box_min[k], definition_min[k]) << k;
    EXPECT_EQ(g_initial_work_definition.box_max[k], definition_max[k]) << k;
  }
}

// An arc whose end radius differs from its start radius: NC error 1, alarm
// 101 in a message box over the NC path, and no work.
TEST_F(NcProgramCommands, AnNcErrorGivesItsAlarmAndNoWork) {
  g_controller_settings.radius_tolerance = 0.01f;
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nG02 X10. Y0. I3. J0.\nM30\n", 32772), kCommandHandled);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorArcRadius);
  EXPECT_EQ(work().nx, 0);
  EXPECT_EQ(g_work_exists_flag.load(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, g_file_names.nc_program);
  std::string english, japanese;
  ASSERT_EQ(alarm_message_texts(100 + kNcErrorArcRadius, 0, &english, &japanese), 1);
  EXPECT_EQ(messages_[0].caption, japanese);
}

TEST_F(NcProgramCommands, TheUpdateQuestionDecidesWhetherTheWorkIsReplaced) {
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nX10.\nM30\n", 32772), kCommandHandled);
  ASSERT_EQ(work().nx, 11);
  g_file_names.work_file = "old.DME";
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nX50.\nM30\n", 32772), kCommandHandled);
  EXPECT_EQ(work().nx, 11);  // the no-dialog answer is No
  EXPECT_TRUE(g_file_names.work_file.empty());
  install_question_asker([](const char*, const char*) { return kQuestionYes; });
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nX50.\nM30\n", 32772), kCommandHandled);
  install_question_asker(nullptr);
  EXPECT_EQ(work().nx, 51);
}

TEST_F(NcProgramCommands, TheVerifyReportIsWrittenSilentlyAfterACleanCheck) {
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nX10.\nM30\n", 32771), kCommandHandled);
  std::vector<std::string> before = folder_.entries();
  static std::string opened;
  opened.clear();
  install_document_opener([](const char* path) { opened = path; });
  ASSERT_EQ(dispatch_command(32773, 1), kCommandHandled);
  EXPECT_EQ(folder_.entries().size(), before.size() + 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(messages_.empty());
  // The same program with an NC error: its alarm, and no further report.
  g_controller_settings.radius_tolerance = 0.01f;
  ASSERT_EQ(select("G90 G01 X0. Y0. Z-1. F100.\nG02 X10. Y0. I3. J0.\nM30\n", 32771), kCommandHandled);
  before = folder_.entries();
  ASSERT_EQ(dispatch_command(32773, 1), kCommandHandled);
  EXPECT_EQ(folder_.entries(), before);
  EXPECT_EQ(messages_.size(), 1u);
}

// A command-line NC name that is nowhere: NC error 101 and, in an
// interactive start, its message and the automatic run stopped; in a logged
// run a run-log line, and the program closes.
TEST_F(NcProgramCommands, AMissingCommandLineProgramIsErrorOneHundredAndOne) {
  struct Case {
    int32_t automatic_run;
    size_t messages;
    int32_t closes;
  } cases[] = {{kAutoRunRealCut, 1, 0}, {kAutoRunLoggedResult, 0, 1}};
  for (const Case& c : cases) {
    reset_shell_view_texts();
    clear_nc_run_status();
    messages_.clear();
    g_file_names.nc_program = "missing.nc";
    g_startup_request.nc_given = 1;
    g_startup_request.automatic_run = c.automatic_run;
    ASSERT_EQ(dispatch_command(32771, 0), kCommandHandled);
    EXPECT_EQ(g_nc_run_status.nc_error.load(), 101);
    EXPECT_EQ(g_nc_selection_state.load(), 0);
    EXPECT_EQ(messages_.size(), c.messages);
    EXPECT_EQ(main_window_close_requested(), c.closes);
    if (c.messages == 1) {
      EXPECT_EQ(messages_[0].caption, "NCデータが存在しません");
      EXPECT_EQ(g_startup_request.automatic_run, kAutoRunNone);
    }
  }
  std::string log = TempFolder::read(folder_ / "zelmor.log");
  EXPECT_NE(log.find("missing.nc - NCデータが存在しません\n"), std::string::npos) << log;
}

}  // namespace
