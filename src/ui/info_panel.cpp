// The information panel's drawing services (see info_panel.h): captures and
// repaint requests, and the paint's cell list. This file owns the repaint
// request, the user-interface thread's id and the first-paint state.
#include "ui/info_panel.h"

#include <atomic>
#include <thread>

#include "host/panel_services.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "ui/info_panel_cells.h"
#include "ui/info_panel_snapshot.h"

namespace {

std::atomic<void (*)()> g_request_repaint{nullptr};
std::atomic<bool> g_repaint_pending{false};
std::atomic<std::thread::id> g_ui_thread{};
std::atomic<bool> g_first_paint_done{false};
std::atomic<void (*)(const char*)> g_sound_player{nullptr};

// Whether this thread may read the interpreter's and the work's records:
// any thread but the user-interface thread (the worker drives the
// interpreter during a run), and that thread while no run is active.
bool interpreter_owner() {
  if (std::this_thread::get_id() != g_ui_thread.load()) return true;
  return g_simulation_run_state.run_mode.load() == kRunModeIdle;
}

void request_repaint() {
  void (*request)() = g_request_repaint.load();
  if (request == nullptr) return;
  if (!g_repaint_pending.exchange(true)) request();
}

void capture_and_repaint(uint32_t parts, bool force = false) {
  if (g_request_repaint.load() == nullptr) return;
  capture_info_panel(parts, interpreter_owner(), force);
  request_repaint();
}

const PanelServices kPanelServices = {
    info_panel_begin_drawing,        info_panel_end_drawing,           info_panel_draw_nc_status_cell,
    info_panel_draw_axis_labels,     info_panel_draw_axis_value_cells, info_panel_draw_picked_point_cells,
    info_panel_draw_work_extent_cells, info_panel_build_axis_label_table,
};

}  // namespace

void install_info_panel(void (*repaint)()) {
  g_ui_thread.store(std::this_thread::get_id());
  if (g_info_panel_cells.frame.right == 0) lay_out_info_panel_cells();
  install_panel_default_cells_layout(lay_out_info_panel_cells);
  rebuild_axis_label_table();
  g_repaint_pending = false;
  g_request_repaint.store(repaint);
  install_panel_services(&kPanelServices);
}

void uninstall_info_panel() {
  install_panel_services(nullptr);
  install_panel_default_cells_layout(nullptr);
  g_request_repaint.store(nullptr);
}

void info_panel_begin_drawing(void*) {}

void info_panel_end_drawing(void*) { request_repaint(); }

void info_panel_draw_nc_status_cell() { capture_and_repaint(kCaptureNc); }

void info_panel_draw_coordinate_mode_title() { request_repaint(); }

void info_panel_draw_axis_labels() { capture_and_repaint(kCaptureAxisConditions); }

void info_panel_draw_axis_value_cells(int32_t force) {
  capture_and_repaint(kCaptureAxisConditions | kCaptureAxisValues, force != 0);
}

void info_panel_draw_stop_mode_cells() { capture_and_repaint(kCaptureStop); }

void info_panel_draw_measure_axis_labels() { request_repaint(); }

void info_panel_draw_picked_point_cells() { capture_and_repaint(kCaptureMeasure); }

void info_panel_draw_measure_value_cells() { capture_and_repaint(kCaptureMeasure); }

void info_panel_draw_extent_labels() { request_repaint(); }

void info_panel_draw_work_extent_cells() { capture_and_repaint(kCaptureExtents); }

void info_panel_build_axis_label_table() {
  rebuild_axis_label_table();
  request_repaint();
}

void paint_info_panel(std::vector<PanelCell>* cells) {
  g_repaint_pending = false;
  // The stop cells and the NC cell follow the run flags, which are atomics:
  // they are captured at every paint; the rest only while no run is active.
  uint32_t parts = kCaptureStop | kCaptureNc;
  if (interpreter_owner()) parts = kCaptureEverything;
  capture_info_panel(parts, interpreter_owner(), true);
  InfoPanelSnapshot snapshot;
  read_info_panel_snapshot(&snapshot);
  build_info_panel_cells(snapshot, cells);
}

void play_first_paint_sound() {
  if (g_first_paint_done.exchange(true)) return;
  void (*play)(const char*) = g_sound_player.load();
  if (g_define_settings.sound != 0 && play != nullptr) play("toolchg.wav");
}

void set_tool_change_sound_player(void (*play)(const char* name)) { g_sound_player.store(play); }

void reset_first_paint_sound() { g_first_paint_done = false; }
