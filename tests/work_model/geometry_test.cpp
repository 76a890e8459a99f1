// Tests of the geometry helpers: values worked by hand, matrices checked
// against their known inverse, polynomials built from chosen roots.
#include "work_model/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

using Complex = std::complex<double>;

constexpr double kSqrt3 = 1.7320508075688772;

// Coefficients, highest power first, of leading * prod (x - root).
std::vector<double> polynomial_from_roots(double leading, const std::vector<Complex>& roots) {
  std::vector<Complex> coefficients = {leading};
  for (Complex root : roots) {
    coefficients.push_back(0);
    for (size_t i = coefficients.size() - 1; i > 0; i--) coefficients[i] -= root * coefficients[i - 1];
  }
  std::vector<double> real;
  for (Complex c : coefficients) real.push_back(c.real());
  return real;
}

Complex evaluate(const std::vector<double>& coefficients, Complex x) {
  Complex value = 0;
  for (double c : coefficients) value = value * x + c;
  return value;
}

// Checks that the `count` pairs in `out` are the chosen roots in some order
// (each within `tolerance` relative to its size, absolute for 0), that the
// polynomial nearly vanishes at each, and, with `real_roots_exact`, that the
// roots chosen real come back with an imaginary part of exactly 0.
void expect_roots(const std::vector<double>& coefficients, const std::vector<Complex>& chosen, const double* out,
                  int count, double tolerance, bool real_roots_exact) {
  ASSERT_EQ(count, static_cast<int>(chosen.size()));
  std::vector<bool> used(count, false);
  for (Complex want : chosen) {
    double allowed = tolerance * (want == 0.0 ? 1 : std::abs(want));
    int match = -1;
    for (int i = 0; i < count && match < 0; i++) {
      if (!used[i] && std::abs(Complex(out[2 * i], out[2 * i + 1]) - want) <= allowed) match = i;
    }
    ASSERT_GE(match, 0) << "root " << want << " not returned; first returned (" << out[0] << ", " << out[1] << ")";
    used[match] = true;
    if (real_roots_exact && want.imag() == 0) {
      EXPECT_EQ(out[2 * match + 1], 0.0) << "root " << want;
    }
  }
  double scale = 0;
  for (double c : coefficients) scale = std::fmax(scale, std::fabs(c));
  for (int i = 0; i < count; i++) {
    Complex root(out[2 * i], out[2 * i + 1]);
    EXPECT_LE(std::abs(evaluate(coefficients, root)), 1e-9 * scale * std::pow(1 + std::abs(root), count))
        << "residual at " << root;
  }
}

TEST(Geometry, VectorHelpersWorkedByHand) {
  double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, out[3];
  vec3_cross(x, y, out);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 1.0);
  double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  vec3_cross(a, b, a);  // output over an input: (2*6-3*5, 3*4-1*6, 1*5-2*4)
  EXPECT_EQ(a[0], -3.0);
  EXPECT_EQ(a[1], 6.0);
  EXPECT_EQ(a[2], -3.0);
  double c[3] = {3, 4, 12};
  EXPECT_EQ(vec3_length(c), 13.0);
  EXPECT_EQ(vec3_dot(b, c), 4 * 3 + 5 * 4 + 6 * 12.0);
  vec3_sub(c, b, out);
  vec3_add(out, x, out);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], -1.0);
  EXPECT_EQ(out[2], 6.0);
}

// A quarter turn about Z (x to y) stored by columns, then moved by (10, 20, 30).
TEST(Geometry, PlacementAppliesColumnsThenTranslation) {
  Transform3x4 t = {{0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}};
  double p[3] = {1, 2, 3}, out[3];
  mat3_apply(t.m, p, out);
  EXPECT_EQ(out[0], -2.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 3.0);
  mat34_apply_point(&t, p, p);
  EXPECT_EQ(p[0], 8.0);
  EXPECT_EQ(p[1], 21.0);
  EXPECT_EQ(p[2], 33.0);
}

