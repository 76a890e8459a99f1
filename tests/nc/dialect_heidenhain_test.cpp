// HEIDENHAIN programs run through the consumer protocol with the dialect
// statements installed: polar lines and circles about CC, incremental axis
// words, the datum shift and datum setting cycles, cycle 200 with its Q
// parameters and the cycle call, TOOL CALL with DL, DR and S, RL, RR and R0,
// M128 and M129, PLANE SPATIAL and PLANE RESET, CALL PGM and END PGM. Every
// expected value is worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nc/nc_dialect_words.h"
#include "program_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Holds what the modal state and the move showed at the moment the cycle hook ran. The interpreter
// reads on after the call, so values checked only at the end of a run could already have been
// changed by later blocks.
struct CycleSeen {
  int32_t calls = 0;
  int32_t cycle_code = 0;
  int32_t repeat = 0;
  double q200 = 0.0;
  double q201 = 0.0;
  double feed = 0.0;
  double initial_level = 0.0;
};

// Kept at namespace scope because the hook takes no arguments and so has no other way to reach the
// running test. SetUp replaces it with a fresh value, so the call count starts from 0 in each
// test.
CycleSeen g_cycle_seen;

// Takes the place of the drilling cycle expansion: it adds no moves of its own, but counts the
// call and copies the state. The feed comes from the move, the other values from the modal state.
// A repeated call overwrites the values and raises the count, so a test must check both.
int32_t record_cycle() {
  const NcModalState& m = g_nc_modal_state;
  g_cycle_seen.calls++;
  g_cycle_seen.cycle_code = m.cycle_code;
  g_cycle_seen.repeat = m.repeat_count;
  g_cycle_seen.q200 = m.q_parameters[200];
  g_cycle_seen.q201 = m.q_parameters[201];
  g_cycle_seen.feed = g_nc_move.feed;
  g_cycle_seen.initial_level = m.initial_level;
  return 0;
}

// Fixture that turns the common program fixture into a HEIDENHAIN controller. Tests either run a
// whole program and inspect the recorded moves, feed single blocks and inspect the global state,
// or call the word scanner directly.
class HeidenhainTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, so that the dialect settings and hooks below are the last
    // ones written before the test body.
    ProgramTest::SetUp();
    ControllerSettings& s = g_controller_settings;
    s.product_code = kProductHeidenhain;
    s.fanuc_dialect = 0;
    s.heidenhain_dialect = 1;
    s.tcl_coordinate = 1;
    s.eor = ' ';
    s.decimal_point_mode = kDecimalPointNormal;
    // Both hooks are filled in before the struct is installed. The struct is a member, so it lives
    // as long as the test that uses it.
    hooks.scan_dialect_word = scan_dialect_word;
    hooks.expand_drilling_cycle = record_cycle;
    install_nc_interpreter_hooks(&hooks);
    g_cycle_seen = CycleSeen{};
  }

  NcInterpreterHooks hooks{};
};

