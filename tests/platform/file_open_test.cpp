// Tests of the system's file opener: resolved names for reading and writing,
// and the names it must refuse.
#include "platform/file_open.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "temp_folder.h"

namespace {

std::string read_stream(std::FILE* file) {
  std::string text;
  int c;
  while ((c = std::fgetc(file)) != EOF) text += static_cast<char>(c);
  return text;
}

TEST(OpenFile, ReadsWindowsStyleNamesAndCreatesUnderTheRealFolders) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("Programs/Part.NC", "G0 X1\n");

  std::FILE* file = open_file((folder.path() + "\\PROGRAMS\\part.nc").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(read_stream(file), "G0 X1\n");
  std::fclose(file);

  file = open_file((folder.path() + "/programs/New.nc").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("M30\n", file);
  std::fclose(file);
  EXPECT_EQ(TempFolder::read(folder / "Programs/New.nc"), "M30\n");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"Programs"});  // no "programs" folder made
}

TEST(OpenFile, ReturnsNullForWhatCannotBeOpened) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("Sub/a.txt", "a");
  EXPECT_EQ(open_file((folder / "missing.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(open_file((folder / "sub").c_str(), "r"), nullptr);  // a folder, even read-only
  EXPECT_EQ(open_file((folder / "Sub").c_str(), "w"), nullptr);
  EXPECT_EQ(open_file((folder / "none/new.txt").c_str(), "w"), nullptr);  // folders are not made
  EXPECT_EQ(open_file("C:\\a.txt", "r"), nullptr);
  EXPECT_EQ(open_file(nullptr, "r"), nullptr);
  EXPECT_EQ(open_file((folder / "Sub/a.txt").c_str(), nullptr), nullptr);
}

}  // namespace
