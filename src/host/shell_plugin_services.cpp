// The shell's plug-in services and their defaults (see
// shell_plugin_services.h).
#include "host/shell_plugin_services.h"

#include "host/reader_plugin.h"

namespace {

// Borrowed, not owned: an installed record must stay alive until another record or nullptr
// replaces it.
const ShellPluginServices* g_shell_plugin_services = nullptr;

// Never yields a null record, so callers test only the member they need. `none{}` sets every
// member to null, which sends each function below to its default.
const ShellPluginServices& services() {
  static const ShellPluginServices none{};
  return g_shell_plugin_services == nullptr ? none : *g_shell_plugin_services;
}

}  // namespace

void install_shell_plugin_services(const ShellPluginServices* s) { g_shell_plugin_services = s; }

// The default does more than return -1: it installs the built-in reading, so a reader plug-in left
// active by an earlier file does not stay in force. An installed selector has to make that switch
// itself.
int32_t choose_nc_reader_for_file(const char* path) {
  if (services().select_nc_reader_for_file != nullptr) return services().select_nc_reader_for_file(path);
  install_reader_plugin(kBuiltInNcReading, nullptr);
  return kBuiltInNcReading;
}

// The default is -1 because 0 is a valid slot.
int32_t work_loader_slot_for_file(const char* path) {
  return services().work_loader_for_file == nullptr ? -1 : services().work_loader_for_file(path);
}

int32_t nccom_plugin_is_loaded() {
  return services().nccom_plugin_loaded == nullptr ? 0 : services().nccom_plugin_loaded();
}

void apply_nccom_tool_data_to_file() {
  if (services().apply_nccom_plugin_to_file != nullptr) services().apply_nccom_plugin_to_file();
}

// On the default path `record` is left untouched.
int32_t hand_save_record_to_saver_plugin(int32_t slot, SaveParameterRecord* record) {
  return services().call_saver_plugin == nullptr ? 0 : services().call_saver_plugin(slot, record);
}

int32_t simulation_plugin_is_loaded(int32_t slot) {
  return services().simulation_plugin_loaded == nullptr ? 0 : services().simulation_plugin_loaded(slot);
}

int32_t sync_plugin_is_loaded() {
  return services().sync_plugin_loaded == nullptr ? 0 : services().sync_plugin_loaded();
}

void open_nc_program_in_external_editor() {
  if (services().open_nc_program_in_editor != nullptr) services().open_nc_program_in_editor();
}