// Ten lines give six moves: BEGIN, BLK FORM, CC and END produce none. Each move starts where the
// one before ended, so a wrong polar end would also shift the incremental lines after it.
TEST_F(HeidenhainTest, PolarLinesAndCirclesAboutTheCircleCentre) {
  std::vector<RecordedMove> moves = run(
      "BEGIN PGM POLAR MM\n"
      "BLK FORM 0.1 Z X+0 Y+0 Z-20\n"
      "L X-10 Y+0 Z+0 FMAX\n"
      "CC X+0 Y+0\n"
      "C X+10 Y+0 DR+ F100\n"     // half circle counter-clockwise
      "LP PR+10 PA+90\n"          // to (0, 10)
      "CP IPA+90 DR+\n"           // quarter circle to (-10, 0)
      "L IX+5\n"                  // from the polar end
      "L IY+2 ; the comment is not read X+99\n"
      "END PGM POLAR MM\n");
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_EQ(moves[0].type, kMotionRapid);
  EXPECT_END(moves[0], -10.0, 0.0, 0.0);

  const RecordedMove& half = moves[1];
  EXPECT_EQ(half.type, kMotionCounterClockwiseArc);
  EXPECT_END(half, 10.0, 0.0, 0.0);
  EXPECT_EQ(half.centre[0], 0.0);
  EXPECT_EQ(half.centre[1], 0.0);
  EXPECT_NEAR(half.sweep, kPi, 1e-12);
  EXPECT_EQ(half.start_radius, 10.0);
  EXPECT_EQ(half.feed, 100.0);

  const RecordedMove& polar_line = moves[2];
  EXPECT_EQ(polar_line.type, kMotionLinear);
  EXPECT_EQ(polar_line.end[0], 0.0);  // quarter turns land exactly
  EXPECT_EQ(polar_line.end[1], 10.0);

  // The circle starts at (0, 10), which is 90 degrees about the centre; IPA+90 adds to that angle
  // and gives 180 degrees, hence (-10, 0). The arc length is the radius 10 times pi / 2, or 5 pi.
  const RecordedMove& polar_circle = moves[3];
  EXPECT_EQ(polar_circle.type, kMotionCounterClockwiseArc);
  EXPECT_EQ(polar_circle.end[0], -10.0);
  EXPECT_EQ(polar_circle.end[1], 0.0);
  EXPECT_NEAR(polar_circle.sweep, kPi / 2, 1e-12);
  EXPECT_NEAR(polar_circle.arc_length, 5 * kPi, 1e-9);

  // IX+5 counts from the circle's end: -10 + 5 = -5. IY+2 then moves Y alone from 0 to 2; had the
  // text after the semicolon been read, X would have ended at 99.
  EXPECT_NEAR(moves[4].end[0], -5.0, 1e-12);
  EXPECT_NEAR(moves[4].end[1], 0.0, 1e-12);
  EXPECT_NEAR(moves[5].end[0], -5.0, 1e-12);
  EXPECT_NEAR(moves[5].end[1], 2.0, 1e-12);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
}

