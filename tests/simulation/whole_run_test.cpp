// A whole NC program run headless through the run monitor and the worker
// thread against a 100 x 100 x 10 box: a pocket milled with a flat tool, a
// tool change, a groove with a ball tool; the cut work is compared with the
// boundaries worked out by hand at sample dexels.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/machine_position_update.h"
#include "simulation/run_monitor.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/step_processing_fixture.h"

namespace {

constexpr double kTop = 0.0;
constexpr double kBottom = -10.0;

void real_machine_position_update() { update_machine_position(); }

const SimulationWorkerCalls kRealKinematics = {&real_machine_position_update, nullptr};

class WholeRunTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_pot(2, "BALL 6, 20 LENGTH 40");
    define_tool("FLAT 10, 30 LENGTH 50");
    make_box(0, 0, kBottom, 100, 100, kTop, 0.5);
    g_pitch_settings.move_pitch = 0.5;
    install_simulation_worker_calls(&kRealKinematics);
  }
  void TearDown() override {
    install_simulation_worker_calls(nullptr);
    StepProcessingTest::TearDown();
  }

  // Starts a cut-and-show-result run of `program` and ticks the monitor until
  // the run has ended. Returns false when it did not end in time.
  bool run_whole_program(const std::string& program) {
    g_file_names.nc_program = write("main.nc", program);
    if (start_cutting_run(kRunModeCutAndShowResult) != 1) return false;
    for (int ticks = 0; ticks < 6000; ticks++) {
      if (run_monitor_wait_and_tick(100) != kRunMonitorRunning) return !run_is_active();
    }
    request_run_abort();
    while (run_monitor_wait_and_tick(100) == kRunMonitorRunning) {
    }
    return false;
  }
};

// The pocket: the flat tool D10 at Z-3 goes over the rectangle X 40..60,
// Y 40..60 (raster rows 5 apart, then the contour), so the pocket is
// [35, 65]^2 with corners rounded to radius 5 about (40, 40) and the others.
// The groove: the ball D6 with its tip at Z-2 along Y80 from X10 to X90; the
// ball's centre is at Z1, so a dexel at distance d from the path is cut to
// 1 - sqrt(9 - d^2) while that is below the top.
TEST_F(WholeRunTest, PocketAndGrooveWithAToolChangeMatchTheirExactBoundaries) {
  const std::string program =
      "G90 G00 Z5.\nT1 M06\nX40. Y40.\nG01 Z-3. F300.\n"
      "X60.\nY45.\nX40.\nY50.\nX60.\nY55.\nX40.\nY60.\nX60.\n"
      "Y40.\nX40.\nY60.\n"
      "G00 Z5.\nT2 M06\nX10. Y80.\nG01 Z-2. F300.\nX90.\nG00 Z5.\nM30\n";
  ASSERT_TRUE(run_whole_program(program));
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0);
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 0);
  EXPECT_EQ(g_tool_table.current_pot.load(), 2);

  struct Sample {
    double x, y;
    double bottom;  // the top of the material left; kTop: uncut
  };
  const double ball_1 = 1.0 - std::sqrt(8.0);
  const double ball_2 = 1.0 - std::sqrt(5.0);
  const Sample samples[] = {
      {50, 50, -3.0}, {35.5, 50, -3.0}, {64.5, 52, -3.0}, {50, 35.5, -3.0},
      {38, 38, -3.0},             // inside the rounded corner (2.83 from its centre)
      {36, 36, kTop},             // outside it (5.66 from the centre)
      {34.5, 50, kTop}, {50, 65.5, kTop}, {70, 50, kTop},
      {50, 80, -2.0}, {50, 81, ball_1}, {50, 78, ball_2}, {8, 80, ball_2},
      {92, 79, -1.0},  // sqrt(5) from the end: 1 - sqrt(4)
      {50, 83, kTop}, {6.5, 80, kTop},
  };
  for (const Sample& s : samples) {
    std::vector<double> values = z_dexel(s.x, s.y);
    ASSERT_EQ(values.size(), 2u) << s.x << " " << s.y;
    EXPECT_DOUBLE_EQ(values[0], kBottom) << s.x << " " << s.y;
    EXPECT_NEAR(values[1], s.bottom, 1e-9) << s.x << " " << s.y;
  }
}

TEST_F(WholeRunTest, RapidIntoTheWorkEndsTheRunWithTheRapidAlarm) {
  ASSERT_TRUE(run_whole_program("G90 G00 Z5.\nX50. Y50.\nZ-1.\nX60.\nM30\n"));
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, 1);
  EXPECT_EQ(g_step_cut_state.load(), kStepCutAlarm);
  std::vector<double> values = z_dexel(50, 50);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_GT(values[1], -1.0);  // stopped at the first step that cut
  EXPECT_EQ(z_dexel(58, 50), (std::vector<double>{kBottom, kTop}));  // the X move never ran
}

}  // namespace
