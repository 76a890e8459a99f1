// The feed-limit report of a run. Stateless; the stream and its counters are
// `g_simulation_output_files`.
#include "simulation/limit_report.h"

#include <new>
#include <string>

#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/simulation_output_files.h"
#include "machine/tool_table.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_run_status.h"
#include "platform/numbers.h"
#include "simulation/run_report_files.h"

namespace {

// Writes feed-limit lines to one of two report files, chosen by the feed-limit mode of a tool pot.
// The file is opened on the first line that needs it, and the pot current at that moment decides
// which one; later lines go to the same file while it stays open. The kind and the line count kept
// beside the stream let the close decide whether to show the file. A pot outside the table yields
// mode -1.
int32_t feed_limit_mode(int32_t pot) {
  if (pot < 0 || pot >= static_cast<int32_t>(g_tool_table.feed_limits.size())) return -1;
  return g_tool_table.feed_limits[static_cast<size_t>(pot)].mode;
}

const char* limit_tag(int32_t selector) {
  switch (selector) {
    case kLimitTagV: return "(V)\n";
    case kLimitTagU: return "(U)\n";
    case kLimitTagD: return "(D)\n";
    default: return "(A)\n";
  }
}

std::string line_prefix() {
  const NcInputStack& stack = g_nc_input_stack;
  const int32_t depth = stack.call_depth.load();
  if (depth > 0 && depth <= kMaxCallDepth) {
    const NcInputLevel& level = stack.levels[depth - 1];
    return std::string(level.program_name) + ":" + std::to_string(level.line_counter.load()) + ":";
  }
  return std::to_string(g_nc_run_status.line_counter.load()) + ":";
}

}  // namespace

int open_limit_file(int32_t pot) {
  SimulationOutputFiles& files = g_simulation_output_files;
  const int32_t mode = feed_limit_mode(pot);
  if (mode != kFeedLimitP && mode != kFeedLimitSP) return 0;
  // Closes a file still open from an earlier call, since both kinds share this one stream.
  close_output_file(files.limit_file);
  const bool p_form = mode == kFeedLimitP;
  const int opened = open_output_file(files.limit_file, 0, p_form ? kLimitpFileName : kLimitspFileName, "", 0);
  files.limit_file_kind = p_form ? kLimitFileLimitp : kLimitFileLimitsp;
  files.limit_line_count = 0;
  return opened;
}

int write_limit_line(double value, int32_t tag_selector) {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (!files.limit_file.file) open_limit_file(g_tool_table.current_pot.load());
  // Still no file after the attempt means that the pot's mode asks for none or that opening
  // failed; the line is dropped and not counted.
  if (!files.limit_file.file) return 0;
  try {
    std::string line = line_prefix() + format_step_position_text() + ":" + format_double(value, 6) + limit_tag(tag_selector);
    if (write_report_text(files.limit_file.file, line) < 0) return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  files.limit_line_count++;
  return 1;
}

int close_limit_file() {
  SimulationOutputFiles& files = g_simulation_output_files;
  const int32_t kind = files.limit_file_kind;
  // Both values are copied before the reset, because the display decision below still needs them.
  const int32_t lines = files.limit_line_count;
  files.limit_file_kind = kLimitFileNone;
  files.limit_line_count = 0;
  const int result = close_output_file(files.limit_file);
  if (result == 0) return 0;
  const RunWatchFlags& watch = g_run_watch_flags;
  if (lines <= 0 || watch.no_display.load() || watch.log_mode.load() || watch.batch_mode.load()) return result;
  if (kind == kLimitFileLimitp) {
    open_in_shell(kLimitpFileName);
  } else if (feed_limit_mode(g_tool_table.current_pot.load()) == kFeedLimitSP) {
    open_in_shell(kLimitspFileName);
  }
  return result;
}
