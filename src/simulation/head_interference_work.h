// A head mesh against the material of the work: its placed triangles taken
// into the work's own frame and crossed with the rays of the three dexel
// families. Stateless: reads the work model given and the head mesh.
#pragma once

#include <cstdint>

#include "machine/part_mesh_records.h"
#include "simulation/head_interference_placement.h"
#include "work_model/work_model.h"

// The grid lines that a box covers, per axis (0 x, 1 y, 2 z), both ends
// included; first above last means none.
struct DexelLineRange {
  int32_t first[3];
  int32_t last[3];
};

// Writes to `range` the grid lines of `work` within [min, max] (model frame):
// per axis the first line max(0, ceil((min - g0) / pitch)) and the last
// min(last line, floor((max - g0) / pitch)), g0 the axis' first grid
// coordinate. A box with a NaN, or reaching past the int32 range, is clamped
// (NaN gives no line). Never fails.
void dexel_lines_in_box(const WorkModel& work, const double* min, const double* max, DexelLineRange* range);

// Returns 1 when the rays of dexel family `family` (0 X, 1 Y, 2 Z: rays along
// that axis, grid axes i = family + 1 and j = family + 2, modulo 3) that lie
// in `range` pass through `triangle` (model frame) inside a material segment
// of their dexel, else 0. For each line of j, and inside each line of i: a
// dexel with fewer than 2 boundaries, or whose boundaries all lie above or
// below the triangle's extent along the rays, is passed over; for each
// segment [s0, s1] reaching that extent the ray meets the triangle's plane at
// t, and s0 <= t <= s1 with point_in_triangle_3d above 0 is a hit. `plane`
// (four doubles) is the caller's buffer: while it is all zero the plane is
// computed into it (compute_triangle_plane), so one plane serves every
// family; a triangle parallel to the rays, or of zero area, is never hit.
// `values` must hold kMaxDexelBoundaries doubles; a dexel with more
// boundaries is passed over. Returns 0 for a family outside 0 to 2.
int32_t test_triangle_against_dexel_direction(const double* triangle, double* plane, const WorkModel& work,
                                              int family, const DexelLineRange& range, double* values);

// Returns 1 when a triangle of `head`, placed by `placement` into the machine
// frame, meets the material of `work`, else 0: the head box must overlap the
// work box (inclusive); a placed triangle whose box overlaps it is taken
// into the model frame (apply_work_placement) and tested for the Z, then the
// X, then the Y family over the grid lines its box covers. 0 for an empty
// work (nx 0, no box) or head, and when the working buffer cannot be had.
int32_t head_hits_work(const HeadMesh& head, const HeadPlacement& placement, const WorkModel& work);