TEST_F(HeidenhainTest, IncrementalWordsAddToThePreviousEnd) {
  std::vector<RecordedMove> moves = run("L X+20 Y+0 F100\nL IX+5\nL X+30\nL IX-2.5 IY+1\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_END(moves[1], 25.0, 0.0, 0.0);
  EXPECT_EQ(moves[2].start[0], 25.0);
  EXPECT_END(moves[2], 30.0, 0.0, 0.0);
  EXPECT_END(moves[3], 27.5, 1.0, 0.0);
}

TEST_F(HeidenhainTest, ClockwiseCircleAndTheOtherWayInAReversedPlane) {
  std::vector<RecordedMove> moves = run("L X+10 Y+0 FMAX\nCC X+0 Y+0\nC X+0 Y-10 DR- F50\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].type, kMotionClockwiseArc);
  EXPECT_NEAR(moves[1].sweep, kPi / 2, 1e-12);

  // From here the scanner is called directly, on the rest of a DR word after its D. The negative
  // plane code marks the reversed plane, where R+ is expected to give clockwise. The motion is set
  // to an arc first because the word counts only in a circle block; position 2 means both
  // characters were consumed.
  g_nc_modal_state.plane_code = -kPlaneXY;
  g_nc_move.motion_type = kMotionClockwiseArc;
  int32_t position = 0;
  EXPECT_EQ(scan_dialect_word("R+\n", &position, kDialectDirectionWord), 1);
  EXPECT_EQ(g_nc_move.motion_type, kMotionClockwiseArc);
  EXPECT_EQ(position, 2);
  // DR outside a circle block is no direction.
  g_nc_move.motion_type = kMotionLinear;
  position = 0;
  EXPECT_EQ(scan_dialect_word("R+\n", &position, kDialectDirectionWord), 0);
  EXPECT_EQ(position, 0);
}

TEST_F(HeidenhainTest, LineWithM91IsAMachineCoordinateBlock) {
  // The table entry and the active origin get the same 50, so the two agree when the program
  // starts. The second line, without M91, ends at 10 in program coordinates, which shows that M91
  // holds for its own block only.
  g_work_offset_table.entries[1][2] = 50.0;
  g_program_origin.axes[2] = 50.0;
  std::vector<RecordedMove> moves = run("L Z+100 FMAX M91\nL Z+10 FMAX M3\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].end[2], 50.0);   // machine 100 less the origin
  EXPECT_EQ(moves[1].end[2], 10.0);
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[2], 100.0);
}

// A change of origin must leave the machine position alone, so start plus origin has to equal the
// previous machine end. After the shift to 10, machine X 5 becomes program X -5, and X+1 goes to
// machine 11. With datum 3, machine 11 becomes 11 - 100 = -89, and X+1 goes to 101.
TEST_F(HeidenhainTest, DatumShiftAndDatumSettingMoveTheOriginNotTheTool) {
  g_work_offset_table.entries[3][0] = 100.0;
  g_work_offset_table.entries[3][1] = 50.0;
  g_work_offset_table.entries[2][0] = -7.0;
  std::vector<RecordedMove> moves = run(
      "L X+5 Y+0 Z+0 F100\n"
      "CYCL DEF 7.0 DATUM SHIFT\n"
      "CYCL DEF 7.1 X+10\n"
      "L X+1\n"                   // machine X 11, starting from machine X 5
      "CYCL DEF 7.1 #3\n"
      "L X+1\n"                   // machine X 101; Y not commanded: stays
      "CYCL DEF 7.1 #999\n"       // no such datum: ignored
      "CYCL DEF 247 DATUM SETTING Q339=2\n"
      "L X+0\n");                 // machine X -7
  ASSERT_EQ(moves.size(), 4u);
  // Still 10 at the end of the run: selecting datum 3 or datum 2 afterwards does not leave their X
  // values in this entry.
  EXPECT_EQ(g_work_offset_table.entries[1][0], 10.0);
  EXPECT_EQ(moves[1].origin[0], 10.0);
  EXPECT_EQ(moves[1].start[0] + moves[1].origin[0], 5.0);
  EXPECT_EQ(moves[1].machine(0), 11.0);
  EXPECT_EQ(moves[2].start[0] + moves[2].origin[0], 11.0);
  EXPECT_EQ(moves[2].machine(0), 101.0);
  // Datum 3 also carries Y 50. Since the block commands only X, program Y has to become -50 for
  // machine Y to stay at 0.
  EXPECT_EQ(moves[2].origin[1], 50.0);
  EXPECT_EQ(moves[2].machine(1), 0.0);
  EXPECT_EQ(moves[3].start[0] + moves[3].origin[0], 101.0);
  EXPECT_EQ(moves[3].machine(0), -7.0);
  EXPECT_EQ(moves[3].machine(1), 0.0);
  EXPECT_EQ(g_work_offset_table.index_in_use, 2);
}

TEST_F(HeidenhainTest, Cycle200TakesItsQParametersAtTheCall) {
  std::vector<RecordedMove> moves = run(
      "L Z+100 FMAX\n"
      "CYCL DEF 200 DRILLING\n"
      "Q200=2 ;SET-UP CLEARANCE\n"
      "Q201=-20 ;DEPTH\n"
      "Q206=150 ;FEED RATE FOR PLUNGING\n"
      "Q202=5 ;PLUNGING DEPTH\n"
      "Q211=0.5 ;DWELL TIME AT DEPTH\n"
      "Q1000=7\n"                 // beyond the table: not stored
      "L X+10 Y+20 FMAX M99\n"
      "Q-3\n");                   // a cycle is active: the peck depth
  ASSERT_GE(moves.size(), 1u);
  const NcModalState& m = g_nc_modal_state;
  // Q200 and Q201 are checked in the Q table, while Q202, Q206 and Q211 are checked where they
  // arrive as cycle values: the peck in slot 2, the feed in its own field and the dwell in slot 3.
  EXPECT_EQ(m.q_parameters[200], 2.0);
  EXPECT_EQ(m.q_parameters[201], -20.0);
  EXPECT_EQ(m.numbered_p_values[2], 5.0);
  EXPECT_EQ(m.numbered_p_feed, 150.0);
  EXPECT_EQ(m.numbered_p_values[3], 0.5);
  // The definition alone does not call the cycle; the single call comes from M99. The hook saw the
  // feed 150 of Q206 although the calling line is FMAX, and the level 100 left by the first line.
  EXPECT_EQ(g_cycle_seen.calls, 1);
  EXPECT_EQ(g_cycle_seen.cycle_code, 200);
  EXPECT_EQ(g_cycle_seen.repeat, 1);
  EXPECT_EQ(g_cycle_seen.q200, 2.0);
  EXPECT_EQ(g_cycle_seen.q201, -20.0);
  EXPECT_EQ(g_cycle_seen.feed, 150.0);
  EXPECT_EQ(g_cycle_seen.initial_level, 100.0);
  // Q-3 comes after the call and is stored without its sign.
  EXPECT_EQ(m.peck_depth, 3.0);
  // The controller's kept cycle values are not the program's to change.
  EXPECT_EQ(g_controller_settings.g73_d_value, 1.0f);
  EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f);
}

// The cycle number decides what a P number means. In cycle 83, P3 is the peck, P4 the dwell and P5
// the feed; in cycle 81, P3 is the dwell and P4 the feed. The dwell is divided by 1000, so 500 is
// kept as 0.5 and 1500 as 1.5, always in slot 3.
TEST_F(HeidenhainTest, NumberedPWordsByTheCycleNumber) {
  struct Case {
    int32_t cycle_number;
    const char* words;
    double values[4];
    double feed;
  };
  const Case cases[] = {
      {83, "P01 2. P2 -20. P3 5. P4 500 P5 120.", {2.0, -20.0, 5.0, 0.5}, 120.0},
      {81, "P1 2. P2 -20. P3 1500 P4 80.", {2.0, -20.0, 0.0, 1.5}, 80.0},
  };
  for (const Case& c : cases) {
    // Starting from a fresh state keeps the peck 5 of the first case from showing up in slot 2 of
    // the second, which expects 0. The cycle is set by hand because no CYCL DEF block runs here.
    g_nc_modal_state = NcModalState{};
    g_nc_modal_state.cycle_number = c.cycle_number;
    g_nc_modal_state.cycle_code = c.cycle_number;
    block(c.words);
    for (int k = 0; k < 4; k++) EXPECT_EQ(g_nc_modal_state.numbered_p_values[k], c.values[k]) << c.words << k;
    EXPECT_EQ(g_nc_modal_state.numbered_p_feed, c.feed) << c.words;
    EXPECT_EQ(g_nc_modal_state.cycle_request, 1) << c.words;
  }
}

TEST_F(HeidenhainTest, ToolCallAndRadiusCompensationWords) {
  g_current_tool.shape.diameter = 10.0f;
  g_tool_table.current_pot = 3;
  block("TOOL CALL 3 Z S2000 DL+0.5 DR-0.25 X+99");
  // A reference to the live state, so the checks after each later block see that block's effect.
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.selected_tool, 3);
  EXPECT_EQ(m.t_word, 3);
  EXPECT_EQ(m.tool_call_length_delta, 0.5);
  EXPECT_EQ(m.tool_call_radius_delta, -0.25);
  EXPECT_EQ(m.spindle_speed, 2000);
  EXPECT_EQ(g_nc_move.end[0], 0.0);  // the scan ended

  block("L X+0 Y+0 RL F100");
  EXPECT_EQ(m.compensation_side, 1);
  EXPECT_EQ(m.compensation_state, 1);
  // Half the diameter 10 gives 5, and the DR of -0.25 from the tool call makes it 4.75. The offset
  // memory keeps the two parts apart, as 5 and -0.25. RL gives the radius a positive sign, RR
  // below a negative one.
  EXPECT_EQ(m.signed_radius, 4.75);
  EXPECT_EQ(g_tool_offset_memory.d[3], 5.0f);
  EXPECT_EQ(g_tool_offset_memory.d_wear[3], -0.25f);
  block("L X+10 R0");
  EXPECT_EQ(m.compensation_side, 0);
  EXPECT_EQ(m.compensation_state, 2);
  // R0 left the state at 2, so it is put back to 0 by hand before compensation is started on the
  // other side.
  g_nc_modal_state.compensation_state = 0;
  block("L X+20 RR");
  EXPECT_EQ(m.compensation_side, -1);
  EXPECT_EQ(m.signed_radius, -4.75);
  // The other way round in a reversed plane.
  g_nc_modal_state.plane_code = -kPlaneXY;
  block("L X+30 RL");
  EXPECT_EQ(m.compensation_side, -1);
  // A TOOL CALL without deltas clears them.
  block("TOOL CALL 4 Z S100");
  EXPECT_EQ(m.tool_call_length_delta, 0.0);
  EXPECT_EQ(m.tool_call_radius_delta, 0.0);
}

