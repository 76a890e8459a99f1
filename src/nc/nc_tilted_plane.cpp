// The tilted-plane matrices and their companions. Stateless.
#include "nc/nc_tilted_plane.h"

#include <cmath>

#include "host/settings_values.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_transforms.h"
#include "work_model/geometry.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr int kUnitsDigit = 0;

// The comparison is exact, so 89.999 or 450 is not a quarter turn and takes the general sine and
// cosine.
bool is_quarter_turn(double degrees) {
  return degrees == 0.0 || degrees == 90.0 || degrees == -90.0 || degrees == 180.0 || degrees == -180.0 ||
         degrees == 270.0 || degrees == -270.0 || degrees == 360.0 || degrees == -360.0;
}

void set_identity(double* m) {
  for (int k = 0; k < 9; k++) m[k] = (k % 4 == 0) ? 1.0 : 0.0;
}

// Both matrices are written together, so `inverse` belongs to the `matrix` just stored. `m` must
// not be needed in another form later: the plane keeps its own copy.
void store_with_inverse(const double* m) {
  TiltedPlaneState& plane = g_tilted_plane_state;
  for (int k = 0; k < 9; k++) plane.matrix[k] = m[k];
  // The inverse of a row-major matrix is the same computation as for one
  // stored by columns.
  invert_matrix3(plane.matrix, plane.inverse);
}

// The angle for a matrix: quarter turns stay in degrees, others are replaced
// by radians in `angle`. Writes sin and cos.
void euler_angle_sin_cos(double* angle, double* s, double* c) {
  if (is_quarter_turn(*angle)) {
    exact_sin_cos(*angle, s, c);
    return;
  }
  *angle *= kDegreesToRadians;
  *s = std::sin(*angle);
  *c = std::cos(*angle);
}

// Turns the first two coordinates of a row vector and keeps the third: with s = 1 and c = 0, (1,
// 0, 0) times this matrix is (0, 1, 0).
void matrix_b(double s, double c, double* m) {
  double b[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
  for (int k = 0; k < 9; k++) m[k] = b[k];
}

// Turns the last two coordinates and keeps the first: with s = 1 and c = 0, (0, 1, 0) becomes (0,
// 0, 1).
void matrix_a(double s, double c, double* m) {
  double a[9] = {1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c};
  for (int k = 0; k < 9; k++) m[k] = a[k];
}

// Turns every row of `m` as a vector about `axis` by (c, s).
void turn_rows(double* m, int32_t axis, double c, double s) {
  for (int row = 0; row < 3; row++) rotate_vector_about_axis(axis, c, s, m + 3 * row);
}

void turn_rows_by_degrees(double* m, int32_t axis, double degrees) {
  double s;
  double c;
  exact_sin_cos(degrees, &s, &c);
  turn_rows(m, axis, c, s);
}

// The axes of the angles A, B and C of a CYCLE800 mode; false for a mode not
// in the table.
bool cycle800_axes(int32_t mode, int32_t* axes) {
  int32_t a = -1;
  int32_t b = -1;
  int32_t c = -1;
  // Apart from 125, the modes form pairs 128 apart with the same axes, such as 27 and 155. The
  // lower one turns by C, B and A, the upper one by A and B only.
  switch (mode) {
    case 27: case 155: case 125: a = 2; b = 1; c = 0; break;
    case 39: case 167: a = 2; b = 0; c = 1; break;
    case 57: case 185: a = 0; b = 1; c = 2; break;
    case 45: case 173: a = 0; b = 2; c = 1; break;
    case 30: case 158: a = 1; b = 2; c = 0; break;
    case 54: case 182: a = 1; b = 0; c = 2; break;
    default: return false;
  }
  axes[0] = a;
  axes[1] = b;
  axes[2] = c;
  return true;
}

// The sine and cosine of a direct-mode angle: exact at 90 and +-180, else
// the angle is replaced by radians.
void direct_angle_sin_cos(double* angle, double* s, double* c) {
  if (*angle == 90.0 || *angle == 180.0 || *angle == -180.0) {
    exact_sin_cos(*angle, s, c);
    return;
  }
  *angle *= kDegreesToRadians;
  *s = std::sin(*angle);
  *c = std::cos(*angle);
}

// Writes a x b (row-major) to `out`, which may be a or b.
void multiply_rows(const double* a, const double* b, double* out) {
  // The product is gathered apart because `out` may be an input: `build_euler_plane_matrix` passes
  // `t` as both, and writing directly would spoil rows still to be read.
  double product[9];
  for (int row = 0; row < 3; row++) {
    for (int column = 0; column < 3; column++) {
      double sum = 0.0;
      for (int k = 0; k < 3; k++) sum += a[3 * row + k] * b[3 * k + column];
      product[3 * row + column] = sum;
    }
  }
  for (int k = 0; k < 9; k++) out[k] = product[k];
}

}  // namespace

