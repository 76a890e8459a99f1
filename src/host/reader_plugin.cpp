// The reader plug-in seam: forwards the interpreter's calls to the installed
// entries. This file owns `g_nc_plugin_path_record`, the installed entries
// and the active reader index.
#include "host/reader_plugin.h"

#include <atomic>

NcPluginPathRecord g_nc_plugin_path_record;

namespace {

// Installed on the user-interface thread and read by the worker, hence
// atomics. Both change only while no run is active.
std::atomic<const ReaderPluginEntries*> g_installed_reader{nullptr};
std::atomic<int32_t> g_active_reader_index{kBuiltInNcReading};

const ReaderPluginEntries* installed() { return g_installed_reader.load(std::memory_order_acquire); }

}  // namespace

void install_reader_plugin(int32_t index, const ReaderPluginEntries* entries) {
  if (index < 0 || !entries) {
    g_active_reader_index.store(kBuiltInNcReading, std::memory_order_release);
    g_installed_reader.store(nullptr, std::memory_order_release);
    return;
  }
  g_installed_reader.store(entries, std::memory_order_release);
  g_active_reader_index.store(index, std::memory_order_release);
}

const ReaderPluginEntries* active_reader_plugin_entries() { return installed(); }

int32_t active_reader_plugin_index() { return g_active_reader_index.load(std::memory_order_acquire); }

int32_t reader_plugin_has_total_block() {
  const ReaderPluginEntries* entries = installed();
  return entries && entries->has_total_block ? 1 : 0;
}

int32_t reader_plugin_total_block(const char* path) {
  const ReaderPluginEntries* entries = installed();
  if (!entries || !entries->has_total_block || !entries->total_block) return 0;
  return entries->total_block(path ? path : "");
}

int32_t fetch_nc_plugin_path_record() {
  const ReaderPluginEntries* entries = installed();
  if (!entries || !entries->fetch_path_record) return 0;
  return entries->fetch_path_record(&g_nc_plugin_path_record);
}

int32_t open_reader_plugin_source(const char* path) {
  const ReaderPluginEntries* entries = installed();
  if (!entries || !entries->open) return 0;
  return entries->open(path ? path : "");
}

void close_reader_plugin_source() {
  const ReaderPluginEntries* entries = installed();
  if (entries && entries->close) entries->close();
}
