// The main progress over the NC program as the run monitor shows it: refreshed
// and ended only while the progress counts the program's bytes or blocks,
// that is unless a reader plug-in without a block total delivers the program.
// Stateless; the counters and the display are those of progress.h.
#pragma once

#include <cstdint>

// 1 when the main progress follows the NC program: the built-in reading, or a
// reader plug-in with a block total. 0 otherwise.
int nc_file_progress_shown();

// The progress kinds over the NC program: its bytes, and the block total of
// a reader plug-in (one step per record read).
inline constexpr int32_t kNcProgressBytes = 0;
inline constexpr int32_t kNcProgressPluginBlocks = 2;

// Begins the main progress over the NC program (g_file_names.nc_program) with
// the caption's Japanese and English twins: its byte count with the built-in
// reading (a file that cannot be measured counts 1); the reader plug-in's
// block total (TOTALBLOCK; below 2 counts 1) when a plug-in with that entry
// delivers the program. Nothing for a plug-in without it. Returns 1 when the
// progress began, 0 when not. Never fails.
int begin_progress_for_nc_file(const char* caption_japanese, const char* caption_english);

// update_progress_display(0) when nc_file_progress_shown(). Returns 1 when the
// display was asked, 0 when a plug-in without a block total is active
// (nothing done). Never fails.
int update_progress_if_no_plugin();

// end_progress() when nc_file_progress_shown(). Returns 1 when the progress
// was ended, 0 when a plug-in without a block total is active (nothing done).
// Never fails.
int end_progress_if_no_plugin();
