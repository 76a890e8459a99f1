// The controller's character check of NC lines ("CODE CHECK" with the
// "CHECK CHAR" text): invalid characters and double decimal points.
// Stateless apart from the NC error it records in the run status.
#pragma once

#include <cstdint>

// Checks the NUL-terminated `line` (up to two trailing carriage returns or
// line feeds are not part of it; an empty line passes). Text inside a comment
// '(' ... ')' is not checked, the ')' itself is. When the controller's CHECK
// CHAR text is not empty, a character that is neither a digit nor in that
// text is invalid (NC error 4). '#' and the letters A to Z start a new word,
// and a second '.' within one word is a double decimal point (NC error 5).
// Returns 1 when the line breaks the check: the error is recorded (unless an
// earlier one stands), the offending character and its 1-based column go to
// the run status and to *column (when not null). Returns 0 when the line
// passes (*column then 0) or `line` is null.
int check_nc_line_characters(const char* line, int32_t* column);
