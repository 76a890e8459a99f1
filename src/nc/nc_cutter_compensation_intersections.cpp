// The plane geometry of cutter radius compensation: crossings of lines and
// arcs, arc parameters and sweeps. Pure functions; no state.
#include "nc/nc_cutter_compensation_intersections.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// How far beyond 0 and 1 a parameter may lie and still count as on the
// element (rounding of a crossing at an end point), then taken as 0 or 1.
constexpr double kParameterTolerance = 1e-9;

bool is_arc(int32_t type) { return type == kPathClockwiseArc || type == kPathCounterClockwiseArc; }

// Takes `*parameter` onto the element: true (clamped to 0..1) when it lies
// within the tolerance, false otherwise.
bool on_element(double* parameter) {
  // The range test is negated so that a NaN parameter, for which both comparisons are false, is
  // rejected instead of slipping through.
  if (!(*parameter >= -kParameterTolerance && *parameter <= 1.0 + kParameterTolerance)) return false;
  if (*parameter < 0.0) *parameter = 0.0;
  if (*parameter > 1.0) *parameter = 1.0;
  return true;
}

// A crossing before the filter: the plane point with its parameters.
struct Candidate {
  // Coordinates along the plane's first and second axes, shared by both elements; only the normal
  // coordinates below can differ between them.
  double a = 0.0;
  double b = 0.0;
  double parameter_1 = 0.0;
  double parameter_2 = 0.0;
  double normal_1 = 0.0;
  double normal_2 = 0.0;
};

// Interpolates the normal axis linearly. An arc's parameter goes by angle, so on a helix the
// height grows in proportion to the angle turned: from 0 to 4, parameter 0.25 gives 1.
double normal_along(const PathElement& element, double parameter, const PlaneAxes& axes) {
  int32_t n = axes.normal;
  return element.start[n] + parameter * (element.end[n] - element.start[n]);
}

void store_point(double* point, double a, double b, double normal, const PlaneAxes& axes) {
  point[axes.first] = a;
  point[axes.second] = b;
  point[axes.normal] = normal;
}

// Keeps the candidates that lie on both elements and fills `*out`.
int32_t keep_candidates(Candidate* candidates, int32_t candidate_count, const PlaneAxes& axes, PathIntersection* out) {
  int32_t count = 0;
  for (int32_t k = 0; k < candidate_count; k++) {
    // A copy, so that clamping changes only what goes to the result and not the caller's
    // candidate.
    Candidate c = candidates[k];
    if (!on_element(&c.parameter_1) || !on_element(&c.parameter_2)) continue;
    // A line touching a circle, or two circles touching, yields the same point twice; this keeps
    // one. The parameters compared are already clamped.
    if (count == 1 && std::fabs(c.parameter_1 - out->parameters_1[0]) <= kParameterTolerance) continue;
    out->parameters_1[count] = c.parameter_1;
    out->parameters_2[count] = c.parameter_2;
    store_point(out->points_1[count], c.a, c.b, c.normal_1, axes);
    store_point(out->points_2[count], c.a, c.b, c.normal_2, axes);
    count++;
  }
  out->count = count;
  out->status = count > 0 ? kIntersectionFound : kIntersectionOutside;
  return out->status;
}

int32_t intersect_line_line(const PathElement& p, const PathElement& q, const PlaneAxes& axes, PathIntersection* out) {
  int32_t a = axes.first;
  int32_t b = axes.second;
  double dpa = p.end[a] - p.start[a];
  double dpb = p.end[b] - p.start[b];
  double dqa = q.end[a] - q.start[a];
  double dqb = q.end[b] - q.start[b];
  double wa = q.start[a] - p.start[a];
  double wb = q.start[b] - p.start[b];
  // Cross product of the two directions. It is 0 for parallel lines and for a line of no length,
  // and both would make the division below impossible.
  double h = dqb * dpa - dqa * dpb;
  if (h == 0.0) {
    out->status = kIntersectionDegenerate;
    return out->status;
  }
  // Solves p.start + t * dp = q.start + s * dq for t. With p from (0,0) to (10,0) and q from
  // (4,-2) to (4,6), h is 80 and t is 32 / 80 = 0.4, which gives the point (4,0); s is then 2 / 8
  // = 0.25.
  double t = (wa * dqb - wb * dqa) / h;
  double point_a = p.start[a] + t * dpa;
  double point_b = p.start[b] + t * dpb;
  // Divides by the larger component of q, which cannot be 0 here because h is not 0; an
  // axis-parallel line has one component that is.
  double s = std::fabs(dqa) >= std::fabs(dqb) ? (point_a - q.start[a]) / dqa : (point_b - q.start[b]) / dqb;
  out->count = 1;
  out->parameters_1[0] = t;
  out->parameters_2[0] = s;
  store_point(out->points_1[0], point_a, point_b, normal_along(p, t, axes), axes);
  store_point(out->points_2[0], point_a, point_b, normal_along(q, s, axes), axes);
  bool inside = on_element(&out->parameters_1[0]) && on_element(&out->parameters_2[0]);
  out->status = inside ? kIntersectionFound : kIntersectionOutside;
  return out->status;
}

