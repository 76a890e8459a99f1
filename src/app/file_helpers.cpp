// format_double and open_file (see file_helpers.h).
#include "app/file_helpers.h"

#include <cstring>

// Wraps two C library calls so that a null buffer, path or mode gives a failure result.
int format_double(char* buffer, size_t size, const char* format, double value) {
  if (buffer == nullptr || size == 0) return -1;
  int n = std::snprintf(buffer, size, format, value);
  if (n < 0) {
    buffer[0] = '\0';
    return -1;
  }
  // snprintf returns the uncut length: 12 characters into size 8 give 12, while strlen gives 7.
  return static_cast<int>(std::strlen(buffer));
}

std::FILE* open_file(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return std::fopen(path, mode);
}
