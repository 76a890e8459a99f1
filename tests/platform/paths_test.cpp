// Tests of file name resolution (backslashes, case-insensitive fallback,
// drive letters) over a small folder tree, and of the name helpers.
#include "platform/paths.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

namespace {

// Each test gets its own new tree, removed again with the fixture. Mixed holds two names that
// differ only in case, so the temporary folder must lie on a case-sensitive file system; elsewhere
// the second write would replace the first file.
class ResolveFilePath : public ::testing::Test {
 protected:
  // The tree is made here and not in a constructor because a failed ASSERT in SetUp makes gtest
  // skip the test body.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    folder_.write("Data/NC/Part1.NC", "G0\n");
    folder_.write("Data/notes.txt", "n\n");
    folder_.write("Mixed/A.txt", "upper\n");
    folder_.write("Mixed/a.TXT", "lower\n");
    folder_.write("Data/\xC3\x84.txt", "umlaut\n");  // UTF-8 capital A with diaeresis
  }

  // Resolves `name` given relative to the tree; the out path is given back
  // relative to the tree as well.
  int resolve(const std::string& name, std::string* relative_out) {
    // This mark does not begin with the tree's path, so it reaches the caller unchanged if the
    // resolver never sets its out path.
    std::string out = "<unset>";
    std::string error;
    int code = resolve_file_path(folder_.path() + "/" + name, &out, &error);
    std::string prefix = folder_.path() + "/";
    *relative_out = out.compare(0, prefix.size(), prefix) == 0 ? out.substr(prefix.size()) : out;
    return code;
  }

  TempFolder folder_;
};

// The code is 1 when the name exists and 0 when it does not; the path is filled in both cases.
// Each part is matched on its own, exactly first and then without regard to ASCII case: in
// "DATA\\NONE\\X.nc" the folder Data is found, and the rest is kept as typed. For "Mixed/A.Txt"
// both files fit, and A.txt wins because 'A' (0x41) sorts before 'a' (0x61).
TEST_F(ResolveFilePath, FindsNamesExactlyOrIgnoringAsciiCase) {
  struct Case {
    const char* name;
    int code;
    const char* out;
  };
  const Case cases[] = {
      {"Data/NC/Part1.NC", 1, "Data/NC/Part1.NC"},
      {"data/nc/part1.nc", 1, "Data/NC/Part1.NC"},
      {"DATA\\NC\\PART1.NC", 1, "Data/NC/Part1.NC"},
      {"data\\NOTES.TXT", 1, "Data/notes.txt"},
      {"Data//nc/part1.nc", 1, "Data/NC/Part1.NC"},
      {"data/./nc/../NC/part1.nc", 1, "Data/./NC/../NC/Part1.NC"},
      {"data\\", 1, "Data/"},
      {"Mixed/a.TXT", 1, "Mixed/a.TXT"},  // exact match wins
      {"Mixed/A.Txt", 1, "Mixed/A.txt"},  // several variants: first in byte order
      {"Data/\xC3\x84.txt", 1, "Data/\xC3\x84.txt"},
      {"data/\xC3\xA4.TXT", 0, "Data/\xC3\xA4.TXT"},  // no case folding beyond ASCII
      // Missing names keep the folders found, so the file can be created there.
      {"data/nc/missing.nc", 0, "Data/NC/missing.nc"},
      {"DATA\\NONE\\X.nc", 0, "Data/NONE/X.nc"},
      {"data/notes.txt/x", 0, "Data/notes.txt/x"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(resolve(c.name, &out), c.code) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
}

// A letter followed by a colon is refused with or without a separator after it. The error repeats
// the name as given, with its backslashes unconverted.
TEST_F(ResolveFilePath, RefusesDriveLettersAndEmptyNamesWithAClearError) {
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"C:\\data\\a.nc", "drive letters are not supported: C:\\data\\a.nc"},
      {"d:a.nc", "drive letters are not supported: d:a.nc"},
      {"Z:/x", "drive letters are not supported: Z:/x"},
      {"", "empty file name"},
  };
  for (const Case& c : cases) {
    // A refusal must leave the out path alone, unlike a missing file, which still gets a path.
    std::string out = "kept";
    std::string error;
    EXPECT_EQ(resolve_file_path(c.name, &out, &error), -1) << c.name;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(out, "kept");
  }
  EXPECT_EQ(resolve_file_path("C:x", nullptr, nullptr), -1);  // the pointers are optional
  std::string out;
  EXPECT_EQ(resolve_file_path("1:x", &out, nullptr), 0);  // not a drive: an ordinary name
  EXPECT_EQ(out, "1:x");
}

TEST_F(ResolveFilePath, ResolvesRelativeNamesFromTheCurrentFolder) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The current folder belongs to the whole process. The results are therefore kept in variables
  // and checked only after the way back, since a failed ASSERT in between would leave later tests
  // in a folder that is about to be deleted.
  ASSERT_EQ(chdir(folder_.path().c_str()), 0);
  std::string out;
  int found = resolve_file_path("data\\nc\\PART1.nc", &out, nullptr);
  std::string missing_out;
  int missing = resolve_file_path("mixed\\new.txt", &missing_out, nullptr);
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(found, 1);
  // A relative name stays relative, with neither the current folder nor "./" put in front.
  EXPECT_EQ(out, "Data/NC/Part1.NC");
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(missing_out, "Mixed/new.txt");
}

// The folder part keeps its last separator, or the colon of a drive, so that plain concatenation
// gives back the path as it was. Unlike resolve_file_path, these helpers accept drive letters and
// leave backslashes as they are.
TEST(PathParts, SplitIntoFolderAndNameAndJoinBack) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"data/a.nc", "data/", "a.nc"},
      {"data\\sub\\a.nc", "data\\sub\\", "a.nc"},
      {"/a.nc", "/", "a.nc"},
      {"a.nc", "", "a.nc"},
      {"data/", "data/", ""},
      {"C:a.nc", "C:", "a.nc"},
      {"C:\\x\\a.nc", "C:\\x\\", "a.nc"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path_drive_and_dir(c.path), c.folder) << c.path;
    EXPECT_EQ(path_file_name(c.path), c.name) << c.path;
    EXPECT_EQ(path_drive_and_dir(c.path) + path_file_name(c.path), c.path);
  }
}

// A backslash at the end counts as a separator too. An empty folder gets none, as "/a.nc" would
// point to the root instead of the current folder.
TEST(PathParts, JoinAddsOneSeparatorOnlyWhenNeeded) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"data", "a.nc", "data/a.nc"},
      {"data/", "a.nc", "data/a.nc"},
      {"data\\", "a.nc", "data\\a.nc"},
      {"", "a.nc", "a.nc"},
      {"/", "a.nc", "/a.nc"},
  };
  for (const Case& c : cases) EXPECT_EQ(join_dir_and_file_name(c.folder, c.name), c.joined) << c.folder;
}

}  // namespace
