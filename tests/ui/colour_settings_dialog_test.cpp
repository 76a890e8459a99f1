// Tests of the colour settings dialog and the colour table updates: the
// working-copy rules, a same colour that rebuilds nothing, one entry that
// rebuilds exactly its lists, the rows per rotary type and table axes, and
// the tool-top colour mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/colour_table_apply.h"
#include "app/colour_values.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "ui/colour_settings_dialog.h"
#include "working_copy_harness.h"

namespace {

// The lists marked for rebuild, taken.
std::vector<int> take_marked_lists() {
  // Taking a mark also clears it, so each call returns only what was marked since the last one.
  // The cases below rely on this when they expect exact lists one after another.
  std::vector<int> lists;
  for (int list = 0; list < kSceneDisplayListCount; list++)
    if (take_scene_display_list_mark(list)) lists.push_back(list);
  return lists;
}

// Snapshot for comparing the state before and after a dialog. The packed colour covers all the
// channels of an entry, while the GL record is sampled by its red alone, enough to notice that the
// records were remade from another red.
std::string capture_colours() {
  std::string text = std::to_string(g_colour_table.tool_top_colour_mode);
  for (int e = 0; e < kColourEntryCount; e++)
    text += " " + std::to_string(g_colour_table.colours[e]) + ":" +
            std::to_string(g_gl_colour_table.records[e].red);
  return text;
}

// Colour that choose_next hands back. A test sets it before clicking a swatch, since the chooser
// runs inside the click.
uint32_t g_next_choice = 0;
int32_t choose_next(uint32_t, uint32_t* chosen) {
  *chosen = g_next_choice;
  return 1;
}
// Returns 0 and leaves the chosen colour unwritten, so a dialog has to look at the result before
// it uses the colour.
int32_t cancel_chooser(uint32_t, uint32_t*) { return 0; }

// The dialog and apply_colour_table work on global tables, so every test here starts from the
// saved tables and puts them back. Without that, a colour changed by one test would decide whether
// the next one sees a difference.
class ColourDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_table_ = g_colour_table;
    saved_records_ = g_gl_colour_table;
    saved_switches_ = g_display_switches;
    // Drops marks left by earlier tests, which would otherwise turn up in the first list that a
    // test compares.
    take_marked_lists();
  }
  void TearDown() override {
    g_colour_table = saved_table_;
    g_gl_colour_table = saved_records_;
    g_display_switches = saved_switches_;
    g_dialog_colour_set = DialogColourSet{};
    reset_machine_definition();
    reset_machine_part_models();
    take_marked_lists();
  }
  ColourTable saved_table_;
  GlColourTable saved_records_;
  DisplaySwitches saved_switches_;
};

TEST_F(ColourDialogTest, KeepsTheWorkingCopyRules) {
  // The factory builds a new dialog at each call, so nothing kept in a dialog object can pass for
  // a value stored in the table.
  expect_working_copy_rules([] { return std::make_unique<ColourSettingsDialogLogic>(choose_next); },
                            capture_colours);
}

TEST_F(ColourDialogTest, SameColourRebuildsNothingAndHeadTwoAxisAloneItsLists) {
  // Kept to show at the end that changing the colour of Head(2) leaves the neighbouring Head(1)
  // entry alone.
  const uint32_t head_one_axis = g_colour_table.colours[kColourHeadOneAxis];
  g_machine_part_models.slide_model_files[kSlideHeadXY] = "head_xy.stl";  // the row is not greyed
  ColourSettingsDialogLogic logic(choose_next);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // The chooser answers with the colour already in use. OK then has a click to act on but no
  // difference, and only a difference may mark lists.
  g_next_choice = g_colour_table.colours[kColourWork];
  click_dialog_control(&logic, &model, 1027);  // the work's swatch, same colour
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_TRUE(take_marked_lists().empty());

  open_dialog_logic(&logic, &model);
  g_next_choice = make_colour(10, 20, 30);
  click_dialog_control(&logic, &model, 1109);  // HEAD(**)
  // The swatch text is red, green, blue in hex: 10 is 0A, 20 is 14 and 30 is 1E.
  EXPECT_EQ(control_text(&model, 1108), "#0A141E");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(take_marked_lists(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(g_colour_table.colours[kColourHeadTwoAxis], make_colour(10, 20, 30));
  // Records hold channels as fractions of 255, so blue 30 becomes about 0.118. Alpha does not come
  // from the chosen colour but from the alpha shared by the machine's parts.
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourHeadTwoAxis].blue, 30.0f / 255.0f);
  EXPECT_EQ(g_gl_colour_table.records[kColourHeadTwoAxis].alpha, g_colour_table.machine_alpha);
  EXPECT_EQ(g_colour_table.colours[kColourHeadOneAxis], head_one_axis);
}

