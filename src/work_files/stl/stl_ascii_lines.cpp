// The line grammar of ASCII STL: keyword recognition and the number scan of
// "facet" and "vertex" lines. Pure functions: this file owns no state.
#include "work_files/stl/stl_ascii_lines.h"

#include <cmath>
#include <cstring>

#include "platform/numbers.h"

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` starts with the lower-case `word`, compared without case.
bool starts_with_word(const char* text, const char* word) {
  for (; *word; text++, word++) {
    if (lower(*text) != *word) return false;
  }
  return true;
}

// True at the text "nan" or "inf" (any case), which strtod-like readers
// would take for a number that is not finite.
bool is_non_finite_word(const char* text) { return starts_with_word(text, "nan") || starts_with_word(text, "inf"); }

bool is_line_end(char c) { return c == '\n' || c == '\0'; }

bool starts_number(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

StlLineKeyword classify_stl_line(const char* line, int* keyword_start) {
  if (!line) {
    if (keyword_start) *keyword_start = 0;
    return StlLineKeyword::kOther;
  }
  int start = 0;
  while (line[start] && !std::strchr("efsov", lower(line[start]))) start++;
  if (keyword_start) *keyword_start = start;
  const char* word = line + start;
  switch (lower(*word)) {
    case 'f':
      return starts_with_word(word, "facet") ? StlLineKeyword::kFacet : StlLineKeyword::kOther;
    case 'o':
      return starts_with_word(word, "outer") ? StlLineKeyword::kOuter : StlLineKeyword::kOther;
    case 'v':
      return starts_with_word(word, "vertex") ? StlLineKeyword::kVertex : StlLineKeyword::kOther;
    case 'e':
      if (starts_with_word(word, "endloop") || starts_with_word(word, "end loop")) return StlLineKeyword::kEndLoop;
      if (starts_with_word(word, "endfacet") || starts_with_word(word, "end facet")) return StlLineKeyword::kEndFacet;
      if (starts_with_word(word, "endsolid") || starts_with_word(word, "end solid")) return StlLineKeyword::kEndSolid;
      return StlLineKeyword::kOther;
    default:
      return StlLineKeyword::kOther;
  }
}

int scan_stl_numbers(const char* line, int from, double* out) {
  if (!line) line = "";
  int result = 1;
  size_t length = std::strlen(line);
  size_t p = from < 0 ? 0 : static_cast<size_t>(from);
  if (p > length) p = length;
  for (int k = 0; k < 3; k++) {
    while (!is_line_end(line[p]) && !starts_number(line[p])) {
      if (is_non_finite_word(line + p)) result = -1;
      p++;
    }
    if (is_line_end(line[p])) {
      out[k] = 0;
      continue;
    }
    int consumed = 0;
    double value = parse_double_prefix(line + p, &consumed);
    if (!std::isfinite(value) || (consumed == 0 && is_non_finite_word(line + p + 1))) result = -1;
    out[k] = value;
    while (!is_line_end(line[p]) && !is_blank(line[p])) p++;
  }
  return result;
}
