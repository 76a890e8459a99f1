// The NC program commands: selecting the program (32771), selecting it and
// defining the optimum work that encloses its cutting moves (32772), and the
// verify report (32773), the last two over the NC check run. State: the NC
// path of g_file_names, g_nc_selection_state and the work.
#include <cmath>
#include <string>

#include "app/command_handlers.h"
#include "app/command_outcome.h"
#include "app/command_helpers.h"
#include "app/file_drop.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/new_work_steps.h"
#include "app/settings_file.h"
#include "app/sound_effect_files.h"
#include "app/shell_view.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "app/app_settings.h"
#include "app/batch_log.h"
#include "host/display_settings.h"
#include "host/editor_link.h"
#include "host/machine_reader_services.h"
#include "host/messages.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "app/plugin_commands.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/inverse_kinematics.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/check_run_figures.h"
#include "simulation/nc_check_run.h"
#include "simulation/verify_report_writer.h"
#include "view/view_state.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

// The NC error code of a command-line NC program that does not exist.
constexpr int32_t kNcErrorMissingProgram = 101;
// Alarms of NC errors are this plus the error code.
constexpr int32_t kNcErrorAlarmBase = 100;

// Each pair holds the Japanese text first and the English second, the order in which they are
// passed to ui_text.
const char* const kMissingNcCaption[2] = {"NCデータが存在しません", "The NC data does not exist."};
const char* const kMissingNcLogLine[2] = {" - NCデータが存在しません\n", " - The NC data does not exist.\n"};
const char* const kUpdateWorkQuestion[2] = {"被切削材を更新してよいですね？", "Do you update the work?"};

// The preset request is cleared together with the automatic run, so that a later selection is not
// taken for a preset one.
void stop_automatic_run() {
  g_startup_request.automatic_run = kAutoRunNone;
  g_preset_file_request = 0;
}

// Resolves the command line's NC name. Returns 1 with the program in
// g_file_names.nc_program, 0 when the command ends.
int resolve_command_line_program() {
  std::string name = g_file_names.nc_program;
  std::string path = resolve_file_in_dir(g_file_names.nc_folder, name);
  // A name that a reader accepts (0 or above) is taken without testing whether the file opens. For
  // "PART" the tries are the NC folder's PART, then PART.NC there, then the same two names in the
  // program folder.
  if (choose_nc_reader_for_file(path.c_str()) >= 0 || file_opens(path)) {
    g_file_names.nc_program = path;
    return 1;
  }
  if (file_opens(path + ".NC")) {
    g_file_names.nc_program = path + ".NC";
    return 1;
  }
  for (const std::string& candidate : {g_file_names.program_folder + name, g_file_names.program_folder + name + ".NC"}) {
    if (!file_opens(candidate)) continue;
    // Any answer but yes ends the command and the automatic run at once; the second candidate is
    // not tried.
    if (ask_question(candidate.c_str(), program_side_question()) != kQuestionYes) {
      stop_automatic_run();
      return 0;
    }
    g_file_names.nc_program = candidate;
    return 1;
  }
  g_nc_run_status.nc_error = kNcErrorMissingProgram;
  // The message box is for runs where somebody can answer it. From kAutoRunLoggedResult or verify
  // mode 5 upwards, the result goes to the log and the window is asked to close, so nothing waits
  // for a click.
  if (g_startup_request.automatic_run < kAutoRunLoggedResult && g_startup_request.verify_mode < 5) {
    show_message(path.c_str(), ui_text(kMissingNcCaption[0], kMissingNcCaption[1]));
    stop_automatic_run();
    return 0;
  }
  log_record_line(path.c_str(), ui_text(kMissingNcLogLine[0], kMissingNcLogLine[1]));
  request_main_window_close();
  return 0;
}

// Step 4 of a selection, also after Cancel.
void reset_program_state() {
  // The table is read again before the plug-in is asked about the newly chosen program. In the
  // other order, the reread could discard the tool the plug-in had just supplied.
  if (g_temporary_tool_flag) {
    g_temporary_tool_flag = 0;
    read_tool_table();
  }
  if (nccom_plugin_is_loaded()) apply_nccom_tool_data_to_file();
  g_display_switches.tool_path = 0;
  g_display_switches.tool_path_without_rotary = 0;
}

void enable_program_commands() {
  for (int32_t id : {32773, 32813, 32774, 32775, 32776, 32777, 32778})
    set_menu_item_greyed(&g_main_menu, id, 0);
  for (int32_t slot = 0; slot < 3; slot++)
    if (simulation_plugin_is_loaded(slot)) set_menu_item_greyed(&g_main_menu, 32901 + slot, 0);
  notify_menu_changed();
}

// Error 101, for example, is shown as alarm 201. The log branch opens and closes the batch log
// itself, so the caller need not have it open.
void report_nc_error(int32_t error, bool to_log) {
  const char* path = g_file_names.nc_program.c_str();
  if (!to_log) {
    show_alarm(kMessageToBox, path, kNcErrorAlarmBase + error);
    return;
  }
  open_batch_log();
  write_batch_log_line(path);
  show_alarm(kMessageToRunLog, path, kNcErrorAlarmBase + error);
  write_batch_log_text("\n");
  close_batch_log();
}

