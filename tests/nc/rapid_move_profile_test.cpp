// The rapid move profile against profiles worked out by hand: rapid speed
// v = 100 mm/s (RAPID 6000) and a = 1000 mm/s^2 (RAPID ACCELERATION 1), so
// an axis needs v^2 / a = 10 mm to reach speed and stop again.
#include "nc/rapid_move_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "machine/machine_definition.h"
#include "nc/config/nc_records.h"
#include "work_model/automatic_pitch.h"

namespace {

class RapidMoveProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_machine_ = g_machine_definition;
    saved_pitch_ = g_pitch_settings;
    saved_rotation_state_ = g_coordinate_rotation_list.state;
    for (int axis = 0; axis < 3; axis++) {
      g_machine_definition.rapid_feed[axis] = 6000.0f;
      g_machine_definition.rapid_acceleration[axis] = 1.0f;
    }
    g_pitch_settings.move_pitch = 1.0;
    g_coordinate_rotation_list.state = 0;
  }
  void TearDown() override {
    g_machine_definition = saved_machine_;
    g_pitch_settings = saved_pitch_;
    g_coordinate_rotation_list.state = saved_rotation_state_;
    g_rapid_move_profile = RapidMoveProfile{};
  }

  int plan(int32_t mode, const double (&start)[kAxisCount], const double (&end)[kAxisCount]) {
    count_ = -7;
    return plan_axis_motion(mode, start, end, &count_, &rows_);
  }

  void expect_position(int32_t k, double x, double y, double z) {
    double out[kAxisCount] = {};
    ASSERT_EQ(axis_positions_at_step(count_, k, out), 1) << "k " << k;
    EXPECT_NEAR(out[0], x, 1e-9) << "k " << k;
    EXPECT_NEAR(out[1], y, 1e-9) << "k " << k;
    EXPECT_NEAR(out[2], z, 1e-9) << "k " << k;
  }

  MachineDefinition saved_machine_;
  decltype(g_pitch_settings) saved_pitch_;
  int32_t saved_rotation_state_ = 0;
  int32_t count_ = 0;
  RapidSplitRows rows_;
};

// X 4 and Y 5 -> 4: both triangles. X: acceleration time sqrt(4/1000),
// total 2 sqrt(0.004); n = ceil(4 / 1) = 4, time step sqrt(0.001).
TEST_F(RapidMoveProfileTest, ShortAsynchronousMoveNeverReachesRapidSpeed) {
  ASSERT_EQ(plan(2, {0, 5, 0, 0, 0}, {4, 4, 0, 0, 0}), 1);
  EXPECT_EQ(count_, 4);
  const RapidMoveProfile& p = g_rapid_move_profile;
  EXPECT_EQ(p.axes[0].triangle, 1);
  EXPECT_NEAR(p.axes[0].acceleration_time, std::sqrt(0.004), 1e-12);
  EXPECT_NEAR(p.axes[0].total_time, 2 * std::sqrt(0.004), 1e-12);
  EXPECT_NEAR(p.axes[1].total_time, 2 * std::sqrt(0.001), 1e-12);
  EXPECT_NEAR(p.time_step, std::sqrt(0.001), 1e-12);
  expect_position(0, 0, 5, 0);
  expect_position(1, 0.5, 4.5, 0);  // a t^2 / 2 = 1000 * 0.001 / 2
  expect_position(2, 2.0, 4.0, 0);  // X at its peak speed, Y arrived
  expect_position(3, 3.5, 4.0, 0);  // 4 - 1000 * 0.001 / 2
  expect_position(4, 4.0, 4.0, 0);
}

// X 100: cruise 90, acceleration time 0.1 (5 mm), deceleration from 1.0,
// total 1.1; Y 10: c = 0, a triangle of 0.2 s. n = 100, time step 0.011.
TEST_F(RapidMoveProfileTest, LongAsynchronousMoveCruisesAndShortAxisArrivesEarly) {
  g_machine_definition.rapid_feed[2] = 0.0f;  // Z does not move: its feed is not needed
  ASSERT_EQ(plan(2, {0, 0, 0, 0, 0}, {100, 10, 0, 0, 0}), 1);
  EXPECT_EQ(count_, 100);
  const RapidMoveProfile& p = g_rapid_move_profile;
  EXPECT_EQ(p.axes[0].triangle, 0);
  EXPECT_NEAR(p.axes[0].cruise_distance, 90.0, 1e-12);
  EXPECT_NEAR(p.axes[0].acceleration_distance, 5.0, 1e-12);
  EXPECT_NEAR(p.axes[0].deceleration_start, 1.0, 1e-12);
  EXPECT_NEAR(p.axes[0].total_time, 1.1, 1e-12);
  EXPECT_NEAR(p.time_step, 0.011, 1e-12);
  expect_position(5, 1.5125, 1.5125, 0);  // t 0.055: 1000 * 0.055^2 / 2
  expect_position(50, 50.0, 10.0, 0);     // t 0.55: 0.45 * 100 + 5
  expect_position(95, 98.4875, 10.0, 0);  // t 1.045: 100 - 1000 * 0.055^2 / 2
  expect_position(100, 100.0, 10.0, 0);
}

