// The geometry of one stepped move: deltas, length, step count, increments
// and the positions of its steps. This file owns `g_last_step_move`.
#include "simulation/step_processing_moves.h"

#include <cmath>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "machine/forward_kinematics.h"
#include "machine/interpolation.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "simulation/simulation_worker.h"

// Turns the finished NC move into a plan of equal steps and then gives the position at any step of
// it. begin_step_move fills the plan from the NC globals, use_machine_coordinate_deltas may
// replace its deltas with machine ones, and plan_move_steps divides the result, so it has to come
// last. Positions are computed from the start and the step number, not added up from step to step.
// Arc steps still read the radii, centre and plane from the NC globals, which must therefore stay
// unchanged until the move's last step.
LastStepMove g_last_step_move;

namespace {

constexpr double kPi = 3.14159265358979323846;

bool shortest_route(int rotary) { return g_controller_settings.rotary_shortest_route[rotary] != 0; }

bool is_arc_type(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

}  // namespace

// Without the shortest route the sign and size follow the programmed values: 350 to 10 gives -340,
// nearly a whole turn backwards.
double routed_rotary_delta(int rotary, double start, double end) {
  return shortest_route(rotary) ? rotary_angle_difference(start, end) : end - start;
}

double routed_rotary_value(int rotary, double start, double delta) {
  double value = start + delta;
  const ControllerSettings& c = g_controller_settings;
  // The index test stands first so that an index other than 0 or 1 reads none of the per-rotary
  // settings.
  if (rotary < 0 || rotary > 1 || !shortest_route(rotary) || !c.rotary_range_given[rotary]) return value;
  return wrap_degrees_into(&value, c.rotary_ranges[rotary][0], c.rotary_ranges[rotary][1]);
}

void begin_step_move(StepMove* move, const double* radii_before, const double* radii_now) {
  const NcMoveFinished& finished = g_nc_move_finished;
  const NcModalState& modal = g_nc_modal_state;
  *move = StepMove{};
  for (int axis = 0; axis < kAxisCount; axis++) {
    move->start[axis] = finished.start[axis];
    move->end[axis] = finished.end[axis];
  }
  for (int axis = 0; axis < 3; axis++) move->delta[axis] = finished.end[axis] - finished.start[axis];
  for (int rotary = 0; rotary < 2; rotary++) {
    const int axis = 3 + rotary;
    move->delta[axis] = routed_rotary_delta(rotary, finished.start[axis], finished.end[axis]);
    // The end must agree with the routed delta, because the last step copies it. From 350 with a
    // delta of 20 it becomes 370, or that value wrapped when a range is given.
    if (shortest_route(rotary)) move->end[axis] = routed_rotary_value(rotary, finished.start[axis], move->delta[axis]);
    // Mean of the two radii times pi/180, which turns degrees into path length. With both radii
    // 100 the factor is about 1.745, so 90 degrees count as about 157.
    move->rotary_factor[rotary] = (radii_before[rotary] + radii_now[rotary]) * kPi / 360.0;
  }
  move->spindle_start = modal.spindle_control_previous;
  move->spindle_delta = modal.spindle_control_value - modal.spindle_control_previous;
  move->motion_type = g_nc_move.motion_type;
  move->arc = is_arc_type(move->motion_type) ? 1 : 0;
  move->rotated_arc = move->arc && g_coordinate_rotation_list.state == 2 ? 1 : 0;
  // Needs the deltas set above. A rotated arc takes its height from the NC move, since its axis
  // need not be a machine axis.
  move->helix_height = move->arc ? (move->rotated_arc ? g_nc_move.helix_height : move->delta[modal.normal_axis]) : 0.0;
  // A feed at or above the rapid feedrate arms the check just as a rapid move does.
  const bool fast = move->motion_type == kMotionRapid || g_nc_move.feed >= g_define_settings.rapid_feedrate;
  move->rapid_check_armed = g_check_modes.rapid >= kRapidCheckStop && fast ? 1 : 0;
}

// Call after begin_step_move, which resets the whole plan. Clearing the arc flags makes length and
// steps follow a straight line between the machine positions.
void use_machine_coordinate_deltas(StepMove* move, const double* machine_start, const double* machine_end) {
  for (int axis = 0; axis < kAxisCount; axis++) {
    move->machine_start[axis] = machine_start[axis];
    move->machine_end[axis] = machine_end[axis];
  }
  for (int axis = 0; axis < 3; axis++) move->delta[axis] = machine_end[axis] - machine_start[axis];
  for (int rotary = 0; rotary < 2; rotary++) {
    const int axis = 3 + rotary;
    move->delta[axis] = routed_rotary_delta(rotary, machine_start[axis], machine_end[axis]);
  }
  double radii_start[2], radii_end[2];
  rotary_axis_radii(machine_start, radii_start);
  rotary_axis_radii(machine_end, radii_end);
  for (int rotary = 0; rotary < 2; rotary++)
    move->rotary_factor[rotary] = (radii_start[rotary] + radii_end[rotary]) * kPi / 360.0;
  move->machine_move = 1;
  move->arc = 0;
  move->rotated_arc = 0;
}

// An arc is measured as an unrolled helix: arc length 30 and height 40 give 50. Rotary travel
// counts only in the straight case.
double step_move_length(const StepMove& move) {
  if (move.arc && !move.machine_move) {
    const double a = g_nc_move.arc_length;
    return std::sqrt(a * a + move.helix_height * move.helix_height);
  }
  const double* d = move.delta;
  const double da = d[3] * move.rotary_factor[0];
  const double db = d[4] * move.rotary_factor[1];
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + da * da + db * db);
}

