// The number scanners of every definition-file reader: each finds the next
// number at or after a position in a text line and leaves the position on the
// number's first character, not behind it. Stateless; the position belongs to
// the caller.
#pragma once

#include <cstdint>

// The characters a number may start with for the scanners: the digits, the
// minus sign, the decimal point and the line end (which reads as 0). A plus
// sign, blanks, letters, '=', ',' and '(' are passed over.
inline constexpr char kNumberStartCharacters[] = "1234567890-.\n";

// All scanners below take `line`, a NUL-terminated text line, and the caller's
// index into it. An index that is negative or lies beyond the terminating NUL
// (and a null `line`) counts as "no number". None returns a status: a missing
// number and the number 0 look the same. A null `position` or `out` makes
// the call do nothing.

// Finds the first number-start character at or after *position. When found,
// sets *position to it and stores the decimal conversion of the text there
// (white space, sign, digits with one optional point, optional exponent; "-"
// before a letter, "." alone and the line end give 0). When none is found,
// stores 0 and leaves *position unchanged.
void scan_next_double(int32_t* position, const char* line, double* out);

// Finds the first ',' at or after *position. When found, sets *position to it
// and goes on as scan_next_double from there (so with no number after the
// ',' the position stays on it and 0 is stored). When no ',' follows, stores
// 0 and leaves *position unchanged.
void scan_double_after_comma(int32_t* position, const char* line, double* out);

// As scan_next_double, with the integer conversion: sign and the digits before
// any other character ("12.7" gives 12, ".5" and "1e3" give 0 and 1); values
// beyond the 32-bit range give INT32_MIN or INT32_MAX.
void scan_next_int(int32_t* position, const char* line, int32_t* out);

// As scan_double_after_comma, with the integer conversion of scan_next_int.
void scan_int_after_comma(int32_t* position, const char* line, int32_t* out);

// As scan_next_double, the result rounded to the nearest float (values beyond
// the float range give plus or minus infinity).
void scan_next_float(int32_t* position, const char* line, float* out);

// As scan_double_after_comma, the result rounded to float as above.
void scan_float_after_comma(int32_t* position, const char* line, float* out);

// Advances *position over every ' ' and '=' (tabs and other characters stop
// it). Leaves *position unchanged when it is out of range or already on
// another character.
void skip_blanks_and_equals(int32_t* position, const char* line);
