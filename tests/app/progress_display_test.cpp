// The progress display: status-bar mode, caption mode with its throttle and
// the held-block mark, a total of 0, the sub-program bar over a program held
// in memory, and the message pump's rate and its refusal to re-enter itself.
#include "app/message_pump.h"
#include "host/progress.h"
#include "shell_test_support.h"

namespace {

uint32_t g_now = 0;
uint32_t fake_clock() { return g_now; }

class ProgressDisplayTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    install_progress_display();
    g_now = 1000;
    set_progress_clock(fake_clock);
  }
  void TearDown() override {
    install_progress_services(nullptr);
    ShellLogicTest::TearDown();
  }
};

TEST_F(ProgressDisplayTest, StatusBarShowsThePerMilleOnlyWhenItGrows) {
  set_main_window_minimised(0);
  g_ui_language = kUiLanguageEnglish;
  begin_progress(1, 0, nullptr, 1.0, "読込", "Reading");  // a total of 0 counts 1
  EXPECT_EQ(progress_title_suffix(), "Reading");
  EXPECT_EQ(progress_bars().bar1_visible, 1);
  update_progress_display(0);
  EXPECT_EQ(status_part(1), "  0.0%");
  set_status_part(1, "x");
  update_progress_display(0);
  EXPECT_EQ(status_part(1), "x");  // 0 is shown once
  add_progress(1);
  EXPECT_EQ(status_part(1), "x");  // add_progress shows nothing by itself
  update_progress_display(0);
  EXPECT_EQ(status_part(1), "100.0%");
  EXPECT_EQ(progress_bars().bar1_position, 1000);
  g_progress_counters.counter = 0;
  update_progress_display(0);
  EXPECT_EQ(progress_bars().bar1_position, 1000);
  update_progress_display(1);
  EXPECT_EQ(progress_bars().bar1_position, 0);
  end_progress();
  EXPECT_EQ(status_part(1), "");
  EXPECT_EQ(progress_bars().bar1_visible, 0);
  EXPECT_EQ(progress_title_suffix(), "");
}

TEST_F(ProgressDisplayTest, SubBarRunsOverTheGivenTotalOfAProgramInMemory) {
  set_main_window_minimised(0);
  begin_memory_sub_progress(18);
  EXPECT_EQ(progress_bars().bar2_visible, 1);
  add_sub_progress(9);
  update_sub_progress_display();
  EXPECT_EQ(progress_bars().bar2_position, 500);
  add_sub_progress(9);
  update_sub_progress_display();
  EXPECT_EQ(progress_bars().bar2_position, 1000);
  begin_sub_progress(nullptr);  // no file to measure: a total of 1
  add_sub_progress(1);
  update_sub_progress_display();
  EXPECT_EQ(progress_bars().bar2_position, 1000);
  EXPECT_EQ(g_progress_counters.sub_total.load(), 0);
  end_sub_progress();
  EXPECT_EQ(progress_bars().bar2_visible, 0);
}

TEST_F(ProgressDisplayTest, MinimisedCaptionIsThrottledAndMarksAHeldBlock) {
  set_main_window_minimised(1);
  g_ui_language = kUiLanguageEnglish;
  begin_progress(1, 1000, nullptr, 1.0, "加工", "Cut");
  update_progress_display(0);
  EXPECT_EQ(shell_caption(), "Cut:  0.0%");
  g_progress_counters.counter = 50;
  g_now += 100;
  update_progress_display(0);  // the first call per update shows
  EXPECT_EQ(shell_caption(), "Cut:  5.0%");
  // 100 ms for one call: about seven calls per update from now on.
  g_progress_counters.counter = 60;
  update_progress_display(0);
  EXPECT_EQ(shell_caption(), "Cut:  5.0%");
  g_progress_counters.counter = 300;  // a jump of more than 200 per mille shows at once
  g_simulation_run_state.block_held = 1;
  update_progress_display(0);
  EXPECT_EQ(shell_caption(), "Cut: 30.0%-STOP!");
}

int g_pumped = 0;
void count_pump() {
  ++g_pumped;
  EXPECT_EQ(pump_messages_now(), 0);  // an event handled inside the pump does not pump again
}

TEST_F(ProgressDisplayTest, PumpRunsAtMostEveryThreeSecondsAndNeverReenters) {
  g_pumped = 0;
  set_message_pump_clock(fake_clock);
  set_message_pump_handler(count_pump);
  g_now = 5000;
  EXPECT_EQ(pump_messages_now(), 1);
  g_now = 8000;
  EXPECT_EQ(pump_messages_now(), 0);
  g_now = 8001;
  pump_messages();  // through the host's service
  EXPECT_EQ(g_pumped, 2);
  set_message_pump_handler(nullptr);
  set_message_pump_clock(nullptr);
}

}  // namespace
