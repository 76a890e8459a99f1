// Loading the basic model, the target shape of the difference painting and
// the basic-model checks, from an STL file onto the current work's grid
// widened by a margin of cells. Writes g_basic_model_grid_offsets (owned by
// the work model) on every successful load; the caller owns both records.
#pragma once

#include <cstdint>

#include "work_files/work_file_records.h"

struct WorkModel;

// Casts the STL file `name` into `basic` on the grid of `reference` widened
// by kBasicModelGridMarginCells on every side, with the reference's pitch
// and placement and one history level: the file's vertices (machine
// coordinates, or work coordinates of `frame` when "IMPORT COORDINATE" is
// WORK) are taken into the basic model's frame; `direction` 0 casts all
// three families, tidies them clipped to the grid and matches them, another
// code casts along one axis as the work loader does. A basic-model
// ImportCoordinateOverride of 0 or 1 replaces "IMPORT COORDINATE" for this
// load and is cleared whatever the result. The basic model's box is the span
// of the crossings, in its own frame.
// Returns 1 loaded (the record replaced, g_basic_model_grid_offsets set to
// the margins); 0 for a name not ending in ".STL" (any case; nothing done,
// the record as it was); kWorkFileRefused (not an STL, refused, no facets) or
// another negative code (no reference work: kWorkGridInvalid; memory) after
// showing "Data Destroyed!" or "Memory over!": `basic` is then released and
// holds no model (nx 0).
int load_stl_basic_model(WorkModel* basic, const char* name, const WorkModel& reference, int32_t direction,
                         const WorkCoordinateFrame& frame);
