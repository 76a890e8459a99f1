// Offsetting one element of cutter radius compensation, and the corner side.
// Stateless.
#include "nc/nc_cutter_compensation_offset.h"

#include <cmath>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_rotary_route.h"
#include "nc/nc_run_status.h"

namespace {

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

// Lines: the offset vector o = (-r/L d.b, r/L d.a) in single precision.
void offset_line(int32_t mode, ElementSnapshot* d) {
  const NcModalState& m = g_nc_modal_state;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  int32_t n = m.normal_axis;
  if (mode == kOffsetCancel) {
    // B must still belong to the element before this move, so this has to run before
    // save_block_state shifts D into B. The cancelling line then starts where the offset path
    // ended.
    const ElementSnapshot& previous_offset = g_lookahead_snapshots.current_offset;
    d->start[a] = previous_offset.end[a];
    d->start[b] = previous_offset.end[b];
    d->start[3] = previous_offset.end[3];
    d->start[4] = previous_offset.end[4];
    // The start takes the end's normal coordinate, so this line has no travel along the normal
    // axis.
    d->start[n] = d->end[n];
    return;
  }
  double da = d->end[a] - d->start[a];
  double db = d->end[b] - d->start[b];
  float length = static_cast<float>(std::sqrt(da * da + db * db));
  float offset_a = 0.0f;
  float offset_b = 0.0f;
  if (length > 0.0f) {
    // A positive radius moves the line to the left of its travel: radius 2 on a line of (10,0)
    // gives a ratio of 0.2 and the offset (0,2).
    float ratio = static_cast<float>(m.signed_radius) / length;
    offset_a = -ratio * static_cast<float>(db);
    offset_b = ratio * static_cast<float>(da);
  }
  if (mode != kOffsetStartUp) {
    d->start[a] += offset_a;
    d->start[b] += offset_b;
  }
  d->end[a] += offset_a;
  d->end[b] += offset_b;
}

void check_reversed_radius(double radius) {
  if (!g_controller_settings.check_reverse_arc) return;
  if (quantize_to_increment(radius) < 0) set_nc_error(kNcErrorOffsetArcReversed);
}

void offset_arc(int32_t mode, ElementSnapshot* d) {
  const NcModalState& m = g_nc_modal_state;
  const ControllerSettings& settings = g_controller_settings;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  double r = m.signed_radius;
  // Left of travel is outward on a clockwise arc and inward on a counter-clockwise one. With
  // radius 2, an arc of radius 10 becomes 12 clockwise and 8 counter-clockwise.
  double f = d->motion_type == kMotionClockwiseArc ? r : -r;
  // Kept because the feed and length below scale from the programmed values after the radius has
  // changed.
  double programmed_start_radius = d->start_radius;
  double programmed_arc_length = d->arc_length;
  if (mode != kOffsetStartUp) {
    d->start_radius += f;
    d->start[a] += f * d->start_unit_vector[a];
    d->start[b] += f * d->start_unit_vector[b];
  }
  double unit = settings.unit > 0 ? static_cast<double>(settings.unit) : 1000.0;
  if (std::fabs(d->start_radius) > 1.0 / unit && settings.concave_arc_feed && f < 0.0 && programmed_start_radius > 0.0) {
    // Scales the feed by the radius ratio: radius 10 offset to 8 turns a feed of 100 into 80. In
    // start-up mode the start radius is unchanged, and so is the feed.
    double feed = std::fabs(d->start_radius) * d->feed / programmed_start_radius;
    d->feed = feed < 0.0 ? 0.0 : feed;
  }
  if (mode != kOffsetCancel) {
    d->end_radius += f;
    d->end[a] += f * d->end_unit_vector[a];
    d->end[b] += f * d->end_unit_vector[b];
  }
  if (programmed_start_radius > 0.0) {
    // Scales the length by the mean of the two radii: a length of 15 at radius 10 becomes 18 when
    // both radii are 12, and 16.5 when only the end radius is.
    d->arc_length = std::fabs(d->end_radius + d->start_radius) * programmed_arc_length / programmed_start_radius / 2.0;
  }
  check_reversed_radius(d->start_radius);
  check_reversed_radius(d->end_radius);
}

// The tangent of `element` in the plane: at its end, or at its start.
void tangent_of(const ElementSnapshot& element, bool at_end, double* ta, double* tb) {
  const NcModalState& m = g_nc_modal_state;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  if (!is_arc(element.motion_type)) {
    *ta = element.end[a] - element.start[a];
    *tb = element.end[b] - element.start[b];
    return;
  }
  const double* u = at_end ? element.end_unit_vector : element.start_unit_vector;
  // The tangent is the radial unit vector turned a quarter turn in the arc's direction: at (1,0)
  // it is (0,-1) clockwise and (0,1) counter-clockwise.
  if (element.motion_type == kMotionClockwiseArc) {
    *ta = u[b];
    *tb = -u[a];
  } else {
    *ta = -u[b];
    *tb = u[a];
  }
}

}  // namespace

void compute_radius_offset_points(int32_t mode) {
  ElementSnapshot d = snapshot_of_current_move();
  if (is_arc(d.motion_type)) {
    offset_arc(mode, &d);
  } else {
    offset_line(mode, &d);
  }
  g_lookahead_snapshots.offset_result = d;
}

void update_compensation_side_flag() {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  double ta = 0.0, tb = 0.0, qa = 0.0, qb = 0.0;
  // Reads A and C, so save_block_state must have shifted the elements first.
  tangent_of(s.previous, true, &ta, &tb);
  tangent_of(s.current, false, &qa, &qb);
  // Only the sign counts, so line tangents need no normalising. Going along (1,0) and then (0,-1)
  // gives -1, a right turn, which is outside for a positive radius. Straight on gives 0 and counts
  // as inside.
  double cross = ta * qb - tb * qa;
  double r = g_nc_modal_state.signed_radius;
  s.outside_corner = (r > 0.0 && cross < 0.0) || (r < 0.0 && cross > 0.0) ? 1 : 0;
}
