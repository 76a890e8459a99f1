// A whole NC program run headless through the run monitor and the worker
// thread against a 100 x 100 x 10 box: a pocket milled with a flat tool, a
// tool change, a groove with a ball tool, and a slot cut with the tool tilted
// under tool centre point control on a mixed machine; the cut work is
// compared with the boundaries worked out by hand at sample dexels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/machine_position_update_frames.h"
#include "machine/tool_table.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_nurbs_curve.h"
#include "simulation/alarm_catalogue.h"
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
    reset_tool_centre_point_rotation();
    g_file_names.machine_definition.clear();
    g_file_names.tool_table.clear();
    StepProcessingTest::TearDown();
  }

  // A B/C mixed machine (B in the head, C in the table) with the tool base
  // point `base_point`, and the flat D10 of the SetUp read from a tool table
  // so that the base point gives its length shift.
  void use_mixed_machine(int32_t base_point) {
    g_define_settings.tool_base_point = base_point;
    g_define_settings.tool_base_point_given = 1;
    g_file_names.machine_definition = write(
        "mix.mtl",
        "ROTARY TYPE=MIX\nROTARY AXIS1=B\nROTARY AXIS2=C\nHEAD POSITION=0,0,150\n"
        "TABLE POSITION=20,-10,0\nTOOL HOLDER OFFSET=20\n");
    ASSERT_EQ(read_machine_definition(1), 1);
    g_file_names.tool_table = write("tools.ttl", "MAGAZINE 1 FLAT 10, 30 LENGTH 50\n");
    ASSERT_EQ(read_tool_table(), 1);
    ASSERT_EQ(g_tool_table.current_pot.load(), 1);
  }

  // The current work becomes the box [10, 100] x [0, 100] x [-10, 0] placed
  // by `placement` (work to machine), clear of the tool at the program zero.
  void make_placed_box(const Transform3x4& placement) {
    const double box[6] = {10, 0, kBottom, 100, 100, kTop};
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    ASSERT_EQ(create_box_work(&g_work_models[0], box, placement, 0.5), 1);
    ASSERT_EQ(prepare_dexel_direction_contexts(&g_work_models[0]), 1);
  }

  // Starts a cut-and-show-result run of `program` and ticks the monitor until
  // the run has ended. Returns false when it did not end in time.
  bool run_whole_program(const std::string& program) {
    g_file_names.nc_program = write("main.nc", program);
    // A run that ends without an alarm leaves the tool where it stopped; the
    // selection of a program puts it back at the control point (zero here).
    const double zero[kAxisCount] = {};
    set_program_position(zero);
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

// With the program held in memory the run's progress counts the main
// program's five lines, not its bytes: the run ends at the whole, and the
// lines of the called O100 (which cuts the step) are not counted in it.
TEST_F(WholeRunTest, ProgramHeldInMemoryShowsItsMainBlocksAsTheProgress) {
  g_controller_settings.memory_run = 1;
  ASSERT_TRUE(run_whole_program("G90 G00 Z5.\nX20. Y20.\nM98 P100\nG00 Z5.\nM30\n"
                                "O100\nG01 Z-1. F300.\nX30.\nM99\n"));
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressMemoryBlocks);
  EXPECT_EQ(g_progress_counters.total.load(), 5);
  EXPECT_EQ(g_progress_counters.counter.load(), 5);
  EXPECT_EQ(z_dexel(25, 20), (std::vector<double>{kBottom, -1.0}));
}

// The slot of the flat D10 (cutting length 30) with its tip at Z-3 along
// Y50 from X20 to X80, the tool tilted 30 degrees towards +Y: axis a =
// (0, 1/2, r3/2). Across the slot the tool is the rectangle of points
// tip + s n + t a with n = (0, r3/2, -1/2), |s| <= 5 and 0 <= t <= 30 (the
// shank stays above the work), so the Z dexel at Y y between the ends of the
// slot is cut from the highest of the lower limits of s <= 5 and t >= 0 up to
// the upper limit of s >= -5 (or the top).
std::vector<double> tilted_slot_dexel(double y) {
  const double r3 = std::sqrt(3.0), tip_y = 50.0, tip_z = -3.0, dy = y - tip_y;
  const double low = std::max(tip_z + 2.0 * (dy * r3 / 2.0 - 5.0), tip_z - dy / r3);
  const double high = tip_z + 2.0 * (dy * r3 / 2.0 + 5.0);
  if (low >= high || low >= kTop) return {kBottom, kTop};
  if (high >= kTop) return {kBottom, low};
  return {kBottom, low, high, kTop};
}

