// Reading a whole small text file (settings, colour and message files) into
// memory, so that its reader can work on a buffer. Stateless.
#pragma once

#include <string>

// Reads every byte of the file at `path` (resolved as open_file does) into
// *bytes. Returns 1; 0 when the file cannot be opened; -1 when a read failed
// or memory ran out. *bytes is empty unless 1 is returned.
int read_file_bytes(const std::string& path, std::string* bytes);
