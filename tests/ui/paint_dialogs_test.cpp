// The peel and difference painting dialogs: the working-copy rules, fifteen
// single pens against "Check All", and the pen number checked only while a
// pen colour is chosen.
#include <gtest/gtest.h>

#include <sstream>

#include "app/work_command_records.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "ui/paint_dialogs.h"
#include "working_copy_harness.h"

namespace {

// Runs dialog logic on a plain DialogModel with no window: a test opens the logic, clicks controls
// by id and compares a text capture of the global settings before and after. The click that ends a
// dialog returns 1 for an accepted OK, 0 for Cancel and kDialogStillOpen for a refused OK.
// Settings and the last message are globals shared by the tests, so the fixture resets them around
// each test. A test that runs several cases also calls restore() between them.
std::string g_shown_message;
// Only the last message is kept, joined as "caption: text", so one string comparison checks both
// parts.
void keep_message(const char* text, const char* caption) { g_shown_message = std::string(caption) + ": " + text; }
const MessageServices kKeepingMessages = {nullptr, keep_message};

class PaintDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    restore();
    install_message_services(&kKeepingMessages);
  }
  void TearDown() override {
    install_message_services(nullptr);
    restore();
  }
  void restore() {
    reset_work_command_records();
    g_difference_settings = DifferenceSettings();
    g_shown_message.clear();
  }
};

// Pens count from 1, so index 0 of the flags is skipped. Pen 1 alone gives "100000000000000/0":
// fifteen flags, then peel_pen after the slash.
std::string capture_peel() {
  std::ostringstream out;
  for (int pen = 1; pen <= 15; pen++) out << g_work_edit_settings.peel_pen_flags[pen];
  out << '/' << g_work_edit_settings.peel_pen;
  return out.str();
}

std::string capture_difference() {
  const DifferenceSettings& d = g_difference_settings;
  std::ostringstream out;
  out << d.area << ' ' << d.margin << ' ' << d.colour << ' ' << d.keep_same_colour << ' ' << d.emphasis << ' '
      << d.dialog_pen;
  return out.str();
}

// Swaps in default settings, captures them and puts the caller's back. A comparison can therefore
// call this and capture_difference() in either order, which matters because C++ leaves the order
// of arguments open.
std::string capture_difference_defaults() {
  DifferenceSettings saved = g_difference_settings;
  g_difference_settings = DifferenceSettings();
  std::string text = capture_difference();
  g_difference_settings = saved;
  return text;
}

TEST_F(PaintDialogs, BothKeepTheWorkingCopyRules) {
  expect_working_copy_rules([] { return std::make_unique<DifferencePaintDialogLogic>(); }, capture_difference);
  restore();
  // The second pass starts from settings that differ from the defaults, with a pen colour chosen,
  // so a dialog that merely fell back to defaults would be noticed.
  g_difference_settings.colour = 4;
  g_difference_settings.keep_same_colour = 1;
  g_difference_settings.area = kDifferenceAreaMinus;
  expect_working_copy_rules([] { return std::make_unique<DifferencePaintDialogLogic>(); }, capture_difference);
}

TEST_F(PaintDialogs, PeelCancelKeepsAndEveryOpeningStartsEmpty) {
  PeelPensDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1021);
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(capture_peel(), "000000000000000/0");
  open_dialog_logic(&logic, &model);
  // The same logic and model are opened again, so a tick left over from the cancelled round would
  // show here.
  EXPECT_EQ(control_checked(&model, 1021), 0);
  click_dialog_control(&logic, &model, 1030);  // pen 1's swatch
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(capture_peel(), "100000000000000/0");
  open_dialog_logic(&logic, &model);
  // Pen 1 was stored by the OK above, yet its box opens unticked: this dialog does not load its
  // boxes from the settings.
  EXPECT_EQ(control_checked(&model, 1020), 0);
}

TEST_F(PaintDialogs, FifteenSinglePensGiveTheResultOfCheckAll) {
  const int32_t boxes[15] = {1020, 1021, 1022, 1047, 1044, 1045, 1046, 1068,
                             1070, 1072, 1074, 1076, 1078, 1080, 1084};
  PeelPensDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  for (int32_t id : boxes) click_dialog_control(&logic, &model, id);
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  const std::string one_by_one = capture_peel();
  // With all fifteen flags set, peel_pen becomes 16, one above the highest pen; with pen 1 alone
  // it stayed 0.
  EXPECT_EQ(one_by_one, "111111111111111/16");

  // Clears the stored result, so the match below must come from the "Check All" click.
  restore();
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1024);
  for (int32_t id : boxes) EXPECT_EQ(control_checked(&model, id), 1);
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(capture_peel(), one_by_one);

  // There is no restore() here: the settings still hold fifteen ones, so the zeros below prove
  // that OK also writes cleared flags. The second click on 1024 undoes the first.
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1024);
  click_dialog_control(&logic, &model, 1024);
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(capture_peel(), "000000000000000/0");
}

TEST_F(PaintDialogs, PenNumberIsCheckedOnlyWithPenChosen) {
  struct Case {
    int32_t radio;
    const char* pen;
    bool accepted;
  };
  // The limits are tried from both sides: with 1360 chosen, 0 and 16 are refused while 1 and 15
  // pass. With 1359 chosen, the same 0 and 16 pass, as the number is not looked at.
  const Case cases[] = {{1360, "0", false}, {1360, "16", false}, {1360, "1", true}, {1360, "15", true},
                        {1359, "0", true},  {1359, "16", true}};
  for (const Case& c : cases) {
    restore();
    DifferencePaintDialogLogic logic;
    DialogModel model;
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, c.radio);
    set_control_text(&model, 1361, c.pen);
    int32_t result = click_dialog_control(&logic, &model, kDialogOk);
    EXPECT_EQ(result, c.accepted ? 1 : kDialogStillOpen) << c.radio << " " << c.pen;
    EXPECT_EQ(g_shown_message, c.accepted ? "" : "Warning: Pen No = 1-15");
    // An accepted pen number becomes the colour itself, so "15" stores 15. With 1359 the colour
    // stays 0 even when the text is "16". A refused OK must leave the captured fields at their
    // defaults.
    if (c.accepted) EXPECT_EQ(g_difference_settings.colour, c.radio == 1360 ? std::stoi(c.pen) : 0);
    else EXPECT_EQ(capture_difference(), capture_difference_defaults());
  }
}

TEST_F(PaintDialogs, DifferenceOpensFromTheSettings) {
  g_difference_settings.keep_same_colour = 1;
  g_difference_settings.colour = 7;
  DifferencePaintDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_checked(&model, 1419), 1);
  EXPECT_EQ(control_checked(&model, 1360), 1);
  EXPECT_EQ(control_text(&model, 1361), "7");
  // The text is compared with its padding: four decimals, filled with spaces to eight characters.
  EXPECT_EQ(control_text(&model, 1324), "  0.1000");
  // Choosing 1359 greys the pen number field, in step with OK ignoring its text.
  click_dialog_control(&logic, &model, 1359);
  EXPECT_EQ(find_dialog_control(&model, 1361)->enabled, 0);
}

}  // namespace
