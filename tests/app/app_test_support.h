// The fixture of the shell tests: every settings record, the command-line
// request and the shell's own records at their defaults before and after
// each test, and a unique temporary folder as the current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/shell_records_reset.h"
#include "platform/temp_folder.h"

// The source folder of the tests (ctest runs them there).
inline std::string app_test_source_folder() { return std::string(ZELMOR_APP_TEST_FOLDER); }

class ShellRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_every_shell_record();
    ASSERT_TRUE(folder_.ok());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    reset_every_shell_record();
  }
  // A fixture file of tests/app/fixtures.
  static std::string fixture(const std::string& name) {
    return TempFolder::read(app_test_source_folder() + "/fixtures/" + name);
  }
  TempFolder folder_;
  std::filesystem::path previous_;
};
