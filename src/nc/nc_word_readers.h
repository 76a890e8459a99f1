// The readers of an NC word's value: coordinates in input increments or as
// written, plain reals and integers, values with an implicit divisor, dwell
// times and parameter tokens. This file owns the decimal form record of the
// coordinate reader; the block scanner and the word handlers call them.
#pragma once

#include <cstdint>

// The longest value text a reader converts; a longer value text is cut to
// this many characters (the position still moves past the whole text).
inline constexpr int kMaxNcValueText = 79;

// Every reader takes the NUL-terminated NC `line` and the index `position`
// of the first character after the address letter (or statement word). The
// value text runs from there to the first letter (A to Z, a to z), '(' or
// line feed, or to the end of the line when there is none. A value that does
// not parse reads as 0 (an optional sign, digits, a point; the conversion
// stops at anything else). A null `line`, a negative position or one past the
// end reads 0 and leaves the position unchanged.

// The coordinate: under "DECIMAL POINT" NORMAL the number as written;
// otherwise a text with '.' as written and a text without '.' divided by
// "UNIT". Records the form seen (1 with a point, 0 without). Moves *position
// past the value text.
double read_coordinate_word(const char* line, int32_t* position);

// The number as written. Moves *position past the value text.
double read_real_word(const char* line, int32_t* position);

// The integer at the position: an optional sign and digits (a point and what
// follows are ignored); values beyond 32 bits are clamped. Moves *position to
// the next letter, '(' or line feed, or, when that character is at the
// position itself or there is none, to the end of the line.
int32_t read_int_word(const char* line, int32_t* position);

// With '.' as written, without '.' divided by `divisor` (a divisor of 0 counts
// as 1). The position is not moved: the scanner steps over the digits.
double read_real_word_implicit_div(const char* line, int32_t position, double divisor);

// As written when the text has '.' or the decimal-point mode is NORMAL;
// otherwise divided by 1000. The position is not moved.
double read_real_word_implicit_mm(const char* line, int32_t position);

// A time in seconds: with '.' as written, without '.' the integer is
// milliseconds (divided by 1000). The position is not moved.
double read_time_word_ms(const char* line, int32_t position);

// The number in the text up to the first blank or tab; when there is none, up
// to the first ';'; when there is none, up to the first letter, '(' or line
// feed; when there is none, the rest of the line. Moves *position past that
// text.
double read_parameter_token(const char* line, int32_t* position);

// The index just past the value text that starts at `position` (see above).
// Returns `position` itself for a null line or an out-of-range position.
int32_t nc_value_text_end(const char* line, int32_t position);

// The form the coordinate reader saw last (1 with a point, 0 without); the
// interpreter reset sets it from the decimal-point mode.
int32_t nc_coordinate_form();
void set_nc_coordinate_form(int32_t form);
