// The tool-length report of a run. This file owns the path of the report it
// opened; the stream is `g_simulation_output_files.tool_length_report`.
#include "simulation/tool_length_report.h"

#include <new>

#include "host/check_modes.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "simulation/cut_measures.h"
#include "simulation/run_report_files.h"

namespace {

// Outlives the stream: close_tool_length_report passes it to the shell after the file is closed.
// Empty also marks a path that could not be built.
std::string g_tool_length_report_path;

bool arbor_output() { return g_check_modes.arbor == kArborCheckOutput; }
bool height_output() { return g_check_modes.height == kHeightCheckOutput; }
bool chip_width_output() { return g_check_modes.chip_width == kChipWidthCheckOutput; }

// printf("%8.3f") / ("%7.3f"): three decimals right-aligned in `width`.
std::string fixed3(double value, size_t width) {
  std::string text = format_double(value, 3);
  // Pads but never cuts: 12.5 at width 8 becomes two spaces and 12.500, while a text already wider
  // than the column is kept whole and pushes the rest of the line to the right.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string two_digit_pot(int32_t pot) {
  std::string digits = std::to_string(pot);
  // 5 becomes 05 and 12 stays 12. A negative pot is not padded, so no zero ends up in front of its
  // sign.
  if (pot >= 0 && digits.size() < 2) digits.insert(0, 1, '0');
  return digits;
}

// Appends the holder length and then, for the two neck kinds, the neck part. The neck part does
// not depend on the holder, so it also follows the text for an undefined arbor.
void append_arbor_part(std::string* line) {
  const ToolOutputMeasures& m = g_tool_output_measures;
  const bool english = g_ui_language.load() != kUiLanguageJapanese;
  if (!g_current_tool.arbor.defined) {
    *line += english ? ":ARBOR not defined " : ":ARBOR未定義（算出不能） ";
  } else if (english) {
    *line += ":Length=" + fixed3(m.protrusion_length + 1.0, 8);
  } else {
    *line += ":突出=" + fixed3(m.protrusion_length + 1.0, 8) + "以上";
  }
  const int32_t kind = g_current_tool.length.kind;
  // Other length kinds have no neck values to report, so the line gets no Lu or Lt text.
  if (kind != kLengthNeck && kind != kLengthTaperNeck) return;
  // Exactly 0.0 stands for an under-neck length that was not settled, and it is tested first so
  // that no 1.0 is added to it. A negative taper length then gives NG in place of a number.
  if (m.under_neck_length == 0.0) {
    *line += english ? ":Lu= Unsettled or Lt= Unsettled" : ":首下= 不定 or Lt= 不定";
  } else if (m.taper_length < 0.0) {
    *line += (english ? ":Lu=" : ":首下=") + fixed3(m.under_neck_length + 1.0, 7) + " or Lt= NG";
  } else {
    *line += (english ? ":Lu=" : ":首下=") + fixed3(m.under_neck_length + 1.0, 7) + " or Lt=" +
             fixed3(m.taper_length + 1.0, 7) + (english ? "" : "以上");
  }
}

void append_height_part(std::string* line) {
  // As with the arbor lengths, 1.0 is added to the measure: 24.5 is printed as 25.500.
  const double value = g_tool_output_measures.height + 1.0;
  if (g_ui_language.load() != kUiLanguageJapanese) {
    *line += ":Height=" + fixed3(value, 8);
  } else {
    *line += ":刃長=" + fixed3(value, 8) + "以上";
  }
}

// The tool's shape selects the measure: tip width for the vertical shape, centre height for the
// radius shape. Both are printed as measured, without the 1.0 the other parts add.
void append_chip_width_part(std::string* line) {
  const bool english = g_ui_language.load() != kUiLanguageJapanese;
  const int32_t shape = g_current_tool.shape.code;
  if (shape == kShapeVertical) {
    const std::string value = fixed3(g_tool_output_measures.tip_width, 8);
    *line += english ? ":TipW=" + value : ":チップ幅=" + value + "以上";
  } else if (shape == kShapeRadius) {
    const std::string value = fixed3(g_tool_output_measures.centre_height, 8);
    *line += english ? ":CenterH=" + value : ":中心高さ=" + value + "以上";
  } else {
    *line += english ? ":NOT VERTICAL " : ":NOT VERTICAL（算出不能）";
  }
}

}  // namespace

