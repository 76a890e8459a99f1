// The main window's side of a run, headless. This file owns
// `g_run_monitor_state` and the worker thread.
#include "simulation/run_monitor.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

#include "host/abort_key.h"
#include "host/batch_run_state.h"
#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/messages.h"
#include "host/movie_services.h"
#include "host/nc_file_progress.h"
#include "host/panel_services.h"
#include "host/progress.h"
#include "host/run_idle_wait.h"
#include "host/run_log.h"
#include "host/run_shell_services.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/shell_status_services.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/sound_effects.h"
#include "host/tool_display_panel.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/interference_report.h"
#include "simulation/limit_report.h"
#include "simulation/run_monitor_handshake.h"
#include "simulation/run_services.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/tool_length_report.h"
#include "simulation/warning_report.h"
#include "work_model/work_history.h"
#include "work_model/work_model.h"

RunMonitorState g_run_monitor_state;

namespace {

constexpr const char* kBackupStatusText = "Backup(C-Key=UNDO)";

// The sound from memory played before the alarms of a cut into the work.
constexpr const char* kCutAlarmSoundName = "pokin.wav";
// What the desktop gets to open the warning file before the run end goes on.
constexpr int32_t kWarningFileShowPauseMs = 100;

std::thread g_worker_thread;

void sleep_milliseconds(int32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void (*g_run_monitor_pause)(int32_t milliseconds) = &sleep_milliseconds;

// Below-normal priority for the calling thread (the worker): its nice value
// goes up by kWorkerNiceIncrement, at most to 19. A failure leaves it as it
// is; raising one's own nice value needs no privilege.
void lower_own_thread_priority() {
  const id_t thread = static_cast<id_t>(gettid());
  errno = 0;
  const int nice_value = getpriority(PRIO_PROCESS, thread);
  if (nice_value == -1 && errno != 0) return;
  const int lowered = nice_value + kWorkerNiceIncrement > kLowestNiceValue ? kLowestNiceValue
                                                                           : nice_value + kWorkerNiceIncrement;
  (void)setpriority(PRIO_PROCESS, thread, lowered);
}

void worker_thread_main() {
  lower_own_thread_priority();
  simulation_thread_main();
}

bool cut_alarm_code(int32_t code) {
  return code == kAlarmToolDamaged || code == kAlarmRapidFeed || code == kAlarmHeavyCutting;
}

// Closes the warning file; when it is shown in the shell the run end waits
// a moment for the desktop to open it.
void close_warning_file_and_wait() {
  const bool shown = warning_file_due_to_show() != 0;
  close_warning_file();
  if (shown) g_run_monitor_pause(kWarningFileShowPauseMs);
}

// The main progress while the main program runs, the sub-program progress
// while a first-level sub-program runs.
void update_run_progress() {
  const int32_t depth = g_nc_input_stack.call_depth.load();
  if (depth == 0) update_progress_if_no_plugin();
  if (depth == 1) update_sub_progress_display();
}

bool log_mode() { return g_run_watch_flags.log_mode.load() != 0; }

void join_worker() {
  if (g_worker_thread.joinable()) g_worker_thread.join();
}

void push_work_history_for_run() {
  WorkModel& work = g_work_models[0];
  if (!g_work_exists_flag.load() || work.level_count <= 1) return;
  if (push_work_history(&work) == 1) set_status_text(kBackupStatusText);
}

// The per-run mode flags of the interpreter that a run leaves behind.
void clear_interpreter_run_modes() {
  NcModalState& m = g_nc_modal_state;
  m.block_g_code = 0;
  m.tcp_change_marker = 0;
  m.polar_change_code = 0;
  m.cylindrical_change_code = 0;
  g_coordinate_rotation_list.state = 0;
}

// The work offsets and the origin as the interpreter reset copied them at
// the run start, and the work coordinate system the run started in.
void restore_run_start_offsets() {
  for (int entry = 0; entry < kWorkOffsetCount; entry++)
    for (int axis = 0; axis < kAxisCount; axis++)
      g_work_offset_table.entries[entry][axis] = g_work_offset_table.run_start_copy[entry][axis];
  g_work_offset_table.index_in_use = g_run_start_positions.work_coordinate_system;
}

// After an alarm: the tool goes back to the control point the runs start
// from, with the offsets and the origin of the run start.
void restore_run_start_after_alarm() {
  set_program_position(g_initial_control_point.program);
  for (int axis = 0; axis < 3; axis++) g_program_origin.axes[axis] = g_run_start_positions.program_origin[axis];
  worker_update_machine_position();
  get_machine_position(g_initial_control_point.machine);
  restore_run_start_offsets();
  for (int axis = 0; axis < kAxisCount; axis++) g_program_origin.axes[axis] = g_program_origin.run_start_copy[axis];
}

// After an abort: the run start positions keep where the run was stopped,
// the tool goes back to the control point and the interpreter is reset.
void keep_abort_position_and_restore() {
  RunStartPositions& start = g_run_start_positions;
  get_program_position(start.program_position);
  get_machine_position(start.machine_position);
  for (int axis = 0; axis < 3; axis++) start.program_origin[axis] = g_program_origin.axes[axis];
  get_tool_pose(start.tool_tip, start.tool_axis);
  set_program_position(g_initial_control_point.program);
  restore_run_start_offsets();
  reset_interpreter_state();
  worker_update_machine_position();
  get_machine_position(g_initial_control_point.machine);
}

void show_run_end_alarm() {
  RunMonitorState& monitor = g_run_monitor_state;
  const char* nc_path = g_file_names.nc_program.c_str();
  const int32_t log = log_mode() ? kMessageToRunLog : kMessageToBox;
  if (g_simulation_worker_state.nc_source_missing.load()) {
    monitor.last_run_missing_nc = 1;
    mark_running_batch_to_stop(kBatchStopAfterAlarm);
    if (log == kMessageToRunLog) {
      write_run_log(kNcDataMissingLogLine);
    } else {
      show_message(nc_path, kNcDataMissingCaption);
    }
    return;
  }
  if (!g_nc_run_status.start_seen.load()) set_nc_error(kNcErrorNoStartCode);
  const SimulationWorkerState& w = g_simulation_worker_state;
  const int32_t code = choose_run_end_alarm_code(w.over_stroke_axis.load(), w.alarm_snapshot_taken.load());
  monitor.last_alarm_code = code;
  if (code == 0) return;
  mark_running_batch_to_stop(kBatchStopAfterAlarm);
  if (g_define_settings.sound) {
    play_system_sound(kAlarmSoundName);
    if (cut_alarm_code(code)) play_system_sound(kCutAlarmSoundName);
  }
  show_alarm(log, nc_path, code);
  restore_run_start_after_alarm();
}

// The reports every run end closes.
void close_run_reports() {
  write_tool_length_line();
  close_tool_length_report();
}

void close_after_reports() {
  close_limit_file();
  close_warning_file_and_wait();
  close_alarm_log();
  close_interference_log();
}

void end_of_run() {
  if (!g_run_stop_flags.display_off.load() && !log_mode()) {
    begin_panel_drawing(nullptr);
    draw_nc_status_cell();
    draw_axis_labels();
    draw_axis_value_cells(1);
    end_panel_drawing(nullptr);
    show_run_frame();
  }
  close_nc_program_source();
  show_run_end_alarm();
  close_run_reports();
  g_simulation_run_state.run_mode = kRunModeIdle;
  close_after_reports();
  repaint_tool_display_panel();
  g_tool_display_panel.waiting_tool_state = 1;
  end_progress_if_no_plugin();
  close_run_movie();
  enable_menus_after_run();
  update_status_bar();
  update_window_title();
}

// The end of an aborted run after the worker has ended.
void end_cutting_run() {
  SimulationRunState& run = g_simulation_run_state;
  run.run_ending = 1;
  mark_running_batch_to_stop(kBatchStopAfterAbort);
  close_nc_program_source();
  close_run_reports();
  close_limit_file();
  close_warning_file_and_wait();
  close_alarm_log();
  keep_abort_position_and_restore();
  restore_view_after_abort();
  if (g_define_settings.sound) stop_sound_effects();
  close_interference_log();
  end_progress_if_no_plugin();
  close_run_movie();
  enable_menus_after_run();
  update_status_bar();
  run.run_mode = kRunModeIdle;
  run.block_held = 0;
  run.waiting_at_stop = 0;
  run.frame_request = 0;
  run.ended_by_error = 0;
  run.abort_request = 0;
  run.run_ending = 0;
  update_window_title();
}

void handle_worker_end() {
  RunMonitorState& monitor = g_run_monitor_state;
  join_worker();
  clear_interpreter_run_modes();
  monitor.held_at_stop = 0;
  if (g_simulation_run_state.abort_request.load()) {
    monitor.last_run_aborted = 1;
    end_cutting_run();
  } else {
    end_of_run();
  }
  g_run_stop_flags.stop_request = 0;
  g_run_stop_flags.stop_once_more = 0;
  monitor.active = 0;
  notify_run_ended();
}

}  // namespace

int start_cutting_run(int32_t run_mode) {
  RunMonitorState& monitor = g_run_monitor_state;
  SimulationRunState& run = g_simulation_run_state;
  if (run_mode < kRunModeRealCut || run_mode > kRunModeCutAndShowResult) return -1;
  if (monitor.active.load()) {
    run.run_mode = run_mode;
    update_window_title();
    return 0;
  }
  join_worker();
  prepare_run_services();
  run.run_mode = run_mode;
  update_window_title();
  g_run_stop_flags.stop_request = 0;
  g_run_stop_flags.stop_once_more = 0;
  run.abort_request = 0;
  run.block_held = 0;
  push_work_history_for_run();
  // The worker loads the program held in memory again and finds it up to
  // date; loading it here first lets the progress count its blocks.
  if (g_controller_settings.memory_run) load_nc_program_text();
  begin_progress_for_nc_file("切削", "Cutting");
  open_tool_length_report(run_mode);
  reset_simulation_worker_state();
  monitor.frames_shown = 0;
  monitor.stops_shown = 0;
  monitor.last_alarm_code = 0;
  monitor.last_run_aborted = 0;
  monitor.last_run_missing_nc = 0;
  monitor.held_at_stop = 0;
  monitor.active = 1;
  // Opened here rather than on the worker, before its first frame request,
  // so that the view's sizes are read on the thread that changes them.
  open_run_movie();
  try {
    g_worker_thread = std::thread(worker_thread_main);
  } catch (const std::system_error&) {
    monitor.active = 0;
    run.run_mode = kRunModeIdle;
    close_run_movie();
    close_tool_length_report();
    end_progress_if_no_plugin();
    return -2;
  }
  return 1;
}

int run_monitor_tick() {
  RunMonitorState& monitor = g_run_monitor_state;
  SimulationRunState& run = g_simulation_run_state;
  if (!monitor.active.load()) return kRunMonitorIdle;
  update_run_progress();
  if (g_simulation_worker_state.finished.load()) {
    handle_worker_end();
    return kRunMonitorEnded;
  }
  if (!log_mode()) {
    const bool offset_stop = g_radius_offset_alarm_flag.load() && g_controller_settings.radius_offset_stop;
    if (g_logged_alarm_kinds.stop_kind.load() != kStopKindNone || offset_stop) g_run_stop_flags.stop_request = 1;
  }
  if (run.frame_request.load()) {
    if (!g_run_stop_flags.display_off.load() && !log_mode()) {
      begin_panel_drawing(nullptr);
      draw_axis_value_cells(0);
      end_panel_drawing(nullptr);
      show_run_frame();
    }
    monitor.frames_shown++;
    run.frame_request = 0;
    signal_simulation_worker();
  } else if (run.waiting_at_stop.load() && !monitor.held_at_stop.load()) {
    monitor.held_at_stop = 1;
    monitor.stops_shown++;
    show_stop_at_alarm();
  } else if (!g_run_stop_flags.display_off.load() && abort_key_pressed(g_define_settings.stop_key)) {
    g_run_stop_flags.stop_request = 1;
  }
  // In cut-and-show-result mode the worker only publishes the line; the
  // monitor draws the cell on this thread.
  if (run_monitor_period_ms() == kRunMonitorResultPeriodMs && !g_run_stop_flags.display_off.load()) {
    begin_panel_drawing(nullptr);
    draw_nc_status_cell();
    end_panel_drawing(nullptr);
  }
  return kRunMonitorRunning;
}

int run_monitor_wait_and_tick(int32_t timeout_ms) {
  if (!g_run_monitor_state.active.load()) return kRunMonitorIdle;
  wait_for_run_monitor_signal(timeout_ms);
  return run_monitor_tick();
}

int32_t run_monitor_period_ms() {
  const SimulationRunState& run = g_simulation_run_state;
  if (run.run_mode.load() == kRunModeCutAndShowResult && !run.step_display.load()) return kRunMonitorResultPeriodMs;
  return kRunMonitorPeriodMs;
}

void request_run_stop() { g_run_stop_flags.stop_request = 1; }

int resume_cutting() {
  RunMonitorState& monitor = g_run_monitor_state;
  SimulationRunState& run = g_simulation_run_state;
  clear_alarm_stop_kind();
  g_radius_offset_alarm_flag = 0;
  clear_logged_alarm_kinds();
  clear_alarm_status_label();
  g_run_stop_flags.stop_request = 0;
  if (!run.waiting_at_stop.load()) return 0;
  release_stop_controls();
  monitor.held_at_stop = 0;
  run.blink_phase = 0;
  run.waiting_at_stop = 0;
  signal_simulation_worker();
  return 1;
}

int request_run_abort() {
  if (!g_run_monitor_state.active.load()) return 0;
  SimulationRunState& run = g_simulation_run_state;
  run.abort_request = 1;
  run.waiting_at_stop = 0;
  signal_simulation_worker();
  return 1;
}

int run_is_active() { return g_run_monitor_state.active.load() ? 1 : 0; }

void install_run_monitor_pause(void (*pause)(int32_t milliseconds)) {
  g_run_monitor_pause = pause ? pause : &sleep_milliseconds;
}
