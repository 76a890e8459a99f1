// The evaluation of a step's hit flags against the check modes: whether the
// run ends or pauses, the kinds logged for a pause, the position snapshot and
// the one alarm code chosen when a run stops. Stateless; writes the logged
// kinds and the snapshot (host), reads the flags, the modes, the work state,
// the current move, the spindle, "RAPID FEEDRATE" and the NC error.
#pragma once

#include <cstdint>

// Returns 1 when a hit is on a check set to its stop value or a cut passed
// the boundary limit of a dexel (no check governs it), else 0. With a
// work present and enabled and material removed in the step: RAPID 1 and (a
// rapid move or a feed of at least "RAPID FEEDRATE"); ARBOR 3 and TAPER,
// ATTACHMENT or ARBOR; HEIGHT 2 and OVER LENGTH; CHIP-W 2 and BOTTOM; SPINDLE
// 1 and (the spindle off, or a speed range set, M03 and the speed outside
// it). Always: a structure pair at 1 with its flag set.
int any_stopping_alarm();

// Decides a step that hit a check: returns 1 when the run is to end, 0 when
// it is to pause before the next block. Without the pause flag returns 1 and
// logs nothing. Otherwise logs into `g_logged_alarm_kinds` every hit on a
// check at its pause value (ARBOR 4 the first set of TAPER, ATTACHMENT,
// ARBOR; HEIGHT 3 OVER LENGTH; CHIP-W 3 OVER CHIP; SPINDLE 2 SPINDLE, LOW
// SPINDLE or OVER SPINDLE; RAPID 2 RAPID(G00) or TOO FAST, the tool kinds
// only with a work present and enabled and material removed; then every
// structure pair at 2 with its flag set), sets the stop kind to pending when
// it was none and something was logged, and returns 1 when
// any_stopping_alarm() holds or nothing was logged, else 0.
int classify_alarms();

// Copies the current pot, program position, machine position, program origin,
// tool tip and tool axis into `g_alarm_position_snapshot`. Never fails.
void save_alarm_position_snapshot();

// The alarm code the run monitor shows when a run has stopped, from the last
// step: `over_stroke_axis` (the index of the axis found over its stroke, -1
// none) and `alarm_snapshot_taken` (1 when the step took a snapshot) as the
// step processing left them. Returns 0 when nothing stopped the run (the step
// result is not the alarm, there is no NC error and no axis is over its
// stroke). Otherwise the first that holds of: the boundary limit 92; TAPER 5; the structure pairs in
// catalogue order; ATTACHMENT 8; ARBOR 2; OVER LENGTH 3; with the SPINDLE
// check on and material removed, the spindle off 9 or, with a range, M03 and
// the speed outside it, 10; BOTTOM 4; over stroke 91; NC error n, 100 + n; a
// rapid last move 1; a snapshot taken 7; else 6. The flags are looked at only
// when the step result is the alarm or an axis is over its stroke: a run that
// ends at an NC error after a step that only paused reports the NC error.
int32_t choose_run_end_alarm_code(int32_t over_stroke_axis, int32_t alarm_snapshot_taken);
