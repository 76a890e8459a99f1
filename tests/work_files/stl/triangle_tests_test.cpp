// Tests of the triangle planes and boxes, the facet bounds and the
// point-in-triangle tests: tables worked by hand, and random points placed by
// barycentric coordinates whose inside or outside is known by construction.
#include "work_files/stl/triangle_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "work_model/geometry.h"

namespace {

const double kRoot3 = std::sqrt(3.0);

TEST(TrianglePlane, UnitNormalWithItsFirstNonZeroComponentPositive) {
  struct Case {
    const char* name;
    double triangle[9];
    int result;
    double plane[4];
  } cases[] = {
      {"XY plane, counter-clockwise", {0, 0, 2, 1, 0, 2, 0, 1, 2}, 1, {0, 0, 1, -2}},
      {"XY plane, clockwise: negated", {0, 0, 2, 0, 1, 2, 1, 0, 2}, 1, {0, 0, 1, -2}},
      {"x + y + z = 3", {3, 0, 0, 0, 3, 0, 0, 0, 3}, 1, {1 / kRoot3, 1 / kRoot3, 1 / kRoot3, -3 / kRoot3}},
      {"x + y + z = 3, clockwise", {3, 0, 0, 0, 0, 3, 0, 3, 0}, 1, {1 / kRoot3, 1 / kRoot3, 1 / kRoot3, -3 / kRoot3}},
      {"x = -5 wound to -x", {-5, 0, 0, -5, 0, 1, -5, 1, 0}, 1, {1, 0, 0, 5}},
      {"y = 4 with a = 0, b < 0 first", {0, 4, 0, 1, 4, 0, 0, 4, 1}, 1, {0, 1, 0, -4}},
      {"x - y = 0 keeps a > 0", {0, 0, 0, 0, 0, 1, 1, 1, 0}, 1, {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0, 0}},
      {"coincident vertices", {1, 1, 1, 1, 1, 1, 2, 2, 2}, 0, {0, 0, 0, 0}},
      {"collinear vertices", {0, 0, 0, 1, 1, 1, 2, 2, 2}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    double plane[4] = {9, 9, 9, 9};
    EXPECT_EQ(compute_triangle_plane(c.triangle, plane), c.result) << c.name;
    for (int i = 0; i < 4; i++) EXPECT_NEAR(plane[i], c.plane[i], 1e-15) << c.name << " " << i;
  }
}

TEST(TriangleBounds, BoxOfTheThreeVertices) {
  const double triangle[9] = {1, -2, 3, -4, 5, 6, 7, 8, -9};
  double min[3], max[3];
  compute_triangle_bounds(triangle, min, max);
  const double want_min[3] = {-4, -2, -9}, want_max[3] = {7, 8, 6};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(min[i], want_min[i]);
    EXPECT_EQ(max[i], want_max[i]);
  }
}

TEST(FacetBounds, FlatCodeTestsXThenYThenZExactly) {
  struct Case {
    const char* name;
    double vertices[9];
    int32_t code;
  } cases[] = {
      {"shares x", {2, 0, 0, 2, 1, 0, 2, 0, 1}, kFacetFlatX},
      {"shares x and y (degenerate)", {2, 3, 0, 2, 3, 1, 2, 3, 5}, kFacetFlatX},
      {"shares y", {0, 4, 0, 1, 4, 0, 0, 4, 1}, kFacetFlatY},
      {"shares y and z", {0, 4, 7, 1, 4, 7, 3, 4, 7}, kFacetFlatY},
      {"shares z", {0, 0, -1, 1, 0, -1, 0, 1, -1}, kFacetFlatZ},
      {"general", {3, 0, 0, 0, 3, 0, 0, 0, 3}, kFacetGeneral},
      {"nearly flat is general", {2, 0, 0, 2, 1, 0, 2.0000000000000004, 0, 1}, kFacetGeneral},
  };
  std::vector<StlFacet> facets;
  for (const Case& c : cases) {
    StlFacet f{};
    for (int i = 0; i < 9; i++) f.vertices[i] = c.vertices[i];
    facets.push_back(f);
  }
  std::vector<FacetBounds> bounds(facets.size());
  compute_facet_bounds(static_cast<int64_t>(facets.size()), facets.data(), bounds.data());
  for (size_t k = 0; k < facets.size(); k++) {
    const Case& c = cases[k];
    EXPECT_EQ(bounds[k].flat_code, c.code) << c.name;
    double plane[4];
    compute_triangle_plane(c.vertices, plane);
    double min[3], max[3];
    compute_triangle_bounds(c.vertices, min, max);
    for (int i = 0; i < 4; i++) EXPECT_EQ(bounds[k].plane[i], plane[i]) << c.name;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(bounds[k].min[i], min[i]) << c.name;
      EXPECT_EQ(bounds[k].max[i], max[i]) << c.name;
    }
  }
  EXPECT_EQ(bounds[5].max[2], 3);
}