int tool_length_report_enabled(int32_t run_mode) {
  if (run_mode >= kFirstRunModeWithoutReport) return 0;
  return arbor_output() || height_output() || chip_width_output() ? 1 : 0;
}

std::string tool_length_report_name(const std::string& nc_path) {
  try {
    const OutputFileSettings& settings = g_output_file_settings;
    if (settings.length_naming_mode == kNamingModeFixed) return "length.txt";
    if (settings.length_naming_mode == kNamingModeAuto) return replace_nc_extension(nc_path, "_length.txt");
    // With several checks at output, the first in this order names the file, though the lines
    // still carry the parts of all of them. The last name is also the fallback when none is at
    // output.
    if (arbor_output()) return ui_text("突出し長.txt", "length.txt");
    if (height_output()) return ui_text("有効刃長.txt", "height.txt");
    return ui_text("チップ幅.txt", "chip-w.txt");
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

int open_tool_length_report(int32_t run_mode) {
  SimulationOutputFiles& files = g_simulation_output_files;
  // Returns before anything is touched, so neither an open stream nor the measures change when no
  // report is due.
  if (!tool_length_report_enabled(run_mode)) return 0;
  close_output_file(files.tool_length_report);
  // Cleared before the steps that can fail, so the measures start empty even if the file cannot be
  // opened.
  reset_tool_output_measures();
  const OutputFileSettings& settings = g_output_file_settings;
  try {
    g_tool_length_report_path =
        join_dir_and_file_name(settings.length_folder, tool_length_report_name(g_file_names.nc_program));
  } catch (const std::bad_alloc&) {
    // Drops the path of an earlier report, so that a failed build is seen as empty below and the
    // old file is not opened again.
    g_tool_length_report_path.clear();
  }
  if (g_tool_length_report_path.empty()) return -1;
  if (open_output_file(files.tool_length_report, settings.length_create_mode == kCreateModeAppend ? 1 : 0,
                       g_tool_length_report_path.c_str(), settings.length_folder.c_str(), 1) != 1)
    return -1;
  std::string first_line;
  try {
    first_line = g_file_names.nc_program + "\n";
  } catch (const std::bad_alloc&) {
    return -1;
  }
  write_report_text(files.tool_length_report.file, first_line);
  return 1;
}

int write_tool_length_line() {
  if (!tool_length_report_enabled(g_simulation_run_state.run_mode.load())) return 0;
  // Without valid measures the tool has nothing to report, and returning here leaves them
  // untouched. Past this point they are reset on every path.
  if (!g_tool_output_measures.measures_valid) return 0;
  int result = 1;
  std::FILE* stream = g_simulation_output_files.tool_length_report.file;
  if (stream) {
    try {
      const int32_t pot = g_tool_table.current_pot.load();
      std::string name;
      format_tool_type_name(pot, &name);
      // Pot 0 with the temporary-tool flag gives TMP:, pot 0 without it T00:, and pot 3 T03:. The
      // line is put together completely before it is written, so running out of memory leaves no
      // half line in the file.
      std::string line = pot == 0 && g_temporary_tool_flag.load() ? "TMP:" : "T" + two_digit_pot(pot) + ":";
      line += name;
      if (arbor_output()) append_arbor_part(&line);
      if (height_output()) append_height_part(&line);
      if (chip_width_output()) append_chip_width_part(&line);
      line += "\n";
      if (write_report_text(stream, line) < 0) result = -1;
    } catch (const std::bad_alloc&) {
      result = -1;
    }
  } else {
    result = -1;
  }
  // Reached after a failure too, so the next tool does not inherit these measures.
  reset_tool_output_measures();
  return result;
}

int close_tool_length_report() {
  SimulationOutputFiles& files = g_simulation_output_files;
  const int result = close_output_file(files.tool_length_report);
  // Nothing was open, so the stored path, which may belong to an earlier run, is not shown.
  if (result == 0) return 0;
  const RunWatchFlags& watch = g_run_watch_flags;
  // All three flags must be off, since each of them marks a run in which no window should come up.
  if (!watch.log_mode.load() && !watch.batch_mode.load() && !watch.no_display.load())
    open_in_shell(g_tool_length_report_path.c_str());
  return result;
}

// The reference stays valid for the life of the program, but its text changes with the next
// opening; copy it to keep it.
const std::string& tool_length_report_path() { return g_tool_length_report_path; }
