// The records of the work commands that the dialogs fill and the commands
// read: the rotate, move, offset, XYZ cut and peel settings, the chosen work
// state, the swing and press of a loaded file, and the names the work file
// commands keep (the work folder of the last load, the load kind, the kind
// being read, the image base name). This file owns
// `g_work_edit_settings` and `g_work_command_names`.
#pragma once

#include <cstdint>
#include <string>

#include "work_model/box_cut.h"

struct WorkEditSettings {
  int32_t rotate_axis = 2;      // 0 X, 1 Y, 2 Z
  double rotate_angle = 0.0;    // degrees
  double move_vector[3] = {0.0, 0.0, 0.0};
  int32_t offset_mode = 1;      // 1 normal, 2 Z axis, 3 horizontal
  BoxCutRequest cut_request{};  // the XYZ cut dialog's box (the work's extent when it opens), faces and keep mode
  int32_t peel_pen_flags[16] = {};  // pens 1 to 15 chosen
  int32_t peel_pen = 0;         // 16: every pen
  int32_t chosen_work_state = 0;  // what the work state dialog chose
  // The swing of a loaded file: about rotate_axis through this centre by
  // rotate_angle, both kept at single precision.
  double swing_centre[3] = {0.0, 0.0, 0.0};
  // The press (reverse) of a loaded file: 1 X, 2 Y, and what it keeps.
  int32_t press_direction = 1;
  int32_t press_keep_paint = 0;
  int32_t press_keep_pen_colour = 0;
  int32_t press_keep_cut_direction_colour = 0;
};

// Work kinds of the load command.
inline constexpr int32_t kWorkKindDmf = 1;
inline constexpr int32_t kWorkKindStl = 2;
inline constexpr int32_t kWorkKindPluginFirst = 6;  // 6, 7, 8: work-loader plug-in 0, 1, 2
inline constexpr int32_t kWorkKindDme = 101;

struct WorkCommandNames {
  std::string work_folder;      // the folder of the last loaded work ("" : "Target_DMEdir")
  int32_t work_kind = 0;        // kind of the last load
  int32_t reading_kind = 0;     // kind of the file whose read settings dialog is open
  std::string image_base_name;  // SAVE_IMAGE's file name
};

extern WorkEditSettings g_work_edit_settings;
extern WorkCommandNames g_work_command_names;

// Restores both records. Never fails.
void reset_work_command_records();
