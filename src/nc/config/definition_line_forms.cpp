// Value forms of definition-file key lines. Stateless.
#include "nc/config/definition_line_forms.h"

#include <cmath>
#include <cstring>

namespace {

// Tests and reads key lines by position, where a null line counts as empty and an outside position
// is clamped or read as NUL. match_word compares through starts_with_case_free, and value_start
// finds where such a word begins.
char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool starts_with_case_free(const char* text, const char* prefix) {
  if (!text || !prefix) return false;
  for (; *prefix; text++, prefix++) {
    if (*text == '\0' || to_lower_ascii(*text) != to_lower_ascii(*prefix)) return false;
  }
  return true;
}

int32_t line_length(const char* line) {
  if (!line) return 0;
  size_t length = std::strlen(line);
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

char char_at(const char* line, int32_t position) {
  if (!line || position < 0 || position >= line_length(line)) return '\0';
  return line[position];
}

int32_t clamp_position(const char* line, int32_t position) {
  if (position < 0) return 0;
  int32_t length = line_length(line);
  return position > length ? length : position;
}

int32_t value_start(const char* line, int32_t position) {
  // Needs no length test while skipping, because the NUL is neither blank nor '='; "A = 5" from 1
  // gives 4.
  int32_t index = clamp_position(line, position);
  while (line && (line[index] == ' ' || line[index] == '=')) index++;
  return index;
}

int match_word(const char* line, int32_t position, std::initializer_list<const char*> words) {
  if (!line) return -1;
  const char* text = line + clamp_position(line, position);
  int index = 0;
  // The first match wins, so a longer word must precede its own prefix: with {"ON", "ONLY"} the
  // text "ONLY" gives 0.
  for (const char* word : words) {
    if (starts_with_case_free(text, word)) return index;
    index++;
  }
  return -1;
}

bool is_line_end(char c) { return c == '\0' || c == '\n'; }

int32_t truncate_to_int32(double value) {
  if (std::isnan(value)) return 0;
  // Casting an out-of-range double is undefined, so both bounds are tested first; -2.7 passes them
  // and gives -2.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}
