// The main job's generated sample data: the script's box work is byte for
// byte the .DME the program writes for the same box, and its NC program is
// the one shipped in data/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "work_files/dme_file.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

TEST(SampleDataTest, TheScriptsBoxWorkIsTheProgramsOwnDmeAndItsProgramIsShipped) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string data = app_test_source_folder() + "/../../data";
  const std::string command = "python3 " + data + "/make_sample_data.py " + folder.path();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  WorkModel box{};
  const double corners[6] = {0, 0, -30, 100, 80, 0};
  ASSERT_EQ(create_box_work_identity(&box, corners, 0.5), 1);
  std::vector<uint8_t> bytes;
  ByteSink sink;
  sink.memory = &bytes;
  ASSERT_EQ(write_dme_work(box, &sink, DmeWriteMode{}), 1);
  free_work_model(&box);
  const std::string script_box = TempFolder::read(folder / "box.dme");
  ASSERT_EQ(script_box.size(), bytes.size());
  EXPECT_TRUE(script_box == std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(TempFolder::read(folder / "part.nc"), TempFolder::read(data + "/part.nc"));
}

}  // namespace
