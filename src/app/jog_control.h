// Jogging by hand: a press on a + or - cell of the panel's jog rows moves
// one axis of the program position by one increment (one degree for a rotary
// row), cuts and checks the work at the new place, and, held, repeats with a
// growing step. This file owns `g_jog_state` and the installed services;
// user-interface thread only, and only while no run is active.
#pragma once

#include <cstdint>

struct JogState {
  int32_t active_code = 0;  // 2k + 2 for the + cell of row k, 2k + 1 for its - cell; -1 after leaving it
  double step = 1.0;        // grows by 1.5 per repeat tick while below 1000
  int32_t timer_running = 0;
};

extern JogState g_jog_state;

// The window's side of a jog. Every member may be null (nothing is done).
struct JogServices {
  void (*start_timer)(int32_t milliseconds);  // timer 1 of the main window
  void (*stop_timer)();
  void (*repaint_view)();
  void (*draw_jog_cells)(int32_t pressed_code);  // 0: every jog cell raised
};

// Makes `services` the jog services; nullptr removes them. Used in place.
void install_jog_services(const JogServices* services);

// What a jog step did.
inline constexpr int kJogOutside = 0;     // the press was in the band but on no row
inline constexpr int kJogMoved = 1;       // moved; no alarm
inline constexpr int kJogOverStroke = 2;  // an axis is over its stroke: alarm 91, no cut
inline constexpr int kJogAlarm = 3;       // material removed or a check hit: the first alarm

// A left press at (x, y) inside the jog band: + left of row 0's + cell's
// right edge, else -; the row whose + cell has top < y < bottom. Moves,
// rounds to the controller's increment, cuts and checks; without an alarm
// the repeat timer starts with 500 ms. Returns a kJog... value.
int jog_click(int32_t x, int32_t y);

// A repeat tick with the cursor at (x, y): while the cursor stays on the
// pressed cell the axis moves by the growing step (in increments);
// otherwise the jog freezes (active code -1). The timer ticks every 1 ms
// from now on. Returns a kJog... value (kJogOutside when frozen).
int jog_repeat_tick(int32_t x, int32_t y);

// The left release: the timer stops and the cells are drawn raised.
void jog_release();

// 1 when (x, y) lies in the jog band (from row 0's + cell's left edge to its
// - cell's right edge, over every laid out row).
int in_jog_band(int32_t x, int32_t y);

// Restores the state and removes the services. Never fails.
void reset_jog_control();
