// The cycle time of feed moves and the rapid profile of a program, run
// through the interpreter as the NC check run and the worker run it. The
// expected times come from the speed profile of the timing rules worked in
// the test itself, and from two figures worked by hand; the rapid sub-steps
// from the axis profiles of the rapid rules, with the rapid mode chosen by
// the controller's G00MODE word.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nc/config/controller_definition.h"
#include "nc/nc_cycle_time.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_nurbs_reader.h"
#include "nc/rapid_move_profile.h"
#include "program_fixture.h"
#include "work_model/automatic_pitch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// The cutting accelerations of X, Y, Z (G), as the machine's floats hold them.
constexpr float kAccelerations[3] = {0.1f, 0.2f, 0.05f};
constexpr double kGx = kAccelerations[0];
constexpr double kGy = kAccelerations[1];
constexpr double kGz = kAccelerations[2];

// The timing rule: speeds in length per second (0 counts as 10), the
// acceleration in G of 9800 length per second squared.
double profile_time(double length, double vs, double v, double ve, double g) {
  if (vs == 0.0) vs = 10.0;
  if (v == 0.0) v = 10.0;
  if (ve == 0.0) ve = 10.0;
  double a = g * 9800.0;
  double t1 = (v - ve) / a;
  double s1 = (v + ve) / 2.0 * t1;
  double t0 = (v - vs) / a;
  double s0 = (vs + v) / 2.0 * t0;
  if (length > s0 + s1) return (length - s0 - s1) / v + t0 + t1;
  double peak = std::sqrt(vs * vs / 2.0 + a * length + ve * ve / 2.0);
  return (peak - vs) / a + (peak - ve) / a;
}

// The distance an axis of the asynchronous rapid has covered at time t.
double rapid_covered(double distance, double v, double a, double t) {
  if (distance == 0.0) return 0.0;
  double cruise = distance - v * v / a;
  if (cruise <= 0.0) {
    double half = std::sqrt(distance / a);
    if (t <= half) return a * t * t / 2.0;
    if (t < 2.0 * half) return distance - a * (2.0 * half - t) * (2.0 * half - t) / 2.0;
    return distance;
  }
  double accelerated = v / a;
  double braking = accelerated + cruise / v;
  double total = 2.0 * v / a + cruise / v;
  if (t <= accelerated) return a * t * t / 2.0;
  if (t <= braking) return (t - accelerated) * v + a * accelerated * accelerated / 2.0;
  if (t < total) return distance - a * (total - t) * (total - t) / 2.0;
  return distance;
}

class CycleTimeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    hooks_.read_nc_point_list = read_nc_point_list;
    install_nc_interpreter_hooks(&hooks_);
    g_controller_settings.smooth_angle = 2.0f;
    g_define_settings.rapid_feedrate = 1000.0;
    for (int axis = 0; axis < 3; axis++) g_machine_definition.cutting_acceleration[axis] = kAccelerations[axis];
    saved_pitch_ = g_pitch_settings;
  }

  void TearDown() override {
    g_pitch_settings = saved_pitch_;
    free_nurbs_buffers();
    clear_cycle_time_totals();
    ProgramTest::TearDown();
  }

  // Runs `program` as the check run times it: rapids flush the pending
  // segment, lines pass their direction, arcs and point lists none; the
  // segment is flushed at the end.
  void time_program(const std::string& program) {
    double origin[kAxisCount] = {};
    set_program_position(origin);
    g_file_names.nc_program = write("main.nc", program);
    reset_interpreter_state();
    clear_cycle_time_totals();
    ASSERT_EQ(open_nc_main_source(), 1);
    for (int calls = 0; calls < 10000; calls++) {
      next_nc_motion();
      finish_block_position();
      if (g_nc_run_status.nc_error.load() > 0) break;
      time_move();
      double position[kAxisCount];
      for (int axis = 0; axis < kAxisCount; axis++) position[axis] = g_nc_move.end[axis];
      set_program_position(position);
      if (g_nc_run_status.end_state.load() == kNcFinished) break;
    }
    flush_feed_segment();
    close_nc_program_source();
  }

  static void time_move() {
    const double none[3] = {};
    int32_t type = g_nc_move.motion_type;
    bool arc = (type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc) && g_nc_move.sweep > 0.0;
    if (!g_nc_move.move_valid && !arc) return;
    if (type == kMotionRapid) {
      flush_feed_segment();
    } else if (type == kMotionLinear) {
      double d[3];
      for (int axis = 0; axis < 3; axis++) d[axis] = g_nc_move_finished.end[axis] - g_nc_move_finished.start[axis];
      double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      if (length <= 0.0) return;
      for (double& component : d) component /= length;
      accumulate_feed_segment(length, d, d);
    } else if (arc) {
      double length = std::hypot(g_nc_move.arc_length, g_nc_move.helix_height);
      if (length > 0.0001) accumulate_feed_segment(length, none, none);
    } else if (type == kMotionPointList) {
      transform_current_nurbs_control_points();
      double length = measure_nurbs_length();
      if (length > 0.0) accumulate_feed_segment(length, none, none);
    }
  }

  // Reads a controller definition of `text`.
  void read_controller(const std::string& text) {
    g_file_names.controller_definition = write("test.ctl", text);
    ASSERT_EQ(read_controller_definition(), 1);
  }

  NcInterpreterHooks hooks_ = {};
  PitchSettings saved_pitch_;
};

