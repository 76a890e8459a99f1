// The NC file held in memory ("RUN TYPE" MEMORY): the index of sub-programs
// by O number, M98 P calls into it, their line numbers, their end, and the
// text replacements applied once.
#include <string>
#include <vector>

#include "nc/nc_memory_programs.h"
#include "nc_source_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class NcMemoryProgramTest : public NcSourceTest {
 protected:
  void SetUp() override {
    NcSourceTest::SetUp();
    g_controller_settings.memory_run = 1;
  }

  // Writes, loads and opens the program.
  void load(const std::string& bytes) {
    use_program(bytes);
    ASSERT_EQ(load_nc_program_text(), 1);
    open_main();
  }

  static int32_t byte_length_of(int32_t number) {
    const int32_t program = find_subprogram_by_number(number);
    return program < 0 ? -1 : g_nc_program_index.byte_lengths[program];
  }
};

// Lines 1 to 4 are the main program (23 bytes), 5 to 7 the program O100 and
// 8 to 11 a program O200 that meets M30 before its M99.
const char* const kThreePrograms =
    "O1\nG00 X0\nM98 P100\nM30\n"
    "O100\nG01 X10.\nM99\n"
    "O200\nG01 Y5.\nM30\nM99\n";

TEST_F(NcMemoryProgramTest, IndexHoldsTheProgramsThatEndInTheirReturn) {
  load(kThreePrograms);
  const NcProgramIndex& index = g_nc_program_index;
  ASSERT_EQ(index.sub_program_count, 1);
  EXPECT_EQ(index.o_numbers[0], 100);
  EXPECT_EQ(index.start_offsets[0], 23);
  EXPECT_EQ(index.start_lines[0], 4);
  EXPECT_EQ(index.byte_lengths[0], 5 + 9 + 4);
  EXPECT_EQ(index.main_byte_total, 23);
  EXPECT_EQ(std::string(index.text.data() + 23), "O100");
  EXPECT_EQ(find_subprogram_by_number(100), 0);
  EXPECT_EQ(find_subprogram_by_number(200), -1);
  EXPECT_EQ(find_subprogram_by_number(1), -1);  // the main program's O is text
}

TEST_F(NcMemoryProgramTest, CallReadsTheProgramWithItsFileLineNumbersAndReturns) {
  load(kThreePrograms);
  start_linked_run();
  EXPECT_EQ(next_line(), "O1\n");
  EXPECT_EQ(next_line(), "G00 X0\n");
  EXPECT_EQ(next_line(), "M98 P100\n");
  g_service_log.clear();
  ASSERT_EQ(push_nc_memory_subprogram(100), 1);
  EXPECT_STREQ(g_nc_input_stack.levels[0].program_name, "O0100");
  EXPECT_EQ(g_nc_input_stack.sub_program_base_line, 4);
  EXPECT_EQ(next_line(), "O100\n");
  EXPECT_EQ(g_nc_input_stack.levels[0].line_counter.load(), 5);
  EXPECT_EQ(g_nc_input_stack.sub_program_line_shown.load(), 5);
  EXPECT_EQ(next_line(), "G01 X10.\n");
  EXPECT_EQ(next_line(), "M99\n");
  EXPECT_EQ(g_nc_input_stack.sub_program_line_shown.load(), 7);
  ASSERT_EQ(pop_nc_subprogram(1), 1);
  EXPECT_EQ(g_nc_input_stack.sub_program_line_shown.load(), 3);
  EXPECT_EQ(next_line(), "M30\n");
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 4);
  const Lines expected = {"sub-begin memory", "jump 5 0", "sub-add 5", "move 6", "sub-add 9", "move 7",
                          "sub-add 4", "jump 3 0", "sub-end", "move 4", "progress 4"};
  EXPECT_EQ(g_service_log, expected);
}

