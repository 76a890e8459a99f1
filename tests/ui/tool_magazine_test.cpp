// The magazine of the tool display panel: the pots of the 11 slots around
// the ready pot, turning by slot clicks and "1-st" as queued steps, the
// wheel, auto-repeat, the ready slot, and the refusals with a temporary
// tool shown and during a run.
#include <gtest/gtest.h>

#include <vector>

#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "ui/tool_magazine.h"
#include "view/view_input_state.h"

namespace {

// Exercises the magazine logic without any window, by sending clicks and wheel turns and reading
// the ready pot back. A slot click or the first button just queues a turn, which turning_step then
// carries out one pot at a time; the wheel and the repeat buttons move the pot directly. All of it
// works on globals, so the fixture builds a table of 12 pots before a test and afterwards frees it
// and puts the shared state back. The layout is computed for a fixed panel size, which the
// expected coordinates rely on.
class ToolMagazineTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(12); }
  void TearDown() override {
    free_tool_table();
    g_define_settings.max_magazine = saved_max_;
    g_tool_table.highest_pot = kToolTableHighestPotAtReset;
    g_tool_table.current_pot.store(1);
    reset_tool_magazine();
    reset_nc_records();
    g_temporary_tool_flag.store(0);
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    g_tool_display_panel.view_mode.store(0);
  }
  // Sets the magazine size before allocating, so the table is made for that many pots. An earlier
  // table must be freed by the caller first. The layout is stored inside g_tool_magazine and is
  // therefore computed after the reset.
  void fresh(int32_t pots) {
    g_define_settings.max_magazine = pots;
    ASSERT_EQ(alloc_tool_table(), 1);
    g_tool_table.highest_pot = pots;
    reset_tool_magazine();
    reset_nc_records();
    compute_tool_panel_layout({0, 0, 543, 141}, &g_tool_magazine.layout);
  }
  // The ready pot after each queued step.
  std::vector<int32_t> run_turning() {
    // turning_step returns a positive value while more steps remain, and the last step returns
    // without one after it has moved the pot. That final pot is added after the loop, so a turn of
    // one step from 9 gives {10}. With nothing queued the result would be the present pot alone.
    std::vector<int32_t> pots;
    while (turning_step() > 0) pots.push_back(g_tool_magazine.ready_pot);
    pots.push_back(g_tool_magazine.ready_pot);
    return pots;
  }
  static PixelPoint centre(const PixelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  int click(const PixelRect& r) { return tool_panel_click(centre(r).x, centre(r).y); }

  // Read when the fixture is constructed, before SetUp changes the setting, so TearDown can put
  // the original back.
  int32_t saved_max_ = g_define_settings.max_magazine;
};

// Slot 5 holds the ready pot, and slot j shows the pot j - 5 places from it, wrapped into the
// magazine. With 12 pots and pot 2 ready, slot 0 gives 2 - 5 = -3, which wraps to 9. With 3 pots
// one wrap is not enough: 1 - 5 = -4 needs two to reach 2, and pots appear several times.
TEST_F(ToolMagazineTest, SlotsShowThePotsAroundTheReadyPot) {
  struct Case {
    int32_t pots, ready;
    int32_t expected[kToolPanelSlots];
  };
  const Case cases[] = {{12, 2, {9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7}},
                        {12, 12, {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5}},
                        {3, 1, {2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}}};
  for (const Case& c : cases) {
    // SetUp or the previous case has already allocated a table, which has to go before fresh makes
    // the next.
    free_tool_table();
    fresh(c.pots);
    for (int j = 0; j < kToolPanelSlots; j++) EXPECT_EQ(slot_pot(c.ready, j), c.expected[j]) << c.pots << " " << j;
  }
}

// With pot 12 ready, slot 10 would reach 17, which is below the highest pot of 40 but past the
// table. The wrap must therefore respect the table's size as well.
TEST_F(ToolMagazineTest, SlotsNeverAddressAPotPastTheTable) {
  g_tool_table.highest_pot = 40;  // above the 12 pots of the table
  for (int32_t ready = 1; ready <= 12; ready++) {
    for (int j = 0; j < kToolPanelSlots; j++) {
      EXPECT_GE(slot_pot(ready, j), 1);
      EXPECT_LE(slot_pot(ready, j), 12);
    }
  }
}

