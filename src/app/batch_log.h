// The run log "zelmor.log" of unattended runs and the opener of output files
// that creates a missing folder. This file owns the run log stream (`none`
// while closed); the cut command opens it in log mode, the start-up job and
// the macro runner close it.
#pragma once

#include <cstdio>
#include <string>

inline constexpr const char* kBatchLogFileName = "zelmor.log";

// Opens the run log ("Target_LOGdir" joined with "zelmor.log", or
// "zelmor.log" in the current directory) for appending; when its folder is
// missing, creates that one folder level and tries once more. While it is
// open, the run log text of the lower subsystems goes to it. Returns 1; 0
// when it could not be opened (the stream stays none; nothing is reported).
int open_batch_log();

// Writes the record head: the local time "YYYY/MM/DD hh:mm:ss", a full-width
// colon (U+FF1A) and `text` (normally the NC file path), as UTF-8 with every
// control character replaced by '?', and no line end. Nothing when the log
// is not open.
void write_batch_log_line(const char* text);

// Writes `text` as it stands (an alarm's "(%d) - " part, a record's line
// end). Nothing when the log is not open.
void write_batch_log_text(const char* text);

// Closes the run log; the stream is none afterwards. Safe when it is closed.
void close_batch_log();

// True while the run log is open.
bool batch_log_is_open();

// Opens `path` for appending (`append` 1) or rewriting (0). When its folder
// is missing and `folder` is not empty, creates `folder` (one level) and
// tries once more. When it still fails and `report` is 1, shows "Write
// protect" (Japanese by UiLanguage) with the path as caption.
// Returns the stream (the caller closes it), or nullptr.
std::FILE* open_output_file(int append, const std::string& path, const std::string& folder, int report);
