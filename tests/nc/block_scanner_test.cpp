// The block scanner: whole blocks through interpret_nc_block, the order of
// the word tests, comments, the configurable codes, the dialect block end,
// the reader plug-in record and the G10 data block in any word order.
#include <gtest/gtest.h>

#include "host/reader_plugin.h"
#include "interpreter_fixture.h"

namespace {

using BlockScannerTest = InterpreterTest;

TEST_F(BlockScannerTest, ALinearBlockSetsTypeAndEnd) {
  block("G01X10.Y5.");
  EXPECT_EQ(g_nc_move.motion_type, kMotionLinear);
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  EXPECT_EQ(g_nc_move.end[1], 5.0);
  EXPECT_EQ(g_nc_move.move_valid, 1);
  block("Y7.");  // the next block starts at the end and keeps X
  EXPECT_EQ(g_nc_move.start[1], 5.0);
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  EXPECT_EQ(g_nc_move.end[1], 7.0);
}

// The T, D and X words inside the parentheses must leave no trace, yet X1 after the closing one
// counts. With no closing parenthesis Y5 is swallowed and Y stays at 0.
TEST_F(BlockScannerTest, CommentsAreSkippedAndAnOpenCommentEndsTheBlock) {
  block("G0 (T1 D10 X99.) X1.");
  EXPECT_EQ(g_nc_move.end[0], 1.0);
  EXPECT_EQ(g_nc_modal_state.d_number, 0);
  EXPECT_EQ(g_nc_modal_state.t_word, 0);
  block("X2. (open comment Y5.");
  EXPECT_EQ(g_nc_move.end[0], 2.0);
  EXPECT_EQ(g_nc_move.end[1], 0.0);
}

TEST_F(BlockScannerTest, SiemensAndHeidenhainEndTheBlockAtASemicolon) {
  g_controller_settings.siemens_dialect = 1;
  block("G1 X10. ; Y20.");
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  EXPECT_EQ(g_nc_move.end[1], 0.0);
  g_controller_settings.siemens_dialect = 0;
  block("G1 X11. ; Y20.");  // the FANUC-like dialect skips the ';'
  EXPECT_EQ(g_nc_move.end[1], 20.0);
}

// The configured text is matched regardless of case and is not taken as an M word, so m_code keeps
// its -1. Y6 proves that the rest of the block is still read.
TEST_F(BlockScannerTest, CutCodesSwitchMidBlockAndTheScanGoesOn) {
  g_controller_settings.cut_off_code = "M301";
  g_controller_settings.cut_on_code = "M300";
  block("G1 X5. m301 Y6.");
  EXPECT_EQ(g_nc_modal_state.cutting_state, 0);
  EXPECT_EQ(g_nc_move.end[1], 6.0);
  EXPECT_EQ(g_nc_modal_state.m_code, -1);  // the code was no M word
  EXPECT_EQ(take_scene_display_list_mark(kToolDisplayList), 1);
  block("M300");
  EXPECT_EQ(g_nc_modal_state.cutting_state, 1);
}

TEST_F(BlockScannerTest, MacroCallsEndTheScan) {
  // P and X here are arguments for the macro; reading X1 as an axis word would move the tool.
  block("G65 P9010 X1.");
  EXPECT_EQ(g_nc_move.end[0], 0.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

TEST_F(BlockScannerTest, ADwellBlockDoesNotMove) {
  block("G04 X1.5");
  EXPECT_EQ(g_nc_modal_state.dwell_time, 1.5);
  EXPECT_EQ(g_nc_move.end[0], 0.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

TEST_F(BlockScannerTest, ALineWithoutLineFeedEndsAtItsEnd) {
  g_nc_move.move_valid = 0;
  // Called directly so that no line feed follows; the string's end must close both the number 3.
  // and the block.
  interpret_nc_block("G0X3.");
  EXPECT_EQ(g_nc_move.end[0], 3.0);
}

TEST_F(BlockScannerTest, UnknownCharactersAndBlockSkipMarksArePassedOver) {
  block("/ G1 X4. % Y 5.");
  EXPECT_EQ(g_nc_move.end[0], 4.0);
  EXPECT_EQ(g_nc_move.end[1], 5.0);
}

// U is the absolute X letter and X the incremental one. U10 ignores the 2 in the last commanded
// position; X5 then adds to the new position, 10 + 5 = 15, not 2 + 5.
TEST_F(BlockScannerTest, ConfiguredLettersDriveTheAxes) {
  g_controller_settings.axis_letters[0] = 'U';
  g_controller_settings.incremental_letters[kIncrementalX] = 'X';
  g_nc_modal_state.last_commanded_position[0] = 2.0;
  block("G1 U10.");
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  block("X5.");
  EXPECT_EQ(g_nc_move.end[0], 15.0);
}

// The block text is empty, so all values come from the record. Type 1005 selects tool 5, and its
// end of 40 is ignored. The arc then runs from (0, 0) to (0, 2) about (0, 1): radius 1 and half a
// turn.
TEST_F(BlockScannerTest, APluginToolChangeRecordSelectsTheToolAndMakesNoMove) {
  static const ReaderPluginEntries kEntries = {nullptr, nullptr, nullptr, 0, nullptr};
  install_reader_plugin(0, &kEntries);
  g_nc_plugin_path_record = NcPluginPathRecord{};
  g_nc_plugin_path_record.record_type = 1005;
  g_nc_plugin_path_record.end_block[0] = 40.0;
  g_nc_move.end[0] = 1.0;
  block("");
  EXPECT_EQ(g_nc_modal_state.t_word, 5);
  EXPECT_EQ(g_nc_modal_state.selected_tool, 5);
  EXPECT_EQ(g_nc_move.end[0], 1.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);

  g_nc_plugin_path_record.record_type = kMotionCounterClockwiseArc;
  g_nc_plugin_path_record.end_block[0] = 0.0;
  g_nc_plugin_path_record.end_block[1] = 2.0;
  g_nc_plugin_path_record.centre_block[1] = 1.0;
  g_nc_plugin_path_record.feed = 300.0;
  g_nc_move.end[0] = 0.0;
  block("");
  EXPECT_EQ(g_nc_move.motion_type, kMotionCounterClockwiseArc);
  EXPECT_EQ(g_nc_move.start_radius, 1.0);
  EXPECT_DOUBLE_EQ(g_nc_move.sweep, 3.14159265358979323846);
  EXPECT_EQ(g_nc_move.feed, 300.0);
  // Puts the built-in reader in charge again, so that the table of null entries does not stay
  // installed.
  install_reader_plugin(kBuiltInNcReading, nullptr);
}

// The write has to wait until the whole block is read, since R may come before P and L. The check
// of h[10] guards against taking the L number for the offset number.
TEST_F(BlockScannerTest, G10WritesTheSameOffsetWhateverTheWordOrder) {
  const char* blocks[] = {"G10 L10 P5 R1.5", "G10 P5 L10 R1.5", "G10 R1.5 P5 L10"};
  for (const char* text : blocks) {
    reset_offset_memories();
    block(text);
    EXPECT_EQ(g_tool_offset_memory.h[5], 1.5f) << text;
    EXPECT_EQ(g_tool_offset_memory.h[10], 0.0f) << text;
    EXPECT_EQ(g_nc_modal_state.g10_data_block, 0) << text;
  }
}

// L picks the memory: 12 writes d, 11 writes h_wear. Under G91 R is added, 4 + 1 = 5. Memory type
// A needs no L and sets h and d together.
TEST_F(BlockScannerTest, G10OffsetTypesChooseTheMemory) {
  block("G10 L12 P3 R4.");
  EXPECT_EQ(g_tool_offset_memory.d[3], 4.0f);
  block("G10 L11 P3 R-0.1");
  EXPECT_EQ(g_tool_offset_memory.h_wear[3], -0.1f);
  block("G91 G10 L12 P3 R1.");
  EXPECT_EQ(g_tool_offset_memory.d[3], 5.0f);
  block("G90 G10 L10 P1000 R1.");  // no such offset: nothing written
  EXPECT_EQ(g_tool_offset_memory.h[0], 0.0f);
  g_controller_settings.offset_memory_type = kOffsetMemoryTypeA;
  block("G10 P7 R2.");
  EXPECT_EQ(g_tool_offset_memory.h[7], 2.0f);
  EXPECT_EQ(g_tool_offset_memory.d[7], 2.0f);
}

TEST_F(BlockScannerTest, G10L2WritesWorkOffsetsAndNeverMoves) {
  block("G10 L2 P1 X100.");
  EXPECT_EQ(g_work_offset_table.entries[1][0], 100.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
  block("G91 G10 X100. P1 L2");
  EXPECT_EQ(g_work_offset_table.entries[1][0], 200.0);
  block("G90 G10 L20 P1 Y7.");  // extended offsets: entry 7
  EXPECT_EQ(g_work_offset_table.entries[7][1], 7.0);
  // L20 numbers follow the six standard systems: P1 was entry 6 + 1 = 7, so P195 would be entry
  // 201.
  block("G10 L20 P195 Y7.");  // beyond the table: ignored
  EXPECT_EQ(g_nc_move.end[1], 0.0);
}

TEST_F(BlockScannerTest, G10L2OfTheSystemInUseMovesTheProgramZeroButNotTheTool) {
  g_work_offset_table.index_in_use = 1;
  block("G0 X10.");
  block("G10 L2 P2 X50.");  // another system: the program zero stays
  EXPECT_EQ(g_program_origin.axes[0], 0.0);
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  // The zero moves by 30 while the tool stands still at machine X10, so its program coordinate
  // becomes 10 - 30 = -20.
  block("G10 L2 P1 X30.");
  EXPECT_EQ(g_program_origin.axes[0], 30.0);
  EXPECT_EQ(g_nc_move.end[0], -20.0);  // the tool keeps its machine position
  EXPECT_EQ(g_nc_move_finished.end[0], -20.0);
  block("G0 X5.");
  EXPECT_EQ(g_nc_move_finished.end[0], 5.0);
}

}  // namespace
