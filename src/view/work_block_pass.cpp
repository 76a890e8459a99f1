// A pass over work blocks on several threads, the primitives put into each
// block's list in block order on the calling (GL) thread: many blocks go one
// block to a thread (rectangles, plan and walk), few blocks in a batch whose
// rectangles and plans come first and whose walks are cut into chunks.
#include "view/work_block_pass.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "view/work_display_lists.h"
#include "work_files/ordered_slab_runner.h"
#include "work_files/surface_cell_walk.h"
#include "work_model/work_model.h"

std::atomic<int32_t> g_work_display_threads{0};

namespace {

int32_t g_pass_active = 0;  // GL thread only

// Blocks per batch: bounds the plans and primitives held at once.
constexpr int32_t kBlocksPerBatch = 64;

struct BlockWalk {
  WorkBlockTask* task = nullptr;
  WorkBlockDrawing drawing;  // the rectangles, then the GL state of the list
  SurfaceCellWalkPlan plan;
  int32_t first_slab = 0;
  int32_t slabs = 0;
  int32_t x_edge_material = 0;
};

struct SlabResult {
  WorkBlockDrawing fans;
  SurfaceSlabCounts counts;
};

struct BatchJob {
  const WorkModel* model = nullptr;
  int32_t chunks = 1;  // per block
  std::vector<BlockWalk> blocks;
  std::vector<int32_t> slab_block;  // per slab, its block
  std::vector<std::unique_ptr<SlabResult>> results;
};

// The block's share of the outer planes, in the order sides 4, 5, 2, 3, 0, 1.
// Returns 1, or -1 when memory fails.
int record_rectangles(const WorkModel& model, BlockWalk* b) {
  const int32_t* f = b->task->first;
  const int32_t* e = b->task->end;
  WorkBlockDrawing* d = &b->drawing;
  int code = 1;
  if (f[2] == 0 && code == 1) code = draw_outer_face(model, d, 4, f[0], e[0], f[1], e[1]);
  if (e[2] == model.nz - 1 && code == 1) code = draw_outer_face(model, d, 5, f[0], e[0], f[1], e[1]);
  if (f[1] == 0 && code == 1) code = draw_outer_face(model, d, 2, f[2], e[2], f[0], e[0]);
  if (e[1] == model.ny - 1 && code == 1) code = draw_outer_face(model, d, 3, f[2], e[2], f[0], e[0]);
  if (f[0] == 0 && code == 1) code = draw_outer_face(model, d, 0, f[1], e[1], f[2], e[2]);
  if (e[0] == model.nx - 1 && code == 1) code = draw_outer_face(model, d, 1, f[1], e[1], f[2], e[2]);
  return code;
}

// A block's rectangles (which mark the plane cells they cover), then the
// plan of its cell walk; blocks do not overlap, so that several threads may
// work different blocks at once.
int plan_block(void* context, int32_t k) {
  BatchJob& job = *static_cast<BatchJob*>(context);
  BlockWalk& b = job.blocks[static_cast<size_t>(k)];
  try {
    if (record_rectangles(*job.model, &b) != 1) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  SurfaceCellRange range;
  for (int axis = 0; axis < 3; axis++) {
    range.first[axis] = b.task->first[axis];
    range.end[axis] = b.task->end[axis];
  }
  return plan_surface_cell_walk(*job.model, range, g_work_display_pass.marks, 0, 0, job.chunks, &b.plan) == 1 ? 1
                                                                                                               : -1;
}

int finish_nothing(void*, int32_t) { return 1; }

int walk_slab(void* context, int32_t slab) {
  BatchJob& job = *static_cast<BatchJob*>(context);
  const BlockWalk& b = job.blocks[static_cast<size_t>(job.slab_block[static_cast<size_t>(slab)])];
  try {
    auto result = std::make_unique<SlabResult>();
    WorkBlockCells cells;
    cells.model = job.model;
    cells.drawing = &result->fans;
    if (walk_surface_chunk(b.plan, slab - b.first_slab, &record_work_block_cell, &cells, &result->counts) != 1)
      return -1;
    job.results[static_cast<size_t>(slab)] = std::move(result);
  } catch (const std::exception&) {
    return -1;
  }
  return 1;
}

// Puts the slab's primitives into its block's list: the block's rectangles
// before its first chunk, the end of the list after its last.
int finish_slab(void* context, int32_t slab) {
  BatchJob& job = *static_cast<BatchJob*>(context);
  BlockWalk& b = job.blocks[static_cast<size_t>(job.slab_block[static_cast<size_t>(slab)])];
  std::unique_ptr<SlabResult> result = std::move(job.results[static_cast<size_t>(slab)]);
  int32_t chunk = slab - b.first_slab;
  if (chunk == 0) issue_work_primitives(&b.drawing, b.drawing.primitives);
  issue_work_primitives(&b.drawing, result->fans.primitives);
  b.x_edge_material |= result->counts.x_edge_material;
  if (chunk + 1 == b.slabs) {
    close_work_block(&b.drawing);
    b.task->state = !b.x_edge_material && b.drawing.counter == 0 ? -1 : b.drawing.counter;
    b.task->done = 1;
    b.plan = SurfaceCellWalkPlan{};
    b.drawing.primitives = {};
    if (g_long_work_pump_enabled) pump_messages();
  }
  return 1;
}

// Closes the lists that a failed batch had started.
void close_started_blocks(BatchJob* job) {
  for (BlockWalk& b : job->blocks)
    if (!b.task->done && (b.drawing.counter > 0 || b.drawing.open)) {
      close_work_block(&b.drawing);
      b.task->state = b.drawing.counter;
    }
}

// Runs `count` slabs of `job` with `compute`, each finished by finish_slab in
// order; closes the lists that a failed run had started. Returns 1 or -1.
int run_block_slabs(BatchJob* job, int (*compute)(void*, int32_t), int32_t count, int32_t helpers,
                    int32_t in_flight) {
  OrderedSlabJob slabs;
  slabs.count = count;
  slabs.compute = compute;
  slabs.finish = &finish_slab;
  slabs.context = job;
  if (run_ordered_slabs(slabs, helpers, in_flight) == 1) return 1;
  close_started_blocks(job);
  return -1;
}

// Threads of a pass over `count` blocks.
int32_t pass_threads(const WorkBlockTask* tasks, int32_t count) {
  int64_t cells = 0;
  for (int32_t k = 0; k < count; k++)
    cells += int64_t{tasks[k].end[0] - tasks[k].first[0]} * (tasks[k].end[1] - tasks[k].first[1]) *
             (tasks[k].end[2] - tasks[k].first[2]);
  return slab_thread_count(g_work_display_threads.load(), cells);
}

// Many blocks: a block is planned and walked whole on one thread, so that
// the threads go from block to block while the GL thread takes the blocks in
// order, without waiting for a batch to end.
int plan_and_walk_block(void* context, int32_t k) {
  BatchJob& job = *static_cast<BatchJob*>(context);
  if (plan_block(context, k) != 1 || walk_slab(context, k) != 1) return -1;
  job.blocks[static_cast<size_t>(k)].plan = SurfaceCellWalkPlan{};
  return 1;
}

// Draws the blocks; with `whole_blocks` each one is one slab of a single
// job, else the blocks are planned first and then walked in chunks (few
// blocks: the chunks keep the threads busy).
int draw_batch(const WorkModel& model, int32_t mode, WorkBlockTask* tasks, int32_t count, int32_t threads,
               bool whole_blocks) {
  int32_t helpers = threads > 1 ? threads : 0;
  BatchJob job;
  job.model = &model;
  // Enough chunks for the threads to stay busy to the end, but no more than
  // needed (each chunk's walk sets up its own buffers).
  job.chunks = whole_blocks ? 1 : std::max(1, 4 * threads / std::max(1, count));
  try {
    job.blocks.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; k++) {
      BlockWalk& b = job.blocks[static_cast<size_t>(k)];
      b.task = &tasks[k];
      b.task->done = 0;
      b.drawing.mode = mode;
      b.drawing.list = tasks[k].list;
      if (whole_blocks) {
        b.first_slab = k;
        b.slabs = 1;
        job.slab_block.push_back(k);
      }
    }
    if (whole_blocks) job.results.resize(static_cast<size_t>(count));
  } catch (const std::exception&) {
    return -1;
  }
  if (whole_blocks) return run_block_slabs(&job, &plan_and_walk_block, count, helpers, 2 * threads);
  try {
    OrderedSlabJob plans;
    plans.count = count;
    plans.compute = &plan_block;
    plans.finish = &finish_nothing;
    plans.context = &job;
    if (run_ordered_slabs(plans, helpers, 2 * threads) != 1) return -1;
    for (int32_t k = 0; k < count; k++) {
      BlockWalk& b = job.blocks[static_cast<size_t>(k)];
      b.first_slab = static_cast<int32_t>(job.slab_block.size());
      b.slabs = std::max(1, b.plan.chunk_count);
      job.slab_block.insert(job.slab_block.end(), static_cast<size_t>(b.slabs), k);
    }
    job.results.resize(job.slab_block.size());
  } catch (const std::exception&) {
    return -1;
  }
  return run_block_slabs(&job, &walk_slab, static_cast<int32_t>(job.slab_block.size()), helpers, 4 * threads);
}

}  // namespace

int draw_work_blocks(const WorkModel& model, int32_t mode, WorkBlockTask* tasks, int32_t count) {
  for (int32_t k = 0; k < count; k++) tasks[k].done = 0;
  std::optional<ModelOperationScope> busy;
  if (g_long_work_pump_enabled) busy.emplace();
  g_pass_active = 1;
  int code = 1;
  int32_t threads = pass_threads(tasks, count);
  if (count >= 2 * threads) {
    code = draw_batch(model, mode, tasks, count, threads, true);
  } else {
    for (int32_t first = 0; first < count && code == 1; first += kBlocksPerBatch) {
      int32_t n = std::min(kBlocksPerBatch, count - first);
      code = draw_batch(model, mode, tasks + first, n, pass_threads(tasks + first, n), false) == 1 ? 1 : -1;
    }
  }
  g_pass_active = 0;
  return code;
}

int work_block_pass_active() { return g_pass_active; }
