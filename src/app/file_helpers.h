// Two small helpers used across the shell: one double formatted with a
// printf-style format into a bounded buffer, and the file opener. Stateless.
#pragma once

#include <cstddef>
#include <cstdio>

// Formats `value` with `format` (one double conversion) into `buffer` of
// `size` bytes, cut to fit and always terminated when size is above 0.
// Returns the length written, or -1 when `buffer` is null or `size` is 0.
int format_double(char* buffer, size_t size, const char* format, double value);

// Opens `path` in `mode` ("r", "w", "a", "rb", ...). Returns the stream, or
// null when it cannot be opened (no message).
std::FILE* open_file(const char* path, const char* mode);
