// The waits of the worker: frames, pacing, the stop hold and the hold after a
// pause-mode alarm. Stateless.
#include "simulation/simulation_worker_pacing.h"

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/nc_cell_display.h"
#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_run_status.h"
#include "simulation/run_monitor_handshake.h"

namespace {

constexpr int32_t kFrameWaitSliceMs = 5;
constexpr int32_t kStopWaitSliceMs = 100;

bool aborted() { return g_simulation_run_state.abort_request.load() != 0; }

}  // namespace

int wait_for_frame() {
  SimulationRunState& run = g_simulation_run_state;
  // An abort is tested before the display flag, so it is reported even when no frame would be
  // asked for.
  if (aborted()) return -1;
  if (g_run_stop_flags.display_off.load()) return 0;
  // The request is set before the signal, so the monitor finds it when it wakes.
  run.frame_request = 1;
  signal_run_monitor();
  if (wait_while_run_flag_set(run.frame_request, kFrameWaitSliceMs) < 0) {
    run.frame_request = 0;
    return -1;
  }
  return 1;
}

int pace_step_frame(int32_t k, int32_t n) {
  SimulationRunState& run = g_simulation_run_state;
  if (aborted()) return -1;
  const bool paced = run.run_mode.load() == kRunModeRealCut || run.step_display.load() || run.repaint_once.load();
  if (!paced) return 1;
  // A count of 0 or less becomes 1, which also keeps the modulo below from dividing by zero.
  const int32_t every = run.steps_per_frame.load() > 0 ? run.steps_per_frame.load() : 1;
  // With 10 steps per frame and 25 steps, frames come after steps 10, 20 and 25. A pending
  // repaint_once survives the steps skipped here.
  if (every != 1 && k != n && k % every != 0) return 1;
  run.repaint_once = 0;
  return wait_for_frame() < 0 ? -1 : 1;
}

int pace_skip_mode_frame() {
  SimulationRunState& run = g_simulation_run_state;
  if (aborted()) return -1;
  if (run.run_mode.load() != kRunModeSkipCut || run.step_display.load()) return 1;
  const int32_t line = g_nc_run_status.block_counter.load();
  const int32_t every = run.blocks_per_frame.load() > 0 ? run.blocks_per_frame.load() : 1;
  if (static_cast<int64_t>(line) - run.last_framed_line.load() < every) return 1;
  const int waited = wait_for_frame();
  run.last_framed_line = line;
  return waited < 0 ? -1 : 1;
}

int hold_after_pause_mode_alarm() {
  if (aborted()) return -1;
  const bool pause_alarm =
      g_logged_alarm_kinds.stop_kind.load() != kStopKindNone && g_stop_on_interference_flag != 0;
  const bool offset_alarm = g_radius_offset_alarm_flag.load() != 0;
  if (!pause_alarm && !offset_alarm) return 0;
  if (g_run_watch_flags.log_mode.load()) return 0;
  // A radius-offset alarm whose setting is not to stop still asks for the frame below, but
  // arranges no hold.
  if (pause_alarm || g_controller_settings.radius_offset_stop) g_run_stop_flags.stop_once_more = 1;
  return wait_for_frame() < 0 ? -1 : 1;
}

void show_current_block() {
  // Publishing comes before the display test, so the cell's line stays current while drawing is
  // off.
  publish_nc_cell_line(g_nc_run_status.block_counter.load(), g_nc_run_status.line, g_nc_run_status.line_length);
  if (g_run_stop_flags.display_off.load()) return;
  begin_panel_drawing(nullptr);
  draw_nc_status_cell();
  end_panel_drawing(nullptr);
}

int hold_at_stop() {
  SimulationRunState& run = g_simulation_run_state;
  show_current_block();
  run.blink_phase = 1;
  // The flag is set before the signal, so the monitor already sees the worker as waiting.
  run.waiting_at_stop = 1;
  signal_run_monitor();
  if (wait_while_run_flag_set(run.waiting_at_stop, kStopWaitSliceMs) < 0) return -1;
  // The one-time hold is used up on resume; without this the next block would be held again. An
  // abort returns earlier and leaves the flag as it is.
  g_run_stop_flags.stop_once_more = 0;
  return 1;
}
