// The floating panels' places and hooks (see floating_panels.h).
#include "app/floating_panels.h"

#include <atomic>

#include "host/shell_records.h"

namespace {

// Works out the panels' top-left corners back from the frame's right and bottom edges, and keeps
// two hooks through which other code reaches the panels. The hooks are atomic, so one thread may
// install a hook while another calls it.
std::atomic<void (*)()> g_panels_changed{nullptr};
std::atomic<void (*)()> g_tool_panel_repaint{nullptr};

}  // namespace

FloatingPanelPlaces floating_panel_places(int32_t frame_right, int32_t frame_bottom) {
  const MainWindowLayout& l = g_main_window_layout;
  FloatingPanelPlaces p;
  const int32_t bottom = frame_bottom + l.frame_dx - l.half_border - l.status_bar_height;
  p.command_bar[0] = l.frame_dx + frame_right - l.command_bar_size[0] - l.half_border;
  p.command_bar[1] = bottom - l.command_bar_size[1];
  p.tool_panel[0] = l.frame_dy + frame_right - l.tool_panel_size[0] - l.command_bar_size[0] - l.half_border;
  p.tool_panel[1] = bottom - l.tool_panel_size[1];
  return p;
}

void install_floating_panels_hook(void (*panels_changed)()) { g_panels_changed = panels_changed; }

void floating_panels_changed() {
  // Loaded once, so the null test and the call use the same pointer even if the hook is replaced
  // in between.
  if (auto hook = g_panels_changed.load()) hook();
}

void install_tool_panel_repaint_hook(void (*repaint)()) { g_tool_panel_repaint = repaint; }

void request_tool_panel_repaint() {
  if (auto hook = g_tool_panel_repaint.load()) hook();
}
