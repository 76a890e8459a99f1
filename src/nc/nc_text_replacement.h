// The controller's text replacements (REPLACE pairs) applied to one NC line.
// Stateless; the pairs are the NC program store's `g_nc_text_replacements`.
#pragma once

#include <cstdint>

// Replaces the pattern occurrences in `line` (its first *length characters,
// NUL-terminated, inside a buffer of `capacity` bytes). The positions are
// scanned from the start; at each, the pairs are tried in table order and
// compared case-free (ASCII letters), the first that matches is replaced,
// and the scan goes on one character past the end of the match (the
// character right after a match never starts another). Every match is
// replaced; a match whose replacement would leave the line longer than
// `capacity` - 2 characters, not counting a final line feed, is not applied,
// nor is any after it, so that a line end and the NUL always fit.
// *length changes by the sum of (replacement length - pattern length).
// Returns the count of matches replaced; 0 when there are none, when the
// table is empty, when *length is outside 0 to `capacity` - 1, or when memory
// runs out (then the line and *length are unchanged).
int apply_nc_text_replacements(int32_t* length, char* line, int32_t capacity);
