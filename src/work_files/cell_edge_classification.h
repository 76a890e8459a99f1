// Classification of the twelve edges of one grid cell of a work model: where
// material lies along each edge, reconciled at the cell's corners so that the
// crossings of every face pair up. The walk state of one cell walk belongs to
// the caller that runs the walk; this file keeps no global state.
#pragma once

#include <cstdint>
#include "work_model/dexel_lists.h"

struct WorkModel;
struct OuterPlaneSheets;

// The twelve edges of a cell, in the order the crossings array holds them.
enum CellEdgeName {
  kEdgeX00, kEdgeX10, kEdgeX01, kEdgeX11,
  kEdgeY00, kEdgeY10, kEdgeY01, kEdgeY11,
  kEdgeZ00, kEdgeZ10, kEdgeZ01, kEdgeZ11,
  kCellEdgeCount
};

// How material lies on one cell edge [lo, hi]: the case 0-11 (0 no material,
// 1 the whole edge, 2-9 crossings, 10 and 11 touches of the low and high
// corner), up to two ascending crossing values and their attribute bytes.
struct EdgeCrossings {
  int32_t edge_case = 0;
  int32_t count = 0;
  double values[2] = {0, 0};
  uint8_t attributes[2] = {0, 0};
};

// Classifies the edge [lo, hi] against a dexel's whole list of `n` ascending
// boundaries (pairs are material), exactly, without tolerance.
// Returns the case written to `edge` (its case and count are reset first;
// case 0 when no material touches the edge).
int32_t classify_edge_against_dexel(const double* values, const uint8_t* attributes, int32_t n, double lo,
                                    double hi, EdgeCrossings* edge);

// Classifies the edge [lo, hi] against the one material segment [s, e] whose
// boundary attributes are attributes[0] and attributes[1]. Same result as the
// whole-list classifier, except that a zero-length segment exactly on lo
// gives case 10 (value lo, e's attribute) instead of 8.
// Returns the case written to `edge`.
int32_t classify_edge_against_segment(const double* segment, const uint8_t* attributes, double lo, double hi,
                                      EdgeCrossings* edge);

// Corner kinds of reconcile_edge_case_with_neighbours: at which end each of
// the two neighbours meets the edge (the same at both corners).
constexpr int kCornerFirstHighSecondLow = 0;
constexpr int kCornerBothHigh = 1;
constexpr int kCornerBothLow = 2;
constexpr int kCornerFirstLowSecondHigh = 3;

// The two neighbour edges at each corner of an edge.
struct EdgeNeighbours {
  const EdgeCrossings* low_first;
  const EdgeCrossings* low_second;
  const EdgeCrossings* high_first;
  const EdgeCrossings* high_second;
};

// Reconciles `edge` [lo, hi] with the neighbours at its corners: a corner that
// is a surface point adds the corner value (cases 1, 3, 7 at lo; 1, 2, 5 at
// hi); a case 2 edge whose high corner is no surface point but has an empty
// neighbour becomes a zero-length pair at lo (case 8).
// Returns 1 when the edge changed, 0 when it stayed (always for case 0).
int reconcile_edge_case_with_neighbours(int corner_kind, EdgeCrossings* edge, double lo, double hi,
                                        const EdgeNeighbours& neighbours);

// Reconciles the twelve edges of a cell in place, one after another in the
// order X01, X11, Y10, Y11, X00, X10, Y00, Y01, Z00, Z10, Z01, Z11, each
// seeing the cases the earlier ones left. `cell_min` and `cell_max` are the
// cell's corners. No result.
void reconcile_cell_edges(EdgeCrossings* edges, const double* cell_min, const double* cell_max);

// State of one cell walk (iz, then iy, then ix ascending): the unreconciled
// classifications of the last cell's high-X edges, reused by the next cell of
// the row, and the four X dexels of the row last entered, read in place (so
// the model must not change during a walk).
struct CellEdgeWalk {
  int32_t previous_ix = -2, previous_iy = -1, previous_iz = -1;  // last cell that passed the X-edge test
  EdgeCrossings high_x_edges[4];  // Y01, Y11, Z10, Z11 as classified
  const WorkModel* row_model = nullptr;
  int32_t row_iy = -1, row_iz = -1;
  DexelListView row_x[4];  // X dexels (iy, iz), (iy+1, iz), (iy, iz+1), (iy+1, iz+1)
  // The dexels of the outer planes as the walk reads them (null: as stored);
  // set after begin_cell_edge_walk.
  const OuterPlaneSheets* sheets = nullptr;
};

// Makes `walk` ready for a new walk. Returns 1: the walk holds no memory of
// its own, so this cannot fail (callers that test for -1 stay correct).
int begin_cell_edge_walk(CellEdgeWalk* walk);

// The row test of a walk: 1 when any of the X dexels (iy, iz), (iy+1, iz),
// (iy, iz+1), (iy+1, iz+1) holds a boundary, 0 when the whole row of cells
// along X can be skipped.
int cell_row_has_boundaries(const WorkModel& model, int32_t iy, int32_t iz);

// The cell step: classifies the twelve edges of cell (ix, iy, iz) into
// `edges` (indexed by CellEdgeName), skips the cells that hold no surface of
// their own and reconciles the rest. Cells of one row must come in ascending
// ix for the reuse of classifications to apply.
// Returns 1 when the cell's edges go on to the face segments, 0 when the cell
// is skipped (`edges` then holds nothing useful).
int classify_cell_edges(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, CellEdgeWalk* walk,
                        EdgeCrossings* edges);