TEST_F(NcMemoryProgramTest, ProgramEndsAtItsByteLengthAsIfItsFileHadEnded) {
  load(kThreePrograms);
  for (int i = 0; i < 3; i++) next_line();
  ASSERT_EQ(push_nc_memory_subprogram(100), 1);
  for (int i = 0; i < 3; i++) next_line();
  // The M99 line was not acted on: the next read finds the program used up.
  EXPECT_EQ(read_nc_line(), 0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
  EXPECT_EQ(next_line(), "M30\n");
}

TEST_F(NcMemoryProgramTest, CallDepthIsFourForProgramsInMemoryToo) {
  load("M98 P7\nM30\nO7\nG01 X1\nM98 P7\nM99\n");
  for (int depth = 1; depth <= 4; depth++) ASSERT_EQ(push_nc_memory_subprogram(7), 1) << depth;
  EXPECT_EQ(push_nc_memory_subprogram(7), 0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 4);
  EXPECT_EQ(next_line(), "O7\n");
  EXPECT_EQ(g_nc_input_stack.levels[3].line_counter.load(), 3);
}

TEST_F(NcMemoryProgramTest, UnknownNumberOrNoMemoryRunCallsNothing) {
  load(kThreePrograms);
  EXPECT_EQ(push_nc_memory_subprogram(200), 0);
  EXPECT_EQ(push_nc_memory_subprogram(-100), 0);
  g_controller_settings.memory_run = 0;
  EXPECT_EQ(push_nc_memory_subprogram(100), 0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
  EXPECT_EQ(g_service_log, Lines{});
}

TEST_F(NcMemoryProgramTest, ReturnIsAnM99WordAnywhereInTheBlock) {
  load("M30\n"
       "O10\nM990\nG00 Z5. M99\n"                 // M990 is no return
       "O11\nN5 G00 (M99) X1\nN6 M099\n"         // a comment is no return
       "O12\nG00 M2\nM99\n"                        // M2 before the return
       "O13\nM98 P10\nM99 (back)\n");
  EXPECT_EQ(byte_length_of(10), 4 + 5 + 12);
  EXPECT_EQ(byte_length_of(11), 4 + 16 + 8);
  EXPECT_EQ(byte_length_of(12), -1);
  EXPECT_EQ(byte_length_of(13), 4 + 8 + 11);
  EXPECT_EQ(g_nc_program_index.sub_program_count, 3);
}

TEST_F(NcMemoryProgramTest, SkippedReturnDoesNotCloseTheProgram) {
  const std::string program = "M30\nO10\n/M99\nG01 X1\nM99\n";
  use_program(program);
  ASSERT_EQ(load_nc_program_text(), 1);
  EXPECT_EQ(byte_length_of(10), 4 + 5);  // the switch is off: "/M99" returns
  // Switching block skip on rebuilds the index, and the skipped M99 no
  // longer closes the program.
  g_controller_settings.optional_block_skip[0] = 1;
  g_controller_settings.any_block_skip = 1;
  ASSERT_EQ(load_nc_program_text(), 1);
  EXPECT_EQ(byte_length_of(10), 4 + 5 + 7 + 4);
  EXPECT_EQ(load_nc_program_text(), 0);  // nothing changed since
  open_main();
  next_line();
  ASSERT_EQ(push_nc_memory_subprogram(10), 1);
  EXPECT_EQ(next_line(), "O10\n");
  EXPECT_EQ(next_line(), "G01 X1\n");
  EXPECT_EQ(g_nc_input_stack.levels[0].line_counter.load(), 4);  // the skipped line counts
}

TEST_F(NcMemoryProgramTest, OspProgramsReturnAtRtsWhichTheyKeep) {
  g_controller_settings.product_code = kProductOsp;
  g_controller_settings.osp_dialect = 1;
  load("M02\nO300\nG00 X1\nRTS\nO301 (CALL OPARTS)\nCALL ORTS\nRTS\n");
  EXPECT_EQ(byte_length_of(300), 5 + 7 + 4);
  EXPECT_EQ(byte_length_of(301), 19 + 10 + 4);  // the name after CALL is not a return
  ASSERT_EQ(push_nc_memory_subprogram(300), 1);
  next_line();
  next_line();
  EXPECT_EQ(next_line(), "RTS\n");  // delivered, so the scanner returns there
}

TEST_F(NcMemoryProgramTest, HeidenhainM99IsNoReturn) {
  g_controller_settings.product_code = kProductHeidenhain;
  g_controller_settings.heidenhain_dialect = 1;
  load("M30\nO5\nM99\nM30\n");
  EXPECT_EQ(find_subprogram_by_number(5), -1);
}

TEST_F(NcMemoryProgramTest, ReplacementsApplyOnceToProgramsInMemory) {
  ASSERT_EQ(add_nc_text_replacement("X", "XX"), 1);
  load("G00 X0\nM98 P100\nM30\nO100\nG01 X10.\nM99\n");
  EXPECT_EQ(byte_length_of(100), 5 + 10 + 4);
  EXPECT_EQ(next_line(), "G00 XX0\n");  // the main file is replaced as it is read
  next_line();
  ASSERT_EQ(push_nc_memory_subprogram(100), 1);
  next_line();
  EXPECT_EQ(next_line(), "G01 XX10.\n");
  EXPECT_EQ(g_nc_run_status.line_length, 10);
}

TEST_F(NcMemoryProgramTest, LongLinesAreIndexedInTheChunksTheyAreReadIn) {
  const std::string long_line(1500, 'Z');
  load("M30\nO9\n" + long_line + "\nM99\n");
  EXPECT_EQ(byte_length_of(9), 3 + 1023 + 479 + 4);
  ASSERT_EQ(push_nc_memory_subprogram(9), 1);
  next_line();
  EXPECT_EQ(next_line(), std::string(1022, 'Z') + "\n");
  EXPECT_EQ(next_line(), std::string(478, 'Z') + "\n");
  EXPECT_EQ(next_line(), "M99\n");
  EXPECT_EQ(g_nc_input_stack.levels[0].line_counter.load(), 5);  // chunks count as lines, as in a file
}

TEST_F(NcMemoryProgramTest, IndexKeepsTheFirstThousandPrograms) {
  std::string program = "M30\n";
  for (int n = 1; n <= 1001; n++) program += "O" + std::to_string(n) + "\nM99\n";
  load(program);
  EXPECT_EQ(g_nc_program_index.sub_program_count, 1000);
  EXPECT_EQ(find_subprogram_by_number(1000), 999);
  EXPECT_EQ(find_subprogram_by_number(1001), -1);
  ASSERT_EQ(push_nc_memory_subprogram(1000), 1);
  EXPECT_STREQ(g_nc_input_stack.levels[0].program_name, "O1000");
}

TEST_F(NcMemoryProgramTest, LoadRebuildsOnlyForAChangedProgram) {
  use_program("M30\nO1\nM99\n");
  ASSERT_EQ(load_nc_program_text(), 1);
  EXPECT_EQ(load_nc_program_text(), 0);
  // Another program is loaded anew, whatever its time.
  use_program("M30\nO2\nM99\n", "other.nc");
  ASSERT_EQ(load_nc_program_text(), 1);
  EXPECT_EQ(find_subprogram_by_number(2), 0);
  // A cleared file time forces the rebuild.
  g_nc_program_index.file_time = 0;
  EXPECT_EQ(load_nc_program_text(), 1);
  // A missing file leaves the index empty.
  g_file_names.nc_program = folder / "absent.nc";
  EXPECT_EQ(load_nc_program_text(), -1);
  EXPECT_EQ(g_nc_program_index.sub_program_count, 0);
  EXPECT_EQ(find_subprogram_by_number(2), -1);
  // With a reader plug-in nothing is loaded.
  static const ReaderPluginEntries plugin = {};
  install_reader_plugin(0, &plugin);
  use_program("M30\nO3\nM99\n", "third.nc");
  EXPECT_EQ(load_nc_program_text(), 0);
}

}  // namespace
