// The corners of cutter radius compensation. Stateless; writes the cycle and
// corner queue, the move and the next element's offset snapshot.
#include "nc/nc_cutter_compensation_corners.h"

#include <cmath>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_cutter_compensation_alarm.h"
#include "nc/nc_cutter_compensation_offset.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_rotary_route.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSamePointSum = 0.001;     // tangent corner ends taken as one
constexpr double kAlarmMismatch = 0.01;     // a larger gap of an inside corner is an alarm

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

PlaneAxes plane_axes() {
  const NcModalState& m = g_nc_modal_state;
  PlaneAxes axes;
  axes.first = m.first_axis;
  axes.second = m.second_axis;
  axes.normal = m.normal_axis;
  return axes;
}

// Appends the row (a linear move to `point`). Returns false when full.
bool append_row(const double* point) { return queue_cycle_row(point, kMotionLinear, nullptr) == 1; }

// The centre comes from the programmed element, as the caller passes it separately from the offset
// points. `at_end` selects the radius on the corner's side: the end radius for the element before
// the corner, the start radius for the one after it.
PathElement element_of(const ElementSnapshot& offset, const double* centre, bool at_end) {
  PathElement element;
  element.type = is_arc(offset.motion_type) ? offset.motion_type : kPathLine;
  for (int k = 0; k < 3; k++) {
    element.start[k] = offset.start[k];
    element.end[k] = offset.end[k];
    element.centre[k] = centre[k];
  }
  element.radius = at_end ? offset.end_radius : offset.start_radius;
  return element;
}

// The unit vector and radius of `point` about `centre` in the plane.
void radial_of(const double* point, const double* centre, const PlaneAxes& axes, double* unit, double* radius) {
  double va = point[axes.first] - centre[axes.first];
  double vb = point[axes.second] - centre[axes.second];
  double length = std::sqrt(va * va + vb * vb);
  *radius = length;
  for (int k = 0; k < 3; k++) unit[k] = 0.0;
  // A point on the centre has no direction: the unit vector stays zero and the division is
  // avoided.
  if (length <= 0.0) return;
  unit[axes.first] = va / length;
  unit[axes.second] = vb / length;
}

// Compares rounded increments, so a difference that vanishes in the rounding does not count as a
// gap.
bool same_counts(const double* p, const double* q, int32_t axis) {
  return quantize_to_increment(p[axis]) == quantize_to_increment(q[axis]);
}

// Trims the returned move (the previous element) to end, and B to start, at
// the crossing found.
void trim_to_crossing(const PathIntersection& crossing, const PlaneAxes& axes) {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  NcMove& move = g_nc_move;
  for (int k = 0; k < 3; k++) move.end[k] = crossing.points_1[0][k];
  if (is_arc(move.motion_type)) {
    // The parameter is the fraction of the element travelled up to the crossing. At 0.75 the
    // previous arc keeps three quarters of its sweep and length; its end vector and radius are
    // then taken from the new end.
    double t = crossing.parameters_1[0];
    move.sweep *= t;
    move.arc_length *= t;
    radial_of(move.end, move.arc_centre, axes, move.end_unit_vector, &move.end_radius);
  }
  ElementSnapshot& next = s.current_offset;
  for (int k = 0; k < 3; k++) next.start[k] = crossing.points_2[0][k];
  if (is_arc(next.motion_type)) {
    double t = crossing.parameters_2[0];
    // The next element loses the part before the crossing, so a parameter of 0.25 leaves 0.75 of
    // its sweep and length.
    next.sweep *= 1.0 - t;
    next.arc_length *= 1.0 - t;
    radial_of(next.start, s.current.arc_centre, axes, next.start_unit_vector, &next.start_radius);
  }
}

