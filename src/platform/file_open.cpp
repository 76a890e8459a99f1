// fopen over resolved file names, refusing folders (which Linux would open
// for reading). Stateless.
#include "platform/file_open.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/paths.h"

std::FILE* open_file(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::FILE* file = nullptr;
  try {
    std::string resolved;
    // A name that is not found gives 0 and still yields a path, so only a negative result stops
    // here; that lets a writing mode create the file.
    if (resolve_file_path(path, &resolved, nullptr) < 0) {
      errno = EINVAL;
      return nullptr;
    }
    file = std::fopen(resolved.c_str(), mode);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return nullptr;
  }
  if (!file) return nullptr;
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    // Set after fclose, which may itself change errno.
    errno = EISDIR;
    return nullptr;
  }
  return file;
}