// The divisions are whole-number ones: 141 / 2 is 70 and 141 / 12 is 11, so the top row ends at 59
// and the bottom row starts at 81. Slot 0 runs from 490 to 538. The slots fold around the ready
// slot at the left, so 4 and 6 share a column, as do 0 and 10.
TEST_F(ToolMagazineTest, LayoutRowsAndReadySlot) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  // w = 543 / 11 + 1 = 50; slot 0 is the rightmost of the top row.
  EXPECT_EQ(l.pot_slots[0].left, 543 - 3 - 50);
  EXPECT_EQ(l.pot_slots[0].right, l.pot_slots[0].left + 48);
  EXPECT_EQ(l.pot_slots[10].left, l.pot_slots[0].left);  // slot 10 below slot 0
  EXPECT_EQ(l.pot_slots[6].left, l.pot_slots[4].left);
  EXPECT_EQ(l.pot_slots[0].bottom, 141 / 2 - 141 / 12);
  EXPECT_EQ(l.pot_slots[6].top, 141 / 2 + 141 / 12);
  EXPECT_EQ(l.pot_slots[kReadySlot].right, l.pot_slots[4].left - 2);
  EXPECT_EQ(l.tool_area.right, 141 * 2 / 3 - 5);
}

// From pot 9 it is four steps forward through 12 against eight back; from pot 4 it is three back
// against nine forward. The selected tool ends on the pot reached.
TEST_F(ToolMagazineTest, FirstButtonTurnsTheShorterWayToPotOne) {
  g_tool_magazine.ready_pot = 9;
  ASSERT_EQ(tool_panel_first_button(), kPanelTurning);
  EXPECT_EQ(g_tool_magazine.step_interval_ms, 50);
  EXPECT_EQ(run_turning(), (std::vector<int32_t>{10, 11, 12, 1}));
  EXPECT_EQ(g_nc_modal_state.selected_tool, 1);
  g_tool_magazine.ready_pot = 4;
  ASSERT_EQ(tool_panel_first_button(), kPanelTurning);
  EXPECT_EQ(run_turning(), (std::vector<int32_t>{3, 2, 1}));
}

// The number of steps is the slot's distance from the ready slot, so the turn ends on the pot that
// the clicked slot showed. Slot 0 showed pot 9 with pot 2 ready, and the turn passes through 1 and
// 12 to get there. The second click starts from that 9.
TEST_F(ToolMagazineTest, SlotClicksQueueStepsBackAndForward) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  g_tool_magazine.ready_pot = 2;
  ASSERT_EQ(click(l.pot_slots[0]), kPanelTurning);  // top-row slot 0: five back
  // Slot clicks turn at half the pace of the first button, whose interval is 50.
  EXPECT_EQ(g_tool_magazine.step_interval_ms, 100);
  EXPECT_EQ(run_turning(), (std::vector<int32_t>{1, 12, 11, 10, 9}));
  EXPECT_EQ(g_nc_modal_state.selected_tool, 9);
  ASSERT_EQ(click(l.pot_slots[6]), kPanelTurning);  // bottom row under slot 4: one forward
  EXPECT_EQ(run_turning(), (std::vector<int32_t>{10}));
}

// A notch is 120, so 240 moves two pots and -360 three back. A part of a notch forward counts as
// one step, and a delta of 0 goes one back. Running past the last pot lands on 1 whatever the
// excess: 12 with two steps gives 1, not 2.
TEST_F(ToolMagazineTest, WheelStepsAndWraps) {
  struct Case {
    int32_t ready, delta, expected;
  };
  const Case cases[] = {{5, 240, 7}, {5, 60, 6}, {5, 0, 4}, {5, -360, 2}, {12, 240, 1}, {1, -120, 12}, {11, 240, 1}};
  for (const Case& c : cases) {
    g_tool_magazine.ready_pot = c.ready;
    EXPECT_EQ(tool_panel_wheel(c.delta), kPanelTurning);
    // No turning_step is needed here: the pot and the selected tool have already moved when the
    // call returns.
    EXPECT_EQ(g_tool_magazine.ready_pot, c.expected) << c.ready << " " << c.delta;
    EXPECT_EQ(g_nc_modal_state.selected_tool, c.expected);
  }
}

