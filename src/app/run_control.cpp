// The cut commands, the monitor tick and the wait for a run (see
// run_control.h).
#include "app/run_control.h"

#include <signal.h>

#include "app/batch_log.h"
#include "app/command_table.h"
#include "app/definition_file_watcher.h"
#include "app/exit_codes.h"
#include "app/menu_states.h"
#include "app/program_startup.h"
#include "app/run_view_frames.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "host/panel_services.h"
#include "host/run_idle_wait.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/startup_request.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/run_monitor.h"
#include "simulation/run_monitor_handshake.h"
#include "view/work_display_lists.h"
#include "view/work_display_requests.h"
#include "work_model/work_model.h"

namespace {

// Starts, watches and ends cutting runs from the user-interface side. cut_command starts the
// worker and then the monitor timer, whose ticks come back through run_control_tick until the run
// monitor reports the end. Without a timer service, wait_for_cutting_run makes those ticks itself
// and also passes a termination signal on as an abort request. The services record is used through
// this pointer, so it must stay alive while installed, and its entries are tested for null before
// each call.
const RunTimerServices* g_timer = nullptr;
// Written from a signal handler, hence the type; nothing here sets it back to 0, so a termination
// once asked for also aborts later waits.
volatile sig_atomic_t g_termination = 0;

// How often a waiting thread looks at the run when nothing wakes it.
constexpr int32_t kRunWaitSliceMs = 100;

void start_monitor_timer() {
  if (g_timer != nullptr && g_timer->start_monitor_timer != nullptr)
    g_timer->start_monitor_timer(run_monitor_period_ms());
}

void on_termination_signal(int) { g_termination = 1; }

constexpr int32_t kBlinkPeriodMs = 500;
bool g_blink_running = false;

}  // namespace

void install_run_timer_services(const RunTimerServices* services) { g_timer = services; }

int cut_command(int32_t id, int64_t) {
  // The command ids and the run modes count up in step: 32774 gives kRunModeRealCut, 32776 gives
  // kRunModeRealCut + 2.
  const int32_t mode = id - 32774 + kRunModeRealCut;
  if (run_is_active()) {
    start_cutting_run(mode);
    return kCommandHandled;
  }
  StartupRequest& request = g_startup_request;
  // Must be worked out before automatic_run is cleared below; the clearing makes the request count
  // for one run.
  const bool logged = request.automatic_run == kAutoRunLoggedResult || request.automatic_run == kAutoRunSilent;
  if (logged) {
    open_batch_log();
    write_batch_log_line(g_file_names.nc_program.c_str());
  }
  g_run_watch_flags.log_mode = logged ? 1 : 0;
  request.automatic_run = kAutoRunNone;
  g_run_stop_flags.display_off = main_window_minimised() ? 1 : 0;
  disable_menus_during_run();
  const WorkModel& work = g_work_models[0];
  // Kept from before the start, because `work` is a reference and shows the new level once the run
  // has added its backup.
  const int32_t level = work.current_level;
  if (start_cutting_run(mode) < 0) {
    enable_run_menus();
    return kCommandRefused;
  }
  // The run's backup level starts with the lists of the level before.
  if (work.current_level != level) copy_previous_display_list_row(work, &g_work_display_list_ids);
  start_monitor_timer();
  return kCommandHandled;
}

void request_abort_from_user() {
  if (request_run_abort() == 0) return;
  g_simulation_run_state.blink_phase = 0;
  start_monitor_timer();
}

void show_stop_display() {
  begin_panel_drawing(nullptr);
  draw_nc_status_cell();
  end_panel_drawing(nullptr);
  show_run_view_frame();
  // The first tick turns the phase to 1, so the "G or ESC" prompt appears 500 ms after the stop.
  g_simulation_run_state.blink_phase = 0;
  if (g_timer != nullptr && g_timer->start_blink_timer != nullptr) g_timer->start_blink_timer(kBlinkPeriodMs);
}

void release_stop_display() {
  if (g_timer != nullptr && g_timer->stop_blink_timer != nullptr) g_timer->stop_blink_timer();
  g_simulation_run_state.blink_phase = 0;
  set_status_part(3, "");
  set_status_part(4, "");
}

void run_blink_tick() {
  // Catches a tick that arrives while update_status_bar_parts is still at work, so the phase flips
  // once and not twice.
  if (g_blink_running) return;
  g_blink_running = true;
  SimulationRunState& run = g_simulation_run_state;
  run.blink_phase = 1 - run.blink_phase.load();
  update_status_bar_parts();
  g_blink_running = false;
}

int run_control_tick() {
  const int result = run_monitor_tick();
  if (result != kRunMonitorEnded) return result;
  // An aborted run may end at a stop: its blink ends with it.
  if (g_timer != nullptr && g_timer->stop_blink_timer != nullptr) g_timer->stop_blink_timer();
  if (g_run_monitor_state.last_run_aborted && g_startup_request.exit_code_on_abort) g_exit_code_override = -1;
  reload_definition_files_after_run();
  // The work as the run left it is drawn at the next paint or picture, also
  // after a run that showed nothing (minimised or logged).
  const WorkModel& work = g_work_models[0];
  if (work.nx > 0) request_work_display(work.current_level);
  return result;
}

void wait_for_cutting_run() {
  if (g_timer != nullptr && g_timer->start_monitor_timer != nullptr) {
    wait_until_run_idle(kRunWaitSliceMs);
    return;
  }
  while (run_is_active()) {
    // Asked again on each pass while the run is still active; the wait below is cut into 100 ms
    // slices so that a signal is noticed soon.
    if (g_termination) request_run_abort();
    wait_for_run_monitor_signal(kRunWaitSliceMs);
    run_control_tick();
  }
}

void install_batch_termination_signals() {
  struct sigaction action {};
  action.sa_handler = on_termination_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int termination_requested() { return g_termination ? 1 : 0; }

int last_run_exit_code() {
  const RunMonitorState& monitor = g_run_monitor_state;
  // The order ranks the causes: an aborted run that also left an alarm code returns kExitAborted,
  // and the NC error range is tested before the general alarm that would include it.
  if (monitor.last_run_aborted) return kExitAborted;
  if (monitor.last_run_missing_nc) return kExitMissingInput;
  if (monitor.last_alarm_code >= kAlarmNcErrorBase) return kExitNcError;
  if (monitor.last_alarm_code != 0) return kExitAlarm;
  return kExitSuccess;
}
