// The command menu bar's buttons: each id sends its view key, marked as
// coming from the bar but for save and restore; the perspective button
// switches the perspective as "@" in the view does; a zoom button acts as
// its key pressed in the view.
#include <gtest/gtest.h>

#include "app/message_file.h"
#include "host/display_settings.h"
#include "ui/command_menu_bar.h"
#include "view/view_input_state.h"
#include "view/view_keys.h"
#include "view/view_state.h"

namespace {

// One button of the bar: its control id, the view key it stands for and whether that key is
// flagged as coming from the bar.
struct ButtonCase {
  int32_t id;
  int32_t key;
  int32_t from_bar;
};

TEST(CommandMenuBar, EveryButtonSendsItsKeyWithTheBarFlagButSaveAndRestore) {
  // The order matters: the position of a case is its slot, compared with kButtonIds and
  // command_bar_slot_of, so moving a button in the bar means moving its case.
  const ButtonCase cases[] = {
      {165, 'R', 1}, {184, 'F', 1}, {223, 'Z', 1}, {218, 'W', 1}, {222, 'S', 1}, {175, '1', 1},
      {176, '2', 1}, {177, '3', 1}, {178, '4', 1}, {217, '5', 1}, {214, '6', 1}, {215, '7', 1},
      {216, '8', 1}, {219, '9', 1}, {224, '0', 1}, {182, 'U', 1}, {183, 'D', 1}, {185, 'P', 1},
      {186, kViewKeyAt, 1}, {221, 'C', 0}, {220, 'B', 0},
  };
  for (int slot = 0; slot < kCommandBarButtonCount; ++slot) {
    const ButtonCase& c = cases[slot];
    EXPECT_EQ(CommandBarLabels::kButtonIds[slot], c.id) << slot;
    EXPECT_EQ(command_bar_slot_of(c.id), slot);
    // Starts at -1, a value that is neither flag, so the check fails if the call leaves it
    // unwritten.
    int32_t from_bar = -1;
    EXPECT_EQ(command_bar_button_key(c.id, &from_bar), c.key) << c.id;
    EXPECT_EQ(from_bar, c.from_bar) << c.id;
  }
  int32_t from_bar = -1;
  // An id that is no button gives key 0 and clears the flag; a click on it is reported as ignored.
  EXPECT_EQ(command_bar_button_key(1, &from_bar), 0);
  EXPECT_EQ(from_bar, 0);
  EXPECT_EQ(command_bar_slot_of(213), -1);
  EXPECT_EQ(command_bar_button_clicked(1), kViewKeyIgnored);
}

// Key handling changes the global view state, input state and display settings, so all three go
// back to their defaults after each test.
class CommandMenuBarKeys : public ::testing::Test {
 protected:
  void TearDown() override {
    reset_view_state();
    reset_view_input_state();
    g_view_setting_values = ViewSettingValues();
  }
};

TEST_F(CommandMenuBarKeys, ZoomInButtonActsAsWPressedInTheView) {
  g_view_state.zoom = 2.0;
  ASSERT_EQ(command_bar_button_clicked(218), kViewKeyHandled);
  const double after_button = g_view_state.zoom;
  // Back to the same zoom, so that the button and the key each take one step from 2.0 and can be
  // compared.
  g_view_state.zoom = 2.0;
  ASSERT_EQ(handle_view_key('W', ViewKeyModifiers()), kViewKeyHandled);
  EXPECT_DOUBLE_EQ(after_button, g_view_state.zoom);
  EXPECT_DOUBLE_EQ(after_button, 2.0 * g_view_setting_values.expand_rate);
}

TEST_F(CommandMenuBarKeys, PerspectiveButtonSwitchesThePerspectiveBothWays) {
  g_view_setting_values.perspective = 0;
  // The same button is clicked twice: 0 becomes 1, then 0 again, so it toggles and does not just
  // switch on.
  ASSERT_EQ(command_bar_button_clicked(186), kViewKeyHandled);
  EXPECT_EQ(g_view_setting_values.perspective, 1);
  ASSERT_EQ(command_bar_button_clicked(186), kViewKeyHandled);
  EXPECT_EQ(g_view_setting_values.perspective, 0);
}

}  // namespace
