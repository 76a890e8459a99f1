// The rotation rules of the rotary axes. Stateless.
#include "machine/rotary_rotations.h"

#include "machine/machine_definition.h"
#include "machine/positions.h"

namespace {

// The rotary axis that may be inclined on this machine: rotary 2 on HEAD
// machines, rotary 1 on all others.
int inclinable_rotary() { return g_machine_definition.rotary_type == kRotaryHead ? 1 : 0; }

// Takes the sine before the cosine, while rotate_in_axis_plane takes the cosine first. The swap in
// this call is needed.
void plain_turn(const double* p, double* out, double sin, double cos, int k, const int* turned) {
  rotate_in_axis_plane(p, out, cos, sin, k, turned[0], turned[1]);
}

}  // namespace

void rotary_axis_geometry(int rotary, RotaryAxisGeometry* out) {
  const MachineDefinition& m = g_machine_definition;
  bool first = rotary == 0;
  out->axis = first ? m.rotary1_axis : m.rotary2_axis;
  out->turned[0] = first ? m.rotary1_turned_axes[0] : m.rotary2_turned_axes[0];
  out->turned[1] = first ? m.rotary1_turned_axes[1] : m.rotary2_turned_axes[1];
  out->tilt_cos = first ? m.rotary1_tilt_cos : m.rotary2_tilt_cos;
  out->tilt_sin = first ? m.rotary1_tilt_sin : m.rotary2_tilt_sin;
  out->azimuth_cos = first ? m.rotary1_azimuth_cos : m.rotary2_azimuth_cos;
  out->azimuth_sin = first ? m.rotary1_azimuth_sin : m.rotary2_azimuth_sin;
  int32_t angle_flag = first ? m.rotary1_angle_inclined : m.rotary2_angle_inclined;
  int32_t vector_flag = first ? m.rotary1_vector_inclined : m.rotary2_vector_inclined;
  out->form = kPlainRotation;
  // The tilt and azimuth values are already filled in at this point, even for an axis that stays
  // plain, so a caller must go by `form` and not by those values.
  if (rotary != inclinable_rotary()) return;
  if (angle_flag) out->form = kAngleInclinedRotation;
  else if (vector_flag && out->axis != 2) out->form = kVectorInclinedRotation;
}

void rotate_in_axis_plane(const double* p, double* out, double cos, double sin, int keep, int i, int j) {
  // All three inputs are read before the first write, which lets `out` be `p`. For a turn of 90
  // degrees about Z (keep 2, i 0, j 1), the point (1, 0, 5) becomes (0, 1, 5).
  double kept = p[keep], pi = p[i], pj = p[j];
  out[keep] = kept;
  out[i] = cos * pi - sin * pj;
  out[j] = cos * pj + sin * pi;
}

void rotate_about_inclined_axis(const double* p, double* out, double sin_tilt, double cos_tilt, double sin_phi,
                                double cos_phi, int k, const int* turned) {
  int t = inclination_target_axis(k);
  // Working on a copy keeps the input intact until the end, so `out` may be `p`.
  double v[3] = {p[0], p[1], p[2]};
  // Tilt u onto e_k.
  double vk = cos_tilt * v[k] + sin_tilt * v[t];
  // This still needs the old v[k], so both results are stored together afterwards. For the
  // inclined axis itself, with v[k] = cos_tilt and v[t] = sin_tilt, the step gives 1 and 0, which
  // is e_k.
  double vt = cos_tilt * v[t] - sin_tilt * v[k];
  v[k] = vk, v[t] = vt;
  plain_turn(v, v, sin_phi, cos_phi, k, turned);
  // Tilt back.
  vk = cos_tilt * v[k] - sin_tilt * v[t];
  // The same tilt with the sine's sign reversed. Without it the result would stay in the tilted
  // frame.
  vt = cos_tilt * v[t] + sin_tilt * v[k];
  v[k] = vk, v[t] = vt;
  out[0] = v[0], out[1] = v[1], out[2] = v[2];
}

