// The display of the progress services: the per-mille value in status-bar
// part 1 with progress bar 1 (part 0) and bar 2 (part 2) for a sub-task, or
// the throttled caption "name: 12.3%" while the main window is minimised or
// there is no display. This file owns `ProgressState` (under a mutex: the
// worker calls it too) and installs itself as the host's progress display.
#pragma once

#include <cstdint>
#include <string>

// Installs this display into the host's progress services (and the pump of
// message_pump.h). Never fails.
void install_progress_display();

// Asks for the throttle's clock; tests install a fake one. nullptr restores
// the process clock (milliseconds).
void set_progress_clock(uint32_t (*clock)());

// The operation's caption shown in the main window's caption while a
// progress runs ("" when none).
std::string progress_title_suffix();

// What the bars show: position 0 to 1000 and whether the bar is visible.
struct ProgressBarsView {
  int32_t bar1_position = 0, bar1_visible = 0;
  int32_t bar2_position = 0, bar2_visible = 0;
};
ProgressBarsView progress_bars();

// Writes the stored percentage text into part 1 again (after a repaint), or
// empties it when there is none. Never fails.
void restore_progress_status_text();

// Restores the state to that before any progress (tests). Never fails.
void reset_progress_display();
