// The 3D view's mouse, wheel, timer, mouse-mode command and size handlers,
// free of any toolkit: the view widget turns its events into these calls
// with client pixels (origin top left), the button and modifier state and a
// millisecond tick; the tests call them the same way. They change
// `g_view_input_state` and `g_view_state` and reach the window through
// view_window_services.h. User-interface thread only.
#pragma once

#include <cstdint>

struct ViewMouseEvent {
  int32_t x = 0, y = 0;
  int32_t left_down = 0, right_down = 0;  // the buttons held after the event
  int32_t ctrl = 0, shift = 0;
  uint32_t tick = 0;
};

// The timers of the view.
inline constexpr int32_t kSpinTimer = 2;
inline constexpr int32_t kWheelTimer = 4;
inline constexpr int32_t kAnimationTimer = 7;

// A flick spins when the button is released within this many ms of the last
// turning movement; the wheel repaints once it was quiet this long.
inline constexpr uint32_t kFlickMilliseconds = 75;
inline constexpr uint32_t kWheelQuietMilliseconds = 50;

// The basis point box opens for a right click within this |x| + |y|.
inline constexpr int32_t kBasisBoxReach = 20;

void view_left_press(const ViewMouseEvent& e);
void view_mouse_move(const ViewMouseEvent& e);
void view_left_release(const ViewMouseEvent& e);
void view_right_press(const ViewMouseEvent& e);
void view_right_release(const ViewMouseEvent& e);

// A wheel turn of `delta` (120 a notch): one zoom step per notch of 120 or
// less, delta / 120 above; reversed by "WHEEL ZOOM" REVERSE. Starts the
// settle timer 4 instead of repainting.
void view_wheel(int32_t delta, uint32_t tick);

// A tick of timer `id` (2 spin, 4 wheel settle, 7 animation) at `tick`.
void view_timer(int32_t id, uint32_t tick);

// The mouse-mode commands 248 to 257 and 261: the mode with its cursor, the
// menu-open flag and the mode-14 key block cleared, and (not for 257 and
// 261) the measured points forgotten unless `ctrl` is held. Returns 1, or 0
// for another id.
int view_mouse_mode_command(int32_t id, int32_t ctrl);

// The view's new client size; a height of 0 (minimised) keeps the last size
// and so the aspect ratio. Sets the capture sizes.
void view_resize(int32_t width, int32_t height);

// Ends the flick spin: the spin flag, timer 2 and the spin cursor.
void stop_view_spin();

// The cursor of the current mouse mode.
int32_t view_mode_cursor();

// Starts or stops timer 7 after a paint by the run mode and the machine's
// turning tables (LATHE types or the controller's LATHE ON states).
void update_animation_timer();
