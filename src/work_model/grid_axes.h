// Axis bookkeeping of a model's grid shared by the whole-model operations:
// which grid axes name a family's dexels, the line count and coordinates of
// an axis, the dexel through a grid point, and the zero attribute and id rows
// that rewritten lists are stored with. Inline helpers and constants; no state.
#pragma once

#include <algorithm>
#include <cstdint>

#include "work_model/dexel_family.h"
#include "work_model/work_model.h"

// Axes are numbered 0 X, 1 Y, 2 Z, like the families: the rays of family f
// run along axis f. Dexel (a, b) of family f lies on line a of axis
// family_axis_a(f) and line b of axis family_axis_b(f): X (Y, Z), Y (Z, X),
// Z (X, Y).
inline int family_axis_a(int family) { return (family + 1) % 3; }
inline int family_axis_b(int family) { return (family + 2) % 3; }

// The number of grid lines of `axis`.
inline int32_t grid_line_count(const WorkModel& model, int axis) {
  return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz;
}

// The coordinates of the grid lines of `axis` (grid_line_count values).
inline const double* grid_line_coordinates(const WorkModel& model, int axis) {
  return axis == 0 ? model.grid_x.get() : axis == 1 ? model.grid_y.get() : model.grid_z.get();
}

// The index of the dexel of `family` through the grid point whose line on
// each axis is line[axis] (line[family] is not read).
inline int64_t dexel_through(const WorkModel& model, int family, const int32_t* line) {
  return dexel_index(model, family, line[family_axis_a(family)], line[family_axis_b(family)]);
}

// Finds the grid lines of an axis (`lines`, `n` ascending coordinates) whose
// coordinate c has lo <= c <= hi. Returns true and writes the first and the
// last of them, or false when there is none (outputs then undefined).
inline bool grid_lines_within(const double* lines, int32_t n, double lo, double hi, int32_t* first,
                              int32_t* last) {
  *first = static_cast<int32_t>(std::lower_bound(lines, lines + n, lo) - lines);
  *last = static_cast<int32_t>(std::upper_bound(lines, lines + n, hi) - lines) - 1;
  return *first <= *last;
}

// Attribute 0 and id 0 for every boundary of a list of any length: the marks
// of boundaries made by offsets, synchronisation and merging.
inline constexpr uint8_t kZeroBoundaryAttributes[kMaxDexelBoundaries] = {};
inline constexpr int32_t kZeroBoundaryIds[kMaxDexelBoundaries] = {};
