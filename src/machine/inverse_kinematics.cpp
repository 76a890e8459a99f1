// Inverse kinematics from the tool tip and the rotary angles to the gauge
// point. Stateless.
#include "machine/inverse_kinematics.h"

#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "machine/tool_solid_mesh.h"

namespace {

// Sine and cosine of one rotary angle with the axis's direction sign applied. Negating `sin` alone
// gives the reverse turn, which the TABLE and MIX branches rely on.
struct Turn {
  double sin, cos;
};

Turn turn_of(int rotary, double angle_deg) {
  Turn t;
  rotary_angle_sin_cos(angle_deg, rotary_direction_sign(rotary), &t.sin, &t.cos);
  return t;
}

// v[p2, q2] += sign x offset[p2, q2].
void shift_in_rotary2_plane(double* v, const double* offset, double sign) {
  for (int axis : g_machine_definition.rotary2_turned_axes) v[axis] += sign * offset[axis];
}

// The gauge point for `tip`: `pivot_length` is the length of the tool below
// the head pivot (HEAD, MIX), `along_direction` the length along d0 (TABLE).
void gauge_point_for_tip(const double* tip, const double* angles, double pivot_length, double along_direction,
                         double* machine) {
  const MachineDefinition& m = g_machine_definition;
  Turn t1 = turn_of(0, angles[0]), t2 = turn_of(1, angles[1]);
  // The tip relative to the head pivot at zero angles. With a zero head position and a length of
  // 150 it is (0, 0, -150).
  double tip0[3] = {-m.head_position[0], -m.head_position[1], -m.head_position[2] - pivot_length};
  double result[3];
  if (m.rotary_type == kRotaryHead) {
    double w[3];
    // The inner rotary 2 turn comes first, then the head offset, then rotary 1 carries both;
    // swapping these steps gives another point.
    rotate_by_rotary_axis(1, tip0, t2.sin, t2.cos, w);
    for (int i = 0; i < 3; i++) w[i] -= m.head_offset[i];
    rotate_by_rotary_axis(0, w, t1.sin, t1.cos, w);
    for (int i = 0; i < 3; i++) result[i] = tip[i] - w[i];
  } else if (m.rotary_type == kRotaryTable) {
    double u[3];
    for (int i = 0; i < 3; i++) u[i] = tip[i] - m.table_position[i];
    shift_in_rotary2_plane(u, m.table_offset, -1.0);
    // The negated sines undo the turns, rotary 2 before rotary 1. The offset is taken out and put
    // back around the rotary 2 turn only.
    rotate_by_rotary_axis(1, u, -t2.sin, t2.cos, u);
    shift_in_rotary2_plane(u, m.table_offset, 1.0);
    rotate_by_rotary_axis(0, u, -t1.sin, t1.cos, u);
    for (int i = 0; i < 3; i++) result[i] = u[i] + m.table_position[i] + along_direction * m.tool_direction[i];
  } else {
    double a[3];
    for (int i = 0; i < 3; i++) a[i] = tip[i] - m.table_position[i];
    // This call takes cosine before sine, unlike `rotate_by_rotary_axis`.
    rotate_in_axis_plane(a, a, t2.cos, -t2.sin, m.rotary2_axis, m.rotary2_turned_axes[0], m.rotary2_turned_axes[1]);
    for (int i = 0; i < 3; i++) a[i] += m.table_position[i];
    // Taken straight from `tip`, so that subtracting and re-adding the table position leaves no
    // rounding in this coordinate.
    a[m.rotary2_axis] = tip[m.rotary2_axis];
    double w[3];
    rotate_by_rotary_axis(0, tip0, t1.sin, t1.cos, w);
    for (int i = 0; i < 3; i++) result[i] = a[i] - (w[i] + m.head_position[i]);
  }
  // Written only after the last read of `tip`, which is why both may be one array.
  machine[0] = result[0], machine[1] = result[1], machine[2] = result[2];
}

}  // namespace

void inverse_kinematics(const double* tip, const double* angles, double* machine) {
  double gauge = g_tool_solid_mesh.gauge_length;
  gauge_point_for_tip(tip, angles, gauge, gauge, machine);
}

void kinematics_machine_to_work(const double* tip, const double* angles, double compensation_length,
                                double length_shift, double* machine) {
  double gauge = g_tool_solid_mesh.gauge_length;
  // With G = 150, L = 20 and S = 5, a TABLE machine moves 165 along d0, while HEAD and MIX use 20.
  gauge_point_for_tip(tip, angles, compensation_length, gauge + compensation_length - length_shift, machine);
}
