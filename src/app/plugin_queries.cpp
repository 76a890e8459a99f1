// The plug-in questions of the shell's commands (see plugin_queries.h).
// Stateless.
#include "app/plugin_queries.h"

#include "app/plugin_tables.h"

namespace {

// Guards the slot-number questions: plugin_slot would turn a bad number into slot 0 and answer for
// the wrong plug-in, so the number is checked against the array size and the family's kept count
// first.
bool slot_exists(int family, int32_t slot) { return slot >= 0 && slot < kMaxPluginSlots && slot < plugin_family(family).count; }

}  // namespace

int32_t simulation_plugin_loaded(int32_t slot) {
  // A counted slot may have lost its library, so the handle is tested too.
  return slot_exists(kPluginSimulation, slot) && plugin_slot(kPluginSimulation, slot).library ? 1 : 0;
}

int32_t sync_plugin_loaded() { return plugin_slot(kPluginSync).library ? 1 : 0; }

int32_t call_saver_plugin_parameter(int32_t slot, int32_t* value) {
  if (!value || !slot_exists(kPluginSaver, slot)) return 0;
  ZmSaveParameterEntry* parameter = plugin_entry<ZmSaveParameterEntry>(plugin_slot(kPluginSaver, slot), kSaveParameter);
  if (!parameter) return 0;
  parameter(value);
  return 1;
}
