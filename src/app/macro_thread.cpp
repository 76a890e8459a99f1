// The macro thread (see macro_thread.h).
#include "app/macro_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/macro_file.h"
#include "app/startup_job.h"
#include "host/batch_run_state.h"
#include "host/settings_values.h"
#include "simulation/run_monitor.h"

namespace {

// Runs one macro file at a time on its own thread: the starter raises the alive flag, the thread
// lowers it as its last act, and the next start or join_macro_thread collects the ended thread.
std::thread g_macro_thread;
std::atomic<int32_t> g_macro_alive{0};

constexpr auto kJoinPoll = std::chrono::milliseconds(10);

}  // namespace

int macro_thread_running() { return g_macro_alive.load(); }

int start_macro_thread(const std::string& name) {
  if (startup_job_running() || run_is_active() || g_macro_alive.load() || g_batch_run_state.running.load())
    return 0;
  // Assigning to a std::thread that is still joinable calls std::terminate, so the ended thread is
  // joined first.
  if (g_macro_thread.joinable()) g_macro_thread.join();
  g_file_names.macro_file = name;
  // Raised before the thread exists, so a join or second start right afterwards already sees a
  // live macro.
  g_macro_alive = 1;
  g_macro_thread = std::thread([] {
    run_batch_file(0);
    g_macro_alive = 0;
  });
  return 1;
}

void join_macro_thread(void (*pump)()) {
  if (!g_macro_thread.joinable()) return;
  while (g_macro_alive.load()) {
    if (pump != nullptr) pump();
    else std::this_thread::sleep_for(kJoinPoll);
  }
  g_macro_thread.join();
}
