// Gathering, saving and opening the verify report; see verify_report_writer.h.
#include "simulation/verify_report_writer.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "host/document_opener.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_cycle_time.h"
#include "simulation/check_run_figures.h"
#include "simulation/verify_report.h"
#include "simulation/verify_template.h"
#include "work_model/removed_volume.h"

namespace {

// An unreadable or missing file counts as 0 bytes, the same as an empty one, so the report is
// still written.
uint64_t nc_file_size(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

// Numbers and names are copied, but the figures, tool times, offsets and code flags are pointers
// into the global tables. Those must stay alive and unchanged until the report has been written.
void gather_sources(VerifyReportSources& s) {
  const CycleTimeTotals& t = g_cycle_time_totals;
  s.figures = &g_check_run_figures;
  s.fast_length = t.fast_length;
  s.slow_length = t.slow_length;
  s.rapid_length = t.rapid_length;
  s.feed_length = t.feed_length;
  s.fast_time = t.fast_time;
  s.slow_time = t.slow_time;
  s.rapid_time = t.rapid_time;
  s.feed_time = t.feed_time;
  s.tool_times = t.tool_times;
  s.offsets = g_work_offset_table.entries;
  s.offset_count = kWorkOffsetCount;
  // This is the interpreter's own array, not a copy: a template with "$GCODEW" clears the flags of
  // G54 to G59 in it, and a report written afterwards no longer lists them.
  s.g_code_usage = g_nc_modal_state.g_code_usage;
  s.m_code_usage = g_nc_modal_state.m_code_usage;
  s.max_magazine = g_define_settings.max_magazine;
  s.product_code = g_controller_settings.product_code;
  for (int k = 0; k < 3; k++) {
    s.axis_triple[k] = g_nc_modal_state.machine_axis_triple[k];
    s.machine_rapid[k] = g_machine_definition.rapid_feed[k];
  }
  s.rapid_feedrate = g_define_settings.rapid_feedrate;
  s.nc_path = g_file_names.nc_program;
  s.tool_table_name = g_file_names.tool_table;
  s.controller_name = g_file_names.controller_definition;
  s.machine_name = g_file_names.machine_definition;
  // Reads the path set a few lines above, so it must stay after that assignment.
  s.nc_file_size = nc_file_size(s.nc_path);
  s.japanese = g_ui_language.load() == kUiLanguageJapanese ? 1 : 0;
  // Only the function's address is stored; the volume is computed when a template asks for
  // "$VOLUME", and again for each further use.
  s.removed_volume = &compute_removed_volume;
}

}  // namespace

int write_verify_report(int32_t silent) {
  VerifyReportSources sources;
  gather_sources(sources);
  const OutputFileSettings& o = g_output_file_settings;
  const std::string path = verify_report_path(sources.nc_path, o.verify_naming_mode, o.verify_folder, o.verify_suffix);
  const int32_t append = o.verify_create_mode == kCreateModeAppend ? 1 : 0;
  // The template is looked up anew at each write, so one added or removed between two reports
  // takes effect at once.
  if (save_verify_report(path, append, o.verify_folder, find_verify_template(), sources) != 1) return -1;
  if (!silent) open_document_in_shell(path.c_str());
  return 1;
}