// The line `line` with the arc `arc`; the parameters come out in that order.
int32_t intersect_line_arc(const PathElement& line, const PathElement& arc, const PlaneAxes& axes,
                           PathIntersection* out) {
  int32_t a = axes.first;
  int32_t b = axes.second;
  out->count = 0;
  out->status = kIntersectionFound;
  if (arc.radius == 0.0) return out->status;
  double da = line.end[a] - line.start[a];
  double db = line.end[b] - line.start[b];
  double length = std::sqrt(da * da + db * db);
  if (length == 0.0) {
    out->status = kIntersectionDegenerate;
    return out->status;
  }
  double ua = da / length;
  double ub = db / length;
  // Projects the arc centre onto the line; the foot is the point of the line nearest the centre,
  // and the crossings lie half a chord either side of it. For a line from (0,0) to (10,0) and a
  // centre (4,3) with radius 5, the foot is (4,0), the half chord is 4 and the crossings are at 0
  // and 8, parameters 0 and 0.8.
  double along = (arc.centre[a] - line.start[a]) * ua + (arc.centre[b] - line.start[b]) * ub;
  double foot_a = line.start[a] + along * ua;
  double foot_b = line.start[b] + along * ub;
  double off_a = arc.centre[a] - foot_a;
  double off_b = arc.centre[b] - foot_b;
  double distance_squared = off_a * off_a + off_b * off_b;
  double radius_squared = arc.radius * arc.radius;
  // The line misses the circle. Leaving here with count 0 also keeps the square root below from a
  // negative argument.
  if (distance_squared > radius_squared) return out->status;
  double half_chord = std::sqrt(radius_squared - distance_squared);
  Candidate candidates[2];
  int32_t candidate_count = 0;
  for (int k = 0; k < 2; k++) {
    double sign = k == 0 ? -1.0 : 1.0;
    Candidate c;
    c.a = foot_a + sign * half_chord * ua;
    c.b = foot_b + sign * half_chord * ub;
    c.parameter_1 = std::fabs(da) >= std::fabs(db) ? (c.a - line.start[a]) / da : (c.b - line.start[b]) / db;
    if (!on_element(&c.parameter_1)) continue;
    // A tangent line has a half chord of 0, so both signs give one point; the second is dropped.
    if (candidate_count == 1 && std::fabs(c.parameter_1 - candidates[0].parameter_1) <= kParameterTolerance) continue;
    // The normal coordinate can be 0 here because arc_parameter_of_point reads only the two plane
    // axes.
    double point[3] = {};
    store_point(point, c.a, c.b, 0.0, axes);
    c.parameter_2 = arc_parameter_of_point(arc, point, axes);
    c.normal_1 = normal_along(line, c.parameter_1, axes);
    candidates[candidate_count++] = c;
  }
  if (candidate_count == 0) {
    out->status = kIntersectionOutside;
    return out->status;
  }
  // The arc parameter is not clamped yet, so a point off the arc gets an extrapolated height;
  // keep_candidates then drops that candidate.
  for (int32_t k = 0; k < candidate_count; k++) {
    double parameter = candidates[k].parameter_2;
    candidates[k].normal_2 = normal_along(arc, parameter, axes);
  }
  return keep_candidates(candidates, candidate_count, axes, out);
}

void swap_roles(PathIntersection* out) {
  // Both slots are swapped whatever the count is; an unused one holds zeros on both sides.
  for (int32_t k = 0; k < 2; k++) {
    double parameter = out->parameters_1[k];
    out->parameters_1[k] = out->parameters_2[k];
    out->parameters_2[k] = parameter;
    for (int axis = 0; axis < 3; axis++) {
      double value = out->points_1[k][axis];
      out->points_1[k][axis] = out->points_2[k][axis];
      out->points_2[k][axis] = value;
    }
  }
}

