// The matrices of the tilted working plane (Euler angles, two rotary angles,
// PLANE SPATIAL, CYCLE800), the work offset copied through the rotary
// table, the tool axis from the SIEMENS orientation angles and the arc
// length of a tapered wire. Stateless; works on `g_tilted_plane_state` and
// the work offset table.
#pragma once

#include <cstdint>

// Matrices are nine doubles, row-major.

// The Euler matrix of G68.2 from the tilted plane's angles I, J, K: T =
// B(K) A(J) B(I) with B(t) = [[c, s, 0], [-s, c, 0], [0, 0, 1]] and A(t) =
// [[1, 0, 0], [0, c, s], [0, -s, c]]; exact at the quarter turns. Each angle
// that is not a quarter turn is replaced in the record by its value in
// radians. Writes the matrix and its inverse. Never fails.
void build_euler_plane_matrix();

// The matrix of G254: row i is the unit vector of axis i carried through both
// rotary axes at the spatial angles SPA and SPB (the machine's kinematics).
// Writes the matrix and its inverse. Never fails.
void build_rotary_angles_plane_matrix();

// PLANE SPATIAL: row r = Rz(SPC) Ry(SPB) Rx(SPA) e_r, exact at the quarter
// turns; writes the inverse and sets the tilted origin to 0. Never fails.
void build_plane_spatial_matrix();

// CYCLE800: the start matrix is the current one when the units digit of the
// fourth argument is 1, else the identity. Modes below 155 turn every row
// about C's axis by C, then B's by B, then A's by A (mode 125 without C);
// the direct modes 155 and above turn by A, then by B with its sine negated,
// each exact only at 90 and +-180 (other angles are replaced by radians in
// the arguments). A mode not in the table turns nothing. Then the inverse;
// with retract 1 the block counts as a move; the tilted origin = (X0, Y0, Z0)
// + T transposed (X1, Y1, Z1). Never fails.
void build_cycle800_matrix();

// Makes work offset entry `to` - 53 a copy of entry `from` - 53 (G54 to G59
// name entries 1 to 6) carried through the rotary table at the spatial
// angles `a` (SPA) and `b` (SPB), with (x, y, z) the tilted origin; the
// rotary values are copied; the frames display list is marked.
// Returns 1; -1 when either entry lies outside 1 to 200 (nothing changed).
int copy_rotated_work_offset(int32_t from, double x, double y, double z, double a, double b, int32_t to);

// The tool axis from the SIEMENS orientation angles a, b, c (degrees) by the
// angle convention: ORIEULER Rz(a) Rx(b) (0, 0, 1), ORIRPY Rz(a) Ry(b) Rx(c)
// (0, 0, 1), ORIRPY2 Rx(a) Ry(b) (0, 0, 1); any other convention leaves
// `vector` unchanged. Never fails.
void compute_tool_axis_vector(const double* angles, double* vector);

// The arc length of an arc of a tapered wire: with G the tool's gauge
// length, t0 and t1 the previous and current taper angles and r0, r1 the
// start and end radius, the guide radii ra = |r0 +- sin t0 G| and rb = |r1 +-
// sin t1 G| (plus for a clockwise arc with tool base point 0 or a
// counter-clockwise arc with another, minus otherwise); when either exceeds
// its radius the length becomes (max(r0, ra) + max(r1, rb)) x sweep / 2.
// Otherwise *arc_length is left. Never fails.
void adjust_arc_for_wire_taper(double* arc_length, double sweep, double start_radius, double end_radius);
