// The Editor and Change buttons of the tool display panel.
#include "ui/tool_panel_buttons.h"

#include "app/external_editor.h"
#include "host/editor_link.h"
#include "host/panel_sounds.h"
#include "host/run_shell_services.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/arbor_file.h"
#include "machine/tool_table.h"
#include "ui/file_dialogs.h"
#include "ui/tool_magazine.h"

// Carries out the panel's Editor and Change actions on the file names and the tool table, testing
// for refusal before acting. Editor starts the arbor file first, but the result it returns is that
// of the tool table. Change asks for a path and hands it on to the reading function, which tests
// again, so a run begun while the dialog was open still blocks the read.
int tool_panel_editor_button() {
  if (temporary_tool_shown()) return 0;
  const std::string& editor = g_editor_link.tool_table_editor;
  if (g_arbor_file_state.state == kArborFileRead && !g_arbor_file_state.file_name.empty()) {
    open_file_in_editor(editor, g_arbor_file_state.file_name);
  }
  return open_file_in_editor(editor, g_file_names.tool_table);
}

int tool_panel_change_tool_table(const std::string& path) {
  if (temporary_tool_shown() || g_simulation_run_state.run_mode.load() > kRunModeIdle) return 0;
  if (path.empty()) return 0;
  // read_tool_table takes no path, so the name has to be set first.
  g_file_names.tool_table = path;
  int result = read_tool_table();
  update_window_title();
  if (result == 1 && g_define_settings.sound != 0) play_sound_file("toolchg.wav");
  return result;
}

int tool_panel_change_button(void* owner) {
  if (temporary_tool_shown() || g_simulation_run_state.run_mode.load() > kRunModeIdle) return 0;
  const std::string& current = g_file_names.tool_table;
  const size_t slash = current.find_last_of('/');
  // "work/a" gives "work", and a name without a slash gives an empty folder.
  std::string folder = slash == std::string::npos ? std::string() : current.substr(0, slash);
  std::string path;
  if (ask_file_to_open(owner, 0, &folder, &path) != 1) return 0;
  return tool_panel_change_tool_table(path);
}
