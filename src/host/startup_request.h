// What the command line asked of the start-up: which files it named, the
// automatic run, the work operations and save, the verify report and the
// window requests. This file owns `g_startup_request`; the shell's
// command-line parser fills it at start-up, the settings reader, the start-up
// job and the readers only read it (the settings reader clears the colour
// file flag once it has read that file).
#pragma once

#include <cstdint>

// Automatic-run states.
inline constexpr int32_t kAutoRunNone = 0;
inline constexpr int32_t kAutoRunSelect = 1;        // select the NC program
inline constexpr int32_t kAutoRunRealCut = 2;
inline constexpr int32_t kAutoRunSkipCut = 3;
inline constexpr int32_t kAutoRunResultCut = 4;     // cut and show the result
inline constexpr int32_t kAutoRunLoggedResult = 5;  // the same with the run log
inline constexpr int32_t kAutoRunSilent = 6;        // silent, with the run log

// Work definition kinds.
inline constexpr int32_t kWorkDefinitionFile = 0;
inline constexpr int32_t kWorkDefinitionBlock = 1;
inline constexpr int32_t kWorkDefinitionCylinder = 3;

// Save modes.
inline constexpr int32_t kSaveNone = 0;
inline constexpr int32_t kSaveDme = 1;
inline constexpr int32_t kSaveStlText = 2;
inline constexpr int32_t kSaveStlBinary = 3;
inline constexpr int32_t kSaveStlBinaryBigEndian = 4;

// Paint requests and the pen-peel value for every pen.
inline constexpr int32_t kPaintAll = 1;
inline constexpr int32_t kPaintStrip = 2;
inline constexpr int32_t kPeelAllPens = 16;

struct StartupRequest {
  // The tool number given on the command line; 0 or below: none. When it is
  // a pot of the table (1 to "MAX MAGAZINE") every tool table read makes it
  // the current and the initial pot; any other value is ignored there.
  int32_t start_pot = 0;
  // 1 once a name of that kind was taken; a later plain name of that kind is
  // then ignored.
  int32_t settings_given = 0;
  int32_t colour_file_given = 0;
  int32_t tool_table_given = 0;
  int32_t controller_given = 0;
  int32_t machine_given = 0;
  int32_t macro_given = 0;
  int32_t work_given = 0;
  int32_t nc_given = 0;
  int32_t basic_model_given = 0;
  // A block or cylinder work of -D (kWorkDefinition...); the settings key of
  // that kind is then not read. The definition itself goes to
  // g_initial_work_definition.
  int32_t work_definition_kind = kWorkDefinitionFile;
  int32_t save_mode = kSaveNone;
  int32_t export_coordinate_override = -1;  // -1 none, 0 machine, 1 work (next save only)
  // -S: the position itself goes to the program position.
  int32_t start_position_given = 0;
  int32_t start_position_machine = 0;  // 1: in machine coordinates
  // -P: the pitches; 0 when not given (their settings keys are then read).
  double work_pitch = 0.0;
  double move_pitch = 0.0;
  int32_t automatic_run = kAutoRunNone;
  int32_t select_only = 0;          // keep the work instead of the optimum work
  int32_t no_result_files = 0;      // the "n" of X3 and X4
  int32_t no_interference_list = 0; // the "n" of X5
  int32_t exit_code_on_abort = 0;   // X5, X6: an aborted run ends the program with its code
  int32_t verify_mode = 0;          // 0 none, 1 write the report, 5 and 6 the logged forms
  int32_t verify_after_cut = 0;
  // Work operations.
  int32_t move_request = 0;
  double move_delta[3] = {0.0, 0.0, 0.0};
  int32_t rotate_request = 0;
  int32_t rotate_axis = 0;  // 0 X, 1 Y, 2 Z
  double rotate_angle = 0.0;  // degrees
  int32_t paint_request = 0;  // kPaintAll or kPaintStrip
  int32_t peel_pen = 0;       // 1 to 15, kPeelAllPens
  int32_t difference_request = 0;  // its values went to g_difference_settings
  int32_t no_display = 0;
  int32_t minimised = 0;
  int32_t no_start_windows = 0;  // -N
  int32_t window_rectangle_given = 0;
  int32_t window_x = 0, window_y = 0, window_width = 0, window_height = 0;
  int32_t panel_font_height_given = 0;
  int32_t panel_font_height = 0;   // -F pixels; 0 chooses automatically
  int32_t ideal_processor = -1;    // -G; -1 none
  int32_t any_action = 0;          // a start-up job is needed
};

extern StartupRequest g_startup_request;
