// Tests of the display dialogs: the working-copy rules, the visibility
// dialog's rounded levels, its replacements at the ends of the scale and the
// lists it marks, the movie dialog's greying and file name, the expand rate
// and the basis point panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "ui/display_visibility_dialog.h"
#include "ui/movie_settings_dialog.h"
#include "ui/view_value_dialogs.h"
#include "working_copy_harness.h"

namespace {

// Returns the marked lists in ascending order and clears their marks, so a comparison with an
// expected vector depends on that order and on no earlier call having taken them.
std::vector<int> take_marked_lists() {
  std::vector<int> lists;
  for (int list = 0; list < kSceneDisplayListCount; list++)
    if (take_scene_display_list_mark(list)) lists.push_back(list);
  return lists;
}

// One text for the settings of all three dialogs, so that a dialog changing another's setting
// before OK or on Cancel is noticed too.
std::string capture_display() {
  const DisplaySwitches& s = g_display_switches;
  const ColourTable& t = g_colour_table;
  const VideoSettings& v = g_video_settings;
  std::string text = std::to_string(s.work) + std::to_string(s.base) + std::to_string(s.tool) +
                     std::to_string(s.machine) + " " + std::to_string(t.work_alpha) + std::to_string(t.base_alpha) +
                     std::to_string(t.tool_alpha) + std::to_string(t.machine_alpha) + " " +
                     std::to_string(g_view_setting_values.expand_rate) + " ";
  for (int32_t f : v.frame_timing) text += std::to_string(f);
  return text + std::to_string(v.recording_timing) + std::to_string(v.name_after_nc) + std::to_string(v.keep_dialog);
}

// The colour tables are saved and put back, while the other settings return to their defaults.
// Marks are dropped on both sides, because the tests compare complete sets of lists.
class DisplayDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_table_ = g_colour_table;
    saved_records_ = g_gl_colour_table;
    take_marked_lists();
  }
  void TearDown() override {
    g_colour_table = saved_table_;
    g_gl_colour_table = saved_records_;
    g_display_switches = DisplaySwitches{};
    g_view_setting_values = ViewSettingValues{};
    g_video_settings = VideoSettings{};
    g_program_origin = ProgramOrigin{};
    g_file_names.nc_program.clear();
    g_ui_language.store(kUiLanguageJapanese);
    take_marked_lists();
  }
  ColourTable saved_table_;
  GlColourTable saved_records_;
};

TEST_F(DisplayDialogTest, EveryDialogKeepsTheWorkingCopyRules) {
  expect_working_copy_rules([] { return std::make_unique<DisplayVisibilityDialogLogic>(); }, capture_display);
  expect_working_copy_rules([] { return std::make_unique<ExpandRateDialogLogic>(); }, capture_display);
  expect_working_copy_rules([] { return std::make_unique<MovieSettingsDialogLogic>(); }, capture_display);
}

TEST_F(DisplayDialogTest, PlainOkKeepsAnAlphaOfPoint7AndRebuildsNothing) {
  g_colour_table.work_alpha = 0.7f;  // 0.69999999: truncated it would show 6
  DisplayVisibilityDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // The alpha is shown in tenths and has to be rounded: 0.7f times ten lies just below 7. If it
  // were shown as 6, a plain OK would see a change and store 0.6.
  EXPECT_EQ(logic.level(0), 7);
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_colour_table.work_alpha, 0.7f);
  EXPECT_TRUE(take_marked_lists().empty());
}

TEST_F(DisplayDialogTest, SemiTransparentAtTheEndsOfTheScale) {
  struct Case {
    int32_t group;
    int32_t level;
    int32_t stored;
  };
  // Semi-transparent at level 10 becomes opaque for the work and the base, and at level 0 the work
  // becomes off. The tool at 10 and the machine at 0 stay translucent, so the replacement does not
  // hold for every group.
  const Case cases[] = {
      {0, 10, kShownOpaque}, {0, 0, kShownOff}, {0, 4, kShownTranslucent},
      {1, 10, kShownOpaque}, {2, 10, kShownTranslucent}, {3, 0, kShownTranslucent},
  };
  for (const Case& c : cases) {
    // The switches go back to their defaults, so the stored value comes from this case's click and
    // level.
    g_display_switches = DisplaySwitches{};
    DisplayVisibilityDialogLogic logic;
    DialogModel model;
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, kVisibilityRadios[c.group][2]);
    // A thumb position code carries the new level itself, where the line and page codes used
    // further down move from the present one.
    logic.scroll(&model, kVisibilityBars[c.group], kScrollThumbPosition, c.level);
    click_dialog_control(&logic, &model, kDialogOk);
    // The array follows the group numbers of the dialog: 0 work, 1 base, 2 tool, 3 machine.
    const int32_t stored[4] = {g_display_switches.work, g_display_switches.base, g_display_switches.tool,
                               g_display_switches.machine};
    EXPECT_EQ(stored[c.group], c.stored) << "group " << c.group << " level " << c.level;
  }
}

