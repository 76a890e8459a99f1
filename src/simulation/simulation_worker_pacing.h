// The waits of the worker: the frame hand-shake with the run monitor, the
// pacing of frames by run mode, the hold at a stop and the hold after a
// pause-mode alarm. Stateless; reads and writes the flags of
// `g_simulation_run_state` and `g_run_stop_flags`. Called on the worker
// thread only (by the worker loop and by the step processing).
#pragma once

#include <cstdint>

// Asks the run monitor for a frame and waits until it has drawn it:
// `frame_request` set, the monitor signalled, then sleeps in 5 ms slices
// until the monitor clears it. Never waits while `display_off` is set.
// Returns 1 after a frame, 0 when none was asked (display off), -1 when an
// abort request ended the wait (`frame_request` is then cleared).
int wait_for_frame();

// The frame pacing after step `k` of `n` of a move: in real-cut mode, with
// `step_display` or with `repaint_once`, a frame when `steps_per_frame` is 1,
// k is n or k is a multiple of `steps_per_frame` (`repaint_once` cleared as
// the frame is asked). Returns 1 to go on, -1 on an abort request (also one
// pending before the step).
int pace_step_frame(int32_t k, int32_t n);

// Skip-cut pacing after the steps of a move (run mode 2 without
// `step_display`): a frame when the current line number (the sub-program's
// own while one runs) minus `last_framed_line` is at least
// `blocks_per_frame`; then `last_framed_line` becomes the current line.
// Returns 1 to go on, -1 on an abort request.
int pace_skip_mode_frame();

// After a move that logged an alarm on a check set to pause (stop kind set
// and the pause flag on), or after a radius-offset alarm of the interpreter:
// outside log mode the worker holds before the next block by itself (the
// stop-once-more flag; with a radius-offset alarm only when CHECK RADIUS
// OFFSET is STOP), and unless `display_off` it asks for one frame. In log
// mode nothing happens, so an unattended run never waits.
// Returns 1 when a hold was arranged, 0 when nothing was due, -1 on an abort
// request.
int hold_after_pause_mode_alarm();

// The stop hold before a block: publishes the held line in the NC cell, sets
// `waiting_at_stop` and `blink_phase`, signals the monitor and sleeps in
// 100 ms slices until the user interface clears `waiting_at_stop` (resume)
// or sets `abort_request`. Returns 1 on resume (the stop-once-more flag
// cleared), -1 on abort.
int hold_at_stop();

// Publishes the current block for the NC cell (line number, text without its
// line end) and, unless `display_off`, draws the cell between the panel
// drawing calls. Never fails.
void show_current_block();
