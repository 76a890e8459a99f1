// Sub-program calls and returns on the call stack `g_nc_input_stack` (the NC
// program store owns the records; this file is the only one that pushes and
// pops levels). The block scanner triggers them from M98, M198, M99 and the
// dialect words CALL, RTS, CALL PGM and END PGM; the line reader pops a level
// whose source has ended. Every call is ignored at call depth 4.
#pragma once

#include <cstdint>
#include <string_view>

// M98 P `o_number` L `call_count` with "RUN TYPE" MEMORY (also OSP CALL O
// with MEMORY, once): pushes a level that reads the in-memory program with
// that O number `call_count` times over. Its name becomes "O%04d" of the
// number up to 999, else "O%d"; its line counter starts at the program's
// 0-based O line (so that after a read it is the line's number in the NC
// file); the sub-program base lines take the same value; the sub-program
// progress starts over the program's byte length (which its lines add as
// they are read).
// Returns 1 when pushed; 0 when nothing was done: no MEMORY run, depth 4, a
// negative number, no such program, or a call count below 1.
int push_nc_memory_subprogram(int32_t o_number, int32_t call_count = 1);

// M98 <name>, OSP CALL without MEMORY, HEIDENHAIN CALL PGM: opens the file
// `name` (1 to 31 characters; '\' counts as '/', the letter case is found as
// on Windows) in the sub-program directory and pushes a level that reads it:
// line counter 0, base lines 0, the sub-program progress started with the
// composed path, which stays in the stack.
// Returns 1 when pushed; 0 when nothing was done: depth 4, an empty name or
// one of more than 31 characters, or a file that cannot be opened; -1 when
// memory runs out (nothing pushed).
int push_nc_file_subprogram(std::string_view name);

// M198 P `number`: pushes the file "O%d" of the number, or, when that cannot
// be opened and the number is below 1000, the file "O%04d".
// Returns 1 when pushed; 0 when nothing was done (depth 4, a negative number,
// neither file opened); -1 when memory runs out.
int push_nc_numbered_file_subprogram(int32_t number);

// M99 and OSP RTS (`jump_editor` 1), HEIDENHAIN END PGM inside a call
// (`jump_editor` 0): returns from the current sub-program. Depth - 1; the
// sub-program line number shown becomes the line counter of the main program
// (depth 0) or of the level now current; with `jump_editor` 1 while a run is
// active, the editor is linked and follows jumps, and the level now current
// is the main program or in memory, the editor jumps to that line. The popped
// level's file is closed; at depth 0 the sub-program progress ends.
// An in-memory level with passes left is not popped but starts its next
// pass: it reads again from its O line (read position 0, line counter and
// base lines at the O line, so the editor jumps there at the next read), one
// pass fewer left, the sub-program progress started again; the depth stays.
// Returns 1 when popped or started again; 0 at depth 0 (nothing done).
int pop_nc_subprogram(int32_t jump_editor);

// The source of the current sub-program level has ended (its file, or its
// in-memory program's byte length): the level is emptied and its file
// closed, depth - 1, and at depth 0 the sub-program progress ends; an
// in-memory level with passes left starts its next pass instead, as
// pop_nc_subprogram does.
// Returns 1; 0 at depth 0 (nothing done).
int end_nc_subprogram_level();

// Empties the call stack: every level's file closed and its fields cleared,
// depth 0, the shown line and base lines 0. The main file, the sub-program
// directory and the progress are left alone. Never fails.
void empty_nc_input_stack();

// The name in `text` that starts with '<': the characters up to the next '>'.
// Empty when `text` does not start with '<' or has no '>' after it.
std::string_view bracketed_program_name(std::string_view text);

// The name that fills the rest of a line: `text` after leading blanks and
// tabs, up to the line end ('\n', '\r' or NUL), without trailing blanks and
// tabs. Empty when nothing is left.
std::string_view rest_of_line_program_name(std::string_view text);