void rotate_about_nutating_axis(const double* p, double* out, double sin_beta, double cos_beta, double sin_alpha,
                                double cos_alpha, double sin_phi, double cos_phi, int m, const int* turned) {
  if (m != 0 && m != 1) {
    plain_turn(p, out, sin_phi, cos_phi, m, turned);
    return;
  }
  // The other horizontal axis: 1 for m = 0 and 0 for m = 1.
  int n = 1 - m;
  constexpr int z = 2;
  double v[3] = {p[0], p[1], p[2]};
  // By -alpha in the (m, n) plane, then by -beta in the (m, Z) plane.
  double vm = cos_alpha * v[m] + sin_alpha * v[n];
  double vn = cos_alpha * v[n] - sin_alpha * v[m];
  v[m] = vm, v[n] = vn;
  // This step relies on the azimuth having been removed first. The axis (cos_beta cos_alpha,
  // cos_beta sin_alpha, sin_beta) in m, n, Z is then (cos_beta, 0, sin_beta), and this turn brings
  // it to (1, 0, 0).
  vm = cos_beta * v[m] + sin_beta * v[z];
  double vz = cos_beta * v[z] - sin_beta * v[m];
  v[m] = vm, v[z] = vz;
  plain_turn(v, v, sin_phi, cos_phi, m, turned);
  // By +beta, then by +alpha.
  vm = cos_beta * v[m] - sin_beta * v[z];
  // The steps are undone in reverse order, elevation before azimuth, since turns in different
  // planes do not commute.
  vz = cos_beta * v[z] + sin_beta * v[m];
  v[m] = vm, v[z] = vz;
  vm = cos_alpha * v[m] - sin_alpha * v[n];
  vn = cos_alpha * v[n] + sin_alpha * v[m];
  v[m] = vm, v[n] = vn;
  out[0] = v[0], out[1] = v[1], out[2] = v[2];
}

void rotate_by_rotary_axis(int rotary, const double* v, double sin, double cos, double* out) {
  RotaryAxisGeometry g;
  rotary_axis_geometry(rotary, &g);
  if (g.form == kAngleInclinedRotation) {
    rotate_about_inclined_axis(v, out, g.tilt_sin, g.tilt_cos, sin, cos, g.axis, g.turned);
  } else if (g.form == kVectorInclinedRotation) {
    rotate_about_nutating_axis(v, out, g.tilt_sin, g.tilt_cos, g.azimuth_sin, g.azimuth_cos, sin, cos, g.axis,
                               g.turned);
  } else {
    plain_turn(v, out, sin, cos, g.axis, g.turned);
  }
}

// The negative angle gives the inverse rotation, because the sine changes sign and the cosine does
// not.
void rotate_by_rotary_angle(int rotary, double angle_deg, const double* v, double* out) {
  double sin, cos;
  rotary_angle_sin_cos(angle_deg, rotary_direction_sign(rotary), &sin, &cos);
  rotate_by_rotary_axis(rotary, v, sin, cos, out);
}

// Takes the cosine before the sine, the reverse of rotate_by_rotary_axis. Swapped arguments would
// compile without complaint.
void rotate_about_first_rotary_axis(const double* p, double cos, double sin, double* out) {
  rotate_by_rotary_axis(0, p, sin, cos, out);
}

void rotate_about_second_rotary_axis(const double* p, double cos, double sin, double* out) {
  // Does not consult the form of the axis, so an inclination of rotary 2 on a HEAD machine has no
  // effect here. rotate_by_rotary_axis with rotary 1 applies it.
  const MachineDefinition& m = g_machine_definition;
  plain_turn(p, out, sin, cos, m.rotary2_axis, m.rotary2_turned_axes);
}

void rotate_vector_first_axis(const double* v, double* out) {
  double sin1, cos1, sin2, cos2;
  get_rotary_angle_cache(&sin1, &cos1, &sin2, &cos2);
  rotate_by_rotary_axis(0, v, sin1, cos1, out);
}

void rotate_vector_head_table(const double* v, double* out) {
  double sin1, cos1, sin2, cos2;
  get_rotary_angle_cache(&sin1, &cos1, &sin2, &cos2);
  if (g_machine_definition.rotary_type == kRotaryHead) {
    rotate_by_rotary_axis(1, v, sin2, cos2, out);
    // Reads and writes `out` in one call, which the rotations allow. The order matters: on a HEAD
    // machine the turn of rotary 2 is itself carried round by rotary 1, so it is applied first.
    rotate_by_rotary_axis(0, out, sin1, cos1, out);
    return;
  }
  rotate_by_rotary_axis(0, v, sin1, cos1, out);
  rotate_by_rotary_axis(1, out, sin2, cos2, out);
}
