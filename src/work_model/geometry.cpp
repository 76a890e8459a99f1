// Geometry helpers: vectors, 3x3 matrices and placements, polynomial roots,
// arc boxes, box corners, 2-D turns and controller increments.
// Pure functions on doubles: this file owns no state.
#include "work_model/geometry.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>

namespace {

using Complex = std::complex<double>;

constexpr double kPi = 3.141592653589793;

// A quartic's split into quadratics is accepted at once when the polynomial
// at its first real root is no further from 0 than this.
constexpr double kQuarticResidualTolerance = 2.220446049250313e-16;

// Arc boxes: a sweep this close to 2 pi is a full circle, a start point this
// close to the centre has no usable angle, and a quadrant angle counts as
// covered within this tolerance.
constexpr double kFullCircleTolerance = 0.01;
constexpr double kArcStartMinimumLength = 0.001;
constexpr double kArcAngleTolerance = 1e-05;

Complex complex_sqrt_of(Complex z) {
  double parts[2] = {z.real(), z.imag()};
  double root[2];
  complex_sqrt(parts, root);
  return {root[0], root[1]};
}

void write_root(double* out, int index, Complex root) {
  out[2 * index] = root.real();
  out[2 * index + 1] = root.imag();
}

// The largest |x^4 + B x^3 + C x^2 + D x + E| over the roots of `roots` whose
// imaginary part is exactly 0, or infinity when none is. Every real root
// counts, not the first alone: when x = -B/4 is a root, the wrong split has it
// too, and where it comes first there it would pass that split.
double quartic_residual(const Complex* roots, double b, double c, double d, double e) {
  double largest = -1;
  for (int i = 0; i < 4; i++) {
    if (roots[i].imag() != 0) continue;
    double x = roots[i].real();
    largest = std::fmax(largest, std::fabs((((x + b) * x + c) * x + d) * x + e));
  }
  return largest < 0 ? std::numeric_limits<double>::infinity() : largest;
}

// Roots of t^4 + p t^2 + q t + r written as (t^2 - m t + y + n)(t^2 + m t +
// y - n), shifted by `shift`. The product has the t coefficient 2 m n, so n
// must carry the sign that makes 2 m n equal q.
void ferrari_roots(Complex m, Complex y, Complex n, double shift, Complex* roots) {
  Complex first = complex_sqrt_of(m * m - 4.0 * (y + n));
  Complex second = complex_sqrt_of(m * m - 4.0 * (y - n));
  roots[0] = (m + first) / 2.0 + shift;
  roots[1] = (m - first) / 2.0 + shift;
  roots[2] = (-m + second) / 2.0 + shift;
  roots[3] = (-m - second) / 2.0 + shift;
}

bool quadrant_angle_covered(double lo, double hi, double angle) {
  return hi >= angle - kArcAngleTolerance && lo <= angle + kArcAngleTolerance;
}

}  // namespace

double vec3_length(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void vec3_add(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; i++) out[i] = a[i] + b[i];
}

