// The sync plug-in's calls (see sync_plugin_link.h). This file owns the
// enable flag and the float copy of the work offsets.
#include "app/sync_plugin_link.h"

#include <cstring>

#include "app/plugin_tables.h"
#include "host/machine_reader_services.h"
#include "nc/config/offset_memory.h"
#include "nc/config/offset_memory_rewrite.h"

namespace {

// Shared by two paths: GETNAME overwrites it, and usable_entry turns GET and PUT away while it is
// 0.
int32_t g_sync_enable = 1;
float g_work_offset_copy[kWorkOffsetCount][ZM_WORK_OFFSET_VALUES];

// The plug-in receives pointers to element 1 of its tables, so each table here needs one element
// more than the plug-in's own count, or its last element would lie outside the array.
static_assert(kWorkOffsetCount == ZM_WORK_OFFSET_COUNT + 1);
static_assert(kOffsetSlotCount >= ZM_OFFSET_TABLE_SIZE + 1);

ZmSyncTableEntry* usable_entry(int entry) {
  if (!g_sync_enable) return nullptr;
  return plugin_entry<ZmSyncTableEntry>(plugin_slot(kPluginSync), entry);
}

void fill_work_offset_copy() {
  const WorkOffsetTable& table = g_work_offset_table;
  for (int entry = 0; entry < kWorkOffsetCount; entry++) {
    for (int axis = 0; axis < ZM_WORK_OFFSET_VALUES; axis++)
      g_work_offset_copy[entry][axis] = static_cast<float>(table.entries[entry][axis]);
  }
}

// The four tool tables are handed over in place, so what the plug-in writes there is in force at
// once, whatever it leaves in `flag`. Work offsets pass through the float copy and reach the real
// table only when the caller writes them back.
void call_table_entry(ZmSyncTableEntry* entry, int* flag) {
  ToolOffsetMemory& m = g_tool_offset_memory;
  entry(&m.d[1], &m.d_wear[1], &m.h[1], &m.h_wear[1], &g_work_offset_copy[1][0], flag);
}

}  // namespace

void install_sync_plugin_link() {
  install_sync_machine_name_receiver(plugin_slot(kPluginSync).library ? pass_machine_name_to_sync_plugin : nullptr);
}

void pass_machine_name_to_sync_plugin(const char* name) {
  ZmSyncGetNameEntry* get_name = plugin_entry<ZmSyncGetNameEntry>(plugin_slot(kPluginSync), kSyncGetName);
  if (!get_name) return;
  // Zero-filled and copied one byte short of its size, so a longer name is cut but still ends in a
  // null.
  char buffer[ZM_MACHINE_NAME_SIZE] = {};
  std::strncpy(buffer, name ? name : "", ZM_MACHINE_NAME_SIZE - 1);
  int enable = g_sync_enable;
  get_name(buffer, &enable);
  g_sync_enable = enable;
}

int32_t sync_plugin_cells_enabled() { return plugin_slot(kPluginSync).library && g_sync_enable ? 1 : 0; }

int sync_plugin_get() {
  ZmSyncTableEntry* get = usable_entry(kSyncGet);
  if (!get) return 0;
  fill_work_offset_copy();
  // A snapshot from before the call, which tells the plug-in's changes apart. Writing back every
  // value would round untouched doubles to float: 0.1 would become about 0.1000000015.
  float before[kWorkOffsetCount][ZM_WORK_OFFSET_VALUES];
  std::memcpy(before, g_work_offset_copy, sizeof before);
  int changed = 0;
  call_table_entry(get, &changed);
  WorkOffsetTable& table = g_work_offset_table;
  for (int entry = 1; entry <= kMaxWorkOffsetEntry; entry++) {
    for (int axis = 0; axis < 3; axis++) {
      if (std::memcmp(&g_work_offset_copy[entry][axis], &before[entry][axis], sizeof(float)) != 0)
        table.entries[entry][axis] = g_work_offset_copy[entry][axis];
    }
  }
  if (changed == 0) return 1;
  // The braced list is evaluated in full before the loop starts, so all three rewrites run, in
  // this order, even when an earlier one fails. The loop then picks the first code that is not 1.
  for (int result : {rewrite_tool_offset_memory(0), rewrite_tool_offset_memory(1), rewrite_work_offset_memory()}) {
    if (result != 1) return result;
  }
  return 1;
}

int sync_plugin_put() {
  ZmSyncTableEntry* put = usable_entry(kSyncPut);
  if (!put) return 0;
  fill_work_offset_copy();
  int result = 0;
  call_table_entry(put, &result);
  return 1;
}

void reset_sync_plugin_link() { g_sync_enable = 1; }
