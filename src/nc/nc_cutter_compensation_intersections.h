// The plane geometry of cutter radius compensation: where two offset path
// elements (lines and arcs) cross, the parameter of a point along an arc, and
// the sweep of an arc from its end vectors. Pure functions; no state.
#pragma once

#include <cstdint>

// Element kinds of a path element.
inline constexpr int32_t kPathLine = 1;
inline constexpr int32_t kPathClockwiseArc = 2;
inline constexpr int32_t kPathCounterClockwiseArc = 3;

// Intersection statuses.
inline constexpr int32_t kIntersectionFound = 0;
inline constexpr int32_t kIntersectionOutside = -1;    // none within both elements
inline constexpr int32_t kIntersectionDegenerate = -2; // parallel lines, one centre, circles apart

// One element of the offset path: X, Y, Z points; the centre and radius
// are read for arcs only.
struct PathElement {
  int32_t type = kPathLine;
  double start[3] = {};
  double end[3] = {};
  double centre[3] = {};
  double radius = 0.0;
};

// The crossings found: `count` points (0 to 2), each with its parameter
// along the first and the second element (0 at the start, 1 at the end) and
// the point as it lies on each (they differ only in the normal coordinate).
struct PathIntersection {
  int32_t count = 0;
  double parameters_1[2] = {};
  double parameters_2[2] = {};
  double points_1[2][3] = {};
  double points_2[2][3] = {};
  int32_t status = kIntersectionFound;
};

// The plane: the first, second and normal axis indices (0 to 2, distinct).
struct PlaneAxes {
  int32_t first = 0;
  int32_t second = 1;
  int32_t normal = 2;
};

// Intersects `first` with `second` in the plane `axes`, by their kinds: line
// with line, line with arc (either order) or arc with arc. Fills `*out`.
// Returns the status, also left in out->status: kIntersectionFound (out->count
// may still be 0: a radius 0, a line that misses the circle, circles inside
// one another), kIntersectionOutside (crossings exist but none lies within
// both elements; count 0) or kIntersectionDegenerate (parallel lines, a line
// of no length in the plane, arcs about one centre, circles apart). A count
// of 2 becomes 1 when both crossings have the same parameter on the first
// element.
int32_t intersect_path_elements(const PathElement& first, const PathElement& second, const PlaneAxes& axes,
                                PathIntersection* out);

// The sweep of an arc of kind `type` (2 or 3) from its start vector to its
// end vector (from the centre, in the plane; components first and second),
// in radians, measured in the arc's direction: above 0 and at most 2 pi,
// 2 pi when both vectors point the same way. A zero vector gives 2 pi.
double arc_sweep_between(int32_t type, const double* start_vector, const double* end_vector);

// The parameter of `point` along the arc `arc` (0 at its start, 1 at its
// end, by angle), a point in the start direction being 0; parameters beyond
// the half-way point of the part of the circle the arc leaves out come out
// negative.
double arc_parameter_of_point(const PathElement& arc, const double* point, const PlaneAxes& axes);
