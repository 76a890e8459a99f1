// Tests of the dexel-line crossings of the tool's solids of revolution: values
// worked by hand, and an independent inside test of each solid sampled along
// many dexels for axis-aligned, tilted and nearly perpendicular tool axes.
#include "simulation/tool_surface_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double kSurfaceTolerance = 1e-9;
constexpr double kShankFarEnd = 1e7;

// Signed depth of a point: negative inside the solid, 0 on its surface,
// positive outside. Works from the point's axis parameter t and its distance
// r from the axis.
using Depth = std::function<double(double t, double r)>;

struct Axis {
  const char* name;
  double a[3];
};

const double kCos30 = std::sqrt(3.0) / 2;

// Tool axes seen from the three dexel families: the machine Z axis becomes
// (0,0,1), (0,1,0) and (1,0,0); a 30 degree tilt gives the other three.
const Axis kAxes[] = {
    {"parallel up", {0, 0, 1}},
    {"parallel down", {0, 0, -1}},
    {"perpendicular g2", {0, 1, 0}},
    {"perpendicular g1 reversed", {-1, 0, 0}},
    {"tilted 30", {0.5, 0, kCos30}},
    {"tilted 30 down", {0, -0.5, -kCos30}},
    {"perpendicular tilted 30", {kCos30, 0.5, 0}},
    {"nearly perpendicular", {std::sqrt(1 - 0.05 * 0.05) * 0.6, std::sqrt(1 - 0.05 * 0.05) * 0.8, 0.05}},
    {"steep", {0.3 * 0.6, 0.3 * 0.8, std::sqrt(1 - 0.09)}},
};

SolidPlacement place(const double* axis) {
  SolidPlacement p = {{1.25, -0.75, 2.5}, {axis[0], axis[1], axis[2]}};
  return p;
}

double depth_at(const SolidPlacement& p, const Depth& depth, double u, double v, double s) {
  double x[3] = {u - p.base[0], v - p.base[1], s - p.base[2]};
  double t = x[0] * p.axis[0] + x[1] * p.axis[1] + x[2] * p.axis[2];
  double r2 = 0;
  for (int i = 0; i < 3; i++) {
    double c = x[i] - t * p.axis[i];
    r2 += c * c;
  }
  return depth(t, std::sqrt(r2));
}

bool in_intervals(const DexelCrossings& c, double s) {
  for (int i = 0; i + 1 < c.count; i += 2) {
    if (s >= c.s[i] && s <= c.s[i + 1]) return true;
  }
  return false;
}

// Checks one dexel against the solid: a usable result lies on the surface,
// ascending, with parameters matching its points; every sample point clearly
// inside lies in a reported interval and every one clearly outside does not.
void check_dexel(const SolidPlacement& p, const Depth& depth, double u, double v,
                 const DexelCrossings& c, const std::string& where) {
  SCOPED_TRACE(where + " u=" + std::to_string(u) + " v=" + std::to_string(v));
  bool usable = c.count == 2 || c.count == 4;
  if (usable) {
    for (int i = 0; i < c.count; i++) {
      if (i > 0) {
        EXPECT_LE(c.s[i - 1], c.s[i]);
      }
      // The open shank's far end along a parallel axis is a fixed coordinate
      // and parameter, not a surface point.
      if (std::fabs(c.s[i]) == kShankFarEnd) continue;
      EXPECT_NEAR(depth_at(p, depth, u, v, c.s[i]), 0, kSurfaceTolerance) << "crossing " << i;
      double t = (u - p.base[0]) * p.axis[0] + (v - p.base[1]) * p.axis[1] +
                 (c.s[i] - p.base[2]) * p.axis[2];
      EXPECT_NEAR(c.t[i], t, 1e-9) << "parameter " << i;
    }
  }
  int wrong = 0;
  double first_wrong = 0;
  for (double s = -15; s <= 20; s += 0.0173) {
    double d = depth_at(p, depth, u, v, s);
    bool inside = usable && in_intervals(c, s);
    if ((d < -1e-7 && !inside) || (d > 1e-7 && inside)) {
      if (wrong == 0) first_wrong = s;
      wrong++;
    }
  }
  EXPECT_EQ(wrong, 0) << "sample points on the wrong side, the first at s=" << first_wrong
                      << ", count " << c.count;
}

