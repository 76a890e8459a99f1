// The system's file opener: fopen for names as they come from definition
// files, NC programs, settings and macros. Stateless; the caller owns the
// stream it gets and closes it with fclose.
#pragma once

#include <cstdio>

// Opens the file that `path` names (resolved as resolve_file_path does: '\'
// as separator, case-insensitive fallback) with the fopen `mode` ("r", "rb",
// "w", "ab", ...). For a name that does not exist yet, the writing modes
// create it under the resolved folders.
// Returns the open stream, or nullptr when the file cannot be opened: no such
// file for reading, a folder, a drive letter, a null argument, or fopen's own
// failures (errno then tells which).
std::FILE* open_file(const char* path, const char* mode);
