// The main window's side of a run, without a display: the run start, the
// monitor tick that answers the worker's frame requests and stop holds, the
// STOP, GO and ESC actions, and the end of the run with its one alarm and the
// closing of the run reports. This file owns `g_run_monitor_state` and the
// worker thread; it runs on the user-interface thread (or a test's thread),
// the shell drives it from its timer and keys.
#pragma once

#include <atomic>
#include <cstdint>

// Texts of the run end when the NC program cannot be opened.
inline constexpr const char* kNcDataMissingCaption = "The NC data does not exist.";
inline constexpr const char* kNcDataMissingLogLine = " - The NC data does not exist.";

// The worker thread runs below normal priority: its nice value is raised by
// this much, at most to the lowest priority 19.
inline constexpr int kWorkerNiceIncrement = 5;
inline constexpr int kLowestNiceValue = 19;

// The monitor timer periods.
inline constexpr int32_t kRunMonitorPeriodMs = 5;
inline constexpr int32_t kRunMonitorResultPeriodMs = 100;  // run mode 3 without step display

// Results of run_monitor_tick.
inline constexpr int kRunMonitorIdle = -1;   // no run
inline constexpr int kRunMonitorEnded = 0;   // the run ended at this tick (its end was handled)
inline constexpr int kRunMonitorRunning = 1;

// What the monitor counts and what the last run ended with. Read by the
// shell and tests; written by this file on its own thread.
struct RunMonitorState {
  std::atomic<int32_t> active{0};          // 1 from the start until the end was handled
  std::atomic<int32_t> held_at_stop{0};    // 1 while the stop display is shown
  int32_t frames_shown = 0;                // frames answered in this run
  int32_t stops_shown = 0;                 // stop holds shown in this run
  int32_t last_alarm_code = 0;             // the alarm shown at the end; 0 none
  int32_t last_run_aborted = 0;            // 1 when the last run ended by the abort end
  int32_t last_run_missing_nc = 0;         // 1 when the last run found no NC program
};

extern RunMonitorState g_run_monitor_state;

// The cut commands (run mode 1 real cut, 2 skip cut, 3 cut and show result).
// While a run is active only switches the mode (returns 0). Otherwise sets
// the mode and the title, clears the stop and abort requests, pushes a
// history level of the work when it has more than one, opens the tool-length
// report when one is due, resets the worker state, opens the run's movie
// when recording is on (open_run_movie) and starts the worker
// thread, which first lowers its own priority (kWorkerNiceIncrement; a
// failure is ignored). Returns 1 when started; 0 when only the mode was switched; -1 for a
// mode outside 1 to 3; -2 when the thread cannot be started (the run is then
// not active and the mode is 0 again).
int start_cutting_run(int32_t run_mode);

// One tick of the monitor. Every tick refreshes the progress display: the
// main progress (unless a reader plug-in without a block total delivers the
// program) at call depth 0, the sub-program progress at depth 1. While the
// worker runs: outside log mode sets the
// stop request when a stop kind is logged or a radius-offset alarm is on
// with CHECK RADIUS OFFSET STOP; answers a frame request (drawing unless
// `display_off` or log mode, then clearing it); else shows the stop display
// once when the worker holds at a stop; else, unless `display_off`, sets the
// stop request while the "STOP KEY" is down with the main window in front.
// In run mode 3 without step display it draws the NC cell with the line the
// worker published. When the worker has ended: joins it
// and performs the end of the run (or the abort end with `abort_request`,
// which also marks a running batch to stop); both ends close the run's
// movie (close_run_movie). At the end, with "SOUND" on,
// "SystemHand" is played before the alarm, and "pokin.wav" after it before
// the codes 1, 6 and 7; a warning file opened in the shell is followed by a
// pause of 100 ms.
// Returns kRunMonitorRunning, kRunMonitorEnded, or kRunMonitorIdle when no
// run is active.
int run_monitor_tick();

// Waits until the worker signals (a frame request, a stop hold, its end) or
// `timeout_ms` pass, then ticks. Returns what run_monitor_tick returns.
int run_monitor_wait_and_tick(int32_t timeout_ms);

// The monitor period for the current run mode (5 ms, 100 ms in run mode 3
// without step display).
int32_t run_monitor_period_ms();

// The STOP cell and the stop key: the run stops before the next block.
void request_run_stop();

// GO after a stop: clears the stop kind, the radius-offset alarm flag, the
// logged kinds, the alarm label and the stop request, releases the stop
// display and clears `waiting_at_stop` and `blink_phase`, which lets the
// worker go on. The stop request is cleared before the worker is released,
// so it cannot stop once more at the next block. Returns 1, or 0 when the
// worker was not waiting at a stop (only the stop request is cleared).
int resume_cutting();

// The ESC cell and the abort key: sets `abort_request`, clears
// `waiting_at_stop` and wakes the worker. Returns 1, or 0 without a run.
int request_run_abort();

// 1 while a run is active (from the start until its end was handled).
int run_is_active();

// Makes `pause` the wait the run end makes after opening the warning file
// (given the milliseconds); nullptr restores the real sleep. Called only
// while no run is active. Never fails.
void install_run_monitor_pause(void (*pause)(int32_t milliseconds));