using Routine = std::function<int(const SolidPlacement*, DexelLine, DexelCrossings*)>;

void check_against_inside_test(const Routine& routine, const Depth& depth, int* usable_count) {
  for (const Axis& axis : kAxes) {
    SolidPlacement p = place(axis.a);
    for (double u = -6; u <= 8.5; u += 0.61) {
      for (double v = -8; v <= 6.5; v += 0.67) {
        DexelCrossings c;
        int count = routine(&p, DexelLine{u, v}, &c);
        EXPECT_EQ(count, c.count);
        if (c.count == 2 || c.count == 4) (*usable_count)++;
        check_dexel(p, depth, u, v, c, axis.name);
      }
    }
  }
}

// Frustum radius 1 + 0.4 t, length 3; shrinking 2 - 0.3 t, length 4.
TEST(ToolSurfaceIntersections, FrustumsMatchInsideTestForEveryAxis) {
  int usable = 0;
  check_against_inside_test(
      [](const SolidPlacement* p, DexelLine l, DexelCrossings* c) {
        return intersect_dexel_cone_growing(p, 1, 0.4, 3, l, c);
      },
      [](double t, double r) { return std::fmax(std::fmax(-t, t - 3), r - (1 + 0.4 * t)); },
      &usable);
  check_against_inside_test(
      [](const SolidPlacement* p, DexelLine l, DexelCrossings* c) {
        return intersect_dexel_cone_shrinking(p, 2, -0.3, 4, l, c);
      },
      [](double t, double r) { return std::fmax(std::fmax(-t, t - 4), r - (2 - 0.3 * t)); },
      &usable);
  EXPECT_GT(usable, 200);
}

TEST(ToolSurfaceIntersections, CylindersMatchInsideTestForEveryAxis) {
  int usable = 0;
  check_against_inside_test(
      [](const SolidPlacement* p, DexelLine l, DexelCrossings* c) {
        return intersect_dexel_cylinder(p, 1.5, 4, l, c);
      },
      [](double t, double r) { return std::fmax(std::fmax(-t, t - 4), r - 1.5); }, &usable);
  EXPECT_GT(usable, 100);
}

// Along a parallel axis the far end lies at 1e7, beyond the sampled range.
TEST(ToolSurfaceIntersections, ShankCylinderMatchesInsideTestForEveryAxis) {
  int usable = 0;
  check_against_inside_test(
      [](const SolidPlacement* p, DexelLine l, DexelCrossings* c) {
        return intersect_dexel_shank_cylinder(p, 1.5, 99, l, c);
      },
      [](double t, double r) { return std::fmax(-t, r - 1.5); }, &usable);
  EXPECT_GT(usable, 100);
}

// Cap height 2b keeps the whole ellipsoid, so every line is exact.
TEST(ToolSurfaceIntersections, WholeEllipsoidMatchesInsideTestForEveryAxis) {
  int usable = 0;
  check_against_inside_test(
      [](const SolidPlacement* p, DexelLine l, DexelCrossings* c) {
        return intersect_dexel_ellipsoid_cap(p, 2, 1.5, 3, l, c);
      },
      [](double t, double r) {
        double z = (t - 1.5) / 1.5;
        return (r / 2) * (r / 2) + z * z - 1;
      },
      &usable);
  EXPECT_GT(usable, 100);
}

TEST(ToolSurfaceIntersections, TorusMatchesInsideTestForEveryAxis) {
  int usable = 0;
  int four = 0;
  for (const Axis& axis : kAxes) {
    SolidPlacement p = place(axis.a);
    Depth depth = [](double t, double r) { return std::hypot(r - 3, t - 1.25) - 1.25; };
    for (double u = -6; u <= 8.5; u += 0.61) {
      for (double v = -8; v <= 6.5; v += 0.67) {
        DexelCrossings c;
        intersect_dexel_torus(&p, 3, 1.25, DexelLine{u, v}, &c);
        if (c.count == 2 || c.count == 4) usable++;
        if (c.count == 4) four++;
        check_dexel(p, depth, u, v, c, axis.name);
      }
    }
  }
  EXPECT_GT(usable, 200);
  EXPECT_GT(four, 20);
}

struct HandCase {
  const char* name;
  double axis[3];
  double base[3];
  double u, v;
  int count;
  double s0, s1, t0, t1;
};

