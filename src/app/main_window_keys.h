// The main window's keys without a toolkit: the abort key, the cut and path
// keys, the pacing arrows, Tab, the plug-in keys, G to go on after a stop and
// the hand-over of every other character key to the 3D view. The GUI layer
// and the macro KEY command call these with the codes of key_codes.h. This
// file owns `g_main_window_key_state` and the installed command poster; all
// on the user-interface thread.
#pragma once

#include <cstdint>

struct MainWindowKeyState {
  int32_t control_down = 0;  // Ctrl is held (the view reads it)
  int32_t view_busy = 0;     // the view's rubber-band zoom, drag or mode-14 latch: keys are ignored
  int32_t simulation_plugins_loaded[2] = {0, 0};  // the first and second simulation plug-in
};

extern MainWindowKeyState g_main_window_key_state;

// What handle_main_window_key_down did.
inline constexpr int kKeyIgnored = 0;
inline constexpr int kKeyHandled = 1;
inline constexpr int kKeyPostedCommand = 2;
inline constexpr int kKeyToView = 3;

// Posts command `id` to the main window, to run after the current message.
using CommandPoster = void (*)(int32_t id);

// Makes `poster` the command poster; nullptr restores the default, which
// runs the command at once through dispatch_command.
void install_command_poster(CommandPoster poster);

// Posts command `id` through the installed poster. Returns 1.
int post_command(int32_t id);

// A key-down of `key` in the main window; `shift_down` 1 while Shift is held.
// The "ESCAPE KEY" during a run (with a window) asks the run to abort; F5, F6
// and F7 post 32776, 32777 and 32778 when an NC program is selected; the
// arrows change the steps or blocks per frame of run modes 1 and 2 (never
// below 1); Tab steps the run mode (1 -> 2 -> 3, with Shift 3 -> 2 -> 1); F8
// and F9 post 32901 and 32902 when their simulation plug-in is loaded and an
// NC program is selected; G (or g) goes on after a stop when a block is
// held; any other key from '0' up goes to the 3D view. Returns a kKey...
// value.
int handle_main_window_key_down(int32_t key, int32_t shift_down);

// A key-up: Ctrl clears the Ctrl flag. Never fails.
void handle_main_window_key_up(int32_t key);

// Restores the key state and the poster to their defaults. Never fails.
void reset_main_window_keys();
