// Waiting for a cutting run to end from another thread (the start-up job,
// the macro thread): the run monitor announces every end of a run it has
// handled, and the waiter sleeps on a condition until the run mode is idle
// and no run is ending. This file owns the mutex and the condition.
#pragma once

#include <cstdint>

// Run monitor side: a run's end was handled (the run mode is idle again).
// Never fails.
void notify_run_ended();

// Sleeps until the run mode of g_simulation_run_state is idle and its
// run-ending flag is 0, re-checking at every notice and at least every
// `slice_ms` milliseconds. Returns at once when no run is active. Never
// fails.
void wait_until_run_idle(int32_t slice_ms);

// 1 while the run mode is not idle or a run is ending, else 0.
int run_busy();