TEST_F(CycleTimeTest, MoveTimeFollowsTheSpeedProfile) {
  struct TimeCase {
    const char* what;
    double length, vs, v, ve, g;
    double seconds;
  };
  const TimeCase cases[] = {
      // 1200 per minute, 0.1 G from and to rest: A = 980, t0 = t1 = 10 / 980,
      // s0 = s1 = 15 t0: (100 - 30 / 98) / 20 + 20 / 980.
      {"trapezoid", 100.0, 0.0, 20.0, 0.0, 0.1, 5.005102},
      // vp = sqrt(50 + 98 + 50): 2 (vp - 10) / 980.
      {"triangle", 0.1, 0.0, 20.0, 0.0, 0.1, 0.008309},
      {"entered and left at the feed", 100.0, 20.0, 20.0, 20.0, 0.1, 5.0},
      {"no acceleration: at the feed alone", 100.0, 0.0, 20.0, 0.0, 0.0, 5.0},
      {"a negative feed counts by its size", 100.0, 0.0, -20.0, 0.0, 0.1, 5.005102},
      {"no length", 0.0, 0.0, 20.0, 0.0, 0.1, 0.0},
  };
  for (const TimeCase& c : cases) {
    EXPECT_NEAR(compute_move_time(c.length, c.vs, c.v, c.ve, c.g), c.seconds, 5e-7) << c.what;
  }
}

