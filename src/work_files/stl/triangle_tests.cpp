// Triangle planes and boxes, facet bounds and the angle-sum point-in-triangle
// tests. Pure functions: this file owns no state.
#include "work_files/stl/triangle_tests.h"

#include <algorithm>
#include <cmath>

#include "work_model/geometry.h"

namespace {

// A point this close to a vertex lies on it.
constexpr double kVertexTolerance = 0.01;
// Directions to two vertices whose cosine is below this are opposite: the
// point lies on the edge between them.
constexpr double kOppositeCosine = -0.999999;
// The subtended angles add up to a full turn (2 pi) only for a point inside.
constexpr double kFullTurnThreshold = 6;
constexpr double kBoxSearchStart = 1e12;

double clamp_cosine(double c) { return std::clamp(c, -1.0, 1.0); }

// The angle `angle` negated when `cross` has the sign opposite to `reference`.
double signed_angle(double angle, double cross, double reference) {
  bool opposite = (reference > 0 && cross < 0) || (reference < 0 && cross > 0);
  return opposite ? -angle : angle;
}

// The unit directions from the point to the three vertices, `dimension`
// components each, and the angles between them. Returns kPointOnVertex or
// kPointOnEdge when that decides, else -1 with the angles a01, a12, a20.
template <int dimension>
int directions_and_angles(const double (*d)[3], double* angles) {
  double cosines[3];
  for (int k = 0; k < 3; k++) {
    const double* a = d[k];
    const double* b = d[(k + 1) % 3];
    double dot = 0;
    for (int i = 0; i < dimension; i++) dot += a[i] * b[i];
    cosines[k] = clamp_cosine(dot);
  }
  for (int k = 0; k < 3; k++) {
    if (cosines[k] < kOppositeCosine) return kPointOnEdge;
  }
  for (int k = 0; k < 3; k++) angles[k] = std::acos(cosines[k]);
  return -1;
}

// Normalises d[k] (with `dimension` used components); returns false when the
// vector is shorter than the vertex tolerance.
template <int dimension>
bool normalise_direction(double* d) {
  double squared = 0;
  for (int i = 0; i < dimension; i++) squared += d[i] * d[i];
  double length = std::sqrt(squared);
  if (length < kVertexTolerance) return false;
  for (int i = 0; i < dimension; i++) d[i] /= length;
  return true;
}

// The signed angle sum in the projection whose cross products of consecutive
// directions are c01, c12, c20 (c01 not 0).
double signed_angle_sum(const double* angles, double c01, double c12, double c20) {
  return angles[0] + signed_angle(angles[1], c12, c01) + signed_angle(angles[2], c20, c01);
}

// The component `axis` of a x b.
double cross_component(const double* a, const double* b, int axis) {
  int i = (axis + 1) % 3;
  int j = (axis + 2) % 3;
  return a[i] * b[j] - a[j] * b[i];
}

}  // namespace

int compute_triangle_plane(const double* triangle, double* plane) {
  const double* k = triangle;
  double edge1[3], edge2[3], normal[3];
  vec3_sub(triangle + 3, k, edge1);
  vec3_sub(triangle + 6, k, edge2);
  vec3_cross(edge1, edge2, normal);
  double length = vec3_length(normal);
  if (!(length > 0) || !std::isfinite(length)) {
    plane[0] = plane[1] = plane[2] = plane[3] = 0;
    return 0;
  }
  for (int i = 0; i < 3; i++) plane[i] = normal[i] / length;
  plane[3] = -vec3_dot(plane, k);
  bool negate = plane[0] < 0 || (plane[0] == 0 && plane[1] < 0) || (plane[0] == 0 && plane[1] == 0 && plane[2] < 0);
  if (negate) {
    for (int i = 0; i < 4; i++) plane[i] = -plane[i];
  }
  return 1;
}

