// The batch run state. This file owns `g_batch_run_state`.
#include "host/batch_run_state.h"

BatchRunState g_batch_run_state;

int mark_running_batch_to_stop(int32_t reason) {
  if (!g_batch_run_state.running.load()) return 0;
  g_batch_run_state.stop_pending = reason;
  return 1;
}
