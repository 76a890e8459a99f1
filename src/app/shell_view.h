// What the shell's logic shows, and the window side that shows it: the
// caption, the ten status-bar parts, the menu, the cursor and the close
// request. This file owns the published texts (under a mutex, since the
// worker and the macro thread publish too) and the installed window record;
// the Qt main window installs it and queues every update to its own thread.
// Without a window (no display, tests) the texts are only published.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kStatusBarPartCount = 10;

// The window side. Every member may be null. The functions below call them
// from any thread after publishing; a member must not block on the UI thread.
struct ShellView {
  void (*caption_changed)();
  void (*status_part_changed)(int part);
  void (*menu_changed)();
  void (*close_requested)();
  void (*cursor_changed)(int32_t cursor);
};

// Makes `view` the window side; nullptr removes it. Used in place, not copied.
void install_shell_view(const ShellView* view);

// Publishes the caption `text` (UTF-8). Never fails.
void set_shell_caption(const std::string& text);
// The caption last published.
std::string shell_caption();

// Publishes `text` as status-bar part `part` (0 to 9; others are ignored).
void set_status_part(int part, const std::string& text);
// The text last published for `part` ("" for a part out of range).
std::string status_part(int part);

// Tells the window that g_main_menu changed. Never fails.
void notify_menu_changed();

// Asks the window to close as command 105 does; without a window it sets the
// close request only. Never fails.
void request_main_window_close();
// 1 once a close was requested, else 0.
int32_t main_window_close_requested();

// Publishes the cursor `cursor` (one of the kCursor... ids of cursors.h).
void publish_cursor(int32_t cursor);
int32_t published_cursor();

// 1 while the main window is minimised or there is no window; the progress
// then goes to the caption. Set by the main window.
void set_main_window_minimised(int32_t minimised);
int32_t main_window_minimised();

// Clears every published text and request; removes no installed view.
void reset_shell_view_texts();
