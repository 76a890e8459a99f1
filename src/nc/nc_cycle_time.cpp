// The cycle-time estimate of feed moves. This file owns
// `g_cycle_time_totals` and `g_pending_feed_segment`.
#include "nc/nc_cycle_time.h"

#include <cmath>

#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

// Merges consecutive feed moves into one pending segment and times it once its end speed is known,
// which the next move or a flush decides. accumulate_feed_segment either extends the segment or
// closes it and starts another. Closing books the lengths, and the time through add_move_time,
// which reads the segment's points and move count besides its arguments. A run has to clear first,
// since that opens the tool slot, and flush after the last move, or the last segment stays
// untimed.
CycleTimeTotals g_cycle_time_totals;
PendingFeedSegment g_pending_feed_segment;

namespace {

bool fast_feed(double feed) { return feed >= g_define_settings.rapid_feedrate; }

double timed_speed(double speed) {
  double size = std::fabs(speed);
  return size == 0.0 ? kCycleTimeRestSpeed : size;
}

double vector_length(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The feed of the move just finished: F x S under rigid tapping.
double move_feed() {
  const NcModalState& m = g_nc_modal_state;
  if (m.rigid_tapping && (m.cycle_code == 74 || m.cycle_code == 84)) {
    return m.rigid_tapping_feed * m.rigid_tapping_speed;
  }
  return g_nc_move.feed;
}

// The corner between the previous move's end direction and `start`, in
// degrees; NaN when a direction is not finite.
double corner_degrees(const double* previous, const double* start) {
  double product = previous[0] * start[0] + previous[1] * start[1] + previous[2] * start[2];
  double cosine = product / (vector_length(previous) * vector_length(start));
  // Rounding can push the cosine of parallel directions just past 1, where acos gives NaN and a
  // straight run would count as a corner.
  if (cosine > 1.0) cosine = 1.0;
  if (cosine < -1.0) cosine = -1.0;
  return std::acos(cosine) * kCycleTimeDegreesPerRadian;
}

// Times and books the pending segment with `end_speed` (length per minute).
void close_segment(double end_speed) {
  PendingFeedSegment& s = g_pending_feed_segment;
  CycleTimeTotals& t = g_cycle_time_totals;
  add_move_time(s.motion_type, s.length, s.start_speed, s.feed, end_speed);
  t.feed_length += s.length;
  if (fast_feed(s.feed)) t.fast_length += s.length;
  else t.slow_length += s.length;
}

void start_segment(double length, double feed, double start_speed) {
  PendingFeedSegment& s = g_pending_feed_segment;
  s.length = length;
  s.feed = feed;
  s.start_speed = start_speed;
  s.move_count = 1;
  for (int axis = 0; axis < 3; axis++) s.start_point[axis] = g_nc_move_finished.start[axis];
}

}  // namespace

void clear_cycle_time_totals() {
  g_cycle_time_totals = CycleTimeTotals{};
  g_cycle_time_totals.tool_count = 1;
  g_pending_feed_segment = PendingFeedSegment{};
}

int add_cycle_time_to_current_tool(double seconds) {
  CycleTimeTotals& t = g_cycle_time_totals;
  if (t.tool_count < 1 || t.tool_count > kCycleTimeToolCapacity) return 0;
  t.tool_times[t.tool_count - 1] += seconds;
  return 1;
}

double compute_move_time(double length, double start_speed, double feed, double end_speed, double acceleration) {
  // The negated comparison also sends a NaN length to 0.
  if (!(length > 0.0) || !std::isfinite(length)) return 0.0;
  double vs = timed_speed(start_speed);
  double v = timed_speed(feed);
  double ve = timed_speed(end_speed);
  double a = acceleration * kCycleTimeAccelerationPerG;
  if (!(a > 0.0) || !std::isfinite(a)) return length / v;
  // Braking takes t1 and s1, speeding up t0 and s0. With speeds 10, 100, 10 and a = 980, each ramp
  // takes 0.092 s over 5.05, so a length of 20 leaves 9.9 at full feed: 0.283 s in all.
  double t1 = (v - ve) / a;
  double s1 = (v + ve) / 2.0 * t1;
  double t0 = (v - vs) / a;
  double s0 = (vs + v) / 2.0 * t0;
  if (length > s0 + s1) return (length - s0 - s1) / v + t0 + t1;
  // The two ramps meet at the speed where their distances add up to the length. For length 5 with
  // end speeds of 10 and a = 980 that is sqrt(50 + 4900 + 50) = 70.7, giving 0.124 s.
  double peak = std::sqrt(vs * vs / 2.0 + a * length + ve * ve / 2.0);
  return (peak - vs) / a + (peak - ve) / a;
}

double add_move_time(int32_t kind, double length, double start_speed, double feed, double end_speed) {
  const PendingFeedSegment& s = g_pending_feed_segment;
  const MachineDefinition& machine = g_machine_definition;
  double travel = length;
  double scale = 1.0;
  double acceleration = static_cast<double>(machine.cutting_acceleration[0]);
  // The points describe an axis travel just for a single straight move; a merged path may bend
  // between them. A move of 30 in X and 40 in Y has length 50, so it is timed as 40 on Y with the
  // speeds scaled by 0.8.
  if (s.move_count == 1 && kind == kMotionLinear && length > 0.0) {
    int dominant = 0;
    double largest = -1.0;
    for (int axis = 0; axis < 3; axis++) {
      double d = std::fabs(s.end_point[axis] - s.start_point[axis]);
      if (d > largest) {
        largest = d;
        dominant = axis;
      }
    }
    if (largest > 0.0) {
      travel = largest;
      scale = largest / length;
      acceleration = static_cast<double>(machine.cutting_acceleration[dominant]);
    }
  }
  double seconds = compute_move_time(travel, start_speed * scale / 60.0, feed * scale / 60.0,
                                     end_speed * scale / 60.0, acceleration);
  CycleTimeTotals& t = g_cycle_time_totals;
  t.feed_time += seconds;
  if (fast_feed(feed)) t.fast_time += seconds;
  else t.slow_time += seconds;
  add_cycle_time_to_current_tool(seconds);
  return seconds;
}

void accumulate_feed_segment(double length, const double* start_direction, const double* end_direction) {
  PendingFeedSegment& s = g_pending_feed_segment;
  static const double kNoDirection[3] = {};
  const double* start = start_direction ? start_direction : kNoDirection;
  const double* end = end_direction ? end_direction : kNoDirection;
  double feed = move_feed();
  if (!(s.length > 0.0)) {
    start_segment(length, feed, s.start_speed);
  } else if (vector_length(start) == 0.0 || vector_length(s.end_direction) == 0.0) {
    close_segment(0.0);
    start_segment(length, feed, 0.0);
  } else {
    double corner = corner_degrees(s.end_direction, start);
    // Written as a negated test so that a NaN corner also counts as a stop.
    if (!(corner <= static_cast<double>(g_controller_settings.smooth_angle))) {
      close_segment(0.0);
      start_segment(length, feed, 0.0);
    } else if (feed == s.feed) {
      s.move_count += 1;
      s.length += length;
    } else {
      // Going from feed 1000 to 600 or from 600 to 1000, both segments meet at 600, so the speed
      // change falls in the faster one.
      double lower = feed < s.feed ? feed : s.feed;
      close_segment(lower);
      start_segment(length, feed, lower);
    }
  }
  // Stored after the branches: the corner test needs the previous end direction, and close_segment
  // needs the previous end point and motion type.
  for (int axis = 0; axis < 3; axis++) {
    s.end_direction[axis] = end[axis];
    s.end_point[axis] = g_nc_move_finished.end[axis];
  }
  s.motion_type = g_nc_move.motion_type;
}

void flush_feed_segment() {
  PendingFeedSegment& s = g_pending_feed_segment;
  if (s.length > 0.0) close_segment(0.0);
  // A zero length is what marks the segment empty; the next move then starts afresh without
  // looking at the old end direction.
  s.length = 0.0;
  s.start_speed = 0.0;
  s.feed = 0.0;
  s.move_count = 0;
  s.motion_type = 0;
}
