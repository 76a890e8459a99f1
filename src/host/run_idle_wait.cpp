// Waiting for the end of a cutting run. This file owns the mutex and the
// condition.
#include "host/run_idle_wait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/simulation_run_state.h"

namespace {
std::mutex g_mutex;
std::condition_variable g_run_ended;
}  // namespace

int run_busy() {
  const SimulationRunState& run = g_simulation_run_state;
  return run.run_mode.load() != kRunModeIdle || run.run_ending.load() != 0 ? 1 : 0;
}

void notify_run_ended() {
  { std::lock_guard<std::mutex> lock(g_mutex); }
  g_run_ended.notify_all();
}

void wait_until_run_idle(int32_t slice_ms) {
  std::unique_lock<std::mutex> lock(g_mutex);
  while (run_busy()) g_run_ended.wait_for(lock, std::chrono::milliseconds(slice_ms > 0 ? slice_ms : 1));
}
