// The value forms of the controller definition file's key lines: case-free
// prefix tests, word values, character values and texts, on NUL-terminated
// lines. Stateless.
#pragma once

#include <cstdint>
#include <initializer_list>

// True when the NUL-terminated `text` begins with `prefix`, ASCII letters
// compared without case (other bytes, Shift-JIS included, must be equal).
bool starts_with_case_free(const char* text, const char* prefix);

// The length of the NUL-terminated `line` as a position.
int32_t line_length(const char* line);

// The byte at `position` of `line`, or NUL when the position lies outside the
// line (before it or beyond its terminating NUL).
char char_at(const char* line, int32_t position);

// `position` brought into `line`: below 0 gives 0, beyond the terminating NUL
// gives the NUL's position.
int32_t clamp_position(const char* line, int32_t position);

// The position after skipping blanks and '=' from `position` (clamped first),
// where a word or character value starts.
int32_t value_start(const char* line, int32_t position);

// The index in `words` of the first word that is a case-free prefix of the
// text at `position`, or -1 when none is.
int match_word(const char* line, int32_t position, std::initializer_list<const char*> words);

// True when `c` ends the text of a line (NUL or the line end).
bool is_line_end(char c);

// Truncates `value` toward zero to an int32, with NaN giving 0 and values
// beyond the range giving INT32_MIN or INT32_MAX.
int32_t truncate_to_int32(double value);
