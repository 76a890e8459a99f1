// The 20 orientation codes as exact permutation matrices with signs.
#include "view/axis_orientation.h"

#include <GL/gl.h>

#include "machine/machine_definition.h"

namespace {

// Each row of O names the source coordinate (1 x, 2 y, 3 z) with its sign.
struct OrientationRow {
  int32_t code;
  int8_t rows[3];
};

// Each row uses every source axis once and has determinant +1, so it is a pure rotation without
// mirroring. Row 1, {-2, 1, 3}, means x' = -y, y' = x, z' = z.
constexpr OrientationRow kOrientations[] = {
    {0, {1, 2, 3}},    {1, {-2, 1, 3}},   {2, {-1, -2, 3}},  {3, {2, -1, 3}},   {10, {3, 2, -1}},
    {11, {3, 1, 2}},   {12, {3, -2, 1}},  {13, {3, -1, -2}}, {20, {-3, 2, 1}},  {21, {-3, 1, -2}},
    {22, {-3, -2, -1}}, {23, {-3, -1, 2}}, {30, {1, -3, 2}},  {31, {-2, -3, 1}}, {32, {-1, -3, -2}},
    {33, {2, -3, -1}}, {40, {1, 3, -2}},  {41, {-2, 3, -1}}, {42, {-1, 3, 2}},  {43, {2, 3, 1}},
};

}  // namespace

// Fills nine doubles row by row and returns 1 for a listed code. For other codes it returns 0 and
// leaves the identity written at the start, which the two point functions rely on because they
// ignore the result.
int axis_orientation_matrix(int32_t code, double* rows) {
  for (int i = 0; i < 9; i++) rows[i] = i % 4 == 0 ? 1.0 : 0.0;
  for (const OrientationRow& o : kOrientations) {
    if (o.code != code) continue;
    for (int r = 0; r < 3; r++) {
      int source = o.rows[r] < 0 ? -o.rows[r] : o.rows[r];
      for (int c = 0; c < 3; c++) rows[3 * r + c] = 0.0;
      // Axis numbers count from 1, hence the - 1. For code 1, row 0 holds -2, so rows[1] becomes
      // -1.
      rows[3 * r + source - 1] = o.rows[r] < 0 ? -1.0 : 1.0;
    }
    return 1;
  }
  return 0;
}

// Multiplies the current GL matrix, so the right matrix mode and context must be active. Code 0
// and unlisted codes leave it untouched.
void rotate_view_by_axis_orientation() {
  double rows[9];
  if (g_machine_definition.axis_direction == 0 || !axis_orientation_matrix(g_machine_definition.axis_direction, rows))
    return;
  // GL takes the matrix by columns.
  const double m[16] = {rows[0], rows[3], rows[6], 0, rows[1], rows[4], rows[7], 0,
                        rows[2], rows[5], rows[8], 0, 0,       0,       0,       1};
  glMultMatrixd(m);
}

void permute_axes_for_orientation(double* x, double* y, double* z) {
  double rows[9];
  axis_orientation_matrix(g_machine_definition.axis_direction, rows);
  // The inputs are copied first because the results overwrite them. With code 1, (5, 7, 9) becomes
  // (-7, 5, 9).
  const double p[3] = {*x, *y, *z};
  *x = rows[0] * p[0] + rows[1] * p[1] + rows[2] * p[2];
  *y = rows[3] * p[0] + rows[4] * p[1] + rows[5] * p[2];
  *z = rows[6] * p[0] + rows[7] * p[1] + rows[8] * p[2];
}

// Undoes permute_axes_for_orientation for the same code: with code 1, (-7, 5, 9) returns to (5, 7,
// 9).
void apply_axis_orientation(double* x, double* y, double* z) {
  double rows[9];
  axis_orientation_matrix(g_machine_definition.axis_direction, rows);
  // O is orthogonal: its inverse is its transpose.
  const double p[3] = {*x, *y, *z};
  *x = rows[0] * p[0] + rows[3] * p[1] + rows[6] * p[2];
  *y = rows[1] * p[0] + rows[4] * p[1] + rows[7] * p[2];
  *z = rows[2] * p[0] + rows[5] * p[1] + rows[8] * p[2];
}
