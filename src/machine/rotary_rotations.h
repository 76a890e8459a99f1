// The rotation rules of the two rotary axes: a plain turn in the plane of an
// axis, the turn about an axis inclined by angle and about one inclined by
// vector (nutating), and the rotations R1 and R2 of the machine's axes with
// the form the machine definition gives each. Every rotary transform of the
// system (forward and inverse kinematics, part transforms, coordinate
// frames) uses these. Pure functions on `g_machine_definition` and the
// rotary angle cache: this file owns no state.
//
// Conventions: an axis k turns its first turned axis p towards its second q
// (about X: Y towards Z; about Y: Z towards X; about Z: X towards Y), by
// sine s and cosine c: v'[p] = c v[p] - s v[q], v'[q] = s v[p] + c v[q]. The
// inverse uses -s. The inclined forms are the same right-handed turn about
// the inclined unit axis u stated with MachineDefinition: the angle form
// about u = ct e_k + st e_t (t = inclination_target_axis(k)), the vector
// form about u = cb ca e_m + cb sa e_n + sb e_Z (m = k, n = 1 - k).
// In every function an output may be the same array as an input.
#pragma once

// The forms of a rotary axis' rotation.
inline constexpr int kPlainRotation = 0;
inline constexpr int kAngleInclinedRotation = 1;
inline constexpr int kVectorInclinedRotation = 2;

// One rotary axis as the rotations use it.
struct RotaryAxisGeometry {
  int axis;       // 0 X, 1 Y, 2 Z
  int turned[2];  // p, q
  int form;       // kPlainRotation, kAngleInclinedRotation, kVectorInclinedRotation
  double tilt_cos, tilt_sin;        // inclination, or the elevation of the vector
  double azimuth_cos, azimuth_sin;  // the vector's azimuth
};

// Fills `out` for rotary axis `rotary` (0 first, 1 second) from the machine
// definition. Only the axis nearest the tool on HEAD machines (rotary 2) and
// rotary 1 on all other machines may be inclined; the other axis is plain
// whatever its flags say. When both flags are set the angle form wins; the
// vector form of an axis about Z is plain. Never fails.
void rotary_axis_geometry(int rotary, RotaryAxisGeometry* out);

// out[keep] = p[keep]; out[i] = cos p[i] - sin p[j]; out[j] = cos p[j] +
// sin p[i].
void rotate_in_axis_plane(const double* p, double* out, double cos, double sin, int keep, int i, int j);

// Turns p by phi about the axis k inclined by the tilt towards
// inclination_target_axis(k): tilt onto e_k, plain turn in the plane of
// `turned`, untilt.
void rotate_about_inclined_axis(const double* p, double* out, double sin_tilt, double cos_tilt, double sin_phi,
                                double cos_phi, int k, const int* turned);

// Turns p by phi about the axis of azimuth alpha and elevation beta over the
// base axis m (0 X or 1 Y): turn by -alpha in the (m, n) plane, by -beta in
// the (m, Z) plane, plain turn in the plane of `turned`, then back. For m = 2
// (not a defined form) the plain turn alone.
void rotate_about_nutating_axis(const double* p, double* out, double sin_beta, double cos_beta, double sin_alpha,
                                double cos_alpha, double sin_phi, double cos_phi, int m, const int* turned);

// R_n(v) for rotary axis `rotary` (0, 1) with the given sine and cosine, in
// the axis' form. The inverse is the same call with -sin.
void rotate_by_rotary_axis(int rotary, const double* v, double sin, double cos, double* out);

// R_n(v) at `angle_deg` degrees, the sine and cosine from
// rotary_angle_sin_cos with the axis' direction sign.
void rotate_by_rotary_angle(int rotary, double angle_deg, const double* v, double* out);

// R1 with the given cosine and sine, with the inclined forms of rotary 1.
void rotate_about_first_rotary_axis(const double* p, double cos, double sin, double* out);

// Plain R2 with the given cosine and sine.
void rotate_about_second_rotary_axis(const double* p, double cos, double sin, double* out);

// R1(v) at the current angles (the rotary angle cache).
void rotate_vector_first_axis(const double* v, double* out);

// Both axes at the current angles in the order of the tool axis: HEAD
// R1(R2(v)); all others R2(R1(v)).
void rotate_vector_head_table(const double* v, double* out);
