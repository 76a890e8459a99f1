// The run-state flags that the main window, the view and the simulation
// worker share during a run (the fields the interpreter reads; the worker's
// own fields join them when the worker is built). This file owns
// `g_simulation_run_state`; each flag has the one writer named beside it.
#pragma once

#include <atomic>
#include <cstdint>

// Values of `run_mode`.
inline constexpr int32_t kRunModeIdle = 0;
inline constexpr int32_t kRunModeRealCut = 1;
inline constexpr int32_t kRunModeSkipCut = 2;
inline constexpr int32_t kRunModeCutAndShowResult = 3;

// Both threads touch every field, hence atomics.
struct SimulationRunState {
  // 0 while no run is active, else the pacing of the run; written by the
  // main window at the start, by the Tab keys and at the end.
  std::atomic<int32_t> run_mode{kRunModeIdle};
  // 1 when the worker has read the next line ahead to test it for a stop;
  // set by the worker, cleared by the line reader, which then delivers the
  // same line once more.
  std::atomic<int32_t> block_held{0};
};

extern SimulationRunState g_simulation_run_state;
