// The run-state flags that the main window, the view and the simulation
// worker share during a run, and the worker's result of the last step. This
// file owns `g_simulation_run_state` and `g_step_cut_state`; each flag has
// the one writer named beside it. The stop request, the stop-once-more flag
// and the display-off flag live in run_stop_flags.h.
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
  // Real-cut mode: a frame after every this many steps ("SKIP VIEW", >= 1).
  std::atomic<int32_t> steps_per_frame{5};
  // Skip-cut mode: a frame after this many NC lines ("SKIP BLOCK", >= 1).
  std::atomic<int32_t> blocks_per_frame{5};
  // Worker sets, run monitor clears once it has drawn the frame.
  std::atomic<int32_t> frame_request{0};
  // Worker sets while it holds a stop block, the resume clears.
  std::atomic<int32_t> waiting_at_stop{0};
  // Worker sets 1, the monitor toggles: phase of the blinking stop display.
  std::atomic<int32_t> blink_phase{0};
  // Main window and view set, the run start clears: end the run at the next
  // check.
  std::atomic<int32_t> abort_request{0};
  // View sets, worker clears: grant one frame at the next step.
  std::atomic<int32_t> repaint_once{0};
  // Worker: the current move is paced step by step even outside real-cut
  // mode.
  std::atomic<int32_t> step_display{0};
  // View: it is building the layout tool display.
  std::atomic<int32_t> layout_drawing{0};
  // Worker: NC line number at the last skip-mode frame.
  std::atomic<int32_t> last_framed_line{0};
  // Worker sets, the abort end clears: the run ended at an NC error.
  std::atomic<int32_t> ended_by_error{0};
  // 1 while the abort end of the run monitor runs, 0 when it is done.
  std::atomic<int32_t> run_ending{0};
  // Worker: the tool's own rotation angle of the current move, degrees: the
  // turning of the tool vector at the last step placed, 0 for a move that
  // does not turn it. The scene turns the tool by it about TOOL DIRECTION.
  std::atomic<double> tool_rotation_angle{0.0};
};

extern SimulationRunState g_simulation_run_state;

// Values of `g_step_cut_state`.
inline constexpr int32_t kStepCutIdle = 0;             // no move, or a rapid move that removed nothing
inline constexpr int32_t kStepCutRemoved = 1;          // the last step removed material
inline constexpr int32_t kStepCutMovedWithoutCut = 2;  // a feed step that removed nothing
inline constexpr int32_t kStepCutAlarm = 4;            // the step hit a check

// The worker's result of the last step (`StepCutState`), written by the
// worker, read by the run monitor, the movie recorder and the path display.
// kStepCutRemoved when a run starts, kStepCutIdle right after a tool change.
extern std::atomic<int32_t> g_step_cut_state;