TEST_F(ColourDialogTest, EachEntryMarksItsListsWhileShown) {
  struct Case {
    int32_t entry;
    std::vector<int> lists;
  };
  // The path entries are expected to mark list 31, so the tool path has to be shown for this table
  // of cases.
  g_display_switches.tool_path = 1;
  // Each entry is paired with the exact lists it marks. An empty list means that the colour is
  // applied and nothing is rebuilt, as for the background.
  const Case cases[] = {
      {kColourBase, {33}},          {kColourTopPath, {31}},   {kColourTopPath2, {}},
      {kColourConstruction, {31}},  {kColourToolSide, {4}},   {kColourHead1, {18}},
      {kColourHead2, {19}},         {kColourTable, {21, 22, 23, 24}}, {kColourTable1, {25}},
      {kColourTable2, {26}},        {kColourVice, {27}},      {kColourBasic, {3}},
      {kColourBackground, {}},
  };
  for (const Case& c : cases) {
    // Starts each round from the table as the last round left it, so that one entry alone differs
    // and the marks can be put down to it.
    copy_colours_to_dialog_set();
    // Flipping one bit gives a different colour whatever the entry holds: a low byte of 0x00
    // becomes 0x10, and 0x10 becomes 0x00.
    g_dialog_colour_set.colours[c.entry] ^= 0x10;
    EXPECT_EQ(apply_colour_table(), 1);
    EXPECT_EQ(take_marked_lists(), c.lists) << c.entry;
  }
  // The vice marked list 27 in the loop above; with the machine switched off the same change must
  // mark nothing.
  g_display_switches.machine = kShownOff;
  copy_colours_to_dialog_set();
  g_dialog_colour_set.colours[kColourVice] ^= 0x10;
  apply_colour_table();
  EXPECT_TRUE(take_marked_lists().empty());
}

TEST_F(ColourDialogTest, CancelLeavesTheTableAndTheRecords) {
  const std::string before = capture_colours();
  ColourSettingsDialogLogic logic(choose_next);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  g_next_choice = make_colour(1, 2, 3);
  // Every swatch and the pen colour box are changed in the dialog, so a single one that wrote
  // straight to the table would show up after Cancel.
  for (const ColourRow& row : kColourRows) click_dialog_control(&logic, &model, row.button);
  click_dialog_control(&logic, &model, kToolTopPenColourBox);
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(capture_colours(), before);
  EXPECT_TRUE(take_marked_lists().empty());

  // Here the chooser is cancelled and not the dialog. The working copy must still hold the table's
  // colour for the work.
  ColourSettingsDialogLogic cancelled_chooser(cancel_chooser);
  open_dialog_logic(&cancelled_chooser, &model);
  click_dialog_control(&cancelled_chooser, &model, 1027);
  EXPECT_EQ(g_dialog_colour_set.colours[kColourWork], g_colour_table.colours[kColourWork]);
}

TEST_F(ColourDialogTest, RowsPerRotaryTypeAndTableAxes) {
  // Visible (1), greyed (0) or removed (-1): Table1, Table2, Head1, Head2, Head, Head(1), Head(2), Table, Table(1).
  const int32_t entries[9] = {kColourTable1, kColourTable2, kColourHead1, kColourHead2, kColourHead,
                              kColourHeadOneAxis, kColourHeadTwoAxis, kColourTable, kColourTableOneAxis};
  struct Case {
    int32_t type;
    int32_t moves;  // how many of X, Y, Z move the table
    int32_t table1_type;
    int32_t state[9];
  };
  // The last two columns follow the number of table axes: with none, both rows are removed; with
  // one, Table stays greyed and Table(1) is removed; with two or three, both stay greyed. Table1
  // is greyed in the case whose table1_type is kTableNone.
  const Case cases[] = {
      {kRotaryHead, 0, kTablePlane, {-1, -1, 1, 1, 1, 0, 0, -1, -1}},
      {kRotaryTable, 3, kTableNone, {0, 1, -1, -1, -1, -1, -1, 0, 0}},
      {kRotaryMix, 1, kTablePlane, {1, -1, 1, -1, 1, 0, -1, 0, -1}},
      {kRotaryNone, 2, kTablePlane, {1, 1, 1, 1, 1, -1, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    reset_machine_definition();
    g_machine_definition.rotary_type = c.type;
    g_machine_definition.table1_type = c.table1_type;
    // Sets the first axes in the order X, Y, Z: moves 2 gives 1, 1, 0.
    for (int a = 0; a < 3; a++) g_machine_definition.table_moves_axis[a] = a < c.moves ? 1 : 0;
    ColourSettingsDialogLogic logic;
    DialogModel model;
    open_dialog_logic(&logic, &model);
    for (int i = 0; i < 9; i++) {
      // Each entry listed above needs a row in kColourRows, because the row found here is used
      // straight away.
      const ColourRow* row = nullptr;
      for (const ColourRow& r : kColourRows)
        if (r.entry == entries[i]) row = &r;
      const DialogControl* button = find_dialog_control(&model, row->button);
      // Visibility is looked at first, so a removed row counts as -1 whatever its enabled flag
      // says.
      const int32_t state = button->visible == 0 ? -1 : button->enabled;
      EXPECT_EQ(state, c.state[i]) << "type " << c.type << " moves " << c.moves << " row " << row->english;
    }
    EXPECT_EQ(find_dialog_control(&model, 1098)->enabled, 0);  // no vice model
  }
}

TEST_F(ColourDialogTest, PenColourModeEnablesToolTopAndRebuildsTheTool) {
  ColourSettingsDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_checked(&model, kToolTopPenColourBox), 0);
  EXPECT_EQ(find_dialog_control(&model, 1049)->enabled, 1);
  // Checking the box hands the tool top over to the pen colour, so its own swatch 1049 is greyed
  // at once, before OK.
  click_dialog_control(&logic, &model, kToolTopPenColourBox);
  EXPECT_EQ(find_dialog_control(&model, 1049)->enabled, 0);
  click_dialog_control(&logic, &model, kDialogOk);
  // The checked box is stored as mode 0. No colour changed, yet the tool's list is marked, because
  // the mode alone alters how the tool is drawn.
  EXPECT_EQ(g_colour_table.tool_top_colour_mode, 0);
  EXPECT_EQ(take_marked_lists(), std::vector<int>{kToolDisplayList});
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kToolTopPenColourBox);  // unchecking re-enables Tool-Top
  EXPECT_EQ(find_dialog_control(&model, 1049)->enabled, 1);
}

}  // namespace
