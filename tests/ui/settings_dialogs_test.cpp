// Tests of the settings and information dialogs: the working-copy rules of
// each, digit grouping against Python, the version dialog's figures against
// /proc/meminfo, the block skip flag, the nesting of the discolouration
// regions and the tool parameter that its label misnames.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/panel_follow_settings.h"
#include "host/measure_display.h"
#include "host/ui_language.h"
#include "nc/config/controller_settings.h"
#include "ui/digit_grouping.h"
#include "ui/discolour_regions_dialog.h"
#include "ui/settings_dialogs.h"
#include "ui/version_info_dialog.h"
#include "working_copy_harness.h"

namespace {

// Python's format(n, ',') of each number, one line each; "" without Python.
std::string python_grouping(const std::vector<long long>& numbers) {
  // The list ends with a comma, as in "0,999,", which Python accepts inside brackets.
  std::string list;
  for (long long n : numbers) list += std::to_string(n) + ",";
  // The doubled backslash leaves \n for Python to interpret, since the shell keeps it inside
  // double quotes. Error output is dropped, so a missing python3 yields an empty text, which the
  // caller takes as the sign to skip.
  const std::string command = "python3 -c \"print('\\n'.join(format(n, ',') for n in [" + list + "]))\" 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[64];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  return text;
}

// The values sit around the places where a comma starts: 999 has none and 1000 becomes "1,000".
// -999 must not gain one after its sign, while -1234 becomes "-1,234".
TEST(DigitGrouping, AgreesWithPython) {
  const std::vector<long long> numbers = {0, 999, 1000, 1234567, 2147483647, -1234, -999, 100000};
  const std::string expected = python_grouping(numbers);
  if (expected.empty()) GTEST_SKIP() << "python3 is not available";
  std::string grouped;
  // The newline after each number matches Python's output, which joins with newlines and ends with
  // one from print.
  for (long long n : numbers) grouped += group_digits_with_commas(std::to_string(n)) + "\n";
  EXPECT_EQ(grouped, expected);
  // Text after the digits is kept as it stands and does not count towards the groups of three.
  EXPECT_EQ(group_digits_with_commas("1234 KB"), "1,234 KB");
}

// MemTotal of /proc/meminfo in KB, -1 when it cannot be read.
long long meminfo_total_kb() {
  // MemTotal is the first entry of /proc/meminfo, so the first key and value read are the ones
  // wanted; the unit after the number is left unread.
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long value = -1;
  while (in >> key >> value)
    if (key == "MemTotal:") return value;
  return -1;
}

// Takes the grouping out again so that a displayed figure can be compared with a plain number.
std::string without_commas(std::string text) {
  std::erase(text, ',');
  return text;
}

TEST(VersionInfoDialog, ShowsTheProgramTheSystemAndMemTotal) {
  // The callback supplies the window count, so the label must show this 2 without any window being
  // open.
  VersionInfoDialogLogic logic([] { return 2; });
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, 1088), kProgramName);
  // rfind with position 0 can match at the start alone, which makes it a test for the prefix; the
  // rest of the text depends on the machine.
  EXPECT_EQ(control_text(&model, kOsLabel).rfind("OS: Linux", 0), 0u) << control_text(&model, kOsLabel);
  EXPECT_EQ(without_commas(control_text(&model, kTotalPhysicalLabel)), std::to_string(meminfo_total_kb()));
  EXPECT_EQ(control_text(&model, kWorkSizeLabel), "undefined ");  // no work
  EXPECT_EQ(control_text(&model, kWindowCountLabel), "2");
  // Blanked first, so any text found after the tick must have been written by it. Free memory
  // changes all the time, so its value is not compared.
  set_control_text(&model, kFreePhysicalLabel, "");
  logic.tick(&model);
  EXPECT_NE(control_text(&model, kFreePhysicalLabel), "");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
}

// The tests press OK and so write to global records; putting the defaults back afterwards keeps
// one test from changing what the next one loads. The measure reader is removed too, as it would
// go on supplying the fixed point of the region test.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { g_ui_language.store(kUiLanguageJapanese); }
  void TearDown() override {
    reset_app_settings_to_defaults();
    reset_panel_follow_settings();
    restore_controller_settings_defaults();
    g_discolouration_regions = DiscolourationRegions{};
    install_measure_display_reader(nullptr);
  }
};

// Runs the eight start-up fields together in a fixed order; the string is meant for comparison
// before and after, not for reading.
std::string capture_startup() {
  const WindowStartupSettings& s = g_window_startup_settings;
  return std::to_string(s.display) + std::to_string(s.command_bar) + std::to_string(s.tool_panel) +
         std::to_string(s.save_work_colours) + std::to_string(s.save_tool_colours) +
         std::to_string(s.save_machine_colours) + std::to_string(s.save_line_colours) +
         std::to_string(s.save_background);
}

// The any flag follows the slash, so a change to it shows even when the switches are the same.
// to_string writes each uint8_t as a number, where appending it directly would add a raw
// character.
std::string capture_block_skip() {
  std::string text;
  for (uint8_t b : g_controller_settings.optional_block_skip) text += std::to_string(b);
  return text + "/" + std::to_string(g_controller_settings.any_block_skip);
}

