// The main progress over the NC program, skipped for a reader plug-in that
// gives no block total. This file owns `g_nc_memory_block_total`.
#include "host/nc_file_progress.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"

namespace {

// Lines of the main program held in memory; 0 when none is.
std::atomic<int32_t> g_nc_memory_block_total{0};

}  // namespace

void set_nc_memory_block_total(int32_t blocks) { g_nc_memory_block_total = blocks < 0 ? 0 : blocks; }

int32_t nc_memory_block_total() { return g_nc_memory_block_total.load(); }

int nc_file_progress_shown() {
  // Same two conditions as begin_progress_for_nc_file, so the update and end calls act just where
  // that function returns 1.
  if (active_reader_plugin_index() == kBuiltInNcReading) return 1;
  return reader_plugin_has_total_block() ? 1 : 0;
}

int begin_progress_for_nc_file(const char* caption_japanese, const char* caption_english) {
  const std::string& path = g_file_names.nc_program;
  // A plug-in is tested first, so a block total still published for a program in memory is not
  // used while a plug-in is active.
  if (active_reader_plugin_index() != kBuiltInNcReading) {
    if (!reader_plugin_has_total_block()) return 0;
    int32_t blocks = reader_plugin_total_block(path.c_str());
    begin_progress(kNcProgressPluginBlocks, blocks < 2 ? 1 : blocks, path.c_str(), 1.0, caption_japanese,
                   caption_english);
    return 1;
  }
  // Read once, so the test and the total passed on agree even if another thread publishes in
  // between.
  const int32_t blocks = nc_memory_block_total();
  if (blocks > 0) {
    begin_progress(kNcProgressMemoryBlocks, blocks, path.c_str(), 1.0, caption_japanese, caption_english);
    return 1;
  }
  std::error_code error;
  // The error_code overload does not throw; on failure it returns the largest unsigned value,
  // which the cast would turn into -1, hence the test of `error`.
  const auto size = std::filesystem::file_size(path, error);
  begin_progress(kNcProgressBytes, error ? 1 : static_cast<int64_t>(size), path.c_str(), 1.0, caption_japanese, caption_english);
  return 1;
}

void add_nc_main_line_progress(int32_t length) {
  // The kind fixed at the beginning decides the unit: a 40-byte line adds 1 under kind 1000 but 40
  // under kind 0.
  add_progress(g_progress_counters.kind.load() == kNcProgressMemoryBlocks ? 1 : length);
}

int update_progress_if_no_plugin() {
  if (!nc_file_progress_shown()) return 0;
  update_progress_display(0);
  return 1;
}

int end_progress_if_no_plugin() {
  // Asks about the plug-in active now, so the selection must not change between begin and end, or
  // a begun progress may stay open.
  if (!nc_file_progress_shown()) return 0;
  end_progress();
  return 1;
}
