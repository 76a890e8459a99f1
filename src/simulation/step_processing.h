// The step processing of one move: the seam through which the worker hands
// every real move to the splitting into steps, the tool placement, the cut,
// the checks and the alarm evaluation. Declared here for the worker; defined
// with the cutting kernel. It keeps its per-step results in the worker's
// `g_simulation_worker_state` (over-stroke axis, snapshot flag, limit tag).
#pragma once

#include <cstdint>

// Results of process_move_steps.
inline constexpr int kMoveStepsEndRun = 0;    // the run ends (stopping alarm, over-stroke, feed limit stop, NC error, abort)
inline constexpr int kMoveStepsNextBlock = 1; // the worker goes on with the next block

// Processes the move that the worker has just finished (`NcMove`,
// `NcMoveFinished`, the positions and the worker state as the block left
// them):
// - computes the deltas, the rotary factors and the length; handles the
//   tilted-plane definition blocks (G68.2, G254); sets the program position
//   to the move's end; an NC error reported by then ends the run;
// - moves without steps (no delta outside tilted planes and machine
//   coordinates, an arc of zero length, a move shorter than the controller's
//   minimum move length, every rapid move under "IGNORE G00") go to the next
//   block without cutting or checking;
// - n = max(1, ceil(L / move pitch)) steps (move_step_count); per step the
//   position, the face attributes, the machine position, the stroke check,
//   the cut (turning, layout or single), the ring and head checks whose
//   modes are on, the feed limits (limit lines through write_limit_line),
//   the alarm snapshot, `StepCutState`, the interference2 line
//   (open_interference2_log, log_interference2_line), classify_alarms, and
//   the frame pacing (pace_step_frame);
// - after the steps: the move's machine positions in the worker state; then,
//   unless the run ends, skip-mode pacing (pace_skip_mode_frame), the pause
//   after a logged pause-mode alarm (hold_after_pause_mode_alarm) and, with a
//   stop kind logged, write_interference_report;
// - NURBS moves (motion type 132) per knot span.
// Returns kMoveStepsNextBlock, or kMoveStepsEndRun when the run is to end:
// `StepCutState` 4 with classify_alarms saying stop, an abort request, an
// axis over its stroke (worker state over_stroke_axis >= 0), a feed limit
// of mode LIMIT or LIMITS exceeded, or an NC error. Never throws.
int process_move_steps();

struct StepMove;

// The two halves of process_move_steps for a move that is not a NURBS move,
// for a caller that looks at the plan before the steps run (a harness that
// caps the steps of a run): plan_stepped_move does all before the step loop
// and returns kMovePlanned with `move` planned (`g_last_step_move` holds its
// length and step count), or what process_move_steps returns for a move that
// ends before its steps; run_planned_move runs the steps of a planned move
// and returns what process_move_steps returns.
inline constexpr int kMovePlanned = 2;
int plan_stepped_move(StepMove* move);
int run_planned_move(StepMove* move);
