// Run control from the shell: a logged cut command opens the run log with
// its record head and is watched to its end by the waiting loop; the stop
// display's blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_log.h"
#include "app/exit_codes.h"
#include "app/run_control.h"
#include "host/run_watch_flags.h"
#include "simulation/run_monitor.h"
#include "view/work_display_lists.h"
#include "view/work_display_requests.h"
#include "work_commands_test_support.h"

namespace {

std::vector<std::string> g_timer_calls;

const RunTimerServices kRecordingTimers = {
    [](int32_t ms) { g_timer_calls.push_back("monitor " + std::to_string(ms)); },
    [](int32_t ms) { g_timer_calls.push_back("blink " + std::to_string(ms)); },
    [] { g_timer_calls.push_back("blink off"); },
};

class RunControlTest : public WorkCommandTest {
 protected:
  void SetUp() override {
    WorkCommandTest::SetUp();
    g_timer_calls.clear();
    g_ui_language = kUiLanguageEnglish;
  }
  void TearDown() override {
    install_run_timer_services(nullptr);
    close_batch_log();
    reset_run_watch_flags();
    WorkCommandTest::TearDown();
  }
};

TEST_F(RunControlTest, ALoggedCutIsWatchedToItsEndAndLeavesTheLogOpen) {
  g_startup_request.automatic_run = kAutoRunSilent;
  g_file_names.nc_program = "absent.nc";
  ASSERT_EQ(cut_command(32776, 0), 1);
  EXPECT_EQ(g_startup_request.automatic_run, kAutoRunNone);
  EXPECT_EQ(g_run_watch_flags.log_mode.load(), 1);
  wait_for_cutting_run();
  EXPECT_FALSE(run_is_active());
  EXPECT_EQ(last_run_exit_code(), kExitMissingInput);
  EXPECT_TRUE(batch_log_is_open());  // the job writes the record's line end and closes it
  close_batch_log();
  const std::string log = TempFolder::read("zelmor.log");
  EXPECT_NE(log.find("absent.nc - The NC data does not exist."), std::string::npos) << log;
  EXPECT_EQ(log.back(), '.');
}

// A run on a work with an undo level: the backup level starts with the
// lists of the level before, and at the end its display is rebuilt even
// when the run showed nothing (a logged run), so a picture taken afterwards
// shows the cut work.
TEST_F(RunControlTest, TheRunsLevelTakesTheListsBeforeItAndIsDrawnAtTheEnd) {
  g_define_settings.undo = 1;
  const double minimum[3] = {0, 0, 0}, maximum[3] = {100, 50, 30};
  ASSERT_EQ(define_box(minimum, maximum), kCommandHandled);
  ASSERT_EQ(work().current_level, 0);
  ASSERT_GE(g_work_display_list_ids.levels, 2);
  const std::vector<int32_t> level_0(g_work_display_list_ids.ids.begin(),
                                     g_work_display_list_ids.ids.begin() + kBlockStatesPerLevel);
  take_work_display_request(0);
  take_work_display_request(1);
  g_startup_request.automatic_run = kAutoRunSilent;
  g_file_names.nc_program = "absent.nc";
  ASSERT_EQ(cut_command(32776, 0), 1);
  wait_for_cutting_run();
  ASSERT_EQ(work().current_level, 1);
  const std::vector<int32_t> level_1(g_work_display_list_ids.ids.begin() + kBlockStatesPerLevel,
                                     g_work_display_list_ids.ids.begin() + 2 * kBlockStatesPerLevel);
  EXPECT_EQ(level_1, level_0);
  EXPECT_EQ(work_display_requested(1), 1);
  close_batch_log();
}

TEST_F(RunControlTest, TheStopDisplayBlinksBetweenGoAndEsc) {
  install_run_timer_services(&kRecordingTimers);
  g_simulation_run_state.block_held = 1;
  show_stop_display();
  EXPECT_EQ(g_timer_calls, std::vector<std::string>{"blink 500"});
  run_blink_tick();
  EXPECT_EQ(g_simulation_run_state.blink_phase.load(), 1);
  EXPECT_EQ(status_part(4), "G or ESC");
  run_blink_tick();
  EXPECT_EQ(status_part(4), "");
  release_stop_display();
  EXPECT_EQ(g_timer_calls.back(), "blink off");
  g_simulation_run_state.block_held = 0;
}

}  // namespace
