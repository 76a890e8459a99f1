// Corners and normal of an outer-plane rectangle.
#include "work_files/outer_rectangle_geometry.h"

namespace {

// Builds the corners and the outward normal of a rectangle on one of six outer planes. A side
// number splits into its axis, side / 2, and its parity, odd for the high end; side 3 is high Y,
// with u along Z and v along X.
void corner(int side, double plane, const double* u, const double* v, int32_t iu, int32_t iv, double* out) {
  int axis = side / 2;
  out[axis] = plane;
  out[(axis + 1) % 3] = u[iu];
  out[(axis + 2) % 3] = v[iv];
}

}  // namespace

void outer_rectangle_corners(int side, double plane, const double* u, const double* v, int32_t ua, int32_t ub,
                             int32_t va, int32_t vb, double corners[4][3]) {
  // Outwards is the negative axis on a low side, so its corners run the opposite way round.
  if (side % 2 == 0) {
    corner(side, plane, u, v, ub, vb, corners[0]);
    corner(side, plane, u, v, ub, va, corners[1]);
    corner(side, plane, u, v, ua, va, corners[2]);
    corner(side, plane, u, v, ua, vb, corners[3]);
  } else {
    corner(side, plane, u, v, ua, va, corners[0]);
    corner(side, plane, u, v, ub, va, corners[1]);
    corner(side, plane, u, v, ub, vb, corners[2]);
    corner(side, plane, u, v, ua, vb, corners[3]);
  }
}

void outer_side_normal(const ExportTransform& transform, int side, double normal[3]) {
  normal[0] = normal[1] = normal[2] = 0;
  normal[side / 2] = side % 2 == 0 ? -1 : 1;
  if (!transform.rotate) return;
  const double n[3] = {normal[0], normal[1], normal[2]};
  const double* r = transform.matrix;
  // Row i of the matrix times the copied normal.
  for (int i = 0; i < 3; i++) normal[i] = n[0] * r[3 * i] + n[1] * r[3 * i + 1] + n[2] * r[3 * i + 2];
}
