// The run's output streams and the radius-offset alarm flag. This file owns
// `g_simulation_output_files` and `g_radius_offset_alarm_flag`.
#include "host/simulation_output_files.h"

// Ends the run's text outputs by committing their atomic writers: either all five together with a
// reset of the counters, or just the two logs, whose counters then stay as they are.
SimulationOutputFiles g_simulation_output_files;
std::atomic<int32_t> g_radius_offset_alarm_flag{0};

void forget_run_log_streams() {
  commit_atomic_write(g_simulation_output_files.alarm_log);
  commit_atomic_write(g_simulation_output_files.interference_log);
}

// An output that was never opened counts as a success.
static int close_stream(AtomicFileWriter* save) {
  if (!save->file) return 1;
  return commit_atomic_write(*save) == 1 ? 1 : -1;
}

int close_simulation_output_files() {
  SimulationOutputFiles& files = g_simulation_output_files;
  int result = 1;
  // A failed save only marks the result; the outputs after it are still committed and the members
  // still reset.
  if (close_stream(&files.alarm_log) < 0) result = -1;
  if (close_stream(&files.interference_log) < 0) result = -1;
  if (close_stream(&files.limit_file) < 0) result = -1;
  if (close_stream(&files.warning_file) < 0) result = -1;
  if (close_stream(&files.tool_length_report) < 0) result = -1;
  files.alarm_log_written = 0;
  files.interference2_mode = 0;
  files.last_logged_line = 0;
  files.limit_file_kind = kLimitFileNone;
  files.limit_line_count = 0;
  files.warning_file_name.clear();
  files.warning_count = 0;
  return result;
}