TEST(PointInTriangle3d, TableOfPointsAgainstTriangles) {
  const double xy[9] = {0, 0, 5, 6, 0, 5, 0, 6, 5};
  const double yz[9] = {-2, 0, 0, -2, 6, 0, -2, 0, 6};
  const double xz[9] = {0, 3, 0, 6, 3, 0, 0, 3, 6};
  const double tilted[9] = {3, 0, 0, 0, 3, 0, 0, 0, 3};
  struct Case {
    const char* name;
    const double* triangle;
    double point[3];
    int expected;
  } cases[] = {
      {"XY centroid", xy, {2, 2, 5}, kPointInsideByZ},
      {"YZ centroid", yz, {-2, 2, 2}, kPointInsideByX},
      {"XZ centroid", xz, {2, 3, 2}, kPointInsideByY},
      {"tilted centroid", tilted, {1, 1, 1}, kPointInsideByZ},
      {"near a vertex", xy, {6.005, 0.004, 5}, kPointOnVertex},
      {"near a vertex, off the plane", xy, {0, 6, 5.009}, kPointOnVertex},
      {"just beyond the vertex tolerance", xy, {6.011, 0, 5}, kPointOutsideTriangle},
      {"middle of an edge", xy, {3, 0, 5}, kPointOnEdge},
      {"on the hypotenuse", xy, {3, 3, 5}, kPointOnEdge},
      {"on an edge of the tilted triangle", tilted, {1.5, 1.5, 0}, kPointOnEdge},
      {"just outside an edge", xy, {3, -0.05, 5}, kPointOutsideTriangle},
      {"outside beyond a vertex", xy, {8, -1, 5}, kPointOutsideTriangle},
      {"in the plane, far away", tilted, {10, -10, 3}, kPointOutsideTriangle},
      {"on the line of an edge, past its end", xy, {9, 0, 5}, kPointOutsideTriangle},
  };
  for (const Case& c : cases) EXPECT_EQ(point_in_triangle_3d(c.triangle, c.point), c.expected) << c.name;
}

TEST(PointInTriangle3d, PointsJustOutsideAnEdgeStayOutsideInEveryProjection) {
  // A facet tilted slightly out of the XY plane, and points in its plane 0.3
  // outside the long edge V0-V1, where the subtended angle is close to a half
  // turn: only the z projection may decide, whatever the other two say.
  const double facet[9] = {0, 0, 0, 10, 0, 0, 5, 8, 0.001};
  for (double x = 1; x < 10; x += 0.5) {
    double outside[3] = {x, -0.3, -0.3 * 0.001 / 8};
    EXPECT_EQ(point_in_triangle_3d(facet, outside), 0) << x;
  }
}

TEST(PointInTriangle3d, VerticalWallIsFoundByALaterProjection) {
  // An extruded wall: V1 and V2 share x and y, so the XY projection of the
  // triangle is a segment and its cross products are rounding noise. Points
  // where segments cross the wall are inside.
  const double wall[9] = {0, 0, 0, 3, 7, 0, 3, 7, 10};
  double plane[4];
  ASSERT_EQ(compute_triangle_plane(wall, plane), 1);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  int inside = 0;
  for (int k = 0; k < 200; k++) {
    // The wall's point V0 + (s - t) (V1 - V0) + t (V2 - V0) = (3 s, 7 s, 10 t)
    // is inside for 0 < t < s < 1; these keep clear of the edges.
    double s = 0.3 + 0.6 * unit(random), t = s * (0.2 + 0.6 * unit(random));
    double on_wall[3] = {3 * s, 7 * s, 10 * t};
    // A segment across the wall along its normal, cut where it meets it.
    double from[3], to[3];
    for (int i = 0; i < 3; i++) {
      from[i] = on_wall[i] - 0.37 * plane[i];
      to[i] = on_wall[i] + 0.61 * plane[i];
    }
    double e = plane[0] * (to[0] - from[0]) + plane[1] * (to[1] - from[1]) + plane[2] * (to[2] - from[2]);
    double u = -(vec3_dot(plane, from) + plane[3]) / e;
    double crossing[3];
    for (int i = 0; i < 3; i++) crossing[i] = from[i] + u * (to[i] - from[i]);
    int result = point_in_triangle_3d(wall, crossing);
    EXPECT_GT(result, 0) << "point " << crossing[0] << " " << crossing[1] << " " << crossing[2];
    if (result > 0) inside++;
  }
  EXPECT_EQ(inside, 200);
}

