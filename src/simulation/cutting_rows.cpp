// The row hand-off of the cutting kernel's sweeps and the merge of the
// threads' results after the join. This file owns the per-thread sweep
// states and the row table of the sweep in progress; both are used only
// under the cutting kernel's mutex (rows write only their own state and
// their own row entries; the hand-over rule is in cutting_pool.cpp).
#include "simulation/cutting_rows.h"

#include <algorithm>
#include <memory>
#include <new>

#include "simulation/cutting_pool.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/display_blocks.h"
#include "work_model/work_model.h"

thread_local constinit SweepThreadState* t_sweep_state = nullptr;

namespace {

// Which thread ran a row and where its volumes are in that thread's list.
struct RowRecord {
  int32_t thread;
  size_t first_volume;
  size_t volume_count;
};

struct RowHandOff {
  const DexelRowSweep* sweep = nullptr;
  int64_t first_row[4] = {};  // global row number of each family's first row
  std::vector<RowRecord> records;
};

std::vector<std::unique_ptr<SweepThreadState>> g_sweep_thread_states;
RowHandOff g_row_hand_off;

// Makes sure states 0 .. count-1 exist. Returns how many exist (at least 1,
// or 0 when not even one can be had).
int32_t provide_states(int32_t count) {
  try {
    while (static_cast<int32_t>(g_sweep_thread_states.size()) < count)
      g_sweep_thread_states.push_back(std::make_unique<SweepThreadState>());
  } catch (const std::bad_alloc&) {
  }
  return std::min(count, static_cast<int32_t>(g_sweep_thread_states.size()));
}

int run_row(void* argument, int32_t thread, int64_t row) {
  RowHandOff& hand_off = *static_cast<RowHandOff*>(argument);
  const DexelRowSweep& sweep = *hand_off.sweep;
  int32_t slot = 0;
  while (slot + 1 < sweep.family_count && row >= hand_off.first_row[slot + 1]) slot++;
  SweepThreadState& state = *g_sweep_thread_states[static_cast<size_t>(thread)];
  t_sweep_state = &state;
  state.family_slot = slot;
  RowRecord& record = hand_off.records[static_cast<size_t>(row)];
  record.thread = thread;
  record.first_volume = state.volumes.size();
  const int32_t j = sweep.row_low[slot] + static_cast<int32_t>(row - hand_off.first_row[slot]);
  const int stop = sweep.sweep_row(sweep.contexts[slot], j, sweep.prepared[slot]);
  record.volume_count = state.volumes.size() - record.first_volume;
  return stop;
}

void begin_state(SweepThreadState* state) {
  state->maxima.height = g_tool_output_measures.height;
  state->maxima.tip_width = g_tool_output_measures.tip_width;
  state->volumes.clear();
}

// The merge after the join, in family, row and dexel order.
void merge_results(const DexelRowSweep& sweep, int32_t threads) {
  const RowHandOff& hand_off = g_row_hand_off;
  for (int32_t slot = 0; slot < sweep.family_count; slot++) {
    DexelDirectionContext* context = sweep.contexts[slot];
    for (int64_t row = hand_off.first_row[slot]; row < hand_off.first_row[slot + 1]; row++) {
      const RowRecord& record = hand_off.records[static_cast<size_t>(row)];
      if (record.thread < 0) continue;  // not run: the sweep stopped before it
      const std::vector<double>& volumes = g_sweep_thread_states[static_cast<size_t>(record.thread)]->volumes;
      for (size_t k = 0; k < record.volume_count; k++) context->removed_volume += volumes[record.first_volume + k];
    }
    DeferredHeapStores* lists[kMaxCuttingThreads];
    for (int32_t t = 0; t < threads; t++) lists[t] = &g_sweep_thread_states[static_cast<size_t>(t)]->heap_stores[slot];
    attach_deferred_heap_stores(context->family, lists, threads);
  }
  WorkModel* work = sweep.family_count > 0 ? sweep.contexts[0]->work : nullptr;
  for (int32_t t = 0; t < threads; t++) {
    SweepThreadState& state = *g_sweep_thread_states[static_cast<size_t>(t)];
    if (state.marked && work && work->changed_blocks) merge_changed_display_blocks(work, state.block_marks);
    state.marked = false;
    ToolOutputMeasures& measures = g_tool_output_measures;
    measures.height = std::max(measures.height, state.maxima.height);
    measures.tip_width = std::max(measures.tip_width, state.maxima.tip_width);
  }
}

}  // namespace

SweepThreadState& first_sweep_thread_state() {
  if (g_sweep_thread_states.empty()) g_sweep_thread_states.push_back(std::make_unique<SweepThreadState>());
  return *g_sweep_thread_states[0];
}

int store_swept_dexel(DexelFamily* family, int64_t d, const BoundaryBuffer& list, double volume) {
  SweepThreadState& state = sweep_thread_state();
  int result = store_dexel_deferred(family, d, list.values, list.attributes, list.ids, list.count,
                                    &state.heap_stores[state.family_slot]);
  if (result != 1) return result;
  try {
    state.volumes.push_back(volume);
  } catch (const std::bad_alloc&) {
    // The dexel is stored; only its share of the removed volume is lost.
  }
  return 1;
}

void mark_swept_pieces(const DexelDirectionContext& context, int32_t i, int32_t j, const double* pieces, int32_t n) {
  if (n < 2 || !context.work->changed_blocks) return;
  int32_t low[3] = {}, high[3] = {};
  low[context.grid_axis_1] = context.block_low_1[i];
  high[context.grid_axis_1] = context.block_high_1[i];
  low[context.grid_axis_2] = context.block_low_2[j];
  high[context.grid_axis_2] = context.block_high_2[j];
  SweepThreadState& state = sweep_thread_state();
  mark_removed_pieces_blocks(*context.work, state.block_marks, context.dexel_axis, low, high, pieces, n);
  state.marked = true;
}

void add_swept_family(DexelRowSweep* sweep, DexelDirectionContext* context, const void* prepared) {
  if (sweep->family_count >= 3) return;
  const int32_t slot = sweep->family_count++;
  sweep->contexts[slot] = context;
  sweep->prepared[slot] = prepared;
  sweep->row_low[slot] = context->range_low_2;
  sweep->row_high[slot] = context->range_high_2;
}

int sweep_dexel_rows(const DexelRowSweep& sweep) {
  RowHandOff& hand_off = g_row_hand_off;
  hand_off.sweep = &sweep;
  int64_t rows = 0;
  for (int32_t slot = 0; slot < sweep.family_count; slot++) {
    hand_off.first_row[slot] = rows;
    if (sweep.row_high[slot] >= sweep.row_low[slot]) rows += sweep.row_high[slot] - sweep.row_low[slot] + 1;
  }
  hand_off.first_row[sweep.family_count] = rows;
  int32_t threads = sweep.one_thread ? 1 : cutting_threads_for_caller();
  if (provide_states(threads) < threads) threads = 1;  // short of memory: the caller alone
  if (provide_states(threads) < 1) return 0;
  try {
    hand_off.records.assign(static_cast<size_t>(rows), RowRecord{-1, 0, 0});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int32_t t = 0; t < threads; t++) begin_state(g_sweep_thread_states[static_cast<size_t>(t)].get());
  SweepThreadState* caller_state = t_sweep_state;
  const int stopped = run_cutting_rows(CuttingRows{run_row, &hand_off, rows}, threads);
  t_sweep_state = caller_state;
  merge_results(sweep, threads);
  return stopped;
}
