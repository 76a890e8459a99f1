// Tests of saving over a file through a temporary file: the target is either
// wholly replaced or left as it was, and no temporary file stays behind.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using Names = std::vector<std::string>;

// Each test runs the writer in a temporary folder of its own and then checks three things: the
// return code, the bytes of the target, and the folder's list of entries, which would show a
// temporary file left behind. The normal path is begin or append, writing through the writer's
// stream, then commit; other tests break that path at one step or leave it by abandon or
// destruction. The permission helper keeps only the mode bits and gives 0 when the file cannot be
// examined, so a missing file cannot match the 0640 expected by its callers.
mode_t permission_bits(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

TEST(AtomicFileWriter, CommitReplacesTheContentAndKeepsThePermissions) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string target = folder.write("target.txt", "old content\n");
  // 0640 differs from the 0644 that a new file gets under the common mask 022, so the later check
  // can tell kept permissions from default ones.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);

  AtomicFileWriter writer;
  ASSERT_EQ(begin_atomic_write(writer, target), 1);
  ASSERT_NE(writer.file, nullptr);
  std::fputs("new\n", writer.file);
  EXPECT_EQ(TempFolder::read(target), "old content\n");  // untouched until the commit
  EXPECT_EQ(folder.entries().size(), 2u);                // the temporary file beside it
  EXPECT_EQ(commit_atomic_write(writer), 1);

  EXPECT_EQ(TempFolder::read(target), "new\n");
  EXPECT_EQ(permission_bits(target), 0640u);
  EXPECT_EQ(folder.entries(), Names{"target.txt"});
  EXPECT_EQ(writer.file, nullptr);
  // A commit ends the write, so a second one finds nothing begun and must not touch the target
  // again.
  EXPECT_EQ(commit_atomic_write(writer), kAtomicWriteNotBegun);  // finished
}

TEST(AtomicFileWriter, CreatesANewFileWithTheUsualPermissions) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // The mask belongs to the whole process. The results are therefore held in variables and
  // asserted only after the mask is restored, since a failed ASSERT returns at once and would
  // leave 027 set for later tests.
  mode_t previous_mask = umask(027);
  AtomicFileWriter writer;
  int begun = begin_atomic_write(writer, folder / "fresh.txt");
  if (begun == 1) std::fputs("x", writer.file);
  int committed = commit_atomic_write(writer);
  umask(previous_mask);
  ASSERT_EQ(begun, 1);
  ASSERT_EQ(committed, 1);
  EXPECT_EQ(TempFolder::read(folder / "fresh.txt"), "x");
  EXPECT_EQ(permission_bits(folder / "fresh.txt"), 0640u);  // 0666 less the mask
}

TEST(AtomicFileWriter, FindsTheTargetIgnoringCaseAndFollowsLinks) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string real = folder.write("Real.txt", "old");
  std::filesystem::create_symlink("Real.txt", folder / "link.txt");

  AtomicFileWriter writer;
  // Both the backslash and the upper-case name have to resolve to the existing Real.txt; otherwise
  // a second file would appear in the final list of entries.
  ASSERT_EQ(begin_atomic_write(writer, folder.path() + "\\REAL.TXT"), 1);
  std::fputs("by name", writer.file);
  ASSERT_EQ(commit_atomic_write(writer), 1);
  EXPECT_EQ(TempFolder::read(real), "by name");

  // Renaming onto the link's own name would turn it into a regular file and leave Real.txt with
  // its old text, so the replacement has to happen at the link's destination.
  ASSERT_EQ(begin_atomic_write(writer, folder / "link.txt"), 1);
  std::fputs("through the link", writer.file);
  ASSERT_EQ(commit_atomic_write(writer), 1);
  EXPECT_EQ(TempFolder::read(real), "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
  EXPECT_EQ(folder.entries(), (Names{"Real.txt", "link.txt"}));
}

// An append save starts from a copy of the old bytes (none for a new file)
// and leaves the target alone until the commit; an unreadable target stops it.
TEST(AtomicFileWriter, AppendStartsFromACopyOfTheOldBytes) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string old_bytes(100000, 'x');  // more than one copy buffer
  old_bytes += "end\n";
  std::string target = folder.write("report.txt", old_bytes);
  AtomicFileWriter writer;
  ASSERT_EQ(begin_atomic_append(writer, target), 1);
  std::fputs("more\n", writer.file);
  EXPECT_EQ(TempFolder::read(target), old_bytes);
  ASSERT_EQ(commit_atomic_write(writer), 1);
  EXPECT_EQ(TempFolder::read(target), old_bytes + "more\n");

  std::string fresh = folder / "fresh.txt";
  ASSERT_EQ(begin_atomic_append(writer, fresh), 1);
  std::fputs("first\n", writer.file);
  ASSERT_EQ(commit_atomic_write(writer), 1);
  EXPECT_EQ(TempFolder::read(fresh), "first\n");

  if (geteuid() != 0) {  // root reads whatever the bits say
    // Mode 0200 lets the owner write but not read, so the old bytes cannot be copied and the
    // append fails at begin, before the caller has a stream.
    ASSERT_EQ(chmod(target.c_str(), 0200), 0);
    EXPECT_EQ(begin_atomic_append(writer, target), kAtomicWriteWriteFailed);
    EXPECT_FALSE(writer.error.empty());
    EXPECT_EQ(writer.file, nullptr);
    chmod(target.c_str(), 0640);
  }
  EXPECT_EQ(folder.entries(), (Names{"fresh.txt", "report.txt"}));
}