void build_euler_plane_matrix() {
  double* angles = g_tilted_plane_state.euler_angles;
  double s[3];
  double c[3];
  // Works on the stored angles, which must be in degrees on entry. Afterwards units can be mixed:
  // {90, 45, 0} becomes {90, 0.785, 0}, so new degrees have to be stored before another build.
  for (int k = 0; k < 3; k++) euler_angle_sin_cos(&angles[k], &s[k], &c[k]);
  double b_i[9];
  double a_j[9];
  double b_k[9];
  matrix_b(s[0], c[0], b_i);
  matrix_a(s[1], c[1], a_j);
  matrix_b(s[2], c[2], b_k);
  double t[9];
  // The result is B(third) x A(second) x B(first). The order matters, since these turns do not
  // commute; with only the first angle at 90 the rows are (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
  multiply_rows(b_k, a_j, t);
  multiply_rows(t, b_i, t);
  store_with_inverse(t);
}

void build_rotary_angles_plane_matrix() {
  const TiltedPlaneState& plane = g_tilted_plane_state;
  double angles[2] = {plane.spatial_angles[0], plane.spatial_angles[1]};
  double t[9];
  for (int row = 0; row < 3; row++) {
    // Each row is the image of one unit vector under the machine's kinematics at the two angles,
    // so the plane follows the machine's own axes.
    double unit[3] = {0.0, 0.0, 0.0};
    unit[row] = 1.0;
    kinematics_point_to_machine(angles, unit, t + 3 * row);
  }
  store_with_inverse(t);
}

void build_plane_spatial_matrix() {
  TiltedPlaneState& plane = g_tilted_plane_state;
  double t[9];
  set_identity(t);
  // The rows start as the unit vectors and are turned about the fixed axes 0, 1 and 2, in that
  // order; another order gives another plane.
  turn_rows_by_degrees(t, 0, plane.spatial_angles[0]);
  turn_rows_by_degrees(t, 1, plane.spatial_angles[1]);
  turn_rows_by_degrees(t, 2, plane.spatial_angles[2]);
  store_with_inverse(t);
  for (double& origin : plane.origin) origin = 0.0;
}

void build_cycle800_matrix() {
  TiltedPlaneState& plane = g_tilted_plane_state;
  Cycle800Arguments& arguments = plane.cycle800;
  double t[9];
  // A units digit of 1 builds on the plane already stored, so the new turns add to it; any other
  // digit starts from the unturned axes.
  if (arguments.fourth_argument_digits[kUnitsDigit] == 1) {
    for (int k = 0; k < 9; k++) t[k] = plane.matrix[k];
  } else {
    set_identity(t);
  }
  double* reals = arguments.reals;
  // A and B are pointers because the direct modes overwrite them with radians; C is only read.
  double* angle_a = &reals[3];
  double* angle_b = &reals[4];
  double angle_c = reals[5];
  int32_t axes[3];
  // A mode outside the table adds no turn, yet the starting matrix is still stored and the origin
  // computed.
  if (cycle800_axes(arguments.mode, axes)) {
    if (arguments.mode < 155) {
      // Mode 125 shares its axes with 27 but leaves out the C turn. Mode 57 turns about axis 2 by
      // C, then 1 by B, then 0 by A.
      if (arguments.mode != 125) turn_rows_by_degrees(t, axes[2], angle_c);
      turn_rows_by_degrees(t, axes[1], *angle_b);
      turn_rows_by_degrees(t, axes[0], *angle_a);
    } else {
      double s;
      double c;
      direct_angle_sin_cos(angle_a, &s, &c);
      turn_rows(t, axes[0], c, s);
      direct_angle_sin_cos(angle_b, &s, &c);
      // The negated sine turns B the opposite way to A.
      turn_rows(t, axes[1], c, -s);
    }
  }
  // Has to come before the origin loop, which reads the new `plane.matrix`.
  store_with_inverse(t);
  if (arguments.retract == 1) g_nc_move.move_valid = 1;
  for (int k = 0; k < 3; k++) {
    double origin = reals[k];
    // Reals 6 to 8 are a shift in the turned plane, taken through the matrix and added to reals 0
    // to 2. With an unturned plane, reals[0] = 10 and reals[6] = 5 give an origin of 15 on the
    // first axis.
    for (int row = 0; row < 3; row++) origin += plane.matrix[3 * row + k] * reals[6 + row];
    plane.origin[k] = origin;
  }
}

