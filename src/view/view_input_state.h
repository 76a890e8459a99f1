// The 3D view's mouse and key state: the mouse mode, the drag, the rubber
// band, the wheel settling, the flick spin, the redraw request and the view's
// three timers. Plain globals of the user-interface thread; this file owns
// `g_view_input_state`. The navigation, the mouse handlers and the key map
// change it, the view widget reads the timer and cursor requests.
#pragma once

#include <cstdint>

// Mouse modes (commands 248 to 261 and the drags).
inline constexpr int32_t kMouseMeasure = 1;
inline constexpr int32_t kMouseSound = 4;
inline constexpr int32_t kMouseShowBlock = 5;
inline constexpr int32_t kMouseTwoStateFirst = 8;
inline constexpr int32_t kMouseTwoStateSecond = 9;
inline constexpr int32_t kMouseRotate = 11;
inline constexpr int32_t kMouseZoom = 12;
inline constexpr int32_t kMousePan = 13;
inline constexpr int32_t kMousePen = 14;

// Cursor ids of the view (the program's cursor resources).
inline constexpr int32_t kViewCursorArrow = 0;
inline constexpr int32_t kViewCursorWait = 1;
inline constexpr int32_t kViewCursorRotate = 238;
inline constexpr int32_t kViewCursorZoom = 239;
inline constexpr int32_t kViewCursorPan = 240;
inline constexpr int32_t kViewCursorBandFirst = 241;  // 241 to 244 the band's four corners
inline constexpr int32_t kViewCursorRubberBand = 245;
inline constexpr int32_t kViewCursorModeFirst = 246;  // + mode - 1 for the click modes 1 to 9
inline constexpr int32_t kViewCursorPen = 257;
inline constexpr int32_t kViewCursorSpin = 258;
inline constexpr int32_t kViewCursorPick = 265;

// Periods of the view's timers in milliseconds.
inline constexpr int32_t kSpinTimerPeriod = 10;     // timer 2
inline constexpr int32_t kWheelTimerPeriod = 25;    // timer 4
inline constexpr int32_t kAnimationTimerPeriod = 10;  // timer 7

struct ViewInputState {
  int32_t mouse_mode = kMouseRotate;
  int32_t drag_active = 0;
  int32_t pen_latch = 0;            // mode 14: keys ignored while set
  int32_t drag_origin[2] = {0, 0};  // last applied drag position, client pixels
  int32_t cursor[2] = {-1, -1};     // the last mouse position over the view
  // Rubber-band zoom.
  int32_t band_active = 0;
  int32_t band_started = 0;
  int32_t band_start[2] = {0, 0};
  int32_t band_current[2] = {0, 0};
  double band_corners[8] = {0};     // four corners (x, y) in device coordinates
  // Wheel.
  int32_t wheel_settling = 0;
  uint32_t last_wheel_tick = 0;
  // Modifiers and buttons.
  int32_t ctrl_flag = 0;
  int32_t right_button = 0;
  // Flick spin.
  int32_t spin_direction = 1;       // 1 azimuth, 2 elevation
  int32_t spin_step = 0;            // units of 2.5 degrees
  uint32_t last_drag_tick = 0;      // 0 after a zoom or pan movement
  uint32_t release_tick = 0;
  int32_t spin_running = 0;
  // Requests and flags.
  int32_t redraw_request = 0;
  int32_t from_command_bar = 0;
  int32_t basis_box_shown = 0;
  int32_t basis_box_just_opened = 0;  // the release of the opening press keeps it
  int32_t popup_menu_open = 0;
  int32_t sub_mode = 0;             // modes 8 and 9: 0, 1, 2
  int32_t sound_mode_pressed = 0;   // mode 4
  int32_t animation_counter = 0;    // 0 to 35, timer 7
  // Which timers run (the widget starts and stops the real ones).
  int32_t spin_timer = 0;
  int32_t wheel_timer = 0;
  int32_t animation_timer = 0;
};

extern ViewInputState g_view_input_state;

// Restores `g_view_input_state` to its start values. Never fails.
void reset_view_input_state();