TEST_F(DisplayDialogTest, ScrollStopsAtTheEndsAndGroupsMarkTheirLists) {
  DisplayVisibilityDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // Twelve steps are more than the ten between the ends of the scale, so from any start the level
  // has to stop at 10, and on the way back at 0.
  for (int i = 0; i < 12; i++) logic.scroll(&model, kVisibilityBars[2], kScrollLineRight, 0);
  EXPECT_EQ(logic.level(2), 10);
  EXPECT_EQ(control_text(&model, kVisibilityBars[2]), "10");
  for (int i = 0; i < 12; i++) logic.scroll(&model, kVisibilityBars[2], kScrollPageLeft, 0);
  EXPECT_EQ(logic.level(2), 0);
  logic.scroll(&model, kVisibilityBars[2], 99, 5);  // another code leaves the level
  EXPECT_EQ(logic.level(2), 0);
  click_dialog_control(&logic, &model, kDialogOk);
  // Only the tool's level moved, so its list alone is marked; level 0 is stored as an alpha of
  // 0.0.
  EXPECT_EQ(take_marked_lists(), std::vector<int>{kToolDisplayList});
  EXPECT_EQ(g_colour_table.tool_alpha, 0.0f);

  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kVisibilityRadios[3][1]);  // machine off
  click_dialog_control(&logic, &model, kDialogOk);
  // Switching the machine off marks lists 2 and 3, 11 to 19 and 21 to 27. List 20 is not among
  // them, which is why there are two loops.
  std::vector<int> machine = {2, 3};
  for (int l = 11; l <= 19; l++) machine.push_back(l);
  for (int l = 21; l <= 27; l++) machine.push_back(l);
  EXPECT_EQ(take_marked_lists(), machine);
  EXPECT_EQ(g_display_switches.machine, kShownOff);
}

TEST_F(DisplayDialogTest, MovieTimingBoxesGreyAndTheFileName) {
  MovieSettingsDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, kMovieNameLabel), "ZELMOR.AVI");
  click_dialog_control(&logic, &model, 1406);  // 1 Block
  click_dialog_control(&logic, &model, 1408);  // Update
  // Update takes the place of the three timing boxes, so all three are greyed while it is checked.
  for (int32_t id : {1404, 1405, 1406}) EXPECT_EQ(find_dialog_control(&model, id)->enabled, 0) << id;
  click_dialog_control(&logic, &model, 1408);
  // Without Update, 1404 is still greyed because 1406 is checked, while 1405 and 1406 can be used
  // again.
  EXPECT_EQ(find_dialog_control(&model, 1404)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model, 1405)->enabled, 1);
  EXPECT_EQ(find_dialog_control(&model, 1406)->enabled, 1);
  // The name label is worked out when the box is clicked, so the program path has to be set first.
  g_file_names.nc_program = "/programs/PART1.NC";
  click_dialog_control(&logic, &model, kMovieAutoNameBox);
  EXPECT_EQ(control_text(&model, kMovieNameLabel), "PART1.AVI");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_video_settings.recording_timing, 1);
  // Element 2 belongs to box 1406; its check survived being greyed and released by Update.
  EXPECT_EQ(g_video_settings.frame_timing[2], 1);

  struct Case {
    const char* path;
    int32_t mode;
    const char* name;
  };
  // The name is the part after the last slash up to its first dot, so b.c.NC gives b.AVI, and a
  // name without a dot is used whole. Mode 0 takes the fixed name whatever the path is.
  const Case cases[] = {{"/a/PART1.NC", 1, "PART1.AVI"}, {"/a/b.c.NC", 1, "b.AVI"}, {"/a/PROGRAM", 1, "PROGRAM.AVI"},
                        {"/a/PART1.NC", 0, "ZELMOR.AVI"}, {"", 1, "ZELMOR.AVI"}, {"x.nc", 1, "x.AVI"}};
  for (const Case& c : cases) {
    g_file_names.nc_program = c.path;
    EXPECT_EQ(make_movie_file_name(c.mode), c.name) << c.path;
  }
}

TEST_F(DisplayDialogTest, BasisPointPanelSaysWhetherTheOriginIsShifted) {
  g_ui_language.store(1);
  BasisPointPanelLogic panel;
  DialogModel model;
  open_dialog_logic(&panel, &model);
  EXPECT_EQ(control_text(&model, kBasisPointSentence), "same as Machine Basis Point.");
  // The smallest shift that the three decimals of the value field can show, and it already counts
  // as different.
  g_program_origin.axes[2] = 0.001;
  // The panel takes its sentence and values from the origin on opening, so it is opened again
  // after the change.
  open_dialog_logic(&panel, &model);
  EXPECT_EQ(control_text(&model, kBasisPointSentence), "different from Machine One.");
  EXPECT_EQ(control_text(&model, kBasisPointValues[2]), "    0.001");
  EXPECT_EQ(click_dialog_control(&panel, &model, kDialogCancel), 0);
}

}  // namespace
