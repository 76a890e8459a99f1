// The stop test of a run. Stateless.
#include "nc/nc_stop_test.h"

#include <cstring>
#include <string>

#include "host/reader_plugin.h"
#include "host/run_stop_flags.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_word_readers.h"

namespace {

// These values are what the controller's `stop_mode` is compared with; with any other value, only
// the stop flags can stop the run.
constexpr int32_t kStopNormal = 1;
constexpr int32_t kStopM01 = 2;
constexpr int32_t kStopSingle = 3;
constexpr int32_t kStopDefine = 4;

// The number of the last M word read in `line`, -1 when none. `highest_first
// digit` limits the HEIDENHAIN words read by their first digit.
int32_t last_m_number(const char* line, char highest_first_digit) {
  const ControllerSettings& settings = g_controller_settings;
  bool semicolon_ends = settings.siemens_dialect || settings.heidenhain_dialect;
  int32_t last = -1;
  int32_t position = 0;
  while (line[position] != '\0') {
    char c = line[position];
    if (c == ';' && semicolon_ends) break;
    if (c == '(') {
      const NcInterpreterHooks& hooks = nc_interpreter_hooks();
      if (hooks.apply_nccom_plugin_to_line) hooks.apply_nccom_plugin_to_line();
      // The search runs after the hook, so it sees the line as the hook leaves it. An unclosed '('
      // ends the walk, and the M words found before it still count.
      const char* close = std::strchr(line + position, ')');
      if (!close) break;
      position = static_cast<int32_t>(close - line) + 1;
      continue;
    }
    if (c != 'M') {
      position++;
      continue;
    }
    position++;
    char first = line[position];
    // A word that fails the digit limit is still stepped over but leaves `last` alone. With limit
    // '1', "M1 M8" gives 1 under HEIDENHAIN and 8 elsewhere.
    bool read = !settings.heidenhain_dialect || (first >= '0' && first <= highest_first_digit);
    int32_t after = position;
    int32_t number = read_int_word(line, &after);
    if (read) last = number;
    position = after > position ? after : position + 1;
  }
  return last;
}

bool has_stop_token(const char* line) {
  for (const std::string& token : g_controller_settings.stop_characters) {
    // `strstr` finds an empty token in every line, so without the first test one empty entry would
    // stop at every block.
    if (!token.empty() && std::strstr(line, token.c_str())) return true;
  }
  return false;
}

}  // namespace

int32_t is_program_stop_block(const char* line) {
  RunStopFlags& flags = g_run_stop_flags;
  // This comes before the null test, so a pending stop works without a line. `stop_request` stays
  // set and stops the next call too.
  if (flags.stop_once_more.load() || flags.stop_request.load()) {
    flags.stop_once_more = 0;
    return 1;
  }
  if (!line) return 0;
  bool plugin = active_reader_plugin_index() != kBuiltInNcReading;
  switch (g_controller_settings.stop_mode) {
    case kStopNormal:
      // The search for "M0" is only a cheap filter: "M08" passes it, but then reads as 8 and does
      // not stop.
      if (plugin || !std::strstr(line, "M0")) return 0;
      return last_m_number(line, '0') == 0 ? 1 : 0;
    case kStopM01: {
      if (plugin || !std::strchr(line, 'M')) return 0;
      int32_t last = last_m_number(line, '1');
      return last == 0 || last == 1 ? 1 : 0;
    }
    case kStopSingle:
      return 1;
    case kStopDefine:
      return !plugin && has_stop_token(line) ? 1 : 0;
    default:
      return 0;
  }
}
