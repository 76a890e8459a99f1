// Segment-triangle and triangle-triangle crossings of the interference
// checks. Pure functions: this file owns no state.
#include "work_files/stl/triangle_intersections.h"

#include "work_files/stl/triangle_tests.h"

namespace {

// The crossing parameter s of the segment P -> Q with the plane when it lies
// in [0, 1]; `e` and `numerator` are n . (Q - P) and -(n . P + d) in the
// components the caller uses. Returns false for a parallel segment, one that
// ends short of the plane, or a non-finite parameter.
bool crossing_parameter(double e, double numerator, double* s) {
  if (e == 0) return false;
  double value = numerator / e;
  if (!(value >= 0 && value <= 1)) return false;
  *s = value;
  return true;
}

void point_on_segment(const double* p, const double* q, double s, double* x) {
  for (int axis = 0; axis < 3; axis++) x[axis] = p[axis] + s * (q[axis] - p[axis]);
}

// The two in-plane axes of a flat code 0, 1, 2.
constexpr int kFlatPlaneAxes[3][2] = {{1, 2}, {2, 0}, {0, 1}};

// Tests one edge P -> Q against `triangle` by its flat code.
int32_t edge_crosses(const double* triangle, const FacetBounds& bounds, const double* p, const double* q) {
  double x[3];
  int code = bounds.flat_code;
  if (code >= kFacetFlatX && code <= kFacetFlatZ) {
    return intersect_segment_with_flat_triangle(bounds.plane, triangle, code, kFlatPlaneAxes[code][0],
                                                kFlatPlaneAxes[code][1], p, q, x);
  }
  return intersect_segment_with_triangle(bounds.plane, triangle, p, q, x);
}

}  // namespace

int32_t intersect_segment_with_triangle(const double* plane, const double* triangle, const double* p,
                                        const double* q, double* x) {
  double e = 0, start = 0;
  for (int axis = 0; axis < 3; axis++) {
    e += plane[axis] * (q[axis] - p[axis]);
    start += plane[axis] * p[axis];
  }
  double s;
  if (!crossing_parameter(e, -(start + plane[3]), &s)) return 0;
  point_on_segment(p, q, s, x);
  return point_in_triangle_3d(triangle, x) > 0 ? 1 : 0;
}

int32_t intersect_segment_with_flat_triangle(const double* plane, const double* triangle, int k, int i, int j,
                                             const double* p, const double* q, double* x) {
  if (k < 0 || k > 2) return 0;
  double e = plane[k] * (q[k] - p[k]);
  double s;
  if (!crossing_parameter(e, -(plane[k] * p[k] + plane[3]), &s)) return 0;
  point_on_segment(p, q, s, x);
  return point_in_triangle_2d(triangle, x, i, j) > 0 ? 1 : 0;
}

int32_t intersect_triangle_edges(const double* triangle, const FacetBounds& bounds, const double* edges_triangle) {
  for (int edge = 0; edge < 3; edge++) {
    const double* p = edges_triangle + 3 * edge;
    const double* q = edges_triangle + 3 * ((edge + 1) % 3);
    if (edge_crosses(triangle, bounds, p, q)) return 1;
  }
  return 0;
}

int32_t intersect_triangle_pair(const double* part_triangle, const FacetBounds& part_bounds,
                                const double* head_triangle, const FacetBounds& head_bounds) {
  if (intersect_triangle_edges(part_triangle, part_bounds, head_triangle)) return 1;
  return intersect_triangle_edges(head_triangle, head_bounds, part_triangle);
}

int32_t intersect_triangles(const double* part_triangle, const FacetBounds& part_bounds, const double* head_triangle) {
  if (intersect_triangle_edges(part_triangle, part_bounds, head_triangle)) return 1;
  FacetBounds head_bounds;
  compute_triangle_facet_bounds(head_triangle, &head_bounds);
  return intersect_triangle_edges(head_triangle, head_bounds, part_triangle);
}

void compute_triangle_facet_bounds(const double* triangle, FacetBounds* bounds) {
  StlFacet facet{};
  for (int i = 0; i < 9; i++) facet.vertices[i] = triangle[i];
  compute_facet_bounds(1, &facet, bounds);
}
