// How the current run is watched: log mode, batch mode, no display, no result
// files, the tool display and the movie. This file owns `g_run_watch_flags`;
// the shell sets the flags before a run starts (the automatic-run request,
// the start-up switches, the view menu), the worker and the run monitor read
// them.
#pragma once

#include <atomic>
#include <cstdint>

// The worker reads these while the user-interface thread may change them,
// hence atomics. Every flag is 0 or 1; all default to 0.
struct RunWatchFlags {
  // An automatic run with logging: alarms go to the run log, nothing waits
  // for the user and no report is opened in the shell.
  std::atomic<int32_t> log_mode{0};
  // A batch of automatic runs is going: reports are not opened in the shell.
  std::atomic<int32_t> batch_mode{0};
  // The process runs without a display (the windows are minimised, no view).
  std::atomic<int32_t> no_display{0};
  // The automatic run asked that no result file be opened in the shell.
  std::atomic<int32_t> no_result_files{0};
  // The tool display panel is shown.
  std::atomic<int32_t> tool_display_on{0};
  // A movie of the view is being recorded.
  std::atomic<int32_t> movie_recording{0};
};

extern RunWatchFlags g_run_watch_flags;

// Clears every flag (no log mode, no batch, a display, result files, no tool
// display, no movie), as at start-up. Never fails.
void reset_run_watch_flags();