TEST(Geometry, InverseOfQuarterTurnsIsTheirExactTranspose) {
  const double turns[][9] = {
      {1, 0, 0, 0, 0, 1, 0, -1, 0},   // about X
      {0, 0, -1, 0, 1, 0, 1, 0, 0},   // about Y
      {0, 1, 0, -1, 0, 0, 0, 0, 1},   // about Z
      {0, 0, 1, -1, 0, 0, 0, -1, 0},  // a product of turns about two axes
  };
  for (const auto& m : turns) {
    double inverse[9];
    invert_matrix3(m, inverse);
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) EXPECT_EQ(inverse[3 * c + r], m[3 * r + c]) << "row " << r << " column " << c;
  }
}

TEST(Geometry, InverseOfGeneralMatrixGivesIdentity) {
  const double m[9] = {2, -1, 0.5, 3, 4, -2, 1, 0.25, 5};
  double inverse[9];
  invert_matrix3(m, inverse);
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) {
      double sum = 0;
      for (int k = 0; k < 3; k++) sum += m[3 * k + r] * inverse[3 * c + k];
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12) << "row " << r << " column " << c;
    }
  }
}

TEST(Geometry, BoxCornersFollowTheBitsOfTheirIndex) {
  const double min[3] = {1, 2, 3}, max[3] = {4, 5, 6};
  const double expected[8][3] = {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}, {4, 5, 3},
                                 {1, 2, 6}, {4, 2, 6}, {1, 5, 6}, {4, 5, 6}};
  double corners[8][3];
  make_box_corners(min, max, corners);
  for (int k = 0; k < 8; k++)
    for (int axis = 0; axis < 3; axis++) EXPECT_EQ(corners[k][axis], expected[k][axis]) << "corner " << k;
}

TEST(Geometry, Rotate2dPointByDegrees) {
  struct Case {
    double angle, u, v, want_u, want_v, tolerance;
  } cases[] = {
      {90, 1, 2, -2, 1, 0},  // exact
      {-90, 1, 2, 2, -1, 0},
      {180, 1, 2, -1, -2, 1e-15},
      {30, 2, 0, kSqrt3, 1, 1e-15},
      {30, 0, 2, -1, kSqrt3, 1e-15},
  };
  for (const Case& c : cases) {
    double u, v;
    rotate_2d_point_by_degrees(c.angle, c.u, c.v, &u, &v);
    EXPECT_NEAR(u, c.want_u, c.tolerance) << c.angle;
    EXPECT_NEAR(v, c.want_v, c.tolerance) << c.angle;
    double point[2] = {c.u, c.v};  // outputs over the inputs
    rotate_2d_point_by_degrees(c.angle, point[0], point[1], &point[0], &point[1]);
    EXPECT_EQ(point[0], u);
    EXPECT_EQ(point[1], v);
  }
}

TEST(Geometry, ComplexSqrtSignFollowsImaginaryPart) {
  struct Case {
    double re, im, want_re, want_im;
  } cases[] = {
      {4, 0, 2, 0}, {-4, 0, 0, -2}, {3, 4, 2, 1}, {3, -4, 2, -1}, {0, 2, 1, 1}, {-3, 4, 1, 2},
  };
  for (const Case& c : cases) {
    double z[2] = {c.re, c.im}, root[2];
    complex_sqrt(z, root);
    EXPECT_NEAR(root[0], c.want_re, 1e-15) << c.re << "," << c.im;
    EXPECT_NEAR(root[1], c.want_im, 1e-15) << c.re << "," << c.im;
  }
}

TEST(Geometry, QuadraticRoots) {
  double out[4] = {7, 7, 7, 7};
  EXPECT_EQ(solve_quadratic(0, 0, 5, out), 1);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 7.0);  // the second slot is not written
  EXPECT_EQ(solve_quadratic(0, 2, -4, out), 1);
  EXPECT_EQ(out[0], 2.0);
  struct Case {
    double a;
    std::vector<Complex> roots;
  } cases[] = {
      {1, {2.0, 1.0}},
      {-2, {0.5, -3.0}},
      {1, {{-1, 2}, {-1, -2}}},
      {4, {{0.5, 0.25}, {0.5, -0.25}}},
      {1, {1e8, 1e-8}},  // the small root must not come out of a cancellation
      {1, {-1e8, -1e-8}},
  };
  for (const Case& c : cases) {
    std::vector<double> k = polynomial_from_roots(c.a, c.roots);
    int count = solve_quadratic(k[0], k[1], k[2], out);
    SCOPED_TRACE(c.roots[0]);
    expect_roots(k, c.roots, out, count, 1e-12, true);
  }
}

