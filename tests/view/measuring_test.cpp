// Measuring: circle radii worked by hand and against R = abc / (2 |a × b|),
// collinear points, the step between points and the capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "machine/machine_part_models.h"
#include "view/measuring.h"
#include "view/view_input_state.h"
#include "view/view_picking.h"

namespace {

// A reference worked out separately from the code under test: the sides a, b and c and the cross
// product of a and b. It has no guard for collinear points, where it would divide by zero, so
// callers must pass a real triangle.
double circumradius(const double* p1, const double* p2, const double* q) {
  double a[3], b[3], c[3];
  for (int i = 0; i < 3; i++) a[i] = p2[i] - p1[i], b[i] = q[i] - p1[i], c[i] = q[i] - p2[i];
  double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  auto length = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
  return length(a) * length(b) * length(c) / (2 * length(n));
}

TEST(CircleRadius, ThreePointsSeenAlongTheAxesAndInSpace) {
  const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, q[3] = {0, 10, 5};
  // The first argument is the axis looked along, or -1 for space. Along Z the points form a right
  // triangle with hypotenuse sqrt(200), and half of that is sqrt(50).
  EXPECT_NEAR(distance_to_construction(2, p1, p2, q), std::sqrt(50.0), 1e-12) << "along Z: (0,0) (10,0) (0,10)";
  // The sides (10, 0, 0) and (0, 10, 5) are perpendicular, so the radius is half the hypotenuse:
  // sqrt(100 + 100 + 25) / 2 = 7.5.
  EXPECT_NEAR(distance_to_construction(-1, p1, p2, q), 7.5, 1e-12) << "in space";
  // Seen along X, p1 and p2 both fall on (0, 0), so no circle is defined. The result is a fixed
  // marker value, hence the exact comparison.
  EXPECT_EQ(distance_to_construction(0, p1, p2, q), kDegenerateRadius) << "along X all three lie on one line";
  const double line[3] = {20, 0, 0};
  EXPECT_EQ(distance_to_construction(-1, p1, p2, line), kDegenerateRadius);
  const double along_y[3] = {0, 0, 10};  // seen along Y: (0,0) (10,0) (0,10)
  EXPECT_NEAR(distance_to_construction(1, p1, p2, along_y), std::sqrt(50.0), 1e-12);
}

TEST(CircleRadius, RandomMillimetreTriplesAgreeWithTheCircumradius) {
  // The fixed seed repeats the same triples on every run with a given standard library, so a
  // reported round can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> mm(-100.0, 100.0);
  for (int round = 0; round < 2000; round++) {
    double p[3][3];
    for (auto& point : p)
      for (double& c : point) c = mm(random);
    double expected = circumradius(p[0], p[1], p[2]);
    // The tolerance grows with the radius, because nearly collinear points give very large circles
    // whose absolute error is larger too.
    EXPECT_NEAR(distance_to_construction(-1, p[0], p[1], p[2]), expected, 1e-9 * expected) << "round " << round;
  }
}

// The member initialisers copy the input state and picked point before the constructor body
// changes anything. The vice mesh and the measured points are not saved; the destructor empties
// them.
struct MeasureGuard {
  ViewInputState input = g_view_input_state;
  PickedPoint picked = g_picked_point;
  MeasureGuard() {
    PartMesh& vice = g_machine_part_models.vice_meshes[0];
    vice.triangle_count = 1;  // something to measure on
    clear_measure_points();
    g_view_input_state.mouse_mode = kMouseMeasure;
  }
  ~MeasureGuard() {
    g_machine_part_models.vice_meshes[0] = PartMesh{};
    clear_measure_points();
    g_view_input_state = input;
    g_picked_point = picked;
  }
};

// Stands in for a click: the point is placed where picking would leave it, and add_measure_point
// takes it from there.
void measure(double x, double y, double z) {
  g_picked_point.point[0] = x, g_picked_point.point[1] = y, g_picked_point.point[2] = z;
  add_measure_point(nullptr);
}

TEST(MeasurePoints, StepsDistanceAndRadiiFromTheLastPoints) {
  MeasureGuard guard;
  // Points into the live results, so each check below sees the values of the latest measure call.
  const double* r = g_measure_results.results;
  measure(0, 0, 0);
  EXPECT_EQ(r[kMeasureDistance], 0.0);
  measure(10, 0, 0);
  EXPECT_EQ(r[kMeasureDx], 10.0);
  EXPECT_EQ(r[kMeasureDistance], 10.0);
  EXPECT_EQ(r[kMeasureRadiusSpace], 0.0) << "fewer than two earlier points";
  measure(0, 10, 5);
  EXPECT_EQ(r[kMeasureDx], -10.0);
  EXPECT_EQ(r[kMeasureDy], 10.0);
  EXPECT_EQ(r[kMeasureDz], 5.0);
  // The step from (10, 0, 0) is (-10, 10, 5), of length sqrt(225) = 15. The three points are those
  // of the first radius test, so the same radii are expected.
  EXPECT_DOUBLE_EQ(r[kMeasureDistance], 15.0);
  EXPECT_NEAR(r[kMeasureRadiusZ], std::sqrt(50.0), 1e-12);
  EXPECT_NEAR(r[kMeasureRadiusSpace], 7.5, 1e-12);
  EXPECT_EQ(g_measure_results.count, 3);
  EXPECT_EQ(g_measure_results.flags[2], 1);
}

TEST(MeasurePoints, TheTenThousandAndFirstPointIsNotStored) {
  MeasureGuard guard;
  MeasureResults& m = g_measure_results;
  // Setting the count directly leaves one free slot without adding thousands of points.
  m.count = kMaxMeasurePoints - 1;
  measure(1, 2, 3);
  EXPECT_EQ(m.count, kMaxMeasurePoints);
  EXPECT_EQ(m.points[kMaxMeasurePoints - 1][2], 3.0);
  double distance = m.results[kMeasureDistance];
  // Had this point been stored, the step from (1, 2, 3) would have made the distance 99.
  measure(100, 2, 3);
  EXPECT_EQ(m.count, kMaxMeasurePoints) << "not stored";
  EXPECT_EQ(m.results[kMeasureDistance], distance) << "the distance is not recomputed";
}

TEST(MeasurePoints, NothingIsStoredWithoutAWorkOrAVice) {
  MeasureGuard guard;
  // Takes away the triangle that the guard supplied, leaving no vice to measure on.
  g_machine_part_models.vice_meshes[0].triangle_count = 0;
  measure(1, 1, 1);
  EXPECT_EQ(g_measure_results.count, 0);
}

}  // namespace