int copy_rotated_work_offset(int32_t from, double x, double y, double z, double a, double b, int32_t to) {
  // Offset 54 is entry 1; 53 gives 0 and is refused before anything is written.
  int32_t f = from - 53;
  int32_t g = to - 53;
  if (f < 1 || f > kMaxWorkOffsetEntry || g < 1 || g > kMaxWorkOffsetEntry) return -1;
  double* entries_f = g_work_offset_table.entries[f];
  // The source is copied first because `from` and `to` may name the same entry, whose values would
  // otherwise be overwritten while in use.
  double e[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) e[axis] = entries_f[axis];
  const double* tp = g_machine_definition.table_position;
  const double* to_offset = g_machine_definition.table_offset;
  double* target = g_work_offset_table.entries[g];
  target[3] = e[3];
  target[4] = e[4];
  // The point is taken relative to the table, turned by the source's entry 3, then by `b`, then by
  // `a` in the opposite sense to the first turn. With `b` 0 and `a` equal to e[3] the turns cancel
  // and the target is x + e[0], y + e[1], z + e[2].
  double y0 = y + e[1] - tp[1];
  double z0 = z + e[2] - tp[2];
  double x0 = x + e[0] - tp[0] - to_offset[0];
  double s;
  double c;
  exact_sin_cos(e[3], &s, &c);
  double y1 = c * y0 - s * z0 - to_offset[1];
  double z1 = c * z0 + s * y0;
  exact_sin_cos(b, &s, &c);
  double x2 = c * x0 + s * y1 + to_offset[0];
  double y2 = c * y1 - s * x0 + to_offset[1];
  exact_sin_cos(a, &s, &c);
  target[0] = tp[0] + x2;
  target[1] = c * y2 + s * z1 + tp[1];
  target[2] = c * z1 - s * y2 + tp[2];
  mark_frames_display_list();
  return 1;
}

void compute_tool_axis_vector(const double* angles, double* vector) {
  int32_t convention = g_nc_modal_state.siemens_angle_convention;
  // For an unknown convention `vector` keeps what the caller had in it.
  if (convention < 0 || convention > 2) return;
  double v[3] = {0.0, 0.0, 1.0};
  double s;
  double c;
  // The turn written last in the product is applied first. This case and ORIRPY2 do not read
  // angles[2].
  if (convention == 0) {  // ORIEULER: Rz(a) Rx(b)
    exact_sin_cos(angles[1], &s, &c);
    rotate_vector_about_axis(0, c, s, v);
    exact_sin_cos(angles[0], &s, &c);
    rotate_vector_about_axis(2, c, s, v);
  } else if (convention == 1) {  // ORIRPY: Rz(a) Ry(b) Rx(c)
    exact_sin_cos(angles[2], &s, &c);
    rotate_vector_about_axis(0, c, s, v);
    exact_sin_cos(angles[1], &s, &c);
    rotate_vector_about_axis(1, c, s, v);
    exact_sin_cos(angles[0], &s, &c);
    rotate_vector_about_axis(2, c, s, v);
  } else {  // ORIRPY2: Rx(a) Ry(b)
    exact_sin_cos(angles[1], &s, &c);
    rotate_vector_about_axis(1, c, s, v);
    exact_sin_cos(angles[0], &s, &c);
    rotate_vector_about_axis(0, c, s, v);
  }
  for (int k = 0; k < 3; k++) vector[k] = v[k];
}

void adjust_arc_for_wire_taper(double* arc_length, double sweep, double start_radius, double end_radius) {
  const NcModalState& modal = g_nc_modal_state;
  double gauge = g_tool_solid_mesh.gauge_length;
  bool clockwise = g_nc_move.motion_type == kMotionClockwiseArc;
  bool base_zero = g_define_settings.tool_base_point == 0;
  // The sign decides whether a positive taper widens or narrows the arc; it flips with the arc
  // direction and with the tool base point setting.
  double sign = (clockwise == base_zero) ? 1.0 : -1.0;
  // The start uses the previous taper and the end the current one, so a taper may change along the
  // arc. `fabs` keeps the radius positive when the shift passes the centre: 2 - 5 gives 3.
  double ra = std::fabs(start_radius + sign * std::sin(modal.previous_wire_taper_angle) * gauge);
  double rb = std::fabs(end_radius + sign * std::sin(modal.wire_taper_angle) * gauge);
  double a = ra > start_radius ? ra : start_radius;
  double b = rb > end_radius ? rb : end_radius;
  // The length is the mean of the larger radii times the sweep in radians, and is replaced only if
  // the taper widens an end. Radii of 10, a gauge of 20 and sines of 0.1 with sign +1 give 12 at
  // both ends; a sweep of 2 then gives 24 instead of 20.
  if (a > start_radius || b > end_radius) *arc_length = (a + b) * sweep * 0.5;
}