// The check_run mark must cover the whole check and be dropped afterwards, so keep early returns
// out of this sequence. The outcome is left in g_nc_run_status.nc_error and g_check_run_figures,
// which the callers read next.
void run_check_for_command() {
  g_nc_consumer_positions.check_run = 1;
  begin_panel_drawing(nullptr);
  run_nc_program_check();
  end_panel_drawing(nullptr);
  g_nc_consumer_positions.check_run = 0;
}

// The order matters: the program position is set, the machine position is derived from it, and
// only then is the result read back into the control point.
void take_control_point_for_check() {
  set_program_position(g_initial_control_point.program);
  update_machine_position();
  get_machine_position(g_initial_control_point.machine);
}

// The box of steps 4 and 6 from the check run's extents, in the machine
// frame; the definition's corners get the box before the snap.
void optimum_box(double pitch, double* box) {
  const CheckRunFigures& f = g_check_run_figures;
  const ExtentBox& cut = f.cut_machine;
  const ExtentBox& all = f.all_machine;
  const float* margin = g_work_placement_settings.work_margin;
  double lo[3], hi[3];
  // A minimum above its maximum means that no cutting extent was recorded in X or Y; the extent of
  // all moves then supplies the plane.
  bool empty = cut.min[0] > cut.max[0] || cut.min[1] > cut.max[1];
  const ExtentBox& plane = empty ? all : cut;
  for (int k = 0; k < 2; k++) {
    lo[k] = plane.min[k] - margin[k];
    hi[k] = plane.max[k] + margin[k];
  }
  if (empty) {
    // Without cuts the block is 10 thick, with its top 5 below the lowest point of all moves: a
    // lowest Z of 20 gives 5 to 15.
    hi[2] = all.min[2] - 5;
    lo[2] = hi[2] - 10;
  } else {
    lo[2] = cut.min[2];
    hi[2] = cut.max[2];
  }
  for (int k = 0; k < 3; k++) {
    g_initial_work_definition.box_min[k] = lo[k];
    g_initial_work_definition.box_max[k] = hi[k];
  }
  for (int k = 0; k < 2; k++) {
    // Rounds the side to the nearest whole number of pitches, counted in grid lines. With pitch 2,
    // a side of 9.4 gives 6 lines and becomes 10, while 8.6 gives 5 lines and becomes 8.
    double lines = std::trunc((hi[k] - lo[k]) / pitch + 1.5);
    // At least two lines keep the side one pitch long; the negated test also catches a NaN.
    if (!(lines >= 2)) lines = 2;
    hi[k] = lo[k] + (lines - 1) * pitch;
  }
  // The bottom is lowered before the height is computed, so the extra 10 is part of the rounded
  // height. A cut from 0 to 20 with margin 4 and pitch 2 gives a bottom of -10, a height of 34 and
  // a top of 24.
  lo[2] -= 10;
  hi[2] = lo[2] + (std::trunc((margin[2] + hi[2] - lo[2]) / pitch + 1.5) - 1) * pitch;
  for (int k = 0; k < 3; k++) {
    box[k] = lo[k];
    box[3 + k] = hi[k];
  }
}

// Step 10: the tool above the new box.
void raise_tool_above_work(double top) {
  double machine[5];
  get_machine_position(machine);
  // Both rotary axes are zeroed before the pose is read, so the tip height compared below belongs
  // to the tool at zero angles.
  machine[3] = machine[4] = 0;
  set_machine_position(machine);
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  double height = top + static_cast<double>(g_current_tool.shift);
  // A tool that is already high enough keeps its place, but the zeroed rotary axes set above
  // remain in force.
  if (tip[2] >= height) return;
  tip[2] = height;
  const double angles[2] = {0, 0};
  inverse_kinematics(tip, angles, machine);
  machine[3] = machine[4] = 0;
  set_machine_position(machine);
  set_program_position(machine);
  // The program position was just set to the machine values, so both halves of the control point
  // receive the same numbers.
  for (int k = 0; k < 5; k++) g_initial_control_point.program[k] = g_initial_control_point.machine[k] = machine[k];
}

