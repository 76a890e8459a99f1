// The interpolation helpers. This file owns `g_tool_vector_interpolation`
// and `g_polar_angle_offset`.
#include "machine/interpolation.h"

#include <cmath>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "work_model/geometry.h"

// The step loop sets the increment, turning angles and mode per move; `tool_frame_at_point` then
// writes the current angle, which `rotate_vector_about_axis` reads from here rather than as an
// argument.
ToolVectorInterpolation g_tool_vector_interpolation;
double g_polar_angle_offset = 0.0;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2.0;

// A zero vector stays as it is, which avoids a division by zero.
void normalise_when_long(double* v) {
  double length = vec3_length(v);
  if (length > 0.0)
    for (int i = 0; i < 3; i++) v[i] /= length;
}

// The angle of (x, y) with the clamps of the frame angles: 0 for x >= 1, pi
// for x <= -1, +-pi/2 or 0 by y when x is 0, else atan(y / x) moved into the
// half turn of x < 0.
double clamped_angle(double y, double x) {
  // The clamps suit components of a unit vector, where rounding can push x slightly past 1.
  if (x >= 1.0) return 0.0;
  if (x <= -1.0) return kPi;
  if (x == 0.0) return y > 0.0 ? kHalfPi : y < 0.0 ? -kHalfPi : 0.0;
  double angle = std::atan(y / x);
  // atan covers only the right half plane. For x = -0.5, y = 0.5 it gives -45 degrees, and adding
  // pi makes 135; y = -0.5 gives 45 - 180 = -135.
  if (x < 0.0) angle += y >= 0.0 ? kPi : -kPi;
  return angle;
}

// The direction of (x, y) in degrees, 0 to 360, exact on the axes.
double direction_degrees(double x, double y) {
  if (y == 0.0) return x >= 0.0 ? 0.0 : 180.0;
  if (x == 0.0) return y > 0.0 ? 90.0 : 270.0;
  double to_degrees = 180.0 / kPi;
  // Each quadrant takes atan of a positive ratio and adds it to or subtracts it from a multiple of
  // 180: (1, -1) gives 360 - 45 = 315, and (-1, 1) in the line below 180 - 45 = 135.
  if (x > 0.0) return y > 0.0 ? std::atan(y / x) * to_degrees : 360.0 - std::atan(-y / x) * to_degrees;
  return y > 0.0 ? 180.0 - std::atan(-y / x) * to_degrees : 180.0 + std::atan(y / x) * to_degrees;
}

}  // namespace

int point_on_helix(const double* centre, const double* u, const double* v, const double* n, double radius, double cu,
                   double cv, double h, double* out) {
  double d[3];
  for (int i = 0; i < 3; i++) d[i] = cu * u[i] + cv * v[i];
  double length = vec3_length(d);
  // Written as a negation so that a NaN length is refused as well as zero.
  if (!(length > 0.0)) return 0;
  for (int i = 0; i < 3; i++) out[i] = centre[i] + radius * d[i] / length + h * n[i];
  return 1;
}

void tool_frame_at_point(const double* point, double angle_step, int32_t step_index, double* reference,
                         double* vector) {
  ToolVectorInterpolation& t = g_tool_vector_interpolation;
  const double* start = g_nc_move.tool_vector_start;
  // Computed from the start vector at each step rather than added up, so rounding does not build
  // up along the move.
  for (int i = 0; i < 3; i++) vector[i] = start[i] + step_index * t.step_increment[i];
  // Returns with `reference` and the current turning angle as they were.
  if (t.turning_start_angle == 0.0 && t.turning_total_angle == 0.0) return;
  t.current_turning_angle = step_index * angle_step + t.turning_start_angle;
  int32_t motion = g_nc_move.motion_type;
  if (motion == kMotionClockwiseArc || motion == kMotionCounterClockwiseArc) {
    int normal_axis = g_nc_modal_state.normal_axis;
    double radial[3];
    vec3_sub(point, g_nc_move_finished.arc_centre, radial);
    // Removes the height along the normal axis, so the tangent of a helix step lies in the arc
    // plane.
    radial[normal_axis] = 0.0;
    double normal[3] = {0.0, 0.0, 0.0};
    // For a clockwise arc about Z with the radial (1, 0, 0), the cross product is (0, -1, 0), the
    // clockwise direction at that point.
    normal[normal_axis] = motion == kMotionClockwiseArc ? 1.0 : -1.0;
    vec3_cross(radial, normal, reference);
    normalise_when_long(reference);
  }
  double across[3], u[3];
  vec3_cross(vector, reference, across);
  normalise_when_long(across);
  // The double cross product gives the direction of the vector's part across `reference`. If the
  // two are parallel, `u` is zero and the roll below comes out as 0.
  vec3_cross(reference, across, u);
  rotate_vector_about_axis(reference, u, vector);
}

