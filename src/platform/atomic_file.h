// Saving a file so that it is either wholly replaced or left as it was: the
// new content goes to a unique temporary file beside the target, which is
// renamed over the target only when every write, the flush and the close
// succeeded. Each AtomicFileWriter owns its temporary file and stream.
#pragma once

#include <cstdio>
#include <string>

// Codes of commit_atomic_write; begin_atomic_write uses -1 and the
// preparation codes.
constexpr int kAtomicWriteNotBegun = -1;    // no save in progress / bad target
constexpr int kAtomicWriteTempFailed = -2;  // the temporary file could not be made
constexpr int kAtomicWriteWriteFailed = -3; // a write, the flush or the sync failed
constexpr int kAtomicWriteCloseFailed = -4; // closing the temporary file failed
constexpr int kAtomicWriteRenameFailed = -5;// the rename over the target failed

// One save in progress. Move and copy are not allowed: the temporary file
// belongs to this record, which removes it unless the save was committed.
struct AtomicFileWriter {
  std::string target_path;  // the file to replace (or create)
  std::string temp_path;    // the temporary file beside it, "" when none
  std::FILE* file = nullptr;  // write the new content here
  std::string error;        // why the last begin or commit failed

  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();
};

// Starts saving `target` (resolved as resolve_file_path does; a missing file
// is created by the commit). Any save `writer` had in progress is abandoned
// first. On success writer.file is the stream to write the new content into;
// the target is not touched until commit_atomic_write.
// Returns 1; kAtomicWriteNotBegun when the name is invalid or names a folder,
// kAtomicWriteTempFailed when the temporary file cannot be created (missing
// or write-protected folder, no memory); writer.error then says why and no
// temporary file is left.
int begin_atomic_write(AtomicFileWriter& writer, const std::string& target);

// Starts a save that adds to `target`, as begin_atomic_write, and copies the
// target's present bytes (none when it does not exist) into the temporary
// file, so that what is written next follows them.
// Returns 1; the codes of begin_atomic_write, or kAtomicWriteWriteFailed when
// the old bytes cannot be read or copied (writer.error says why; no
// temporary file is left). The target is not touched.
int begin_atomic_append(AtomicFileWriter& writer, const std::string& target);

// Finishes the save: checks that every write succeeded, flushes, syncs and
// closes the temporary file, gives it the permission bits (and, where
// allowed, the owner) of the old target, or those fopen would give a new file,
// and renames it over the target.
// Returns 1 when the target now holds the new content; kAtomicWriteNotBegun
// when no save was in progress; kAtomicWriteWriteFailed,
// kAtomicWriteCloseFailed or kAtomicWriteRenameFailed on failure, with
// writer.error saying why. On failure the target is left as it was and the
// temporary file is removed. Either way the writer is finished afterwards.
int commit_atomic_write(AtomicFileWriter& writer);

// Drops the save in progress, if any: closes and removes the temporary file
// and leaves the target as it was. Done by the destructor as well.
void abandon_atomic_write(AtomicFileWriter& writer);
