// The radius-offset alarm lines of cutter radius compensation. The stream
// and the flags belong to host/simulation_output_files.h.
#include "nc/nc_cutter_compensation_alarm.h"

#include <cstdio>
#include <new>
#include <string>

#include "host/simulation_output_files.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_run_status.h"
#include "platform/atomic_file.h"
#include "platform/numbers.h"

namespace {

// Opens "alarm.txt" with its header when a list mode asks for it. Returns
// false when it should be open and cannot be.
bool open_alarm_file_when_listed() {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (files.alarm_log.file || g_controller_settings.radius_offset_list_mode == 0) return true;
  try {
    if (begin_atomic_write(files.alarm_log, kRadiusOffsetAlarmFileName) != 1) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return std::fputs(kRadiusOffsetAlarmHeader, files.alarm_log.file) >= 0;
}

}  // namespace

int32_t write_radius_offset_alarm(double radius) {
  g_radius_offset_alarm_flag = 1;
  g_controller_settings.radius_offset_logged = 1;
  if (!open_alarm_file_when_listed()) return -1;
  SimulationOutputFiles& files = g_simulation_output_files;
  if (!files.alarm_log.file) return 0;
  std::string text;
  try {
    text = "\nINTERFERENCE IN RADIUS(" + format_double(radius, 3) + ") OFFSET\n" +
           std::to_string(g_nc_run_status.line_counter.load()) + ":" + g_nc_run_status.line;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  files.alarm_log_written = 1;
  if (std::fputs(text.c_str(), files.alarm_log.file) < 0) return -1;
  return 1;
}
