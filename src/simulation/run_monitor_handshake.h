// The hand-shake between the simulation worker and the run monitor: the
// worker signals the monitor when it asks for a frame, holds at a stop or
// ends, and waits for the monitor's answer; the monitor signals the worker
// when it has answered. The flags themselves are the atomics of
// `SimulationRunState`; this file owns only the mutex and condition that let
// either side sleep until the other acts instead of polling blindly (the
// waits keep the specified polling periods as their slices).
#pragma once

#include <atomic>
#include <cstdint>

// Worker side: something is due for the monitor. Never fails.
void signal_run_monitor();

// Monitor side: waits until the worker signalled since the last return of
// this function, at most `timeout_ms` milliseconds. Returns 1 when
// signalled, 0 on timeout.
int wait_for_run_monitor_signal(int32_t timeout_ms);

// Monitor side: the worker may look at its flags again. Never fails.
void signal_simulation_worker();

// Worker side: sleeps while `flag` is not 0 and no abort is requested,
// re-checking at least every `slice_ms` milliseconds and at every signal.
// Returns 1 when `flag` was cleared, -1 when an abort request ended the
// wait (`flag` is left as it is).
int wait_while_run_flag_set(const std::atomic<int32_t>& flag, int32_t slice_ms);
