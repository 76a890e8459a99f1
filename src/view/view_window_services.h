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
  void (*post_command)(int32_t id, int64_t parameter);  // to the main window
  void (*take_focus)();
  // The shell's part of some keys: the editors and help of F1 to F4 (the key
  // code and Ctrl), another copy of the program (X), the clipboard copy (C)
  // and "tmp.png" (P) with Ctrl. Null: nothing.
  void (*open_key_file)(int32_t key, int32_t ctrl);
  void (*start_program_copy)();
  int32_t (*copy_view_to_clipboard)();  // 1 done; 0 the main window is not in front or no display
  int32_t (*save_view_as_tmp_png)();    // 1 done; 0 as above
  // The view's rendering context made current for a read-back of its
  // picture (1 done, 0 no context), and released again afterwards.
  int32_t (*make_context_current)();
  void (*release_context)();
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
void post_view_command(int32_t id, int64_t parameter);
void focus_view();
void open_view_key_file(int32_t key, int32_t ctrl);
void start_view_program_copy();
// 1 when the shell copied or saved the view, else 0 (also without a window).
int32_t copy_view_to_clipboard();
int32_t save_view_as_tmp_png();
// Makes the view's rendering context current. Returns 1, or 0 when the
// window has none; without a window 1 (whatever context is current is the
// view's, as in runs and tests that draw into their own).
int32_t make_view_context_current();
void release_view_context();
