// How one sweep of the cutting kernel is split over the run's cutting
// threads: the dexel rows of up to three families handed out in one go, the
// working state that each thread keeps apart, and the merge of the threads'
// results after the join in a fixed order, so that any thread count gives
// the result of one. This file owns the per-thread sweep states; they are
// used only under the cutting kernel's mutex.
#pragma once

#include <cstdint>
#include <vector>

#include "simulation/cut_measures.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/display_block_grid.h"

struct DexelDirectionContext;

// What one thread of a sweep works with and collects: its working and trial
// copies of a dexel and their removed pieces, the height above the tip plane
// of the dexel it is at, its maxima of the measures, its display-block marks,
// the heap-list changes of the dexels it stored (per family of the sweep)
// and the removed volumes of those dexels in the order it stored them.
struct SweepThreadState {
  BoundaryBuffer working_copy;
  BoundaryBuffer trial_copy;
  RemovedPieces removed_pieces;
  RemovedPieces trial_pieces;
  double dexel_height = 0.0;
  CutMeasureMaxima maxima;
  bool marked = false;
  uint8_t block_marks[kMaxDisplayBlocks + 1] = {};
  DeferredHeapStores heap_stores[3];
  std::vector<double> volumes;
  int32_t family_slot = 0;  // slot of the family of the row in progress
};

// The state of the row the calling thread runs (null outside a row).
extern thread_local constinit SweepThreadState* t_sweep_state;

// The state of thread 0, made on first use.
SweepThreadState& first_sweep_thread_state();

// The state of the calling thread's row (outside a sweep, that of thread 0).
inline SweepThreadState& sweep_thread_state() { return t_sweep_state ? *t_sweep_state : first_sweep_thread_state(); }

// Stores `list` as dexel `d` of `family` for the row in progress and books
// `volume` as the dexel's removed volume when the store succeeded. Returns
// store_dexel_deferred's result (1 stored).
int store_swept_dexel(DexelFamily* family, int64_t d, const BoundaryBuffer& list, double volume);

// Marks the display blocks of `n` removed values of dexel (i, j) of `context`
// among the calling thread's marks.
void mark_swept_pieces(const DexelDirectionContext& context, int32_t i, int32_t j, const double* pieces, int32_t n);

// Sweeps row `j` of `context` with the sweep's `prepared` data. Returns 1 to
// stop the sweep (the rows not yet begun are not run), else 0.
using DexelRowSweeper = int (*)(DexelDirectionContext* context, int32_t j, const void* prepared);

// One sweep: up to three families, each with its rows [row_low, row_high]
// (the context's range 2 unless set otherwise), run by `sweep_row`. With
// `one_thread` every row runs on the caller, for sweeps that carry values
// from dexel to dexel.
struct DexelRowSweep {
  DexelRowSweeper sweep_row = nullptr;
  int32_t family_count = 0;
  DexelDirectionContext* contexts[3] = {};
  const void* prepared[3] = {};
  int32_t row_low[3] = {};
  int32_t row_high[3] = {};
  bool one_thread = false;
};

// Adds `context` (with the data `prepared` for its rows) as the next family
// of `sweep`, over the rows of its range 2.
void add_swept_family(DexelRowSweep* sweep, DexelDirectionContext* context, const void* prepared);

// Runs every row of `sweep`'s families, in the order given, on the calling
// thread and the pool's (see cutting_pool.h), and after the join merges in
// order: each context's removed volume grows by its dexels' volumes summed
// in row and dexel order, the heap-list changes enter each family, the
// display-block marks go to the work and the measures' maxima to
// `g_tool_output_measures`. Returns 1 when a row stopped the sweep, else 0.
// Call with the cutting kernel's mutex held.
int sweep_dexel_rows(const DexelRowSweep& sweep);
