// The small helpers: one number into a bounded buffer, the file opener, and
// the path splitters with both separators.
#include "app/file_helpers.h"
#include "app/window_texts.h"
#include "shell_test_support.h"

namespace {

TEST(FileHelpersTest, FormatDoubleCutsToItsBuffer) {
  char buffer[16];
  EXPECT_EQ(format_double(buffer, sizeof buffer, "%5.1f", 12.345), 5);
  EXPECT_STREQ(buffer, " 12.3");
  char small[4];
  EXPECT_EQ(format_double(small, sizeof small, "%.3f", 1234.5), 3);
  EXPECT_STREQ(small, "123");
  EXPECT_EQ(format_double(nullptr, 4, "%f", 1.0), -1);
}

TEST(FileHelpersTest, PathSplittersTakeEitherSeparator) {
  EXPECT_EQ(path_file_name("C:\\nc\\part.NC", 1), "part.NC");
  EXPECT_EQ(path_file_name("/a/b/t.ttl", 0), "t");
  EXPECT_EQ(path_file_name("noext", 0), "noext");
  EXPECT_EQ(path_drive_and_dir("/a/b/t.ttl"), "/a/b/");
  EXPECT_EQ(path_drive_and_dir("dir\\x.mtl"), "dir\\");
  EXPECT_EQ(path_drive_and_dir("x.mtl"), "");
  EXPECT_EQ(open_file("/nonexistent/folder/file", "r"), nullptr);
}

}  // namespace
