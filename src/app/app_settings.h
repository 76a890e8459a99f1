// The settings that only the shell and the dialogs use: the work file
// dialogs' switches, the window placement of section "Save", the work
// placement points, the special tool dimensions and the other shell options.
// This file owns these globals; the settings reader fills them, the dialogs
// and the write-back at exit use them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Section "DMEdata" as far as the shell uses it.
struct DmeDataShellSettings {
  int32_t dme_select = 0;  // "DME SELECT": 1 shows the read-settings dialog for .DME
  int32_t dmf_select = 1;  // "DMF SELECT"
  int32_t stl_select = 1;  // "STL SELECT"
  int32_t stl_axis = 0;    // "STL AXIS" or the command line: 0 all, +-1 X, +-2 Y, +-3 Z
  int32_t rotation_coordinate = 0;  // "ROTATION COORDINATE": 1 WORK
};

// Section "Save": the window placement and what is saved at exit.
struct WindowStartupSettings {
  int32_t display = 1;         // "DISPLAY": 1 saved placement, also saved at exit
  int32_t save_work_colours = 1;     // "WORK COLOR"
  int32_t save_tool_colours = 1;     // "TOOL COLOR"
  int32_t save_machine_colours = 1;  // "MACHINE COLOR"
  int32_t save_line_colours = 1;     // "LINE COLOR": not 0 saves
  int32_t save_background = 1;       // "BACKGROUND"
  int32_t x = -1, y = -1, height = -1, width = -1;  // "X", "Y", "HEIGHT", "WIDE"
  int32_t show = 1;            // "SHOW": the show command
  int32_t command_bar = 0;     // "VIEW_P": the command menu bar shown
  int32_t tool_panel = 0;      // "VIEW_T": the tool display panel shown
};

// "NEW CONTROL POINT" and "NEW CONTROL POINTD" words.
inline constexpr int32_t kControlPointBoxTop = 0;
inline constexpr int32_t kControlPointCurrent = 1;
inline constexpr int32_t kControlPointSpecify = 2;

// Where the tool is put and the optimum work's margins.
struct WorkPlacementSettings {
  float work_margin[3] = {0.0f, 0.0f, 0.0f};     // "WORK MARGIN(X)" ...
  double control_point[5] = {0.0, 0.0, 200.0, 0.0, 0.0};  // "CONTROL POINT"
  int32_t control_point_machine = 0;             // an "M" in it: machine coordinates
  int32_t loaded_work_point = kControlPointCurrent;   // "NEW CONTROL POINTD"
  int32_t defined_work_point = kControlPointBoxTop;   // "NEW CONTROL POINT"
  double loaded_specified_point[3] = {0.0, 0.0, 100.0};   // "SPECIFIED POINTD"
  double defined_specified_point[3] = {0.0, 0.0, 100.0};  // "SPECIFIED POINT"
};

// Special tool dimensions of the tool parameter dialog.
struct SpecialToolWidths {
  float welding_height = 0.5f;  // "WELDING(HEIGHT)"
  float welding_width = 5.0f;   // "WELDING(WIDTH)"
  float grinder_depth = 1.0f;   // "GRINDER(DEPTH)"
  float grinder_width = 3.0f;   // "GRINDER(WIDTH)"
  float paper_depth = 0.1f;     // "PAPER(DEPTH)"
  float paper_width = 1.0f;     // "PAPER(WIDTH)"
  float brush_width = 1.0f;     // "BRUSH(WIDTH)"
  float hera_width = 1.0f;      // "HERA(WIDTH)"
};

// The remaining shell options.
struct ShellOptions {
  std::string progress_name;   // "PROGRESS NAME", at most 23 bytes
  std::vector<uint8_t> history_level_flags = std::vector<uint8_t>(2, 0);  // one per level ("UNDO" + 1)
};

extern DmeDataShellSettings g_dme_data_shell_settings;
extern WindowStartupSettings g_window_startup_settings;
extern WorkPlacementSettings g_work_placement_settings;
extern SpecialToolWidths g_special_tool_widths;
extern ShellOptions g_shell_options;

// Restores every global of this file to its default. Returns 1, or -1 when
// memory ran out (the texts and flags then may be empty).
int reset_app_settings_to_defaults();
