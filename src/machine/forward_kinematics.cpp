// Forward kinematics and the rotary transforms of machine parts. Stateless.
#include "machine/forward_kinematics.h"

#include <cmath>

#include "host/work_rotation.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "machine/tool_solid_mesh.h"
#include "work_model/geometry.h"

namespace {

// The sines and cosines of both rotary axes, from angles or from the cache.
struct RotaryTurns {
  // Index 0 holds rotary 1 and index 1 rotary 2, the same 0-based number that `turn` and
  // `plain_turn` take as `rotary`.
  double sin[2];
  double cos[2];
};

// Each angle goes in with the direction sign of its own axis, so the signs are already in the
// sines and cosines and no later step applies them again.
RotaryTurns turns_at(double angle1, double angle2) {
  RotaryTurns t;
  rotary_angle_sin_cos(angle1, rotary_direction_sign(0), &t.sin[0], &t.cos[0]);
  rotary_angle_sin_cos(angle2, rotary_direction_sign(1), &t.sin[1], &t.cos[1]);
  return t;
}

// Takes the sines and cosines from the rotary angle cache instead of computing them. The part
// transforms that use it get no angles from their caller, so the cache must already hold the
// angles of the position passed as `m`.
RotaryTurns current_turns() {
  RotaryTurns t;
  get_rotary_angle_cache(&t.sin[0], &t.cos[0], &t.sin[1], &t.cos[1]);
  return t;
}

// Many calls below pass the same array as `v` and `out`, so the rotation behind this must read its
// input before it overwrites it.
void turn(const RotaryTurns& t, int rotary, const double* v, double* out) {
  rotate_by_rotary_axis(rotary, v, t.sin[rotary], t.cos[rotary], out);
}

// The plain turn of rotary axis `rotary`, whatever its form.
void plain_turn(const RotaryTurns& t, int rotary, const double* v, double* out) {
  // Takes the axis and its two turned axes straight from the machine definition and passes the
  // cosine before the sine, the reverse of the order in `turn`.
  const MachineDefinition& m = g_machine_definition;
  int axis = rotary == 0 ? m.rotary1_axis : m.rotary2_axis;
  const int32_t* turned = rotary == 0 ? m.rotary1_turned_axes : m.rotary2_turned_axes;
  rotate_in_axis_plane(v, out, t.cos[rotary], t.sin[rotary], axis, turned[0], turned[1]);
}

// out = w turned by plain R2 about `centre` in (p2, q2); out[k2] = w[k2].
void turn_about_table_centre(const RotaryTurns& t, const double* w, const double* centre, double* out) {
  const MachineDefinition& m = g_machine_definition;
  double relative[3];
  vec3_sub(w, centre, relative);
  plain_turn(t, 1, relative, relative);
  // Read before `out` is written, because `out` may be the same array as `w`.
  double along = w[m.rotary2_axis];
  vec3_add(relative, centre, out);
  // Restores the coordinate along the rotary axis bit for bit; subtracting the centre and adding
  // it back could leave a rounding error there.
  out[m.rotary2_axis] = along;
}

// v[p2, q2] += sign x offset[p2, q2].
void shift_in_rotary2_plane(double* v, const double* offset, double sign) {
  // Only the two turned axes move; the component along rotary 2 stays. Callers use it in pairs, -1
  // before the turn and +1 after it, so that at angle 0 the offset cancels.
  for (int axis : g_machine_definition.rotary2_turned_axes) v[axis] += sign * offset[axis];
}

// The tip relative to the pivot of rotary 2 at zero angles: -HP - G e_Z.
void tip_from_head_pivot(double* tip0) {
  // With a head position of (0, 0, 100) and a gauge length of 50 the result is (0, 0, -150). The
  // gauge length comes from the global tool solid, so that must describe the tool in question
  // before any pose is computed.
  const MachineDefinition& m = g_machine_definition;
  double gauge = g_tool_solid_mesh.gauge_length;
  tip0[0] = -m.head_position[0];
  tip0[1] = -m.head_position[1];
  tip0[2] = -m.head_position[2] - gauge;
}

// The tool axis for `t`, snapped.
void tool_axis(const RotaryTurns& t, double* axis) {
  // The order of the turns matters, because rotations about different axes do not commute. A head
  // machine applies rotary 2 first and rotary 1 last, the other types the reverse; the same order
  // must hold in `kinematics_point_to_machine`.
  const double* d0 = g_machine_definition.tool_direction;
  if (g_machine_definition.rotary_type == kRotaryHead) {
    turn(t, 1, d0, axis);
    turn(t, 0, axis, axis);
  } else {
    turn(t, 0, d0, axis);
    turn(t, 1, axis, axis);
  }
  // Snapping comes after both turns, so a leftover such as 6e-17 becomes a true 0. The axis is not
  // normalised again, since the change in length is negligible.
  for (int i = 0; i < 3; i++)
    if (std::fabs(axis[i]) < kAxisSnapLimit) axis[i] = 0.0;
}

// Distance of `v` from an axis through the origin: for turned axes X and Y, (3, 4, 9) gives 5.
double plane_length(const double* v, const int32_t* turned) { return std::hypot(v[turned[0]], v[turned[1]]); }

}  // namespace

