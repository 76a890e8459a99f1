// The magazine logic of the tool display panel: layout, slot pots, turning,
// wheel, auto-repeat, "1-st" and the selection of the ready pot.
#include "ui/tool_magazine.h"

#include <algorithm>

#include "host/panel_sounds.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "view/view_input_state.h"

ToolMagazine g_tool_magazine;

namespace {

bool inside(const PixelRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool run_active() { return g_simulation_run_state.run_mode.load() > kRunModeIdle; }

bool input_refused() { return temporary_tool_shown() || run_active(); }

int32_t wrap_pot(int32_t pot) {
  const int32_t n = magazine_pot_count();
  int32_t c = (pot - 1) % n;
  if (c < 0) c += n;
  return c + 1;
}

int queue_steps(int32_t steps, int32_t direction, int32_t interval_ms) {
  ToolMagazine& m = g_tool_magazine;
  m.pending_steps = steps;
  m.step_direction = direction;
  m.step_interval_ms = interval_ms;
  return steps > 0 ? kPanelTurning : kPanelNothing;
}

// The ready slot: the ready pot becomes current when defined and not yet.
int select_ready_pot() {
  ToolTable& t = g_tool_table;
  const int32_t pot = g_tool_magazine.ready_pot;
  if (pot == t.current_pot.load() || pot < 0 || pot > max_tool_pot()) return kPanelNothing;
  if (!t.shapes[pot].defined) return kPanelNothing;
  t.current_pot.store(pot);
  select_tool_geometry(pot, g_pitch_setting_values.work_pitch);
  if (g_define_settings.sound != 0) play_sound_file("toolchg.wav");
  return kPanelToolSelected;
}

}  // namespace

void reset_tool_magazine() { g_tool_magazine = ToolMagazine{}; }

void compute_tool_panel_layout(const PixelRect& c, ToolPanelLayout* out) {
  const int32_t L = c.left, T = c.top, R = c.right, B = c.bottom;
  const int32_t w = R / 11 + 1;
  out->tool_area = {L + 5, T + 5, L + (B - T) * 2 / 3 - 5, B - 5};
  for (int k = 0; k < 5; k++) {
    int32_t left = R - 3 - w * (k + 1);
    out->pot_slots[k] = {left, 5, left + w - 2, B / 2 - B / 12};
    out->pot_slots[10 - k] = {left, B / 2 + B / 12, left + w - 2, B - 5};
  }
  const PixelRect& s4 = out->pot_slots[4];
  const int32_t h = s4.bottom - s4.top;
  out->pot_slots[kReadySlot] = {s4.left - w, B / 2 - h / 2, s4.left - 2, B / 2 - h / 2 + h};
  const PixelRect& s3 = out->pot_slots[3];
  const int32_t top = s4.bottom + 3, bottom = out->pot_slots[6].top - 2;
  out->forward_button = {s3.left + 4, top, s3.right - 4, bottom};
  out->back_button = {s4.left + 4, top, s4.right - 4, bottom};
}

int32_t magazine_pot_count() {
  int32_t n = std::min(g_tool_table.highest_pot, max_tool_pot());
  return n < 1 ? 1 : n;
}

int32_t slot_pot(int32_t ready, int slot) { return wrap_pot(ready + slot - kReadySlot); }

int temporary_tool_shown() { return g_temporary_tool_flag.load() != 0 ? 1 : 0; }

void turn_ready_pot(int32_t delta) {
  ToolMagazine& m = g_tool_magazine;
  m.ready_pot = wrap_pot(m.ready_pot + delta);
  g_nc_modal_state.selected_tool = m.ready_pot;
  m.slot_repaints++;
}

int tool_panel_click(int32_t x, int32_t y) {
  if (input_refused()) return kPanelNothing;
  ToolMagazine& m = g_tool_magazine;
  const ToolPanelLayout& l = m.layout;
  if (inside(l.tool_area, x, y)) {
    g_tool_display_panel.view_mode.store((g_tool_display_panel.view_mode.load() + 1) % 3);
    return kPanelModeCycled;
  }
  for (int k = 0; k < 5; k++) {
    if (inside(l.pot_slots[k], x, y)) return queue_steps(5 - k, -1, 100);
    if (inside(l.pot_slots[10 - k], x, y)) return queue_steps(5 - k, +1, 100);
  }
  for (int dir = 1; dir >= -1; dir -= 2) {
    if (inside(dir > 0 ? l.forward_button : l.back_button, x, y)) {
      m.repeat_state = dir;
      m.repeat_ticks = 0;
      turn_ready_pot(dir);
      return kPanelRepeatStarted;
    }
  }
  if (inside(l.pot_slots[kReadySlot], x, y)) return select_ready_pot();
  return kPanelNothing;
}

int tool_panel_first_button() {
  if (input_refused()) return kPanelNothing;
  const int32_t n = magazine_pot_count(), ready = g_tool_magazine.ready_pot;
  int result = ready <= n / 2 ? queue_steps(ready - 1, -1, 50) : queue_steps(n - ready + 1, +1, 50);
  g_tool_magazine.select_first_at_end = result == kPanelTurning ? 1 : 0;
  if (result == kPanelNothing) g_nc_modal_state.selected_tool = 1;
  return result;
}

int tool_panel_wheel(int32_t delta) {
  const ViewInputState& view = g_view_input_state;
  if (input_refused() || view.drag_active || view.wheel_settling) return kPanelNothing;
  int32_t step = delta / 120;
  if (delta >= -120 && delta <= 120) step = delta > 0 ? 1 : -1;
  ToolMagazine& m = g_tool_magazine;
  const int32_t n = magazine_pot_count();
  int32_t pot = m.ready_pot + step;
  if (pot > n) pot = 1;
  if (pot < 1) pot = n;
  m.ready_pot = pot;
  g_nc_modal_state.selected_tool = pot;
  m.slot_repaints++;
  return kPanelTurning;
}

int32_t turning_step() {
  ToolMagazine& m = g_tool_magazine;
  if (m.pending_steps <= 0) return 0;
  turn_ready_pot(m.step_direction);
  m.pending_steps--;
  if (m.pending_steps == 0 && m.select_first_at_end) {
    m.select_first_at_end = 0;
    g_nc_modal_state.selected_tool = 1;
  }
  return m.pending_steps;
}

int repeat_tick() {
  ToolMagazine& m = g_tool_magazine;
  if (m.repeat_state == 0) return 0;
  int restart = m.repeat_ticks == 5 ? 1 : 0;
  if (m.repeat_ticks > 5) turn_ready_pot(m.repeat_state);
  m.repeat_ticks++;
  if (m.repeat_ticks > 1000) m.repeat_ticks = 200;
  return restart;
}

void stop_repeat() {
  g_tool_magazine.repeat_state = 0;
  g_tool_magazine.repeat_ticks = 0;
}
