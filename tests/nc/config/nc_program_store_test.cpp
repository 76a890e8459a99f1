// Tests of the NC program store as the controller reader uses it: the index
// arrays that "RUN TYPE" MEMORY asks for, and the release of the in-memory
// program, the call stack and the replacement pairs at every read.
#include <gtest/gtest.h>

#include <string>

#include "controller_test_support.h"

namespace {

using NcProgramStoreTest = ControllerTest;

TEST_F(NcProgramStoreTest, MemoryRunAllocatesTheIndexArraysOnce) {
  ASSERT_EQ(read_text("RUN TYPE = MEMORY\n"), 1);
  EXPECT_EQ(g_controller_settings.memory_run, 1);
  ASSERT_TRUE(nc_program_index_allocated());
  EXPECT_EQ(g_nc_program_index.o_numbers.size(), static_cast<size_t>(kProgramIndexCapacity));
  EXPECT_EQ(g_nc_program_index.byte_lengths.size(), static_cast<size_t>(kProgramIndexCapacity));
  g_nc_program_index.o_numbers[3] = 100;
  EXPECT_EQ(allocate_nc_program_index_arrays(), 0);  // already there: kept as they are
  EXPECT_EQ(g_nc_program_index.o_numbers[3], 100);
  ASSERT_EQ(read_text("RUN TYPE = DISC\n"), 1);
  EXPECT_EQ(g_controller_settings.memory_run, 0);
  EXPECT_FALSE(nc_program_index_allocated());
}

TEST_F(NcProgramStoreTest, EveryReadReleasesTheProgramsTheStackAndThePairs) {
  ASSERT_EQ(read_text("RUN TYPE = MEMORY\nREPLACE \"A\" \"B\"\n"), 1);
  ASSERT_EQ(g_nc_text_replacements.pairs.size(), 1u);
  // A program in memory and a sub-program file open at call level 1.
  NcProgramIndex& index = g_nc_program_index;
  index.text.assign({'O', '1', '\0'});
  index.file_time = 1234;
  index.sub_program_count = 1;
  index.main_byte_total = 3;
  NcInputStack& stack = g_nc_input_stack;
  std::string sub_program = folder_.write("O100", "O100\nG0 X1\nM99\n");
  ASSERT_EQ(open_line_reader(stack.levels[0].file, sub_program), 1);
  stack.levels[0].line_counter = 2;
  stack.levels[0].read_position = 7;
  std::snprintf(stack.levels[0].program_name, kProgramNameSize, "O100");
  stack.levels[1].in_memory = 1;
  stack.call_depth = 2;
  stack.sub_program_directory = folder_.path() + "/";
  stack.composed_path = sub_program;

  ASSERT_EQ(read_text("REPLACE \"C\" \"D\"\n"), 1);
  EXPECT_TRUE(index.text.empty());
  EXPECT_FALSE(nc_program_index_allocated());
  EXPECT_EQ(index.file_time, 0);
  EXPECT_EQ(index.sub_program_count, 0);
  EXPECT_EQ(stack.call_depth, 0);
  EXPECT_FALSE(line_reader_is_open(stack.levels[0].file));
  EXPECT_EQ(stack.levels[0].line_counter, 0);
  EXPECT_EQ(stack.levels[0].read_position, 0);
  EXPECT_STREQ(stack.levels[0].program_name, "");
  EXPECT_EQ(stack.levels[1].in_memory, 0);
  EXPECT_TRUE(stack.sub_program_directory.empty());
  EXPECT_TRUE(stack.composed_path.empty());
  // The pairs of the earlier read are gone; this read's pair is there.
  ASSERT_EQ(g_nc_text_replacements.pairs.size(), 1u);
  EXPECT_EQ(g_nc_text_replacements.pairs[0].pattern, "C");
}

TEST_F(NcProgramStoreTest, ReplacementTableRefusesEmptyPatternsAndAThirtyFirstPair) {
  EXPECT_EQ(add_nc_text_replacement("", "X"), 0);
  for (int i = 0; i < kMaxTextReplacements; i++) ASSERT_EQ(add_nc_text_replacement("P", ""), 1);
  EXPECT_EQ(add_nc_text_replacement("Q", "R"), 0);
  EXPECT_EQ(g_nc_text_replacements.pairs.size(), static_cast<size_t>(kMaxTextReplacements));
  free_nc_text_replacements();
  EXPECT_TRUE(g_nc_text_replacements.pairs.empty());
}

}  // namespace
