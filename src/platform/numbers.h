// Locale-independent reading and writing of decimal numbers: the one helper
// pair that every file reader and writer of the system uses instead of the
// C library's locale-bound strtod, strtol and printf. Stateless.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the decimal number at the start of the NUL-terminated `text`, as C's
// strtod would in the C locale but decimal only: leading white space (' ',
// '\t', '\n', '\v', '\f', '\r'), an optional '+' or '-', digits with at most
// one decimal point (at least one digit in all), then an optional exponent
// ('e' or 'E', an optional sign, digits; an 'e' without digits after it is not
// part of the number). Hexadecimal, "inf" and "nan" are not numbers here.
// Returns the value, correctly rounded, and sets *consumed (when not null) to
// the count of characters used, white space included. A value too large for a
// double gives +HUGE_VAL or -HUGE_VAL, one too small gives 0 with its sign
// (the number's characters still count as consumed). No number (or a null
// `text`) returns 0 with *consumed 0.
double parse_double_prefix(const char* text, int* consumed);

// Reads the base-10 integer at the start of the NUL-terminated `text`, as C's
// strtol(text, end, 10) would: leading white space, an optional sign, digits;
// the first other character ends it ("12.7" gives 12; ".5" gives no number).
// Returns the value, clamped to INT32_MIN or INT32_MAX when out of range, and
// sets *consumed (when not null) to the count of characters used. No number
// (or a null `text`) returns 0 with *consumed 0.
int32_t parse_int_prefix(const char* text, int* consumed);

// True when the whole of `text`, apart from white space before and after, is
// one number in the form parse_double_prefix reads; the value goes to *out
// (when not null). Returns false and leaves *out unchanged otherwise (empty
// or blank text, trailing characters, no digits).
bool parse_double_exact(std::string_view text, double* out);

// Writes `value` in fixed notation with `decimals` digits after the point,
// exactly as printf("%.*f", decimals, value) in the C locale ("-0.50",
// "3", "1234.000"); a negative `decimals` means 6, as in printf, and more than
// 1100 are written as 1100 (a double has no digit beyond that). Non-finite
// values give "inf", "-inf" and "nan". Returns "" only when memory runs out.
std::string format_double(double value, int decimals);

// Writes `value` as printf("%.*g", significant, value) in the C locale would:
// `significant` digits (0 counts as 1, a negative count as 6, more than 800 as
// 800), trailing zeros removed, the exponent form ("1.5e+20") for very large
// or small values. Non-finite values give "inf", "-inf" and "nan". Returns ""
// only when memory runs out.
std::string format_double_general(double value, int significant);

// Rounds `value` to the nearest float as the hardware does, with values beyond
// the float range going to plus or minus infinity (a plain cast of such a
// value is undefined). NaN stays NaN. Inline: an STL export rounds some
// thirty values per facet.
inline float round_double_to_float(double value) {
  // Half a float unit in the last place above FLT_MAX: from there on the
  // nearest float is infinity (the tie goes to the even neighbour, 2^128).
  constexpr double float_overflow_threshold = static_cast<double>(FLT_MAX) + 0x1p103;
  if (value >= float_overflow_threshold) return HUGE_VALF;
  if (value <= -float_overflow_threshold) return -HUGE_VALF;
  return static_cast<float>(value);  // NaN stays NaN
}
