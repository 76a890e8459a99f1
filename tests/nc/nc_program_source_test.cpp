// Reading NC lines from the main file and from a reader plug-in: line ends,
// long lines, counters, the program end, block skip, replacements, the
// character check, the held block, the editor and the progress.
#include <string>
#include <vector>

#include "nc_source_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each case goes through the reader in full, and the counters must equal the number of delivered
// lines, empty ones included. In the mixed case CRLF is one line end, while the lone CR after it
// and the second LF in a row each end an empty line, which gives five lines.
TEST_F(NcSourceTest, EveryLineEndsInOneLineFeedWhateverTheFileUsed) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"LF", "G00 X1\nG01 Y2\n", {"G00 X1\n", "G01 Y2\n"}},
      {"CRLF", "G00 X1\r\nG01 Y2\r\n", {"G00 X1\n", "G01 Y2\n"}},
      {"CR", "G00 X1\rG01 Y2\r", {"G00 X1\n", "G01 Y2\n"}},
      {"no last line end", "G00 X1\nG01 Y2", {"G00 X1\n", "G01 Y2\n"}},
      {"mixed, empty line", "G00\r\n\rG01\n\nM30", {"G00\n", "\n", "G01\n", "\n", "M30\n"}},
      {"NUL inside a line", std::string("G00\0X9\nG01\n", 11), {"G00\n", "G01\n"}},
  };
  // SetUp runs once per test, not once per case, so the records are reset here; otherwise the
  // counters and end state of the previous case would carry over.
  for (const Case& c : cases) {
    reset_records();
    use_program(c.bytes);
    open_main();
    // Set after the reset and before reading, so that the 0 expected below can only come from
    // reaching the end of the file.
    g_nc_modal_state.incremental_mode = 1;
    EXPECT_EQ(all_lines(), c.expected) << c.name;
    EXPECT_EQ(g_nc_run_status.line_counter.load(), static_cast<int32_t>(c.expected.size())) << c.name;
    EXPECT_EQ(g_nc_run_status.block_counter.load(), static_cast<int32_t>(c.expected.size())) << c.name;
    // The end of the main file ends the program in absolute mode.
    EXPECT_EQ(g_nc_run_status.end_state.load(), kNcEndMet) << c.name;
    EXPECT_EQ(g_nc_modal_state.incremental_mode, 0) << c.name;
    close_nc_program_source();
  }
}

// A chunk holds at most 1022 characters plus its line feed. 1022 X's fit in one chunk with no
// empty one after it, 1023 Y's leave a single Y, and 1500 Z's split into 1022 and 478. The line
// counter counts chunks, so four file lines give 7.
TEST_F(NcSourceTest, LongLinesArriveInChunksThatFitTheLineBuffer) {
  const std::string x1022(1022, 'X'), x1023(1023, 'Y'), x1500(1500, 'Z');
  use_program(x1022 + "\n" + x1023 + "\n" + x1500 + "\n" + x1023);
  open_main();
  const Lines expected = {x1022 + "\n",
                          std::string(1022, 'Y') + "\n", "Y\n",
                          std::string(1022, 'Z') + "\n", std::string(478, 'Z') + "\n",
                          std::string(1022, 'Y') + "\n", "Y\n"};
  const Lines lines = all_lines();
  // An assertion rather than an expectation, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 7);
}

// A failed open gives -1, apart from the 1 of an opened file and the 0 of a reader plug-in. A read
// after it reports a met end instead of an error.
TEST_F(NcSourceTest, MissingMainFileCannotBeOpenedAndReadsAsEnded) {
  g_file_names.nc_program = folder / "absent.nc";
  EXPECT_EQ(open_nc_main_source(), -1);
  EXPECT_EQ(read_nc_line(), 0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcEndMet);
}

TEST_F(NcSourceTest, SkippedLinesAreCountedAndPassedOver) {
  g_controller_settings.optional_block_skip[1] = 1;
  g_controller_settings.any_block_skip = 1;
  use_program("/1G00 X1\nG01 X2\n/G02 X3\n/1\n");
  open_main();
  start_linked_run();
  EXPECT_EQ(next_line(), "G01 X2\n");
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 2);
  EXPECT_EQ(next_line(), "/G02 X3\n");  // switch 0 is off
  EXPECT_EQ(next_line(), "<none>");
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 4);
  // Every line read follows the editor and the progress, skipped or not.
  const Lines expected = {"move 1", "progress 9", "move 2", "progress 7", "move 3",
                          "progress 8", "move 4", "progress 3"};
  EXPECT_EQ(g_service_log, expected);
}

// The editor needs both conditions, so each read here lacks one of them. Progress does not depend
// on either and advances by the 4 bytes of each line.
TEST_F(NcSourceTest, EditorFollowsOnlyALinkedActiveRun) {
  use_program("G00\nG01\n");
  open_main();
  g_editor_link.linked = 1;  // no run active
  EXPECT_EQ(next_line(), "G00\n");
  g_simulation_run_state.run_mode = kRunModeSkipCut;
  g_editor_link.linked = 0;
  EXPECT_EQ(next_line(), "G01\n");
  EXPECT_EQ(g_service_log, (Lines{"progress 4", "progress 4"}));
}

