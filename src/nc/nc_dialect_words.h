// The entry of the dialect statements for the interpreter's
// `scan_dialect_word` hook: a word offered by the block scanner at one of
// the stages of NcDialectStage, dispatched by the stage and by the
// controller's dialect (HEIDENHAIN, SIEMENS, OSP, "TYPE" WIRE). Stateless.
#pragma once

#include <cstdint>

// Offers the text of `line` at *position (on the word's letter for the
// statement stage, after it otherwise) to the statements of the
// controller's dialect for `stage` (an NcDialectStage).
// Returns 1 when a statement took it (*position then lies past it, or the
// scan state says the scan ended), 0 when none did (nothing changed). A null
// line or position, a position beyond the line's end, or a stage that the
// dialect has no statement for gives 0.
int32_t scan_dialect_word(const char* line, int32_t* position, int32_t stage);
