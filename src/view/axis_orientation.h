// The machine's axis orientation on the screen: one fixed rotation O, exact
// 0/±1 entries, chosen by the "AXIS DIRECTION" code of the machine
// definition, which the camera applies and every screen-space computation
// shares. Pure functions besides the GL call of the camera.
#pragma once

#include <cstdint>

// The 3x3 matrix of O for `code`, by rows (out = O · p). An unknown code
// gives the identity. Returns 1 for a known code, 0 for an unknown one.
int axis_orientation_matrix(int32_t code, double* rows);

// Multiplies O of the machine definition's code onto the current GL matrix
// with glMultMatrixd (nothing for code 0 or an unknown code).
void rotate_view_by_axis_orientation();

// Replaces (x, y, z) by O(x, y, z) for the machine definition's code.
void permute_axes_for_orientation(double* x, double* y, double* z);

// Replaces (x, y, z) by O⁻¹(x, y, z) (screen to machine directions).
void apply_axis_orientation(double* x, double* y, double* z);
