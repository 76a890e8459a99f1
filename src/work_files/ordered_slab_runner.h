// Runs the slabs of one job on several threads and finishes them one by one,
// in slab order, on the calling thread: the way an export computes its slabs
// of cells in parallel while one thread writes the results. Keeps no global
// state; the job's context holds every slab's result.
#pragma once

#include <cstdint>

// A job of `count` slabs. `compute` makes slab k's result and may run on any
// thread (at the same time as other slabs' computes); `finish` takes the
// result of slab k on the calling thread. Both return 1 to go on, anything
// else to stop the job.
struct OrderedSlabJob {
  int32_t count = 0;
  int (*compute)(void* context, int32_t slab) = nullptr;
  int (*finish)(void* context, int32_t slab) = nullptr;
  void* context = nullptr;
};

// Runs `job` on `threads` threads besides the calling one (0: all on the
// calling thread, slab by slab), with at most `in_flight` slabs computed or
// being computed that are not finished yet (at least 1). finish is called for
// slabs 0, 1, ... in order, each after its compute returned 1.
// Returns 1 when every slab was finished; else the first code other than 1
// that a finish returned, or that a compute returned for the next slab to
// finish (no later slab is finished then, and no new compute starts). Every
// thread has ended when it returns. When threads cannot be started, the
// calling thread does the work of those missing.
int run_ordered_slabs(const OrderedSlabJob& job, int32_t threads, int32_t in_flight);

// Threads for a job over `work` items (cells or plane cells): `forced` when
// above 0, else one per processor but no more than one per 2^18 items, so
// that a small region (a display block) does not wait for threads to start.
// At least 1.
int32_t slab_thread_count(int32_t forced, int64_t work);
