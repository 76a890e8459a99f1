// The number fields of every dialog: what a field's text reads as when OK is
// pressed and how a value is written into a field, both independent of the
// C locale. Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A field's read buffer: 24 characters and the terminator. Text past the
// 24th character is not read.
inline constexpr int kNumberFieldBufferSize = 25;

// Reads a number field's text as the dialogs do: its first 24 characters,
// then leading white space, an optional sign, digits with one decimal point,
// an optional exponent; reading stops at the first other character. Text
// without a number (empty, "abc", "inf", "nan") reads as 0, "0x10" as 0 and
// "  12.5abc" as 12.5. Never fails.
double read_number_field(std::string_view text);

// Reads an integer field (pen numbers, counts) the same way: its first 24
// characters, white space, an optional sign, digits; "12.7" reads 12, no
// number reads 0, values beyond 32 bits give the nearest end. Never fails.
int32_t read_integer_field(std::string_view text);

// Writes `value` into a field's text with the dialog's printf-style format
// (for example "%8.3f" or "%5.3f"), with "." whatever the C locale is.
// Never fails.
std::string write_number_field(std::string_view format, double value);