void forward_kinematics(const double* machine, double* tip, double* axis) {
  const MachineDefinition& m = g_machine_definition;
  RotaryTurns t = turns_at(machine[kRotary1Index], machine[kRotary2Index]);
  double result[3];
  if (m.rotary_type == kRotaryHead) {
    double w[3];
    tip_from_head_pivot(w);
    turn(t, 1, w, w);
    // The head offset goes in between the two turns, so rotary 2 does not turn it but rotary 1
    // does.
    vec3_sub(w, m.head_offset, w);
    turn(t, 0, w, w);
    vec3_add(machine, w, result);
  } else if (m.rotary_type == kRotaryTable) {
    double gauge = g_tool_solid_mesh.gauge_length;
    double f[3];
    vec3_sub(machine, m.table_position, f);
    // The gauge length is taken off along the spindle direction, before any turn. At zero angles
    // both table offset shifts and the table position cancel, and the tip is M - G d0.
    for (int i = 0; i < 3; i++) f[i] -= gauge * m.tool_direction[i];
    turn(t, 0, f, f);
    shift_in_rotary2_plane(f, m.table_offset, -1.0);
    turn(t, 1, f, f);
    shift_in_rotary2_plane(f, m.table_offset, 1.0);
    vec3_add(f, m.table_position, result);
  } else {
    double w[3];
    tip_from_head_pivot(w);
    turn(t, 0, w, w);
    // Undoes the head position that `tip_from_head_pivot` subtracted, now that the turn about the
    // pivot is done. At zero angles the two cancel and the tip is M - G e_Z.
    vec3_add(w, m.head_position, w);
    vec3_add(w, machine, w);
    turn_about_table_centre(t, w, m.table_position, result);
  }
  tool_axis(t, axis);
  // `machine` is last read before either output is written, so `tip` or `axis` may share its
  // array.
  tip[0] = result[0], tip[1] = result[1], tip[2] = result[2];
}

void kinematics_axis_to_machine(const double* angles, double* axis) { tool_axis(turns_at(angles[0], angles[1]), axis); }

void kinematics_point_to_machine(const double* angles, const double* v, double* out) {
  RotaryTurns t = turns_at(angles[0], angles[1]);
  if (g_machine_definition.rotary_type == kRotaryHead) {
    turn(t, 1, v, out);
    turn(t, 0, out, out);
  } else {
    turn(t, 0, v, out);
    turn(t, 1, out, out);
  }
}

// Follows the chain of `forward_kinematics` but measures just before each turn, since turning
// about an axis leaves the distance from it unchanged. The last turn of each chain is therefore
// not needed. A change to the order or offsets there must be repeated here.
void rotary_axis_radii(const double* machine, double* radii) {
  const MachineDefinition& m = g_machine_definition;
  RotaryTurns t = turns_at(machine[kRotary1Index], machine[kRotary2Index]);
  double r1 = 0.0, r2 = 0.0;
  if (m.rotary_type == kRotaryHead) {
    double tip0[3], w[3];
    tip_from_head_pivot(tip0);
    r2 = plane_length(tip0, m.rotary2_turned_axes);
    turn(t, 1, tip0, w);
    vec3_sub(w, m.head_offset, w);
    r1 = plane_length(w, m.rotary1_turned_axes);
  } else if (m.rotary_type == kRotaryTable) {
    double f[3], g[3];
    vec3_sub(machine, m.table_position, f);
    r1 = plane_length(f, m.rotary1_turned_axes);
    turn(t, 0, f, g);
    shift_in_rotary2_plane(g, m.table_offset, -1.0);
    r2 = plane_length(g, m.rotary2_turned_axes);
  } else {
    double tip0[3], w[3];
    tip_from_head_pivot(tip0);
    r1 = plane_length(tip0, m.rotary1_turned_axes);
    turn(t, 0, tip0, w);
    vec3_add(w, m.head_position, w);
    vec3_add(w, machine, w);
    vec3_sub(w, m.table_position, w);
    r2 = plane_length(w, m.rotary2_turned_axes);
  }
  radii[0] = r1;
  radii[1] = r2;
}

void tool_point_to_work_frame_table(const double* m, const double* p, double* out) {
  const MachineDefinition& d = g_machine_definition;
  RotaryTurns t = current_turns();
  double w[3];
  // The point turns about the head position, not the origin, so a point at HP stays put whatever
  // the angle of rotary 1. At zero angles the result is p + M.
  vec3_sub(p, d.head_position, w);
  turn(t, 0, w, w);
  vec3_add(w, d.head_position, w);
  vec3_add(w, m, w);
  turn_about_table_centre(t, w, d.table_position, out);
}

void tool_point_to_machine_frame_head(const double* m, const double* p, double* out) {
  const MachineDefinition& d = g_machine_definition;
  RotaryTurns t = current_turns();
  double w[3];
  if (d.rotary_type == kRotaryMix) {
    vec3_sub(p, d.head_position, w);
    turn(t, 0, w, w);
    vec3_add(w, d.head_position, w);
  } else {
    plain_turn(t, 0, p, w);
  }
  vec3_add(m, w, out);
}

