// The NC file held in memory for "RUN TYPE" MEMORY: building the text buffer
// and its index of sub-programs by O number, and looking programs up. The
// records are the NC program store's `g_nc_program_index`; this file owns
// the note of what the index was built from (path, time, size, block-skip
// switches).
#pragma once

#include <cstdint>

// Rebuilds `g_nc_program_index` from the NC program file
// (`g_file_names.nc_program`) unless the index already holds that file as it
// is: the same path, last-write time and size, and the same block-skip
// switches (a stored file time of 0 always rebuilds). Every line, read in
// chunks as the file sources read it, is stored with the text replacements
// applied and one NUL after it. A sub-program starts at a line whose first
// letter, after a leading sequence number, is O with a number, outside the
// main program, and ends at its M99 (in the OSP dialect also RTS; in the
// HEIDENHAIN dialect M99 is no return): an M word whose number is exactly 99
// anywhere in the block, outside comments and not in a skipped line. M2 or
// M30 ends the main program; a sub-program that meets it before its return
// is not indexed. At most 1000 sub-programs are indexed; later ones are not.
// Also sets the sub-program directory from the NC path, and publishes the
// main program's line count as the block total of the progress
// (set_nc_memory_block_total; 0 whenever the index is left empty).
// Returns 1 when rebuilt; 0 when nothing was done (a reader plug-in is
// active, or the index is up to date); -1 when the file cannot be read; -2
// when memory runs out; -3 when the text would exceed 2 GiB. On failure the
// index is left empty (no text, no programs, file time 0).
int load_nc_program_text();

// The index in `g_nc_program_index` of the first sub-program with O number
// `number`; -1 when there is none (also when the index is empty).
int32_t find_subprogram_by_number(int32_t number);