// Two crossings on both elements (a line that is a chord of the offset
// circle, two arcs crossing twice): the corner is the one nearest the end of
// the previous element; the loop between the two is cut off.
void take_crossing_nearest_the_corner(PathIntersection* crossing) {
  // The larger parameter on the previous element lies nearer its end: of 0.3 and 0.8, 0.8 is kept.
  // Both parameters and both points move together, so that slot 0 describes a single crossing.
  if (crossing->parameters_1[1] > crossing->parameters_1[0]) {
    crossing->parameters_1[0] = crossing->parameters_1[1];
    crossing->parameters_2[0] = crossing->parameters_2[1];
    for (int k = 0; k < 3; k++) {
      crossing->points_1[0][k] = crossing->points_1[1][k];
      crossing->points_2[0][k] = crossing->points_2[1][k];
    }
  }
  crossing->count = 1;
}

void join_inside_corner(const PlaneAxes& axes) {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  const double* p0 = g_nc_move.end;
  const double* p1 = s.current_offset.start;
  // The offset ends already meet, so there is nothing to trim and no row to add.
  if (same_counts(p0, p1, axes.first) && same_counts(p0, p1, axes.second)) return;
  PathElement previous = element_of(s.previous_offset, s.previous.arc_centre, true);
  PathElement next = element_of(s.current_offset, s.current.arc_centre, false);
  PathIntersection crossing;
  int32_t status = intersect_path_elements(previous, next, axes, &crossing);
  if (crossing.count == 2 && status == kIntersectionFound) take_crossing_nearest_the_corner(&crossing);
  if (crossing.count == 1 && status == kIntersectionFound) {
    trim_to_crossing(crossing, axes);
    return;
  }
  double gap_a = std::fabs(p0[axes.first] - p1[axes.first]);
  double gap_b = std::fabs(p0[axes.second] - p1[axes.second]);
  // Without a usable crossing neither element is trimmed; a straight row bridges the gap, even one
  // too small for the alarm.
  append_row(p1);
  const ControllerSettings& settings = g_controller_settings;
  // One axis is enough: a gap of 0.02 in one counts, 0.005 in both does not.
  bool mismatch = gap_a > kAlarmMismatch || gap_b > kAlarmMismatch;
  if (mismatch && settings.radius_offset_check && !g_nc_consumer_positions.check_run) {
    write_radius_offset_alarm(g_nc_modal_state.signed_radius);
  }
}

void join_outside_corner(int32_t corner_arc, int32_t depth_queued, double queued_depth, const PlaneAxes& axes) {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  double r = g_nc_modal_state.signed_radius;
  TangentCorner corner;
  // The sign of the radius gives the direction around the corner; its size alone is the arc's
  // radius.
  corner.direction = r > 0.0 ? kMotionClockwiseArc : kMotionCounterClockwiseArc;
  for (int k = 0; k < 3; k++) {
    corner.from[k] = g_nc_move.end[k];
    corner.to[k] = s.current_offset.start[k];
    // The corner turns about the programmed end of the previous element, which both offset ends
    // surround at the radius distance.
    corner.centre[k] = s.previous.end[k];
  }
  corner.radius = std::fabs(r);
  if (corner_arc) {
    queue_cycle_row(corner.to, corner.direction, corner.centre);
    return;
  }
  NcMoveQueues& q = g_nc_move_queues;
  // Taken before the points are appended, so that the queued depth is written only to this
  // corner's rows and not to rows already waiting.
  int32_t first_row = q.cycle_count;
  append_arc_tangent_points(corner, axes);
  if (!depth_queued) return;
  for (int32_t row = first_row; row < q.cycle_count; row++) q.cycle_rows[row].point[axes.normal] = queued_depth;
}

}  // namespace

