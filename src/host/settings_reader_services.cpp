// The hooks the settings reader calls of later subsystems; see
// settings_reader_services.h. This file owns the three installed hooks, used
// on the user-interface thread only.
#include "host/settings_reader_services.h"

#include <cstring>

namespace {

const EditorPluginSettingEntries* g_editor_plugin_entries = nullptr;
void (*g_panel_default_cells_layout)() = nullptr;
void (*g_view_angle_sines_update)() = nullptr;

// The plug-ins take a 256-byte text: pass at most 255 bytes, keep what the
// entry leaves up to its terminator (the last byte is forced to one).
void call_text_entry(void (*entry)(char*), std::string* text) {
  char buffer[256] = {};
  size_t length = text->size() < 255 ? text->size() : 255;
  std::memcpy(buffer, text->data(), length);
  entry(buffer);
  buffer[255] = '\0';
  text->assign(buffer);
}

}  // namespace

void install_editor_plugin_setting_entries(const EditorPluginSettingEntries* entries) {
  g_editor_plugin_entries = entries;
}

int call_editor_plugin_exec_program(std::string* program) {
  if (!g_editor_plugin_entries || !g_editor_plugin_entries->exec_program || !program) return 0;
  call_text_entry(g_editor_plugin_entries->exec_program, program);
  return 1;
}

int call_editor_plugin_exec_option(std::string* option_template) {
  if (!g_editor_plugin_entries || !g_editor_plugin_entries->exec_option || !option_template) return 0;
  call_text_entry(g_editor_plugin_entries->exec_option, option_template);
  return 1;
}

void install_panel_default_cells_layout(void (*layout)()) { g_panel_default_cells_layout = layout; }

void lay_out_default_panel_cells() {
  if (g_panel_default_cells_layout) g_panel_default_cells_layout();
}

void install_view_angle_sines_update(void (*update)()) { g_view_angle_sines_update = update; }

void update_view_angle_sines() {
  if (g_view_angle_sines_update) g_view_angle_sines_update();
}
