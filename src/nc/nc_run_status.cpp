// The run status of the interpreter. This file owns `g_nc_run_status`.
#include "nc/nc_run_status.h"

#include "nc/config/nc_records.h"

// Holds the status that is polled between moves, with functions to clear it, record an error and
// mark the program end.
NcRunStatus g_nc_run_status;

void clear_nc_run_status() {
  NcRunStatus& status = g_nc_run_status;
  status.end_state = kNcRunning;
  status.start_seen = 0;
  status.nc_error = 0;
  status.line_counter = 0;
  status.block_counter = 0;
  for (char& c : status.line) c = '\0';
  status.line_length = 0;
  status.control_line = 0;
  status.cycle_rapid = 0;
  status.error_character = 0;
  status.error_column = 0;
}

int set_nc_error(int32_t code) {
  int32_t none = 0;
  // Compare and store are one atomic step, so the first code stands.
  return g_nc_run_status.nc_error.compare_exchange_strong(none, code) ? 1 : 0;
}

void mark_nc_program_end() {
  g_nc_modal_state.incremental_mode = 0;
  // A finished state is not lowered.
  if (g_nc_run_status.end_state < kNcEndMet) g_nc_run_status.end_state = kNcEndMet;
}
