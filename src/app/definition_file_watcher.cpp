// The definition-file watcher (see definition_file_watcher.h).
#include "app/definition_file_watcher.h"

#include <string>

#include "app/definition_file_commands.h"
#include "app/plugin_commands.h"
#include "app/settings_file.h"
#include "app/sound_effect_files.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "host/display_settings.h"
#include "host/messages.h"
#include "host/panel_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/ui_language.h"
#include "machine/arbor_file.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/tool_table.h"
#include "nc/config/controller_file_state.h"
#include "simulation/run_monitor.h"

namespace {

// Compares the last-write times of four definition files with the times their readers recorded,
// tells the user about a difference and runs the matching reread with its refreshes. A window
// event enters through watch_definition_files_on and goes on to reload_changed_definition_files,
// which builds one WatchedFile record per file and lets check_file decide on the reload. The armed
// state in the main window layout keeps a second pass from starting inside a running one. A check
// asked for during a run leaves its mark in g_deferred, and reload_definition_files_after_run
// picks it up.
constexpr const char* kCaption = "ZELMORVEGA";
constexpr int32_t kWatched = 1;
constexpr int32_t kNotFound = -1;
constexpr int32_t kNotWatched = 0;

// Says that a check is due, not which file changed; the later pass compares the files afresh.
bool g_deferred = false;

// One watched file: its name, its reader's flag and recorded time, its two
// messages (no not-found message for the arbor file).
struct WatchedFile {
  // The members point at the readers' own records, so a name, flag or time that an earlier reload
  // updates is what the next check sees.
  const std::string* name;
  int32_t* flag;
  const int64_t* recorded_time;
  const char* const* changed_text;
  const char* const* missing_text;
};

void announce(const char* const* text, int* shown) {
  show_message(ui_text(text[0], text[1]), kCaption);
  ++*shown;
}

// A file counts as changed when its time differs or cannot be read.
bool file_changed(const WatchedFile& file) {
  int64_t time = 0;
  if (query_file_write_time(*file.name, &time) != 1) return true;
  // Any difference counts, not just a later time, so putting an older copy in place also triggers
  // a reread.
  return time != *file.recorded_time;
}

// Announces a file that changed or vanished; returns true when it changed
// and is to be read again.
bool check_file(const WatchedFile& file, int* shown) {
  if (*file.flag == kNotFound && file.missing_text != nullptr) {
    // Clearing the flag after the message makes later passes stop at the kWatched test, so the
    // message is not repeated.
    announce(file.missing_text, shown);
    *file.flag = kNotWatched;
    return false;
  }
  // The flag is tested first, so the disk is asked only about a file that was read and is watched.
  if (*file.flag != kWatched || !file_changed(file)) return false;
  announce(file.changed_text, shown);
  return true;
}

// What follows a new tool table: the title, the sound, the panel and the
// window.
void refresh_after_tool_table() {
  refresh_window_title();
  play_wave_sound("toolchg.wav", 0);
  repaint_tool_panel();
  repaint_view_area();
}

void reload_tool_table() {
  read_definition_files(32781);
  refresh_after_tool_table();
}

// The arbor file has no reader of its own in the record; the tool table's reader is called
// directly, not through command 32781, so the machine position is updated here.
void reload_arbor_file() {
  definition_file_readers().read_tool_table();
  update_machine_position();
  refresh_after_tool_table();
}

void reload_controller() {
  read_definition_files(32782);
  play_wave_sound("workset.wav", 0);
  repaint_view_area();
}

void reload_machine() {
  read_definition_files(32783);
  update_status_bar_parts();
  update_machine_position();
  if (sync_plugin_is_loaded()) draw_axis_value_cells(1);
  refresh_window_title();
  play_wave_sound("workset.wav", 0);
  repaint_view_area();
  repaint_tool_panel();
}

bool in_start_folder() { return current_folder() == g_file_names.start_folder; }

}  // namespace

void watch_definition_files_on(int32_t event) {
  if (g_main_window_layout.watcher_armed != 1) return;
  // A waiting preset file holds back activation and move events only; a paint event still starts
  // the check.
  if (event == kWatchOnActivation && g_preset_file_request.load() != 0) return;
  reload_changed_definition_files();
}

int reload_changed_definition_files() {
  MainWindowLayout& layout = g_main_window_layout;
  // A call turned away here leaves g_deferred as it is, so a check already due stays due.
  if (layout.watcher_armed != 1 || !in_start_folder()) return 0;
  if (run_is_active()) {
    g_deferred = true;
    return 0;
  }
  g_deferred = false;
  // State 2 fails the test above, so a window event that arrives while a message or reload is in
  // progress returns at once.
  layout.watcher_armed = 2;
  int shown = 0;
  const WatchedFile tool_table = {&g_file_names.tool_table, &g_tool_table.file_state, &g_tool_table.file_time,
                                  kToolTableChangedText, kToolTableMissingText};
  const WatchedFile arbor = {&g_arbor_file_state.file_name, &g_arbor_file_state.state, &g_arbor_file_state.file_time,
                             kArborFileChangedText, nullptr};
  const WatchedFile controller = {&g_file_names.controller_definition, &g_controller_file_state.file_state,
                                  &g_controller_file_state.file_time, kControllerChangedText, kControllerMissingText};
  const WatchedFile machine = {&g_file_names.machine_definition, &g_machine_file_state.file_state,
                               &g_machine_file_state.file_time, kMachineChangedText, kMachineMissingText};
  // Each check runs right before its own reload. Rereading the controller also reads the machine
  // definition and the tool table, so the machine check then compares against the time recorded by
  // that read.
  if (check_file(tool_table, &shown)) reload_tool_table();
  if (check_file(arbor, &shown)) reload_arbor_file();
  if (check_file(controller, &shown)) reload_controller();
  if (check_file(machine, &shown)) reload_machine();
  layout.watcher_armed = 1;
  return shown;
}

void reload_definition_files_after_run() {
  if (g_deferred) reload_changed_definition_files();
}

void reset_definition_file_watcher() { g_deferred = false; }
