// Applying the REPLACE pairs to an NC line: one scan that builds the replaced
// text, copied over the line at the end. Stateless.
#include "nc/nc_text_replacement.h"

#include <cstring>
#include <new>
#include <string>

#include "nc/config/nc_program_store.h"

namespace {

// Folds a to z only and ignores the locale; all other bytes must match exactly.
char fold_ascii_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool matches_case_free(const char* text, int32_t available, const std::string& pattern) {
  // This test keeps the comparison from running past the end of the line.
  if (static_cast<size_t>(available) < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); i++)
    if (fold_ascii_case(text[i]) != fold_ascii_case(pattern[i])) return false;
  return true;
}

// The pair whose pattern starts at `position`, or null.
const NcTextReplacement* first_matching_pair(const char* line, int32_t length, int32_t position) {
  for (const NcTextReplacement& pair : g_nc_text_replacements.pairs)
    if (matches_case_free(line + position, length - position, pair.pattern)) return &pair;
  return nullptr;
}

}  // namespace

int apply_nc_text_replacements(int32_t* length, char* line, int32_t capacity) {
  if (!length || !line || g_nc_text_replacements.pairs.empty()) return 0;
  const int32_t old_length = *length;
  if (capacity < 2 || old_length < 0 || old_length > capacity - 1) return 0;
  const bool ends_in_line_feed = old_length > 0 && line[old_length - 1] == '\n';
  // With a capacity of 100 the text may take 98 characters, or 99 counting its final line feed;
  // the NUL has the last byte.
  const int64_t text_limit = static_cast<int64_t>(capacity) - 2 + (ends_in_line_feed ? 1 : 0);

  std::string replaced;
  int replaced_count = 0;
  try {
    replaced.reserve(static_cast<size_t>(capacity));
    int64_t new_length = old_length;
    int32_t position = 0;
    while (position < old_length) {
      const NcTextReplacement* pair = first_matching_pair(line, old_length, position);
      if (!pair) {
        replaced += line[position++];
        continue;
      }
      // `new_length` is the length of the whole line, unscanned rest included, so the limit holds
      // for the finished line.
      const int64_t grown = new_length + static_cast<int64_t>(pair->replacement.size()) -
                            static_cast<int64_t>(pair->pattern.size());
      if (grown > text_limit) break;  // the rest stays as it is
      new_length = grown;
      replaced += pair->replacement;
      replaced_count++;
      position += static_cast<int32_t>(pair->pattern.size());
      // The character after a match is copied untested: with A replaced by B, "AAA" becomes "BAB"
      // and counts 2. This step also moves the scan on if a pattern is empty.
      if (position < old_length) replaced += line[position++];
    }
    // Adds what is left after a break; after a full scan it adds nothing.
    replaced.append(line + position, static_cast<size_t>(old_length - position));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (replaced_count == 0) return 0;
  // `line` is first written here, so running out of memory earlier leaves it whole.
  std::memcpy(line, replaced.data(), replaced.size());
  line[replaced.size()] = '\0';
  *length = static_cast<int32_t>(replaced.size());
  return replaced_count;
}
