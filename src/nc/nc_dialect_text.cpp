// The dialect statements' text tests. Stateless.
#include "nc/nc_dialect_text.h"

#include <cctype>

int32_t dialect_keyword_at(const char* line, int32_t position, const char* keyword) {
  if (!line || !keyword || position < 0) return 0;
  int32_t k = 0;
  for (; keyword[k]; k++) {
    unsigned char c = static_cast<unsigned char>(line[position + k]);
    // The NUL test stops the comparison at the end of the text. Just the line's letter is raised,
    // so the keyword has to be in upper case. No word boundary is required: "CALL" also matches
    // the start of "CALLPGM".
    if (c == '\0' || std::toupper(c) != static_cast<unsigned char>(keyword[k])) return 0;
  }
  return k;
}

int32_t skip_dialect_blanks(const char* line, int32_t position) {
  while (line[position] == ' ' || line[position] == '\t') position++;
  return position;
}

// Counts from the start of the line, so the result is an index into the line and not a distance
// from the current position.
int32_t dialect_line_end(const char* line) {
  int32_t end = 0;
  while (line[end] != '\0' && line[end] != '\n') end++;
  return end;
}

int32_t find_dialect_keyword(const char* line, int32_t position, const char* keyword) {
  if (!line || position < 0) return -1;
  int32_t end = dialect_line_end(line);
  // A position at or behind the line end gives no pass and so -1. A hit may lie inside a longer
  // word.
  for (int32_t k = position; k < end; k++) {
    if (dialect_keyword_at(line, k, keyword) > 0) return k;
  }
  return -1;
}
