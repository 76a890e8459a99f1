// The text tests that the dialect statements share: case-free keywords at a
// position, blanks passed over, the end of the line, a keyword searched for
// in the rest of the line. Stateless.
#pragma once

#include <cstdint>

// The length of `keyword` (upper case) when the text of `line` at `position`
// starts with it in any letter case, else 0. A null line or keyword, or a
// negative position, gives 0.
int32_t dialect_keyword_at(const char* line, int32_t position, const char* keyword);

// The first index at or after `position` that is neither a blank nor a tab.
int32_t skip_dialect_blanks(const char* line, int32_t position);

// The index of the line end: the first line feed or the terminating NUL.
int32_t dialect_line_end(const char* line);

// The index of the first occurrence of `keyword` (upper case, matched in any
// letter case) at or after `position` and before the line end, or -1 when
// there is none.
int32_t find_dialect_keyword(const char* line, int32_t position, const char* keyword);
