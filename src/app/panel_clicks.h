// Left presses on the information panel's cells, the right button, the
// wheel and the menu selection of the main window, without a toolkit. Each
// cell posts its command, switches a display mode, sets the stop mode,
// steers the run or starts a jog. This file owns `g_panel_modes`;
// user-interface thread only.
#pragma once

#include <cstdint>

// The panel's display switches that its cells flip (the panel draws by
// them).
struct PanelModes {
  int32_t coordinate_display = 0;  // 0, 1, 2
  int32_t measure_frame = 0;       // 0, 1
  int32_t extent_frame = 0;        // 0, 1
  int32_t locks[3] = {0, 0, 0};    // the picked point's X, Y and Z coordinate locks
  int32_t measured_points = 0;     // points measured so far (the locks need one)
};

extern PanelModes g_panel_modes;

// What the panel's presses need of later parts: the editor link and the
// sync plug-in's GET and PUT. Every member may be null (nothing is done).
struct PanelClickServices {
  void (*open_file_in_editor)(const char* editor, const char* file);
  void (*sync_get)();
  void (*sync_put)();
};

// Makes `services` the panel's services; nullptr removes them. Used in place.
void install_panel_click_services(const PanelClickServices* services);

// What a left press did.
inline constexpr int kPressNothing = 0;
inline constexpr int kPressPosted = 1;    // a command was posted
inline constexpr int kPressSwitched = 2;  // a display switch or the run was changed
inline constexpr int kPressJog = 3;       // a jog started (jog_click)

// A left press at (x, y) in client coordinates: the first cell of the panel
// that is hit acts, as the panel's table of cells says. Commands go out
// through the command poster (main_window_keys.h). Returns a kPress...
// value.
int handle_panel_left_press(int32_t x, int32_t y);

// The zoom steps of a wheel turn of `delta` (120 a notch): delta / 120 when
// beyond one notch, else +1 for a positive delta and -1 otherwise; reversed
// when `reverse` is 1.
int32_t wheel_zoom_steps(int32_t delta, int32_t reverse);

// Restores the switches and removes the services. Never fails.
void reset_panel_modes();
