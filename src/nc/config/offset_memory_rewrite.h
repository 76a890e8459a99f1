// Saving the offset memories back into the MEMORY lines of the controller
// definition file: the D lines, the H lines or the work offset lines are
// replaced, dropped or appended, every other line stays byte for byte.
// Stateless apart from the controller file time it records.
#pragma once

#include <cstdio>
#include <string>

#include "nc/config/nc_records.h"

// Codes of the rewrites. On every failure the controller file is left as it
// was and the failure is shown through the message service.
inline constexpr int kOffsetRewriteUnreadable = -1;     // the controller file cannot be read
inline constexpr int kOffsetRewriteNewFileFailed = -2;  // "<name>.new" cannot be created
inline constexpr int kOffsetRewriteWriteFailed = -3;    // a write, the sync or the close failed
inline constexpr int kOffsetRewriteReplaceFailed = -4;  // the backup or the replacement failed
inline constexpr int kOffsetRewriteNoMemory = -5;

// Both rewrites run on the user-interface thread while no run changes the
// tables.

// Rewrites the D lines (`kind` 0) or the H lines (`kind` 1) of the controller
// file that the file names name (a link is followed to its file). Every
// "MEMORY D" (or H) line with a number 0 to 999 is replaced by the memory's
// entry of that number ("MEMORY D%02d= %f" under offset memory type A,
// "MEMORY D%02d= %f,%f" with the wear otherwise), or dropped when the entry
// is empty (value 0, and wear 0 too except under type A); the non-empty
// entries 1 to 999 that no line held are appended in increasing order. A
// replaced line keeps its line end; appended lines take the file's first line
// end (LF when it has none). The new file is written as "<name>.new", the
// previous file is kept as "<name>.bak" (an older backup is deleted first),
// and the new last-write time is recorded as the controller file time so that
// the change watcher does not read the file again.
// Returns 1; 0 when `kind` is neither 0 nor 1 (nothing done); a
// kOffsetRewrite... code on failure: the controller file and the recorded
// file time are then left as they were and no ".new" file is left behind (an
// older backup may already be gone).
int rewrite_tool_offset_memory(int kind);

// The same for the work offsets: "MEMORY WK n" lines take entry n, "MEMORY
// G5 n" lines entry n - 3, "MEMORY EXOFS" entry 0, each written with its
// value list and dropped when the entry's five values are 0. Appended: entry
// 0 as "MEMORY EXOFS= ", entries 1 to 6 as "MEMORY G5%d= " with the entry + 3
// in the FANUC-like dialect (product code 0) and as "MEMORY WK%d= " otherwise,
// entries 7 to 200 as "MEMORY WK%d= ". Returns as rewrite_tool_offset_memory.
int rewrite_work_offset_memory();

// The offset value list of five values: "(", each value as "%f" without its
// trailing zeros and trailing point ("1.25", "2", "-0"), separated by ",",
// then ")". Returns "" only when memory runs out.
std::string format_offset_values(const double values[kAxisCount]);

// Writes format_offset_values(values) and "\n" to `stream`.
// Returns 1, or -1 when the stream is null, the write fails or memory runs
// out.
int write_offset_values(std::FILE* stream, const double values[kAxisCount]);
