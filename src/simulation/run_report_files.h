// Pieces the run reports share: opening an output file with its folder made
// on demand, the position text of the current NC line, the step position text
// of the tool, and a report name made from the NC file's path. Stateless;
// reads the run status, the sub-program stack, the tool pose, the machine
// position and the controller's rotary letters.
#pragma once

#include <cstdio>
#include <string>

#include "platform/atomic_file.h"

// Starts the save of the output `path` in `save` (any save it had in
// progress is dropped): a temporary file beside `path` that starts as a copy
// of the old `path` when `append` is 1 and empty otherwise; `path` itself is
// replaced only by close_output_file. When that fails and `folder` is not
// empty, creates `folder` (one level) and tries once more. When it still
// fails and `show_error` is 1, shows the message "Write protect" (its
// Japanese twin in the Japanese interface) with `path` as caption.
// Returns 1 with save.file the stream to write, or -1 when the save cannot
// start (save.file nullptr, `path` untouched).
int open_output_file(AtomicFileWriter& save, int append, const char* path, const char* folder, int show_error);

// Ends the save in `save`: the temporary file is renamed over its target.
// Returns 1 when saved, 0 when no save was in progress, -1 when the save
// failed (the target keeps its old content). No save is in progress after.
int close_output_file(AtomicFileWriter& save);

// The position text of the current NC line: "%d:%s" with the main program's
// line counter and the line text, or, while a sub-program runs, "%s:%d:%s"
// with its name, its own line number and the text. The text keeps its own
// line end. Returns "" only when memory runs out.
std::string format_nc_position_text();

// The step position text "X%fY%fZ%f%c%f%c%f": the tool tip X, Y, Z (machine
// frame), the ROTARY1 CHAR letter and the rotary-1 machine angle, the
// ROTARY2 CHAR letter and the rotary-2 machine angle; six decimals, locale
// free. Returns "" only when memory runs out.
std::string format_step_position_text();

// `nc_path` with its extension (from the last '.' after the last separator,
// '\' or '/') replaced by `suffix`, or with `suffix` appended when the name
// has no extension: ("C:\nc\part.nc", "_warning.txt") gives
// "C:\nc\part_warning.txt". Returns "" only when memory runs out.
std::string replace_nc_extension(const std::string& nc_path, const char* suffix);

// Writes `text` to `stream`; nothing when either is null. Returns 1 when the
// whole text was written, 0 when nothing was to write, -1 on a write error.
int write_report_text(std::FILE* stream, const std::string& text);
