// A multi-tool layout in a whole run through the headless run monitor: two
// flat tools 30 mm apart in X on one layout; with ARBOR CHECK CUT a plunge
// and a move of the current tool cut with both, each at its own layout
// position.
#include <gtest/gtest.h>

#include "machine/tool_table.h"
#include "simulation/layout_cutting.h"
#include "simulation/run_monitor.h"
#include "simulation/step_processing_fixture.h"

namespace {

class LayoutRunTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    reset_tool_layout();
    reset_layout_pot_statuses();
    define_pot(2, "FLAT 6, 30 LENGTH 50");
    define_tool("FLAT 10, 30 LENGTH 50");  // pot 1, current
    add_layout_pot(1, 0, 0, 0);
    add_layout_pot(2, 30, 0, 0);
    make_box(0, 0, -10, 100, 100, 0, 0.5);
    g_pitch_settings.move_pitch = 0.5;
  }
  void TearDown() override {
    reset_tool_layout();
    reset_layout_pot_statuses();
    StepProcessingTest::TearDown();
  }

  static void add_layout_pot(int32_t pot, double x, double y, double z) {
    g_tool_layout.flags[pot] = 1;
    g_tool_layout.positions[pot][0] = x;
    g_tool_layout.positions[pot][1] = y;
    g_tool_layout.positions[pot][2] = z;
    g_tool_layout.list[++g_tool_layout.count] = pot;
  }
};

TEST_F(LayoutRunTest, BothToolsOfTheLayoutCutInOneRun) {
  g_check_modes.arbor = kArborCheckCut;  // the other pots of the layout cut too, without an alarm
  g_file_names.nc_program = write("main.nc", "G00 X20. Y50. Z5.\nG01 Z-2. F300.\nY60.\nG00 Z5.\nM30\n");
  ASSERT_EQ(start_cutting_run(kRunModeCutAndShowResult), 1);
  for (int ticks = 0; ticks < 6000 && run_monitor_wait_and_tick(100) == kRunMonitorRunning; ticks++) {
  }
  ASSERT_FALSE(run_is_active());
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0);
  // Pot 1 (radius 5) along X 20 and pot 2 (radius 3) along X 50, Y 50 to 60.
  struct Sample {
    double x, y, top;
  };
  const Sample samples[] = {
      {20, 55, -2}, {24.5, 50, -2}, {25.5, 55, 0},  // pot 1
      {50, 55, -2}, {52.5, 60, -2}, {53.5, 55, 0},  // pot 2
      {35, 55, 0},  {50, 63.5, 0},
  };
  for (const Sample& s : samples)
    EXPECT_EQ(z_dexel(s.x, s.y), (std::vector<double>{-10.0, s.top})) << s.x << " " << s.y;
}

}  // namespace
