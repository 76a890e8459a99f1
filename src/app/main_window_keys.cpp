// The main window's key handlers (see main_window_keys.h).
#include "app/main_window_keys.h"

#include "app/command_table.h"
#include "app/run_control.h"
#include "app/shell_view.h"
#include "app/view_key_seam.h"
#include "app/window_texts.h"
#include "host/key_codes.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/simulation_run_state.h"
#include "simulation/run_monitor.h"

// Turns key codes into commands, run-mode and pacing changes, abort or resume requests, or
// characters for the 3D view. A key-down passes a fixed series of tests, and the first that
// matches decides the result, so their order matters. Commands leave through one replaceable
// poster, which the post helpers call without a null check. The key state is shared with the view
// and the plug-in loader through the global record.
MainWindowKeyState g_main_window_key_state;

namespace {

void dispatch_now(int32_t id) { dispatch_command(id, 0); }

// Never null: install_command_poster swaps nullptr for dispatch_now, and the reset puts
// dispatch_now back.
CommandPoster g_poster = &dispatch_now;

bool nc_selected() { return g_nc_selection_state.load() != 0; }

int post(int32_t id) {
  g_poster(id);
  return kKeyPostedCommand;
}

// The arrows: one more or one less frame step (never below 1) in run modes
// 1 and 2.
int change_pacing(int32_t delta) {
  SimulationRunState& run = g_simulation_run_state;
  std::atomic<int32_t>* count = nullptr;
  if (run.run_mode == kRunModeRealCut) count = &run.steps_per_frame;
  else if (run.run_mode == kRunModeSkipCut) count = &run.blocks_per_frame;
  // Neither run mode with a frame count is active, so the key is left unused and the title is not
  // redrawn.
  if (count == nullptr) return kKeyIgnored;
  // A step down needs a count above 1: 2 becomes 1, and 1 stays 1, yet the key still counts as
  // handled.
  if (delta > 0 || count->load() > 1) *count += delta;
  refresh_window_title();
  return kKeyHandled;
}

int step_run_mode(int32_t shift_down) {
  SimulationRunState& run = g_simulation_run_state;
  // Both tests below use this one copy, so a press moves a single step. Mode 1 with Tab gives 2;
  // mode 3 with Tab, or mode 1 with Shift+Tab, stays put.
  const int32_t mode = run.run_mode.load();
  if (shift_down && (mode == kRunModeSkipCut || mode == kRunModeCutAndShowResult)) run.run_mode = mode - 1;
  if (!shift_down && (mode == kRunModeRealCut || mode == kRunModeSkipCut)) run.run_mode = mode + 1;
  refresh_window_title();
  return kKeyHandled;
}

}  // namespace

int post_command(int32_t id) {
  g_poster(id);
  return 1;
}

void install_command_poster(CommandPoster poster) { g_poster = poster ? poster : &dispatch_now; }

int handle_main_window_key_down(int32_t key, int32_t shift_down) {
  MainWindowKeyState& state = g_main_window_key_state;
  // Comes before the Ctrl test, so a Ctrl press is not recorded while the view is busy. The key-up
  // handler has no such test, so a release still clears the flag.
  if (state.view_busy) return kKeyIgnored;
  if (key == kKeyControl) {
    state.control_down = 1;
    return kKeyHandled;
  }
  // Tested before the switch, so during a run the configured abort key wins over any other meaning
  // of the same key. With no run, or a minimised window, it falls through to the tests below.
  if (key == g_define_settings.escape_key && run_is_active() && !main_window_minimised()) {
    request_abort_from_user();
    return kKeyHandled;
  }
  switch (key) {
    case kKeyF5: return nc_selected() ? post(32776) : kKeyIgnored;
    case kKeyF6: return nc_selected() ? post(32777) : kKeyIgnored;
    case kKeyF7: return nc_selected() ? post(32778) : kKeyIgnored;
    case kKeyRight: return change_pacing(1);
    case kKeyLeft: return change_pacing(-1);
    case kKeyTab: return nc_selected() ? step_run_mode(shift_down) : kKeyIgnored;
    case kKeyF8:
    case kKeyF9: {
      // Relies on the codes of F8 and F9 being adjacent: F9 gives index 1, hence the second
      // plug-in flag and command 32902.
      const int index = key - kKeyF8;
      if (!state.simulation_plugins_loaded[index] || !nc_selected()) return kKeyIgnored;
      return post(32901 + index);
    }
    default: break;
  }
  if (key == 'G' || key == 'g') {
    // The key counts as handled even when no block is held, so it does not go on to the view.
    if (g_simulation_run_state.block_held.load()) resume_cutting();
    return kKeyHandled;
  }
  // Keys with a character: letters, digits, the keypad and the punctuation
  // keys (from 186 up); the function keys have none.
  if ((key >= kKeyZero && key < kKeyF1) || key >= kKeyFirstPunctuation) {
    send_key_to_view(key);
    return kKeyToView;
  }
  return kKeyIgnored;
}

void handle_main_window_key_up(int32_t key) {
  if (key == kKeyControl) g_main_window_key_state.control_down = 0;
}

void reset_main_window_keys() {
  g_main_window_key_state = MainWindowKeyState{};
  g_poster = &dispatch_now;
}
