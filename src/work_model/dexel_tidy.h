// The tidy of dexels built by casting rays through an STL solid or read as a
// height map: sorting and merging raw crossings, clipping to the grid, the
// data matching between the three families, the derivation of missing
// families from one family's heights, and the basic model's widened grid.
// Everything works on the caller's model and scratch records: no state here.
#pragma once

#include <cstdint>
#include <vector>

#include "work_model/dexel_lists.h"

struct WorkModel;

// Cells added on every side of the work's grid for the basic model.
constexpr int32_t kBasicModelGridMarginCells = 5;

// BasicModelGridMargin: the cells added on each side, per axis X, Y, Z.
struct BasicModelGridMargin {
  int32_t cells[3] = {0, 0, 0};
};

// DexelMatchScratch: the boundary counts of the three families (by family
// number, 0 X, 1 Y, 2 Z) as they were before the matching, and one problem
// flag per family that pass 0 sets when it leaves an odd list.
struct DexelMatchScratch {
  std::vector<int32_t> counts[3];
  int32_t problem[3] = {0, 0, 0};
};

constexpr int kTidyNoMemory = -1;           // a working buffer or a heap list
constexpr int kTidyTooManyBoundaries = -2;  // a list would pass kMaxDexelBoundaries

// Sorts the first `n` crossings ascending, the attribute bytes and ids moving
// with their values: n = 2 swaps an unordered pair; n >= 3 is a selection
// sort that takes the first of equal minima. n below 2 changes nothing.
void sort_crossings(int32_t n, double* values, uint8_t* attributes, int32_t* ids);

// Limits `list` (pairs of ascending values) to [low, high]: a list within the
// range is unchanged; one wholly at or above `high` or at or below `low`
// becomes empty; otherwise pairs ending at or below `low` and pairs starting
// at or above `high` are dropped, and a pair reaching over a limit is cut at
// it, the moved boundary getting attribute 0 and id 0. A trailing unpaired
// value is kept when it lies within the range. Never fails.
void clip_dexel_to_grid(BoundaryBuffer* list, double low, double high);

// Tidies the raw crossing lists of the three families of the current level
// (Z, then X, then Y): each list is sorted; a list of more than 2 crossings
// has runs of equal values merged into their first, whose id counts the
// merged ones and whose attribute is the OR of theirs; one crossing left
// becomes the zero-length pair (v, v), three become (first, last).
// Returns 1; 0 when the model holds nothing; kTidyNoMemory when the working
// buffer cannot be had (nothing changed) or a heap list cannot be stored
// (the dexels before it are tidied).
int tidy_cast_dexels(WorkModel* model);

// tidy_cast_dexels with every list then clipped to the first and last grid
// line of its axis (clip_dexel_to_grid). Same results.
int tidy_cast_dexels_clipped(WorkModel* model);

// Copies the three count arrays of the current level into `scratch` and
// clears its problem flags. Returns 1, or kTidyNoMemory (scratch emptied).
int begin_dexel_matching(const WorkModel& model, DexelMatchScratch* scratch);

// One pass of the data matching: X dexels against Z and Y dexels, then Y
// against Z and X, then Z against X and Y. Pass 0 rebuilds every list of more
// than 2 boundaries from the crossing dexels at grid lines inside each of its
// intervals, storing an odd result as it is and setting the family's problem
// flag; pass 1 rebuilds the odd lists of the families whose flag is set and
// empties those that stay odd.
// Returns 1; 0 when the model holds nothing; kTidyNoMemory when a working
// buffer or a heap list cannot be had (the dexels before it are rebuilt).
int match_dexel_directions(WorkModel* model, int pass, DexelMatchScratch* scratch);

// The loaders' matching after an all-direction cast: begin_dexel_matching,
// pass 0, pass 1 when any problem flag is set, then the copies released.
// Returns as match_dexel_directions.
int match_cast_dexel_families(WorkModel* model);

// One grid line of a height profile: n heights at ascending positions one
// pitch apart, with their smallest and largest value.
struct HeightProfile {
  int32_t n;
  const double* heights;
  const double* positions;
  double pitch;
  double minimum;
  double maximum;
};

// Writes to `out` (room for n + 1 values) the segments of the line where
// level <= height (the heights are tops), crossings interpolated linearly
// between neighbours. Returns the count written (even).
int32_t slice_profile_below_heights(const HeightProfile& profile, double level, double* out);

// The same where level >= height (the heights are bottoms).
int32_t slice_profile_above_heights(const HeightProfile& profile, double level, double* out);

// After a cast along the axis of family `cast_family` alone: rebuilds every
// dexel of the two other families by slicing the cast family's heights along
// each of their lines at every grid level of the cast axis, with the second
// boundaries as tops (`use_top` 1) or the first as bottoms (0). A cast dexel
// with fewer than 2 boundaries counts as no material. New boundaries get
// attribute 0 and id 0.
// Returns 1; 0 when the model holds nothing; kTidyNoMemory or
// kTidyTooManyBoundaries (the dexels before it are rebuilt).
int derive_perpendicular_dexels(WorkModel* model, int cast_family, int use_top);

// derive_perpendicular_dexels for a height map held in the Z family.
int derive_dexels_from_height_map(WorkModel* model, int use_top);

// Empties every dexel of `family` (0 X, 1 Y, 2 Z) holding exactly two
// boundaries of which the first lies above the second. Returns the number
// emptied (0 also when the model holds nothing).
int64_t drop_inverted_dexels(WorkModel* model, int family);

// Stores every non-empty dexel of the three families again with its values
// and attribute 0 and id 0 on every boundary. Returns 1, 0 when the model
// holds nothing.
int clear_all_dexel_attributes(WorkModel* model);

// Gives the empty record `basic` the grid of `work` widened by
// kBasicModelGridMarginCells on every side: the same pitch and inline
// capacities, one history level, grid counts + 10, the origin 5 pitches below
// the work's first grid lines. Writes the margins to `margin` and the last
// grid-line coordinates to `maximum` (three doubles, may be null). The caller
// then sets up and allocates the grid.
// Returns 1; 0 when `work` holds nothing (nothing written).
int make_basic_model_grid(const WorkModel& work, WorkModel* basic, BasicModelGridMargin* margin, double* maximum);
