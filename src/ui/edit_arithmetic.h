// The one-operation arithmetic that the work coordinate fields accept when
// they are left: "10+2.5", "-5+3", "5*-3", "100-0.5". Stateless.
#pragma once

#include <string_view>

// Evaluates `text` into *value: the number at its start (read as a number
// field), then, from the character after the first of "1234567890-.\n",
// the first of "-+*/" and the number after it, applied to the value ("/" by
// 0 leaves the value). "1+2*3" gives 3, "1.5e+2" gives 152, "7" gives 7.
// Returns 1 when an operation was applied, else 0; *value is always set.
int parse_edit_arithmetic(std::string_view text, double* value);
