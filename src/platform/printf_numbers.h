// printf-style number texts without the C locale: the formats of the dialogs'
// number fields and the panels' cells ("%8.3f", "\t\t%9.3f", "%ld: ") written
// with "." whatever LC_NUMERIC says. Stateless.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Writes `format` as printf(format, ...) would in the C locale, taking the
// conversions' arguments from `values` in order. Understood: "%%", and
// "%" [flags "-+ 0#"] [width] ["." precision] [length "h", "l", "ll", "z"]
// then "f"/"F" (fixed, the value as it is), "d"/"i" (the value truncated
// toward zero to a 64-bit integer; NaN gives 0, values beyond the range the
// nearest end) or "u" (as "d", negative values as 0). Widths and precisions
// above 1000 count as 1000, "*" is not understood. A conversion past the end
// of `values` takes 0; one that is not understood is copied as it stands.
// Never fails (returns "" only when memory runs out).
std::string format_printf_numbers(std::string_view format, std::initializer_list<double> values);
