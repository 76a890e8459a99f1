// The table rotation under tool centre point control and the tilted-plane
// conversions. This file owns `g_tcp_rotary_base` and `g_tcp_table_rotation`.
#include "machine/machine_position_update_frames.h"

#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "machine/work_offset_frames.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

// The angles are added to the program's rotary values by the tool centre point case, while the
// sines and cosines below turn its points; both are set together so that they describe the same
// table attitude.
TcpRotaryBase g_tcp_rotary_base;
TcpTableRotation g_tcp_table_rotation;

namespace {

constexpr int32_t kTclCoordinateTable = 0;

// out = m v with m nine doubles read by columns.
void multiply_by_columns(const double* m, const double* v, double* out) {
  double r[3];
  for (int i = 0; i < 3; i++) r[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
  out[0] = r[0], out[1] = r[1], out[2] = r[2];
}

// The direction signs enter here, with the sines and cosines, so the turns that use the record
// apply no sign of their own except to invert.
void set_rotation(double angle1, double angle2) {
  TcpTableRotation& r = g_tcp_table_rotation;
  rotary_angle_sin_cos(angle1, rotary_direction_sign(0), &r.rotary1_sin, &r.rotary1_cos);
  rotary_angle_sin_cos(angle2, rotary_direction_sign(1), &r.rotary2_sin, &r.rotary2_cos);
}

// Plain turn of `p` about rotary axis `rotary` by the given sine and cosine.
void turn_plain(int rotary, double* p, double cos, double sin) {
  const MachineDefinition& m = g_machine_definition;
  if (rotary == 0) {
    rotate_in_axis_plane(p, p, cos, sin, m.rotary1_axis, m.rotary1_turned_axes[0], m.rotary1_turned_axes[1]);
  } else {
    rotate_in_axis_plane(p, p, cos, sin, m.rotary2_axis, m.rotary2_turned_axes[0], m.rotary2_turned_axes[1]);
  }
}

// TO in the plane rotary 2 turns, 0 on its own axis.
void table_offset_in_rotary2_plane(double* out) {
  const MachineDefinition& m = g_machine_definition;
  out[0] = out[1] = out[2] = 0.0;
  for (int axis : m.rotary2_turned_axes) out[axis] = m.table_offset[axis];
}

// Both directions of the table rotation; `inverse` negates the sines and
// reverses the order.
void turn_about_table(double* p, bool inverse) {
  const MachineDefinition& m = g_machine_definition;
  const TcpTableRotation& r = g_tcp_table_rotation;
  double sign = inverse ? -1.0 : 1.0;
  const double* tp = m.table_position;
  if (m.rotary_type == kRotaryTable) {
    double to[3];
    table_offset_in_rotary2_plane(to);
    double q[3];
    if (!inverse) {
      // Rotary 2 turns about a centre displaced by `to` from the table position, and rotary 1 then
      // carries the result. With tp = 0, to = (10, 0, 0), rotary 2 at 180 degrees about Z and
      // rotary 1 at 0, the point (15, 0, 0) becomes (5, 0, 0), then (-5, 0, 0), and ends at (5, 0,
      // 0).
      for (int i = 0; i < 3; i++) q[i] = p[i] - tp[i] - to[i];
      turn_plain(1, q, r.rotary2_cos, r.rotary2_sin);
      for (int i = 0; i < 3; i++) q[i] += to[i];
      turn_plain(0, q, r.rotary1_cos, r.rotary1_sin);
      for (int i = 0; i < 3; i++) p[i] = q[i] + tp[i];
    } else {
      // Undoing the turns starts with rotary 1, the last one applied, so `to` may be taken off
      // only after that turn.
      for (int i = 0; i < 3; i++) q[i] = p[i] - tp[i];
      turn_plain(0, q, r.rotary1_cos, sign * r.rotary1_sin);
      for (int i = 0; i < 3; i++) q[i] -= to[i];
      turn_plain(1, q, r.rotary2_cos, sign * r.rotary2_sin);
      for (int i = 0; i < 3; i++) p[i] = q[i] + to[i] + tp[i];
    }
  } else if (m.rotary_type == kRotaryMix) {
    double q[3];
    for (int i = 0; i < 3; i++) q[i] = p[i] - tp[i];
    turn_plain(1, q, r.rotary2_cos, sign * r.rotary2_sin);
    // Only the two turned coordinates are written back, so the one along rotary 2's axis keeps its
    // exact value.
    for (int axis : m.rotary2_turned_axes) p[axis] = q[axis] + tp[axis];
  }
}

}  // namespace

void start_tool_centre_point_rotation(const double* program) {
  const MachineDefinition& m = g_machine_definition;
  const double* origin = g_program_origin.axes;
  TcpRotaryBase& base = g_tcp_rotary_base;
  base.angles[0] = base.angles[1] = 0.0;
  bool table_kind = m.rotary_type == kRotaryTable || m.rotary_type == kRotaryMix;
  if (g_controller_settings.tcl_coordinate == kTclCoordinateTable && table_kind) {
    // Base and rotation must agree once the program's rotary values restart from 0. On a TABLE
    // machine with program angles 30 and 40 and origin angles 5 and 0, the base is 30 and 40 and
    // the rotation 35 and 40; a program value of 0 then gives the machine angles 0 + 5 + 30 = 35
    // and 0 + 0 + 40 = 40.
    base.angles[1] = program[4];
    if (m.rotary_type == kRotaryTable) base.angles[0] = program[3];
    set_rotation(program[3] + origin[3], program[4] + origin[4]);
    return;
  }
  set_rotation(origin[3], origin[4]);
}

void rotate_point_about_table_axes(double* p) { turn_about_table(p, false); }

void rotate_point_about_table_axes_inverse(double* p) { turn_about_table(p, true); }

void machine_to_plane_coordinates(const double* machine, double* plane) {
  const TiltedPlaneState& tilted = g_tilted_plane_state;
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  const WorkOffsetFrame& frame = frames.current;
  double v[3];
  if (!frame.rotated) {
    for (int i = 0; i < 3; i++) v[i] = machine[i] - tilted.origin[i] - g_program_origin.axes[i];
  } else {
    // A rotated frame brings its own origin, so the program origin is not subtracted in this
    // branch.
    for (int i = 0; i < 3; i++) v[i] = machine[i] - frame.origin[i];
    multiply_by_columns(frame.inverse_rotation, v, v);
    for (int i = 0; i < 3; i++) v[i] -= tilted.origin[i];
  }
  multiply_by_columns(tilted.inverse, v, plane);
}

void plane_to_machine_coordinates(const double* plane, double* machine) {
  const TiltedPlaneState& tilted = g_tilted_plane_state;
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  const WorkOffsetFrame& frame = frames.current;
  double v[3];
  // The steps mirror machine_to_plane_coordinates in reverse order; a change to one must be
  // matched in the other, or points no longer survive the round trip.
  multiply_by_columns(tilted.matrix, plane, v);
  for (int i = 0; i < 3; i++) v[i] += tilted.origin[i];
  if (!frame.rotated) {
    for (int i = 0; i < 3; i++) machine[i] = v[i] + g_program_origin.axes[i];
    return;
  }
  multiply_by_columns(frame.rotation, v, v);
  for (int i = 0; i < 3; i++) machine[i] = v[i] + frame.origin[i];
}

void tilted_plane_normal(double* normal) {
  const double* m = g_tilted_plane_state.matrix;
  // A direction takes the rotation but no origin, unlike the points converted above.
  double n[3] = {m[6], m[7], m[8]};
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  if (frames.current.rotated) multiply_by_columns(frames.current.rotation, n, n);
  normal[0] = n[0], normal[1] = n[1], normal[2] = n[2];
}

void reset_tool_centre_point_rotation() {
  g_tcp_rotary_base = TcpRotaryBase{};
  g_tcp_table_rotation = TcpTableRotation{};
}