void expect_case(const HandCase& h, const DexelCrossings& c) {
  SCOPED_TRACE(h.name);
  ASSERT_EQ(c.count, h.count);
  if (h.count != 2) return;
  EXPECT_NEAR(c.s[0], h.s0, 1e-12);
  EXPECT_NEAR(c.s[1], h.s1, 1e-12);
  EXPECT_NEAR(c.t[0], h.t0, 1e-12);
  EXPECT_NEAR(c.t[1], h.t1, 1e-12);
}

// Growing frustum radius 1 + 0.5 t, length 4.
TEST(ToolSurfaceIntersections, GrowingFrustumHandValues) {
  const double r375 = std::sqrt(3.75);
  const HandCase cases[] = {
      {"parallel, on the cone at t = 2", {0, 0, 1}, {0, 0, 0}, 2, 0, 2, 2, 4, 2, 4},
      {"parallel, through the base disc", {0, 0, 1}, {0, 0, 0}, 0.5, 0, 2, 0, 4, 0, 4},
      {"parallel, beyond the top radius", {0, 0, 1}, {0, 0, 0}, 3.5, 0, 0, 0, 0, 0, 0},
      {"parallel down: ordered by s, parameters along", {0, 0, -1}, {0, 0, 10}, 0, 2, 2, 6, 8, 4, 2},
      {"perpendicular at t = 2", {1, 0, 0}, {0, 0, 0}, 2, 0.5, 2, -r375, r375, 2, 2},
      {"perpendicular above the top", {1, 0, 0}, {0, 0, 0}, 5, 0, 0, 0, 0, 0, 0},
      {"perpendicular below the base", {1, 0, 0}, {0, 0, 0}, -1, 0, 0, 0, 0, 0, 0},
      // Axis (0.6, 0, 0.8) through the base point: t = 0.8 s, r = 0.6 s, the
      // cone's rim 1 + 0.4 s is reached at s = 5, exactly on the top disc
      // (t = 4, radius 3); base and top disc are found, the lateral root is
      // not needed.
      {"tilted, base disc and top rim", {0.6, 0, 0.8}, {0, 0, 0}, 0, 0, 2, 0, 5, 0, 4},
      // Dexel (2, 0): t = 1.2 + 0.8 s, r = |0.6 s - 1.6|; the lateral surface
      // 1 + 0.5 t is met at s = 0 (t = 1.2), the top disc at s = 3.5 (r = 0.5).
      {"tilted, lateral and top disc", {0.6, 0, 0.8}, {0, 0, 0}, 2, 0, 2, 0, 3.5, 1.2, 4},
  };
  for (const HandCase& h : cases) {
    SolidPlacement p = {{h.base[0], h.base[1], h.base[2]}, {h.axis[0], h.axis[1], h.axis[2]}};
    DexelCrossings c;
    intersect_dexel_cone_growing(&p, 1, 0.5, 4, DexelLine{h.u, h.v}, &c);
    expect_case(h, c);
  }
}

// Cylinder radius 1.5, length 4.
TEST(ToolSurfaceIntersections, CylinderHandValues) {
  const double rt3 = std::sqrt(3.0);
  const HandCase cases[] = {
      {"parallel up", {0, 0, 1}, {0, 0, 0}, 1, 0, 2, 0, 4, 0, 4},
      {"parallel down: top first", {0, 0, -1}, {0, 0, 10}, 1, 0, 2, 6, 10, 4, 0},
      {"parallel exactly on the surface", {0, 0, 1}, {0, 0, 0}, 1.5, 0, 0, 0, 0, 0, 0},
      {"perpendicular g2", {0, 1, 0}, {0, 0, 0}, 0.9, 2, 2, -1.2, 1.2, 2, 2},
      {"perpendicular g2 reversed", {0, -1, 0}, {0, 0, 0}, 0.9, -2, 2, -1.2, 1.2, 2, 2},
      {"perpendicular g2 beyond the top", {0, 1, 0}, {0, 0, 0}, 0.9, 4.5, 0, 0, 0, 0, 0},
      {"perpendicular g2 below the base", {0, 1, 0}, {0, 0, 0}, 0.9, -0.1, 0, 0, 0, 0, 0},
      {"perpendicular g1 tangent", {1, 0, 0}, {0, 0, 0}, 2, 1.5, 0, 0, 0, 0, 0},
      {"perpendicular oblique", {0.6, 0.8, 0}, {0, 0, 0}, 1.2, 1.6, 2, -1.5, 1.5, 2, 2},
      // Through the base point at 30 degrees: r = s / 2 reaches 1.5 at s = 3;
      // the other root s = -3 lies below the base and is moved to the base.
      {"tilted 30 through the base", {0.5, 0, rt3 / 2}, {0, 0, 0}, 0, 0, 2, 0, 3, 0, 1.5 * rt3},
      {"tilted 30 wholly above the top", {0.5, 0, rt3 / 2}, {0, 0, 0}, 6, 0, 0, 0, 0, 0, 0},
  };
  for (const HandCase& h : cases) {
    SolidPlacement p = {{h.base[0], h.base[1], h.base[2]}, {h.axis[0], h.axis[1], h.axis[2]}};
    DexelCrossings c;
    intersect_dexel_cylinder(&p, 1.5, 4, DexelLine{h.u, h.v}, &c);
    expect_case(h, c);
  }
}