// Equal distances but Z slower (v 50: cruise 7.5, total 0.25) than X (a
// triangle of 0.2 s): Z decides, n = 10, time step 0.025.
TEST_F(RapidMoveProfileTest, SlowestAxisDecidesTheTimeStep) {
  g_machine_definition.rapid_feed[2] = 3000.0f;
  ASSERT_EQ(plan(2, {0, 0, 0, 0, 0}, {10, 0, -10, 0, 0}), 1);
  EXPECT_EQ(count_, 10);
  EXPECT_NEAR(g_rapid_move_profile.time_step, 0.025, 1e-12);
  expect_position(4, 5.0, 0, -3.75);  // t 0.1: X 1000 * 0.01 / 2; Z 0.05 * 50 + 1.25
}

TEST_F(RapidMoveProfileTest, MovesServedWhole) {
  struct Case {
    const char* name;
    int32_t mode;
    double end[kAxisCount];
    int32_t rotation_state;
  };
  const Case cases[] = {
      {"mode 0", 0, {100, 10, 0, 0, 0}, 0},
      {"mode 9", 9, {100, 10, 0, 0, 0}, 0},
      {"unknown mode", 5, {100, 10, 0, 0, 0}, 0},
      {"G68 active", 2, {100, 10, 0, 0, 0}, 2},
      {"mode 2, one axis", 2, {100, 0, 0, 45, 0}, 0},
      {"mode 2, X = Y, same dynamics", 2, {10, -10, 0, 0, 0}, 0},
      {"mode 2, X = Y, Z moving, all same dynamics", 2, {10, 10, 30, 0, 0}, 0},
      {"mode 2, Y = Z, same dynamics", 2, {3, 7, 7, 0, 0}, 0},
      {"mode 2, fewer than two sub-steps", 2, {0.5, 0.3, 0, 0, 0}, 0},
      {"mode 1, one axis", 1, {0, 0, 8, 0, 0}, 0},
      {"mode 1, equal distances", 1, {5, -5, 0, 0, 0}, 0},
      {"zero-length move", 2, {0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    g_coordinate_rotation_list.state = c.rotation_state;
    double start[kAxisCount] = {};
    int32_t count = -7;
    EXPECT_EQ(plan_axis_motion(c.mode, start, c.end, &count, &rows_), 0) << c.name;
    EXPECT_EQ(count, 0) << c.name;
    EXPECT_EQ(rows_.count, 0) << c.name;
    double out[kAxisCount] = {};
    EXPECT_EQ(axis_positions_at_step(0, 0, out), 0) << c.name;
  }
}

TEST_F(RapidMoveProfileTest, EqualSpeedMoveBendsWhereAnAxisArrives) {
  ASSERT_EQ(plan(1, {0, 0, 0, 0, 0}, {10, 4, 0, 0, 0}), 1);
  ASSERT_EQ(count_, 2);
  EXPECT_EQ(rows_.count, 2);
  expect_position(1, 4, 4, 0);
  expect_position(2, 10, 4, 0);

  // Distances 10, 3, 6: steps 3, 3, 4; the rotary axis reaches its end
  // with the last row.
  ASSERT_EQ(plan(1, {0, 0, 0, 0, 0}, {-10, 3, 6, 90, 0}), 1);
  ASSERT_EQ(count_, 3);
  const double expected[3][kAxisCount] = {{-3, 3, 3, 0, 0}, {-6, 3, 6, 0, 0}, {-10, 3, 6, 90, 0}};
  for (int row = 0; row < 3; row++)
    for (int axis = 0; axis < kAxisCount; axis++)
      EXPECT_NEAR(rows_.rows[row][axis], expected[row][axis], 1e-12) << row << " " << axis;
  double out[kAxisCount] = {};
  EXPECT_EQ(axis_positions_at_step(3, 4, out), 0);
  EXPECT_EQ(axis_positions_at_step(2, 1, out), 0);
}

// A moving axis without rapid feed or acceleration, or a move pitch of 0,
// would divide by zero: the move is served whole and the fault reported.
TEST_F(RapidMoveProfileTest, MissingDynamicsOrPitchServeTheMoveWholeWithAnError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float feed_y;
    float acceleration_y;
    double pitch;
    int expected;
  };
  const Case cases[] = {
      {"no rapid feed", 0.0f, 1.0f, 1.0, kRapidProfileNoDynamics},
      {"no acceleration", 6000.0f, 0.0f, 1.0, kRapidProfileNoDynamics},
      {"negative acceleration", 6000.0f, -1.0f, 1.0, kRapidProfileNoDynamics},
      {"acceleration not a number", 6000.0f, nan, 1.0, kRapidProfileNoDynamics},
      {"move pitch 0", 6000.0f, 1.0f, 0.0, kRapidProfileBadPitch},
      {"tiny move pitch", 6000.0f, 1.0f, 1e-300, kRapidProfileBadPitch},
  };
  for (const Case& c : cases) {
    g_machine_definition.rapid_feed[1] = c.feed_y;
    g_machine_definition.rapid_acceleration[1] = c.acceleration_y;
    g_pitch_settings.move_pitch = c.pitch;
    EXPECT_EQ(plan(2, {0, 0, 0, 0, 0}, {100, 10, 0, 0, 0}), c.expected) << c.name;
    EXPECT_EQ(count_, 0) << c.name;
    double out[kAxisCount] = {};
    EXPECT_EQ(axis_positions_at_step(100, 1, out), 0) << c.name;
  }
  g_machine_definition.rapid_feed[1] = 6000.0f;
  g_machine_definition.rapid_acceleration[1] = 1.0f;
  g_pitch_settings.move_pitch = 1.0;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(plan(2, {0, 0, 0, 0, 0}, {inf, 10, 0, 0, 0}), kRapidProfileBadInput);
  EXPECT_EQ(count_, 0);
}

}  // namespace
