// The main progress over a program held in memory counts its blocks: the
// index publishes the main program's line count, the progress begins over it
// and each main-program line read is one step, so that the last line of the
// main program reaches the whole. The sub progress of a called program held
// in memory runs over its byte length, which its lines add up to.
#include <string>
#include <vector>

#include "host/nc_file_progress.h"
#include "nc/nc_memory_programs.h"
#include "nc_source_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class NcMemoryBlockProgressTest : public NcSourceTest {
 protected:
  void SetUp() override {
    NcSourceTest::SetUp();
    g_controller_settings.memory_run = 1;
  }
};

TEST_F(NcMemoryBlockProgressTest, BlockTotalIsTheMainProgramsLineCount) {
  struct Case {
    const char* what;
    std::string program;
    int32_t blocks;
  };
  const Case cases[] = {
      {"main, then O100 and O200", "O1\nG00 X0\nM98 P100\nM30\nO100\nG01 X10.\nM99\nO200\nM99\n", 4},
      {"no end code: the O is text", "G00 X0\nO100\nG01 X1\nM99\n", 4},
      {"M02 ends it, sequence number and comment", "N10 G00 X0 (M30)\nN20 M02\nO5\nM99\n", 2},
      {"carriage returns", "G00 X0\r\nG01 X1\r\nM30\r\nO5\r\nM99\r\n", 3},
      {"a line of 1500 characters is two pieces", std::string(1500, 'Z') + "\nM30\nO5\nM99\n", 3},
      {"no last line end", "G00 X0\nG01 X1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    use_program(c.program);
    ASSERT_EQ(load_nc_program_text(), 1);
    EXPECT_EQ(nc_memory_block_total(), c.blocks);
    ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
    EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressMemoryBlocks);
    EXPECT_EQ(g_progress_counters.total.load(), c.blocks);
  }
}

TEST_F(NcMemoryBlockProgressTest, EachMainLineIsOneStepAndCalledProgramsAreNotCounted) {
  use_program("O1\nG00 X0\nM98 P100\nM30\nO100\nG01 X10.\nG01 Y5.\nM99\n");
  ASSERT_EQ(load_nc_program_text(), 1);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  ASSERT_EQ(g_progress_counters.total.load(), 4);
  open_main();
  for (int i = 0; i < 3; i++) next_line();
  EXPECT_EQ(g_progress_counters.counter.load(), 3);
  ASSERT_EQ(push_nc_memory_subprogram(100), 1);
  for (int i = 0; i < 4; i++) next_line();
  ASSERT_EQ(pop_nc_subprogram(1), 1);
  EXPECT_EQ(g_progress_counters.counter.load(), 3);  // the called program goes to the sub progress
  EXPECT_EQ(next_line(), "M30\n");
  EXPECT_EQ(g_progress_counters.counter.load(), 4);  // the end of the main program is the whole
  const Lines main_steps = {"progress 1", "progress 1", "progress 1"};
  EXPECT_EQ(Lines(g_service_log.begin(), g_service_log.begin() + 3), main_steps);
  EXPECT_EQ(g_service_log.back(), "progress 1");
}

TEST_F(NcMemoryBlockProgressTest, LongLinePiecesAreStepsAsTheyAreCounted) {
  use_program("G00 X0\n" + std::string(1500, 'Z') + "\nM30\n");
  ASSERT_EQ(load_nc_program_text(), 1);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  open_main();
  EXPECT_EQ(all_lines().size(), 4u);
  EXPECT_EQ(g_progress_counters.counter.load(), g_progress_counters.total.load());
}

TEST_F(NcMemoryBlockProgressTest, WithoutAProgramInMemoryTheBytesAreCounted) {
  const std::string program = "G00 X0\nM30\n";  // 7 + 4 bytes
  use_program(program);
  ASSERT_EQ(load_nc_program_text(), 1);
  ASSERT_EQ(nc_memory_block_total(), 2);

  free_nc_memory_programs();  // as a new controller definition is read
  EXPECT_EQ(nc_memory_block_total(), 0);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressBytes);
  EXPECT_EQ(g_progress_counters.total.load(), 11);
  open_main();
  all_lines();
  EXPECT_EQ(g_progress_counters.counter.load(), 11);

  ASSERT_EQ(load_nc_program_text(), 1);  // loaded again, it is published again
  EXPECT_EQ(nc_memory_block_total(), 2);
  use_program("", "empty.nc");  // an empty program has no block
  ASSERT_EQ(load_nc_program_text(), 1);
  EXPECT_EQ(nc_memory_block_total(), 0);
  g_file_names.nc_program = folder / "missing.nc";
  EXPECT_EQ(load_nc_program_text(), -1);
  EXPECT_EQ(nc_memory_block_total(), 0);
  ASSERT_EQ(begin_progress_for_nc_file("切削", "Cutting"), 1);
  EXPECT_EQ(g_progress_counters.kind.load(), kNcProgressBytes);
}

TEST_F(NcMemoryBlockProgressTest, CalledProgramInMemoryFillsItsSubProgressOnItsLastLine) {
  use_program("M98 P100 L2\nM30\nO100\nG01 X10.\nM99\n");  // O100 is 5 + 9 + 4 bytes
  ASSERT_EQ(load_nc_program_text(), 1);
  open_main();
  next_line();
  ASSERT_EQ(push_nc_memory_subprogram(100, 2), 1);
  for (int pass = 1; pass <= 2; pass++) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(g_progress_counters.sub_total.load(), 18);
    EXPECT_EQ(g_progress_counters.sub_counter.load(), 0);
    for (int i = 0; i < 3; i++) next_line();
    EXPECT_EQ(g_progress_counters.sub_counter.load(), 18);
    ASSERT_EQ(pop_nc_subprogram(1), 1);  // the first M99 starts the second pass
  }
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);

  folder.write("SUB.NC", "G01 X1\nM99\n");
  ASSERT_EQ(push_nc_file_subprogram("SUB.NC"), 1);
  EXPECT_EQ(g_progress_counters.sub_total.load(), 0);  // a file is measured by the display
}

}  // namespace
