// The HEIDENHAIN program statements: BEGIN PGM, END PGM, CALL PGM, BLK FORM
// and TOOL CALL. Stateless; they write the run status, the call stack (by
// its owner's functions) and the tool words of the modal state.
//
// Each function takes the NC `line` and *position as the block scanner
// offers it and returns 1 when it took the statement (and moved *position
// past it or ended the scan), 0 when the text is not its statement (nothing
// changed).
#pragma once

#include <cstdint>

// BEGIN PGM (the start code counts as seen), END PGM (the end of the
// program, or the return from a called one), CALL PGM (the call of the file
// named by the rest of the line); each ends the scan. BLK: the rest of the
// line is skipped. Position on the statement's first letter.
int32_t scan_heidenhain_program_statement(const char* line, int32_t* position);

// TOOL CALL (position after the T): the T number, the DL, DR and S values
// of the rest of the line, then the tool selected as by a T word; the scan
// ends.
int32_t scan_heidenhain_tool_call(const char* line, int32_t* position);

// The DL, DR and S words of the rest of a TOOL CALL line from `position`:
// both deltas are cleared first; the first D followed by L gives DL, the
// first D followed by R gives DR (values as written), the first S the
// spindle speed. Never fails.
void parse_tool_call_deltas(const char* line, int32_t position);
