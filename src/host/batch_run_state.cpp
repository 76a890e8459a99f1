// The macro run state. This file owns `g_batch_run_state` and the name.
#include "host/batch_run_state.h"

#include <mutex>

// Holds the macro state as independent atomics, and the name as a string behind its own mutex.
BatchRunState g_batch_run_state;

namespace {
std::mutex g_name_mutex;
std::string g_macro_name;
}  // namespace

int mark_running_batch_to_stop(int32_t reason) {
  if (!g_batch_run_state.running.load()) return 0;
  g_batch_run_state.stop_pending = reason;
  return 1;
}

void set_batch_macro_name(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_name_mutex);
  g_macro_name = name;
}

// Returns a copy made under the lock, so a later rename cannot disturb the caller.
std::string batch_macro_name() {
  std::lock_guard<std::mutex> lock(g_name_mutex);
  return g_macro_name;
}

void reset_batch_run_state() {
  g_batch_run_state.running = 0;
  g_batch_run_state.stop_pending = kBatchGoesOn;
  g_batch_run_state.finished = 0;
  g_batch_run_state.unattended = 0;
  // This call takes g_name_mutex itself, so the caller must not hold it.
  set_batch_macro_name("");
}
