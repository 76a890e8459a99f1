// The state of a batch of automatic runs (a macro driving several runs) that
// the run monitor must be able to stop. This file owns `g_batch_run_state`;
// the macro runner sets `running` while it drives runs and acts on
// `stop_pending`, the run monitor marks a running batch to stop.
#pragma once

#include <atomic>
#include <cstdint>

// What `stop_pending` holds.
inline constexpr int32_t kBatchGoesOn = 0;
inline constexpr int32_t kBatchStopAfterAbort = 1;  // a run of the batch was aborted

// The macro thread and the user-interface thread both touch it, hence atomics.
struct BatchRunState {
  std::atomic<int32_t> running{0};       // 1 while a batch is driving runs
  std::atomic<int32_t> stop_pending{kBatchGoesOn};
};

extern BatchRunState g_batch_run_state;

// Marks a running batch to stop with `reason` (kBatchStopAfterAbort).
// Returns 1 when a batch was running and is now marked, 0 when none was
// running (nothing changed). Never fails.
int mark_running_batch_to_stop(int32_t reason);
