// The NC program source: opening and closing the main source, and reading
// the next NC line from the reader plug-in, the main file, a sub-program file
// or a sub-program in memory into the line buffer of `g_nc_run_status`,
// counted, followed by the editor, with the text replacements, the character
// check and block skip applied. The records are the NC program store's and
// the run status; this file holds no state of its own.
//
// A consumer's pass: with "RUN TYPE" MEMORY load_nc_program_text; the
// interpreter reset; open_nc_main_source (or, with a reader plug-in, the
// plug-in's start); read_nc_line through the motion sequencer until the end;
// close_nc_program_source.
#pragma once

#include <cstdint>

// Opens the NC program file (`g_file_names.nc_program`) for reading as the
// main file of the call stack and sets the sub-program directory to its
// drive and directory.
// Returns 1; 0 when a reader plug-in is active (nothing done: the plug-in
// is started instead); -1 when the file cannot be opened (the main file is
// then closed).
int open_nc_main_source();

// Ends a pass: with a reader plug-in its CLOSE entry; otherwise every
// sub-program file and the main file are closed and the stack emptied. The
// sub-program progress ends when a sub-program was still open; the depth is
// 0 afterwards. Never fails.
void close_nc_program_source();

// Delivers the next NC line in `g_nc_run_status` (line and line_length; the
// line ends in exactly one '\n').
// - When the block-held flag of the run state is set, it is cleared and the
//   line in the buffer is delivered again.
// - With a reader plug-in, the next path record is fetched instead (line and
//   block counters from its line number, else + 1).
// - From the text sources, lines that start with a block-skip mark whose
//   switch is on are read, counted and passed over (tested as read and again
//   after the text replacements, which apply to file lines; in-memory lines
//   had them at load). A line longer than 1022 characters arrives in chunks.
// Returns 1 when a line (or a plug-in record) was delivered. Returns 0 when
// none was: at the end of the main source (the program end is marked: G90,
// end state 1), when a sub-program's file or in-memory program ended (its
// level is popped; the caller's next line follows at the next call), or when
// the character check failed (NC error 4 or 5 recorded; the line is in the
// buffer with its line end).
int read_nc_line();

// The line counter of the level being read: the main program's, or the
// current sub-program's at call depth 1 to 4. Never fails.
int32_t current_call_level_line_number();