TEST(AtomicFileWriter, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string target = folder.write("target.txt", "old content\n");
  AtomicFileWriter writer;
  ASSERT_EQ(begin_atomic_write(writer, target), 1);
  // The text is too short to fill the buffer, so this call succeeds and the failure can only
  // surface when the commit flushes.
  std::fputs("half of the new content", writer.file);  // still in the stream's buffer
  // The stream's descriptor now refuses writes, as a full disk would.
  int read_only = open("/dev/null", O_RDONLY);
  ASSERT_GE(read_only, 0);
  // dup2 puts the read-only descriptor under the number the stream already uses, so the stream
  // carries on unaware and its next write is refused. The temporary file keeps its name in the
  // folder and still has to be removed.
  ASSERT_GE(dup2(read_only, fileno(writer.file)), 0);
  close(read_only);

  EXPECT_EQ(commit_atomic_write(writer), kAtomicWriteWriteFailed);
  EXPECT_NE(writer.error.find("cannot write"), std::string::npos) << writer.error;
  EXPECT_EQ(TempFolder::read(target), "old content\n");
  EXPECT_EQ(folder.entries(), Names{"target.txt"});
}

TEST(AtomicFileWriter, FailedRenameLeavesTheTargetAndNoTemporary) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string target = folder.write("target.txt", "old content\n");
  AtomicFileWriter writer;
  ASSERT_EQ(begin_atomic_write(writer, target), 1);
  std::fputs("new", writer.file);
  // Between begin and commit the target became a folder that is not empty,
  // which no file can be renamed over.
  std::filesystem::remove(target);
  // The new text can still be written in full here; only the last step, putting it in the target's
  // place, fails, hence a code different from that of a failed write.
  folder.write("target.txt/inside.txt", "kept");

  EXPECT_EQ(commit_atomic_write(writer), kAtomicWriteRenameFailed);
  EXPECT_NE(writer.error.find("cannot replace"), std::string::npos) << writer.error;
  EXPECT_EQ(TempFolder::read(folder / "target.txt/inside.txt"), "kept");
  EXPECT_EQ(folder.entries(), Names{"target.txt"});
}

TEST(AtomicFileWriter, AbandonAndDestructorDropTheTemporary) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string target = folder.write("target.txt", "old");
  {
    // The inner scope makes the destructor run before the final checks. The same writer is begun
    // twice, which also shows that an abandoned writer can be used again.
    AtomicFileWriter writer;
    ASSERT_EQ(begin_atomic_write(writer, target), 1);
    std::fputs("dropped", writer.file);
    abandon_atomic_write(writer);
    EXPECT_EQ(writer.file, nullptr);
    EXPECT_EQ(folder.entries(), Names{"target.txt"});
    ASSERT_EQ(begin_atomic_write(writer, target), 1);
    std::fputs("dropped too", writer.file);
  }  // destroyed without a commit
  EXPECT_EQ(TempFolder::read(target), "old");
  EXPECT_EQ(folder.entries(), Names{"target.txt"});
}

TEST(AtomicFileWriter, RefusesTargetsItCannotSave) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("Sub/a.txt", "a");
  // A rename would silently put a regular file in the pipe's place, so the test ends by checking
  // that it is still a FIFO.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string target;
    int code;
    const char* error_start;
  };
  // The first case spells the folder "sub" although it was created as "Sub", so the refusal
  // depends on the lookup that ignores case.
  const Case cases[] = {
      {folder / "sub", kAtomicWriteNotBegun, "cannot save over a folder"},
      {"C:\\out.txt", kAtomicWriteNotBegun, "drive letters are not supported"},
      {"", kAtomicWriteNotBegun, "empty file name"},
      {folder / "missing/out.txt", kAtomicWriteTempFailed, "cannot create a temporary file beside"},
      {folder / "pipe", kAtomicWriteNotBegun, "cannot save over something that is not a regular file"},
  };
  for (const Case& c : cases) {
    // A new writer for each case keeps an error text from an earlier case from satisfying this
    // one.
    AtomicFileWriter writer;
    EXPECT_EQ(begin_atomic_write(writer, c.target), c.code) << c.target;
    // rfind from position 0 matches only at the start, so the message may go on with details such
    // as the path.
    EXPECT_EQ(writer.error.rfind(c.error_start, 0), 0u) << writer.error;
    EXPECT_EQ(writer.file, nullptr);
  }
  AtomicFileWriter never_begun;
  EXPECT_EQ(commit_atomic_write(never_begun), kAtomicWriteNotBegun);
  EXPECT_EQ(folder.entries(), (Names{"Sub", "pipe"}));
  struct stat pipe_status;
  ASSERT_EQ(stat((folder / "pipe").c_str(), &pipe_status), 0);
  EXPECT_TRUE(S_ISFIFO(pipe_status.st_mode));
}

}  // namespace
