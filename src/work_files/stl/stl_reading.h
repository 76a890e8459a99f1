// Reading whole STL files: all facets into memory (with or without the
// per-facet bounds and the angle-head turn of an STL-shaped tool) and the
// vertex extents alone. Stateless apart from reading the import adjustments;
// the caller owns the meshes it gets.
#pragma once

#include <cstdint>

#include "work_files/stl/stl_records.h"

// The spindle tilt of an angle head, as the machine definition gives it
// ("ANGLE HEAD(" A, B, C in degrees and its flag). Passed by the caller, so
// that this library needs nothing of the machine.
struct SpindleTilt {
  int32_t angle_head = 0;  // 1: the machine has an angle head
  double a = 0;            // about X
  double b = 0;            // about Y, used when a is 0
  double c = 0;            // about Z
};

// Reads every facet of the file at `path` of kind `kind` into out->facets, in
// file order: the facet count is taken first (count_stl_facets) and no more
// facets than counted are stored. Binary files: vertex coordinates below 1e-14
// in magnitude become 0, and a stated normal of exactly (0, 0, 0) becomes the
// unit normal of (V1 - V0) x (V2 - V0) (left as it is when that is zero);
// ASCII normals stay as stated. Then a normal with |nx| = 1 gets ny = nz = 0,
// then one with |ny| = 1 gets nx = nz = 0, then one with |nz| = 1 gets
// nx = ny = 0. `offset` (three doubles, null for none) is added to every
// vertex; out->min and out->max become the box of the stored vertices,
// starting from +1e11 and -1e11. out->bounds is emptied.
// Returns 1; 0 for a kind that is not an STL kind (nothing done);
// kStlRefused when the file cannot be read or is refused (see
// read_stl_facet) or holds a different number of facets than counted;
// kStlNoMemory when the facets cannot be held. *out is left unchanged on
// every result but 1.
int read_stl_facets(StlKind kind, const char* path, const double* offset, StlMesh* out);

// As read_stl_facets, for the mesh of an STL-shaped tool: when `tilt` is not
// null and its angle_head is set, every normal and every vertex (after the
// offset) is turned by rotate_2d_point_by_degrees: by a about X (the pair
// y, z) when a is not 0, else by b about Y (the pair z, x) when b is not 0;
// then by c about Z (the pair x, y) when c is not 0. The box is that of the
// turned vertices, and out->bounds gets one FacetBounds per facet
// (compute_facet_bounds).
// Returns as read_stl_facets; *out is left unchanged on every result but 1.
int read_stl_facets_with_bounds(StlKind kind, const char* path, const double* offset, const SpindleTilt* tilt,
                                StlMesh* out);

// Finds the box of all vertices of the file at `path` of kind `kind`, without
// offset; binary coordinates below 1e-14 in magnitude count as 0, and each
// vertex first goes through scale_and_mirror_point when the import
// adjustments' adjust flag is 1. The box starts from +9999999 (min) and
// -9999999 (max), so a file without facets gives that empty box. In binary
// files pump_messages runs after every facet while the long-work pump is
// enabled.
// Returns 1 with the box in `max_out` and `min_out` (three doubles each); 0
// for a kind that is not an STL kind; kStlRefused as read_stl_facet refuses a
// file. Both boxes are left unchanged on every result but 1.
int read_stl_extents(StlKind kind, const char* path, double* max_out, double* min_out);
