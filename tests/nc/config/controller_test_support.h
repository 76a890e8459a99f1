// Shared by the tests of the controller definition, the offset memories and
// the NC program store: a temporary folder for controller files, fakes of the
// host services that record their calls, and a fresh start of the global
// state for every test. Owned by the test that derives from ControllerTest.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/frame_services.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "nc/config/controller_definition.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "platform/temp_folder.h"

// Every call a fake service received, in order, as one line of text.
inline std::vector<std::string>& service_calls() {
  static std::vector<std::string> calls;
  return calls;
}

inline const FrameServices kFakeFrameServices = {
    [] { service_calls().push_back("common offset frame"); },
    [] { service_calls().push_back("work offset frame"); },
};

inline const MessageServices kFakeMessageServices = {
    nullptr,
    [](const char* text, const char* caption) {
      service_calls().push_back(std::string("message ") + caption + " | " + text);
    },
};

// The messages among the recorded calls.
inline std::vector<std::string> recorded_messages() {
  std::vector<std::string> messages;
  for (const std::string& call : service_calls()) {
    if (call.rfind("message ", 0) == 0) messages.push_back(call);
  }
  return messages;
}

inline int64_t file_write_time(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return -1;
  return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    forget_everything_read();
    service_calls().clear();
    install_frame_services(&kFakeFrameServices);
    install_message_services(&kFakeMessageServices);
    take_scene_display_list_mark(kFramesDisplayList);
  }

  void TearDown() override {
    install_frame_services(nullptr);
    install_message_services(nullptr);
    forget_everything_read();
    g_file_names = FileNames{};
  }

  // The state before any controller read, kept values included.
  static void forget_everything_read() {
    restore_controller_settings_defaults();
    reset_offset_memories();
    reset_controller_file_state();
    reset_nc_records();
    free_nc_text_replacements();
    free_nc_memory_programs();
  }

  // Writes `content` as the controller file `name` in the temporary folder,
  // makes it the controller definition and reads it.
  int read_text(const std::string& content, const std::string& name = "test.ctl") {
    return read_path(folder_.write(name, content));
  }

  int read_path(const std::string& path) {
    g_file_names.controller_definition = path;
    return read_controller_definition();
  }

  // A fixture file of fixtures/, read where it lies.
  int read_fixture(const std::string& name) { return read_path("fixtures/" + name); }

  // A fixture file copied into the temporary folder (for tests that change
  // the file), made the controller definition and read.
  int read_fixture_copy(const std::string& name) { return read_text(TempFolder::read("fixtures/" + name), name); }

  TempFolder folder_;
};
