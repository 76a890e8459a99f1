// The cell walk of the surface extraction, made to cost what the surface
// costs: it visits only the cells that have a boundary value on one of their
// twelve edges (found from the boundary lists of all three families), less
// those whose edge boundaries all lie on outer planes where rectangles
// already cover the cell's face. A walk over a range of cells is planned once
// and walked in chunks of whole rows, which different threads may walk at
// once. The plan belongs to its caller; this file keeps no global state.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/cell_edge_classification.h"

struct WorkModel;
struct OuterPlaneSheets;

// Cells first[a] to end[a] - 1 on each axis a (0 X, 1 Y, 2 Z).
struct SurfaceCellRange {
  int32_t first[3] = {0, 0, 0};
  int32_t end[3] = {0, 0, 0};
};

// A planned walk over `range`: one bit per cell of the range that the walk
// visits, rows (iy, iz) in walk order of `row_words` words each, and the cut
// of those rows into chunks of about equal numbers of visited cells (whole
// rows in walk order, so that rows and the reuse of classifications never
// cross a chunk; chunk k holds rows chunk_rows[k] to chunk_rows[k + 1] - 1).
struct SurfaceCellWalkPlan {
  const WorkModel* model = nullptr;
  SurfaceCellRange range;
  const std::vector<uint8_t>* plane_marks = nullptr;  // six BoundaryPlaneMarks arrays, or null
  const OuterPlaneSheets* sheets = nullptr;           // the outer planes' dexels as read, or null
  int32_t every_cell = 0;  // 1: visit every cell of the range (the reference walk)
  int32_t row_words = 0;
  std::vector<uint64_t> cells;
  std::vector<int64_t> chunk_rows;
  std::vector<int64_t> chunk_cells;  // per chunk: the cells it visits
  int32_t chunk_count = 0;
};

constexpr int kSurfaceWalkNoMemory = -1;

// Plans the walk of `model`'s cells in `range` (clipped to the grid): marks
// each cell that has a boundary of one of the three families on one of its
// twelve edges (a boundary equal to a grid coordinate marks the cells on both
// sides of it, and each one marks the four cells around its edge), on
// `threads` threads besides the calling one (0: on the calling thread), and
// cuts the rows into about `chunks` chunks. `plane_marks`, when not null, are
// the six BoundaryPlaneMarks arrays of the outer planes: a boundary that lies
// on an outer plane does not mark a cell whose face on that plane is marked
// 1 (covered by a rectangle). With `every_cell` 1 every cell is marked.
// `sheets`, when not null, are read for the dexels of the outer planes in
// place of the stored lists, by the marking and by the walk. The model, the
// marks and the sheets must stay unchanged while the plan is used.
// Returns 1, or kSurfaceWalkNoMemory (the plan then holds no chunk).
int plan_surface_cell_walk(const WorkModel& model, const SurfaceCellRange& range,
                           const std::vector<uint8_t>* plane_marks, int32_t every_cell, int32_t threads,
                           int32_t chunks, SurfaceCellWalkPlan* plan, const OuterPlaneSheets* sheets = nullptr);

// What the walk of a chunk found: the cells it handed to classify_cell_edges,
// and 1 when a cell of its rows has material on one of its X edges (the
// cells it did not visit included), else 0.
struct SurfaceSlabCounts {
  int64_t cells_visited = 0;
  int32_t x_edge_material = 0;
};

// Called for every visited cell that classify_cell_edges passes, with its
// reconciled edges. Returns 0 to go on, anything else to stop the walk.
using SurfaceCellVisitor = int (*)(void* context, int32_t ix, int32_t iy, int32_t iz, const EdgeCrossings* edges);

// Walks chunk `chunk` of `plan`: classifies its marked cells in iz, iy, ix
// order through classify_cell_edges (the reuse of high-X classifications
// staying within a row) and calls `visit` for each cell that passes. The
// cells left out are exactly those for which the full walk emits nothing.
// Returns 1 walked; the visitor's code when it stopped the walk;
// kSurfaceWalkNoMemory when the walk's buffers cannot be had. `counts` is
// filled as far as the walk went. Safe to call for different chunks of one
// plan at once.
int walk_surface_chunk(const SurfaceCellWalkPlan& plan, int32_t chunk, SurfaceCellVisitor visit, void* context,
                       SurfaceSlabCounts* counts);

// Whether some cell ix of [first_ix, end_ix) in row (iy, iz) has material on
// one of its four X edges, i.e. would pass the X-edge test of the cell step.
// Returns 1 or 0 (0 also for an empty range).
int cell_row_range_has_x_material(const WorkModel& model, int32_t iy, int32_t iz, int32_t first_ix, int32_t end_ix);
