// System name, processors, memory and frame adjustments (see
// environment_queries.h).
#include "app/environment_queries.h"

#include <pthread.h>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "host/startup_request.h"

// Asks the system for its name, processors and memory and keeps the answers, except for memory, in
// g_environment. Order matters: detect_system_version has to run before check_desktop_composition,
// which tests the stored code, and read_processor_info before set_main_thread_processor, which
// pins nothing while the count is still its default of 1.
Environment g_environment;

std::string os_release_name(const std::string& text) {
  std::istringstream lines(text);
  std::string line, name, pretty;
  while (std::getline(lines, line)) {
    auto value = [&](const char* key) {
      // Drops the key and one pair of matching quotes, if there is one; escapes inside the value
      // stay as they are.
      std::string v = line.substr(std::char_traits<char>::length(key));
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    };
    // The key must start the line, so "VERSION_CODENAME=" is not taken for "NAME=". A repeated key
    // overrides the earlier one.
    if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = value("PRETTY_NAME=");
    else if (line.rfind("NAME=", 0) == 0) name = value("NAME=");
  }
  return pretty.empty() ? name : pretty;
}

int32_t detect_system_version() {
  Environment& e = g_environment;
  e.os_code = kSystemCode;
  e.build = kSystemBuild;
  struct utsname u {};
  std::string name = "Linux";
  if (uname(&u) == 0) name = std::string(u.sysname) + " " + u.release;
  std::ifstream file("/etc/os-release");
  std::stringstream text;
  // A missing file leaves the text empty, and the name then goes without the part in parentheses.
  text << file.rdbuf();
  std::string release = os_release_name(text.str());
  if (!release.empty()) name += " (" + release + ")";
  e.os_name = name;
  return e.os_code;
}

int32_t read_processor_info() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 on failure, which becomes 1 here.
  g_environment.processor_count = n < 1 ? 1 : static_cast<int32_t>(n);
  return g_environment.processor_count;
}

int set_main_thread_processor() {
  int32_t index = g_startup_request.ideal_processor;
  int32_t count = g_environment.processor_count;
  // The CPU_SETSIZE bound keeps CPU_SET inside the fixed-size set.
  if (index < 0 || count <= 1 || index >= count || index >= CPU_SETSIZE) return 0;
  cpu_set_t set;
  // Noted before the first pinning only, so later calls do not overwrite it with a processor
  // chosen here.
  if (g_environment.previous_ideal_processor == -1) g_environment.previous_ideal_processor = sched_getcpu();
  CPU_ZERO(&set);
  CPU_SET(index, &set);
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0 ? 1 : 0;
}

void check_desktop_composition() {
  g_environment.vista_or_later = g_environment.os_code >= 240 && g_environment.os_code <= 299 ? 1 : 0;
  g_environment.composition = 0;
}

void os_frame_metrics(int32_t code, int32_t b, int32_t* dx, int32_t* dy) {
  // Examples: code 265 with b = 5 gives dx = -2 and dy = -6, with b = 4 both are 0; code 275 gives
  // 2 and 7 for any b; code 200 with b = 1 gives 3 and 9.
  if (code >= 260 && code <= 269) {
    *dx = b > 4 ? 3 - b : 0;
    *dy = b > 4 ? 9 - 3 * b : 0;
  } else if (code >= 270 && code <= 299) {
    *dx = 2;
    *dy = 7;
  } else {
    *dx = 4 - b;
    *dy = 12 - 3 * b;
  }
}

int read_memory_status_kb(double out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = 0.0;
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // The counts are in units of mem_unit bytes: with a unit of 4096 the factor is 4, so 1000 units
  // are 4000 KB.
  double unit = static_cast<double>(info.mem_unit) / 1024.0;
  out[0] = static_cast<double>(info.totalram) * unit;
  out[1] = static_cast<double>(info.freeram) * unit;
  out[2] = static_cast<double>(info.totalswap) * unit;
  out[3] = static_cast<double>(info.freeswap) * unit;
  out[4] = static_cast<double>(sizeof(void*) == 8 ? 134217728.0 : 4194304.0);  // 128 TiB or 4 GiB in KB
  out[5] = out[4];
  return 1;
}
