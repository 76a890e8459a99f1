// The records of the shell that other subsystems and threads read: the
// preset-file request of the file commands, the initial control point and the
// run start positions, the NC selection state and the main window layout.
// This file owns these globals; the shell's commands and the main window
// write them, the run control, the view and the panels read them.
#pragma once

#include <atomic>
#include <cstdint>

// A caller that has put a file name in place sets `g_preset_file_request` to
// 1 and sends the file command; the command then skips its dialog, reads the
// file only when the value is exactly 1, and clears it.
extern std::atomic<int32_t> g_preset_file_request;

// 0 before an NC program was selected, 1 after the first selection, 2 after
// later ones.
extern std::atomic<int32_t> g_nc_selection_state;

// Five program coordinates (X, Y, Z and two rotary axes) and the machine
// coordinates made from them.
struct InitialControlPoint {
  double program[5] = {};
  double machine[5] = {};
};

// Where a run starts, partly restored at its end.
struct RunStartPositions {
  double program_position[5] = {};
  double machine_position[5] = {};
  double program_origin[3] = {};
  double tool_tip[3] = {};
  double tool_axis[3] = {0.0, 0.0, 1.0};
  int32_t work_coordinate_system = 1;
};

extern InitialControlPoint g_initial_control_point;
extern RunStartPositions g_run_start_positions;

// The main window's layout in pixels. The scene's axis indicator reads the
// scales; everything else is the main window's own.
struct MainWindowLayout {
  int32_t client[4] = {};  // left, top, right, bottom (bottom less the status bar)
  int32_t status_bar_height = 0;
  int32_t view[4] = {};    // the view area: left, top, right, bottom
  int32_t view_width = 0, view_height = 0;
  int32_t saved_view_width = 0, saved_view_height = 0;  // while minimised
  int32_t half_border = 0;
  int32_t frame_dx = 0, frame_dy = 0;
  int32_t command_bar_size[2] = {};
  int32_t tool_panel_size[2] = {};
  int32_t resize_settling = 0;
  uint32_t last_resize_tick = 0;
  // 7/H, 7/W, 8/W, 10/W, 8/H, 10/H, 60/W, 60/H, 80/W - 1, 80/H - 1.
  double axis_indicator_scales[10] = {};
  int32_t panel_font_height = 0;  // 0: chosen automatically
  int32_t created = 0;
  int32_t watcher_armed = 0;      // 0 not armed, 1 armed, 2 busy
  int32_t pump_during_model_operations = 0;
};

extern MainWindowLayout g_main_window_layout;

// Recomputes the axis indicator scales of g_main_window_layout for a view of
// `width` x `height` pixels (each below 1 counts as 1). Never fails.
void compute_axis_indicator_scales(int32_t width, int32_t height);

// Restores every global of this file to its default. Never fails.
void reset_shell_records();
