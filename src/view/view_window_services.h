// What the view's toolkit-free handlers ask of the window that shows the
// view: repaints, cursors, the three timers, the mouse capture, the context
// menu, the basis point box, commands for the main window and the focus.
// This file owns the installed record; the view widget installs it, tests
// install fakes, and without one every call does nothing.
#pragma once

#include <cstdint>

// Every member may be null: that call does nothing.
struct ViewWindowServices {
  void (*repaint)();                               // soon (an update request)
  void (*repaint_now)();                           // at once
  void (*set_cursor)(int32_t cursor);              // one of the kViewCursor... ids
  void (*start_timer)(int32_t id, int32_t period); // timers 2, 4 and 7
  void (*stop_timer)(int32_t id);
  void (*capture_mouse)(int32_t capture);          // 1 take, 0 release
  void (*show_context_menu)(int32_t x, int32_t y); // the menu of 257, 250, 254 at a client point
  void (*show_basis_box)(int32_t show, int32_t x, int32_t y);
  void (*post_command)(int32_t id);                // to the main window
  void (*take_focus)();
};

// Makes `services` the window side (nullptr: none). Used in place.
void install_view_window_services(const ViewWindowServices* services);

void request_view_repaint();
void repaint_view_now();
void set_view_cursor(int32_t cursor);
void start_view_timer(int32_t id, int32_t period);
void stop_view_timer(int32_t id);
void capture_view_mouse(int32_t capture);
void show_view_context_menu(int32_t x, int32_t y);
void show_view_basis_box(int32_t show, int32_t x, int32_t y);
void post_view_command(int32_t id);
void focus_view();
