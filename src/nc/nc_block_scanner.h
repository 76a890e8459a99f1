// The block scanner: one NC line (or a reader plug-in's path record) turned
// into the modal state and the elementary move of the interpreter records,
// by the per-block clearing, the word loop with its order of tests, the
// configurable codes and comments, and the block geometry that follows.
// Stateless itself; the scan state is nc_scan_state.h's.
#pragma once

#include <cstdint>

// Interprets the block `line` (NUL-terminated, normally ending in one line
// feed, which is not scanned). The block entry copies the end of `NcMove` to
// its start. With a reader plug-in active the plug-in's last path record is
// the block instead (a tool change record only selects the tool). Under
// SIEMENS and HEIDENHAIN a ';' ends the block. Words that end the scan
// (sub-program calls and returns, M2 and M30 of a memory run, point lists,
// G65 to G67, the dialect statements that say so) leave the rest of the line
// unread. The block geometry follows the scan. No result: a value that does
// not parse reads 0 and a character that starts no word is skipped; NC
// errors 1 and 2 are recorded in the run status.
void interpret_nc_block(const char* line);
