// Tests of the offset table dialogs: the arithmetic of the work coordinate
// fields, the D/H pages and their last page, values kept across page
// changes, the system in use and the program origin, and the MEMORY lines
// they have rewritten (or left alone) in a controller file on disc.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../nc/config/controller_test_support.h"
#include "host/measure_display.h"
#include "host/ui_language.h"
#include "host/simulation_run_state.h"
#include "nc/nc_transforms.h"
#include "simulation/run_records.h"
#include "machine/positions.h"
#include "ui/edit_arithmetic.h"
#include "ui/tool_offset_dialog.h"
#include "ui/work_coordinates_dialog.h"
#include "working_copy_harness.h"

namespace {

// Follows an offset from typed text to the global tables and on to the controller file. A test
// writes and loads a small file with read_controller, opens a dialog logic on a DialogModel, edits
// control texts, and presses OK or Cancel. OK stores into g_tool_offset_memory or
// g_work_offset_table and, while g_modify_controller_file is 1, has changed MEMORY lines
// rewritten, with the former file kept as .bak. The file must be read before the dialog opens,
// because the fields are filled from the tables. The first test covers the field arithmetic alone.
TEST(EditArithmetic, ExamplesAndCasesWorkedByItsSteps) {
  struct Case {
    const char* text;
    double value;
    int applied;
  };
  // One operator is applied and the rest is dropped: 1+2*3 gives 1 + 2 = 3. A sign at the start is
  // no operator, so -5 reports 0, while 5*-3 takes the second sign into the number. Division by
  // zero keeps the left value, and a missing right operand leaves 5. In 1.5e+2 the left side reads
  // as 150 and the plus of the exponent then adds 2, which makes 152.
  const Case cases[] = {
      {"10+2.5", 12.5, 1}, {"-5+3", -2.0, 1}, {"5*-3", -15.0, 1}, {"7", 7.0, 0},   {"8/0", 8.0, 1},
      {"100-0.5", 99.5, 1}, {"1+2*3", 3.0, 1}, {"1.5e+2", 152.0, 1}, {"-5", -5.0, 0}, {"", 0.0, 0},
      {"abc", 0.0, 0},     {"9/4", 2.25, 1},  {"5-", 5.0, 1},
  };
  for (const Case& c : cases) {
    // No case expects -1, so the comparison also proves that the value is written when no operator
    // was applied.
    double value = -1;
    EXPECT_EQ(parse_edit_arithmetic(c.text, &value), c.applied) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Flattens the tool offsets 0 to 999, the work offsets and the system in use into one text for the
// working-copy harness. Six significant digits keep 3.0125 apart from the 3.013 a field shows, so
// a rounded value written back would be noticed.
std::string capture_offsets() {
  std::string text;
  char number[64];
  const ToolOffsetMemory& m = g_tool_offset_memory;
  for (int n = 0; n < 1000; n++) {
    std::snprintf(number, sizeof number, "%d %.6g %.6g %.6g %.6g;", n, m.d[n], m.d_wear[n], m.h[n], m.h_wear[n]);
    text += number;
  }
  for (int e = 0; e < kWorkOffsetCount; e++)
    for (int a = 0; a < kAxisCount; a++) {
      std::snprintf(number, sizeof number, "%.9g,", g_work_offset_table.entries[e][a]);
      text += number;
    }
  return text + " in use " + std::to_string(g_work_offset_table.index_in_use);
}

class OffsetDialogTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    g_modify_controller_file = 1;
    g_ui_language.store(kUiLanguageJapanese);  // the captions and labels compared are the Japanese ones
  }
  // Undoes what single tests leave behind: the file switch turned off, a measure reader, a run
  // mode and moved positions. The base class is torn down last, the reverse of SetUp.
  void TearDown() override {
    g_modify_controller_file = 1;
    install_measure_display_reader(nullptr);
    reset_simulation_run_state();
    reset_positions_to_start_point();
    ControllerTest::TearDown();
  }
  // A controller file of the tests, read.
  void read_controller(const char* type = "C") {
    // The comment lines around the MEMORY lines are there to be kept by a rewrite. D02 and D05
    // have no line, so storing one of them has to add a line, and D03 has four decimals, one more
    // than a field shows.
    const std::string text = std::string("PRODUCT = 0\nTOOL OFFSET MEMORY = ") + type +
                             "\n; comment\nMEMORY D01= 1.000000,0.000000\nMEMORY D03= 3.012500,0.000000\n"
                             "MEMORY G54= (10,20,30,0,0)\n; end\n";
    // ASSERT_EQ returns from the function that holds it, so this helper has to be void, and a
    // calling test runs on after a failure here.
    ASSERT_EQ(read_text(text), 1);
  }
  std::string path() const { return g_file_names.controller_definition; }
};

TEST_F(OffsetDialogTest, BothDialogsKeepTheWorkingCopyRules) {
  read_controller();
  g_modify_controller_file = 0;  // the harness leaves the file alone
  for (int32_t kind : {kToolOffsetKindD, kToolOffsetKindH})
    expect_working_copy_rules([kind] { return std::make_unique<ToolOffsetDialogLogic>(kind); }, capture_offsets);
  expect_working_copy_rules([] { return std::make_unique<WorkCoordinatesDialogLogic>(); }, capture_offsets);
}

TEST_F(OffsetDialogTest, LastDPageShowsD981ToD999WithRow20Greyed) {
  read_controller();
  // A known value in the slot behind D999, so that the text typed into the greyed row would show
  // up if OK stored it.
  g_tool_offset_memory.d[1000] = 0.0f;
  ToolOffsetDialogLogic logic(kToolOffsetKindD);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel), "D01");
  EXPECT_EQ(control_text(&model, kFirstToolOffsetField + 2), "    3.013");
  // Pages count from 0 with 20 rows each, so page 49 starts at 49 * 20 + 1 = 981. Its row 18 is
  // D999, and row 19 would be D1000, which the dialog does not offer.
  logic.select_page(&model, 49);
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel), "D981");
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel + 18), "D999");
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel + 19), "");
  for (int32_t id : {kFirstToolOffsetLabel + 19, kFirstToolOffsetField + 19, kFirstToolWearField + 19})
    EXPECT_EQ(find_dialog_control(&model, id)->enabled, 0) << id;
  set_control_text(&model, kFirstToolOffsetField + 19, "5");  // never read
  set_control_text(&model, kFirstToolOffsetField + 18, "9.5");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_tool_offset_memory.d[999], 9.5f);
  EXPECT_EQ(g_tool_offset_memory.d[1000], 0.0f);
  EXPECT_EQ(tool_offset_page_label(0), "01");
  EXPECT_EQ(tool_offset_page_label(4), "81");
  EXPECT_EQ(tool_offset_page_label(5), "101");
  EXPECT_EQ(tool_offset_page_label(49), "981");
}

