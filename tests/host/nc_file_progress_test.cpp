// The progress over the NC program: the bytes with the built-in reading, the
// blocks of a main program held in memory, the block total of a reader
// plug-in with TOTALBLOCK, none for a plug-in without it.
#include <gtest/gtest.h>

#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"

namespace {

// Ignores its argument and returns a number used nowhere else in this test program, so a total of
// 40 can only have come through the installed plug-in.
int32_t forty_blocks(const char*) { return 40; }
int32_t no_blocks(const char*) { return 0; }

class NcFileProgressTest : public ::testing::Test {
 protected:
  // The plug-in, the memory total, the program name and the counters are process-wide. Without
  // this, a plug-in left by one test would decide the kind in the next.
  void TearDown() override {
    install_reader_plugin(-1, nullptr);
    set_nc_memory_block_total(0);
    g_file_names.nc_program.clear();
    begin_progress(0, 1, nullptr, 1.0, nullptr, nullptr);
  }
};

TEST_F(NcFileProgressTest, KindAndTotalFollowTheReader) {
  g_file_names.nc_program = "/nonexistent/part.nc";
  EXPECT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressBytes);
  EXPECT_EQ(g_progress_counters.total.load(), 1);  // a file that cannot be measured counts 1

  // Static storage outlives the test body, so the record still exists when TearDown uninstalls the
  // plug-in.
  static const ReaderPluginEntries with_total = {nullptr, nullptr, nullptr, 1, forty_blocks};
  install_reader_plugin(0, &with_total);
  EXPECT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressPluginBlocks);
  EXPECT_EQ(g_progress_counters.total.load(), 40);
  EXPECT_EQ(reader_plugin_total_block("x"), 40);

  static const ReaderPluginEntries empty_total = {nullptr, nullptr, nullptr, 1, no_blocks};
  install_reader_plugin(0, &empty_total);
  EXPECT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.total.load(), 1);

  static const ReaderPluginEntries without_total = {nullptr, nullptr, nullptr, 0, nullptr};
  install_reader_plugin(0, &without_total);
  // A marker that none of the cases above stores: a begin that returns 0 must leave the total as
  // it was.
  g_progress_counters.total = 7;
  EXPECT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 0);
  EXPECT_EQ(g_progress_counters.total.load(), 7);
  EXPECT_EQ(update_progress_if_no_plugin(), 0);
}

TEST_F(NcFileProgressTest, ProgramInMemoryIsCountedInBlocksUnlessAPluginReads) {
  g_file_names.nc_program = "/nonexistent/part.nc";
  set_nc_memory_block_total(25);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressMemoryBlocks);
  EXPECT_EQ(g_progress_counters.total.load(), 25);
  add_nc_main_line_progress(9);
  EXPECT_EQ(g_progress_counters.counter.load(), 1);  // a line is a block, whatever its length

  // The memory total of 25 is still set, so the kind below shows that the plug-in takes precedence
  // over a program in memory.
  static const ReaderPluginEntries with_total = {nullptr, nullptr, nullptr, 1, forty_blocks};
  install_reader_plugin(0, &with_total);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressPluginBlocks);
  install_reader_plugin(-1, nullptr);

  // A negative total is stored as 0, which counts as no program in memory, so the next begin falls
  // back to bytes.
  set_nc_memory_block_total(-3);
  EXPECT_EQ(nc_memory_block_total(), 0);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressBytes);
  // The same call that counted 1 for a block now counts the length 9, on a counter that begin has
  // restarted.
  add_nc_main_line_progress(9);
  EXPECT_EQ(g_progress_counters.counter.load(), 9);
}

}  // namespace