int32_t intersect_arc_arc(const PathElement& first, const PathElement& second, const PlaneAxes& axes,
                          PathIntersection* out) {
  int32_t a = axes.first;
  int32_t b = axes.second;
  out->count = 0;
  out->status = kIntersectionFound;
  double r1 = first.radius;
  double r2 = second.radius;
  if (r1 == 0.0 || r2 == 0.0) return out->status;
  double ca = second.centre[a] - first.centre[a];
  double cb = second.centre[b] - first.centre[b];
  double d = std::sqrt(ca * ca + cb * cb);
  // The centre distance is a divisor below, so a common centre must leave here. Circles that just
  // touch from outside (r1 + r2 equal to d) go on.
  if (d == 0.0 || r1 + r2 < d) {
    out->status = kIntersectionDegenerate;
    return out->status;
  }
  // Distance from the first centre, towards the second, to the chord through both crossings. With
  // both radii 5 and centres (0,0) and (8,0) it is 64 / 16 = 4, h is 3 and the crossings are (4,3)
  // and (4,-3).
  double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
  // One circle lies inside the other: radii 5 and 1 with centres 2 apart give 28 / 4 = 7, beyond
  // the first radius. The count stays 0.
  if (along * along > r1 * r1) return out->status;
  double h = std::sqrt(r1 * r1 - along * along);
  double foot_a = first.centre[a] + along / d * ca;
  double foot_b = first.centre[b] + along / d * cb;
  Candidate candidates[2];
  for (int k = 0; k < 2; k++) {
    double sign = k == 0 ? 1.0 : -1.0;
    Candidate& c = candidates[k];
    // (-cb, ca) / d is the centre line turned a quarter turn counter-clockwise, so the first
    // candidate lies to the left of the way from the first centre to the second.
    c.a = foot_a + sign * h / d * -cb;
    c.b = foot_b + sign * h / d * ca;
    double point[3] = {};
    store_point(point, c.a, c.b, 0.0, axes);
    c.parameter_1 = arc_parameter_of_point(first, point, axes);
    c.parameter_2 = arc_parameter_of_point(second, point, axes);
    c.normal_1 = normal_along(first, c.parameter_1, axes);
    c.normal_2 = normal_along(second, c.parameter_2, axes);
  }
  return keep_candidates(candidates, 2, axes, out);
}

}  // namespace

double arc_sweep_between(int32_t type, const double* start_vector, const double* end_vector) {
  double start_length = std::sqrt(start_vector[0] * start_vector[0] + start_vector[1] * start_vector[1]);
  double end_length = std::sqrt(end_vector[0] * end_vector[0] + end_vector[1] * end_vector[1]);
  if (start_length == 0.0 || end_length == 0.0) return 2.0 * kPi;
  double dot = (start_vector[0] * end_vector[0] + start_vector[1] * end_vector[1]) / (start_length * end_length);
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  if (dot > 1.0) dot = 1.0;
  if (dot < -1.0) dot = -1.0;
  double angle = std::acos(dot);
  double cross = start_vector[0] * end_vector[1] - start_vector[1] * end_vector[0];
  bool clockwise = type == kPathClockwiseArc;
  // acos gives only the smaller angle, 0 to pi; the sign of the cross product tells which way
  // round it lies. From (1,0) to (0,1) the cross product is 1, so a counter-clockwise arc keeps pi
  // / 2 and a clockwise one gets 3 pi / 2.
  if ((clockwise && cross > 0.0) || (!clockwise && cross < 0.0)) angle = 2.0 * kPi - angle;
  // Equal directions mean a full circle, not an empty arc; this also keeps the sweep usable as a
  // divisor.
  if (angle <= 0.0) angle = 2.0 * kPi;
  return angle;
}

double arc_parameter_of_point(const PathElement& arc, const double* point, const PlaneAxes& axes) {
  int32_t a = axes.first;
  int32_t b = axes.second;
  double start_vector[2] = {arc.start[a] - arc.centre[a], arc.start[b] - arc.centre[b]};
  double end_vector[2] = {arc.end[a] - arc.centre[a], arc.end[b] - arc.centre[b]};
  double point_vector[2] = {point[a] - arc.centre[a], point[b] - arc.centre[b]};
  double sweep = arc_sweep_between(arc.type, start_vector, end_vector);
  double angle = arc_sweep_between(arc.type, start_vector, point_vector);
  double parameter = angle / sweep;
  // Points in the half of the left-out part that is nearer the start count backwards from it. On a
  // quarter arc the limit is 2.5: a point 10 degrees before the start measures 350 / 90 = 3.89 and
  // becomes -0.11. A point at the start itself measures 4 and becomes 0.
  if (parameter > 0.5 + kPi / sweep) parameter -= 2.0 * kPi / sweep;
  return parameter;
}

int32_t intersect_path_elements(const PathElement& first, const PathElement& second, const PlaneAxes& axes,
                                PathIntersection* out) {
  *out = PathIntersection{};
  bool first_arc = is_arc(first.type);
  bool second_arc = is_arc(second.type);
  if (!first_arc && !second_arc) return intersect_line_line(first, second, axes, out);
  if (first_arc && second_arc) return intersect_arc_arc(first, second, axes, out);
  if (!first_arc) return intersect_line_arc(first, second, axes, out);
  // The line-arc routine expects the line first, so the elements are passed in reverse and the
  // results swapped back to the caller's order.
  int32_t status = intersect_line_arc(second, first, axes, out);
  swap_roles(out);
  return status;
}
