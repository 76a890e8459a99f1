// Sub-programs in files of their own: M98 <name>, M198 P, the end of a
// sub-program file, M99, the call depth of 4 and calls that find nothing.
#include <string>
#include <vector>

#include "nc_source_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The reader leaves a sub-program by itself when its file ends, but that call returns 0. A caller
// must therefore check the end state before it takes a 0 for the end of the program: here it is
// still running, and the next read continues after the M98 line.
TEST_F(NcSourceTest, SubProgramFileIsReadUntilItEndsThenTheCallerGoesOn) {
  use_program("G00 X0\nM98 <SUB.NC>\nG00 X1\n");
  folder.write("SUB.NC", "G01 X5\r\nG01 Y5");
  open_main();
  EXPECT_EQ(next_line(), "G00 X0\n");
  EXPECT_EQ(next_line(), "M98 <SUB.NC>\n");
  // Drops the progress of the two main lines, so the log compared below starts at the push.
  g_service_log.clear();
  ASSERT_EQ(push_nc_file_subprogram(bracketed_program_name("<SUB.NC>\n")), 1);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 1);
  EXPECT_STREQ(g_nc_input_stack.levels[0].program_name, "SUB.NC");
  EXPECT_EQ(next_line(), "G01 X5\n");
  EXPECT_EQ(next_line(), "G01 Y5\n");
  // Each level keeps its own line counter, so the two sub-program lines are counted here and not
  // in the run status.
  EXPECT_EQ(g_nc_input_stack.levels[0].line_counter.load(), 2);
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 2);  // the main counter stands
  // The end of the file pops the level; the call delivers no line.
  EXPECT_EQ(read_nc_line(), 0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcRunning);
  EXPECT_EQ(next_line(), "G00 X1\n");
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 3);
  // The CRLF adds one to the progress, so the first line gives 7, and the last line has no line
  // end and gives 6. Sub-program lines go to sub-add; the plain progress resumes with the main
  // program's next line.
  const Lines expected = {"sub-begin " + folder / "SUB.NC", "sub-add 7", "sub-add 6", "sub-end", "progress 7"};
  EXPECT_EQ(g_service_log, expected);
}

// Reading M99 only delivers its text. The level stays open until pop_nc_subprogram is called, and
// the G01 X6 after it is then left unread.
TEST_F(NcSourceTest, ReturnWordPopsTheLevelAndClosesItsFile) {
  use_program("M98 <sub\\o1>\nG00 X1\n");
  folder.write("SUB/O1", "G01 X5\nM99\nG01 X6\n");
  open_main();
  start_linked_run();
  EXPECT_EQ(next_line(), "M98 <sub\\o1>\n");
  // '\' is a separator and the letter case is found as on Windows.
  ASSERT_EQ(push_nc_file_subprogram("sub\\o1"), 1);
  EXPECT_EQ(next_line(), "G01 X5\n");
  EXPECT_EQ(next_line(), "M99\n");
  // The log is cleared after the last sub-program line, so what remains comes from the pop alone.
  g_service_log.clear();
  EXPECT_EQ(pop_nc_subprogram(1), 1);
  EXPECT_FALSE(line_reader_is_open(g_nc_input_stack.levels[0].file));
  EXPECT_EQ(g_nc_input_stack.sub_program_line_shown.load(), 1);
  // Back in the main program the editor jumps to the calling line.
  EXPECT_EQ(g_service_log, (Lines{"jump 1 0", "sub-end"}));
  EXPECT_EQ(next_line(), "G00 X1\n");
  EXPECT_EQ(pop_nc_subprogram(1), 0);  // M99 in the main program is ignored
}

