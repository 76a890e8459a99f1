// The layout tools' mutex shared by the worker's layout cut and the view's
// layout drawing. This file owns the mutex and `g_layout_cut_handshake`.
#include "simulation/layout_cut_handshake.h"

#include <mutex>

#include "host/simulation_run_state.h"

LayoutCutHandshake g_layout_cut_handshake;

namespace {

std::mutex g_layout_tools_mutex;

}  // namespace

void begin_layout_tool_drawing() {
  g_layout_tools_mutex.lock();
  g_simulation_run_state.layout_drawing.store(1);
}

int try_begin_layout_tool_drawing() {
  if (!g_layout_tools_mutex.try_lock()) return 0;
  g_simulation_run_state.layout_drawing.store(1);
  return 1;
}

void end_layout_tool_drawing() {
  g_simulation_run_state.layout_drawing.store(0);
  g_layout_tools_mutex.unlock();
}

void begin_layout_cut() {
  if (!g_layout_tools_mutex.try_lock()) {
    g_layout_cut_handshake.worker_waiting.store(1);
    g_layout_tools_mutex.lock();
    g_layout_cut_handshake.worker_waiting.store(0);
  }
  g_layout_cut_handshake.busy.store(1);
}

void end_layout_cut() {
  g_layout_cut_handshake.busy.store(0);
  g_layout_tools_mutex.unlock();
}
