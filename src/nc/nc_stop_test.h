// The stop test of a run: whether the run is to stop before a block, by the
// pending stop request and the controller's "STOP OPTION". Stateless; reads
// the run's stop flags and clears the stop-once-more flag.
#pragma once

#include <cstdint>

// Returns 1 when the run is to stop before the block `line`
// (NUL-terminated): when the stop-once-more flag (cleared here) or a stop
// request is set; else by the stop mode: NORMAL when the last M word of the
// line is M0 (comments skipped, under SIEMENS and HEIDENHAIN the walk ends
// at ';', HEIDENHAIN reads only M words whose first digit is 0), M01 when it
// is M0 or M1 (HEIDENHAIN: first digit 0 or 1), SINGLE at every block,
// DEFINE when a STOP CHARACTER token occurs anywhere in the line. NORMAL,
// M01 and DEFINE never stop with a reader plug-in active. Otherwise 0.
int32_t is_program_stop_block(const char* line);