void compute_triangle_bounds(const double* triangle, double* min, double* max) {
  for (int axis = 0; axis < 3; axis++) {
    min[axis] = kBoxSearchStart;
    max[axis] = -kBoxSearchStart;
    for (int v = 0; v < 3; v++) {
      double value = triangle[3 * v + axis];
      if (value < min[axis]) min[axis] = value;
      if (value > max[axis]) max[axis] = value;
    }
  }
}

void compute_facet_bounds(int64_t count, const StlFacet* facets, FacetBounds* bounds) {
  for (int64_t f = 0; f < count; f++) {
    const double* v = facets[f].vertices;
    FacetBounds& b = bounds[f];
    static const int32_t kFlatCodes[3] = {kFacetFlatX, kFacetFlatY, kFacetFlatZ};
    b.flat_code = kFacetGeneral;
    for (int axis = 0; axis < 3; axis++) {
      if (v[axis] == v[3 + axis] && v[axis] == v[6 + axis]) {
        b.flat_code = kFlatCodes[axis];
        break;
      }
    }
    b.unused = 0;
    compute_triangle_plane(v, b.plane);
    for (int axis = 0; axis < 3; axis++) {
      b.min[axis] = std::min({v[axis], v[3 + axis], v[6 + axis]});
      b.max[axis] = std::max({v[axis], v[3 + axis], v[6 + axis]});
    }
  }
}

int point_in_triangle_3d(const double* triangle, const double* point) {
  double d[3][3];
  for (int k = 0; k < 3; k++) {
    vec3_sub(triangle + 3 * k, point, d[k]);
    if (!normalise_direction<3>(d[k])) return kPointOnVertex;
  }
  double angles[3];
  int decided = directions_and_angles<3>(d, angles);
  if (decided >= 0) return decided;
  // The first projection, in the order z, x, y, in which d0 x d1 has a real
  // component decides. A component that is only rounding noise against the
  // whole cross product (a facet standing perpendicular to that projection
  // plane) carries signs that say nothing, so that projection is passed over
  // rather than trusted: an exact 0 alone would miss upright walls that are
  // not aligned with an axis.
  static const int kProjectionAxes[3] = {2, 0, 1};
  static const int kInsideCodes[3] = {kPointInsideByZ, kPointInsideByX, kPointInsideByY};
  double cross[3];
  vec3_cross(d[0], d[1], cross);
  double noise = 1e-9 * vec3_length(cross);
  for (int p = 0; p < 3; p++) {
    int axis = kProjectionAxes[p];
    double c01 = cross[axis];
    if (c01 == 0 || std::fabs(c01) <= noise) continue;
    double c12 = cross_component(d[1], d[2], axis);
    double c20 = cross_component(d[2], d[0], axis);
    if (std::fabs(signed_angle_sum(angles, c01, c12, c20)) > kFullTurnThreshold) return kInsideCodes[p];
    return kPointOutsideTriangle;
  }
  return kPointOutsideTriangle;
}

int point_in_triangle_2d(const double* triangle, const double* point, int axis_i, int axis_j) {
  if (axis_i < 0 || axis_i > 2 || axis_j < 0 || axis_j > 2) return kPointOutsideTriangle;
  double d[3][3] = {};
  for (int k = 0; k < 3; k++) {
    d[k][0] = triangle[3 * k + axis_i] - point[axis_i];
    d[k][1] = triangle[3 * k + axis_j] - point[axis_j];
    if (!normalise_direction<2>(d[k])) return kPointOnVertex;
  }
  double angles[3];
  int decided = directions_and_angles<2>(d, angles);
  if (decided >= 0) return decided;
  double c01 = d[0][0] * d[1][1] - d[0][1] * d[1][0];
  if (c01 == 0) return kPointOutsideTriangle;
  double c12 = d[1][0] * d[2][1] - d[1][1] * d[2][0];
  double c20 = d[2][0] * d[0][1] - d[2][1] * d[0][0];
  if (std::fabs(signed_angle_sum(angles, c01, c12, c20)) > kFullTurnThreshold) return kPointInsideByZ;
  return kPointOutsideTriangle;
}