void plan_move_steps(StepMove* move, double move_pitch) {
  move->length = step_move_length(*move);
  // The count is at least 1, so the divisions below are defined even at zero length. Length 10 at
  // pitch 3 gives 4 steps of 2.5.
  move->step_count = move_step_count(move->length, move_pitch);
  const double n = static_cast<double>(move->step_count);
  move->step_length = move->length / n;
  for (int axis = 0; axis < kAxisCount; axis++) move->increment[axis] = move->delta[axis] / n;
  if (move->arc && !move->machine_move) {
    move->angle_step = g_nc_move.sweep / n;
    // The sign carries the direction from here on, so the step code need not look at the motion
    // type.
    if (move->motion_type == kMotionClockwiseArc) move->angle_step = -move->angle_step;
    move->helix_step = move->helix_height / n;
  }
  move->spindle_step = move->spindle_delta / n;
}

namespace {

// The arc point at step k < n in the machine plane of the move.
void arc_step_point(const StepMove& move, int32_t k, double* program) {
  const NcMove& nc = g_nc_move;
  const NcModalState& modal = g_nc_modal_state;
  const double fraction = static_cast<double>(k) / static_cast<double>(move.step_count);
  const double phi = static_cast<double>(k) * move.angle_step;
  // Blends linearly from start to end radius, so unequal radii give a gradual spiral: 10 and 12
  // give 11 halfway.
  const double radius = (1.0 - fraction) * nc.start_radius + fraction * nc.end_radius;
  const double* centre = g_nc_move_finished.arc_centre;
  const double c = std::cos(phi), s = std::sin(phi);
  if (move.rotated_arc) {
    double point[3];
    // Any result other than 1 falls through to the plane arc below.
    if (point_on_helix(centre, nc.start_unit_vector, nc.arc_binormal, nc.arc_axis, radius, c, s,
                       fraction * move.helix_height, point) == 1) {
      for (int axis = 0; axis < 3; axis++) program[axis] = point[axis];
      return;
    }
  }
  const int first = modal.first_axis, second = modal.second_axis, normal = modal.normal_axis;
  const double u = nc.start_unit_vector[first], v = nc.start_unit_vector[second];
  // Rotates the start direction by phi: direction (1, 0) at 90 degrees becomes (0, 1), scaled by
  // the radius and moved to the centre.
  program[first] = centre[first] + radius * (u * c - v * s);
  program[second] = centre[second] + radius * (v * c + u * s);
  program[normal] = move.start[normal] + static_cast<double>(k) * move.helix_step;
}

}  // namespace

void step_program_position(const StepMove& move, int32_t k, double* program, double* spindle) {
  // The last step copies the stored end, so rounding in the increments or the arc formula cannot
  // leave the move short of its target.
  if (k >= move.step_count) {
    for (int axis = 0; axis < kAxisCount; axis++) program[axis] = move.end[axis];
    *spindle = move.spindle_start + move.spindle_delta;
    return;
  }
  const double kk = static_cast<double>(k);
  if (move.arc) {
    arc_step_point(move, k, program);
  } else {
    for (int axis = 0; axis < 3; axis++) program[axis] = move.start[axis] + kk * move.increment[axis];
  }
  // Rotary axes advance linearly on arcs too.
  for (int axis = 3; axis < kAxisCount; axis++) program[axis] = move.start[axis] + kk * move.increment[axis];
  *spindle = move.spindle_start + kk * move.spindle_step;
}

// Needs the machine start, end and deltas from use_machine_coordinate_deltas, since the increments
// are otherwise those of the program position.
void step_machine_position(const StepMove& move, int32_t k, double* machine) {
  if (k >= move.step_count) {
    for (int axis = 0; axis < kAxisCount; axis++) machine[axis] = move.machine_end[axis];
    return;
  }
  const double kk = static_cast<double>(k);
  for (int axis = 0; axis < kAxisCount; axis++) machine[axis] = move.machine_start[axis] + kk * move.increment[axis];
}
