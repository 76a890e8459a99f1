// Block skip, the start and end character, and trailing blanks. Stateless.
#include "nc/nc_line_marks.h"

#include <cstring>

#include "host/reader_plugin.h"
#include "nc/config/controller_settings.h"

int is_block_skipped(const char* line) {
  if (!line || line[0] != '/') return 0;
  const char selector = line[1];
  // "/3 X" gives switch 3. For a lone "/" the selector is the terminating NUL, which falls to
  // switch 0.
  const int switch_number = (selector >= '1' && selector <= '9') ? selector - '0' : 0;
  return g_controller_settings.optional_block_skip[switch_number] ? 1 : 0;
}

int is_nc_start_end_line(const char* line) {
  const char eor = g_controller_settings.eor;
  if (!line || eor == ' ' || active_reader_plugin_index() != kBuiltInNcReading) return 0;
  if (line[0] == eor) return 1;
  // The blank is tested first, so for an empty line the character after its NUL is not read.
  return line[0] == ' ' && line[1] == eor ? 1 : 0;
}

int32_t trim_trailing_blanks(int32_t position, const char* text) {
  if (!text || position <= 0) return 0;
  // strnlen stops at `position`, so the text needs no NUL within that range; "AB  " with position
  // 4 gives 2.
  int32_t end = static_cast<int32_t>(strnlen(text, static_cast<size_t>(position)));
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
  return end;
}
