// Environment queries: the frame adjustments by system code, the system name
// from os-release text, the processor pinning's refusals and memory.
#include "app/environment_queries.h"
#include "shell_test_support.h"

namespace {

// Checks the system queries against fixed inputs where the function takes them, and against loose
// bounds where the answer depends on the machine running the test.
class EnvironmentTest : public ShellLogicTest {};

TEST_F(EnvironmentTest, FrameAdjustmentsBySystemCode) {
  struct Case { int32_t code, border, dx, dy; } cases[] = {
      {275, 1, 2, 7}, {270, 9, 2, 7}, {260, 4, 0, 0}, {265, 5, -2, -6}, {250, 4, 0, 0}, {200, 1, 3, 9}};
  for (const Case& c : cases) {
    // Starting at 99 shows that both outputs are written even when the adjustment is 0, as for
    // code 260.
    int32_t dx = 99, dy = 99;
    os_frame_metrics(c.code, c.border, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.code;
    EXPECT_EQ(dy, c.dy) << c.code;
  }
}

TEST_F(EnvironmentTest, SystemNameAndCode) {
  // PRETTY_NAME wins although NAME comes first, and its quotes are removed; NAME serves only when
  // there is no PRETTY_NAME.
  EXPECT_EQ(os_release_name("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(os_release_name("NAME=Alpine\n"), "Alpine");
  EXPECT_EQ(os_release_name(""), "");
  EXPECT_EQ(detect_system_version(), 275);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(g_environment.os_name.rfind("Linux", 0), 0u);
  double memory[6];
  ASSERT_EQ(read_memory_status_kb(memory), 1);
  EXPECT_GT(memory[0], 0.0);
  EXPECT_LE(memory[1], memory[0]);
}

TEST_F(EnvironmentTest, AnIdealProcessorOutsideTheCountChangesNothing) {
  int32_t count = read_processor_info();
  // Processors count from 0, so the count itself is the first number out of range; -1 lies just
  // below it.
  g_startup_request.ideal_processor = count;
  EXPECT_EQ(set_main_thread_processor(), 0);
  g_startup_request.ideal_processor = -1;
  EXPECT_EQ(set_main_thread_processor(), 0);
}

}  // namespace
