// The view's key map through handle_view_key: keys blocked by the rubber
// band, the run pacing keys, the display cycles, the preset views with the
// Ctrl flag, and the work and state keys refused during a run.
#include <gtest/gtest.h>

#include <string>

#include "host/display_settings.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/simulation_run_state.h"
#include "view/view_input_state.h"
#include "view/view_keys.h"
#include "view/view_state.h"
#include "view/view_window_services.h"

namespace {

// Sends key codes to handle_view_key and reads the result back from the global camera, input,
// display and run state. The fixture copies the camera, input, switches and colours before a test,
// sets a known camera and writes the copies back afterwards. Status text goes through the
// installed message service into g_status, where the refusal test compares it.
std::string g_status;
const MessageServices kStatus = {[](const char* text) { g_status = text; }, nullptr};

struct KeyFixture : ::testing::Test {
  // Member initialisers run before SetUp, so these four copies hold the state from before the
  // test.
  ViewState view = g_view_state;
  ViewInputState input = g_view_input_state;
  DisplaySwitches switches = g_display_switches;
  ColourTable colours = g_colour_table;
  void SetUp() override {
    install_message_services(&kStatus);
    g_status.clear();
    reset_view_input_state();
    g_view_state.azimuth = 315;
    g_view_state.elevation = 45;
    g_view_state.zoom = 3.0;
    g_view_state.fit_zoom = 1.5;
    // The angles above are written directly, so the sines kept beside them must be computed again.
    compute_view_angle_sines();
  }
  void TearDown() override {
    install_message_services(nullptr);
    g_view_state = view;
    g_view_input_state = input;
    g_display_switches = switches;
    g_colour_table = colours;
    // The run state has no saved copy; it goes back to these fixed values.
    g_simulation_run_state.run_mode = kRunModeIdle;
    g_simulation_run_state.steps_per_frame = 5;
    g_simulation_run_state.repaint_once = 0;
    g_scene_dirty_flags.lists[1].store(0);
    g_scene_dirty_flags.lists[4].store(0);
  }
  static int key(int32_t code, int32_t ctrl = 0, int32_t shift = 0) {
    ViewKeyModifiers m;
    m.ctrl = ctrl, m.shift = shift, m.from_command_bar = 1;
    return handle_view_key(code, m);
  }
};

TEST_F(KeyFixture, KeysAreIgnoredDuringTheRubberBand) {
  // Z starts the band. The key 1 would otherwise turn the azimuth from 315 to 225.
  EXPECT_EQ(key('Z'), kViewKeyHandled);
  EXPECT_EQ(g_view_input_state.band_active, 1);
  EXPECT_EQ(key('1'), kViewKeyIgnored);
  EXPECT_EQ(g_view_state.azimuth, 315.0);
}

TEST_F(KeyFixture, PresetViewsAndTheCtrlFlag) {
  struct Case {
    int32_t key;
    int32_t shift;
    double azimuth, elevation;
  };
  // The rows share one camera, so their order matters: 6 turns 210 to 225 while upright, but 45 to
  // 30 once Shift+7 has put the elevation at 225.
  const Case cases[] = {{'1', 0, 225, 45}, {'5', 0, 210, 45}, {'6', 0, 225, 45}, {'7', 1, 45, 225},
                        {'6', 0, 30, 225}, {'D', 0, 30, 235}, {'U', 0, 30, 225}, {0x60 + 9, 0, 270, 90},
                        {'0', 0, 0, 0}};
  for (const Case& c : cases) {
    key(c.key, 0, c.shift);
    EXPECT_DOUBLE_EQ(g_view_state.azimuth, c.azimuth) << static_cast<char>(c.key);
    EXPECT_DOUBLE_EQ(g_view_state.elevation, c.elevation) << static_cast<char>(c.key);
  }
  EXPECT_EQ(g_simulation_run_state.repaint_once.load(), 1);
  // 8 twice: the second press changes nothing unless Ctrl came before.
  key('8');
  // The first press marked the list; clearing the mark shows whether the second one sets it again.
  g_scene_dirty_flags.lists[1].store(0);
  key('8');
  EXPECT_EQ(g_scene_dirty_flags.lists[1].load(), 0);
  EXPECT_EQ(g_view_state.zoom, 3.0);
  // Ctrl pressed as a key of its own is remembered until the next preset, which uses the flag up.
  key(kViewKeyCtrl);
  key('8');
  EXPECT_EQ(g_scene_dirty_flags.lists[1].load(), 1);
  EXPECT_EQ(g_view_state.zoom, 1.5) << "Ctrl before a preset key restores the fit zoom";
  EXPECT_EQ(g_view_input_state.ctrl_flag, 0);
}

TEST_F(KeyFixture, ZoomKeysUseTheExpandRate) {
  // The expected values rest on a rate of 5: 3 × 5 = 15, then 15 / 5 / 5 = 0.6. F goes back to the
  // fit zoom of 1.5.
  key('W');
  EXPECT_DOUBLE_EQ(g_view_state.zoom, 15.0);
  key('S');
  key('S');
  EXPECT_DOUBLE_EQ(g_view_state.zoom, 0.6);
  key('F');
  EXPECT_DOUBLE_EQ(g_view_state.zoom, 1.5);
}

TEST_F(KeyFixture, RunPacingKeys) {
  key(kViewKeyTab);
  EXPECT_EQ(g_simulation_run_state.run_mode.load(), kRunModeIdle) << "Tab while idle";
  g_simulation_run_state.run_mode = kRunModeRealCut;
  g_simulation_run_state.steps_per_frame = 2;
  for (int i = 0; i < 3; i++) key(kViewKeyLeft);
  EXPECT_EQ(g_simulation_run_state.steps_per_frame.load(), 1) << "never below 1";
  key(kViewKeyRight);
  EXPECT_EQ(g_simulation_run_state.steps_per_frame.load(), 2);
}

TEST_F(KeyFixture, DisplayCycles) {
  g_colour_table.tool_alpha = 0.0f;
  g_display_switches.tool = kShownOpaque;
  key('T');
  EXPECT_EQ(g_display_switches.tool, kShownOff);
  key('T');
  EXPECT_EQ(g_display_switches.tool, kShownOff) << "TOOL ALPHA 0: stays hidden";
  g_colour_table.machine_alpha = 0.5f;
  g_display_switches.machine = kShownOpaque;
  // With an alpha between 0 and 1 the order is opaque, off, translucent, so two presses are
  // needed.
  key('Q');
  key('Q');
  EXPECT_EQ(g_display_switches.machine, kShownTranslucent);
  EXPECT_EQ(next_display_state(kShownOff, 0.0f, 0), kShownOpaque) << "WORK ALPHA 0 skips the translucent state";
  EXPECT_EQ(next_display_state(kShownOff, 1.0f, 1), kShownOpaque);
}

TEST_F(KeyFixture, WorkAndStateKeysAreRefusedDuringARun) {
  g_simulation_run_state.run_mode = kRunModeRealCut;
  for (int32_t code : {int32_t{'B'}, int32_t{'C'}, int32_t{'I'}, int32_t{'J'}, kViewKeyDelete}) {
    // Cleared for each code, so a text left by the previous key cannot pass the check.
    g_status.clear();
    EXPECT_EQ(key(code), kViewKeyRefused) << static_cast<char>(code);
    EXPECT_EQ(g_status, view_key_refused_text());
  }
  ViewWindowServices copying{};
  copying.copy_view_to_clipboard = [] { return int32_t{1}; };
  install_view_window_services(&copying);
  EXPECT_EQ(key('C', 1), kViewKeyHandled) << "Ctrl+C still copies";
  // TearDown does not remove window services, so this must happen before the local table goes out
  // of scope.
  install_view_window_services(nullptr);
}

}  // namespace
