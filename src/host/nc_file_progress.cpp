// The main progress over the NC program, skipped for a reader plug-in that
// gives no block total. Stateless.
#include "host/nc_file_progress.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"

int nc_file_progress_shown() {
  if (active_reader_plugin_index() == kBuiltInNcReading) return 1;
  return reader_plugin_has_total_block() ? 1 : 0;
}

int begin_progress_for_nc_file(const char* caption_japanese, const char* caption_english) {
  const std::string& path = g_file_names.nc_program;
  if (active_reader_plugin_index() != kBuiltInNcReading) {
    if (!reader_plugin_has_total_block()) return 0;
    int32_t blocks = reader_plugin_total_block(path.c_str());
    begin_progress(kNcProgressPluginBlocks, blocks < 2 ? 1 : blocks, path.c_str(), 1.0, caption_japanese,
                   caption_english);
    return 1;
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  begin_progress(kNcProgressBytes, error ? 1 : static_cast<int64_t>(size), path.c_str(), 1.0, caption_japanese, caption_english);
  return 1;
}

int update_progress_if_no_plugin() {
  if (!nc_file_progress_shown()) return 0;
  update_progress_display(0);
  return 1;
}

int end_progress_if_no_plugin() {
  if (!nc_file_progress_shown()) return 0;
  end_progress();
  return 1;
}