// Random triangles of reasonable shape and points placed by barycentric
// coordinates in their plane: clearly inside must give a code above 0,
// clearly outside 0, in the 3-D test and in the 2-D test of the triangle's
// projection on each coordinate plane.
TEST(PointInTriangle, AgreesWithBarycentricCoordinatesOnRandomPoints) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::uniform_real_distribution<double> weight(-1, 2);
  int tested_inside = 0, tested_outside = 0;
  for (int n = 0; n < 1000; n++) {
    double v[9];
    for (double& x : v) x = coordinate(random);
    double e1[3], e2[3], normal[3];
    vec3_sub(v + 3, v, e1);
    vec3_sub(v + 6, v, e2);
    vec3_cross(e1, e2, normal);
    double area = vec3_length(normal) / 2;
    double e3[3];
    vec3_sub(v + 6, v + 3, e3);
    double longest = std::fmax(vec3_length(e1), std::fmax(vec3_length(e2), vec3_length(e3)));
    if (2 * area / longest < 5) continue;  // every height at least 5: no slivers
    for (int k = 0; k < 20; k++) {
      double b1 = weight(random), b2 = weight(random);
      double b0 = 1 - b1 - b2;
      double lowest = std::fmin(b0, std::fmin(b1, b2));
      // At least 0.08 of a height (0.4) from every edge's line, so neither
      // the vertex nor the edge tolerance can decide.
      if (std::fabs(lowest) < 0.08) continue;
      double p[3];
      for (int i = 0; i < 3; i++) p[i] = b0 * v[i] + b1 * v[3 + i] + b2 * v[6 + i];
      bool inside = lowest > 0;
      int result = point_in_triangle_3d(v, p);
      EXPECT_EQ(result > 0, inside) << "triangle " << n << " weights " << b0 << " " << b1 << " " << b2;
      if (inside) {
        EXPECT_TRUE(result == kPointInsideByZ || result == kPointInsideByX || result == kPointInsideByY);
      }
      // Projections keep barycentric coordinates; the dropped axis must not
      // matter, so the point's own coordinate on it is moved away.
      const int axes[3][2] = {{0, 1}, {1, 2}, {2, 0}};
      for (const auto& pair : axes) {
        int dropped = 3 - pair[0] - pair[1];
        double projected_normal = std::fabs(normal[dropped]) / (2 * area);
        if (projected_normal < 0.5) continue;  // the projection would be a sliver
        double moved[3] = {p[0], p[1], p[2]};
        moved[dropped] += 1000;
        int flat = point_in_triangle_2d(v, moved, pair[0], pair[1]);
        EXPECT_EQ(flat, inside ? kPointInsideByZ : kPointOutsideTriangle)
            << "triangle " << n << " axes " << pair[0] << pair[1];
      }
      (inside ? tested_inside : tested_outside)++;
    }
  }
  EXPECT_GT(tested_inside, 300);
  EXPECT_GT(tested_outside, 300);
}

TEST(PointInTriangle2d, TableOfPointsInTheGivenAxes) {
  // Flat on z = 1; and a triangle in the plane y = 2 tested in the axes z, x.
  const double xy[9] = {0, 0, 1, 4, 0, 1, 0, 4, 1};
  const double zx[9] = {0, 2, 0, 0, 2, 4, 4, 2, 0};
  struct Case {
    const char* name;
    const double* triangle;
    double point[3];
    int i, j;
    int expected;
  } cases[] = {
      {"inside", xy, {1, 1, 1}, 0, 1, kPointInsideByZ},
      {"inside, far off the plane", xy, {1, 1, -300}, 0, 1, kPointInsideByZ},
      {"axes swapped", xy, {1, 1, 1}, 1, 0, kPointInsideByZ},
      {"on a vertex in the projection", xy, {4.006, 0, 50}, 0, 1, kPointOnVertex},
      {"on an edge", xy, {2, 0, 1}, 0, 1, kPointOnEdge},
      {"on the hypotenuse", xy, {2, 2, 1}, 0, 1, kPointOnEdge},
      {"outside", xy, {3, 3, 1}, 0, 1, kPointOutsideTriangle},
      {"projection is a segment, point off it", xy, {1, 1, 3}, 0, 2, kPointOutsideTriangle},
      {"projection is a segment, point on it", xy, {1, 1, 1}, 0, 2, kPointOnEdge},
      {"zx triangle inside", zx, {1, 2, 1}, 2, 0, kPointInsideByZ},
      {"zx triangle outside", zx, {3, 2, 3}, 2, 0, kPointOutsideTriangle},
      {"bad axis", xy, {1, 1, 1}, 0, 3, kPointOutsideTriangle},
      {"negative axis", xy, {1, 1, 1}, -1, 1, kPointOutsideTriangle},
  };
  for (const Case& c : cases) EXPECT_EQ(point_in_triangle_2d(c.triangle, c.point, c.i, c.j), c.expected) << c.name;
}

}  // namespace
