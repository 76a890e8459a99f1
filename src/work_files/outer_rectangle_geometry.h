// The geometry of a rectangle on an outer plane of the work, shared by the
// surface export and the view's block lists: its four corners in the order
// whose two triangles P0 P1 P3 and P2 P3 P1 face outwards, and the side's
// outward normal. Keeps no state.
#pragma once

#include <cstdint>

#include "work_files/surface_triangles.h"

// The corners of the rectangle over grid lines ua..ub by va..vb of outer
// side `side` (0-5: low and high X, Y, Z; u and v the next two axes, cyclic)
// at coordinate `plane`, with `u` and `v` the grid coordinates of those axes,
// in the model frame.
void outer_rectangle_corners(int side, double plane, const double* u, const double* v, int32_t ua, int32_t ub,
                             int32_t va, int32_t vb, double corners[4][3]);

// The outward unit normal of outer side `side`, turned by `transform`'s
// rotation when it rotates.
void outer_side_normal(const ExportTransform& transform, int side, double normal[3]);