// The X put in by a replacement is not replaced again, so X1 becomes XX1 and stops there. The
// length of 8 is that of the replaced text with its line feed.
TEST_F(NcSourceTest, ReplacementsApplyToFileLinesBeforeTheCheck) {
  ASSERT_EQ(add_nc_text_replacement("X", "XX"), 1);
  ASSERT_EQ(add_nc_text_replacement(";", ""), 1);
  use_program("G00 X1;\n");
  open_main();
  EXPECT_EQ(next_line(), "G00 XX1\n");
  EXPECT_EQ(g_nc_run_status.line_length, 8);
}

// The first line holds the same space that fails the third, but it is skipped. The error column
// counts from 1: in G01 X1.0 the space, which is not among the check characters, stands at 4. The
// end state stays running, so a caller must look at nc_error to tell this 0 from the end of the
// program.
TEST_F(NcSourceTest, FailedCharacterCheckStopsTheReadWithTheError) {
  g_controller_settings.code_check = 1;
  g_controller_settings.check_characters = "GXYZ.";
  g_controller_settings.optional_block_skip[0] = 1;
  g_controller_settings.any_block_skip = 1;
  use_program("/G01 X1.0\r\nG01X1.\r\nG01 X1.0");
  open_main();
  // A skipped line is not checked; the line that fails is left in the buffer
  // with its line end.
  EXPECT_EQ(next_line(), "G01X1.\n");
  EXPECT_EQ(read_nc_line(), 0);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorInvalidCharacter);
  EXPECT_EQ(g_nc_run_status.error_column, 4);
  EXPECT_EQ(std::string(g_nc_run_status.line), "G01 X1.0\n");
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcRunning);
}

// The X is not in the list, yet the line passes because code_check keeps its default.
TEST_F(NcSourceTest, CharacterCheckNeedsCodeCheck) {
  g_controller_settings.check_characters = "G";
  use_program("X1.2.3\n");
  open_main();
  EXPECT_EQ(next_line(), "X1.2.3\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
}

// With block_held set, the next read hands out the buffered line again without taking one from the
// file, so the line counter stays at 1. That read also clears the flag, and the one after it moves
// on.
TEST_F(NcSourceTest, HeldBlockIsDeliveredOnceMore) {
  use_program("G00 X1\nG01 X2\n");
  open_main();
  EXPECT_EQ(next_line(), "G00 X1\n");
  g_simulation_run_state.block_held = 1;
  EXPECT_EQ(next_line(), "G00 X1\n");
  EXPECT_EQ(g_simulation_run_state.block_held.load(), 0);
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 1);
  EXPECT_EQ(next_line(), "G01 X2\n");
}

// The first line is read with compensation off and counts in both counters; the next two advance
// the line counter alone.
TEST_F(NcSourceTest, BlockCounterStandsWhileCompensationIsOn) {
  use_program("G00\nG01\nG02\n");
  open_main();
  next_line();
  g_nc_modal_state.compensation_state = 1;
  next_line();
  next_line();
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 3);
  EXPECT_EQ(g_nc_run_status.block_counter.load(), 1);
}

// A reader plug-in that delivers records with the given line numbers.
std::vector<int32_t> g_plugin_lines;
// Index of the next record to hand out; the test sets it to 0 before reading.
size_t g_plugin_next = 0;
// Counts the calls of the plug-in's close entry.
int32_t g_plugin_closed = 0;

// Returns 1 with a record filled in, or 0 once the list is used up, which the reader takes as the
// end of the program.
int32_t fetch_fake_record(NcPluginPathRecord* record) {
  if (g_plugin_next >= g_plugin_lines.size()) return 0;
  record->line_number = g_plugin_lines[g_plugin_next++];
  return 1;
}

TEST_F(NcSourceTest, ReaderPluginRecordsReplaceTheText) {
  // Static because the plug-in stays installed after the test body ends, until TearDown resets the
  // records.
  static const ReaderPluginEntries plugin = {nullptr, fetch_fake_record, [] { g_plugin_closed++; }, 1, nullptr};
  // A record numbered 10 sets the line counter to 10; a record numbered 0 adds one to it, giving
  // 11 and then 12.
  g_plugin_lines = {10, 0, 0};
  g_plugin_next = 0;
  g_plugin_closed = 0;
  install_reader_plugin(2, &plugin);
  use_program("G00 X1\n");
  EXPECT_EQ(open_nc_main_source(), 0);  // the plug-in is the source
  g_nc_modal_state.incremental_mode = 1;

  EXPECT_EQ(read_nc_line(), 1);
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 10);
  EXPECT_EQ(g_nc_run_status.block_counter.load(), 10);
  g_nc_modal_state.compensation_state = 1;
  EXPECT_EQ(read_nc_line(), 1);
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 11);
  EXPECT_EQ(g_nc_run_status.block_counter.load(), 10);
  EXPECT_EQ(read_nc_line(), 1);
  EXPECT_EQ(read_nc_line(), 0);
  // The end neither counts a line nor advances the progress.
  EXPECT_EQ(g_nc_run_status.line_counter.load(), 12);
  // A record advances the progress by 1, whereas a file line advances it by its bytes.
  EXPECT_EQ(g_service_log, (Lines{"progress 1", "progress 1", "progress 1"}));
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcEndMet);
  EXPECT_EQ(g_nc_modal_state.incremental_mode, 0);
  close_nc_program_source();
  EXPECT_EQ(g_plugin_closed, 1);
}

}  // namespace