// Open shank radius 1.5 (the length 4 is ignored).
TEST(ToolSurfaceIntersections, ShankCylinderHandValues) {
  const HandCase cases[] = {
      {"parallel up: far end fixed", {0, 0, 1}, {0, 0, 2.5}, 1, 0, 2, 2.5, 1e7, 0, 1e7},
      {"parallel down: far end fixed", {0, 0, -1}, {0, 0, 2.5}, 1, 0, 2, -1e7, 2.5, 1e7, 0},
      {"parallel up from far away", {0, 0, 1}, {0, 0, 2e7}, 1, 0, 2, 1e7, 2e7, 1e7, 0},
      {"parallel exactly on the surface", {0, 0, 1}, {0, 0, 0}, 0, 1.5, 0, 0, 0, 0, 0},
      {"perpendicular g2 far above the length", {0, 1, 0}, {0, 0, 0}, 0.9, 20, 2, -1.2, 1.2, 20, 20},
      {"perpendicular g2 below the base", {0, 1, 0}, {0, 0, 0}, 0.9, -1, 0, 0, 0, 0, 0},
      {"perpendicular g2 reversed", {0, -1, 0}, {0, 0, 0}, 0.9, -2, 2, -1.2, 1.2, 2, 2},
      {"perpendicular g1 reversed", {-1, 0, 0}, {0, 0, 0}, -7, 0.9, 2, -1.2, 1.2, 7, 7},
      {"perpendicular oblique", {0.6, 0.8, 0}, {0, 0, 0}, 12, 16, 2, -1.5, 1.5, 20, 20},
  };
  for (const HandCase& h : cases) {
    SolidPlacement p = {{h.base[0], h.base[1], h.base[2]}, {h.axis[0], h.axis[1], h.axis[2]}};
    DexelCrossings c;
    intersect_dexel_shank_cylinder(&p, 1.5, 4, DexelLine{h.u, h.v}, &c);
    expect_case(h, c);
  }
}

// Ellipsoid with radial 2, axial 1.5 (k = 16/9).
TEST(ToolSurfaceIntersections, EllipsoidCapHandValues) {
  const HandCase cases[] = {
      {"parallel, whole ellipsoid", {0, 0, 1}, {0, 0, 0}, 0, 0, 2, 0, 3, 0, 3},
      // Radius^2 at t: (3 - t) t 16/9; at rho^2 = 3: t = 0.75 and 2.25.
      {"parallel, off axis", {0, 0, -1}, {0, 0, 5}, std::sqrt(3.0), 0, 2, 2.75, 4.25, 2.25, 0.75},
      {"perpendicular at mid height", {1, 0, 0}, {0, 0, 0}, 1.5, 0, 2, -2, 2, 1.5, 1.5},
  };
  for (const HandCase& h : cases) {
    SolidPlacement p = {{h.base[0], h.base[1], h.base[2]}, {h.axis[0], h.axis[1], h.axis[2]}};
    DexelCrossings c;
    intersect_dexel_ellipsoid_cap(&p, 2, 1.5, 3, DexelLine{h.u, h.v}, &c);
    expect_case(h, c);
  }
}

