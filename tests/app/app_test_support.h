// The fixture of the shell tests: every settings record, the command-line
// request and the shell's own records at their defaults before and after
// each test, and a unique temporary folder as the current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/colour_values.h"
#include "app/message_file.h"
#include "host/check_modes.h"
#include "host/display_settings.h"
#include "host/editor_link.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "platform/temp_folder.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"

inline void reset_every_shell_record() {
  reset_settings_values_to_defaults();
  reset_display_settings_to_defaults();
  reset_app_settings_to_defaults();
  reset_editor_link_to_defaults();
  reset_message_labels_to_defaults();
  g_startup_request = StartupRequest{};
  g_dialog_colour_set = DialogColourSet{};
  g_ui_language.store(kUiLanguageJapanese);
  g_work_file_settings = WorkFileSettings{};
  g_import_coordinate_override = ImportCoordinateOverride{};
  g_stl_import_transform = StlImportTransform{};
  g_scaling_mirror_state = ScalingMirrorState{};
  g_pitch_settings = PitchSettings{};
  for (auto& axis : g_program_position.axes) axis.store(0.0);
  free_tool_table();
}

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
