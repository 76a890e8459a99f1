// The warning file of a run. Stateless; the stream and its counters are
// `g_simulation_output_files`.
#include "simulation/warning_report.h"

#include <new>

#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "nc/config/controller_settings.h"
#include "platform/numbers.h"
#include "simulation/run_report_files.h"

// For example "O100.NC" gives "O100_warning.txt".
std::string warning_file_name(const std::string& nc_path) { return replace_nc_extension(nc_path, kWarningFileSuffix); }

int open_warning_file() {
  SimulationOutputFiles& files = g_simulation_output_files;
  // Tested before anything is touched, so with warnings switched off a stream that is still open
  // and its count stay as they are.
  if (g_controller_settings.warning_level <= 0) return 0;
  // Ends a file left open by an earlier run; the count goes back to 0 with it, since it belongs to
  // that file.
  close_output_file(files.warning_file);
  files.warning_count = 0;
  try {
    files.warning_file_name = warning_file_name(g_file_names.nc_program);
  } catch (const std::bad_alloc&) {
    // An empty name marks the failure, and the test below turns it into -1, so no exception leaves
    // this function.
    files.warning_file_name.clear();
  }
  if (files.warning_file_name.empty()) return -1;
  if (open_output_file(files.warning_file, 0, files.warning_file_name.c_str(), "", 0) != 1) return -1;
  write_report_text(files.warning_file.file, kWarningHeader);
  return 1;
}

void append_rotary_move_warning(double a1, double b1, double a2, double b2) {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (g_controller_settings.warning_level <= 0) return;
  // The file is opened on demand. After a failed open the stream is still null, so the next
  // warning tries again.
  if (!files.warning_file.file && open_warning_file() != 1) return;
  try {
    // The whole text is built before anything is written, so running out of memory leaves no
    // partial entry in the file and the warning is not counted.
    std::string text = format_nc_position_text();
    text += "* Long movement of rotary axis *\n";
    text += "( " + format_double(a1, 6) + " , " + format_double(b1, 6) + " ) -> ( " + format_double(a2, 6) + " , " +
            format_double(b2, 6) + " )\n\n";
    write_report_text(files.warning_file.file, text);
  } catch (const std::bad_alloc&) {
    return;
  }
  files.warning_count++;
}

int warning_file_due_to_show() {
  const SimulationOutputFiles& files = g_simulation_output_files;
  const RunWatchFlags& watch = g_run_watch_flags;
  if (!files.warning_file.file || files.warning_count <= 0) return 0;
  // One set flag is enough to hold the file back.
  return !watch.no_display.load() && !watch.log_mode.load() && !watch.batch_mode.load() ? 1 : 0;
}

int close_warning_file() {
  SimulationOutputFiles& files = g_simulation_output_files;
  // Must be asked first: the answer depends on the open stream and on the count, and both are
  // reset in the next lines.
  const bool show = warning_file_due_to_show() != 0;
  files.warning_count = 0;
  const int result = close_output_file(files.warning_file);
  if (result == 0) return 0;
  // Opened only after the close, so that buffered text has been flushed before another program
  // reads the file. The name is still needed here and is cleared afterwards.
  if (show) open_in_shell(files.warning_file_name.c_str());
  files.warning_file_name.clear();
  return result;
}
