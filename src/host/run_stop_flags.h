// The run-state flags that the interpreter's stop test and display refreshes
// read besides those of simulation_run_state.h: the stop request, the
// stop-once-more flag and the display-off flag. They belong with
// `SimulationRunState` and move there when the worker is built. This file
// owns `g_run_stop_flags`; each flag has the one writer named beside it.
#pragma once

#include <atomic>
#include <cstdint>

// Both threads touch every field, hence atomics.
struct RunStopFlags {
  // 1 when the user asked the run to stop at the next block; set by the main
  // window (the STOP cell, the stop key), cleared by the main window on GO.
  std::atomic<int32_t> stop_request{0};
  // 1 when the run froze at an alarm and must stop once more before the next
  // block; set by the worker, cleared by the stop test.
  std::atomic<int32_t> stop_once_more{0};
  // 1 while nothing is drawn (minimised window, a run without display); set
  // and cleared by the main window and the view.
  std::atomic<int32_t> display_off{0};
};

extern RunStopFlags g_run_stop_flags;
