// The main progress over the NC program as the run monitor shows it: refreshed
// and ended only while the progress counts the program's bytes or blocks,
// that is unless a reader plug-in without a block total delivers the program.
// This file owns the published block total of the NC program held in memory;
// the counters and the display are those of progress.h.
#pragma once

#include <cstdint>

// 1 when the main progress follows the NC program: the built-in reading, or a
// reader plug-in with a block total. 0 otherwise.
int nc_file_progress_shown();

// The progress kinds over the NC program: its bytes, the block total of a
// reader plug-in (one step per record read), and the block total of the main
// program held in memory (one step per main-program line read).
inline constexpr int32_t kNcProgressBytes = 0;
inline constexpr int32_t kNcProgressPluginBlocks = 2;
inline constexpr int32_t kNcProgressMemoryBlocks = 1000;

// Publishes the number of lines of the main program of the NC file held in
// memory, as the in-memory index counted them (the lines up to and including
// the one that ends the main program, each piece of an overlong line
// counting as a line reads it); 0 when no program is held in memory. A value
// below 0 is taken as 0. Set by the index build and its release, read by
// begin_progress_for_nc_file, from any thread. Never fails.
void set_nc_memory_block_total(int32_t blocks);

// The block total last published; 0 before any. Never fails.
int32_t nc_memory_block_total();

// Begins the main progress over the NC program (g_file_names.nc_program) with
// the caption's Japanese and English twins. With the built-in reading: the
// block total of the program held in memory (kind 1000) when one of at least
// one block is published, else its byte count (kind 0; a file that cannot be
// measured counts 1). The reader plug-in's block total (TOTALBLOCK; below 2
// counts 1) when a plug-in with that entry delivers the program. Nothing for
// a plug-in without it. Returns 1 when the progress began, 0 when not. Never
// fails.
int begin_progress_for_nc_file(const char* caption_japanese, const char* caption_english);

// Advances the main progress for one line of `length` bytes read from the
// main program: by one block while the progress counts the blocks of the
// program held in memory (kind 1000), else by the bytes. Never fails.
void add_nc_main_line_progress(int32_t length);

// update_progress_display(0) when nc_file_progress_shown(). Returns 1 when the
// display was asked, 0 when a plug-in without a block total is active
// (nothing done). Never fails.
int update_progress_if_no_plugin();

// end_progress() when nc_file_progress_shown(). Returns 1 when the progress
// was ended, 0 when a plug-in without a block total is active (nothing done).
// Never fails.
int end_progress_if_no_plugin();
