// The active reader's entries adapted to the interpreter's seam (see
// reader_plugin_link.h). This file owns the seam record, the slot it
// adapts and the path entries' 804-byte area.
#include "app/reader_plugin_link.h"

#include <atomic>
#include <cstring>
#include <string>

#include "app/plugin_tables.h"
#include "host/reader_plugin.h"
#include "host/simulation_run_state.h"

namespace {

ReaderPluginEntries g_seam_entries;
// Read by the worker during a run; changed only while no run is active.
std::atomic<const PluginSlot*> g_adapted_slot{nullptr};
char g_path_area[ZM_PATH_AREA_SIZE];

const PluginSlot& adapted() { return *g_adapted_slot.load(std::memory_order_acquire); }

// The plug-ins take a writable path: a copy of `path`, NUL-terminated.
std::string writable_copy(const char* path) { return std::string(path ? path : ""); }

int32_t open_adapter(const char* path) {
  ZmReadOpenEntry* open = plugin_entry<ZmReadOpenEntry>(adapted(), kReadOpen);
  if (!open) return 0;
  std::string copy = writable_copy(path);
  open(copy.data());
  return 1;
}

int32_t total_block_adapter(const char* path) {
  ZmReadTotalBlockEntry* total_block = plugin_entry<ZmReadTotalBlockEntry>(adapted(), kReadTotalBlock);
  if (!total_block) return 0;
  std::string copy = writable_copy(path);
  int total = 0;
  total_block(copy.data(), &total);
  return total;
}

void close_adapter() {
  if (ZmReadCloseEntry* close = plugin_entry<ZmReadCloseEntry>(adapted(), kReadClose)) close();
}

// PATH when the reader has it, else PATHIJK with the tool vector in the end
// block's I, J, K and plane 17.
int32_t fetch_adapter(NcPluginPathRecord* record) {
  NcPluginPathRecord& r = *record;
  int more = 0;
  if (ZmReadPathEntry* path = plugin_entry<ZmReadPathEntry>(adapted(), kReadPath)) {
    path(&r.line_number, &r.record_type, r.first_block, r.end_block, r.centre_block, &r.plane_code, &r.feed,
         g_path_area, &r.further_words[0], &more);
    return more;
  }
  if (ZmReadPathIjkEntry* path_ijk = plugin_entry<ZmReadPathIjkEntry>(adapted(), kReadPathIjk)) {
    double ijk[ZM_PATH_CENTRE_VALUES] = {r.end_block[3], r.end_block[4], r.end_block[5]};
    path_ijk(&r.line_number, &r.record_type, r.end_block, ijk, &r.feed, g_path_area, &r.further_words[0], &more);
    for (int k = 0; k < 3; k++) r.end_block[3 + k] = ijk[k];
    r.plane_code = 17;
    return more;
  }
  return 0;
}

void fill_seam_entries(const PluginSlot& slot) {
  ReaderPluginEntries& e = g_seam_entries;
  e = ReaderPluginEntries{};
  e.open = open_adapter;
  e.fetch_path_record = fetch_adapter;
  e.close = close_adapter;
  e.has_total_block = slot.entries[kReadTotalBlock] ? 1 : 0;
  e.total_block = total_block_adapter;
  e.tool = plugin_entry<ZmReadToolEntry>(slot, kReadTool);
  e.tool_length = plugin_entry<ZmReadToolLengthEntry>(slot, kReadToolLength);
  e.arbor = plugin_entry<ZmReadArborEntry>(slot, kReadArbor);
  e.start_point = plugin_entry<ZmReadStartPointEntry>(slot, kReadStartPoint);
  e.path_ijk_only = !slot.entries[kReadPath] && slot.entries[kReadPathIjk] ? 1 : 0;
}

}  // namespace

int32_t select_reader_plugin(int32_t slot) {
  if (g_simulation_run_state.run_mode.load() > kRunModeIdle) return -2;
  install_reader_plugin(kBuiltInNcReading, nullptr);
  g_adapted_slot.store(nullptr, std::memory_order_release);
  g_plugin_tables.active_reader = kNoActiveReader;
  const PluginFamily& readers = plugin_family(kPluginReader);
  if (slot < 0 || slot >= readers.count || slot >= kMaxPluginSlots || !readers.slots[slot].library)
    return kNoActiveReader;
  const PluginSlot& chosen = readers.slots[slot];
  g_adapted_slot.store(&chosen, std::memory_order_release);
  fill_seam_entries(chosen);
  install_reader_plugin(slot, &g_seam_entries);
  g_plugin_tables.active_reader = slot;
  return slot;
}

int32_t select_reader_plugin_for_file(const char* name) { return select_reader_plugin(choose_reader_for_file(name)); }
