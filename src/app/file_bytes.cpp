// Whole-file reads of the shell's small text files. Stateless.
#include "app/file_bytes.h"

#include <cstdio>
#include <new>

#include "platform/file_open.h"

// Collects the file in chunks of up to 4096 bytes and closes the stream on the one path that
// success, a read error and exhausted memory share.
int read_file_bytes(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::FILE* file = open_file(path.c_str(), "rb");
  if (!file) return 0;
  bool failed = false;
  try {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    failed = std::ferror(file) != 0;
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  std::fclose(file);
  if (!failed) return 1;
  bytes->clear();
  return -1;
}
