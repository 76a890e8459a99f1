// Geometry helpers shared by the work model, the kinematics, the tool-surface
// intersections and the NC check run: 3-vectors, 3x3 matrices stored by
// columns, placements, polynomial roots, the box of an arc, box corners, a 2-D
// turn and the conversion of a length to controller increments.
// Pure functions on doubles: this file owns no state.
#pragma once

// A 3x3 matrix stored by columns (m0 m1 m2 is the first column) followed by a
// translation m9 m10 m11: x' = m0 x + m3 y + m6 z + m9, y' = m1 x + m4 y +
// m7 z + m10, z' = m2 x + m5 y + m8 z + m11. As a work model's placement it
// takes model coordinates to machine coordinates.
struct Transform3x4 {
  double m[12];
};

// Vectors are three doubles x, y, z. In every function below an output may be
// the same array as an input: all inputs are read before anything is written.

// Returns the length sqrt(x^2 + y^2 + z^2) of `a`.
double vec3_length(const double* a);

// Writes a + b to `out`.
void vec3_add(const double* a, const double* b, double* out);

// Writes a - b to `out`.
void vec3_sub(const double* a, const double* b, double* out);

// Writes the cross product a x b to `out`.
void vec3_cross(const double* a, const double* b, double* out);

// Returns the dot product a . b.
double vec3_dot(const double* a, const double* b);

// Writes m p to `out`, `m` being nine doubles stored by columns (out.x =
// m0 x + m3 y + m6 z, and so on).
void mat3_apply(const double* m, const double* p, double* out);

// Writes the point `p` under the placement `t` (rotation, then translation) to
// `out`.
void mat34_apply_point(const Transform3x4* t, const double* p, double* out);

// Writes the inverse of the 3x3 matrix `matrix` (nine doubles stored by
// columns) to `out` in the same order, by cofactors over the determinant.
// Callers pass rotations, whose inverse is their transpose (exactly so at
// quarter turns). A singular matrix is not this helper's concern: there is no
// test for a zero determinant, and every placement read from outside must be
// checked by its reader before it reaches this helper.
void invert_matrix3(const double* matrix, double* out);

// Complex numbers are pairs of doubles (real part, imaginary part); the root
// solvers write their roots one pair after another.

// Writes the principal square root of `z` to `out`: real part
// sqrt((|z| + re) / 2), imaginary part sqrt((|z| - re) / 2) carrying the sign
// of z's imaginary part, negative when that is 0 or less (so sqrt(-4) is -2i).
void complex_sqrt(const double* z, double* out);

// Writes the roots of a x^2 + b x + c to `out` (room for 2 pairs). With a = 0
// only the root -c / b is written (0 when b is 0 too).
// Returns the number of roots written, 1 or 2; slots past them are left as
// they were.
int solve_quadratic(double a, double b, double c, double* out);

// Writes the roots of a x^3 + b x^2 + c x + d to `out` (room for 3 pairs) by
// Cardano's method, in its trigonometric form when all three are real and
// distinct. With a = 0 the quadratic of b, c, d is solved instead.
// Returns the number of roots written, 1 to 3; slots past them are left as
// they were.
int solve_cubic(double a, double b, double c, double d, double* out);

// Writes the roots of a x^4 + b x^3 + c x^2 + d x + e to `out` (room for 4
// pairs) by Ferrari's method. Of the two ways of splitting into quadratics the
// one whose real roots fit better is kept, the first when neither has a real
// root; a real root has an imaginary part of exactly 0. With a = 0 the cubic
// of b, c, d, e is solved instead.
// Returns the number of roots written, 1 to 4; slots past them are left as
// they were.
int solve_quartic(double a, double b, double c, double d, double e, double* out);

// An arc in the plane of axes `axis_i` and `axis_j` (0 X, 1 Y, 2 Z), with
// `axis_k` the third axis. Points are indexed by axis number; `sweep` is the
// arc's angle in radians; `direction` 2 is clockwise, anything else
// counter-clockwise.
struct ArcGeometry {
  int axis_i;
  int axis_j;
  int axis_k;
  int direction;
  double start[3];
  double end[3];
  double centre[3];
  double radius;
  double sweep;
};

// Writes the axis-aligned box of `arc` to `min` and `max` (indexed by axis):
// the box of its ends, widened to the quadrant points that the arc passes
// (angle tolerance 1e-05); a sweep within 0.01 of a full turn takes the whole
// circle; a start point closer than 0.001 to the centre gives the box of the
// ends alone.
// Returns 1; -1 when the three axes are not 0, 1 and 2 in some order (nothing
// is written then).
int arc_bounding_box(const ArcGeometry* arc, double* min, double* max);

// Fills `corners` with the eight corners of the box [min, max]: corner k takes
// x from `max` when bit 0 of k is set and from `min` otherwise, y by bit 1,
// z by bit 2.
void make_box_corners(const double* min, const double* max, double corners[8][3]);

// Turns the point (u, v) by `angle` degrees and writes the result to `out_u`,
// `out_v`, which may be the variables u and v came from. Exactly 90 gives
// (-v, u) and exactly -90 gives (v, -u); other angles use cos and sin of
// angle * 3.141592653589793 / 180.
void rotate_2d_point_by_degrees(double angle, double u, double v, double* out_u, double* out_v);

// Returns the length `x` in controller increments: x times `unit` (the
// controller's "UNIT", such as 1000) rounded half away from zero. A result
// beyond the int32 range is clamped to it, and a NaN gives 0.
int length_to_increments(double x, int unit);
