// Tests of the turning of a tool vector about a frame axis when that axis is
// vertical: the frame's first axis must be the axis itself (elevation +-90
// degrees), as it is for any axis off the vertical.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/interpolation.h"
#include "machine_test_support.h"

namespace {

class ToolVectorTurningTest : public MachineTest {};

TEST_F(ToolVectorTurningTest, VerticalAxisIsTheFramesFirstAxis) {
  const double quarter = 3.141592653589793 / 2.0, angle = 0.3;
  const double u[3] = {1.0, 0.0, 0.0};
  for (double up : {1.0, -1.0}) {
    const double a[3] = {0.0, 0.0, up};
    SCOPED_TRACE(up);
    g_tool_vector_interpolation.current_turning_angle = angle;
    // Turning about the first axis leaves a vector along it where it is.
    for (int32_t mode : {kTurnAboutMoveDirection, kTurnAboutMoveDirectionBack}) {
      double v[3] = {0.0, 0.0, up};
      g_tool_vector_interpolation.turning_mode = mode;
      rotate_vector_about_axis(a, u, v);
      EXPECT_NEAR(v[0], 0.0, 1e-12);
      EXPECT_NEAR(v[1], 0.0, 1e-12);
      EXPECT_NEAR(v[2], up, 1e-12);
    }
    // Turning in the move plane tilts it by the angle, towards +-u.
    for (int32_t mode : {kTurnInMovePlane, kTurnInMovePlaneBack}) {
      double v[3] = {0.0, 0.0, up};
      g_tool_vector_interpolation.turning_mode = mode;
      rotate_vector_about_axis(a, u, v);
      EXPECT_NEAR(v[2] * up, std::cos(angle), 1e-12);
      EXPECT_NEAR(std::fabs(v[0]), std::sin(angle), 1e-12);
      EXPECT_NEAR(v[1], 0.0, 1e-12);
    }
  }
  // The same turn about an axis just off the vertical agrees (continuity).
  const double near_vertical[3] = {std::cos(quarter - 1e-9), 0.0, std::sin(quarter - 1e-9)};
  const double vertical[3] = {0.0, 0.0, 1.0};
  const double across[3] = {0.0, 1.0, 0.0};
  g_tool_vector_interpolation.turning_mode = kTurnAboutMoveDirection;
  double v1[3] = {1.0, 0.0, 0.0}, v2[3] = {1.0, 0.0, 0.0};
  rotate_vector_about_axis(near_vertical, across, v1);
  rotate_vector_about_axis(vertical, across, v2);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(v1[i], v2[i], 1e-6) << i;
}

}  // namespace
