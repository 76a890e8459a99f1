// The panel's left presses, the wheel steps (see panel_clicks.h).
#include "app/panel_clicks.h"

#include "app/jog_control.h"
#include "app/main_window_keys.h"
#include "app/run_control.h"
#include "host/editor_link.h"
#include "host/info_panel_cells.h"
#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "simulation/run_monitor.h"

// Turns a press position into one action by testing cells in a fixed order and returning at the
// first match. An action posts a numbered command, flips a field of g_panel_modes and redraws the
// cells concerned, calls an installed service, or steers the run or a jog. Since the order decides
// between overlapping areas, a new cell's place in the chain matters. Several cells ask run_active
// first, because they act only during a run or only outside one.
PanelModes g_panel_modes;

namespace {

// The record is kept by pointer, not copied, so it must outlive its use here. While it is null,
// the cells that need it do nothing.
const PanelClickServices* g_services = nullptr;

bool run_active() { return g_simulation_run_state.run_mode.load() != kRunModeIdle; }

void redraw_axis_cells() {
  begin_panel_drawing(nullptr);
  draw_axis_labels();
  draw_axis_value_cells(1);
  end_panel_drawing(nullptr);
}

void redraw_picked_points() {
  begin_panel_drawing(nullptr);
  draw_picked_point_cells();
  end_panel_drawing(nullptr);
}

int hit_any(const PanelRect* cells, int count, int32_t x, int32_t y) {
  for (int k = 0; k < count; k++)
    if (rect_hit(cells[k], x, y)) return k;
  return -1;
}

// A stop-mode cell: its own mode, or mode 1 when it is already on.
int post_stop_mode(int32_t mode) {
  const int32_t now = g_controller_settings.stop_mode;
  // Mode 1 switches between 0 and 1, and any other current mode also goes to 0. For mode 3, a
  // current 3 falls back to 1, while a current 2 becomes 3 and posts 32856.
  const int32_t next = mode == 1 ? (now == 0 ? 1 : 0) : (now == mode ? 1 : mode);
  return post_command(32853 + next);
}

}  // namespace

void install_panel_click_services(const PanelClickServices* services) { g_services = services; }

int handle_panel_left_press(int32_t x, int32_t y) {
  const InfoPanelCells& c = g_info_panel_cells;
  PanelModes& modes = g_panel_modes;
  // Spans label and text, including any gap between them. It is tested before the column check, so
  // it also acts outside the column.
  const PanelRect nc_band{c.nc_label.left, c.nc_label.top, c.nc_text.right, c.nc_text.bottom};
  if (rect_hit(nc_band, x, y)) return post_command(32813);
  if (!rect_hit(c.column, x, y)) return kPressNothing;
  if (rect_hit(c.controller_name, x, y)) {
    if (g_services != nullptr && g_services->open_file_in_editor != nullptr)
      g_services->open_file_in_editor(g_editor_link.controller_editor.c_str(),
                                      g_file_names.controller_definition.c_str());
    return kPressNothing;
  }
  if (rect_hit(c.coordinate_title, x, y)) return run_active() ? kPressNothing : post_command(154);
  if (rect_hit(c.d_code, x, y)) return post_command(32841);
  if (rect_hit(c.h_code, x, y)) return post_command(32842);
  if (rect_hit(c.workpiece, x, y)) return post_command(32884);
  if (hit_any(c.axis_labels, kJogRowCount, x, y) >= 0) {
    modes.coordinate_display = (modes.coordinate_display + 1) % 3;
    redraw_axis_cells();
    return kPressSwitched;
  }
  if (hit_any(c.measure_labels, 3, x, y) >= 0) {
    modes.measure_frame = 1 - modes.measure_frame;
    redraw_picked_points();
    return kPressSwitched;
  }
  const int lock = hit_any(c.locks, 3, x, y);
  if (lock >= 0) {
    if (modes.measured_points < 1) return kPressNothing;
    // At most one lock is switched on at a time: with only Y on, pressing X leaves only X on, and
    // pressing X again leaves none.
    const bool was_off = modes.locks[lock] == 0;
    modes.locks[lock] = was_off ? 1 : 0;
    if (was_off)
      for (int other = 0; other < 3; other++)
        if (other != lock) modes.locks[other] = 0;
    redraw_picked_points();
    return kPressSwitched;
  }
  if (rect_hit(c.get, x, y) || rect_hit(c.put, x, y)) {
    void (*sync)() = nullptr;
    if (g_services != nullptr) sync = rect_hit(c.get, x, y) ? g_services->sync_get : g_services->sync_put;
    if (sync != nullptr) sync();
    return kPressNothing;
  }
  if (rect_hit(c.stop_none, x, y)) return post_stop_mode(1);
  if (rect_hit(c.stop_m01, x, y)) return post_stop_mode(2);
  if (rect_hit(c.stop_single, x, y)) return post_stop_mode(3);
  if (rect_hit(c.stop_define, x, y)) return post_stop_mode(4);
  if (rect_hit(c.go_stop, x, y)) {
    if (!run_active()) return kPressNothing;
    if (g_simulation_run_state.block_held.load()) resume_cutting();
    else request_run_stop();
    return kPressSwitched;
  }
  if (rect_hit(c.esc, x, y)) {
    if (!run_active()) return kPressNothing;
    request_abort_from_user();
    return kPressSwitched;
  }
  if (hit_any(c.extents, 6, x, y) >= 0) {
    modes.extent_frame = 1 - modes.extent_frame;
    begin_panel_drawing(nullptr);
    draw_work_extent_cells();
    end_panel_drawing(nullptr);
    return kPressSwitched;
  }
  // One band covers both cells, split at the right edge of the work cell; a press in a gap between
  // them counts as pitch.
  const PanelRect work_band{c.work.left, c.work.top, c.pitch.right, c.pitch.bottom};
  if (rect_hit(work_band, x, y)) {
    if (run_active()) return kPressNothing;
    return post_command(x < c.work.right ? 32787 : 138);
  }
  if (in_jog_band(x, y)) {
    if (run_active()) return kPressNothing;
    jog_click(x, y);
    return kPressJog;
  }
  return kPressNothing;
}

int32_t wheel_zoom_steps(int32_t delta, int32_t reverse) {
  // Division truncates toward zero, so 300 gives 2 steps and -300 gives -2. A smaller turn still
  // counts as a whole step: 40 gives 1, and -1 when reversed.
  int32_t steps = delta > 120 || delta < -120 ? delta / 120 : (delta > 0 ? 1 : -1);
  return reverse ? -steps : steps;
}

// The services go too, so they must be installed again before the editor, GET and PUT cells work.
void reset_panel_modes() {
  g_panel_modes = PanelModes{};
  g_services = nullptr;
}