// Kept only to the cap height 1.5: a pair reaching above it collapses onto
// its crossing below the height (an empty interval); a pair wholly above it
// and a perpendicular dexel above it give nothing; pairs below stay whole.
TEST(ToolSurfaceIntersections, EllipsoidCapCollapsesPairsReachingAboveTheHeight) {
  SolidPlacement axial = {{0, 0, 0}, {0, 0, 1}};
  DexelCrossings c;
  ASSERT_EQ(intersect_dexel_ellipsoid_cap(&axial, 2, 1.5, 1.5, DexelLine{0, 0}, &c), 2);
  EXPECT_EQ(c.s[0], 0);
  EXPECT_EQ(c.s[1], 0);
  EXPECT_EQ(c.t[1], 0);
  SolidPlacement down = {{0, 0, 5}, {0, 0, -1}};
  ASSERT_EQ(intersect_dexel_ellipsoid_cap(&down, 2, 1.5, 1.5, DexelLine{0, 0}, &c), 2);
  EXPECT_EQ(c.s[0], 5);
  EXPECT_EQ(c.s[1], 5);
  SolidPlacement side = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(intersect_dexel_ellipsoid_cap(&side, 2, 1.5, 1.5, DexelLine{2, 0}, &c), 0);

  int collapsed = 0, kept = 0;
  for (const Axis& axis : kAxes) {
    SolidPlacement p = place(axis.a);
    for (double u = -6; u <= 8.5; u += 0.61) {
      for (double v = -8; v <= 6.5; v += 0.67) {
        DexelCrossings whole, cap;
        intersect_dexel_ellipsoid_cap(&p, 2, 1.5, 3, DexelLine{u, v}, &whole);
        intersect_dexel_ellipsoid_cap(&p, 2, 1.5, 1.5, DexelLine{u, v}, &cap);
        SCOPED_TRACE(std::string(axis.name) + " u=" + std::to_string(u) + " v=" + std::to_string(v));
        if (whole.count != 2 || (whole.t[0] > 1.5 && whole.t[1] > 1.5)) {
          EXPECT_EQ(cap.count, 0);
          continue;
        }
        ASSERT_EQ(cap.count, 2);
        if (whole.t[0] > 1.5 || whole.t[1] > 1.5) {
          int below = whole.t[0] > 1.5 ? 1 : 0;
          EXPECT_EQ(cap.s[0], whole.s[below]);
          EXPECT_EQ(cap.s[1], whole.s[below]);
          EXPECT_EQ(cap.t[0], whole.t[below]);
          collapsed++;
        } else {
          EXPECT_EQ(cap.s[0], whole.s[0]);
          EXPECT_EQ(cap.s[1], whole.s[1]);
          kept++;
        }
      }
    }
  }
  EXPECT_GT(collapsed, 20);
  EXPECT_GT(kept, 20);
}

// Ring 3, tube 1.25.
TEST(ToolSurfaceIntersections, TorusHandValues) {
  SolidPlacement up = {{0, 0, 0}, {0, 0, 1}};
  DexelCrossings c;
  ASSERT_EQ(intersect_dexel_torus(&up, 3, 1.25, DexelLine{3, 0}, &c), 2);
  EXPECT_NEAR(c.s[0], 0, 1e-12);
  EXPECT_NEAR(c.s[1], 2.5, 1e-12);
  EXPECT_EQ(intersect_dexel_torus(&up, 3, 1.25, DexelLine{4.25, 0}, &c), 0) << "tangent outside";
  EXPECT_EQ(intersect_dexel_torus(&up, 3, 1.25, DexelLine{0.5, 0}, &c), 0) << "in the hole";

  SolidPlacement down = {{0, 0, 9}, {0, 0, -1}};
  ASSERT_EQ(intersect_dexel_torus(&down, 3, 1.25, DexelLine{0, 3}, &c), 2);
  EXPECT_NEAR(c.s[0], 6.5, 1e-12);
  EXPECT_NEAR(c.t[0], 2.5, 1e-12);
  EXPECT_NEAR(c.s[1], 9, 1e-12);
  EXPECT_NEAR(c.t[1], 0, 1e-12);

  // Perpendicular through the tube centre plane: the ring 1.75 .. 4.25.
  SolidPlacement side = {{0, 0, 0}, {1, 0, 0}};
  ASSERT_EQ(intersect_dexel_torus(&side, 3, 1.25, DexelLine{1.25, 0}, &c), 4);
  const double expected[4] = {-4.25, -1.75, 1.75, 4.25};
  for (int i = 0; i < 4; i++) {
    EXPECT_NEAR(c.s[i], expected[i], 1e-12);
    EXPECT_EQ(c.t[i], 1.25);
  }
  // Touching the inner circle: only the outer pair.
  ASSERT_EQ(intersect_dexel_torus(&side, 3, 1.25, DexelLine{1.25, 1.75}, &c), 2);
  EXPECT_NEAR(c.s[1], std::sqrt(4.25 * 4.25 - 1.75 * 1.75), 1e-12);
  EXPECT_EQ(intersect_dexel_torus(&side, 3, 1.25, DexelLine{0, 0}, &c), 0) << "on the base plane";
  EXPECT_EQ(intersect_dexel_torus(&side, 3, 1.25, DexelLine{2.5, 0}, &c), 0) << "on the top plane";
}

