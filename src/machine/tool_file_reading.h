// What the readers of the tool files (tool table, arbor files, DXF profiles,
// STL tools) share: whole-line reading with the length cut, the completion of
// arbor file names with the tool table's folder, and the message for a name
// with a drive letter. Stateless.
#pragma once

#include <string>

#include "platform/line_reader.h"

// Reads the next line of `reader` into `buffer` (room for `limit` + 1
// characters): at most `limit` characters, the line end delivered as '\n',
// then a NUL. The rest of a longer line is read and dropped, so the line is
// cut at the limit (and then has no '\n').
// Returns the count of characters stored (> 0), or -1 at the end of the file
// or after a read error.
int read_cut_line(LineReader& reader, char* buffer, int limit);

// When `name` holds no folder separator ('\' or '/'), puts the folder of the
// tool table file `tool_table_name` (its path up to and including the last
// separator; nothing when it has none) in front of it. Returns the completed
// name, or `name` unchanged when it already has a folder. Throws
// std::bad_alloc when memory runs out (callers catch it).
std::string complete_arbor_file_name(const std::string& name, const std::string& tool_table_name);

// Shows the drive-letter message with `name` as its text when `name` starts
// with a drive letter (such a name cannot be opened here). Returns 1 when it
// did, else 0.
int report_drive_letter_name(const std::string& name);