TEST_F(ToolMagazineTest, WheelIsRefusedWhileTheViewDragsOrItsWheelSettles) {
  g_tool_magazine.ready_pot = 5;
  // The two flags are tried one at a time, with a reset between them, so each is shown to block
  // the wheel by itself. The call after the loop shows that the refusal ends with the flag.
  for (int32_t ViewInputState::*state : {&ViewInputState::drag_active, &ViewInputState::wheel_settling}) {
    g_view_input_state.*state = 1;
    EXPECT_EQ(tool_panel_wheel(120), kPanelNothing);
    EXPECT_EQ(g_tool_magazine.ready_pot, 5);
    reset_view_input_state();
  }
  EXPECT_EQ(tool_panel_wheel(120), kPanelTurning);
}

// The click itself moves 3 to 4 at once. Of the eight ticks that follow, the first six leave the
// pot alone and the last two bring it to 6. One tick among them returns 1, which is what restarts
// counts.
TEST_F(ToolMagazineTest, AutoRepeatStepsFromTheSixthTick) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  g_tool_magazine.ready_pot = 3;
  ASSERT_EQ(click(l.forward_button), kPanelRepeatStarted);
  EXPECT_EQ(g_tool_magazine.ready_pot, 4);
  int restarts = 0;
  for (int t = 0; t < 8; t++) restarts += repeat_tick();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(g_tool_magazine.ready_pot, 6);  // ticks 6 and 7 stepped
  stop_repeat();
  // After stopping, a late tick must neither move the pot nor ask for a restart.
  EXPECT_EQ(repeat_tick(), 0);
  EXPECT_EQ(g_tool_magazine.ready_pot, 6);
}

TEST_F(ToolMagazineTest, ToolAreaCyclesTheDisplayMode) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  for (int expected : {1, 2, 0}) {
    EXPECT_EQ(click(l.tool_area), kPanelModeCycled);
    EXPECT_EQ(g_tool_display_panel.view_mode.load(), expected);
  }
}

// Both refusals leave the current pot at 1. Pot 3 is refused because the freshly allocated table
// has no tool defined in it.
TEST_F(ToolMagazineTest, ReadySlotSelectsOnlyADefinedPotThatIsNotCurrent) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  g_tool_magazine.ready_pot = 1;
  EXPECT_EQ(click(l.pot_slots[kReadySlot]), kPanelNothing);  // pot 1 is current
  g_tool_magazine.ready_pot = 3;
  EXPECT_EQ(click(l.pot_slots[kReadySlot]), kPanelNothing);  // pot 3 is not defined
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
}

TEST_F(ToolMagazineTest, TemporaryToolAndRunRefuseInput) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  g_tool_magazine.ready_pot = 5;
  // Pass 0 has a temporary tool and no run, pass 1 a cutting run and no temporary tool, so each
  // condition is shown to refuse input without the other.
  for (int state = 0; state < 2; state++) {
    g_temporary_tool_flag.store(state == 0 ? 1 : 0);
    g_simulation_run_state.run_mode.store(state == 1 ? kRunModeRealCut : kRunModeIdle);
    EXPECT_EQ(click(l.pot_slots[0]), kPanelNothing);
    EXPECT_EQ(click(l.tool_area), kPanelNothing);
    EXPECT_EQ(click(l.forward_button), kPanelNothing);
    EXPECT_EQ(tool_panel_wheel(120), kPanelNothing);
    EXPECT_EQ(tool_panel_first_button(), kPanelNothing);
    EXPECT_EQ(g_tool_magazine.ready_pot, 5);
    EXPECT_EQ(g_tool_display_panel.view_mode.load(), 0);
  }
  // The last pass cleared the flag, so the refusals in that pass came from the run alone.
  EXPECT_EQ(temporary_tool_shown(), 0);
}

}  // namespace
