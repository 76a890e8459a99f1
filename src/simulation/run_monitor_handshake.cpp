// The hand-shake between the simulation worker and the run monitor. This file
// owns the mutex, the condition and the monitor's signal count.
#include "simulation/run_monitor_handshake.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/simulation_run_state.h"

namespace {

std::mutex g_handshake_mutex;
std::condition_variable g_handshake_condition;
uint64_t g_monitor_signals = 0;
uint64_t g_monitor_signals_seen = 0;

}  // namespace

void signal_run_monitor() {
  {
    std::lock_guard<std::mutex> lock(g_handshake_mutex);
    g_monitor_signals++;
  }
  g_handshake_condition.notify_all();
}

int wait_for_run_monitor_signal(int32_t timeout_ms) {
  std::unique_lock<std::mutex> lock(g_handshake_mutex);
  const bool signalled = g_handshake_condition.wait_for(lock, std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0),
                                                        [] { return g_monitor_signals != g_monitor_signals_seen; });
  g_monitor_signals_seen = g_monitor_signals;
  return signalled ? 1 : 0;
}

void signal_simulation_worker() {
  // Taking the mutex orders this signal after a waiter's check of its flag.
  { std::lock_guard<std::mutex> lock(g_handshake_mutex); }
  g_handshake_condition.notify_all();
}

int wait_while_run_flag_set(const std::atomic<int32_t>& flag, int32_t slice_ms) {
  const auto slice = std::chrono::milliseconds(slice_ms > 0 ? slice_ms : 1);
  std::unique_lock<std::mutex> lock(g_handshake_mutex);
  for (;;) {
    if (g_simulation_run_state.abort_request.load()) return -1;
    if (flag.load() == 0) return 1;
    g_handshake_condition.wait_for(lock, slice);
  }
}
