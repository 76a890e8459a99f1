// The SIEMENS CYCLE800 statement: its arguments read into the tilted plane's
// CYCLE800 record, and the plane defined or cancelled. Stateless; writes
// `g_tilted_plane_state` and the modal state.
#pragma once

#include <cstdint>

// Reads the arguments after "CYCLE800(" from `position` into the CYCLE800
// record: the carrier name is emptied first; ,"0" right after the
// parenthesis, a line end or ')' mean no mode. Otherwise the retract value,
// the quoted carrier name (at most 31 characters kept), the six decimal
// digits of the fourth argument (units first), the mode and, when the mode
// is not 0, the nine reals, the direction and the last integer. Each
// argument is the text up to the next ',' or ')'; an empty argument reads
// 0. Sets *end just past the closing ')' (or at the line end).
// Returns 1 with a mode, 0 without one.
int32_t parse_cycle800_arguments(const char* line, int32_t position, int32_t* end);

// CYCLE800( (position on the C): with a mode the block defines the plane
// (tilted kind 4, block code 682, state 1, frame flag 1, frames marked, axis
// labels during a run; the plane is built after the scan); without one it
// cancels it (block code 69, length state 0, state -1, kind 0). Returns 1
// when taken, 0 when the text is not CYCLE800( (nothing changed).
int32_t scan_siemens_cycle800(const char* line, int32_t* position);
