// Shared by the tests of the tool shapes, tool table, arbor files, DXF
// profiles, current tool and tool solid: a temporary folder for the tool
// files, builders of small DXF texts, and a fresh start of the global state
// of the tool modules for every test. Owned by the test that derives from
// ToolTest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "host/tool_plugin_flags.h"
#include "machine/arbor_file.h"
#include "machine/current_tool.h"
#include "machine/imported_tool_mesh.h"
#include "machine/machine_definition.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "platform/numbers.h"
#include "platform/temp_folder.h"
#include "work_model/automatic_pitch.h"

// The messages shown while a test ran, as "caption | text".
inline std::vector<std::string>& tool_test_messages() {
  static std::vector<std::string> messages;
  return messages;
}

inline const MessageServices kToolTestMessageServices = {
    nullptr,
    [](const char* text, const char* caption) { tool_test_messages().push_back(std::string(caption) + " | " + text); },
};

// One DXF group pair per call, in the file's two-line form.
inline std::string dxf_group(int code, const std::string& value) {
  return std::to_string(code) + "\n" + value + "\n";
}

inline std::string dxf_number(double value) { return format_double_general(value, 17); }

// A LINE entity from (x1, y1) to (x2, y2), with a linetype name unless empty.
inline std::string dxf_line(double x1, double y1, double x2, double y2, const std::string& linetype = "") {
  std::string text = dxf_group(0, "LINE") + dxf_group(8, "0");
  if (!linetype.empty()) text += dxf_group(6, linetype);
  return text + dxf_group(10, dxf_number(x1)) + dxf_group(20, dxf_number(y1)) + dxf_group(30, "0") +
         dxf_group(11, dxf_number(x2)) + dxf_group(21, dxf_number(y2)) + dxf_group(31, "0");
}

// An ARC entity about (cx, cy), counter-clockwise from angle a0 to a1.
inline std::string dxf_arc(double cx, double cy, double radius, double a0, double a1,
                           const std::string& linetype = "") {
  std::string text = dxf_group(0, "ARC") + dxf_group(8, "0");
  if (!linetype.empty()) text += dxf_group(6, linetype);
  return text + dxf_group(10, dxf_number(cx)) + dxf_group(20, dxf_number(cy)) + dxf_group(30, "0") +
         dxf_group(40, dxf_number(radius)) + dxf_group(50, dxf_number(a0)) + dxf_group(51, dxf_number(a1));
}

// A whole file: a linetype table (CONTINUOUS and DASHED) and the entities.
inline std::string dxf_file(const std::string& entities) {
  return dxf_group(0, "SECTION") + dxf_group(2, "TABLES") + dxf_group(0, "TABLE") + dxf_group(2, "LTYPE") +
         dxf_group(70, "2") + dxf_group(0, "LTYPE") + dxf_group(2, "CONTINUOUS") + dxf_group(70, "0") +
         dxf_group(3, "Solid line") + dxf_group(72, "65") + dxf_group(73, "0") + dxf_group(40, "0.0") +
         dxf_group(0, "LTYPE") + dxf_group(2, "DASHED") + dxf_group(70, "0") + dxf_group(3, "__ __") +
         dxf_group(72, "65") + dxf_group(73, "2") + dxf_group(40, "0.75") + dxf_group(49, "0.5") +
         dxf_group(49, "-0.25") + dxf_group(0, "ENDTAB") + dxf_group(0, "ENDSEC") + dxf_group(0, "SECTION") +
         dxf_group(2, "ENTITIES") + entities + dxf_group(0, "ENDSEC") + dxf_group(0, "EOF");
}

// An ASCII STL text of one triangle with the given vertices.
inline std::string stl_triangle(const double v[9]) {
  std::string text = "solid t\n facet normal 0 0 1\n  outer loop\n";
  for (int k = 0; k < 3; k++) {
    text += "   vertex " + dxf_number(v[3 * k]) + " " + dxf_number(v[3 * k + 1]) + " " + dxf_number(v[3 * k + 2]) + "\n";
  }
  return text + "  endloop\n endfacet\nendsolid t\n";
}

class ToolTest : public ::testing::Test {
 protected:
  static constexpr int32_t kTestMaxMagazine = 20;

  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    reset_settings_values_to_defaults();
    restore_controller_settings_defaults();
    g_define_settings.max_magazine = kTestMaxMagazine;
    reset_machine_definition();
    g_pitch_settings = PitchSettings{};
    g_pitch_settings.work_pitch = 1.0;
    reset_nc_records();
    reset_offset_memories();
    g_startup_request = StartupRequest{};
    g_arbor_in_force = ArborRecord{};
    g_arbor_file_state = ArborFileState{};
    g_nccom_changed_tool_flag.store(0);
    g_temporary_tool_flag.store(0);
    g_current_tool = CurrentTool{};
    g_current_tool_geometry = CurrentToolGeometry{};
    reset_tool_solid_mesh();
    ASSERT_EQ(alloc_tool_table(), 1);
    ASSERT_EQ(allocate_tool_mesh_tables(), 1);
    tool_test_messages().clear();
    install_message_services(&kToolTestMessageServices);
  }

  void TearDown() override {
    install_message_services(nullptr);
    free_tool_table();
    free_tool_mesh_tables();
    g_file_names = FileNames{};
  }

  // Writes `text` as the tool table file and names it in the file names.
  std::string write_tool_table(const std::string& text, const std::string& name = "tools.ttl") {
    std::string path = folder_.write(name, text);
    g_file_names.tool_table = path;
    return path;
  }

  TempFolder folder_;
};
