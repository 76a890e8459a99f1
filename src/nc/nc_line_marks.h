// The marks at the start and end of NC lines that decide how a line is
// taken: the block-skip mark, the start and end character ("EOR"), and the
// trailing blanks of a name. Stateless; reads the controller settings and
// the active reader plug-in.
#pragma once

#include <cstdint>

// 1 when the NUL-terminated `line` starts with a block-skip mark whose switch
// is on: '/' as the first character, then a digit 1 to 9 selects that switch
// and anything else switch 0 (so "/ X", "/0" and "/X" use switch 0). A mark
// after a blank or later in the block is no mark. 0 otherwise, also for a
// null `line`.
int is_block_skipped(const char* line);

// 1 when `line` is a start or end line: the "EOR" character is not a blank
// and it is the line's first character, or the first character is a blank
// and the second is the EOR character. 0 otherwise, always with a blank EOR
// (no start code) or while a reader plug-in is active, and for a null `line`.
int is_nc_start_end_line(const char* line);

// The position just past the last character before `position` in `text` that
// is neither a blank nor a tab; 0 when there is none. A `position` beyond the
// end of `text` counts as its end, a negative one as 0; a null `text` gives 0.
int32_t trim_trailing_blanks(int32_t position, const char* text);
