// The rapid move profile: plans a rapid as equal-speed sub-moves or as an
// asynchronous profile with acceleration, and gives the positions of its
// sub-steps. This file owns `g_rapid_move_profile`.
#include "nc/rapid_move_profile.h"

#include <algorithm>
#include <cmath>

#include "machine/machine_definition.h"
#include "work_model/automatic_pitch.h"

// Splits a rapid into sub-moves in one call and serves their positions in later ones, with this
// global as the link. Planning clears it, builds a local plan with one of two planners, and stores
// that plan only when the planner returns 1. The equal-speed planner keeps corner points as rows;
// the asynchronous one keeps a timing per axis, which covered_at turns into distances. Read the
// positions of one move before planning the next, which replaces the plan.
RapidMoveProfile g_rapid_move_profile;

namespace {

constexpr double kArrivalTolerance = 0.00001;

bool nearly_equal(double a, double b) { return std::fabs(a - b) <= kArrivalTolerance; }

bool rotation_active() {
  int32_t state = g_coordinate_rotation_list.state;
  return state == 2 || state == 3;
}

// Axes with equal travel, feed and acceleration follow one time curve, so neither pulls ahead of
// the other.
bool same_dynamics(int first, int second) {
  const MachineDefinition& m = g_machine_definition;
  return m.rapid_feed[first] == m.rapid_feed[second] &&
         m.rapid_acceleration[first] == m.rapid_acceleration[second];
}

// Mode 2, step 1: the path of the axes stays straight, so the move is whole.
bool asynchronous_path_straight(const double* d) {
  if (nearly_equal(d[0], d[1])) {
    if (d[2] == 0.0) return same_dynamics(0, 1);
    return same_dynamics(0, 1) && same_dynamics(1, 2);
  }
  if (nearly_equal(d[1], d[2])) return same_dynamics(1, 2);
  if (nearly_equal(d[2], d[0])) return same_dynamics(2, 0);
  return false;
}

// Fills the timing of one axis; returns false when it moves without a usable
// rapid feed or acceleration.
bool time_axis(int axis, double start, double end, RapidAxisProfile* p) {
  *p = RapidAxisProfile{};
  p->start = start;
  p->end = end;
  p->distance = std::fabs(end - start);
  p->speed = static_cast<double>(g_machine_definition.rapid_feed[axis]) / 60.0;
  p->acceleration = static_cast<double>(g_machine_definition.rapid_acceleration[axis]) * 1000.0;
  // An axis at rest passes before its dynamics are checked, so an idle axis without a rapid feed
  // does not fail the move.
  if (p->distance == 0.0) return true;
  if (!(p->speed > 0.0) || !std::isfinite(p->speed)) return false;
  if (!(p->acceleration > 0.0) || !std::isfinite(p->acceleration)) return false;
  double v = p->speed;
  double a = p->acceleration;
  // Speeding up and braking take v^2 / (2a) each. With v = 100 and a = 1000 they use 10 together,
  // so a distance of 50 leaves 40 at full speed; the phases then last 0.1, 0.4 and 0.1 s.
  p->cruise_distance = p->distance - v * v / a;
  if (p->cruise_distance <= 0.0) {
    p->triangle = 1;
    p->acceleration_time = std::sqrt(p->distance / a);
    p->total_time = 2.0 * p->acceleration_time;
    return true;
  }
  p->acceleration_time = v / a;
  p->deceleration_start = v / a + p->cruise_distance / v;
  p->total_time = 2.0 * v / a + p->cruise_distance / v;
  p->acceleration_distance = a * (v / a) * (v / a) / 2.0;
  return true;
}

// The distance an axis has covered at time t.
double covered_at(const RapidAxisProfile& p, double t) {
  double a = p.acceleration;
  if (p.distance == 0.0) return 0.0;
  if (t >= p.total_time) return p.distance;
  if (t <= p.acceleration_time) return a * t * t / 2.0;
  if (!p.triangle && t <= p.deceleration_start)
    return (t - p.acceleration_time) * p.speed + p.acceleration_distance;
  // Braking mirrors the acceleration, so it is measured back from the end: with a = 1000, distance
  // 50 and total time 0.6, t = 0.55 gives 50 - 1.25 = 48.75.
  double left = p.total_time - t;
  return p.distance - a * left * left / 2.0;
}

// Writes each axis' travel |end - start| into `d` and returns how many axes
// move.
int axis_travels(const double* start, const double* end, double* d) {
  int moving = 0;
  for (int axis = 0; axis < kRapidProfileAxisCount; axis++) {
    d[axis] = std::fabs(end[axis] - start[axis]);
    if (d[axis] != 0.0) moving++;
  }
  return moving;
}

int plan_asynchronous(const double* start, const double* end, RapidMoveProfile* plan) {
  double d[kRapidProfileAxisCount];
  if (axis_travels(start, end, d) < 2) return 0;
  if (asynchronous_path_straight(d)) return 0;
  int longest = 0;
  for (int axis = 0; axis < kRapidProfileAxisCount; axis++) {
    if (!time_axis(axis, start[axis], end[axis], &plan->axes[axis])) return kRapidProfileNoDynamics;
    if (plan->axes[axis].total_time > plan->axes[longest].total_time) longest = axis;
  }
  double pitch = g_pitch_settings.move_pitch;
  if (!(pitch > 0.0) || !std::isfinite(pitch)) return kRapidProfileBadPitch;
  // `longest` is the axis with the longest time, not distance. A distance of 50 with pitch 20
  // gives ceil(2.5) = 3 steps, and a total time of 0.6 s makes each 0.2 s.
  double steps = std::ceil(plan->axes[longest].distance / pitch);
  // Checked before the cast, since converting a double outside int32_t's range is undefined.
  if (!(steps <= 2147483647.0)) return kRapidProfileBadPitch;
  if (steps < 2.0) return 0;
  plan->count = static_cast<int32_t>(steps);
  plan->time_step = plan->axes[longest].total_time / steps;
  return 1;
}

int plan_equal_speed(const double* start, const double* end, RapidMoveProfile* plan) {
  double d[kRapidProfileAxisCount];
  if (axis_travels(start, end, d) < 2) return 0;
  double sorted[kRapidProfileAxisCount] = {d[0], d[1], d[2]};
  std::sort(sorted, sorted + kRapidProfileAxisCount);
  // Each step is the gap between two arrivals. Travels 10, 4 and 0 give steps 0, 4 and 6: the
  // first row advances X and Y by 4, the second X alone by 6.
  double steps[kRapidProfileAxisCount] = {sorted[0], sorted[1] - sorted[0], sorted[2] - sorted[1]};
  double point[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) point[axis] = start[axis];
  bool arrived[kRapidProfileAxisCount];
  // Idle axes must start as arrived; otherwise the loop would move them by -step.
  for (int axis = 0; axis < kRapidProfileAxisCount; axis++) arrived[axis] = d[axis] == 0.0;
  RapidSplitRows& rows = plan->equal_speed_rows;
  for (double step : steps) {
    if (step <= kArrivalTolerance) continue;
    for (int axis = 0; axis < kRapidProfileAxisCount; axis++) {
      if (arrived[axis]) continue;
      point[axis] += end[axis] > start[axis] ? step : -step;
      // Snapping to the exact end drops the rounding of the sums and keeps the axis still in later
      // steps.
      if (nearly_equal(point[axis], end[axis])) {
        point[axis] = end[axis];
        arrived[axis] = true;
      }
    }
    for (int axis = 0; axis < kAxisCount; axis++) rows.rows[rows.count][axis] = point[axis];
    rows.count++;
  }
  // One row means the moving axes arrive together, so the move is already straight.
  if (rows.count < 2) {
    rows = RapidSplitRows{};
    return 0;
  }
  for (int axis = 0; axis < kAxisCount; axis++) rows.rows[rows.count - 1][axis] = end[axis];
  plan->count = rows.count;
  return 1;
}

}  // namespace

