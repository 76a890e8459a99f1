// The main window's run control: the three cut commands that start a run or
// switch the mode of the running one, the abort request of the ESC key and
// cell, the monitor tick that the window's timer calls (or, without a
// window, the loop of the thread that waits for the run), and the wait of
// the start-up job and the macro for the end of a run. This file owns the
// installed timer service and the termination flag of runs without a window.
#pragma once

#include <cstdint>

// The window's monitor timer. Without one (no display, tests) the thread
// that waits for a run ticks the monitor itself.
struct RunTimerServices {
  // Starts (or restarts) the timer that calls run_control_tick every
  // `period_ms` milliseconds until the tick reports the run ended.
  void (*start_monitor_timer)(int32_t period_ms);
  // The blink timer of the stop display: calls run_blink_tick every
  // `period_ms` until stopped.
  void (*start_blink_timer)(int32_t period_ms);
  void (*stop_blink_timer)();
};

// Makes `services` the timer service; nullptr removes it. Used in place.
void install_run_timer_services(const RunTimerServices* services);

// Commands 32774 (real cut), 32775 (skip cut) and 32776 (cut and show
// result). While a run is active only switches its mode. Otherwise: with
// the automatic-run state 5 or 6 opens the run log, writes its record head
// with the NC file path and turns log mode on (else off); clears the
// automatic-run state; greys the run's menus; starts the run and the monitor
// timer. Returns kCommandHandled, or kCommandRefused when the worker thread
// cannot be started (the menus are enabled again).
int cut_command(int32_t id, int64_t parameter);

// The abort request of the ESC key and the ESC cell: the run ends through its
// abort end; the monitor timer is started again when it was stopped at a
// stop. Nothing without a run. Never fails.
void request_abort_from_user();

// The stop display when the worker holds at a stop (the run services' stop
// display): the NC cell shows the held block, the view shows the held frame
// (and a movie frame when recording, show_run_view_frame), the blink phase
// starts at 0 and the blink timer at 500 ms. Never fails.
void show_stop_display();

// The release of the stop display at GO: the blink timer stops, the blink
// phase is 0 and status-bar parts 3 and 4 are emptied. Never fails.
void release_stop_display();

// One blink tick: the blink phase flips and the status bar (which shows
// "G or ESC" in phase 1) is refreshed; a tick that comes while the last one
// still runs does nothing. Never fails.
void run_blink_tick();

// One monitor tick (run_monitor_tick). After a run's end: the blink timer
// stops, and an aborted run of the silent automatic kinds (X5, X6) sets the
// exit code override to -1.
// Returns what run_monitor_tick returns.
int run_control_tick();

// Returns when the run mode is idle and no run is ending. With a timer
// service installed it sleeps on the run's end; without one it ticks the
// monitor on this thread until the run has ended, and a termination signal
// (install_batch_termination_signals) asks the run to abort. Never fails.
void wait_for_cutting_run();

// Without a window: SIGINT and SIGTERM mark a termination; a run is then
// aborted by the waiting loop, and termination_requested() answers 1.
void install_batch_termination_signals();
int termination_requested();

// The exit code a finished run leaves for an unattended program: 0 after a
// clean end, kExitMissingInput when the NC program was missing,
// kExitNcError after an NC error, kExitAlarm after another alarm and
// kExitAborted after an abort. Reads the run monitor's last run.
int last_run_exit_code();
