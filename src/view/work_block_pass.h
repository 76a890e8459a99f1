// The drawing of many work blocks in one pass: the outer-plane rectangles,
// the plans and the cell walks of the blocks on several threads, and the
// primitives put into each block's list in block order on the GL thread, so
// that a rebuild costs what its blocks cost. Keeps the thread
// setting; the pass state is work_display_lists'.
#pragma once

#include <atomic>
#include <cstdint>

struct WorkModel;

// One block to draw: cells first[a] to end[a] - 1 on each axis, list number
// `list`; `state` and `done` are set by draw_work_blocks.
struct WorkBlockTask {
  int32_t first[3] = {0, 0, 0};
  int32_t end[3] = {0, 0, 0};
  uint32_t list = 0;
  int32_t state = 0;  // -1 no material on an X edge, else primitives drawn
  int32_t done = 0;   // 1 when the block was drawn whole
};

// Threads of a pass: 0 one per processor, but no more than one per 2^18
// cells of the blocks drawn; above 0 that many.
extern std::atomic<int32_t> g_work_display_threads;

// Draws the `count` blocks of `tasks` of `model` with `mode` into their
// lists, as draw_work_block would one after the other. Needs the pass state
// of prepare_work_display and the GL thread. While the long-work pump flag is
// set it calls pump_messages after each block, when no list is open, and
// keeps a ModelOperationScope for the pass, so that a pumped command cannot
// replace or free the model the threads read. Returns 1 when every block was
// drawn, or -1 when memory failed (blocks without `done` were not drawn
// whole; a started one's list is closed with what it holds and its state
// says so).
int draw_work_blocks(const WorkModel& model, int32_t mode, WorkBlockTask* tasks, int32_t count);

// 1 while a pass of draw_work_blocks runs, else 0. A frame drawn from a
// message pumped during a pass must leave the pass state and the work's
// lists alone (its callers return and keep the blocks dirty).
int work_block_pass_active();
