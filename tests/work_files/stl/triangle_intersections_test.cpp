// Tests of the segment-triangle and triangle-triangle crossings and of the
// interference boxes: hand-made triangles whose crossings are worked out by
// hand (piercing, touching at an end, an edge or a vertex, parallel,
// coplanar, degenerate), and a pair that only the test of both ways finds.
#include "work_files/stl/triangle_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "work_files/stl/triangle_box_bounds.h"
#include "work_files/stl/triangle_tests.h"

namespace {

// The triangle (0,0,0), (4,0,0), (0,4,0) in the plane z = 0.
const double kFloor[9] = {0, 0, 0, 4, 0, 0, 0, 4, 0};
// The same triangle tilted: z = x, so its plane is not flat on any axis.
const double kTilted[9] = {0, 0, 0, 4, 0, 4, 0, 4, 0};

FacetBounds bounds_of(const double* triangle) {
  FacetBounds bounds;
  compute_triangle_facet_bounds(triangle, &bounds);
  return bounds;
}

TEST(SegmentWithTriangle, CrossesInsideOnEdgesAndAtItsEndsOnly) {
  struct Case {
    const char* name;
    double p[3], q[3];
    int result;
    double x[3];  // the crossing, when the result is 1
  } cases[] = {
      {"pierces the inside", {1, 1, -1}, {1, 1, 3}, 1, {1, 1, 0}},
      {"pierces slanted", {0, 0, -2}, {2, 2, 2}, 1, {1, 1, 0}},
      {"starts on the face (s = 0)", {1, 1, 0}, {1, 1, 5}, 1, {1, 1, 0}},
      {"ends on the face (s = 1)", {1, 1, 5}, {1, 1, 0}, 1, {1, 1, 0}},
      {"crosses on the hypotenuse", {2, 2, 1}, {2, 2, -1}, 1, {2, 2, 0}},
      {"crosses within 0.01 of a vertex", {4.005, 0.005, 1}, {4.005, 0.005, -1}, 1, {4.005, 0.005, 0}},
      {"ends short of the plane", {1, 1, 3}, {1, 1, 0.001}, 0, {}},
      {"crosses the plane outside", {3, 3, 1}, {3, 3, -1}, 0, {}},
      {"parallel above", {0, 0, 1}, {4, 4, 1}, 0, {}},
      {"coplanar through the inside", {-1, 1, 0}, {5, 1, 0}, 0, {}},
  };
  double plane[4];
  ASSERT_EQ(compute_triangle_plane(kFloor, plane), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x[3] = {-7, -7, -7};
    ASSERT_EQ(intersect_segment_with_triangle(plane, kFloor, c.p, c.q, x), c.result);
    if (c.result != 1) continue;
    for (int axis = 0; axis < 3; axis++) EXPECT_NEAR(x[axis], c.x[axis], 1e-12);
  }
}

TEST(SegmentWithTriangle, DegenerateTriangleAndNonFiniteSegmentNeverCross) {
  const double line[9] = {0, 0, 0, 1, 1, 0, 2, 2, 0};
  double plane[4];
  EXPECT_EQ(compute_triangle_plane(line, plane), 0);
  double p[3] = {1, 1, -1}, q[3] = {1, 1, 1}, x[3];
  EXPECT_EQ(intersect_segment_with_triangle(plane, line, p, q, x), 0);

  ASSERT_EQ(compute_triangle_plane(kFloor, plane), 1);
  double nan_end[3] = {1, 1, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(intersect_segment_with_triangle(plane, kFloor, p, nan_end, x), 0);
}

TEST(SegmentWithFlatTriangle, AgreesWithTheGeneralTestOnAFlatTriangle) {
  // Flat on z: k = 2, the projection on (x, y).
  FacetBounds b = bounds_of(kFloor);
  ASSERT_EQ(b.flat_code, kFacetFlatZ);
  struct Case {
    double p[3], q[3];
    int result;
  } cases[] = {
      {{1, 1, -1}, {1, 1, 3}, 1},   {{1, 1, 0}, {1, 1, 5}, 1},   {{2, 2, 1}, {2, 2, -1}, 1},
      {{3, 3, 1}, {3, 3, -1}, 0},   {{1, 1, 3}, {1, 1, 0.5}, 0}, {{-1, 1, 0}, {5, 1, 0}, 0},
      {{0, 0, -2}, {2, 2, 2}, 1},
  };
  for (const Case& c : cases) {
    double flat_x[3], general_x[3];
    int flat = intersect_segment_with_flat_triangle(b.plane, kFloor, 2, 0, 1, c.p, c.q, flat_x);
    EXPECT_EQ(flat, c.result) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    EXPECT_EQ(intersect_segment_with_triangle(b.plane, kFloor, c.p, c.q, general_x), c.result);
    if (flat != 1) continue;
    for (int axis = 0; axis < 3; axis++) EXPECT_DOUBLE_EQ(flat_x[axis], general_x[axis]);
  }
  double x[3];
  const double p[3] = {1, 1, -1}, q[3] = {1, 1, 1};
  EXPECT_EQ(intersect_segment_with_flat_triangle(b.plane, kFloor, 3, 0, 1, p, q, x), 0);
  EXPECT_EQ(intersect_segment_with_flat_triangle(b.plane, kFloor, -1, 0, 1, p, q, x), 0);
}

TEST(TrianglePair, PiercingTouchingParallelAndCoplanar) {
  struct Case {
    const char* name;
    const double* part;
    double head[9];
    int result;
  } cases[] = {
      // An upright head triangle whose edge runs down through the floor.
      {"head edge pierces a flat part", kFloor, {1, 1, -1, 1, 1, 2, 1.5, 0.5, 2}, 1},
      {"head edge pierces a tilted part", kTilted, {1, 1, -1, 1, 1, 3, 1.5, 0.5, 3}, 1},
      {"head vertex rests on the part face", kFloor, {1, 1, 0, 1, 1, 2, 1.5, 0.5, 2}, 1},
      {"head vertex rests on the part edge", kFloor, {2, 0, 0, 2, 0, 2, 2.5, 0.5, 2}, 1},
      {"head hovers 0.001 above", kFloor, {1, 1, 0.001, 1, 1, 2, 1.5, 0.5, 2}, 0},
      {"head beside the part", kFloor, {5, 5, -1, 5, 5, 2, 5.5, 4.5, 2}, 0},
      {"parallel, one unit above", kFloor, {0, 0, 1, 4, 0, 1, 0, 4, 1}, 0},
      {"coplanar and overlapping: not found", kFloor, {1, 1, 0, 3, 0.5, 0, 0.5, 3, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacetBounds part_bounds = bounds_of(c.part);
    EXPECT_EQ(intersect_triangles(c.part, part_bounds, c.head), c.result);
    EXPECT_EQ(intersect_triangle_pair(c.part, part_bounds, c.head, bounds_of(c.head)), c.result);
  }
}

TEST(TrianglePair, PartEdgeThroughTheHeadIsFoundOnlyByTheTestOfBothWays) {
  // A large head triangle in the plane x = 0 and a small flat part triangle
  // whose edge (-1,0,0)-(1,0,0) pierces it at the origin. The head's own
  // edges cross z = 0 at (0, 2.5, 0) and (0, -2.5, 0), far outside the part.
  const double head[9] = {0, -5, -5, 0, 5, -5, 0, 0, 5};
  const double part[9] = {-1, 0, 0, 1, 0, 0, 1, 0.5, 0};
  FacetBounds part_bounds = bounds_of(part);
  FacetBounds head_bounds = bounds_of(head);
  ASSERT_EQ(head_bounds.flat_code, kFacetFlatX);
  EXPECT_EQ(intersect_triangle_edges(part, part_bounds, head), 0);  // the head's edges alone miss
  EXPECT_EQ(intersect_triangle_edges(head, head_bounds, part), 1);
  EXPECT_EQ(intersect_triangles(part, part_bounds, head), 1);
  EXPECT_EQ(intersect_triangle_pair(part, part_bounds, head, head_bounds), 1);
  // Moved off the head's plane the part no longer meets it either way.
  const double moved[9] = {0.5, 0, 0, 1, 0, 0, 1, 0.5, 0};
  EXPECT_EQ(intersect_triangles(moved, bounds_of(moved), head), 0);
}

TEST(TrianglePair, FlatCodeOfThePartChoosesTheTestOnEachAxis) {
  // One flat part triangle per axis, each pierced by a head edge along that
  // axis through the point (1, 1) of its plane.
  const double flat_x[9] = {2, 0, 0, 2, 4, 0, 2, 0, 4};
  const double flat_y[9] = {0, 2, 0, 0, 2, 4, 4, 2, 0};
  const double head_x[9] = {0, 1, 1, 4, 1, 1, 4, 1.5, 1.5};
  const double head_y[9] = {1, 0, 1, 1, 4, 1, 1.5, 4, 1.5};
  const double head_x_short[9] = {0, 1, 1, 1.9, 1, 1, 1.9, 1.5, 1.5};
  ASSERT_EQ(bounds_of(flat_x).flat_code, kFacetFlatX);
  ASSERT_EQ(bounds_of(flat_y).flat_code, kFacetFlatY);
  EXPECT_EQ(intersect_triangles(flat_x, bounds_of(flat_x), head_x), 1);
  EXPECT_EQ(intersect_triangles(flat_y, bounds_of(flat_y), head_y), 1);
  EXPECT_EQ(intersect_triangles(flat_x, bounds_of(flat_x), head_x_short), 0);
}

TEST(InterferenceBoxes, MovedBoxOverlapAndStrictInside) {
  const double min[3] = {0, 2, 4}, max[3] = {1, 3, 5}, t[3] = {10, -1, 0.5};
  double out_min[3], out_max[3];
  transformed_box_bounds(min, max, t, out_min, out_max);
  const double want_min[3] = {10, 1, 4.5}, want_max[3] = {11, 2, 5.5};
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(out_min[axis], want_min[axis]);
    EXPECT_EQ(out_max[axis], want_max[axis]);
  }

  const double a_min[3] = {0, 0, 0}, a_max[3] = {1, 1, 1};
  struct Case {
    const char* name;
    double min[3], max[3];
    int overlap, inside;
  } cases[] = {
      {"strictly within", {0.1, 0.1, 0.1}, {0.9, 0.9, 0.9}, 1, 1},
      {"touching a face", {1, 0, 0}, {2, 1, 1}, 1, 0},
      {"sharing the minimum face", {0, 0.1, 0.1}, {0.5, 0.9, 0.9}, 1, 0},
      {"apart on z only", {0, 0, 1.001}, {1, 1, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boxes_overlap(c.min, c.max, a_min, a_max), c.overlap);
    EXPECT_EQ(boxes_overlap(a_min, a_max, c.min, c.max), c.overlap);
    EXPECT_EQ(box_strictly_inside(c.min, c.max, a_min, a_max), c.inside);
  }
  const double nan_box[3] = {std::nan(""), 0, 0};
  EXPECT_EQ(boxes_overlap(nan_box, a_max, a_min, a_max), 0);
  const double inside_point[3] = {0.5, 0.5, 0.5}, face_point[3] = {0.5, 1, 0.5};
  EXPECT_EQ(point_strictly_inside(inside_point, a_min, a_max), 1);
  EXPECT_EQ(point_strictly_inside(face_point, a_min, a_max), 0);

  const double points[6] = {3, -1, 2, -4, 5, 0};
  points_box_bounds(points, 2, out_min, out_max);
  EXPECT_EQ(out_min[0], -4);
  EXPECT_EQ(out_max[1], 5);
  EXPECT_EQ(out_min[2], 0);
}

}  // namespace