void vec3_sub(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

void vec3_cross(const double* a, const double* b, double* out) {
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double vec3_dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void mat3_apply(const double* m, const double* p, double* out) {
  double x = m[0] * p[0] + m[3] * p[1] + m[6] * p[2];
  double y = m[1] * p[0] + m[4] * p[1] + m[7] * p[2];
  double z = m[2] * p[0] + m[5] * p[1] + m[8] * p[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

void mat34_apply_point(const Transform3x4* t, const double* p, double* out) {
  double turned[3];
  mat3_apply(t->m, p, turned);
  for (int i = 0; i < 3; i++) out[i] = turned[i] + t->m[9 + i];
}

void invert_matrix3(const double* matrix, double* out) {
  // Element (row r, column c) is matrix[3 c + r].
  const double* a = matrix;
  double cofactor[9];
  cofactor[0] = a[4] * a[8] - a[7] * a[5];
  cofactor[1] = a[7] * a[2] - a[1] * a[8];
  cofactor[2] = a[1] * a[5] - a[4] * a[2];
  cofactor[3] = a[6] * a[5] - a[3] * a[8];
  cofactor[4] = a[0] * a[8] - a[6] * a[2];
  cofactor[5] = a[3] * a[2] - a[0] * a[5];
  cofactor[6] = a[3] * a[7] - a[6] * a[4];
  cofactor[7] = a[6] * a[1] - a[0] * a[7];
  cofactor[8] = a[0] * a[4] - a[3] * a[1];
  // cofactor[] is already the adjugate in storage order: the inverse's
  // (row r, column c) is the cofactor of the matrix's (row c, column r).
  double determinant = a[0] * cofactor[0] + a[3] * cofactor[1] + a[6] * cofactor[2];
  for (int i = 0; i < 9; i++) out[i] = cofactor[i] / determinant;
}

void complex_sqrt(const double* z, double* out) {
  double re = z[0];
  double im = z[1];
  double magnitude = std::hypot(re, im);
  // The differences cannot be negative in exact arithmetic; keep rounding
  // from turning them into a NaN.
  double real_part = std::sqrt(std::fmax(0.0, (magnitude + re) / 2));
  double imag_part = std::sqrt(std::fmax(0.0, (magnitude - re) / 2));
  out[0] = real_part;
  out[1] = im > 0 ? imag_part : -imag_part;
}

int solve_quadratic(double a, double b, double c, double* out) {
  if (a == 0) {
    out[0] = b == 0 ? 0.0 : -c / b;
    out[1] = 0;
    return 1;
  }
  double p = b / a;
  double disc = p * p - 4 * c / a;
  if (disc < 0) {
    double half_width = std::sqrt(-disc) / 2;
    out[0] = -p / 2;
    out[1] = half_width;
    out[2] = -p / 2;
    out[3] = -half_width;
    return 2;
  }
  // The root whose terms add is taken directly and the other from the
  // product of the roots, c / a: subtracting the two terms would leave
  // rounding noise in place of a small root.
  double root = std::sqrt(disc);
  double first;
  double second;
  if (p < 0) {
    first = (root - p) / 2;
    second = first == 0 ? 0.0 : c / a / first;
  } else {
    second = (-p - root) / 2;
    first = second == 0 ? 0.0 : c / a / second;
  }
  out[0] = first;
  out[1] = 0;
  out[2] = second;
  out[3] = 0;
  return 2;
}

int solve_cubic(double a, double b, double c, double d, double* out) {
  if (a == 0) return solve_quadratic(b, c, d, out);
  out[1] = out[3] = out[5] = 0;
  b /= a;
  c /= a;
  d /= a;
  if (d == 0) {
    out[0] = 0;
    solve_quadratic(1, b, c, out + 2);
    return 3;
  }
  double q = (3 * c - b * b) / 9;
  double r = (2 * b * b * b - 9 * b * c + 27 * d) / 54;
  double discriminant = r * r + q * q * q;
  double shift = -b / 3;
  if (discriminant == 0) {
    double s = 2 * std::cbrt(-r);
    out[0] = s + shift;
    out[2] = -s / 2 + shift;
    out[4] = -s / 2 + shift;
    return 3;
  }
  if (discriminant > 0) {
    // u^3 = sqrt(D) - R and v^3 = -R - sqrt(D). One of the two sums cancels
    // when Q is small beside R; take the cube root of the other and the
    // second from u v = -Q.
    double root = std::sqrt(discriminant);
    double u;
    double v;
    if (r < 0) {
      u = std::cbrt(root - r);
      v = -q / u;
    } else {
      v = std::cbrt(-r - root);
      u = -q / v;
    }
    double half_width = std::sqrt(3.0) / 2 * (u - v);
    out[0] = u + v + shift;
    out[2] = -(u + v) / 2 + shift;
    out[3] = half_width;
    out[4] = -(u + v) / 2 + shift;
    out[5] = -half_width;
    return 3;
  }
  // Three real roots. Rounding can put the cosine a hair outside [-1, 1]
  // when two roots (nearly) coincide; clamp it so that acos stays defined.
  double cosine = std::fmin(1.0, std::fmax(-1.0, -r / std::sqrt(-(q * q * q))));
  double t = std::acos(cosine) / 3;
  double m = std::sqrt(-q);
  out[0] = 2 * m * std::cos(t) + shift;
  out[2] = -2 * m * std::cos(t + kPi / 3) + shift;
  out[4] = -2 * m * std::cos(t - kPi / 3) + shift;
  return 3;
}

int solve_quartic(double a, double b, double c, double d, double e, double* out) {
  if (a == 0) return solve_cubic(b, c, d, e, out);
  b /= a;
  c /= a;
  d /= a;
  e /= a;
  double p = c - 3 * b * b / 8;
  double q = (b * b / 8 - c / 2) * b + d;
  double r = ((c / 16 - 3 * b * b / 256) * b - d / 4) * b + e;

  // y makes (2y - p) t^2 - q t + (y^2 - r) a perfect square (m t - n)^2.
  Complex y = 0;
  double resolvent_constant = (4 * p * r - q * q) / 8;
  if (resolvent_constant != 0) {
    double resolvent_roots[6];
    solve_cubic(1, -p / 2, -r, resolvent_constant, resolvent_roots);
    y = {resolvent_roots[0], resolvent_roots[1]};
  }
  Complex m = complex_sqrt_of(2 * y.real() - p);
  Complex n = complex_sqrt_of(y.real() * y.real() - r);
  // 4 m^2 n^2 = q^2, so the smaller of m and n follows from the larger as
  // q / (2 larger). That fixes the sign of n for the first split, which
  // matters where no root is real (the residual test below then cannot tell
  // the splits apart, and the other sign gives the roots of the polynomial
  // mirrored about -B/4). It also keeps a square root of a rounding error
  // away: y^2 - r is such an error when q = 0, and its square root would give
  // real roots imaginary parts near 1e-8.
  if (std::abs(m) >= std::abs(n)) {
    if (m != 0.0) n = q / (2.0 * m);
  } else {
    m = q / (2.0 * n);
  }

  double shift = -b / 4;
  Complex roots[4];
  ferrari_roots(m, y, n, shift, roots);
  double residual = quartic_residual(roots, b, c, d, e);
  if (residual > kQuarticResidualTolerance) {
    Complex other_roots[4];
    ferrari_roots(m, y, -n, shift, other_roots);
    double other_residual = quartic_residual(other_roots, b, c, d, e);
    if (other_residual < residual) {
      for (int i = 0; i < 4; i++) roots[i] = other_roots[i];
    }
  }
  for (int i = 0; i < 4; i++) write_root(out, i, roots[i]);
  return 4;
}

int arc_bounding_box(const ArcGeometry* arc, double* min, double* max) {
  int i = arc->axis_i;
  int j = arc->axis_j;
  int k = arc->axis_k;
  bool axes_valid = i >= 0 && i < 3 && j >= 0 && j < 3 && k >= 0 && k < 3 && i != j && j != k && i != k;
  if (!axes_valid) return -1;

  for (int axis = 0; axis < 3; axis++) {
    min[axis] = std::fmin(arc->start[axis], arc->end[axis]);
    max[axis] = std::fmax(arc->start[axis], arc->end[axis]);
  }
  const double* centre = arc->centre;
  double radius = arc->radius;
  if (std::fabs(2 * kPi - arc->sweep) < kFullCircleTolerance) {
    min[i] = centre[i] - radius;
    max[i] = centre[i] + radius;
    min[j] = centre[j] - radius;
    max[j] = centre[j] + radius;
    return 1;
  }

  double x = arc->start[i] - centre[i];
  double y = arc->start[j] - centre[j];
  double length = std::sqrt(x * x + y * y);
  if (length < kArcStartMinimumLength) return 1;
  double start_angle = std::acos(std::fmin(1.0, std::fmax(-1.0, x / length)));
  if (y < 0) start_angle = 2 * kPi - start_angle;

  double lo;
  double hi;
  if (arc->direction == 2) {
    lo = start_angle - arc->sweep;
    hi = start_angle;
  } else {
    lo = start_angle;
    hi = start_angle + arc->sweep;
    if (hi >= 2 * kPi) {
      lo -= 2 * kPi;
      hi -= 2 * kPi;
    }
  }

  if (quadrant_angle_covered(lo, hi, 0)) max[i] = std::fmax(max[i], centre[i] + radius);
  if (quadrant_angle_covered(lo, hi, kPi / 2) || quadrant_angle_covered(lo, hi, -3 * kPi / 2)) {
    max[j] = std::fmax(max[j], centre[j] + radius);
  }
  if (quadrant_angle_covered(lo, hi, kPi) || quadrant_angle_covered(lo, hi, -kPi)) {
    min[i] = std::fmin(min[i], centre[i] - radius);
  }
  if (quadrant_angle_covered(lo, hi, 3 * kPi / 2) || quadrant_angle_covered(lo, hi, -kPi / 2)) {
    min[j] = std::fmin(min[j], centre[j] - radius);
  }
  return 1;
}

void make_box_corners(const double* min, const double* max, double corners[8][3]) {
  for (int corner = 0; corner < 8; corner++) {
    for (int axis = 0; axis < 3; axis++) {
      corners[corner][axis] = (corner >> axis) & 1 ? max[axis] : min[axis];
    }
  }
}

void rotate_2d_point_by_degrees(double angle, double u, double v, double* out_u, double* out_v) {
  if (angle == 90) {
    *out_u = -v;
    *out_v = u;
    return;
  }
  if (angle == -90) {
    *out_u = v;
    *out_v = -u;
    return;
  }
  double a = angle * kPi / 180;
  double c = std::cos(a);
  double s = std::sin(a);
  *out_u = c * u - s * v;
  *out_v = s * u + c * v;
}

int length_to_increments(double x, int unit) {
  // std::round rounds half away from zero without the double rounding of
  // adding 0.5 first (0.49999999999999994 + 0.5 would round up to 1).
  double increments = std::round(x * unit);
  if (std::isnan(increments)) return 0;
  if (increments >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (increments <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(increments);
}