TEST_F(HeidenhainTest, RadiusWordOfACircleAndFmax) {
  block("C X+10 Y+0 R+5 DR+");
  EXPECT_EQ(g_nc_modal_state.arc_form, 2);
  EXPECT_EQ(g_nc_move.start_radius, 5.0);
  // FMAX is also recognised with a space before MAX, and makes the line a rapid. The F200 of the
  // next block turns the motion back to linear.
  block("L X+20 R+7 F MAX");
  EXPECT_EQ(g_nc_move.motion_type, kMotionRapid);
  EXPECT_EQ(g_nc_move.end[0], 20.0);
  EXPECT_EQ(g_nc_modal_state.arc_form, 2);  // R outside a circle is read and ignored
  block("L X+30 F200");
  EXPECT_EQ(g_nc_move.motion_type, kMotionLinear);
  EXPECT_EQ(g_nc_move.feed, 200.0);
}

TEST_F(HeidenhainTest, M128AndM129SwitchToolCentrePointControl) {
  // Both rotary axes start away from 0, so the checks on 30 and 45 show that a block commanding
  // only X leaves them where they are.
  double program[kAxisCount] = {1.0, 2.0, 3.0, 30.0, 45.0};
  set_program_position(program);
  block("L X+1 M128");
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.tcp_mode, 1);
  EXPECT_EQ(m.tcp_change_marker, 1);
  EXPECT_EQ(m.length_state, 1);
  EXPECT_EQ(m.block_g_code, 43);
  EXPECT_EQ(g_nc_move.end[3], 30.0);
  EXPECT_EQ(g_nc_move_finished.end[4], 45.0);
  // Emptied so that the one menu check counted below belongs to M129 and not to the M128 block
  // before it.
  g_interpreter_calls.clear();
  block("M129");
  EXPECT_EQ(m.tcp_mode, 0);
  EXPECT_EQ(m.tcp_change_marker, 2);
  EXPECT_EQ(m.block_g_code, 49);
  EXPECT_EQ(interpreter_calls("menu checks"), 1);
  // A controller that fixes the mode keeps it.
  g_controller_settings.tool_centre_control = 2;
  g_nc_modal_state.tcp_mode = 2;
  block("M128");
  EXPECT_EQ(m.tcp_mode, 2);
  block("M129");
  EXPECT_EQ(m.tcp_mode, 2);
}

