// Tests of the interpolation helpers: polar conversion, helix points and the
// tool vector of a step with and without turning.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/interpolation.h"
#include "machine_test_support.h"

namespace {

using InterpolationTest = MachineTest;

constexpr double kPi = 3.141592653589793;

// Input and output use different slots: the radius goes to out[0], 0 to out[1], the third and
// fourth inputs pass through to out[2] and out[3], and out[4] takes the angle in degrees in place
// of the fifth input. The angle runs from 0 up to 360 counter-clockwise from +X, and the origin
// counts as angle 0 with radius 0.
TEST_F(InterpolationTest, PolarRadiusAndAngle) {
  struct Case {
    double x, y, radius, angle;
  };
  const Case cases[] = {
      {-3, 0, 3, 180}, {0, 0, 0, 0}, {4, 0, 4, 0}, {0, 2, 2, 90}, {0, -5, 5, 270},
      {1, -1, std::sqrt(2.0), 315}, {1, 1, std::sqrt(2.0), 45}, {-1, 1, std::sqrt(2.0), 135},
      {-1, -1, std::sqrt(2.0), 225},
  };
  // A non-zero offset shows that it is added after the angle is found: (0, -5) lies at 270 and
  // comes out as 280.
  g_polar_angle_offset = 10;
  for (const Case& c : cases) {
    const double program[5] = {c.x, c.y, 7, 8, 9};
    double out[5];
    polar_to_radius_angle(program, 0, out);
    EXPECT_EQ(out[0], c.radius) << c.x << " " << c.y;
    EXPECT_NEAR(out[4], c.angle + 10, 1e-12) << c.x << " " << c.y;
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 7.0);
    EXPECT_EQ(out[3], 8.0);
  }
  // Exact on the axes.
  const double on_axis[5] = {0, -5, 0, 0, 0};
  double out[5];
  polar_to_radius_angle(on_axis, 0, out);
  EXPECT_EQ(out[4], 280.0);

  // The automatic tool offset, only when asked for and switched on.
  g_nc_modal_state.length_offset_vector[0] = 2;
  // Both the second argument and the controller setting must be 1. The first component then
  // lengthens the radius, 5 + 2 = 7, and the third raises Z, 10 + 3 = 13; with either one missing
  // the radius stays 5.
  g_nc_modal_state.length_offset_vector[2] = 3;
  const double program[5] = {3, 4, 10, 0, 0};
  polar_to_radius_angle(program, 1, out);
  EXPECT_EQ(out[0], 5.0);
  g_controller_settings.automatic_tool_offset = 1;
  polar_to_radius_angle(program, 0, out);
  EXPECT_EQ(out[0], 5.0);
  polar_to_radius_angle(program, 1, out);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(out[2], 13.0);
}

// The result is centre + 5 v + 4 n = (1, 2 + 5, 3 + 4). The pair 0, 2 supplies a direction in the
// u-v plane and not a length, as the point lies 5 from the axis and not 2.
TEST_F(InterpolationTest, PointOnHelix) {
  const double centre[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  double out[3] = {-1, -1, -1};
  EXPECT_EQ(point_on_helix(centre, u, v, n, 5, 0, 2, 4, out), 1);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 7.0);
  EXPECT_EQ(out[2], 7.0);
  double untouched[3] = {-1, -1, -1};
  // A zero pair has no direction, so the function returns 0 and must leave the output as it was;
  // the -1 values would reveal a write.
  EXPECT_EQ(point_on_helix(centre, u, v, n, 5, 0, 0, 4, untouched), 0);
  EXPECT_EQ(untouched[0], -1.0);
  EXPECT_EQ(untouched[2], -1.0);
}

TEST_F(InterpolationTest, StepVectorWithoutTurningIsLinearAndNotNormalised) {
  g_nc_move.tool_vector_start[2] = 1;
  // Three steps of 0.25 added to the start vector (0, 0, 1) give (0.75, 0, 1), whose length is
  // 1.25. The step angle of 0.1 has no effect because this test sets up no turning.
  g_tool_vector_interpolation.step_increment[0] = 0.25;
  double reference[3] = {1, 0, 0}, vector[3];
  tool_frame_at_point(reference, 0.1, 3, reference, vector);
  EXPECT_EQ(vector[0], 0.75);
  EXPECT_EQ(vector[1], 0.0);
  EXPECT_EQ(vector[2], 1.0);
  EXPECT_EQ(g_tool_vector_interpolation.current_turning_angle, 0.0);
}

