// The main window's keys: the posted commands, the pacing arrows, Tab, the
// plug-in keys and the hand-over of character keys to the 3D view.
#include <gtest/gtest.h>

#include <vector>

#include "app/main_window_keys.h"
#include "app/view_key_seam.h"
#include "host/key_codes.h"
#include "shell_test_support.h"

namespace {

std::vector<int32_t> g_posted;
std::vector<int32_t> g_view_keys;

// Catches both ways a key can leave the main window: a posted command goes to g_posted and a key
// passed to the 3D view goes to g_view_keys. Nothing is executed, so the tests compare the lists
// and the return codes. The lists outlive a test and are emptied in SetUp.
class MainWindowKeysTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    reset_main_window_keys();
    g_posted.clear();
    g_view_keys.clear();
    install_command_poster([](int32_t id) { g_posted.push_back(id); });
    install_view_key_handler([](int32_t key) { g_view_keys.push_back(key); });
  }
  void TearDown() override {
    // Takes the recorder out again, so keys of later tests no longer land in g_view_keys.
    install_view_key_handler(nullptr);
    reset_main_window_keys();
    ShellLogicTest::TearDown();
  }
};

// Without a selected program F5 is ignored. With one, F5, F6 and F7 post 32776 to 32778, while F8
// and F9 also depend on a loaded plug-in; entry 1 of the flags belongs to F9, which posts 32902.
TEST_F(MainWindowKeysTest, FunctionKeysPostTheirCommandsOnlyWithAProgram) {
  EXPECT_EQ(handle_main_window_key_down(kKeyF5, 0), kKeyIgnored);
  g_nc_selection_state = 1;
  EXPECT_EQ(handle_main_window_key_down(kKeyF5, 0), kKeyPostedCommand);
  handle_main_window_key_down(kKeyF6, 0);
  handle_main_window_key_down(kKeyF7, 0);
  EXPECT_EQ(handle_main_window_key_down(kKeyF8, 0), kKeyIgnored);  // no plug-in
  g_main_window_key_state.simulation_plugins_loaded[1] = 1;
  handle_main_window_key_down(kKeyF9, 0);
  EXPECT_EQ(g_posted, (std::vector<int32_t>{32776, 32777, 32778, 32902}));
  EXPECT_TRUE(g_view_keys.empty());
}

TEST_F(MainWindowKeysTest, ArrowsPaceTheRunAndTabStepsItsMode) {
  SimulationRunState& run = g_simulation_run_state;
  g_nc_selection_state = 1;
  EXPECT_EQ(handle_main_window_key_down(kKeyRight, 0), kKeyIgnored);  // idle
  EXPECT_EQ(handle_main_window_key_down(kKeyTab, 0), kKeyHandled);
  EXPECT_EQ(run.run_mode.load(), kRunModeIdle);  // Tab while idle changes nothing
  run.run_mode = kRunModeRealCut;
  run.steps_per_frame = 1;
  // The step count does not fall below 1, so Left has no effect here; the two Right presses then
  // raise it to 3.
  handle_main_window_key_down(kKeyLeft, 0);
  EXPECT_EQ(run.steps_per_frame.load(), 1);
  handle_main_window_key_down(kKeyRight, 0);
  handle_main_window_key_down(kKeyRight, 0);
  EXPECT_EQ(run.steps_per_frame.load(), 3);
  handle_main_window_key_down(kKeyTab, 0);
  EXPECT_EQ(run.run_mode.load(), kRunModeSkipCut);
  // In skip mode the arrows change blocks_per_frame and no longer steps_per_frame, so 4 becomes 3.
  run.blocks_per_frame = 4;
  handle_main_window_key_down(kKeyLeft, 0);
  EXPECT_EQ(run.blocks_per_frame.load(), 3);
  handle_main_window_key_down(kKeyTab, 0);
  handle_main_window_key_down(kKeyTab, 0);
  EXPECT_EQ(run.run_mode.load(), kRunModeCutAndShowResult);
  // A second argument of 1 makes Tab step backwards: three presses undo the three forward steps
  // from the real cut.
  handle_main_window_key_down(kKeyTab, 1);
  handle_main_window_key_down(kKeyTab, 1);
  handle_main_window_key_down(kKeyTab, 1);
  EXPECT_EQ(run.run_mode.load(), kRunModeRealCut);
  run.run_mode = kRunModeIdle;
}

TEST_F(MainWindowKeysTest, CharacterKeysGoToTheViewAndCtrlIsRemembered) {
  for (int32_t key : {int32_t{'A'}, int32_t{'1'}, int32_t{'C'}, kKeyFirstPunctuation})
    EXPECT_EQ(handle_main_window_key_down(key, 0), kKeyToView);
  // G is kept by the main window and does not reach the view, which is why it is absent from the
  // list below.
  EXPECT_EQ(handle_main_window_key_down('G', 0), kKeyHandled);  // no held block: nothing
  EXPECT_EQ(handle_main_window_key_down(kKeyF1, 0), kKeyIgnored);
  EXPECT_EQ(g_view_keys, (std::vector<int32_t>{'A', '1', 'C', kKeyFirstPunctuation}));
  handle_main_window_key_down(kKeyControl, 0);
  EXPECT_EQ(g_main_window_key_state.control_down, 1);
  handle_main_window_key_up(kKeyControl);
  EXPECT_EQ(g_main_window_key_state.control_down, 0);
  // While the view is busy, even a character key it would normally receive is ignored.
  g_main_window_key_state.view_busy = 1;
  EXPECT_EQ(handle_main_window_key_down('A', 0), kKeyIgnored);
}

}  // namespace
