// The 20 axis orientation codes: the modelview that the GL calls build maps
// (1, 2, 3) to the hand-written column of the orientation table exactly, and
// the point permutations agree with it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "gl_fixture.h"
#include "machine/machine_definition.h"
#include "view/axis_orientation.h"

namespace {

struct OrientationCase {
  int32_t code;
  double image[3];  // O applied to (1, 2, 3)
};

// O(x, y, z) with x = 1, y = 2, z = 3, written from the table of the
// orientation words.
const OrientationCase kCases[] = {
    {0, {1, 2, 3}},     {1, {-2, 1, 3}},   {2, {-1, -2, 3}},  {3, {2, -1, 3}},   {10, {3, 2, -1}},
    {11, {3, 1, 2}},    {12, {3, -2, 1}},  {13, {3, -1, -2}}, {20, {-3, 2, 1}},  {21, {-3, 1, -2}},
    {22, {-3, -2, -1}}, {23, {-3, -1, 2}}, {30, {1, -3, 2}},  {31, {-2, -3, 1}}, {32, {-1, -3, -2}},
    {33, {2, -3, -1}},  {40, {1, 3, -2}},  {41, {-2, 3, -1}}, {42, {-1, 3, 2}},  {43, {2, 3, 1}},
    {7, {1, 2, 3}},     {99, {1, 2, 3}},   {-1, {1, 2, 3}},  // unknown codes: identity
};

struct AxisDirectionGuard {
  int32_t saved = g_machine_definition.axis_direction;
  ~AxisDirectionGuard() { g_machine_definition.axis_direction = saved; }
};

TEST(AxisOrientation, TheModelviewOfEveryCodeMapsTheTestPointExactly) {
  REQUIRE_GL_CONTEXT();
  AxisDirectionGuard guard;
  for (const OrientationCase& c : kCases) {
    g_machine_definition.axis_direction = c.code;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    rotate_view_by_axis_orientation();
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int row = 0; row < 3; row++) {
      double v = m[row] * 1 + m[4 + row] * 2 + m[8 + row] * 3 + m[12 + row];
      EXPECT_EQ(v, c.image[row]) << "code " << c.code << " row " << row;
    }
    double x = 1, y = 2, z = 3;
    permute_axes_for_orientation(&x, &y, &z);
    EXPECT_EQ(x, c.image[0]) << c.code;
    EXPECT_EQ(y, c.image[1]) << c.code;
    EXPECT_EQ(z, c.image[2]) << c.code;
    apply_axis_orientation(&x, &y, &z);
    EXPECT_EQ(x, 1) << c.code;
    EXPECT_EQ(y, 2) << c.code;
    EXPECT_EQ(z, 3) << c.code;
  }
  glLoadIdentity();
}

}  // namespace
