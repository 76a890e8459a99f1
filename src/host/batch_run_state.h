// The state of a macro file that drives runs: whether one is running, the
// stop that an aborted run or an alarm leaves pending for it, whether it
// reached its end, and its name for the status bar. This file owns
// `g_batch_run_state`; the macro runner sets `running`, `finished` and the
// name and clears `stop_pending` at CONTINUE, the run monitor marks a
// running macro to stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What `stop_pending` holds.
inline constexpr int32_t kBatchGoesOn = 0;
inline constexpr int32_t kBatchStopAfterAbort = 1;  // a run of the macro was aborted
inline constexpr int32_t kBatchStopAfterAlarm = 2;  // a run of the macro ended at an alarm

// The macro thread and the user-interface thread both touch it, hence atomics.
struct BatchRunState {
  std::atomic<int32_t> running{0};       // 1 while a macro is executed
  std::atomic<int32_t> stop_pending{kBatchGoesOn};
  std::atomic<int32_t> finished{0};      // 1 when the macro reached its end without a pending stop
  // 1 while the running macro is unattended (nobody answers a message box:
  // the boxes become lines on standard error).
  std::atomic<int32_t> unattended{0};
};

extern BatchRunState g_batch_run_state;

// Marks a running macro to stop with `reason` (kBatchStopAfterAbort or
// kBatchStopAfterAlarm). Returns 1 when a macro was running and is now
// marked, 0 when none was running (nothing changed). Never fails.
int mark_running_batch_to_stop(int32_t reason);

// The macro's file name, shown in the status bar; set by the macro runner,
// read by any thread. Never fail.
void set_batch_macro_name(const std::string& name);
std::string batch_macro_name();

// Clears every field and the name, as at start-up. Never fails.
void reset_batch_run_state();