int plan_axis_motion(int32_t mode, const double* start, const double* end, int32_t* count,
                     RapidSplitRows* rows) {
  *count = 0;
  if (rows) *rows = RapidSplitRows{};
  // Cleared before the checks, so that an early return leaves axis_positions_at_step without a
  // plan to serve.
  g_rapid_move_profile = RapidMoveProfile{};
  for (int axis = 0; axis < kAxisCount; axis++)
    if (!std::isfinite(start[axis]) || !std::isfinite(end[axis])) return kRapidProfileBadInput;
  if (mode != kRapidModeEqualSpeed && mode != kRapidModeAsynchronous) return 0;
  if (rotation_active()) return 0;
  RapidMoveProfile plan;
  plan.mode = mode;
  for (int axis = 0; axis < kAxisCount; axis++) {
    plan.start[axis] = start[axis];
    plan.end[axis] = end[axis];
  }
  int result = mode == kRapidModeEqualSpeed ? plan_equal_speed(start, end, &plan)
                                            : plan_asynchronous(start, end, &plan);
  if (result != 1) return result;
  g_rapid_move_profile = plan;
  *count = plan.count;
  if (rows) *rows = plan.equal_speed_rows;
  return 1;
}

int axis_positions_at_step(int32_t count, int32_t k, double* out) {
  const RapidMoveProfile& plan = g_rapid_move_profile;
  // The separate zero test stops count 0 with k 0 from matching an empty plan.
  if (plan.count == 0 || count != plan.count || k < 0 || k > count) return 0;
  if (k == count) {
    for (int axis = 0; axis < kAxisCount; axis++) out[axis] = plan.end[axis];
    return 1;
  }
  if (k == 0) {
    for (int axis = 0; axis < kAxisCount; axis++) out[axis] = plan.start[axis];
    return 1;
  }
  if (plan.mode == kRapidModeEqualSpeed) {
    // The start is not stored, so row 0 is the end of sub-move 1.
    for (int axis = 0; axis < kAxisCount; axis++) out[axis] = plan.equal_speed_rows.rows[k - 1][axis];
    return 1;
  }
  double t = k * plan.time_step;
  for (int axis = 0; axis < kRapidProfileAxisCount; axis++) {
    const RapidAxisProfile& p = plan.axes[axis];
    double s = covered_at(p, t);
    out[axis] = p.end > p.start ? p.start + s : p.start - s;
  }
  // The remaining axes keep their start here and reach their end only at k == count.
  for (int axis = kRapidProfileAxisCount; axis < kAxisCount; axis++) out[axis] = plan.start[axis];
  return 1;
}