// Zero growth acts as a cylinder that holds rho = a; a cylinder and a shank
// parallel to the dexel exclude it.
TEST(ToolSurfaceIntersections, DexelOnTheSurfaceOfAParallelSolid) {
  SolidPlacement up = {{0, 0, 0}, {0, 0, 1}};
  DexelCrossings c;
  ASSERT_EQ(intersect_dexel_cone_growing(&up, 1.5, 0, 4, DexelLine{0, 1.5}, &c), 2);
  EXPECT_EQ(c.s[0], 0);
  EXPECT_EQ(c.s[1], 4);
  EXPECT_EQ(intersect_dexel_cylinder(&up, 1.5, 4, DexelLine{0, 1.5}, &c), 0);
  EXPECT_EQ(intersect_dexel_shank_cylinder(&up, 1.5, 4, DexelLine{0, 1.5}, &c), 0);
}

// The parallel rule follows the sign of the growth in both routines: a
// shrinking frustum with zero growth is a cylinder (the text's (rho - a) / b
// would divide by zero and miss it), and a negative growth given to the
// growing routine shrinks (the growing rule would give t1 .. c).
TEST(ToolSurfaceIntersections, ParallelFrustumFollowsTheSignOfTheGrowth) {
  SolidPlacement up = {{0, 0, 0}, {0, 0, 1}};
  DexelCrossings c;
  ASSERT_EQ(intersect_dexel_cone_shrinking(&up, 2, 0, 3, DexelLine{1, 0}, &c), 2);
  EXPECT_EQ(c.s[0], 0);
  EXPECT_EQ(c.s[1], 3);
  ASSERT_EQ(intersect_dexel_cone_shrinking(&up, 2, 0, 3, DexelLine{2, 0}, &c), 2);
  EXPECT_EQ(intersect_dexel_cone_shrinking(&up, 2, 0, 3, DexelLine{2.5, 0}, &c), 0);
  // Radius 2 - 0.5 t reaches 1.5 at t = 1.
  for (auto routine : {intersect_dexel_cone_growing, intersect_dexel_cone_shrinking}) {
    ASSERT_EQ(routine(&up, 2, -0.5, 3, DexelLine{1.5, 0}, &c), 2);
    EXPECT_EQ(c.s[0], 0);
    EXPECT_EQ(c.s[1], 1);
    EXPECT_EQ(c.t[1], 1);
  }
  ASSERT_EQ(intersect_dexel_cone_shrinking(&up, 2, -0.5, 3, DexelLine{0, 0}, &c), 2);
  EXPECT_EQ(c.s[1], 3) << "the apex beyond the length is clipped";
  EXPECT_EQ(intersect_dexel_cone_shrinking(&up, 2, -0.5, 3, DexelLine{2, 0}, &c), 0);
}

// Degenerate shape values give no crossing instead of NaN.
TEST(ToolSurfaceIntersections, DegenerateShapesGiveNoCrossing) {
  const double rt3 = std::sqrt(3.0);
  const double axes[3][3] = {{0, 0, 1}, {1, 0, 0}, {0.5, 0, rt3 / 2}};
  for (const auto& axis : axes) {
    SolidPlacement p = {{0, 0, 0}, {axis[0], axis[1], axis[2]}};
    DexelCrossings c;
    EXPECT_EQ(intersect_dexel_ellipsoid_cap(&p, 2, 0, 1, DexelLine{0.1, 0.1}, &c), 0);
    EXPECT_EQ(intersect_dexel_torus(&p, 3, 0, DexelLine{3, 0}, &c), 0);
  }
}

}  // namespace
