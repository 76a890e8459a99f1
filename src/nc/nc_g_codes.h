// The G-code table of the block scanner: how a G word is read (decimal
// codes, the OSP aliases, the usage bytes) and what every known code sets up
// per dialect. Stateless; the effects are on the interpreter records and
// the scan state.
#pragma once

#include <cstdint>

// Reads the G word whose value starts at *position of `line` (after the
// letter) and applies it. The integer is read with read_int_word; a word
// ending in ".1", ".2", ".4", ".5" or ".9" is a decimal code, stored as 107
// (G7.1), 501 (G50.1), 511 (G51.1), 531 (G53.1) or 682 (G68.2) and otherwise
// as its integer. The stored code becomes the block G code and is marked as
// met in the block. A code the table does not know does nothing. Leaves
// *position after the word (or after what the code consumed); the codes that
// end the scan set the scan state's `scan_ended`.
void scan_g_word(const char* line, int32_t* position);
