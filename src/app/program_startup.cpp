// The start-up steps before the window and the freeing after the loop (see
// program_startup.h).
#include "app/program_startup.h"

#include <string>

#include "app/command_line.h"
#include "app/cursors.h"
#include "app/floating_panels.h"
#include "app/environment_queries.h"
#include "app/macro_thread.h"
#include "app/exit_codes.h"
#include "app/external_editor.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/plugin_loader.h"
#include "app/progress_display.h"
#include "app/run_control.h"
#include "app/run_view_frames.h"
#include "app/settings_file.h"
#include "app/shell_view.h"
#include "app/sound_effect_files.h"
#include "app/startup_job.h"
#include "app/unattended_questions.h"
#include "app/window_texts.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/settings_values.h"
#include "host/run_shell_services.h"
#include "host/shell_status_services.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "machine/machine_definition.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "machine/tool_type_names.h"
#include "nc/config/controller_definition.h"
#include "nc/config/nc_program_store.h"
#include "platform/audio_output.h"
#include "platform/paths.h"
#include "platform/program_folder.h"
#include "host/machine_reader_services.h"
#include "simulation/run_monitor.h"
#include "view/movie_recorder.h"
#include "view/view_navigation.h"
#include "work_model/work_model.h"

// Start-up installs the service tables first, so that later steps can report through them, then
// builds the menu, loads the plugins, parses the command line and reads the settings and
// definition files. A step that fails early leaves the rest undone, and main still calls the
// freeing function then. After the message loop a run still going is ended before its tables are
// freed. The exit code is chosen from this override, the loop's code and the start-up job's code.
int g_exit_code_override = 0;

namespace {

void show_status_text(const char* text) { set_status_part(0, text != nullptr ? text : ""); }

// Status texts go to part 0; messages keep their default (standard error)
// and questions take their safe answer until the window installs its boxes.
const MessageServices kMessageServices = {show_status_text, nullptr};
const ShellStatusServices kStatusServices = {update_status_bar_parts, refresh_menu_checks};
// Filled by position: the functions must follow the member order of RunShellServices, and
// show_run_view_frame serves two of its slots.
const RunShellServices kRunServices = {nullptr,
                                       play_named_system_sound,
                                       request_tool_panel_repaint,
                                       format_pot_type_name,
                                       show_run_view_frame,
                                       show_stop_display,
                                       release_stop_display,
                                       refresh_window_title,
                                       enable_run_menus,
                                       show_run_view_frame};

// The message goes through the message services, so these must be installed before any definition
// file is read. With a display the returned success keeps `result` unchanged, so a second missing
// file gets its own message; without one, the first missing file silences the later ones.
int definition_missing(const std::string& name) {
  std::string text = std::string(ui_text("ファイルが開けません: ", "Cannot open the file: ")) + name;
  show_message(text.c_str(), "ZELMORVEGA");
  return g_startup_request.no_display ? kExitMissingInput : kExitSuccess;
}

}  // namespace

int startup_wants_no_display() { return g_startup_request.no_display != 0; }

int run_startup_before_window(const std::vector<std::string>& arguments) {
  detect_system_version();
  install_progress_display();
  install_shell_status_services(&kStatusServices);
  install_run_shell_services(&kRunServices);
  install_sound_effect_players();
  install_message_services(&kMessageServices);
  install_unattended_questions();
  install_view_navigation_services();
  install_movie_recorder();
  if (build_main_menu(&g_main_menu) < 0) return kExitMissingInput;
  load_plugins(join_dir_and_file_name(program_folder(), "plugins"));
  install_editor_line_notices();
  // These are cleared before parse_command_line runs, so that the clearing cannot wipe anything
  // the arguments put there.
  g_work_models[0].nx = 0;
  g_file_names.basic_model.clear();
  g_file_names.basic_model_title.clear();
  g_file_names.work_file.clear();
  int code = parse_command_line(arguments);
  if (code != kExitSuccess) return code;
  read_processor_info();
  set_main_thread_processor();
  if (read_ini_settings() == 2) return kExitMissingInput;
  int result = kExitSuccess;
  int tools = read_tool_table();
  if (read_controller_definition() == kControllerReadNotOpened)
    result = definition_missing(g_file_names.controller_definition);
  update_status_bar_parts();
  // The read stands first in the condition, so it runs even when the controller definition was
  // missing; with the operands swapped it would be skipped.
  if (read_machine_definition(1) == kMachineReadNotOpened && result == kExitSuccess)
    result = definition_missing(g_file_names.machine_definition);
  // Reads the tool table again now that both definitions have been read; only this second result
  // decides whether the table counts as missing.
  tools = read_tool_table();
  if (tools == -1 && result == kExitSuccess) result = definition_missing(g_file_names.tool_table);
  load_sound_effects();
  load_cursors_and_pens();
  compute_view_rotation_centre();
  check_desktop_composition();
  return result;
}

// The abort is only a request, so this blocks and keeps ticking the monitor until it no longer
// reports a running run. Both closeEvent and free_after_message_loop come here.
void end_run_before_exit() {
  if (!run_is_active()) return;
  request_run_abort();
  while (run_monitor_wait_and_tick(100) == kRunMonitorRunning) {
  }
}

// The run and the macro thread are dealt with before any table goes, so that neither still reads
// freed data. main also comes here after a failed start-up, when some tables were never filled.
void free_after_message_loop() {
  end_run_before_exit();
  join_macro_thread(nullptr);
  free_nc_text_replacements();
  free_tool_table();
  free_machine_part_models();
  free_tool_mesh_tables();
  free_sound_effects();
  close_wave_output();
  free_nc_memory_programs();
  unload_plugins();
}

// An override of -1 beats everything, and other override values are ignored. With loop code 0 and
// job code 3 the result is 3; with loop code 5 it is 5.
int program_exit_code(int loop_code) {
  if (g_exit_code_override == -1) return kExitAborted;
  return loop_code != kExitSuccess ? loop_code : startup_job_exit_code();
}
