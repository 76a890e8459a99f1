// Safe replacement of a file through a temporary file in the same folder
// (mkstemp) and rename. The state of each save lives in its AtomicFileWriter;
// nothing here is global.
#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// Longest part of the target's name copied into the temporary name, so that
// the temporary name stays within the file system's name limit.
constexpr size_t kMaxTempNameStem = 200;
// The umask assumed when the process's own cannot be read.
constexpr mode_t kDefaultUmask = 022;

std::string describe_errno(const std::string& what, const std::string& path, int error_number) {
  return what + " " + path + ": " + std::strerror(error_number);
}

// The process's file creation mask, read without changing it (umask() itself
// can only be read by setting it, which would race with other threads).
mode_t current_umask() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return kDefaultUmask;
  char line[256];
  mode_t mask = kDefaultUmask;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "Umask:", 6) != 0) continue;
    mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
    break;
  }
  std::fclose(status);
  return mask;
}

// Gives the open temporary file the permission bits and owner of the existing
// target, or the bits a newly created file would get. Returns false (errno
// set) when the bits cannot be set; a refused change of owner is not an error.
bool copy_target_mode(int fd, const std::string& target) {
  struct stat target_status;
  if (stat(target.c_str(), &target_status) != 0) {
    return fchmod(fd, static_cast<mode_t>(0666) & ~current_umask()) == 0;
  }
  if (fchown(fd, target_status.st_uid, target_status.st_gid) != 0) {
    // Only the owner's and group's bits matter then; keep going.
  }
  return fchmod(fd, target_status.st_mode & 07777) == 0;
}

// The real file to replace: a link is followed, so that the file it points
// to is saved rather than the link replaced by a file.
std::string followed_target(const std::string& resolved) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(resolved, error))) return resolved;
  fs::path real = fs::canonical(resolved, error);
  if (error) return resolved;
  return real.string();
}

void clear_writer(AtomicFileWriter& writer) {
  writer.file = nullptr;
  writer.temp_path.clear();
  writer.target_path.clear();
}

// Removes the temporary file and records `message`; returns `code`.
int fail_commit(AtomicFileWriter& writer, int code, std::string message) {
  if (writer.file) std::fclose(writer.file);
  if (!writer.temp_path.empty()) unlink(writer.temp_path.c_str());
  clear_writer(writer);
  writer.error = std::move(message);
  return code;
}

int begin_in_memory(AtomicFileWriter& writer, const std::string& target) {
  std::string resolved;
  std::string error;
  if (resolve_file_path(target, &resolved, &error) < 0) {
    writer.error = error;
    return kAtomicWriteNotBegun;
  }
  resolved = followed_target(resolved);
  std::error_code status_error;
  if (fs::is_directory(resolved, status_error)) {
    writer.error = "cannot save over a folder: " + resolved;
    return kAtomicWriteNotBegun;
  }
  // Only a regular file is replaced: renaming over a device, a pipe or a
  // socket would destroy it rather than write to it.
  fs::file_status status = fs::status(resolved, status_error);
  if (!status_error && fs::exists(status) && !fs::is_regular_file(status)) {
    writer.error = "cannot save over something that is not a regular file: " + resolved;
    return kAtomicWriteNotBegun;
  }
  std::string name = path_file_name(resolved);
  if (name.empty()) {
    writer.error = "no file name: " + resolved;
    return kAtomicWriteNotBegun;
  }
  if (name.size() > kMaxTempNameStem) name.resize(kMaxTempNameStem);
  std::string pattern = path_drive_and_dir(resolved) + "." + name + ".tmp-XXXXXX";
  std::vector<char> temp_name(pattern.begin(), pattern.end());
  temp_name.push_back('\0');
  int fd = mkstemp(temp_name.data());
  if (fd < 0) {
    int error_number = errno;
    writer.error = describe_errno("cannot create a temporary file beside", resolved, error_number);
    return kAtomicWriteTempFailed;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    int error_number = errno;
    close(fd);
    unlink(temp_name.data());
    writer.error = describe_errno("cannot open a temporary file beside", resolved, error_number);
    return kAtomicWriteTempFailed;
  }
  writer.file = file;
  writer.temp_path = temp_name.data();
  writer.target_path = resolved;
  return 1;
}

