// Shared by the tests of the machine library: a temporary folder for machine
// definition files, fakes of the host services that record their calls, and a
// fresh start of the global state for every test. Owned by the test that
// derives from MachineTest.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/frame_services.h"
#include "host/machine_reader_services.h"
#include "host/messages.h"
#include "host/panel_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/work_rotation.h"
#include "machine/interpolation.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/work_offset_frames.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "platform/temp_folder.h"

// Every call a fake service received, in order, as one line of text.
inline std::vector<std::string>& service_calls() {
  static std::vector<std::string> calls;
  return calls;
}

inline void record_call(const std::string& call) { service_calls().push_back(call); }

inline int count_calls(const std::string& call) {
  int count = 0;
  for (const std::string& c : service_calls()) count += c == call;
  return count;
}

inline const MachineReaderServices kFakeReaderServices = {
    [] { record_call("reset tool change sequence"); },
    [] { record_call("clear over-stroke axis"); },
    [] { record_call("free part models"); },
    [] { record_call("load part models"); },
    [] { record_call("view centre"); },
    [](const char* name) { record_call(std::string("sync name ") + name); },
};

inline const FrameServices kFakeFrameServices = {
    [] { record_call("common offset frame"); },
    [] { record_call("work offset frame"); },
};

inline const MessageServices kFakeMessageServices = {
    nullptr,
    [](const char* text, const char* caption) { record_call(std::string("message ") + caption + " | " + text); },
};

inline const PanelServices kFakePanelServices = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [] { record_call("axis label table"); },
};

// The messages among the recorded calls.
inline std::vector<std::string> recorded_messages() {
  std::vector<std::string> messages;
  for (const std::string& call : service_calls())
    if (call.rfind("message ", 0) == 0) messages.push_back(call);
  return messages;
}

// The state before any read: every record of the machine library and the
// controller values it reads, at their defaults.
inline void reset_machine_globals() {
  reset_machine_definition();
  reset_machine_part_models();
  restore_controller_settings_defaults();
  g_define_settings = DefineSettings{};
  reset_nc_records();
  reset_offset_memories();
  g_tool_vector_interpolation = ToolVectorInterpolation{};
  g_polar_angle_offset = 0.0;
  g_tool_solid_mesh.gauge_length = 0.0;
  g_work_rotation_angle.store(0.0);
  g_over_stroke_axis_letter.store(' ');
  const double zero[5] = {0, 0, 0, 0, 0};
  set_machine_position(zero);
  set_program_position(zero);
  refresh_rotary_angle_cache();
  for (int list = 0; list < kSceneDisplayListCount; list++) take_scene_display_list_mark(list);
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    reset_machine_globals();
    service_calls().clear();
    install_machine_reader_services(&kFakeReaderServices);
    install_frame_services(&kFakeFrameServices);
    install_message_services(&kFakeMessageServices);
    install_panel_services(&kFakePanelServices);
  }

  void TearDown() override {
    install_machine_reader_services(nullptr);
    install_frame_services(nullptr);
    install_message_services(nullptr);
    install_panel_services(nullptr);
    reset_machine_globals();
    g_file_names = FileNames{};
  }

  // Writes `content` as the machine file `name` in the temporary folder,
  // makes it the machine definition and reads it.
  int read_text(const std::string& content, int32_t reset_vices = 1, const std::string& name = "test.mtl") {
    return read_path(folder_.write(name, content), reset_vices);
  }

  int read_path(const std::string& path, int32_t reset_vices = 1) {
    g_file_names.machine_definition = path;
    return read_machine_definition(reset_vices);
  }

  // A fixture file of fixtures/, read where it lies.
  int read_fixture(const std::string& name) { return read_path("fixtures/" + name); }

  TempFolder folder_;
};

// Rodrigues' formula: v turned by `degrees` about the unit axis u, right-handed.
inline void rodrigues(const double* u, double degrees, const double* v, double* out) {
  double t = degrees * 3.141592653589793 / 180.0, c = std::cos(t), s = std::sin(t);
  double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  double turned[3];
  for (int i = 0; i < 3; i++) turned[i] = v[i] * c + cross[i] * s + u[i] * dot * (1.0 - c);
  for (int i = 0; i < 3; i++) out[i] = turned[i];
}