// Under G43.4 on the B/C mixed machine (C 90 turns the tool's tilt of B 30
// from +X to +Y in the work) the slot lies at the programmed place, with the
// tool base point BOTTOM (the compensation H1 = 0, the base point's own
// length) and ARBOR-TOP (H-CODE VALUE AUTO: H1 is the tool's length to the
// gauge point). The same slot cut with the tool vertical on a work turned 30
// degrees about X (so that the vertical tool meets it at the same tilt, the
// programmed line mapped through the turn) leaves the same dexels.
TEST_F(WholeRunTest, TiltedSlotUnderToolCentrePointControlMatchesTheSlotOnATurnedWork) {
  const std::string tilted =
      "G90 G00 G43 H1 Z50.\nG43.4 H1\nX20. Y50. Z50. B30. C90.\nG01 Z-3. F500.\nX80.\nZ50.\nG49\nM30\n";
  const std::string vertical = "G90 G00 G43 H1 Z50.\nX20. Y50.\nG01 Z-3. F500.\nX80.\nZ50.\nM30\n";
  struct Run {
    const char* what;
    int32_t base_point;
    int32_t h_code_auto;
    bool turned_work;
    const std::string* program;
  };
  const Run runs[] = {
      {"G43.4, BOTTOM", kToolBasePointBottom, 0, false, &tilted},
      {"G43.4, ARBOR-TOP", kToolBasePointArborTop, 1, false, &tilted},
      {"vertical on the turned work", kToolBasePointBottom, 0, true, &vertical},
  };
  const double c = std::sqrt(3.0) / 2.0, s = 0.5;
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    use_mixed_machine(r.base_point);
    g_controller_settings.h_code_auto = r.h_code_auto;
    reset_offset_memories();  // H1 = 0 unless H-CODE VALUE AUTO sets it
    // Work to machine: the turn about X by 30 degrees, which carries the
    // tool's tilt (0, 1/2, r3/2) onto +Z, and the shift that keeps the
    // slot's line (x, 50, -3) where the program puts the tip.
    Transform3x4 placement{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    if (r.turned_work) {
      placement = Transform3x4{{1, 0, 0, 0, c, s, 0, -s, c,  // columns: the work's X, Y, Z
                                0, 50.0 - (c * 50.0 + s * 3.0), -3.0 - (s * 50.0 - c * 3.0)}};
    }
    make_placed_box(placement);
    ASSERT_TRUE(run_whole_program(*r.program));
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0);
    EXPECT_EQ(g_run_monitor_state.last_run_aborted, 0);
    // Beyond the plunge at X20 and the retract at X80 (the tool's radius 5
    // from them) every dexel of the slot's cross-section.
    for (double x = 26.0; x <= 74.0; x += 0.5) {
      for (double y = 40.0; y <= 60.0; y += 0.5) {
        const std::vector<double> expected = tilted_slot_dexel(y);
        const std::vector<double> values = z_dexel(x, y);
        ASSERT_EQ(values.size(), expected.size()) << x << " " << y;
        for (size_t k = 0; k < values.size(); k++) EXPECT_NEAR(values[k], expected[k], 1e-9) << x << " " << y;
      }
    }
  }
}

// Two runs one after the other in one process: the first stops at NC error 8
// on a point list whose order no span can have (once 0, once the smallest
// integer) after compensation was switched on; the second switches
// compensation on and off in one block. Neither the refused order nor the
// first run's elements may reach the second run (clean under the
// sanitizers: no read before the knots, no signed overflow).
TEST_F(WholeRunTest, ARefusedNurbsOrderIsNotReplayedByTheNextRunsCompensation) {
  g_tool_offset_memory.d[1] = 5.0f;
  for (const char* order : {"P0", "P-2147483648"}) {
    const std::string first = std::string("G90 G00 Z5.\nT1 M06\nX50. Y50.\nG41 D01 G6.2 ") + order +
                              " X50. Y50. K0 F100.\nX60. K0\nK1.\nK1.\nM30\n";
    ASSERT_TRUE(run_whole_program(first)) << order;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, kAlarmNcErrorBase + kNcErrorNurbsCapacity) << order;
    EXPECT_EQ(g_nurbs_buffers.order, kNurbsDefaultOrder) << order;
    ASSERT_TRUE(run_whole_program("G90 G00 Z5.\nT1 M06\nX50. Y50.\nG01 F100.\nG41 G40 X60.\nG00 Z10.\nM30\n")) << order;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0) << order;
    EXPECT_EQ(z_dexel(55, 50), (std::vector<double>{kBottom, kTop})) << order;  // nothing cut
  }
}

}  // namespace