// The optimum work; a start-up whose command line also gave a work, and a
// drop that also brought a work, keep that work.
void define_optimum_work(bool from_command_line) {
  if (from_command_line && g_startup_request.work_given) return;
  if (g_dropped_work_mark) return;
  if (g_work_models[0].nx > 0) {
    int yes = ask_question(g_file_names.nc_program.c_str(), ui_text(kUpdateWorkQuestion[0], kUpdateWorkQuestion[1]));
    g_file_names.work_file.clear();
    if (yes != kQuestionYes) return;
  }
  if (g_startup_request.automatic_run == kAutoRunSelect) g_startup_request.automatic_run = kAutoRunNone;
  set_busy_cursor();
  enable_work_menu_items(0);
  // The check must come before optimum_box, which reads the extents it records.
  run_check_for_command();
  choose_work_pitch();
  PitchSettings& p = g_pitch_settings;
  p.work_pitch = p.work_pitch_setting;
  double pitch = p.work_pitch;
  // cell_area has to follow every change of work_pitch; a pitch of 0.5 gives 0.25.
  p.cell_area = pitch * pitch;
  select_tool_geometry(g_tool_table.current_pot, pitch);
  double box[6];
  optimum_box(pitch, box);
  take_control_point_for_check();
  save_run_start_positions();
  int32_t error = g_nc_run_status.nc_error;
  // The error is tested before the old model is discarded, so a failed check leaves that model in
  // place, although the pitch, tool geometry and initial definition have already changed.
  if (error > 0) {
    // kAutoRunSelect was turned into kAutoRunNone above, so its errors appear in a box; the other
    // automatic modes write to the log.
    report_nc_error(error, g_startup_request.automatic_run != kAutoRunNone);
    set_mouse_cursor(kCursorArrow);
    return;
  }
  discard_work_model();
  // One level more than the undo setting: 3 undo steps need 4 levels.
  g_work_models[0].level_count = g_define_settings.undo + 1;
  if (create_box_work_identity(&g_work_models[0], box, pitch) != 1) {
    show_message(kMemoryOverText, kMemoryOverCaption);
    // The previous model is already gone here, so the flag is cleared and the view repainted to
    // show no work.
    g_work_exists_flag = 0;
    repaint_view_area();
    set_mouse_cursor(kCursorArrow);
    return;
  }
  finish_new_work(0);
  raise_tool_above_work(box[5]);
  compute_view_rotation_centre();
  g_view_state.zoom = g_view_state.fit_zoom;
  repaint_view_area();
  play_wave_sound("workset.wav", 0);
  refresh_menu_checks();
  set_mouse_cursor(kCursorArrow);
}

}  // namespace

int select_nc_program_command(int32_t id, int64_t) {
  if (command_run_active()) return kCommandRefused;
  int32_t preset = g_preset_file_request;
  bool from_command_line = preset == 0 && g_startup_request.nc_given == 1;
  bool taken = false;
  if (preset != 0 || from_command_line) {
    if (from_command_line) {
      // Marks the command line's program as used, so the next selection opens the file dialog
      // instead of resolving it again.
      g_startup_request.nc_given = 2;
      // A failed lookup returns before reset_program_state, unlike a cancelled dialog, which still
      // runs it.
      if (resolve_command_line_program() != 1) return kCommandHandled;
    }
    choose_nc_reader_for_file(g_file_names.nc_program.c_str());
    taken = true;
  } else {
    std::string path = g_file_names.nc_program.empty() ? "*.NC" : g_file_names.nc_program;
    if (choose_nc_file_to_open(&path) == 1) {
      g_file_names.nc_program = path;
      choose_nc_reader_for_file(path.c_str());
      taken = true;
    }
  }
  reset_program_state();
  if (!taken) return kCommandHandled;
  enable_program_commands();
  g_preset_file_request = 0;
  // The first selection gives 1 and each later one gives 2.
  g_nc_selection_state = g_nc_selection_state > 0 ? 2 : 1;
  if (!g_startup_request.no_display) {
    refresh_window_title();
    draw_nc_status_cell();
  }
  // The text is loaded before define_optimum_work starts its check run.
  if (g_controller_settings.memory_run) load_nc_program_text();
  if (id == 32772) define_optimum_work(from_command_line);
  if (!g_startup_request.no_display && g_editor_link.select_open) dispatch_command(32813, 0);
  return kCommandHandled;
}

int verify_report_command(int32_t, int64_t parameter) {
  if (command_run_active()) return kCommandRefused;
  set_busy_cursor();
  run_check_for_command();
  int32_t error = g_nc_run_status.nc_error;
  if (error < 1) {
    take_control_point_for_check();
    // Puts the origin, the work offsets and the offset index back to their run-start values before
    // the report is written, so that changes made during the check do not carry over.
    for (int k = 0; k < kAxisCount; k++) g_program_origin.axes[k] = g_program_origin.run_start_copy[k];
    WorkOffsetTable& t = g_work_offset_table;
    for (int i = 0; i < kWorkOffsetCount; i++)
      for (int k = 0; k < kAxisCount; k++) t.entries[i][k] = t.run_start_copy[i][k];
    t.index_in_use = t.saved_index;
    if (write_verify_report(parameter == 1 ? 1 : 0) != 1) g_command_outcome.output_not_written = 1;
  } else {
    int32_t automatic = g_startup_request.automatic_run;
    // Without an automatic run, verify mode 5 and above logs the error, the same limit as for a
    // missing program.
    bool to_log = automatic > kAutoRunSkipCut || (automatic == kAutoRunNone && g_startup_request.verify_mode > 4);
    report_nc_error(error, to_log);
  }
  set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}