TEST_F(OffsetDialogTest, TypeAGreysTheWearColumnAndHCaption) {
  read_controller("A");
  ToolOffsetDialogLogic logic(kToolOffsetKindH);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(model.caption, "工具長補正値(H-CODE)設定");
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel + 4), "H05");
  // The greying is checked again after each switch, because filling the rows of a page must not
  // enable the wear fields; page 49 also has the short last row.
  for (int32_t page : {0, 7, 49}) {
    logic.select_page(&model, page);
    for (int32_t r = 0; r < kToolOffsetRows; r++) EXPECT_EQ(find_dialog_control(&model, kFirstToolWearField + r)->enabled, 0);
  }
}

TEST_F(OffsetDialogTest, ValueChangedOnPage3SurvivesPageSwitchesAndNoChangeLeavesTheFile) {
  read_controller();
  const std::string before = TempFolder::read(path());
  const int64_t time_before = file_write_time(path());
  ToolOffsetDialogLogic logic(kToolOffsetKindD);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  logic.select_page(&model, 3);
  EXPECT_EQ(control_text(&model, kFirstToolOffsetLabel), "D61");
  // Page 3 starts at 3 * 20 + 1 = 61, so the second row is D62.
  set_control_text(&model, kFirstToolOffsetField + 1, "7.25");  // D62
  // Both pages share the same controls, so the 7.250 seen on return has to come from the logic's
  // working copy, not from the control. Cancel then drops that copy and D62 stays 0.
  logic.select_page(&model, 0);
  logic.select_page(&model, 3);
  EXPECT_EQ(control_text(&model, kFirstToolOffsetField + 1), "    7.250");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(g_tool_offset_memory.d[62], 0.0f);

  // OK without an edit keeps 3.0125 (shown as 3.013) and the file as it was.
  ToolOffsetDialogLogic again(kToolOffsetKindD);
  open_dialog_logic(&again, &model);
  // Leaving page 0 makes the logic take in its fields, among them D03 with the text 3.013. Parsing
  // that text blindly would turn 3.0125 into 3.013.
  again.select_page(&model, 2);
  EXPECT_EQ(click_dialog_control(&again, &model, kDialogOk), 1);
  EXPECT_EQ(g_tool_offset_memory.d[3], 3.0125f);
  EXPECT_EQ(TempFolder::read(path()), before);
  // Equal content alone would not reveal a rewrite with the same text; the write time and the
  // absent backup do.
  EXPECT_EQ(file_write_time(path()), time_before);
  EXPECT_FALSE(std::filesystem::exists(path() + ".bak"));
}

