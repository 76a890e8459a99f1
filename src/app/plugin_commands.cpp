// The commands' side of the plug-ins (see plugin_commands.h).
#include "app/plugin_commands.h"

#include "app/external_editor.h"
#include "app/nccom_plugin_link.h"
#include "app/plugin_queries.h"
#include "app/plugin_tables.h"
#include "app/reader_plugin_link.h"

// Passes the commands' requests straight on to the plug-in links; the two slot choices turn any
// negative answer into -1, so callers have a single value to test for no plug-in.
int32_t choose_nc_reader_for_file(const char* path) {
  int32_t slot = select_reader_plugin_for_file(path);
  return slot < 0 ? -1 : slot;
}

int32_t work_loader_slot_for_file(const char* path) {
  int32_t slot = choose_loader_for_file(path);
  return slot < 0 ? -1 : slot;
}

int32_t nccom_plugin_is_loaded() { return nccom_plugin_loaded(); }

int32_t sync_plugin_is_loaded() { return sync_plugin_loaded(); }

int32_t simulation_plugin_is_loaded(int32_t slot) { return simulation_plugin_loaded(slot); }

// The link gets the address of the first word, so both words must stay adjacent and in this order.
int32_t hand_save_record_to_saver_plugin(int32_t slot, SaveParameterRecord* record) {
  return call_saver_plugin_parameter(slot, &record->words[0]);
}

void apply_nccom_tool_data_to_file() { apply_nccom_plugin_to_file(); }

void open_nc_program_in_external_editor() { open_nc_file_in_editor(); }
