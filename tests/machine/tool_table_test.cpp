// Tests of the tool table reader: the line rules, the pot content keywords,
// the arbor in force, the final steps (lengthless pots, layout, base point,
// start pot, selection) and the imported tools.
#include <gtest/gtest.h>

#include <string>

#include "host/alarm_position_snapshot.h"
#include "host/mesh_tool_buffers.h"
#include "host/tool_display_panel.h"
#include "machine/tool_table.h"
#include "tool_test_support.h"

namespace {

// The tests write a table file, call read_tool_table and check the globals it fills; the fixture
// itself adds nothing to ToolTest.
class ToolTableTest : public ToolTest {};

TEST_F(ToolTableTest, PotsCarryTheArborInForceAndTheInitialPotIsSelected) {
  write_tool_table(
      "I 5\n"
      "ARBOR 40, 30\n"
      "MAGAZINE 3 BALL 10, 30 LENGTH 100\n"
      "MAGAZINE 5 FLAT 8, 20 LENGTH 90\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolTable& t = g_tool_table;
  EXPECT_EQ(t.file_state, kToolTableRead);
  EXPECT_GT(t.file_time, 0);
  for (int pot : {3, 5}) {
    SCOPED_TRACE(pot);
    EXPECT_EQ(t.shapes[pot].defined, 1);
    EXPECT_EQ(t.arbors[pot].defined, 1);
    EXPECT_EQ(t.arbors[pot].count, 1);
    EXPECT_FLOAT_EQ(t.arbors[pot].diameter[0], 40.0f);
    EXPECT_FLOAT_EQ(t.arbors[pot].height[0], 30.0f);
    EXPECT_EQ(t.lengths[pot].kind, kLengthPlain);
  }
  EXPECT_EQ(t.shapes[4].defined, 0);
  // This is not simply the highest pot in the file: pots 3 and 5 give 11 here, while pot 15 in the
  // next test gives 15.
  EXPECT_EQ(t.highest_pot, 11);
  EXPECT_EQ(t.current_pot.load(), 5);
  EXPECT_EQ(t.initial_pot, 5);
  EXPECT_EQ(g_current_tool.shape.code, kShapeFlat);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 8.0f);
}

// Pot numbers may come in any order, so 2 after 15 is fine. Number 25 lies outside the table and
// stops the reading of lines: pot 4 behind it stays undefined, but the read still returns 1 and
// keeps the pots before it.
TEST_F(ToolTableTest, MagazineNumberOutsideTheTableEndsTheRead) {
  write_tool_table(
      "MAGAZINE 15 BALL 6, 10 LENGTH 50\n"
      "MAGAZINE 2 BALL 6, 10 LENGTH 50\n"
      "MAGAZINE 25 BALL 4, 10 LENGTH 50\n"
      "MAGAZINE 4 BALL 8, 10 LENGTH 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.shapes[15].defined, 1);
  EXPECT_EQ(g_tool_table.shapes[2].defined, 1);
  EXPECT_EQ(g_tool_table.shapes[4].defined, 0);
  EXPECT_EQ(g_tool_table.highest_pot, 15);
  // The final steps still ran: pot 1 (undefined) was selected.
  EXPECT_EQ(g_current_tool.shape.defined, 0);
}

// The blank after the keyword is optional, but the number must come next. Pot 6 has a valid line
// and is undefined only because the line before it ended the read.
TEST_F(ToolTableTest, MagazineNumberIsReadRightAfterTheKeyword) {
  write_tool_table(
      "MAGAZINE3 BALL 6, 10 LENGTH 50\n"
      "MAGAZINE=4 BALL 6, 10 LENGTH 50\n"
      "MAGAZINE 6 BALL 6, 10 LENGTH 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.shapes[3].defined, 1);
  EXPECT_FLOAT_EQ(g_tool_table.shapes[3].diameter, 6.0f);
  EXPECT_EQ(g_tool_table.shapes[4].defined, 0);  // "=4" reads 0 and stops the read
  EXPECT_EQ(g_tool_table.shapes[6].defined, 0);
}

TEST_F(ToolTableTest, ShortLastLineIsReadWithinItsLength) {
  // The last line has no newline and is shorter than the one before it, which would show up any
  // text left over from the longer line.
  write_tool_table("MAGAZINE 2 BALL 6, 10 LENGTH 50\nMAGAZINE3");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.shapes[2].defined, 1);
  EXPECT_EQ(g_tool_table.shapes[3].defined, 1);
  // Nothing of the longer line before it is read as pot 3's content.
  EXPECT_EQ(g_tool_table.shapes[3].code, kShapeOther);
  // A pot with a number and no content is defined but has no shape, diameter or length.
  EXPECT_FLOAT_EQ(g_tool_table.shapes[3].diameter, 0.0f);
  EXPECT_EQ(g_tool_table.lengths[3].kind, kLengthNone);
}

// A holder needs a length to sit on, so pot 1 loses the ARBOR in force. Pot 2 is a FLAT that
// becomes a scribing tool through KEGAKI in its quoted name, and then both its LENGTH and its own
// ARBOR are dropped. Pot 3 shows that the ARBOR in force is still there for later pots.
TEST_F(ToolTableTest, LengthlessAndScribingPotsHaveNoHolder) {
  write_tool_table(
      "ARBOR 40, 30\n"
      "MAGAZINE 1 BALL 10, 30\n"
      "MAGAZINE 2 FLAT 1, 5 \"KEGAKI tip\" LENGTH 50 ARBOR 20, 10\n"
      "MAGAZINE 3 BALL 10, 30 LENGTH 80\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolTable& t = g_tool_table;
  EXPECT_EQ(t.arbors[1].defined, 0);
  EXPECT_EQ(t.shapes[2].code, kShapeScribing);
  EXPECT_EQ(t.shapes[2].name, "KEGAKI tip");
  EXPECT_EQ(t.lengths[2].kind, kLengthNone);
  EXPECT_EQ(t.arbors[2].defined, 0);
  EXPECT_EQ(t.arbors[3].defined, 1);
}

// The forms ending in A make the neck cut as well, but only for some shapes: BALL keeps them,
// while VERTICAL and RADIUS fall back to the kind without the A.
TEST_F(ToolTableTest, LengthKeywords) {
  write_tool_table(
      "MAGAZINE 1 BALL 10, 30 LENGTH 100;8\n"
      "MAGAZINE 2 BALL 10, 30 LENGTH2 100;7, 20;6, 5, 12\n"
      "MAGAZINE 3 BALL 10, 30 LENGTH3 100, 20;6, 5, 10, 30, 12\n"
      "MAGAZINE 4 BALL 10, 25 LENGTH2A 100, 30, 20, 12\n"
      "MAGAZINE 5 VERTICAL 10, 2, 25 LENGTH2A 100, 30, 20, 12\n"
      "MAGAZINE 6 BALL 10, 25 LENGTH3A 100, 30, 20, 10, 30, 12\n"
      "MAGAZINE 7 RADIUS 10, 3, 1 LENGTH3A 100, 30, 20, 10, 30, 12\n"
      "MAGAZINE 8 KEGAKI 1, 5 LENGTH 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolTable& t = g_tool_table;
  EXPECT_EQ(t.lengths[1].kind, kLengthPlain);
  EXPECT_FLOAT_EQ(t.lengths[1].neck_value, 8.0f);

  // LENGTH2 100;7, 20;6, 5, 12 is read as length 100, a 20 with neck value 6, b 5 and shank
  // diameter 12.
  const ToolLengthRecord& l2 = t.lengths[2];
  EXPECT_EQ(l2.kind, kLengthNeck);
  EXPECT_FLOAT_EQ(l2.length, 100.0f);
  EXPECT_FLOAT_EQ(l2.a, 20.0f);
  EXPECT_FLOAT_EQ(l2.neck_value, 6.0f);  // the one behind a; the one behind the length is passed over
  EXPECT_FLOAT_EQ(l2.b, 5.0f);
  EXPECT_FLOAT_EQ(l2.shank_diameter, 12.0f);

  // LENGTH3 has two more values before the shank: 100, 20;6, 5, 10, 30, 12 gives length 100, a 20,
  // b 5, c 10, d 30 and shank 12.
  const ToolLengthRecord& l3 = t.lengths[3];
  EXPECT_EQ(l3.kind, kLengthTaperNeck);
  EXPECT_FLOAT_EQ(l3.c, 10.0f);
  EXPECT_FLOAT_EQ(l3.d, 30.0f);
  EXPECT_FLOAT_EQ(l3.shank_diameter, 12.0f);
  EXPECT_FLOAT_EQ(l3.neck_value, 6.0f);

  EXPECT_EQ(t.lengths[4].kind, kLengthNeckCut);
  // The BALL gives 25, but neck and cut together reach 30 + 20 = 50.
  EXPECT_FLOAT_EQ(t.shapes[4].length, 50.0f);  // raised to a + b
  // Without a ';' value the neck value is -1, so it can be told from a given one.
  EXPECT_FLOAT_EQ(t.lengths[4].neck_value, -1.0f);
  EXPECT_EQ(t.lengths[5].kind, kLengthNeck);
  EXPECT_EQ(t.lengths[6].kind, kLengthTaperNeckCut);
  EXPECT_FLOAT_EQ(t.shapes[6].length, 25.0f);  // LENGTH3A leaves the pot's length
  EXPECT_EQ(t.lengths[7].kind, kLengthTaperNeck);
  // A scribing tool keeps no length kind, even with a LENGTH on its line.
  EXPECT_EQ(t.lengths[8].kind, kLengthNone);
}

TEST_F(ToolTableTest, PenShiftAndFeedLimits) {
  write_tool_table(
      "MAGAZINE 1 FLAT 10, 30 LENGTH 50 PEN 20\n"
      "MAGAZINE 2 FLAT 10, 30 LENGTH 50 PEN -3 SHIFT 1.5\n"
      "MAGAZINE 3 FLAT 10, 30 LENGTH 50 LIMIT 50%\n"
      "MAGAZINE 4 FLAT 10, 30 LENGTH 50 LIMITSP 100, 200, 300, 400\n"
      "MAGAZINE 5 FLAT 10, 30 LENGTH 50 LIMITS P 100\n"
      "MAGAZINE 6 FLAT 10, 30 LENGTH 50 LIMITP 100, 20%, 300, 40% PEN 7.9\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolTable& t = g_tool_table;
  // PEN is held to 0 through 15 and cut to a whole number: 20 gives 15, -3 gives 0 and 7.9 gives
  // 7.
  EXPECT_EQ(t.pens[1], 15);
  EXPECT_EQ(t.pens[2], 0);
  EXPECT_FLOAT_EQ(t.shifts[2], 1.5f);
  EXPECT_EQ(t.pens[6], 7);

  // 10 x 50 x 10 / 400 x 3.1415927
  EXPECT_EQ(t.feed_limits[3].mode, kFeedLimit);
  // A single value fills all four limits.
  for (float limit : t.feed_limits[3].limits) EXPECT_FLOAT_EQ(limit, 39.269909f);
  EXPECT_EQ(t.feed_limits[4].mode, kFeedLimitSP);
  const float listed[] = {100, 200, 300, 400};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(t.feed_limits[4].limits[i], listed[i]);
  // The blank ends the keyword at LIMITS, so the mode is S and not SP; the number behind the loose
  // P is still found and fills all four limits.
  EXPECT_EQ(t.feed_limits[5].mode, kFeedLimitS);
  for (float limit : t.feed_limits[5].limits) EXPECT_FLOAT_EQ(limit, 100.0f);
  EXPECT_EQ(t.feed_limits[6].mode, kFeedLimitP);
  // The percent sign counts for its own value only. For diameter 10, 20% gives 10 x 20 x 10 / 400
  // x 3.1415927 = 15.708 and 40% gives twice that, while 100 and 300 are taken as they stand.
  const float mixed[] = {100.0f, 15.707964f, 300.0f, 31.415927f};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(t.feed_limits[6].limits[i], mixed[i]) << i;
}

// The letter before the first number picks the record's row: D goes to row 3, and a number without
// a letter to row 0.
TEST_F(ToolTableTest, FeedOptimiserData) {
  write_tool_table(
      "MAGAZINE 1 FLAT 10, 30 LENGTH 50 OPT-F D100, 1, 2, 3, 4, 0\n"
      "MAGAZINE 2 FLAT 10, 30 LENGTH 50 OPT-F 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolFeedOptimizeRecord& d = g_tool_table.feed_optimize[1];
  EXPECT_EQ(d.present[3], 1);
  EXPECT_FLOAT_EQ(d.values[3][0], 100.0f);
  // Behind the leading 100 the numbers are taken in pairs, (1, 2) and (3, 4); the last 0 adds no
  // pair. The second member of pair n is stored in values at n + 1, because index 0 holds the
  // leading number.
  EXPECT_EQ(d.pair_count[3], 2);
  EXPECT_FLOAT_EQ(d.first_members[3][0], 1.0f);
  EXPECT_FLOAT_EQ(d.values[3][1], 2.0f);
  EXPECT_FLOAT_EQ(d.first_members[3][1], 3.0f);
  EXPECT_FLOAT_EQ(d.values[3][2], 4.0f);
  const ToolFeedOptimizeRecord& plain = g_tool_table.feed_optimize[2];
  EXPECT_EQ(plain.present[0], 1);
  EXPECT_FLOAT_EQ(plain.values[0][0], 50.0f);
  EXPECT_EQ(plain.pair_count[0], 0);
}

// Lines without MAGAZINE go on with the pot before them. The # line is skipped, so 70 is not used,
// and NAME= turns the rest of its line into free text, which hides LENGTH 99 and SHIFT 5. The next
// line is read for keywords again.
TEST_F(ToolTableTest, ContinuationLinesCommentsAndFreeText) {
  write_tool_table(
      "MAGAZINE 1\n"
      "  BALL 10, 30\n"
      "# LENGTH 70\n"
      "  LENGTH 80 NAME= LENGTH 99 SHIFT 5\n"
      "  SHIFT 3\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.shapes[1].code, kShapeBall);
  EXPECT_FLOAT_EQ(g_tool_table.lengths[1].length, 80.0f);
  EXPECT_FLOAT_EQ(g_tool_table.shifts[1], 3.0f);
}

// The first letter decides, so IMPORT at the start of a line is not a tool import: its 2 becomes
// the initial pot, and pot 2 keeps its BALL.
TEST_F(ToolTableTest, LineStartingWithCapitalIIsTheInitialPotLine) {
  write_tool_table(
      "MAGAZINE 1 BALL 10, 30 LENGTH 50\n"
      "MAGAZINE 2 BALL 6, 30 LENGTH 50\n"
      "IMPORT 2\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.current_pot.load(), 2);
  EXPECT_EQ(g_tool_table.shapes[2].code, kShapeBall);
}

// A single LAYOUT1 line makes no layout, and its pot's flag is cleared too.
TEST_F(ToolTableTest, LayoutNeedsTwoLines) {
  write_tool_table("MAGAZINE 1 BALL 10, 30 LENGTH 50 LAYOUT1 10, 20, 30\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_layout.count, 0);
  EXPECT_EQ(g_tool_layout.flags[1], 0);

  write_tool_table(
      "MAGAZINE 4 BALL 10, 30 LENGTH 50 LAYOUT1 10, 20, 30\n"
      "MAGAZINE 2 BALL 10, 30 LENGTH 50 LAYOUT1 -5, 0, 1.5\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_layout.count, 2);
  // The list starts at index 1 and keeps the order of the file, not of the pot numbers; flags and
  // positions are indexed by pot.
  EXPECT_EQ(g_tool_layout.list[1], 4);
  EXPECT_EQ(g_tool_layout.list[2], 2);
  EXPECT_EQ(g_tool_layout.flags[4], 1);
  EXPECT_DOUBLE_EQ(g_tool_layout.positions[2][0], -5.0);
  EXPECT_DOUBLE_EQ(g_tool_layout.positions[2][2], 1.5);
  EXPECT_TRUE(tool_test_messages().empty());
}

TEST_F(ToolTableTest, LayoutOfAPotAbove200IsIgnoredAndReported) {
  // The table is made large enough for pot 205, so that the pot itself is valid and only its
  // layout line is turned down.
  g_define_settings.max_magazine = 205;
  ASSERT_EQ(alloc_tool_table(), 1);
  write_tool_table(
      "MAGAZINE 1 BALL 10, 30 LENGTH 50 LAYOUT1 1, 2, 3\n"
      "MAGAZINE 2 BALL 10, 30 LENGTH 50 LAYOUT1 4, 5, 6\n"
      "MAGAZINE 205 BALL 10, 30 LENGTH 50 LAYOUT1 7, 8, 9\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_layout.count, 2);
  EXPECT_EQ(g_tool_layout.ignored_lines, 1);
  // The ignored line is counted and reported in one message, and the read still succeeds with the
  // two other layout pots.
  ASSERT_EQ(tool_test_messages().size(), 1u);
  EXPECT_EQ(tool_test_messages()[0], std::string(kLayoutLinesIgnoredCaption) + " | " + kLayoutLinesIgnoredText);
}

// The distance from the tip to the base point is added to the pot's own SHIFT: 100 + 2 = 102 at
// the length top, 5 + 2 = 7 at the ball centre and 50 + 30 = 80 at the arbor top. A FLAT adds
// nothing at the ball centre, and a pot without LENGTH adds nothing at the length top.
TEST_F(ToolTableTest, ToolBasePointAddsToTheShift) {
  struct Case {
    int32_t setting;
    const char* pot_line;
    float shift;
  } cases[] = {
      {kToolBasePointLengthTop, "MAGAZINE 1 BALL 10, 30 LENGTH 100 SHIFT 2\n", 102.0f},
      {kToolBasePointBallCenter, "MAGAZINE 1 BALL 10, 30 LENGTH 100 SHIFT 2\n", 7.0f},
      {kToolBasePointBallCenter, "MAGAZINE 1 FLAT 10, 30 LENGTH 100 SHIFT 2\n", 2.0f},
      {kToolBasePointFCenter, "MAGAZINE 1 BULL 10, 2, 30 LENGTH 100\n", 2.0f},
      {kToolBasePointArborTop, "MAGAZINE 1 FLAT 10, 30 LENGTH 50 ARBOR 40, 30\n", 80.0f},
      {kToolBasePointLengthTop, "MAGAZINE 1 BALL 10, 30 SHIFT 2\n", 2.0f},  // no length kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pot_line);
    g_define_settings.tool_base_point = c.setting;
    write_tool_table(c.pot_line);
    ASSERT_EQ(read_tool_table(), 1);
    // Each read starts the shift afresh; otherwise the sums of the earlier cases would pile up in
    // pot 1.
    EXPECT_FLOAT_EQ(g_tool_table.shifts[1], c.shift);
  }
}

TEST_F(ToolTableTest, StartPotMustBeAPotOfTheTable) {
  write_tool_table(
      "I 2\n"
      "MAGAZINE 2 BALL 10, 30 LENGTH 50\n"
      "MAGAZINE 3 BALL 6, 30 LENGTH 50\n");
  g_startup_request.start_pot = 3;
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.current_pot.load(), 3);
  EXPECT_EQ(g_tool_table.initial_pot, 3);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 6.0f);

  g_startup_request.start_pot = kTestMaxMagazine + 1;
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.current_pot.load(), 2);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 10.0f);
}

// An ATL line before the pots sets the holder in force, and one inside a pot sets that pot's
// holder only. The '=' is optional, and blanks behind the file name are not part of it.
TEST_F(ToolTableTest, ArborFilesBeforeAndInsideThePots) {
  folder_.write("holder.atl", "ARBOR 50, 40\n");
  folder_.write("other.atl", "ARBOR2 60, 20, 80, 10\n");
  write_tool_table(
      "ATL = holder.atl\n"
      "MAGAZINE 1 BALL 10, 30 LENGTH 50\n"
      "MAGAZINE 2 BALL 10, 30 LENGTH 50 ATL other.atl  \n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_arbor_file_state.state, kArborFileRead);
  // The state keeps the file named before the pots, although pot 2 has read other.atl since.
  EXPECT_EQ(g_arbor_file_state.file_name, folder_ / "holder.atl");
  EXPECT_FLOAT_EQ(g_tool_table.arbors[1].diameter[0], 50.0f);
  EXPECT_EQ(g_tool_table.arbors[2].kind, kArborCones);
  // ARBOR2 takes its values in pairs, so 60, 20, 80, 10 makes two sections.
  EXPECT_EQ(g_tool_table.arbors[2].count, 2);

  // A missing holder file does not fail the table read. The pot is left without a holder, and the
  // one from the read before is not kept.
  write_tool_table("ATL missing.atl\nMAGAZINE 1 BALL 10, 30 LENGTH 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_arbor_file_state.state, kArborFileMissing);
  EXPECT_EQ(g_tool_table.arbors[1].defined, 0);
}

// The pots are cleared before the failure is returned, and the current pot goes back to 1. No
// selection follows, so g_current_tool still holds the BALL of pot 4 and no longer matches the
// table.
TEST_F(ToolTableTest, MissingFileClearsThePotsAndSelectsNothing) {
  write_tool_table("MAGAZINE 4 BALL 10, 30 LENGTH 50\nI 4\n");
  ASSERT_EQ(read_tool_table(), 1);
  ASSERT_EQ(g_current_tool.shape.code, kShapeBall);
  g_file_names.tool_table = folder_ / "none.ttl";
  EXPECT_EQ(read_tool_table(), -1);
  EXPECT_EQ(g_tool_table.file_state, kToolTableMissing);
  EXPECT_EQ(g_tool_table.shapes[4].defined, 0);
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
  EXPECT_EQ(g_current_tool.shape.code, kShapeBall);  // the last selection stays
}

TEST_F(ToolTableTest, EveryReadResetsThePanelAndThePluginState) {
  // The three values differ from their reset values, so that the checks below can see the reset.
  // The snapshot's pot goes to -1 and the other two to 0.
  g_tool_display_panel.view_mode.store(2);
  g_nccom_changed_tool_flag.store(1);
  g_alarm_position_snapshot.pot.store(7);
  write_tool_table("MAGAZINE 1 BALL 10, 30 LENGTH 50\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_display_panel.view_mode.load(), 0);
  EXPECT_EQ(g_nccom_changed_tool_flag.load(), 0);
  EXPECT_EQ(g_alarm_position_snapshot.pot.load(), -1);
}

// The counter is at namespace scope because the lambda below captures nothing.
int g_buffer_requests = 0;
const MeshToolBufferServices kCountingBuffers = {[] { g_buffer_requests++; }};

// Two pots import the same mesh with different offsets, so neither selection may reuse or add to
// the offsets of the other.
TEST_F(ToolTableTest, StlToolsKeepTheOffsetsOfTheirOwnLines) {
  // One triangle whose highest point is at z = 5.
  const double triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 5};
  std::string stl = folder_.write("tri.stl", stl_triangle(triangle));
  write_tool_table("MAGAZINE 1 IMPORT \"" + stl + "\" 10, 0, 0 LENGTH 50\n" +
                   "MAGAZINE 2 IMPORT \"" + stl + "\" 0, 20, 3 LENGTH 50\n");
  install_mesh_tool_buffer_services(&kCountingBuffers);
  g_buffer_requests = 0;
  // The flag is raised for this read alone and lowered right after it. The two mesh pots lead to
  // one request for buffers, not two.
  g_work_exists_flag.store(1);
  ASSERT_EQ(read_tool_table(), 1);
  g_work_exists_flag.store(0);
  EXPECT_EQ(g_buffer_requests, 1);

  const ToolShape& first = g_tool_table.shapes[1];
  EXPECT_EQ(first.code, kShapeStlMesh);
  EXPECT_FLOAT_EQ(first.length, 5.0f);
  EXPECT_DOUBLE_EQ(first.import_offset[0], 10.0);
  // The length is the mesh's highest point plus the given Z, and the stored Z is the given Z less
  // that length: 0 - 5 = -5 for pot 1 and 3 - 8 = -5 for pot 2.
  EXPECT_DOUBLE_EQ(first.import_offset[2], -5.0);
  const ToolShape& second = g_tool_table.shapes[2];
  EXPECT_FLOAT_EQ(second.length, 8.0f);  // 5 + 3
  EXPECT_DOUBLE_EQ(second.import_offset[1], 20.0);
  EXPECT_DOUBLE_EQ(second.import_offset[2], -5.0);

  ASSERT_EQ(select_tool_geometry(1, 1.0), 1);
  EXPECT_DOUBLE_EQ(g_imported_tool_mesh.mesh.min[0], 10.0);
  EXPECT_DOUBLE_EQ(g_imported_tool_mesh.mesh.min[1], 0.0);
  // The stored Z of -5 brings the highest point from 5 down to 0.
  EXPECT_DOUBLE_EQ(g_imported_tool_mesh.mesh.max[2], 0.0);
  EXPECT_EQ(g_imported_tool_mesh.mesh.bounds.size(), 1u);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.gauge_length, 5.0);  // the mesh height
  ASSERT_EQ(select_tool_geometry(2, 1.0), 1);
  // Pot 1 had moved the mesh by 10 in X; a minimum of 0 shows that this move is gone and that pot
  // 2 starts from the mesh as read.
  EXPECT_DOUBLE_EQ(g_imported_tool_mesh.mesh.min[0], 0.0);
  EXPECT_DOUBLE_EQ(g_imported_tool_mesh.mesh.min[1], 20.0);

  // An unreadable mesh keeps the start length and asks for no buffers.
  install_mesh_tool_buffer_services(nullptr);
  write_tool_table("MAGAZINE 1 IMPORT \"" + (folder_ / "none.stl") + "\" 0, 0, 0\n");
  ASSERT_EQ(read_tool_table(), 1);
  EXPECT_EQ(g_tool_table.shapes[1].code, kShapeStlMesh);
  EXPECT_FLOAT_EQ(g_tool_table.shapes[1].length, 10.0f);
  EXPECT_TRUE(g_imported_tool_mesh.mesh.facets.empty());
}

// The order matters: the good profile is read first, so its segments could be carried into pot 2,
// whose file does not exist.
TEST_F(ToolTableTest, UnreadableProfileDoesNotReuseAnEarlierOne) {
  std::string dxf = folder_.write("good.dxf", dxf_file(dxf_line(0, 0, 5, 0) + dxf_line(5, 0, 5, 30)));
  write_tool_table("MAGAZINE 1 IMPORT-TOOL \"" + dxf + "\" LENGTH 60\n" +
                   "MAGAZINE 2 IMPORT-TOOL \"" + (folder_ / "missing.dxf") + "\" LENGTH 60\n");
  ASSERT_EQ(read_tool_table(), 1);
  const ToolShape& good = g_tool_table.shapes[1];
  EXPECT_EQ(good.code, kShapeDxfProfile);
  EXPECT_EQ(good.segment_count, 2);
  // The size comes from the profile: its largest X of 5 is the radius, and its top at Y 30 is the
  // length.
  EXPECT_FLOAT_EQ(good.diameter, 10.0f);
  EXPECT_FLOAT_EQ(good.length, 30.0f);
  EXPECT_FLOAT_EQ(g_tool_table.lengths[1].length, 60.0f);  // the LENGTH after the profile
  const ToolShape& missing = g_tool_table.shapes[2];
  EXPECT_EQ(missing.code, kShapeOther);
  // The diameter cannot tell the two pots apart, since the start value is also 10; the segment
  // count and the empty profile do.
  EXPECT_EQ(missing.segment_count, 0);
  EXPECT_TRUE(missing.profile.empty());
  EXPECT_FLOAT_EQ(missing.diameter, 10.0f);  // the start values
}

// The file does exist, so -2 stands for the table that is not allocated, apart from the -1 of a
// missing file. Selecting a pot fails with -1 in the same state.
TEST_F(ToolTableTest, ReadNeedsAnAllocatedTable) {
  free_tool_table();
  write_tool_table("MAGAZINE 1 BALL 10, 30 LENGTH 50\n");
  EXPECT_EQ(read_tool_table(), -2);
  EXPECT_EQ(select_tool_geometry(1, 1.0), -1);
}

}  // namespace