// Runs diff on the backup and the new file and returns the changed lines.
std::string changed_lines(const std::string& path) {
  // Lines marked < come from the backup and lines marked > from the new file. The grep drops
  // diff's own position lines, which would tie the tests to line numbers in the file.
  const std::string command = "diff '" + path + ".bak' '" + path + "' | grep '^[<>]'";
  std::string lines;
  FILE* pipe = popen(command.c_str(), "r");
  // A text that no test expects, so a diff that could not start is not taken for an unchanged
  // file.
  if (pipe == nullptr) return "no diff";
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) lines += buffer;
  pclose(pipe);
  return lines;
}

TEST_F(OffsetDialogTest, ChangesRewriteOnlyTheMemoryLines) {
  read_controller();
  ToolOffsetDialogLogic tools(kToolOffsetKindD);
  DialogModel model;
  open_dialog_logic(&tools, &model);
  set_control_text(&model, kFirstToolOffsetField + 4, "2.5");
  EXPECT_EQ(click_dialog_control(&tools, &model, kDialogOk), 1);
  // D05 had no MEMORY line, so one line is added and none is replaced.
  EXPECT_EQ(changed_lines(path()), "> MEMORY D05= 2.500000,0.000000\n");

  WorkCoordinatesDialogLogic works;
  open_dialog_logic(&works, &model);
  set_control_text(&model, kFirstRowField + 1, "20+1.5");  // G54 Y
  // Leaving the field evaluates it: 20 + 1.5 is shown as 21.500 in ten characters.
  works.field_left(&model, kFirstRowField + 1);
  EXPECT_EQ(control_text(&model, kFirstRowField + 1), "    21.500");
  EXPECT_EQ(click_dialog_control(&works, &model, kDialogOk), 1);
  // D05 is missing from this difference, so the backup now holds the file as the first OK left it.
  // Just the Y value differs in the G54 line; X and Z keep their short form.
  EXPECT_EQ(changed_lines(path()), "< MEMORY G54= (10,20,30,0,0)\n> MEMORY G54= (10,21.5,30,0,0)\n");
  // Loads the tables from disc again, so the next check tests the written line and not the value
  // OK put into the table. G54 is entry 1, and axis 1 is Y.
  ASSERT_EQ(read_controller_definition(), 1);
  EXPECT_EQ(g_work_offset_table.entries[1][1], 21.5);
}

TEST_F(OffsetDialogTest, SwitchOffChangesTheTableButNotTheFile) {
  read_controller();
  const std::string before = TempFolder::read(path());
  ToolOffsetDialogLogic logic(kToolOffsetKindD);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kModifyControllerFileBox);
  // Cancel discards the working copy of the offsets, but the switch is not part of it and stays
  // off.
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(g_modify_controller_file, 0);  // acts at once
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_checked(&model, kModifyControllerFileBox), 0);
  set_control_text(&model, kFirstToolOffsetField, "4");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_tool_offset_memory.d[1], 4.0f);
  EXPECT_EQ(TempFolder::read(path()), before);
}

TEST_F(OffsetDialogTest, SystemNamesAndTheSystemInUse) {
  read_controller();
  WorkCoordinatesDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, kFirstInUseBox), "G54");
  EXPECT_EQ(control_text(&model, kFirstInUseBox + 5), "G59");
  EXPECT_EQ(control_text(&model, kFirstInUseBox + 6), "P1");
  EXPECT_EQ(control_text(&model, kFirstInUseBox + 9), "P4");
  EXPECT_EQ(control_checked(&model, kFirstInUseBox), 1);  // G54 in use
  // A page has ten rows: six for G54 to G59 and four for P1 to P4. The second page therefore
  // starts at P5.
  logic.select_page(&model, 1);
  EXPECT_EQ(control_text(&model, kFirstInUseBox), "P5");
  EXPECT_EQ(control_checked(&model, kFirstInUseBox), 0);

  // The index in use counts from 1 while rows count from 0: 2 ticks row 1 and 10 ticks row 9. 35
  // ticks nothing on the first page but row 4 of page 3, since 3 * 10 + 4 + 1 = 35.
  for (int32_t in_use : {2, 10, 35}) {
    g_work_offset_table.index_in_use = in_use;
    WorkCoordinatesDialogLogic opened;
    open_dialog_logic(&opened, &model);
    for (int32_t k = 0; k < kWorkCoordinateRows; k++)
      EXPECT_EQ(control_checked(&model, kFirstInUseBox + k), k + 1 == in_use ? 1 : 0) << in_use << " row " << k;
    opened.select_page(&model, 3);
    EXPECT_EQ(control_checked(&model, kFirstInUseBox + 4), in_use == 35 ? 1 : 0);
  }
  g_controller_settings.product_code = 1;
  EXPECT_EQ(work_system_name(7), "7");
}

