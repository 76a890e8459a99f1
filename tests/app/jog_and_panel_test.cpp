// Jogging and the panel's presses: the growing jog step and its freeze off
// the cell, a rotary row's degree, the stop-mode and command cells, the
// switches, and the wheel steps.
#include <gtest/gtest.h>

#include <vector>

#include "app/jog_control.h"
#include "app/main_window_keys.h"
#include "app/panel_clicks.h"
#include "host/info_panel_cells.h"
#include "machine/positions.h"
#include "shell_test_support.h"
#include "work_model/work_model.h"

namespace {

std::vector<int32_t> g_posted;
std::vector<int32_t> g_timer_starts;

const JogServices kRecordingJog = {[](int32_t ms) { g_timer_starts.push_back(ms); }, nullptr, nullptr, nullptr};

class JogAndPanelTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    reset_jog_control();
    reset_panel_modes();
    reset_main_window_keys();
    g_posted.clear();
    g_timer_starts.clear();
    install_command_poster([](int32_t id) { g_posted.push_back(id); });
    install_jog_services(&kRecordingJog);
    free_work_model(&g_work_models[0]);
    // The jog rows: + cells at x 0..20, - cells at 20..40, rows 20 high from y 100.
    InfoPanelCells& c = g_info_panel_cells;
    c = InfoPanelCells{};
    c.column = {0, 0, 200, 400};
    for (int k = 0; k < kJogRowCount; k++) {
      c.jog_plus[k] = {0, 100 + 20 * k, 20, 120 + 20 * k};
      c.jog_minus[k] = {20, 100 + 20 * k, 40, 120 + 20 * k};
    }
    c.stop_single = {50, 0, 70, 20};
    c.d_code = {70, 0, 90, 20};
    c.axis_labels[0] = {90, 0, 110, 20};
    c.work = {0, 50, 40, 70};
    c.pitch = {40, 50, 80, 70};
  }
  void TearDown() override {
    g_info_panel_cells = InfoPanelCells{};
    reset_jog_control();
    reset_panel_modes();
    reset_main_window_keys();
    ShellLogicTest::TearDown();
  }
  static double axis(int k) {
    double p[kAxisCount];
    get_program_position(p);
    return p[k];
  }
};

TEST_F(JogAndPanelTest, AHeldJogCellMovesByTheGrowingStepUntilThePointerLeaves) {
  ASSERT_EQ(g_controller_settings.unit, 1000);
  EXPECT_EQ(handle_panel_left_press(5, 105), kPressJog);  // + of row 0 (X)
  EXPECT_NEAR(axis(0), 0.001, 1e-12);
  EXPECT_EQ(g_timer_starts, std::vector<int32_t>{500});
  const int32_t expected[] = {1, 2, 3, 5, 7, 11, 17, 25, 38, 57, 86, 129, 194, 291, 437, 656, 985, 1477, 1477};
  int64_t increments = 1;
  for (int32_t n : expected) {
    EXPECT_EQ(jog_repeat_tick(5, 105), kJogMoved);
    increments += n;
    EXPECT_NEAR(axis(0), increments / 1000.0, 1e-9) << n;
  }
  EXPECT_EQ(g_timer_starts.back(), 1);
  // Off the cell the axis freezes, and coming back does not resume.
  EXPECT_EQ(jog_repeat_tick(25, 105), kJogOutside);
  EXPECT_EQ(g_jog_state.active_code, -1);
  EXPECT_EQ(jog_repeat_tick(5, 105), kJogOutside);
  EXPECT_NEAR(axis(0), increments / 1000.0, 1e-9);
  jog_release();
  // The - cell of the rotary row 3 moves one degree.
  handle_panel_left_press(25, 165);
  EXPECT_EQ(axis(3), -1.0);
  EXPECT_EQ(g_jog_state.active_code, 7);
  jog_repeat_tick(25, 165);
  EXPECT_NEAR(axis(3), -1.001, 1e-12);
  // During a run the jog band does nothing.
  g_simulation_run_state.run_mode = kRunModeRealCut;
  EXPECT_EQ(handle_panel_left_press(5, 125), kPressNothing);
  g_simulation_run_state.run_mode = kRunModeIdle;
  EXPECT_EQ(axis(1), 0.0);
}

TEST_F(JogAndPanelTest, CellsPostTheirCommandsAndFlipTheirSwitches) {
  g_controller_settings.stop_mode = 0;
  handle_panel_left_press(55, 5);  // Single: mode 3
  g_controller_settings.stop_mode = 3;
  handle_panel_left_press(55, 5);  // Single again: mode 1
  handle_panel_left_press(75, 5);  // D-Code
  handle_panel_left_press(10, 60);  // Work
  handle_panel_left_press(50, 60);  // Pitch
  EXPECT_EQ(g_posted, (std::vector<int32_t>{32856, 32854, 32841, 32787, 138}));
  for (int32_t expected : {1, 2, 0}) {
    EXPECT_EQ(handle_panel_left_press(95, 5), kPressSwitched);
    EXPECT_EQ(g_panel_modes.coordinate_display, expected);
  }
  EXPECT_EQ(handle_panel_left_press(300, 5), kPressNothing);  // outside the panel
}

TEST(WheelStepsTest, HalfANotchIsOneStepAndBigTurnsCountNotches) {
  EXPECT_EQ(wheel_zoom_steps(60, 0), 1);
  EXPECT_EQ(wheel_zoom_steps(120, 0), 1);
  EXPECT_EQ(wheel_zoom_steps(360, 0), 3);
  EXPECT_EQ(wheel_zoom_steps(-60, 0), -1);
  EXPECT_EQ(wheel_zoom_steps(0, 0), -1);
  EXPECT_EQ(wheel_zoom_steps(-360, 1), 3);
}

}  // namespace