TEST_F(CycleTimeTest, FeedTimeOfProgramsMergesSmoothMovesOfOneFeed) {
  const double bend3[2] = {10.0 * std::cos(3.0 * kDegree), 10.0 * std::sin(3.0 * kDegree)};
  const double bend1[2] = {10.0 * std::cos(1.0 * kDegree), 10.0 * std::sin(1.0 * kDegree)};
  auto bent = [](const double* d) {
    return "G91 G01 X10. F1200.\nX" + std::to_string(d[0]) + " Y" + std::to_string(d[1]) + "\nM30\n";
  };
  // The written coordinates, as the interpreter reads them back.
  auto written = [](double value) { return std::stod(std::to_string(value)); };
  double b3x = written(bend3[0]), b3y = written(bend3[1]);
  double b1x = written(bend1[0]), b1y = written(bend1[1]);
  std::string ten = "G01 X1. F1200.\n";
  for (int x = 2; x <= 10; x++) ten += "X" + std::to_string(x) + ".\n";
  struct ProgramCase {
    const char* what;
    std::string program;
    double feed_time, fast_time, fast_length, slow_length;
  };
  const double x_line = profile_time(10.0, 0.0, 20.0, 0.0, kGx);  // one line on X alone
  const double b3_length = std::hypot(b3x, b3y);
  const double b1_length = std::hypot(b1x, b1y);
  const double slow_to_600 = profile_time(10.0, 0.0, 20.0, 10.0, kGx);
  const double from_600 = profile_time(10.0, 10.0, 10.0, 0.0, kGx);
  const ProgramCase cases[] = {
      // Ten moves of one segment: its X acceleration, the feed reached once.
      {"ten collinear moves", ten + "M30\n", profile_time(10.0, 0, 20.0, 0, kGx), profile_time(10.0, 0, 20.0, 0, kGx),
       10.0, 0.0},
      // Each side of a 3 degree bend alone; the second on its dominant X.
      {"3 degree bend", bent(bend3), x_line + profile_time(b3x, 0, 20.0 * b3x / b3_length, 0, kGx),
       x_line + profile_time(b3x, 0, 20.0 * b3x / b3_length, 0, kGx), 10.0 + b3_length, 0.0},
      {"1 degree bend", bent(bend1), profile_time(10.0 + b1_length, 0, 20.0, 0, kGx),
       profile_time(10.0 + b1_length, 0, 20.0, 0, kGx), 10.0 + b1_length, 0.0},
      // The first segment ends at the lower feed, the second starts at it;
      // 600 is below the fast-feed threshold of 1000.
      {"feed change on a line", "G01 X10. F1200.\nX20. F600.\nM30\n", slow_to_600 + from_600, slow_to_600, 10.0,
       10.0},
      // Y dominates (4 of 5): its travel, 0.8 of the feed, its 0.2 G.
      {"dominant Y", "G01 X3. Y4. F600.\nM30\n", profile_time(4.0, 0, 8.0, 0, kGy), 0.0, 0.0, 5.0},
      // A tie of X and Y goes to X.
      {"tie of X and Y", "G01 X3. Y3. F600.\nM30\n", profile_time(3.0, 0, 10.0 / std::sqrt(2.0), 0, kGx), 0.0, 0.0,
       3.0 * std::sqrt(2.0)},
      // An arc stands alone: both segments end at rest.
      {"line then arc", "G01 X10. F1200.\nG03 X0 Y10. R10.\nM30\n", x_line + profile_time(5 * kPi, 0, 20.0, 0, kGx),
       x_line + profile_time(5 * kPi, 0, 20.0, 0, kGx), 10.0 + 5 * kPi, 0.0},
      {"a rapid between", "G01 X10. F1200.\nG00 X20.\nG01 X30.\nM30\n", 2 * x_line, 2 * x_line, 20.0, 0.0},
      // A point list of four straight spans (5, 10, 10 long) after a line
      // in the same direction: alone all the same, timed on X's 0.1 G.
      {"line then point list",
       "G01 X-1. F600.\nG6.2 P2 X0 Y0 K0 F600.\nX3. Y4. K0\nX3. Y4. K1.\nX3. Y14. K1.\nX9. Y6. K2.\nK3.\nK3.\nM30\n",
       profile_time(1.0, 0, 10.0, 0, kGx) + profile_time(25.0, 0, 10.0, 0, kGx), 0.0, 0.0, 26.0},
  };
  for (const ProgramCase& c : cases) {
    time_program(c.program);
    ASSERT_EQ(g_nc_run_status.nc_error.load(), 0) << c.what;
    const CycleTimeTotals& t = g_cycle_time_totals;
    EXPECT_NEAR(t.feed_time, c.feed_time, 1e-9) << c.what;
    EXPECT_NEAR(t.fast_time, c.fast_time, 1e-9) << c.what;
    EXPECT_NEAR(t.slow_time, c.feed_time - c.fast_time, 1e-9) << c.what;
    EXPECT_NEAR(t.fast_length, c.fast_length, 1e-9) << c.what;
    EXPECT_NEAR(t.slow_length, c.slow_length, 1e-9) << c.what;
    EXPECT_NEAR(t.feed_length, c.fast_length + c.slow_length, 1e-9) << c.what;
    EXPECT_NEAR(t.tool_times[0], c.feed_time, 1e-9) << c.what;
    EXPECT_EQ(t.rapid_time, 0.0) << c.what;  // the check run's own entry
    EXPECT_EQ(g_pending_feed_segment.length, 0.0) << c.what;
  }
}

TEST_F(CycleTimeTest, RigidTappingFeedIsFTimesSAndTimesGoToTheLastToolSlot) {
  clear_cycle_time_totals();
  NcModalState& m = g_nc_modal_state;
  m.rigid_tapping = 1;
  m.cycle_code = 84;
  m.rigid_tapping_feed = 1.5;
  m.rigid_tapping_speed = 1000.0;
  g_nc_move.feed = 7.0;  // not used while tapping
  g_nc_move.motion_type = kMotionLinear;
  g_nc_move_finished = NcMoveFinished{};
  g_nc_move_finished.end[2] = -10.0;
  const double down[3] = {0.0, 0.0, -1.0};
  g_cycle_time_totals.tool_count = 3;  // the check run opened two more slots
  accumulate_feed_segment(10.0, down, down);
  EXPECT_EQ(g_pending_feed_segment.feed, 1500.0);
  flush_feed_segment();
  const double seconds = profile_time(10.0, 0.0, 25.0, 0.0, kGz);  // on Z, 0.05 G
  EXPECT_NEAR(g_cycle_time_totals.feed_time, seconds, 1e-12);
  EXPECT_NEAR(g_cycle_time_totals.fast_time, seconds, 1e-12);  // 1500 is at or above 1000
  EXPECT_NEAR(g_cycle_time_totals.tool_times[2], seconds, 1e-12);
  EXPECT_EQ(g_cycle_time_totals.tool_times[0], 0.0);
  // Without an open slot nothing is booked per tool; the totals still are.
  g_cycle_time_totals.tool_count = 0;
  EXPECT_EQ(add_cycle_time_to_current_tool(1.0), 0);
  g_cycle_time_totals.tool_count = kCycleTimeToolCapacity + 1;
  EXPECT_EQ(add_cycle_time_to_current_tool(1.0), 0);
  g_cycle_time_totals.tool_count = kCycleTimeToolCapacity;
  EXPECT_EQ(add_cycle_time_to_current_tool(1.0), 1);
  EXPECT_EQ(g_cycle_time_totals.tool_times[kCycleTimeToolCapacity - 1], 1.0);
}

