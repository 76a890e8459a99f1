// The main progress over the NC program as the run monitor shows it: refreshed
// and ended only while the progress counts the program's bytes or blocks,
// that is unless a reader plug-in without a block total delivers the program.
// Stateless; the counters and the display are those of progress.h.
#pragma once

// 1 when the main progress follows the NC program: the built-in reading, or a
// reader plug-in with a block total. 0 otherwise.
int nc_file_progress_shown();

// update_progress_display(0) when nc_file_progress_shown(). Returns 1 when the
// display was asked, 0 when a plug-in without a block total is active
// (nothing done). Never fails.
int update_progress_if_no_plugin();

// end_progress() when nc_file_progress_shown(). Returns 1 when the progress
// was ended, 0 when a plug-in without a block total is active (nothing done).
// Never fails.
int end_progress_if_no_plugin();
