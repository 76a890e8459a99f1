// What a run asks of the shell, the view and the panels besides the message,
// status and panel services: opening a finished report in its default
// program, system sounds, repainting the tool display panel, the tool's
// display name, the monitor's frame, the stop display and the run's menus
// and title. This file owns the installed service record; the shell installs
// its own at start-up, and until then every call does the least it can.
#pragma once

#include <cstdint>
#include <string>

// The shell's side. Every member may be null: a null member behaves as the
// default of its function below.
struct RunShellServices {
  void (*open_in_shell)(const char* path);
  void (*play_system_sound)(const char* name);
  void (*repaint_tool_display_panel)();
  void (*format_tool_type_name)(int32_t pot, std::string* out);
  void (*show_run_frame)();
  void (*show_stop_at_alarm)();
  void (*release_stop_controls)();
  void (*update_window_title)();
  void (*enable_menus_after_run)();
  void (*restore_view_after_abort)();
};

// Makes `services` the run services; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged while
// installed.
void install_run_shell_services(const RunShellServices* services);

// Opens the file `path` in the program the desktop associates with it (a
// finished report). Default: nothing. Never fails.
void open_in_shell(const char* path);

// Plays the system sound `name` (e.g. "SystemHand") asynchronously.
// Default: nothing. Never fails.
void play_system_sound(const char* name);

// Sends the tool display panel a paint message. Default: nothing. Never
// fails.
void repaint_tool_display_panel();

// Sets *out to the display name of the tool in pot `pot`: its type name in
// the interface language, or its own name. Default: the empty text (the
// panels own the type names). Never fails.
void format_tool_type_name(int32_t pot, std::string* out);

// The run monitor's frame: draws the axis value cells, marks the work display
// for rebuilding, redraws the view and adds a movie frame when recording.
// Default: nothing. Never fails.
void show_run_frame();

// The stop display when the worker holds at a stop: the NC cell shows the
// held line, STOP is drawn pressed, the view is redrawn and the blink timer
// starts. Default: nothing. Never fails.
void show_stop_at_alarm();

// Releases the stop display on GO: the view's cursor and spin timer, the
// blink timer, the STOP, GO and ESC cells and status-bar parts 3 and 4.
// Default: nothing. Never fails.
void release_stop_controls();

// The main window's caption with the run suffix of the run mode. Default:
// nothing. Never fails.
void update_window_title();

// Enables again the menu groups that a run disabled. Default: nothing. Never
// fails.
void enable_menus_after_run();

// After an aborted run: restores the view and the panel. Default: nothing.
// Never fails.
void restore_view_after_abort();