void tool_point_to_machine_frame_head2(const double* m, const double* p, double* out) {
  const MachineDefinition& d = g_machine_definition;
  RotaryTurns t = current_turns();
  double offset[3] = {0.0, 0.0, 0.0};
  // Keeps just the components in the plane of rotary 2; the one along its axis stays 0. At zero
  // angles adding and subtracting this offset cancel, and the result is M + p.
  for (int axis : d.rotary2_turned_axes) offset[axis] = d.head_offset[axis];
  double w[3];
  vec3_add(p, offset, w);
  turn(t, 1, w, w);
  vec3_sub(w, offset, w);
  plain_turn(t, 0, w, w);
  vec3_add(m, w, out);
}

int machine_point_to_work_frame_table(const double* a, const double* b, double* out) {
  const MachineDefinition& d = g_machine_definition;
  // Leaves before `out` is touched, so a caller must check the return value before using it.
  if (d.rotary_type != kRotaryTable && d.rotary_type != kRotaryMix) return 0;
  RotaryTurns t = current_turns();
  double q[3];
  vec3_add(a, b, q);
  if (d.rotary_type == kRotaryMix) {
    turn_about_table_centre(t, q, d.table_position, out);
    return 1;
  }
  // A table machine gets the turn of rotary 1 alone here, without rotary 2 or the table offset;
  // `tool_point_to_work_frame_mixed` applies both.
  vec3_sub(q, d.table_position, q);
  turn(t, 0, q, q);
  vec3_add(q, d.table_position, out);
  return 1;
}

// Runs the table chain of `forward_kinematics` on a + b, without the gauge length and with the
// cached angles. It does not look at the rotary type, so choosing it for the right machine is up
// to the caller.
void tool_point_to_work_frame_mixed(const double* a, const double* b, double* out) {
  const MachineDefinition& d = g_machine_definition;
  RotaryTurns t = current_turns();
  double q[3];
  vec3_add(a, b, q);
  vec3_sub(q, d.table_position, q);
  turn(t, 0, q, q);
  shift_in_rotary2_plane(q, d.table_offset, -1.0);
  turn(t, 1, q, q);
  shift_in_rotary2_plane(q, d.table_offset, 1.0);
  vec3_add(q, d.table_position, out);
}

void transform_through_rotary_table(const double* machine, double* point, double* matrix, double scale,
                                    double* scaled) {
  const MachineDefinition& d = g_machine_definition;
  double angle1 = machine[kRotary1Index], angle2 = machine[kRotary2Index];
  RotaryTurns t = turns_at(angle1, angle2);
  static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) matrix[i] = kIdentity[i];
  double origin[3] = {machine[0], machine[1], machine[2]};
  // The exact test against 0 skips the subtracting and adding of offsets, so an unturned table
  // returns M and the identity without rounding.
  if (d.rotary_type == kRotaryTable && (angle1 != 0.0 || angle2 != 0.0)) {
    vec3_sub(machine, d.table_position, origin);
    turn(t, 0, origin, origin);
    shift_in_rotary2_plane(origin, d.table_offset, -1.0);
    turn(t, 1, origin, origin);
    shift_in_rotary2_plane(origin, d.table_offset, 1.0);
    vec3_add(origin, d.table_position, origin);
    // The columns are directions, so they get the turns but none of the position shifts.
    for (int column = 0; column < 3; column++) {
      turn(t, 0, matrix + 3 * column, matrix + 3 * column);
      turn(t, 1, matrix + 3 * column, matrix + 3 * column);
    }
  } else if (d.rotary_type == kRotaryMix && angle2 != 0.0) {
    turn_about_table_centre(t, machine, d.table_position, origin);
    for (int column = 0; column < 3; column++) turn(t, 1, matrix + 3 * column, matrix + 3 * column);
  }
  for (int i = 0; i < 3; i++) point[i] = origin[i];
  for (int i = 0; i < 9; i++) scaled[i] = scale * matrix[i];
}

void apply_work_placement(const WorkModel& work, double* p) {
  if (!work.not_identity) return;
  double shifted[3];
  // The translation must be undone before the rotation. The sum goes into a local array, so `p` is
  // not overwritten while the matrix product still reads it.
  vec3_add(p, work.negated_translation, shifted);
  mat3_apply(work.inverse_rotation, shifted, p);
}

void rotate_xy_by_angle(const double* p, double* out) {
  // Loaded once, so the zero test and the sine and cosine use the same angle even if another
  // thread changes it meanwhile. Relaxed order makes no promise about other data written along
  // with it.
  double angle = g_work_rotation_angle.load(std::memory_order_relaxed);
  double x = p[0], y = p[1], z = p[2];
  if (angle == 0.0) {
    out[0] = x, out[1] = y, out[2] = z;
    return;
  }
  double sin, cos;
  rotary_angle_sin_cos(angle, 1.0, &sin, &cos);
  // At 90 degrees (1, 0) becomes (0, 1): a positive angle turns counter-clockwise.
  out[0] = cos * x - sin * y;
  out[1] = sin * x + cos * y;
  out[2] = z;
}