TEST_F(OffsetDialogTest, AnotherSystemMovesTheOriginAndKeepsTheTool) {
  read_controller();
  g_work_offset_table.entries[2][0] = 100.0;  // G55 X
  g_work_offset_table.index_in_use = 1;
  // The machine position is origin plus program position, 10 + 5 = 15. Changing to G55 raises the
  // origin to 100, so the program position has to become -85 for the tool to stay at 15.
  g_program_origin.axes[0] = 10.0;  // G54 X
  g_program_position.axes[0].store(5.0);  // machine X 15
  WorkCoordinatesDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kFirstInUseBox + 1);
  EXPECT_EQ(control_checked(&model, kFirstInUseBox), 0);
  EXPECT_EQ(control_checked(&model, kFirstInUseBox + 1), 1);
  // A click on the box already ticked must not leave the table without a system in use.
  click_dialog_control(&logic, &model, kFirstInUseBox + 1);  // FANUC-like: stays
  EXPECT_EQ(logic.system_in_use(), 2);
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_work_offset_table.index_in_use, 2);
  EXPECT_EQ(g_program_origin.axes[0], 100.0);
  EXPECT_EQ(g_program_origin.axes[0] + g_program_position.axes[0].load(), 15.0);
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
}

TEST_F(OffsetDialogTest, SetFillsARowFromTheLastMeasuredPoint) {
  read_controller();
  // The constructor takes a function that tells whether a letter key is held; here Y is down for
  // the whole life of this logic.
  WorkCoordinatesDialogLogic logic([](char letter) { return letter == 'Y' ? 1 : 0; });
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kFirstSetButton + 2);  // no points: nothing
  // A row has five fields, so the third row, G56, starts at field 10 and its Y is field 11.
  EXPECT_EQ(control_text(&model, kFirstRowField + 10 + 1), "     0.000");
  // The dialog asks this reader for the measured points when Set is clicked, which is why it can
  // be installed after opening. TearDown removes it.
  install_measure_display_reader([](MeasureDisplay* out) {
    *out = MeasureDisplay{};
    out->point_count = 2;
    out->last_point[0] = 1.5, out->last_point[1] = -2.25, out->last_point[2] = 3;
  });
  click_dialog_control(&logic, &model, kFirstSetButton + 2);  // Y held: Y alone
  EXPECT_EQ(control_text(&model, kFirstRowField + 10), "     0.000");
  EXPECT_EQ(control_text(&model, kFirstRowField + 11), "    -2.250");
  WorkCoordinatesDialogLogic plain;
  // Opening fills the model from the table again, so the Y set above without OK is gone. With no
  // key function, Set fills X, Y and Z.
  open_dialog_logic(&plain, &model);
  click_dialog_control(&plain, &model, kFirstSetButton + 2);
  EXPECT_EQ(control_text(&model, kFirstRowField + 10), "     1.500");
  EXPECT_EQ(control_text(&model, kFirstRowField + 12), "     3.000");
  // OK by Enter while the last field is still being edited evaluates it.
  set_control_text(&model, kFirstRowField + 13, "10*3");
  // field_left was not called for the 10*3, so OK has to evaluate it itself before storing. Field
  // 13 is the fourth axis of G56, hence entries[3][3] = 30.
  EXPECT_EQ(click_dialog_control(&plain, &model, kDialogOk), 1);
  EXPECT_EQ(g_work_offset_table.entries[3][0], 1.5);
  EXPECT_EQ(g_work_offset_table.entries[3][3], 30.0);
}

TEST_F(OffsetDialogTest, RefusedDuringARun) {
  // Relies on the run state being idle at the start, which the fixture's TearDown restores after
  // this test sets a run mode.
  EXPECT_EQ(offset_dialogs_allowed(), 1);
  g_simulation_run_state.run_mode.store(kRunModeRealCut);
  EXPECT_EQ(offset_dialogs_allowed(), 0);
}

}  // namespace
