// Pieces of a placement shared by the cutting part and the body and holder
// passes: the grid-line index ranges of a solid and the segment bases given
// to the contexts. Works on the records of tool_placement_cut.h; no state.
#pragma once

#include <cstdint>

struct WorkModel;

// Computes the index ranges along X, Y and Z of a solid of `radius` whose
// base is `centre` (work frame) and which reaches `length` along the tool
// axis (with `reach_up`, also 10000 mm up the axis, as the cutting part
// does). Stores the unclamped indices in `index_range` and, when the solid
// reaches the grid, the clamped ranges in every context.
// Returns true when it reaches the grid, false when some axis misses (the
// contexts' ranges are then left as they were).
bool set_solid_index_ranges(const WorkModel& work, const double* centre, double radius, double length, bool reach_up);

// Gives every context `point` (work frame) as its base, permuted, and makes
// it landmark 0 of the placement; clears every context's removed volume and
// sets its surface number.
void begin_segment(const double* point, int32_t surface);

// The point at height `h` along the axis above the tip (work frame).
void point_on_axis(double h, double* out);

// The body and holder passes of a placement (after the cutting part).
void sweep_body_and_holder(WorkModel* work);