TEST(Geometry, CubicRootsOfTheWorkedCases) {
  double out[6];
  // (x - 1)^2 (x + 2): D is exactly 0 and the real cube root of -1 is used.
  EXPECT_EQ(solve_cubic(1, 0, -3, 2, out), 3);
  const double exact[6] = {-2, 0, 1, 0, 1, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(out[i], exact[i]) << i;
  // x^3 - 8: 2 and -1 +- i sqrt(3), one after the other.
  solve_cubic(1, 0, 0, -8, out);
  const double pair[6] = {2, 0, -1, kSqrt3, -1, -kSqrt3};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(out[i], pair[i], 1e-14) << i;
}

TEST(Geometry, CubicRootsFromChosenRoots) {
  struct Case {
    double a;
    std::vector<Complex> roots;
    double tolerance;
  } cases[] = {
      {2, {1.0, -3.0, 0.5}, 1e-12},             // three real roots: trigonometric form
      {-1, {10.0, -20.0, 0.125}, 1e-11},
      {1, {2.0, {-1, 2}, {-1, -2}}, 1e-12},     // one real root and a pair
      {-1, {3.0, {0, 1}, {0, -1}}, 1e-12},
      {1, {2.0, {-1, 1.73205}, {-1, -1.73205}}, 1e-12},  // nearly x^3 - 8: Q is tiny beside R
      {1, {0.0, 1.0, 4.0}, 1e-12},              // constant term 0
      {3, {0.0, {-1, 1}, {-1, -1}}, 1e-12},
      {1, {0.1, 0.1, -0.2}, 1e-7},              // double root met with D < 0 and a cosine of -1
      {1, {5.0, 5.0, 5.0}, 1e-12},              // triple root
  };
  for (const Case& c : cases) {
    std::vector<double> k = polynomial_from_roots(c.a, c.roots);
    double out[6];
    int count = solve_cubic(k[0], k[1], k[2], k[3], out);
    SCOPED_TRACE(c.roots[0]);
    expect_roots(k, c.roots, out, count, c.tolerance, true);
  }
  double out[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(solve_cubic(0, 1, -3, 2, out), 2);  // a = 0: the quadratic's two roots
  EXPECT_EQ(out[4], 7.0);
}

TEST(Geometry, QuarticRootsFromChosenRoots) {
  struct Case {
    double a;
    std::vector<Complex> roots;
    double tolerance;
    bool real_roots_exact;
  } cases[] = {
      {1, {1.0, 2.0, 3.0, 4.0}, 1e-12, true},  // (x - 1)(x - 2)(x - 3)(x - 4)
      {2, {-1.0, 0.5, 3.0, -2.0}, 1e-12, true},
      {-3, {0.25, -1.5, 2.0, -4.0}, 1e-12, true},
      {1, {1.0, 2.0, -1.0, -2.0}, 1e-12, true},  // no odd powers
      {1, {1.0, -2.0, {1, 2}, {1, -2}}, 1e-12, true},
      {1, {-4.5, -1.75, {-0.375, 2.375}, {-0.375, -2.375}}, 1e-12, true},  // resolvent with Q small beside R
      {1, {4.75, -1.25, {-4.25, 4.625}, {-4.25, -4.625}}, 1e-12, true},  // -B/4 = -1.25 is a root of both splits
      {1, {2.0, -2.0, {0, 2}, {0, -2}}, 1e-12, true},  // x^4 - 16: resolvent constant 0
      {1, {{-1, 1}, {-1, -1}, {2, 2}, {2, -2}}, 1e-12, false},
      {1, {{1, 1}, {1, -1}, {-2, 2}, {-2, -2}}, 1e-12, false},  // same mirrored: odd part negative
      {1, {{0, 1}, {0, -1}, {0, 2}, {0, -2}}, 1e-12, false},
      {1, {1.0, 1.0, -2.0, -2.0}, 1e-6, false},  // double roots
  };
  for (const Case& c : cases) {
    std::vector<double> k = polynomial_from_roots(c.a, c.roots);
    double out[8];
    int count = solve_quartic(k[0], k[1], k[2], k[3], k[4], out);
    SCOPED_TRACE(c.roots[0]);
    SCOPED_TRACE(c.roots[2]);
    expect_roots(k, c.roots, out, count, c.tolerance, c.real_roots_exact);
  }
  double out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(solve_quartic(0, 1, 0, -3, 2, out), 3);  // a = 0: the cubic's three roots
  EXPECT_EQ(out[6], 7.0);
}

TEST(Geometry, ArcBoundingBox) {
  constexpr double kPi = 3.141592653589793;
  struct Case {
    const char* name;
    ArcGeometry arc;
    double want_min[3], want_max[3];
  } cases[] = {
      {"ccw half circle from +i to -i", {0, 1, 2, 3, {5, 0, 1}, {-5, 0, 1}, {0, 0, 1}, 5, kPi}, {-5, 0, 1}, {5, 5, 1}},
      {"cw half circle from +i to -i", {0, 1, 2, 2, {5, 0, 1}, {-5, 0, 1}, {0, 0, 1}, 5, kPi}, {-5, -5, 1}, {5, 0, 1}},
      {"ccw quarter across angle 0 (wraps)",
       {0, 1, 2, 3, {11, 8, 0}, {11, 12, 0}, {9, 10, 0}, 2 * std::sqrt(2.0), kPi / 2},
       {11, 8, 0},
       {9 + 2 * std::sqrt(2.0), 12, 0}},
      {"cw quarter across angle 0", {0, 1, 2, 2, {3, 3, 0}, {3, -3, -2}, {0, 0, 0}, 3 * std::sqrt(2.0), kPi / 2},
       {3, -3, -2},
       {3 * std::sqrt(2.0), 3, 0}},
      {"full circle", {0, 1, 2, 3, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1, 2 * kPi - 0.005}, {-1, -1, 0}, {1, 1, 0}},
      {"ZX plane quarter across +Z", {2, 0, 1, 3, {-3, 4, 3}, {3, 4, 3}, {0, 4, 0}, 3 * std::sqrt(2.0), kPi / 2},
       {-3, 4, 3},
       {3, 4, 3 * std::sqrt(2.0)}},
      {"start at the centre: ends only", {0, 1, 2, 3, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, 5, kPi}, {0, 0, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    double min[3], max[3];
    EXPECT_EQ(arc_bounding_box(&c.arc, min, max), 1) << c.name;
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_NEAR(min[axis], c.want_min[axis], 1e-12) << c.name << " axis " << axis;
      EXPECT_NEAR(max[axis], c.want_max[axis], 1e-12) << c.name << " axis " << axis;
    }
  }
  ArcGeometry bad = {0, 0, 2, 3, {5, 0, 0}, {-5, 0, 0}, {0, 0, 0}, 5, kPi};
  double min[3] = {7, 7, 7}, max[3] = {7, 7, 7};
  EXPECT_EQ(arc_bounding_box(&bad, min, max), -1);
  bad.axis_j = 3;
  EXPECT_EQ(arc_bounding_box(&bad, min, max), -1);
  EXPECT_EQ(min[0], 7.0);
  EXPECT_EQ(max[2], 7.0);
}

TEST(Geometry, LengthToIncrementsRoundsHalfAwayAndClamps) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int unit, want;
  } cases[] = {
      {-0.0005, 1000, -1}, {0.0004, 1000, 0}, {0.0005, 1000, 1}, {0, 1000, 0},
      {2.5, 1, 3}, {-2.5, 1, -3}, {-2.4, 1, -2}, {123.456, 1000, 123456},
      {0.49999999999999994, 1, 0},  // adding 0.5 first would round this up to 1
      {1e300, 1000, 2147483647}, {-1e300, 1000, -2147483647 - 1}, {kInf, 1, 2147483647}, {-kInf, 1, -2147483647 - 1},
      {std::nan(""), 1000, 0}, {2147483.647, 1000, 2147483647}, {-2147483.648, 1000, -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(length_to_increments(c.x, c.unit), c.want) << c.x;
}

}  // namespace