TEST_F(HeidenhainTest, PlaneSpatialBuildsAnExactMatrixAndResetCancelsIt) {
  g_work_offset_table.entries[0][0] = 5.0;
  block("PLANE SPATIAL SPA+0 SPB+90 SPC+0 TURN FMAX SEQ-");
  const TiltedPlaneState& plane = g_tilted_plane_state;
  // Compared exactly: the cosine of 90 degrees must be a true 0. A plain cosine of pi / 2 in
  // double precision gives about 6e-17, which would fail here.
  const double expected[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
  for (int k = 0; k < 9; k++) EXPECT_EQ(plane.matrix[k], expected[k]) << k;
  EXPECT_EQ(plane.kind, 5);
  EXPECT_EQ(plane.state, 1);
  EXPECT_EQ(plane.frame_flag, 1);
  EXPECT_EQ(plane.sequence_sign, -1);
  EXPECT_EQ(plane.spatial_angles[1], 90.0);
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
  EXPECT_EQ(g_nc_move.motion_type, kMotionRapid);  // FMAX after the statement is not read
  EXPECT_TRUE(take_scene_display_list_mark(kFramesDisplayList));

  // A missing angle reads 0.
  block("PLANE SPATIAL SPB+90");
  for (int k = 0; k < 9; k++) EXPECT_EQ(plane.matrix[k], expected[k]) << k;

  // Given a value by hand so that the reset has a rotary position to return to 0. The origin X 5
  // expected at the end is the one put into table entry 0 at the start.
  g_nc_move.end[3] = 90.0;
  block("PLANE RESET STAY");
  EXPECT_EQ(plane.state, 0);
  EXPECT_EQ(plane.kind, 0);
  EXPECT_EQ(plane.spatial_angles[1], 0.0);
  EXPECT_EQ(g_nc_move.end[3], 0.0);
  EXPECT_EQ(g_nc_modal_state.block_g_code, 69);
  EXPECT_EQ(g_program_origin.axes[0], 5.0);
}

// The subprogram's IX+1 counts from the caller's X 1 and ends at 2, and the caller goes on from
// there with Y+5. X+99 and X+77 stand after an END PGM and must not run, which leaves three moves
// and a call depth of 0.
TEST_F(HeidenhainTest, CallPgmRunsTheFileAndEndPgmReturns) {
  write("SUB.H", "BEGIN PGM SUB MM\nL IX+1 F100\nEND PGM SUB MM\nL X+99\n");
  std::vector<RecordedMove> moves = run(
      "BEGIN PGM MAIN MM\n"
      "L X+1 Y+0 F100\n"
      "CALL PGM SUB.H\n"
      "L Y+5\n"
      "END PGM MAIN MM\n"
      "L X+77\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_END(moves[1], 2.0, 0.0, 0.0);
  EXPECT_END(moves[2], 2.0, 5.0, 0.0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
}

}  // namespace

namespace {

// While a cycle is active, words starting with P can be numbered cycle values. PLANE, PR and PA
// must still be read as themselves: radius 5 at 180 degrees about the centre ends at (-5, 0).
TEST_F(HeidenhainTest, PolarWordsAndPlaneAfterADefinedCycle) {
  std::vector<RecordedMove> moves = run(
      "CYCL DEF 200 DRILLING\n"
      "L X+10 Y+0 Z+0 FMAX M99\n"   // cycle 200 active from here
      "PLANE SPATIAL SPA+0 SPB+90 SPC+0\n"
      "CC X+0 Y+0\n"
      "LP PR+5 PA+180 F100\n");
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(g_tilted_plane_state.kind, 5);
  EXPECT_EQ(g_tilted_plane_state.matrix[2], -1.0);
  EXPECT_NEAR(moves.back().end[0], -5.0, 1e-12);
  EXPECT_NEAR(moves.back().end[1], 0.0, 1e-12);
}

// Each bad argument must give 0 rather than a read outside the text: a negative position, a null
// text, a null position, and position 9 in a text of two characters. The last case is in range,
// but an axis word does not start a statement, so the position stays at 0.
TEST_F(HeidenhainTest, WordsOutsideTheLineAreRefused) {
  int32_t position = -1;
  EXPECT_EQ(scan_dialect_word("L X+1\n", &position, kDialectStatement), 0);
  position = 0;
  EXPECT_EQ(scan_dialect_word(nullptr, &position, kDialectStatement), 0);
  EXPECT_EQ(scan_dialect_word("L\n", nullptr, kDialectStatement), 0);
  position = 9;
  EXPECT_EQ(scan_dialect_word("L\n", &position, kDialectStatement), 0);
  EXPECT_EQ(position, 9);
  position = 0;
  EXPECT_EQ(scan_dialect_word("X+1\n", &position, kDialectStatement), 0);
  EXPECT_EQ(position, 0);
}

}  // namespace
