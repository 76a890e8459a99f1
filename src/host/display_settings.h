// The display settings that the view and the shell both read: the colour of
// every display part with the group alphas, the float colour records the view
// draws with, the display switches, the view's start values and the movie
// settings. This file owns these globals; the settings reader fills them, the
// colour and display dialogs change them, the view reads them.
#pragma once

#include <cstdint>
#include <string>

// The entries of the colour table, in the order of the colour dialog.
enum ColourEntry : int32_t {
  kColourWork = 0,
  kColourPen1 = 1,  // pens 1 to 15 are kColourPen1 + n - 1
  kColourPen15 = 15,
  kColourPenki = 16,        // paint
  kColourBase = 17,         // the basic shape
  kColourTopPath = 18,      // tool path list 31
  kColourTopPath2 = 19,     // tool path list 32
  kColourConstruction = 20, // path construction points
  kColourToolTop = 21,
  kColourToolSide = 22,
  kColourArbor = 23,
  kColourHeadOneAxis = 24,  // "HEAD(*) COLOR"
  kColourHeadTwoAxis = 25,  // "HEAD(**) COLOR"
  kColourHead = 26,
  kColourHead1 = 27,
  kColourHead2 = 28,
  kColourTableOneAxis = 29, // "TABLE(*) COLOR"
  kColourTable = 30,
  kColourTable1 = 31,
  kColourTable2 = 32,
  kColourVice = 33,
  kColourBasic = 34,        // the basic models of the machine definition
  kColourBackground = 35,
  kColourEntryCount = 36
};

// A colour as 0x00BBGGRR (red in the low byte).
inline constexpr uint32_t make_colour(uint32_t red, uint32_t green, uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}

// One colour per entry and the four group alphas (each 0 to 1).
struct ColourTable {
  uint32_t colours[kColourEntryCount] = {
      make_colour(127, 127, 255), make_colour(0, 255, 0),     make_colour(255, 255, 0),
      make_colour(192, 192, 192), make_colour(191, 191, 0),   make_colour(191, 0, 191),
      make_colour(0, 191, 191),   make_colour(255, 0, 127),   make_colour(63, 63, 127),
      make_colour(0, 127, 0),     make_colour(127, 127, 0),   make_colour(95, 95, 95),
      make_colour(95, 95, 0),     make_colour(95, 0, 95),     make_colour(0, 95, 95),
      make_colour(127, 0, 63),    make_colour(255, 127, 0),   make_colour(128, 128, 0),
      make_colour(255, 0, 0),     make_colour(255, 128, 0),   make_colour(255, 255, 0),
      make_colour(255, 0, 128),   make_colour(128, 128, 192), make_colour(0, 128, 0),
      make_colour(113, 145, 113), make_colour(163, 195, 163), make_colour(63, 95, 63),
      make_colour(63, 127, 63),   make_colour(31, 63, 31),    make_colour(50, 178, 242),
      make_colour(0, 128, 192),   make_colour(127, 127, 127), make_colour(0, 63, 63),
      make_colour(127, 127, 63),  make_colour(64, 128, 128),  make_colour(0, 0, 0)};
  float work_alpha = 0.5f;     // "WORK ALPHA": work, pens, paint
  float base_alpha = 0.5f;     // "BASE ALPHA": the basic shape
  float tool_alpha = 0.5f;     // "TOOL ALPHA": tool top, tool side, arbor
  float machine_alpha = 0.5f;  // "MACHINE ALPHA": heads, tables, vice, basic models
  int32_t tool_top_colour_mode = 1;  // "TOOL-TOP COLOR MODE": 1 SPECIFIED, 0 PEN COLOR
};

// The float record of one colour that the view draws with.
struct GlColour {
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
};

struct GlColourTable {
  GlColour records[kColourEntryCount];
};

// Shown states: 0 hidden, 1 opaque, 2 translucent.
inline constexpr int32_t kShownOff = 0;
inline constexpr int32_t kShownOpaque = 1;
inline constexpr int32_t kShownTranslucent = 2;

struct DisplaySwitches {
  int32_t tool = kShownOpaque;     // "TOOL DISPLAY"
  int32_t machine = kShownOpaque;  // "MACHINE DISPLAY"
  int32_t work = kShownOpaque;     // "WORK DISPLAY"
  int32_t base = kShownOff;        // "BASE DISPLAY"
  int32_t rotation_centre = 0;     // "ROTATION CENTER DISPLAY": 1 ON
  int32_t construction_points = 0; // "CONSTRUCTION POINT": 1 ON
  int32_t basic_axis = 1;          // "BASIC AXIS": coordinate frames shown
  int32_t mesh_mode = 0;           // "MESH MODE": 1 YES
  int32_t tool_path = 0;           // the path display (command 32777)
  int32_t tool_path_without_rotary = 0;  // the path display of command 32778
};

// The view's start values and the mouse.
struct ViewSettingValues {
  double angle_a = 315.0;        // "ANGLE-A": azimuth, degrees
  double angle_b = 45.0;         // "ANGLE-B": elevation
  double angle_a_reset = 315.0;  // the values the reset key returns to
  double angle_b_reset = 45.0;
  double expand_rate = 5.0;      // "EXPAND RATE": factor of one zoom step
  int32_t perspective = 1;       // "PERSPECTIVE": 0 OFF
  int32_t fixed_centre = 0;      // "VIEW CENTER": 0 AUTO, 1 the point below
  double centre[3] = {0.0, 0.0, 0.0};
  int32_t full_view_work = 0;    // "FULL VIEW": 1 WORK, 0 ALL
  int32_t opengl_buffer = 2;     // "OPENGL BUFFER": 1 NOT SPECIFIED (single), 2 double
  int32_t move_switch_on_down = 0;  // "MOVE SWITCH": 1 RBUTTONDOWN, 0 RBUTTONCLICK
  int32_t wheel_zoom_reverse = 0;   // "WHEEL ZOOM": 1 REVERSE
};

// Section "Video".
struct VideoSettings {
  std::string folder;           // "Target_VIDEOdir"; the start folder by default
  int32_t name_after_nc = 0;    // "NAME MODE": 1 AUTO
  int32_t keep_dialog = 0;      // "LAP DIALOG": 1 YES
  int32_t recording_timing = 0; // the sum of the movie dialog's four timing flags; 0 off
  // A movie frame at every tool change, axis direction change, NC block and
  // view update (the movie dialog's four flags, 0/1 each).
  int32_t frame_timing[4] = {};
};

extern ColourTable g_colour_table;
extern GlColourTable g_gl_colour_table;
extern DisplaySwitches g_display_switches;
extern ViewSettingValues g_view_setting_values;
extern VideoSettings g_video_settings;

// The float record of `colour` (0x00BBGGRR, each byte divided by 255) with
// `alpha`. Never fails.
GlColour colorref_to_rgba(uint32_t colour, float alpha);

// Restores every global of this file to its default. Returns 1, or -1 when
// the movie folder text could not be allocated (it is then empty).
int reset_display_settings_to_defaults();
