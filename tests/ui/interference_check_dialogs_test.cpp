// Tests of the check mode dialogs: the working-copy rules, the arbor radios
// whose values run against their order, the any-check-pauses flag and the
// rows greyed per rotary type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/check_modes.h"
#include "machine/machine_definition.h"
#include "ui/interference_check_dialogs.h"
#include "working_copy_harness.h"

namespace {

// Drives the two check mode dialogs without a window: a test opens a logic object on a
// DialogModel, clicks controls by id, presses OK and then reads g_check_modes and
// g_stop_on_interference_flag. Those globals and the rotary type in g_machine_definition are the
// shared state, so the fixture resets them after each test. The function below turns the modes and
// the flag into one text, which lets the working-copy harness compare the state before and after a
// dialog.
std::string capture_check_modes() {
  const CheckModes& m = g_check_modes;
  std::string text = std::to_string(m.rapid) + std::to_string(m.arbor) + std::to_string(m.height) +
                     std::to_string(m.chip_width) + "/";
  for (int32_t code : kStructurePairCodes) text += std::to_string(m.structure_pairs[code]);
  return text + "/" + std::to_string(g_stop_on_interference_flag);
}

class CheckDialogTest : public ::testing::Test {
 protected:
  // The globals outlive a test, so a rotary type or a pausing check left here would change what
  // the next test sees on opening a dialog.
  void TearDown() override {
    reset_check_modes_to_defaults();
    reset_machine_definition();
  }
};

TEST_F(CheckDialogTest, BothKeepTheWorkingCopyRulesOnEveryRotaryType) {
  for (int32_t type : {kRotaryNone, kRotaryHead, kRotaryTable, kRotaryMix}) {
    g_machine_definition.rotary_type = type;
    expect_working_copy_rules([] { return std::make_unique<CuttingChecksDialogLogic>(); }, capture_check_modes);
    expect_working_copy_rules([] { return std::make_unique<StructureChecksDialogLogic>(); }, capture_check_modes);
    // Each rotary type starts from the default modes, not from what the harness stored in the
    // round before.
    reset_check_modes_to_defaults();
  }
}

TEST_F(CheckDialogTest, ArborRadiosStoreTheirValuesAndStopSetsThePauseFlag) {
  CuttingChecksDialogLogic logic;
  DialogModel model;
  // The 0 comes after the 3, so a click on 1341 that stored nothing would leave 3 and fail.
  const std::pair<int32_t, int32_t> arbor[] = {{1342, 2}, {1343, 1}, {1344, 3}, {1341, 0}};
  for (auto [radio, value] : arbor) {
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, radio);
    EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
    EXPECT_EQ(g_check_modes.arbor, value) << radio;
  }
  // The arrays are read in step: no_stops[i] has to take away the pause that stops[i] has just
  // set, or the flag would stay 1. Each round therefore also ends with no check pausing.
  const int32_t stops[] = {1346, 1354, 1355, 1356};
  const int32_t no_stops[] = {1339, 1341, 1347, 1351};
  for (int i = 0; i < 4; i++) {
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, stops[i]);
    click_dialog_control(&logic, &model, kDialogOk);
    EXPECT_EQ(g_stop_on_interference_flag, 1) << stops[i];
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, no_stops[i]);
    click_dialog_control(&logic, &model, kDialogOk);
    EXPECT_EQ(g_stop_on_interference_flag, 0) << no_stops[i];
  }
}

TEST_F(CheckDialogTest, AnyPairOnStopPausesAndClearingThemResets) {
  // HEAD2-WORK is enabled for the head type alone among the four, as the table in the next test
  // shows.
  g_machine_definition.rotary_type = kRotaryHead;
  StructureChecksDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1536);  // HEAD2-WORK: Stop
  click_dialog_control(&logic, &model, 1587);  // HEAD-BASIC: Stop
  click_dialog_control(&logic, &model, kDialogOk);
  // Stop is stored as 2 for a structure pair, and the flag is 1 as soon as one pair holds it.
  EXPECT_EQ(g_check_modes.structure_pairs[kHead2VsWork], 2);
  EXPECT_EQ(g_stop_on_interference_flag, 1);
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1535);  // Yes
  click_dialog_control(&logic, &model, kDialogOk);
  EXPECT_EQ(g_stop_on_interference_flag, 1);  // HEAD-BASIC still pauses
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1585);  // No
  click_dialog_control(&logic, &model, kDialogOk);
  EXPECT_EQ(g_stop_on_interference_flag, 0);
}

TEST_F(CheckDialogTest, RowsGreyedPerRotaryType) {
  // Per type: which of the rows TOOL-TABLE2, TOOL-TABLE1, HEAD2-WORK, HEAD1-WORK, HEAD-TABLE1 are enabled.
  struct Case {
    int32_t type;
    int32_t enabled[5];
  };
  const Case cases[] = {
      {kRotaryHead, {0, 0, 1, 1, 0}},
      {kRotaryTable, {1, 1, 0, 0, 1}},
      {kRotaryMix, {0, 1, 0, 1, 1}},
      {kRotaryNone, {0, 1, 0, 1, 1}},
  };
  // Indexes into kStructurePairRows, in the order of Case::enabled: row 10 is HEAD2-WORK and is
  // checked against enabled[2], which is 1 for kRotaryHead alone.
  const int32_t rows[5] = {1, 2, 10, 14, 22};
  for (const Case& c : cases) {
    g_machine_definition.rotary_type = c.type;
    StructureChecksDialogLogic logic;
    DialogModel model;
    open_dialog_logic(&logic, &model);
    for (int i = 0; i < 5; i++) {
      const StructurePairRow& row = kStructurePairRows[rows[i]];
      EXPECT_EQ(find_dialog_control(&model, row.label)->enabled, c.enabled[i]) << c.type << " " << row.label;
      // The third radio stands for the row's controls, so a row that greyed its label but left its
      // radios usable would fail.
      EXPECT_EQ(find_dialog_control(&model, row.radios[2])->enabled, c.enabled[i]) << c.type << " " << row.label;
    }
    // The two headings do not mirror each other: mix and none grey HEAD2 but keep HEAD1.
    EXPECT_EQ(find_dialog_control(&model, 1524)->enabled, c.type == kRotaryHead ? 1 : 0);  // HEAD2 vs
    EXPECT_EQ(find_dialog_control(&model, 1525)->enabled, c.type == kRotaryTable ? 0 : 1);  // HEAD1 vs
  }
}

}  // namespace
