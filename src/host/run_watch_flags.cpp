// How the current run is watched. This file owns `g_run_watch_flags`.
#include "host/run_watch_flags.h"

RunWatchFlags g_run_watch_flags;

void reset_run_watch_flags() {
  RunWatchFlags& flags = g_run_watch_flags;
  flags.log_mode = 0;
  flags.batch_mode = 0;
  flags.no_display = 0;
  flags.no_result_files = 0;
  flags.tool_display_on = 0;
  flags.movie_recording = 0;
}
