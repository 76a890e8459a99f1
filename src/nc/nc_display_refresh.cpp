// The interpreter's display refreshes. Stateless.
#include "nc/nc_display_refresh.h"

#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/scene_dirty_flags.h"
#include "host/shell_status_services.h"
#include "host/simulation_run_state.h"

namespace {

// Forwards refresh requests to the host's drawing services, with the run mode deciding whether the
// status bar and axis labels are touched. Panel drawing is bracketed by a begin and an end call,
// so an early return has to come before the begin.
bool run_active() { return g_simulation_run_state.run_mode.load() > kRunModeIdle; }

}  // namespace

void refresh_status_bar_during_run() {
  if (run_active()) update_status_bar();
}

void redraw_axis_labels_during_run() {
  if (!run_active() || g_run_stop_flags.display_off.load()) return;
  begin_panel_drawing(nullptr);
  draw_axis_labels();
  end_panel_drawing(nullptr);
}

void mark_frames_display_list() { mark_scene_display_list(kFramesDisplayList); }

void refresh_after_work_coordinate_change() {
  mark_frames_display_list();
  refresh_status_bar_during_run();
  // The cells are drawn outside a run too, unlike the status bar.
  begin_panel_drawing(nullptr);
  draw_picked_point_cells();
  draw_work_extent_cells();
  end_panel_drawing(nullptr);
}
