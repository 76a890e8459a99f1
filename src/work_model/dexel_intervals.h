// Interval operations on one dexel's boundary list held in a caller's buffer:
// the simulation's cut (removed pieces, volume, new-face marks), the plain
// subtraction of the box cut, and union and subtraction on bare value lists.
// Lists are even counts of ascending values; 2k and 2k+1 enclose material.
#pragma once

#include <cstdint>

#include "work_model/dexel_lists.h"

// The attribute byte and block id given to the faces a cut makes: element 0
// for the face at the interval's low end (ending material below it), element
// 1 for the face at its high end (starting material above it).
struct NewSurfaceAttributes {
  uint8_t attributes[2];
  int32_t ids[2];
};

// What a cut of one dexel needs besides the list: the interval [lo, hi]
// (lo < hi, along the dexel's axis), the grid along that axis (for the
// short-cut rule) and the cross-section area the ray stands for.
struct DexelCut {
  double lo, hi;
  double pitch;
  double grid_origin;
  double area;
  NewSurfaceAttributes faces;
};

// What a cut hands back: the removed pieces as pairs (room for
// kMaxDexelBoundaries values), their count, and the volume grown by every
// piece's length times the area.
struct RemovedPieces {
  int32_t count = 0;
  double values[kMaxDexelBoundaries];
  double volume = 0;
};

// The length tolerance of the work model on a grid of `pitch`: lengths along
// a dexel shorter than it are below what the model tells apart (rounding of
// tangent and grazing tool contacts). kWorkLengthToleranceFraction of the
// pitch, never below kMinimumWorkLengthTolerance mm.
inline constexpr double kWorkLengthToleranceFraction = 1e-4;
inline constexpr double kMinimumWorkLengthTolerance = 1e-9;
double work_length_tolerance(double pitch);

// Removes [lo, hi] from `list`. Segments strictly containing an interval
// shorter than one pitch inside one grid cell are trimmed to the segment's end
// in that cell rather than split (the short-cut rule). With t the work length
// tolerance of `cut.pitch`: material that the cut would leave beside the
// interval shorter than t is removed with it, and a segment that would lose
// less than t while keeping the rest is left whole, so a grazing or tangent
// contact leaves the dexel as it was or cuts it cleanly; an end closer than
// kMinimumWorkLengthTolerance to a grid line is put on that line (rounding
// beside a grid point). `removed->count`
// starts at 0; `removed->volume` is added to, not reset.
// Returns 1 when material was removed, 0 when nothing was, or
// kDexelTooManyBoundaries when a split would exceed kMaxDexelBoundaries (then
// the list, the pieces and the volume are unchanged).
int cut_interval_from_dexel_with_volume(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed);

// Removes [lo, hi] from `list` without the short-cut rule; every new boundary
// gets attribute 0 and id 0. Returns 1, 0 or kDexelTooManyBoundaries as above.
int subtract_interval_from_dexel(BoundaryBuffer* list, double lo, double hi);

// Union of [lo, hi] into the bare value list `values` of `*n` values (room for
// kMaxDexelBoundaries). Touching segments merge; lo >= hi changes nothing.
// Returns 1, 0 when lo >= hi, or kDexelTooManyBoundaries (list unchanged).
int add_interval_to_list(double* values, int32_t* n, double lo, double hi);

// Removes [lo, hi] from the bare value list `values` of `*n` values (room for
// kMaxDexelBoundaries). Returns 1, 0 or kDexelTooManyBoundaries as the cut.
int subtract_interval_from_list(double* values, int32_t* n, double lo, double hi);
