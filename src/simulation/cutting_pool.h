// The pool of cutting threads of a run: the worker thread starts it when the
// run begins and stops it when the run ends, and every placement it cuts
// hands its dexel rows to the pool. This file owns `g_cutting_pool` and the
// requested thread count; the cutting kernel is its only user.
#pragma once

#include <cstdint>

// Threads a run's pool is asked for: 0 follows the machine (its hardware
// threads, at most kMaxCuttingThreads); 1 or more forces that count. The
// environment value ZELMOR_CUT_THREADS, when set to a positive number, takes
// the place of this value. Read by start_cutting_pool only.
extern int32_t g_cutting_thread_request;

inline constexpr int32_t kMaxCuttingThreads = 64;

// Work handed to the pool: `run_row(argument, thread, row)` is called once
// for every row 0 .. row_count-1, each row on one thread, `thread` being the
// index (0 .. pool size-1) of the thread that runs it. A row that returns 1
// stops the hand-out of the rows not yet begun.
struct CuttingRows {
  int (*run_row)(void* argument, int32_t thread, int64_t row) = nullptr;
  void* argument = nullptr;
  int64_t row_count = 0;
};

// The number of threads that the pool of the run gives the calling thread:
// the pool's size on the thread that started it, while it runs; 1 on any
// other thread (the user-interface thread's placements) and outside a run.
int32_t cutting_threads_for_caller();

// Starts the pool for a run on the calling thread with the count that
// g_cutting_thread_request and ZELMOR_CUT_THREADS ask for. Returns the pool's
// size (1 when threads cannot be had, or when one thread is asked for: then
// no thread is started). A pool already running is stopped first.
int32_t start_cutting_pool();

// Stops the pool's threads and waits for them. Safe when none runs.
void stop_cutting_pool();

// Runs every row of `rows` on the caller and on the pool's threads, handing
// rows out one at a time in ascending order, and returns once every row
// begun has ended. With `threads` 1, or on a thread that does not own the
// pool, the caller runs all rows itself in order. What the caller wrote
// before the call is seen by every row, and what the rows wrote is seen by
// the caller after it: values handed over this way need no atomics (the
// rule is spelled out in cutting_pool.cpp). Returns 1 when some row stopped
// the hand-out, else 0. Call with the cutting kernel's mutex held.
int run_cutting_rows(const CuttingRows& rows, int32_t threads);
