// What one step does after the tool is placed: the cut (turning, layout or
// single placement), the ring and head checks, the feed limits, the alarm
// snapshot, the step result `StepCutState`, the interference2 line and the
// classification of an alarm. Stateless; writes the kernel's removed volume,
// the alarm flags, the worker state's snapshot flag, `g_step_cut_state` and
// the run's report files, on the worker thread.
#pragma once

#include <cstdint>

#include "simulation/step_processing_moves.h"

// Kinds of step for cut_and_check_step.
inline constexpr int32_t kStepOfMove = 0;     // a step of a line, arc or machine move
inline constexpr int32_t kStepOfNurbs = 1;    // a point of a NURBS curve: single cut, no checks, no limit lines

// Results of cut_and_check_step.
inline constexpr int kStepGoesOn = 1;         // no alarm, or every hit is on a check set to pause
inline constexpr int kStepEndsRun = 0;        // a stopping alarm or a feed limit of mode LIMIT or LIMITS

// Is a pot a layout pot (flagged in the tool layout)? Pure; never fails.
int is_layout_tool_pot(int32_t pot);

// The number of angles a turning step cuts at for the tool at `radius` from
// the spinning axis: max(1, ceil(2 pi radius / move_pitch)), with the guards
// of move_step_count (1 for no radius or no pitch). Pure; never fails.
int32_t turning_angle_count(double radius, double move_pitch);

// Does step `k` of `n` of `move` with the tool where the last position
// update put it: clears the removed volume and the alarm flags, cuts
// (turning, layout or single; a NURBS point only single), corrects the
// material flag of a rapid cycle row, runs the ring and head checks whose
// modes are on (not for turning or NURBS), checks the feed limit (LIMIT P
// and LIMITS P lines only for `kind` kStepOfMove), takes the alarm snapshot,
// sets `g_step_cut_state` and, at an alarm, writes the interference2 line
// and asks classify_alarms. Returns kStepGoesOn or kStepEndsRun. Never fails.
int cut_and_check_step(const StepMove& move, int32_t k, int32_t n, int32_t kind);

// A placement made by hand outside a run (a jog step): clears the removed
// volume and the alarm flags, cuts the current work at the tool pose (or
// with the layout tools) and runs the ring and head checks whose modes are
// on. Returns 1 when material was removed or an alarm flag is set, else 0.
int cut_and_check_manual_placement();
