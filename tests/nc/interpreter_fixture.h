// The fixture of the interpreter tests: every record the interpreter reads or
// writes set back to its start value before and after each test, fakes of
// the frame, panel and status services that log their calls, and helpers
// that feed words and blocks. Owned by the test that uses it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/frame_services.h"
#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_status_services.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/plane_axes.h"
#include "nc/nc_block_scanner.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_finish_move.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_word_readers.h"

// The calls the fakes saw, one text per call: "work offset frame", "labels",
// "picked point", "work extent", "status bar", "menu checks".
inline std::vector<std::string> g_interpreter_calls;

inline int interpreter_calls(const std::string& text) {
  int count = 0;
  for (const std::string& call : g_interpreter_calls) count += call == text;
  return count;
}

inline const FrameServices kLoggingFrames = {
    nullptr,
    [] { g_interpreter_calls.push_back("work offset frame"); },
};

inline const PanelServices kLoggingPanels = {
    nullptr, nullptr, nullptr,
    [] { g_interpreter_calls.push_back("labels"); },
    nullptr,
    [] { g_interpreter_calls.push_back("picked point"); },
    [] { g_interpreter_calls.push_back("work extent"); },
    nullptr,
};

inline const ShellStatusServices kLoggingStatus = {
    [] { g_interpreter_calls.push_back("status bar"); },
    [] { g_interpreter_calls.push_back("menu checks"); },
};

class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_records();
    install_frame_services(&kLoggingFrames);
    install_panel_services(&kLoggingPanels);
    install_shell_status_services(&kLoggingStatus);
  }

  void TearDown() override {
    install_frame_services(nullptr);
    install_panel_services(nullptr);
    install_shell_status_services(nullptr);
    install_nc_interpreter_hooks(nullptr);
    reset_records();
  }

  static void reset_records() {
    restore_controller_settings_defaults();
    reset_nc_records();
    reset_offset_memories();
    reset_machine_definition();
    g_define_settings = DefineSettings{};
    g_tool_solid_mesh.gauge_length = 0.0;
    g_tool_solid_mesh.top_height = 0.0;
    g_current_tool.shift = 0.0f;
    g_current_tool.shape.diameter = 0.0f;
    g_tool_table.current_pot = 1;
    g_nc_consumer_positions = NcConsumerPositions{};
    double zero[kAxisCount] = {};
    set_program_position(zero);
    set_machine_position(zero);
    double axis[3] = {0.0, 0.0, 1.0};
    set_tool_pose(zero, axis);
    g_simulation_run_state.run_mode = kRunModeIdle;
    g_simulation_run_state.block_held = 0;
    g_run_stop_flags.stop_request = 0;
    g_run_stop_flags.stop_once_more = 0;
    g_run_stop_flags.display_off = 0;
    reset_run_watch_flags();
    clear_nc_run_status();
    clear_nc_move_queues();
    reset_nc_scan_state();
    derive_plane_axis_mapping();
    update_plane_axes();
    for (int list = 0; list < kSceneDisplayListCount; list++) take_scene_display_list_mark(list);
    g_interpreter_calls.clear();
  }

};

// Interprets one block as the motion sequencer does for a block that makes
// one move: the move-valid flag cleared, the block scanned, the move
// finished.
inline void block(const std::string& text) {
  static std::string line;
  line = text + "\n";
  g_nc_move.move_valid = 0;
  interpret_nc_block(line.c_str());
  finish_block_position();
}

// Calls `handler` on `value`, the text after a word's letter, and returns
// the position it left.
template <typename Handler>
int32_t word(Handler handler, const std::string& value) {
  static std::string text;
  text = value + "\n";
  int32_t position = 0;
  handler(text.c_str(), &position);
  return position;
}