// %g keeps six significant digits, enough to tell apart the widths typed in these tests.
std::string capture_tool_widths() {
  const SpecialToolWidths& w = g_special_tool_widths;
  char text[256];
  std::snprintf(text, sizeof text, "%g %g %g %g %g %g %g %g", w.welding_height, w.welding_width, w.grinder_depth,
                w.grinder_width, w.paper_depth, w.paper_width, w.brush_width, w.hera_width);
  return text;
}

std::string capture_panel_follow() {
  const PanelFollowSettings& p = g_panel_follow_settings;
  return std::to_string(p.follow_resize) + std::to_string(p.follow_move) + std::to_string(p.auto_resize_work);
}

// Writes the number of regions in use, then on:upper:lower for each of the three, so that a change
// to a region that is off is noticed as well.
std::string capture_regions() {
  const DiscolourationRegions& d = g_discolouration_regions;
  std::string text = std::to_string(d.regions_in_use);
  for (int r = 0; r < 3; r++)
    text += " " + std::to_string(d.on[r]) + ":" + std::to_string(d.upper_z[r]) + ":" + std::to_string(d.lower_z[r]);
  return text;
}

// Each call hands the harness a way to make the dialog and a function that turns the dialog's
// record into text. A new settings dialog is covered by adding a line here with a capture of all
// the fields it can write.
TEST_F(SettingsDialogTest, EveryDialogKeepsTheWorkingCopyRules) {
  expect_working_copy_rules([] { return std::make_unique<InitialConditionDialogLogic>(); }, capture_startup);
  expect_working_copy_rules([] { return std::make_unique<OptionalBlockSkipDialogLogic>(); }, capture_block_skip);
  expect_working_copy_rules([] { return std::make_unique<ToolParameterDialogLogic>(); }, capture_tool_widths);
  expect_working_copy_rules([] { return std::make_unique<ResizeBehaviourDialogLogic>(); }, capture_panel_follow);
  expect_working_copy_rules([] { return std::make_unique<DiscolourRegionsDialogLogic>(); }, capture_regions);
}

// The second pass depends on the first: it opens with the saved 1, and the same click turns it to
// 0. As no other switch is on, the any flag has to go back to 0 with it. Using one logic object
// for both passes also shows that opening reloads the stored state.
TEST_F(SettingsDialogTest, BlockSkipSwitchSetsAndClearsTheAnyFlag) {
  OptionalBlockSkipDialogLogic logic;
  DialogModel model;
  for (int32_t expected : {1, 0}) {
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, kFirstBlockSkipBox + 3);  // "/3"
    EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
    EXPECT_EQ(g_controller_settings.optional_block_skip[3], expected);
    EXPECT_EQ(g_controller_settings.any_block_skip, expected);
  }
}

// The label text says DEPTH, yet the value of the second field ends up in welding_width. The test
// ties the field to that member, so changing the order of the fields would break it. 7.5 is exact
// in a float, so plain equality holds.
TEST_F(SettingsDialogTest, SecondToolFieldSetsTheWeldingWidth) {
  ToolParameterDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_NE(control_text(&model, 1217).find("[WELDING(DEPTH)]"), std::string::npos);
  EXPECT_EQ(control_text(&model, kFirstToolParameterField + 1), "5.00");
  set_control_text(&model, kFirstToolParameterField + 1, "7.5");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_special_tool_widths.welding_width, 7.5f);
}

// Regions switch on in order 1, 2, 3 and off in the reverse order. The boxes of a region that may
// not change, and the height fields of one that is off, are disabled.
TEST_F(SettingsDialogTest, RegionsNestAndTakeThePickedZ) {
  DiscolourRegionsDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(find_dialog_control(&model, kRegionBoxes[1])->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model, kRegionUpperFields[0])->enabled, 0);
  // Sent straight to the logic, so the refusal has to come from the logic itself and not from a
  // greyed box.
  logic.clicked(&model, kRegionBoxes[2]);  // region 3 before region 2: stays off
  EXPECT_EQ(control_checked(&model, kRegionBoxes[2]), 0);
  click_dialog_control(&logic, &model, kRegionBoxes[0]);
  click_dialog_control(&logic, &model, kRegionBoxes[1]);
  logic.clicked(&model, kRegionBoxes[0]);  // region 1 off while region 2 is on: stays on
  EXPECT_EQ(control_checked(&model, kRegionBoxes[0]), 1);
  EXPECT_EQ(find_dialog_control(&model, kRegionBoxes[0])->enabled, 0);
  // Stands in for a measurement with one picked point, whose third coordinate is the Z that the
  // button takes over.
  install_measure_display_reader([](MeasureDisplay* out) {
    *out = MeasureDisplay{};
    out->point_count = 1;
    out->last_point[2] = -12.3456;
  });
  // Region 2 is on by now, so its button may fill its lower field. The picked -12.3456 is rounded
  // to three decimals in the text.
  click_dialog_control(&logic, &model, kRegionLowerButtons[1]);
  EXPECT_EQ(control_text(&model, kRegionLowerFields[1]), "  -12.346");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_discolouration_regions.regions_in_use, 2);
  // The stored height comes from the field's text and not from the picked point: -12.346, where
  // the point had -12.3456.
  EXPECT_EQ(g_discolouration_regions.lower_z[1], -12.346f);
}

}  // namespace
