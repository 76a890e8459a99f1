// Casting an STL solid into the dexels of a model: the all-direction cast of
// one family (raw crossings for the tidy and the data matching), the cast of
// one family seen from one side, and the STL branch of the work loader.
// Stateless apart from reading g_stl_import_transform; the caller owns the model.
#pragma once

#include <cstdint>

#include "work_files/stl/stl_records.h"

struct WorkModel;

// Writes the direction of `d` to `out`: left unchanged for (0, 0, 0); the
// exact diagonals (s, 0, +-s), (0, s, +-s), (s, +-s, 0) when one component is
// 0 and the other two have equal magnitude (s the sign of the first non-zero
// one); otherwise d / |d|.
void direction_to_unit_vector(const double* d, double* out);

// Casts rays along the axis of `family` (0 X, 1 Y, 2 Z) through every grid
// point of the family's plane and appends every crossing with a facet of the
// STL file `path` of kind `kind` to its dexel, unsorted, with the attribute
// byte of edge marks (bit 0 / 1: the ray on the facet's smallest / largest
// coordinate of the first grid axis, bits 2 / 3 the same on the second) and
// id 0. The family is emptied first; box_max and box_min on the family's
// axis follow the crossings (starting from -999999999.9 and +999999999.9).
// Every vertex and normal goes through the set import transform, or through
// scaling and mirroring when the adjust flag is on. Progress advances by the
// bytes read.
// Returns 1; kWorkFileRefused when the file is refused or a dexel would get
// more than kMaxDexelBoundaries crossings; kWorkFileNoMemory when a heap list
// cannot be stored. On failure the family holds what was cast so far.
int cast_stl_into_dexel_family(WorkModel* model, int family, StlKind kind, const char* path);

// Casts the family of axis `family` seen from the `sign` side (+1 from the
// positive side, base at box_min on that axis; -1 from the negative side,
// base at box_max): every dexel becomes the pair (H, H) at the base H, then
// the far end of each pair moves to the highest (+1) or lowest (-1) surface
// point that the facets give along its ray. Facets whose normal has an axis
// component below 1e-8 in magnitude add nothing.
// Returns as cast_stl_into_dexel_family.
int cast_stl_from_one_side(WorkModel* model, int family, int sign, StlKind kind, const char* path);

// The box of every vertex of the file after the same adjustments as the
// casts (the set import transform, or scaling and mirroring), into `min` and
// `max`. Returns 1; 0 when the file has no facets; kWorkFileRefused when it
// is refused.
int read_adjusted_stl_extents(StlKind kind, const char* path, double* min, double* max);

// The STL branch of the work loader: builds the empty record `model` (its
// level_count and placement set by the caller) from the STL file `path`
// with grid `pitch` and the direction code `direction` (0 all directions,
// +-1 X, +-2 Y, +-3 Z): grid from the extents (all directions: origin rounded
// down to a whole number; one direction: the extents themselves, the far
// side's last grid line on the extent maximum for a negative code), at least
// 2 lines per axis; the casts, the tidy and the matching (or, along one
// direction, "STL FILTER"'s smoothing, the derived families and the inverted
// dexels dropped); side flags all 1 but the base side of a one-direction
// cast. The box and the placement's derived fields are the caller's.
// Returns 1; kWorkFileRefused when the file is not an STL, is refused or has
// no facets; a code of init_work_grid or allocate_work_model (kAllocZCounts
// for a grid too large to count); kWorkFileNoMemory. On failure the caller
// frees the record.
int load_stl_work(WorkModel* model, const char* path, double pitch, int32_t direction);

// The casts of an already allocated model in the order and with the
// clean-up the loaders use: `direction` 0 casts Z, X and Y and reconciles
// them (the clip of every list to the grid when `clipped` is 1); otherwise
// one family from one side as load_stl_work does. Progress is begun over the
// file size and ended here. Returns as load_stl_work.
int cast_stl_model(WorkModel* model, const char* path, StlKind kind, int32_t direction, int clipped);
