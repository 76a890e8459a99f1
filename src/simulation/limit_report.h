// The feed-limit report of a run: "limitp.txt" for a LIMIT P tool,
// "limitsp.txt" for a LIMITS P tool, its lines, and its closing at the end of
// a run. The stream, its kind and line count live in
// `g_simulation_output_files` (host); the worker opens and writes, the run
// monitor closes after the worker has ended. Stateless otherwise.
#pragma once

#include <cstdint>

inline constexpr const char* kLimitpFileName = "limitp.txt";
inline constexpr const char* kLimitspFileName = "limitsp.txt";

// Tags that end a limit line; the selector that the worker resets before
// every block picks one, and nothing sets it, so lines end "(A)\n".
inline constexpr int32_t kLimitTagNone = 0;
inline constexpr int32_t kLimitTagV = 1;
inline constexpr int32_t kLimitTagU = 2;
inline constexpr int32_t kLimitTagD = 3;

// Opens the limit file for pot `pot` by its feed-limit mode: LIMIT P (11)
// creates "limitp.txt" (kind 1), LIMITS P (12) "limitsp.txt" (kind 2); the
// line count becomes 0. A limit file still open is closed first.
// Returns 1 when a file was opened; 0 for a pot of another mode or outside
// the table (nothing changed); -1 when the file cannot be created (the kind
// is set, no stream: lines are then skipped).
int open_limit_file(int32_t pot);

// Writes one limit line for the current step, `value` being the removal area
// (LIMIT P) or rate (LIMITS P): "%d:" with the main line counter, or
// "%s:%d:" with the sub-program's name and line, then the step position text,
// ":%f" and the tag of `tag_selector` ("(V)\n", "(U)\n", "(D)\n", else
// "(A)\n"); opens the file for the current pot first when none is open.
// Increments the line count for a written line only.
// Returns 1 when written, 0 when no file could be opened, -1 on a write
// error.
int write_limit_line(double value, int32_t tag_selector);

// The end of a run: closes the limit file and, when it has lines and a
// display exists outside log and batch mode, opens "limitp.txt" in the shell
// for kind 1, else "limitsp.txt" when the current pot's feed-limit mode is
// LIMITS P. Kind and count are reset. Returns 1 when a file was closed, 0
// when none was open, -1 when the close failed.
int close_limit_file();