TEST_F(InterpolationTest, StepVectorTurnsByTheModeOfTheMove) {
  // A quarter turn (two steps of pi/4) of the upright vector on a move along +X.
  struct Case {
    int32_t mode;
    double expected[3];
  };
  const Case cases[] = {
      {kTurnInMovePlane, {1, 0, 0}},
      {kTurnInMovePlaneBack, {-1, 0, 0}},
      {kTurnAboutMoveDirection, {0, -1, 0}},
      {kTurnAboutMoveDirectionBack, {0, 1, 0}},
  };
  g_nc_move.tool_vector_start[2] = 1;
  g_nc_move.motion_type = kMotionLinear;
  g_tool_vector_interpolation.turning_total_angle = kPi / 2;
  // The turning angle is step angle times step number, pi/4 * 2, and is worked out afresh in each
  // call. If it accumulated in the shared state, the second mode would already fail the check for
  // pi/2.
  for (const Case& c : cases) {
    g_tool_vector_interpolation.turning_mode = c.mode;
    double point[3] = {0, 0, 0}, reference[3] = {1, 0, 0}, vector[3];
    tool_frame_at_point(point, kPi / 4, 2, reference, vector);
    EXPECT_EQ(g_tool_vector_interpolation.current_turning_angle, kPi / 2);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(vector[i], c.expected[i], 1e-15) << c.mode << " " << i;
  }
}

TEST_F(InterpolationTest, OnAnArcTheReferenceIsTheTangent) {
  g_nc_move.tool_vector_start[2] = 1;
  g_nc_move.motion_type = kMotionClockwiseArc;
  g_nc_modal_state.normal_axis = 2;
  // With step number 0 the whole quarter turn comes from the start angle, so the upright vector
  // ends up lying along the tangent.
  g_tool_vector_interpolation.turning_start_angle = kPi / 2;
  g_tool_vector_interpolation.turning_mode = kTurnInMovePlane;
  // The sevens are a marker: on an arc the caller's reference is replaced by the tangent at the
  // point.
  double point[3] = {10, 0, 5}, reference[3] = {7, 7, 7}, vector[3];
  tool_frame_at_point(point, 0.0, 0, reference, vector);
  // Clockwise in XY at angle 0 the arc runs along -Y; the vector leans that way.
  EXPECT_EQ(reference[0], 0.0);
  EXPECT_EQ(reference[1], -1.0);
  EXPECT_EQ(reference[2], 0.0);
  EXPECT_NEAR(vector[0], 0.0, 1e-15);
  EXPECT_NEAR(vector[1], -1.0, 1e-15);
  EXPECT_NEAR(vector[2], 0.0, 1e-15);

  g_nc_move.motion_type = kMotionCounterClockwiseArc;
  tool_frame_at_point(point, 0.0, 0, reference, vector);
  EXPECT_EQ(reference[1], 1.0);
}

TEST_F(InterpolationTest, TurningInATiltedFrameMatchesRodrigues) {
  // The frame: first axis a, third axis the part of u across a, second axis
  // their cross product. Mode 1 turns about a, mode 0 about the second axis,
  // both right-handed; modes -1 and 2 the other way.
  const double a[3] = {0.36, 0.48, 0.8};
  // Both vectors have unit length but are not perpendicular: their dot product is -0.384 + 0.48 =
  // 0.096. That makes the removal of the part along the axis matter in this test.
  const double u[3] = {0.0, -0.8, 0.6};
  double along = u[0] * a[0] + u[1] * a[1] + u[2] * a[2];
  double across[3], second[3];
  for (int i = 0; i < 3; i++) across[i] = u[i] - along * a[i];
  second[0] = across[1] * a[2] - across[2] * a[1];
  second[1] = across[2] * a[0] - across[0] * a[2];
  second[2] = across[0] * a[1] - across[1] * a[0];
  double length = std::sqrt(second[0] * second[0] + second[1] * second[1] + second[2] * second[2]);
  // The cross product is only as long as the part of u across a, slightly under 1, so it is scaled
  // to a unit axis before it serves as a rotation axis.
  for (double& x : second) x /= length;
  struct Case {
    int32_t mode;
    const double* axis;
    double sign;
  };
  const Case cases[] = {{kTurnAboutMoveDirection, a, 1},
                        {kTurnAboutMoveDirectionBack, a, -1},
                        {kTurnInMovePlane, second, 1},
                        {kTurnInMovePlaneBack, second, -1}};
  // rotate_vector_about_axis takes no angle argument; it reads this shared value in radians,
  // whereas rodrigues is given degrees.
  g_tool_vector_interpolation.current_turning_angle = 0.7;
  for (const Case& c : cases) {
    g_tool_vector_interpolation.turning_mode = c.mode;
    // The vector is turned in place, so each mode needs a fresh copy.
    double v[3] = {0.3, -0.2, 0.9}, expected[3];
    rodrigues(c.axis, c.sign * 0.7 * 180 / kPi, v, expected);
    rotate_vector_about_axis(a, u, v);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(v[i], expected[i], 1e-12) << c.mode << " " << i;
  }
}

}  // namespace