TEST_F(CycleTimeTest, ReversalIsACornerWhateverTheSmoothAngle) {
  g_controller_settings.smooth_angle = 170.0f;
  time_program("G01 X10. F1200.\nX0\nM30\n");
  // Two segments from and to rest, not one of 20.
  EXPECT_NEAR(g_cycle_time_totals.feed_time, 2 * profile_time(10.0, 0, 20.0, 0, kGx), 1e-9);

  // A direction and its reverse whose normalised product rounds below -1
  // are still a reversal (180 degrees), not a right angle.
  const double d[3] = {0.3031859454455259, 0.5774467022710263, -0.8122808264515302};
  double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double ahead[3], back[3];
  for (int axis = 0; axis < 3; axis++) {
    ahead[axis] = d[axis] / length;
    back[axis] = -ahead[axis];
  }
  double product = ahead[0] * back[0] + ahead[1] * back[1] + ahead[2] * back[2];
  double sizes = std::sqrt(ahead[0] * ahead[0] + ahead[1] * ahead[1] + ahead[2] * ahead[2]) *
                 std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]);
  ASSERT_LT(product / sizes, -1.0);
  clear_cycle_time_totals();
  g_nc_move.feed = 1200.0;
  g_nc_move.motion_type = kMotionLinear;
  accumulate_feed_segment(1.0, ahead, ahead);
  accumulate_feed_segment(1.0, back, back);
  EXPECT_EQ(g_pending_feed_segment.move_count, 1);
  EXPECT_GT(g_cycle_time_totals.feed_time, 0.0);
}

TEST_F(CycleTimeTest, RapidModeWordsOfTheControllerSelectTheRapidProfile) {
  EXPECT_EQ(kRapidModeEqualSpeed, 1);
  EXPECT_EQ(kRapidModeAsynchronous, 2);
  for (int axis = 0; axis < 3; axis++) {
    g_machine_definition.rapid_feed[axis] = 6000.0f;     // v = 100 per second
    g_machine_definition.rapid_acceleration[axis] = 1.0f;  // a = 1000
  }
  g_pitch_settings.move_pitch = 10.0;

  // ASYNC2: X (100) cruises, Y (10) never reaches full speed. X decides:
  // 10 sub-steps of 1.1 s / 10.
  read_controller("G00MODE = ASYNC2\n");
  std::vector<RecordedMove> moves = run("G00 X100. Y10.\nM30\n");
  ASSERT_EQ(moves.size(), 10u);
  double x_time = 2.0 * 100.0 / 1000.0 + (100.0 - 100.0 * 100.0 / 1000.0) / 100.0;
  for (int k = 1; k <= 10; k++) {
    double t = k * x_time / 10.0;
    EXPECT_NEAR(moves[k - 1].end[0], rapid_covered(100.0, 100.0, 1000.0, t), 1e-12) << k;
    EXPECT_NEAR(moves[k - 1].end[1], rapid_covered(10.0, 100.0, 1000.0, t), 1e-12) << k;
    EXPECT_EQ(moves[k - 1].type, kMotionRapid);
  }
  EXPECT_EQ(moves[9].end[0], 100.0);
  EXPECT_EQ(moves[9].end[1], 10.0);
  EXPECT_EQ(moves[2].end[1], 10.0);  // Y arrived after 0.2 s

  // ASYNC1: equal-speed axes, the shorter arrives first.
  double origin[kAxisCount] = {};
  set_program_position(origin);
  read_controller("G00MODE = ASYNC1\n");
  moves = run("G00 X10. Y4.\nM30\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_END(moves[0], 4.0, 4.0, 0.0);
  EXPECT_END(moves[1], 10.0, 4.0, 0.0);

  // LINE and UNKNOWN serve the rapid whole.
  for (const char* word : {"LINE", "UNKNOWN"}) {
    set_program_position(origin);
    read_controller(std::string("G00MODE = ") + word + "\n");
    moves = run("G00 X10. Y4.\nM30\n");
    ASSERT_EQ(moves.size(), 1u) << word;
    EXPECT_END(moves[0], 10.0, 4.0, 0.0);
  }
}

}  // namespace