void rotate_vector_about_axis(const double* a, const double* u, double* v) {
  double phi = clamped_angle(a[1], a[0]);
  double r = std::sqrt(a[0] * a[0] + a[1] * a[1]);
  // A vertical axis (r = 0) stands at +-90 degrees, so that the frame's
  // first axis is `a` itself.
  double theta = r > 0.0 && r < 1.0 ? std::atan(a[2] / r) : 0.0;
  if (r == 0.0) theta = a[2] > 0.0 ? kHalfPi : a[2] < 0.0 ? -kHalfPi : 0.0;
  double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(theta), st = std::sin(theta);
  // `n` and `d` are the components of `u` along the second and third axes of the frame before the
  // roll; turning by their angle brings `u` onto the third axis.
  double n = u[1] * cp - u[0] * sp;
  double d = u[2] * ct - st * (u[0] * cp + u[1] * sp);
  double psi = clamped_angle(n, d);
  double cr = std::cos(psi), sr = std::sin(psi);

  // Into the frame: by -phi about Z, by -theta about the new Y, by -psi about
  // the new X.
  double x = cp * v[0] + sp * v[1], y = cp * v[1] - sp * v[0], z = v[2];
  double x2 = ct * x + st * z, z2 = ct * z - st * x;
  double y3 = cr * y - sr * z2, z3 = sr * y + cr * z2;
  x = x2, y = y3, z = z3;

  double angle = g_tool_vector_interpolation.current_turning_angle;
  double c = std::cos(angle), s = std::sin(angle);
  switch (g_tool_vector_interpolation.turning_mode) {
    case kTurnInMovePlane: {
      // The new x waits in a temporary because the next line still needs the old one. At 90
      // degrees a local (0, 0, 1) becomes (1, 0, 0), so the vector swings onto the move's
      // direction.
      double turned_x = c * x + s * z;
      z = c * z - s * x, x = turned_x;
      break;
    }
    case kTurnInMovePlaneBack: {
      double turned_x = c * x - s * z;
      z = c * z + s * x, x = turned_x;
      break;
    }
    case kTurnAboutMoveDirection: {
      double turned_y = c * y - s * z;
      z = c * z + s * y, y = turned_y;
      break;
    }
    case kTurnAboutMoveDirectionBack: {
      double turned_y = c * y + s * z;
      z = c * z - s * y, y = turned_y;
      break;
    }
    default:
      break;
  }

  // Back: +psi, +theta, +phi.
  y3 = cr * y + sr * z, z3 = cr * z - sr * y;
  // The inverse turns run in reverse order, roll first and azimuth last; at a turning angle of 0
  // they return the input, apart from rounding.
  x2 = ct * x - st * z3, z2 = ct * z3 + st * x;
  v[0] = cp * x2 - sp * y3;
  v[1] = sp * x2 + cp * y3;
  v[2] = z2;
}

void polar_to_radius_angle(const double* program, int32_t apply_offset, double* out) {
  // All inputs are copied before `out` is written, since both may be the same array.
  double x = program[0], y = program[1];
  double radius = std::sqrt(x * x + y * y);
  double angle = direction_degrees(x, y);
  double z = program[2], rotary1 = program[3];
  if (apply_offset && g_controller_settings.automatic_tool_offset) {
    radius += g_nc_modal_state.length_offset_vector[0];
    z += g_nc_modal_state.length_offset_vector[2];
  }
  out[0] = radius;
  out[1] = 0.0;
  out[2] = z;
  out[3] = rotary1;
  // The sum is not wrapped: 350 degrees with an offset of 20 gives 370.
  out[4] = angle + g_polar_angle_offset;
}