// Replaces the arc by straight rows along the tangents at its two ends, finishing at `to`: one row
// when the ends coincide, two up to a quarter turn, normally three beyond it. Returns the number
// of rows appended, or -1 when the queue refuses one; rows appended before that stay queued.
int32_t append_arc_tangent_points(const TangentCorner& corner, const PlaneAxes& axes) {
  int32_t a = axes.first;
  int32_t b = axes.second;
  const double* p0 = corner.from;
  const double* p1 = corner.to;
  int32_t appended = 0;
  auto append = [&](const double* point) {
    if (!append_row(point)) return false;
    appended++;
    return true;
  };
  double ua = p0[a] - corner.centre[a];
  double ub = p0[b] - corner.centre[b];
  double va = p1[a] - corner.centre[a];
  double vb = p1[b] - corner.centre[b];
  double radius_squared = corner.radius * corner.radius;
  // The dot product over the squared radius is the cosine of the angle between the end radii. A
  // zero radius gives 1, which leads to the single row below.
  double cosine = radius_squared > 0.0 ? (ua * va + ub * vb) / radius_squared : 1.0;
  bool near = std::fabs(p0[a] - p1[a]) + std::fabs(p0[b] - p1[b]) < kSamePointSum;
  if (near || cosine >= 1.0) return append(p1) ? appended : -1;
  // Rounding can push the cosine slightly below -1, where acos has no result.
  double angle = std::acos(cosine < -1.0 ? -1.0 : cosine);
  // acos gives only the shorter angle, and the cross product tells which way it turns.
  // Counter-clockwise from (1,0) to (0,-1) the cross product is -1, so 90 degrees becomes 270.
  double cross = ua * vb - ub * va;
  bool clockwise = corner.direction == kMotionClockwiseArc;
  if ((!clockwise && cross < 0.0) || (clockwise && cross > 0.0)) angle = 2.0 * kPi - angle;
  // The tangents are the end radii turned by 90 degrees in the direction of travel, so each is one
  // radius long.
  double t0a = clockwise ? ub : -ub;
  double t0b = clockwise ? -ua : ua;
  double t1a = clockwise ? vb : -vb;
  double t1b = clockwise ? -va : va;
  double point[3];
  for (int k = 0; k < 3; k++) point[k] = p0[k];
  // Past a quarter turn the tangents' crossing moves far out or does not exist, so each tangent is
  // followed for one radius instead. A counter-clockwise half turn of radius 5 from (5,0) to
  // (-5,0) passes (5,5) and (-5,5).
  if (angle > kPi / 2.0) {
    point[a] = p0[a] + t0a;
    point[b] = p0[b] + t0b;
    if (!append(point)) return -1;
    double second[3];
    for (int k = 0; k < 3; k++) second[k] = p1[k];
    second[a] = p1[a] - t1a;
    second[b] = p1[b] - t1b;
    // Skips the second point when it coincides with the first, which would make a row without
    // movement.
    if ((second[a] != point[a] || second[b] != point[b]) && !append(second)) return -1;
  } else {
    // The tangents cross at tan(angle / 2) radii from either end. For a quarter turn from (5,0) to
    // (0,5) the factor is 1 and the point is (5,5).
    double factor = std::tan(angle / 2.0);
    point[a] = p0[a] + factor * t0a;
    point[b] = p0[b] + factor * t0b;
    if (!append(point)) return -1;
  }
  return append(p1) ? appended : -1;
}

// Expects the previous element in `g_nc_move` and the next in the current offset snapshot. An
// outside corner only adds rows between them, while an inside corner may shorten both; the queued
// depth matters only outside.
void join_offset_elements(int32_t depth_queued, double queued_depth) {
  NcModalState& m = g_nc_modal_state;
  PlaneAxes axes = plane_axes();
  update_compensation_side_flag();
  int32_t corner_arc = m.corner_arc_request;
  // Cleared before the corner type is tested, so a request lasts for one corner and is used up by
  // an inside corner too.
  m.corner_arc_request = 0;
  if (g_lookahead_snapshots.outside_corner) {
    join_outside_corner(corner_arc, depth_queued, queued_depth, axes);
  } else {
    join_inside_corner(axes);
  }
}
