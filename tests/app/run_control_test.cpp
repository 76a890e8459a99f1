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
#include "shell_test_support.h"
#include "simulation/run_monitor.h"

namespace {

std::vector<std::string> g_timer_calls;

const RunTimerServices kRecordingTimers = {
    [](int32_t ms) { g_timer_calls.push_back("monitor " + std::to_string(ms)); },
    [](int32_t ms) { g_timer_calls.push_back("blink " + std::to_string(ms)); },
    [] { g_timer_calls.push_back("blink off"); },
};

class RunControlTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    g_timer_calls.clear();
    g_ui_language = kUiLanguageEnglish;
  }
  void TearDown() override {
    install_run_timer_services(nullptr);
    close_batch_log();
    reset_run_watch_flags();
    ShellLogicTest::TearDown();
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
