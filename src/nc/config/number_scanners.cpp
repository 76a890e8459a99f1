// Number scanners over NUL-terminated text lines. The search for the start of
// a number is done here; the conversion is the platform's locale-free one.
// Stateless.
#include "nc/config/number_scanners.h"

#include <cstddef>
#include <cstring>

#include "platform/numbers.h"

namespace {

// True when `position` indexes a character of `line` or its terminating NUL.
bool position_in_line(int32_t position, const char* line) {
  if (!line || position < 0) return false;
  // Walks no further than the NUL, so a position far behind it is safe.
  for (int32_t i = 0; i < position; i++) {
    if (line[i] == '\0') return false;
  }
  return true;
}

// The index of `found`, a character of `line`, as a position; false when it
// does not fit one.
bool index_of(const char* line, const char* found, int32_t* index) {
  ptrdiff_t offset = found - line;
  if (offset > INT32_MAX) return false;
  *index = static_cast<int32_t>(offset);
  return true;
}

// Moves *position to the first number-start character at or after it.
// Returns false (position unchanged) when there is none.
bool find_number_start(int32_t* position, const char* line) {
  if (!position_in_line(*position, line)) return false;
  const char* found = std::strpbrk(line + *position, kNumberStartCharacters);
  return found && index_of(line, found, position);
}

// Moves *position to the first ',' at or after it. Returns false (position
// unchanged) when there is none.
bool find_comma(int32_t* position, const char* line) {
  if (!position_in_line(*position, line)) return false;
  const char* found = std::strchr(line + *position, ',');
  return found && index_of(line, found, position);
}

}  // namespace

void scan_next_double(int32_t* position, const char* line, double* out) {
  if (!position || !out) return;
  *out = 0.0;
  if (!find_number_start(position, line)) return;
  *out = parse_double_prefix(line + *position, nullptr);
}

void scan_double_after_comma(int32_t* position, const char* line, double* out) {
  if (!position || !out) return;
  *out = 0.0;
  if (!find_comma(position, line)) return;
  scan_next_double(position, line, out);
}

void scan_next_int(int32_t* position, const char* line, int32_t* out) {
  if (!position || !out) return;
  *out = 0;
  if (!find_number_start(position, line)) return;
  *out = parse_int_prefix(line + *position, nullptr);
}

void scan_int_after_comma(int32_t* position, const char* line, int32_t* out) {
  if (!position || !out) return;
  *out = 0;
  if (!find_comma(position, line)) return;
  scan_next_int(position, line, out);
}

void scan_next_float(int32_t* position, const char* line, float* out) {
  if (!position || !out) return;
  double value = 0.0;
  scan_next_double(position, line, &value);
  *out = round_double_to_float(value);
}

void scan_float_after_comma(int32_t* position, const char* line, float* out) {
  if (!position || !out) return;
  double value = 0.0;
  scan_double_after_comma(position, line, &value);
  *out = round_double_to_float(value);
}

void skip_blanks_and_equals(int32_t* position, const char* line) {
  if (!position || !position_in_line(*position, line)) return;
  int32_t index = *position;
  while (index < INT32_MAX && (line[index] == ' ' || line[index] == '=')) index++;
  *position = index;
}