// The number is tried as written and padded to four digits, so 12 finds O12 or O0012. For 1000
// both forms are O1000, and O01000 is not found. Zero is a valid number, but -12 is refused even
// though O12 exists.
TEST_F(NcSourceTest, M198OpensTheNumberedFileOrItsFourDigitForm) {
  struct Case {
    const char* existing;
    int32_t number;
    int pushed;
  } cases[] = {
      {"O12", 12, 1}, {"O0012", 12, 1}, {"O12345", 12345, 1}, {"O01000", 1000, 0}, {"O12", 13, 0},
      {"O0", 0, 1},   {"O12", -12, 0},
  };
  for (const Case& c : cases) {
    reset_records();
    // A fresh folder per case, since an O12 left from an earlier case would also answer the call
    // meant for O0012.
    TempFolder programs;
    ASSERT_TRUE(programs.ok());
    // Written directly because use_program would put the main program in the fixture's folder,
    // while the numbered files are looked up beside the main program.
    g_file_names.nc_program = programs.write("main.nc", "M198 P\n");
    programs.write(c.existing, "G01 X1\n");
    open_main();
    EXPECT_EQ(push_nc_numbered_file_subprogram(c.number), c.pushed) << c.existing << " " << c.number;
    EXPECT_EQ(g_nc_input_stack.call_depth.load(), c.pushed) << c.existing;
    if (c.pushed) {
      EXPECT_STREQ(g_nc_input_stack.levels[0].program_name, c.existing);
      EXPECT_EQ(next_line(), "G01 X1\n") << c.existing;
    }
    // Closes the files before the case's temporary folder goes out of scope.
    close_nc_program_source();
  }
}

TEST_F(NcSourceTest, FifthNestedCallIsRefused) {
  use_program("M198 P1\n");
  // O5 exists as well, so its refusal below comes from the depth and not from a missing file.
  for (int n = 1; n <= 5; n++) folder.write("O" + std::to_string(n), "G01 X" + std::to_string(n) + "\nM99\n");
  open_main();
  for (int n = 1; n <= 4; n++) ASSERT_EQ(push_nc_numbered_file_subprogram(n), 1) << n;
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 4);
  EXPECT_EQ(push_nc_numbered_file_subprogram(5), 0);
  EXPECT_EQ(push_nc_file_subprogram("O5"), 0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 4);
  EXPECT_EQ(next_line(), "G01 X4\n");  // the fourth level reads on
  // Unwinds from the top level down. Just the fourth level was read, one line, so its counter is 1
  // and the callers' counters are 0.
  for (int depth = 4; depth >= 1; depth--) {
    EXPECT_EQ(g_nc_input_stack.levels[depth - 1].line_counter.load(), depth == 4 ? 1 : 0);
    ASSERT_EQ(pop_nc_subprogram(1), 1);
  }
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
}

// A failed push must leave the depth at 0 and the main program as the source, which the read of
// G00 confirms.
TEST_F(NcSourceTest, CallsThatFindNothingChangeNothing) {
  use_program("G00\n");
  // Both long names exist on disk, so the 32-character call fails for its length, and the
  // 31-character one shows the longest name that works.
  folder.write(std::string(32, 'L'), "G01\n");
  folder.write(std::string(31, 'S'), "G02\n");
  open_main();
  EXPECT_EQ(push_nc_file_subprogram("NOPE.NC"), 0);
  EXPECT_EQ(push_nc_file_subprogram(""), 0);
  EXPECT_EQ(push_nc_file_subprogram(std::string(32, 'L')), 0);  // longer than a name may be
  EXPECT_EQ(push_nc_numbered_file_subprogram(77), 0);
  EXPECT_EQ(push_nc_memory_subprogram(77), 0);  // no MEMORY run
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
  EXPECT_EQ(next_line(), "G00\n");
  ASSERT_EQ(push_nc_file_subprogram(std::string(31, 'S')), 1);
  EXPECT_EQ(next_line(), "G02\n");
}

// Closing with two levels open empties the stack and closes the main file and both sub-program
// files, yet the progress service gets a single sub-end for the whole stack.
TEST_F(NcSourceTest, ClosingThePassClosesEveryOpenFile) {
  use_program("G00\n");
  folder.write("O1", "G01\n");
  folder.write("O2", "G02\n");
  open_main();
  ASSERT_EQ(push_nc_numbered_file_subprogram(1), 1);
  ASSERT_EQ(push_nc_numbered_file_subprogram(2), 1);
  g_service_log.clear();
  close_nc_program_source();
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
  EXPECT_FALSE(line_reader_is_open(g_nc_input_stack.main_file));
  EXPECT_FALSE(line_reader_is_open(g_nc_input_stack.levels[0].file));
  EXPECT_FALSE(line_reader_is_open(g_nc_input_stack.levels[1].file));
  EXPECT_EQ(g_service_log, (Lines{"sub-end"}));
}

}  // namespace