// Copies the bytes of the target of `writer` into its temporary file.
// Returns true when done (nothing to copy when the target does not exist);
// false with writer.error set.
bool copy_old_target(AtomicFileWriter& writer) {
  std::FILE* old = std::fopen(writer.target_path.c_str(), "rb");
  if (!old) {
    if (errno == ENOENT) return true;
    const int error_number = errno;
    writer.error = describe_errno("cannot read", writer.target_path, error_number);
    return false;
  }
  char buffer[65536];
  bool copied = true;
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, old);
    if (got > 0 && std::fwrite(buffer, 1, got, writer.file) != got) copied = false;
    if (got < sizeof buffer || !copied) break;
  }
  if (std::ferror(old)) copied = false;
  std::fclose(old);
  if (!copied) writer.error = "cannot copy " + writer.target_path;
  return copied;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { abandon_atomic_write(*this); }

int begin_atomic_write(AtomicFileWriter& writer, const std::string& target) {
  abandon_atomic_write(writer);
  try {
    writer.error.clear();
    return begin_in_memory(writer, target);
  } catch (const std::bad_alloc&) {
    abandon_atomic_write(writer);
    writer.error.clear();
    return kAtomicWriteTempFailed;
  }
}

int begin_atomic_append(AtomicFileWriter& writer, const std::string& target) {
  const int begun = begin_atomic_write(writer, target);
  if (begun != 1) return begun;
  bool copied = false;
  try {
    copied = copy_old_target(writer);
  } catch (const std::bad_alloc&) {
    writer.error.clear();
  }
  if (copied) return 1;
  std::string message = std::move(writer.error);
  abandon_atomic_write(writer);
  writer.error = std::move(message);
  return kAtomicWriteWriteFailed;
}

int commit_atomic_write(AtomicFileWriter& writer) {
  try {
    if (!writer.file) {
      writer.error = "no save in progress";
      return kAtomicWriteNotBegun;
    }
    const std::string& temp = writer.temp_path;
    if (std::ferror(writer.file)) {
      return fail_commit(writer, kAtomicWriteWriteFailed, "cannot write " + temp);
    }
    if (std::fflush(writer.file) != 0) {
      int error_number = errno;
      return fail_commit(writer, kAtomicWriteWriteFailed, describe_errno("cannot write", temp, error_number));
    }
    int fd = fileno(writer.file);
    if (!copy_target_mode(fd, writer.target_path)) {
      int error_number = errno;
      return fail_commit(writer, kAtomicWriteWriteFailed,
                         describe_errno("cannot set the permissions of", temp, error_number));
    }
    if (fsync(fd) != 0) {
      int error_number = errno;
      return fail_commit(writer, kAtomicWriteWriteFailed, describe_errno("cannot write", temp, error_number));
    }
    std::FILE* file = writer.file;
    writer.file = nullptr;
    if (std::fclose(file) != 0) {
      int error_number = errno;
      return fail_commit(writer, kAtomicWriteCloseFailed, describe_errno("cannot close", temp, error_number));
    }
    if (std::rename(temp.c_str(), writer.target_path.c_str()) != 0) {
      int error_number = errno;
      return fail_commit(writer, kAtomicWriteRenameFailed,
                         describe_errno("cannot replace", writer.target_path, error_number));
    }
    clear_writer(writer);
    writer.error.clear();
    return 1;
  } catch (const std::bad_alloc&) {
    // Only an error text could not be made: the save still fails cleanly.
    return fail_commit(writer, kAtomicWriteWriteFailed, std::string());
  }
}

void abandon_atomic_write(AtomicFileWriter& writer) {
  if (writer.file) std::fclose(writer.file);
  if (!writer.temp_path.empty()) unlink(writer.temp_path.c_str());
  clear_writer(writer);
}
