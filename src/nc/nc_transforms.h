// The interpreter's coordinate operations: the exact sine and cosine of the
// quarter turns, the three axis rotations, scaling, the coordinate rotation
// of points and control points, the polar form of a vector, the tool length
// offset added to a point, and the positions recomputed when tool centre
// point control ends. Stateless; works on the interpreter records.
#pragma once

#include <cstdint>

// Writes sin and cos of `degrees`: exactly (0, 1) at 0 and +-360, (1, 0) at
// 90 and -270, (-1, 0) at -90 and 270, (0, -1) at +-180; otherwise of
// degrees x pi / 180.
void exact_sin_cos(double degrees, double* sin, double* cos);

// The right-handed rotations of vector `v` (three doubles, in place) by an
// angle with cosine `c` and sine `s`: about X (y, z) becomes (c y - s z,
// s y + c z), about Y (z, x) becomes (c z - s x, s z + c x), about Z (x, y)
// becomes (c x - s y, s x + c y). `axis` 0, 1 or 2 names X, Y or Z; any other
// value leaves `v`.
void rotate_vector_about_axis(int32_t axis, double c, double s, double* v);

// When the scale effect of axis `axis` (0 to 2) is set: *value = (*value -
// centre) x factor + centre, with the uniform factor when the uniform flag is
// set, else the axis factor. Other axes are left. Never fails.
void apply_scaling_to_axis(int32_t axis, double* value);

// out[k] = centre[axes[k]] for k = 0, 1, scaled about the scaling centre of
// that axis when scaling is on, the block is not G92 and the axis's scale
// effect is set; out[2] = centre[axes[2]] unscaled. Never fails.
void get_scaled_rotation_centre(const int32_t* axes, const double* centre, double* out);

// Turns `point` (indexed by axis 0 to 2) by one rotation entry with axes u,
// v, w = axes[0..2]: when the first rotation entry's plane kind is 0, (p_u -
// c0, p_v - c1) is turned ((x, y) to (x cos - y sin, y cos + x sin)) and c0,
// c1 added back; otherwise (p_u, p_v) is turned about the origin, then c0 and
// c1 are added and p_w grows by c2. Never fails.
void rotate_point_in_plane(double* point, const int32_t* axes, double cos, double sin, const double* centre);

// Applies the active coordinate rotation (every entry from the last to the
// first, about its scaled centre) and then the mirror image to `count`
// control points of three doubles each, in place. Never fails.
void transform_nurbs_control_points(double (*points)[3], int32_t count);

// The length and the angle (0 to 360 degrees) of the vector (x, y): angle 0
// for length 0, else the arc cosine of x / length (clamped), 360 minus it
// when y is below 0.
void to_polar(double x, double y, double* radius, double* angle);

// Adds the tool length offset to `point` (five doubles) under "AUTOMATIC
// TOOL OFFSET": nothing with polar interpolation on and no reference return;
// with cylindrical interpolation on (no return, change code not 1) the
// plane's normal axis grows by the vector's X and Z by its Z; while a
// coordinate rotation is active the length axis grows by the length;
// otherwise X and Z grow by the vector's X and Z. Never fails.
void add_length_offset_to_point(double* point);

// Recomputes the positions when tool centre point control ends: the finished
// start from the machine position at the start of the move (lowered by the
// tool's gauge length less its shift along the spindle, except under
// HEIDENHAIN and SIEMENS), less the program origin; then the move's start and
// end, the finished end, the last commanded position and the program
// position take it (HEIDENHAIN and SIEMENS: less the length on the length
// axis). Never fails.
void reset_positions_to_start_point();
