// The commands' side of the plug-ins (see plugin_commands.h).
#include "app/plugin_commands.h"

#include "app/plugin_tables.h"
#include "host/reader_plugin.h"

namespace {

const PluginCommandHooks* g_plugin_command_hooks = nullptr;

bool loaded(int family, int slot) {
  if (slot < 0 || slot >= kMaxPluginSlots) return false;
  return plugin_slot(family, slot).library != nullptr;
}

}  // namespace

void install_plugin_command_hooks(const PluginCommandHooks* hooks) { g_plugin_command_hooks = hooks; }

int32_t choose_nc_reader_for_file(const char* path) {
  int32_t slot = choose_reader_for_file(path);
  g_plugin_tables.active_reader = slot < 0 ? kNoActiveReader : slot;
  if (slot < 0) install_reader_plugin(kBuiltInNcReading, nullptr);
  return slot < 0 ? -1 : slot;
}

int32_t work_loader_slot_for_file(const char* path) {
  int32_t slot = choose_loader_for_file(path);
  return slot < 0 ? -1 : slot;
}

int32_t nccom_plugin_is_loaded() { return loaded(kPluginNcCom, 0) ? 1 : 0; }

int32_t sync_plugin_is_loaded() { return loaded(kPluginSync, 0) ? 1 : 0; }

int32_t simulation_plugin_is_loaded(int32_t slot) { return loaded(kPluginSimulation, slot) ? 1 : 0; }

int32_t hand_save_record_to_saver_plugin(int32_t slot, SaveParameterRecord* record) {
  if (!loaded(kPluginSaver, slot)) return 0;
  ZmSaveParameterEntry* entry = plugin_entry<ZmSaveParameterEntry>(plugin_slot(kPluginSaver, slot), kSaveParameter);
  if (entry == nullptr) return 0;
  int words[2] = {record->words[0], record->words[1]};
  entry(words);
  record->words[0] = words[0];
  record->words[1] = words[1];
  return 1;
}

void apply_nccom_tool_data_to_file() {
  if (g_plugin_command_hooks != nullptr && g_plugin_command_hooks->apply_nccom_plugin_to_file != nullptr)
    g_plugin_command_hooks->apply_nccom_plugin_to_file();
}

void open_nc_program_in_external_editor() {
  if (g_plugin_command_hooks != nullptr && g_plugin_command_hooks->open_nc_file_in_editor != nullptr)
    g_plugin_command_hooks->open_nc_file_in_editor();
}
