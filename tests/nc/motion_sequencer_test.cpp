// The motion sequencer driven by hand-written NC programs through the
// consumer protocol: linear moves in G90 and G91, numbers under each UNIT,
// arcs and helices, the work coordinate systems, G92, G52, G53 and G10 in a
// program, G28 and G30, sub-programs in memory and in files, tool changes
// through the route, stops by stop mode, the start code, block skip,
// replacements, the character check, NC errors 1 to 5, and the queues
// served through the seams. Every expected value is worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "work_model/automatic_pitch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using MotionSequencerTest = ProgramTest;

TEST_F(MotionSequencerTest, LinearMovesInAbsoluteAndIncrementalMode) {
  std::vector<RecordedMove> moves = run(
      "G90 G00 X10. Y20. Z5.\n"
      "G01 Z-1. F200.\n"
      "X30.\n"
      "G91 Y-5.\n"
      "X-10. Y-5. F300.\n"
      "G90 G00 Z50.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 6u);
  const double ends[6][3] = {{10, 20, 5}, {10, 20, -1}, {30, 20, -1}, {30, 15, -1}, {20, 10, -1}, {20, 10, 50}};
  const int32_t types[6] = {0, 1, 1, 1, 1, 0};
  const double feeds[6] = {0, 200, 200, 200, 300, 300};
  double start[3] = {0, 0, 0};
  for (size_t k = 0; k < moves.size(); k++) {
    EXPECT_EQ(moves[k].type, types[k]) << k;
    EXPECT_EQ(moves[k].feed, feeds[k]) << k;
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_EQ(moves[k].start[axis], start[axis]) << k;
      EXPECT_EQ(moves[k].end[axis], ends[k][axis]) << k;
      start[axis] = ends[k][axis];
    }
  }
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_EQ(g_nc_modal_state.incremental_mode, 0);
}

struct UnitCase {
  int32_t unit;
  int32_t decimal_mode;
  double x;  // of "X1000"
};

TEST_F(MotionSequencerTest, NumbersWithoutPointUnderEachUnit) {
  const UnitCase cases[] = {
      {100, kDecimalPointNo, 10.0},
      {1000, kDecimalPointNo, 1.0},
      {10000, kDecimalPointNo, 0.1},
      {1000, kDecimalPointNormal, 1000.0},
  };
  for (const UnitCase& c : cases) {
    g_controller_settings.unit = c.unit;
    g_controller_settings.decimal_point_mode = c.decimal_mode;
    std::vector<RecordedMove> moves = run("G01 X1000 Y2.5 F100.\n");
    ASSERT_EQ(moves.size(), 1u) << c.unit;
    EXPECT_DOUBLE_EQ(moves[0].end[0], c.x) << c.unit;
    EXPECT_EQ(moves[0].end[1], 2.5) << c.unit;
  }
}

TEST_F(MotionSequencerTest, AContourOfArcsCirclesAndAHelix) {
  std::vector<RecordedMove> moves = run(
      "G17 G01 X10. F100.\n"
      "G03 X20. Y10. R10.\n"    // quarter circle about (10, 10)
      "G02 X30. Y0 I10.\n"      // clockwise half circle about (30, 10)... from (20, 10)
      "G03 I-5.\n"              // full circle about (25, 0)
      "G18 G02 X40. Z-10. R10.\n"
      "G17 G03 X40. Y0 Z-20. I-5.\n"  // helix: one turn about (35, 0)
      "M30\n");
  ASSERT_EQ(moves.size(), 6u);
  const RecordedMove& quarter = moves[1];
  EXPECT_EQ(quarter.type, kMotionCounterClockwiseArc);
  EXPECT_NEAR(quarter.centre[0], 10.0, 1e-12);
  EXPECT_NEAR(quarter.centre[1], 10.0, 1e-12);
  EXPECT_NEAR(quarter.sweep, kPi / 2, 1e-12);
  EXPECT_NEAR(quarter.arc_length, 5 * kPi, 1e-9);
  // (20, 10) to (30, 0) about (30, 10): from 180 to 270 degrees, clockwise
  // the long way: 270 degrees.
  const RecordedMove& clockwise = moves[2];
  EXPECT_EQ(clockwise.centre[0], 30.0);
  EXPECT_EQ(clockwise.centre[1], 10.0);
  EXPECT_NEAR(clockwise.sweep, 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(clockwise.arc_length, 15 * kPi, 1e-9);
  const RecordedMove& circle = moves[3];
  EXPECT_END(circle, 30.0, 0.0, 0.0);
  EXPECT_EQ(circle.centre[0], 25.0);
  EXPECT_NEAR(circle.sweep, 2 * kPi, 1e-12);
  EXPECT_NEAR(circle.arc_length, 10 * kPi, 1e-9);
  // G18: from (X30, Z0) to (X40, Z-10), R10 clockwise; a = Z, b = X: d = (-5,
  // 5), h = 5 sqrt 2, u = (5, 5) / |d|: centre Z = -5 + 5 = 0, X = 35 + 5 = 40.
  const RecordedMove& side = moves[4];
  EXPECT_NEAR(side.centre[0], 40.0, 1e-12);
  EXPECT_NEAR(side.centre[2], 0.0, 1e-12);
  EXPECT_NEAR(side.sweep, kPi / 2, 1e-12);
  const RecordedMove& helix = moves[5];
  EXPECT_END(helix, 40.0, 0.0, -20.0);
  EXPECT_EQ(helix.centre[0], 35.0);
  EXPECT_EQ(helix.centre[2], -10.0);
  EXPECT_NEAR(helix.sweep, 2 * kPi, 1e-12);
  EXPECT_EQ(helix.start[2], -10.0);  // one turn down by 10
}

TEST_F(MotionSequencerTest, WorkCoordinateSystemsAndOffsetsChangingMidProgram) {
  g_work_offset_table.entries[0][2] = -1.0;                           // the common offset
  g_work_offset_table.entries[1][0] = 100.0;                          // G54
  g_work_offset_table.entries[2][0] = 200.0;                          // G55
  g_work_offset_table.entries[9][1] = 50.0;                           // G54.1 P3
  std::vector<RecordedMove> moves = run(
      "G54 G00 X10. Y0 Z0\n"      // machine (110, 0, -1)
      "G55 X10.\n"                // machine (210, 0, -1)
      "G54.1 P3 Y10.\n"           // machine (210 - 0, 60, -1): X stays at 10 + 200 = 210
      "G10 L2 P2 X300.\n"         // not in use: nothing moves
      "G55 X0\n"                  // machine (300, 0, -1)
      "G10 L2 P2 X310.\n"         // in use: the zero moves, the tool stays
      "G91 X0.5\n"                // machine 300.5: from where the tool is
      "G90 X0\n"                  // machine (310, 0, -1)
      "G53 X5.\n"                 // machine X 5
      "M30\n");
  ASSERT_EQ(moves.size(), 7u);
  const double machine_x[7] = {110, 210, 210, 300, 300.5, 310, 5};
  for (size_t k = 0; k < moves.size(); k++) EXPECT_DOUBLE_EQ(moves[k].machine(0), machine_x[k]) << moves[k].line;
  EXPECT_DOUBLE_EQ(moves[0].machine(2), -1.0);
  EXPECT_DOUBLE_EQ(moves[2].machine(1), 60.0);
  EXPECT_DOUBLE_EQ(moves[1].end[0], 10.0);
  EXPECT_DOUBLE_EQ(moves[4].end[0], -9.5);  // the position carried by the G10
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[0], 5.0);
  EXPECT_EQ(g_work_offset_table.run_start_copy[2][0], 200.0);  // the copy of the reset
}

TEST_F(MotionSequencerTest, G92AndG52ShiftTheZeroWithoutMovingTheTool) {
  std::vector<RecordedMove> moves = run(
      "G00 X100. Y50.\n"
      "G92 X0 Y0\n"              // the zero moves to (100, 50)
      "G01 X10. F100.\n"         // machine X 110
      "G52 X5.\n"                // local shift of 5: the tool stays at machine 110
      "G01 Y5.\n"                // machine (110, 55): no X motion
      "G01 X0\n"                 // machine X 105
      "G52 X0\n"
      "G01 X0\n"                 // machine X 100
      "M30\n");
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_DOUBLE_EQ(moves[1].machine(0), 100.0);  // G92 declares, the tool stays
  EXPECT_DOUBLE_EQ(moves[1].end[0], 0.0);
  EXPECT_DOUBLE_EQ(moves[2].machine(0), 110.0);
  EXPECT_DOUBLE_EQ(moves[3].start[0] + moves[3].origin[0], 110.0);
  EXPECT_DOUBLE_EQ(moves[3].machine(0), 110.0);
  EXPECT_DOUBLE_EQ(moves[3].machine(1), 55.0);
  EXPECT_DOUBLE_EQ(moves[4].machine(0), 105.0);
  EXPECT_DOUBLE_EQ(moves[5].machine(0), 100.0);
}

TEST_F(MotionSequencerTest, G28WithoutReferencePointReturnsToTheStartPoint) {
  double start[kAxisCount] = {0.0, 0.0, 100.0, 0.0, 0.0};
  set_program_position(start);
  std::vector<RecordedMove> moves = run(
      "G01 Z10. F100.\n"
      "G91 G28 Z20.\n"            // intermediate Z 30, then the start point's Z
      "G90 G01 X5.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[1].type, kMotionRapid);
  EXPECT_END(moves[1], 0.0, 0.0, 30.0);
  EXPECT_END(moves[2], 0.0, 0.0, 100.0);
  EXPECT_END(moves[3], 5.0, 0.0, 100.0);
}

TEST_F(MotionSequencerTest, G30GoesToTheDefinedReferencePointOfItsP) {
  g_reference_points.given[2] = 1;
  g_reference_points.values[2][2] = 400.0f;
  g_work_offset_table.entries[1][2] = -100.0;
  std::vector<RecordedMove> moves = run(
      "G00 Z10.\n"
      "G30 P3 Z20.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_END(moves[1], 0.0, 0.0, 20.0);  // the intermediate point
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[2], 400.0);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[2], 500.0);
}

TEST_F(MotionSequencerTest, SubProgramsInTheSameFile) {
  g_controller_settings.memory_run = 1;
  std::vector<RecordedMove> moves = run(
      "O1\n"
      "G00 X1.\n"
      "M98 P100\n"
      "G00 X3.\n"
      "M30\n"
      "O100\n"
      "G91 G01 Y1. F50.\n"
      "M98 P200\n"
      "M99\n"
      "O200\n"
      "G90 Z-2.\n"
      "M99\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_END(moves[0], 1.0, 0.0, 0.0);
  EXPECT_END(moves[1], 1.0, 1.0, 0.0);
  EXPECT_EQ(moves[1].block_counter, 7);  // the line number in the file
  EXPECT_END(moves[2], 1.0, 1.0, -2.0);
  EXPECT_END(moves[3], 3.0, 1.0, -2.0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
}

TEST_F(MotionSequencerTest, SubProgramFilesNestToDepthFour) {
  write("S1.NC", "G91 G01 X1. F100.\nM98 <S2.NC>\nM99\n");
  write("S2.NC", "X1.\nM98 <S3.NC>\nM99\n");
  write("S3.NC", "X1.\nM98 <S4.NC>\nM99\n");
  write("S4.NC", "X1.\nM98 <S5.NC>\nM99\n");  // a fifth level is refused
  write("S5.NC", "X100.\nM99\n");
  std::vector<RecordedMove> moves = run("M98 <S1.NC>\nG90 Y2.\n");
  ASSERT_EQ(moves.size(), 5u);
  EXPECT_END(moves[3], 4.0, 0.0, 0.0);
  EXPECT_END(moves[4], 4.0, 2.0, 0.0);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
}

TEST_F(MotionSequencerTest, RapidsAreSplitByTheRapidMode) {
  g_controller_settings.rapid_mode = 1;  // equal speed: the shorter axis arrives first
  std::vector<RecordedMove> moves = run("G00 X10. Y4.\nG01 X0 F100.\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_END(moves[0], 4.0, 4.0, 0.0);
  EXPECT_END(moves[1], 10.0, 4.0, 0.0);
  EXPECT_EQ(moves[1].type, kMotionRapid);
  EXPECT_END(moves[2], 0.0, 4.0, 0.0);

  // Asynchronous axes of 6000 per minute and 1 G: v = 100, a = 1000; X (10)
  // and Y (4) never reach full speed. With a move pitch of 5 the move takes
  // two steps of 0.1 s; at 0.1 s X has covered a t^2 / 2 = 5 and Y, whose
  // move of 2 sqrt(4 / a) s ends 0.1 s later, 4 - a left^2 / 2.
  PitchSettings saved = g_pitch_settings;
  g_pitch_settings.move_pitch = 5.0;
  g_controller_settings.rapid_mode = 2;
  for (int axis = 0; axis < 3; axis++) {
    g_machine_definition.rapid_feed[axis] = 6000.0f;
    g_machine_definition.rapid_acceleration[axis] = 1.0f;
  }
  double origin[kAxisCount] = {};
  set_program_position(origin);  // the next run starts at the zero again
  moves = run("G00 X10. Y4.\n");
  g_pitch_settings = saved;
  ASSERT_EQ(moves.size(), 2u);
  double left = 2.0 * std::sqrt(4.0 / 1000.0) - 0.1;
  EXPECT_DOUBLE_EQ(moves[0].end[0], 5.0);
  EXPECT_DOUBLE_EQ(moves[0].end[1], 4.0 - 1000.0 * left * left / 2.0);
  EXPECT_END(moves[1], 10.0, 4.0, 0.0);
}

TEST_F(MotionSequencerTest, ToolChangeThroughTheRoute) {
  MachineDefinition& machine = g_machine_definition;
  machine.atc_type = kAtcWait;
  machine.tool_change_position_given = 1;
  machine.tool_change_position[0] = -50.0;
  machine.tool_change_position[1] = 20.0;
  machine.tool_change_position[2] = 300.0;
  machine.tool_change_route.step_count = 2;
  machine.tool_change_route.steps[0][2] = 1;  // Z, then X and Y
  machine.tool_change_route.steps[1][0] = 1;
  machine.tool_change_route.steps[1][1] = 1;
  g_work_offset_table.entries[1][2] = 100.0;
  std::vector<RecordedMove> moves = run(
      "G00 X10. Y10. Z10.\n"
      "T2 M06\n"
      "G00 X10. Y10.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_END(moves[1], 10.0, 10.0, 200.0);   // Z to 300 - 100
  EXPECT_END(moves[2], -50.0, 20.0, 200.0);  // then X and Y
  EXPECT_END(moves[3], 10.0, 10.0, 200.0);
  EXPECT_EQ(g_nc_modal_state.selected_tool, 2);
  EXPECT_EQ(g_nc_move_queues.tool_change_count, 0);

  // Under ATC TYPE DIRECT the T word queues the change as well: the route
  // is still taken once.
  machine.atc_type = kAtcDirect;
  std::vector<RecordedMove> direct = run("G00 X10. Y10. Z10.\nT2 M06\nG00 X10. Y10.\nM30\n");
  ASSERT_EQ(direct.size(), 4u);
  EXPECT_END(direct[1], 10.0, 10.0, 200.0);
  EXPECT_END(direct[2], -50.0, 20.0, 200.0);
}

TEST_F(MotionSequencerTest, StopsByStopMode) {
  const char* program = "G00 X1.\nM00\nM01\nM03 M00\nM00 M03\nX2.\n";
  g_controller_settings.stop_mode = 1;  // NORMAL: M00 as the last M
  std::vector<RecordedMove> moves = run(program, true);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0], "M00\n");
  EXPECT_EQ(stops[1], "M03 M00\n");
  EXPECT_EQ(moves.size(), 2u);  // the held lines are delivered again
  stops.clear();
  g_controller_settings.stop_mode = 2;  // M01
  run(program, true);
  EXPECT_EQ(stops.size(), 3u);
  stops.clear();
  g_controller_settings.stop_mode = 0;
  g_run_stop_flags.stop_request = 1;
  run(program, true);
  EXPECT_EQ(stops.size(), 6u);
}

TEST_F(MotionSequencerTest, TheStartCodeAndTheEndCode) {
  g_controller_settings.eor = '%';
  std::vector<RecordedMove> moves = run("G00 X9.\n%\nG00 X1.\n%\nG00 X2.\n");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_END(moves[0], 1.0, 0.0, 0.0);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  moves = run("G00 X9.\n");
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorNoStartCode);
}

TEST_F(MotionSequencerTest, BlockSkipAndReplacements) {
  g_controller_settings.optional_block_skip[0] = 1;
  g_controller_settings.any_block_skip = 1;
  ASSERT_EQ(add_nc_text_replacement("#1", "X5."), 1);
  std::vector<RecordedMove> moves = run("/G00 X9.\nG00 #1\n/2 Y3.\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_END(moves[0], 5.0, 0.0, 0.0);
  EXPECT_END(moves[1], 5.0, 3.0, 0.0);
}

TEST_F(MotionSequencerTest, TheCharacterCheckStopsTheRun) {
  g_controller_settings.code_check = 1;
  g_controller_settings.check_characters = "GXYZ.() ";
  std::vector<RecordedMove> moves = run("G00 X1.\nG01 X1.2.3\nX4.\n");
  EXPECT_EQ(moves.size(), 1u);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorDoubleDecimalPoint);
  moves = run("G00 X1.\nG01 F100.\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorInvalidCharacter);
  EXPECT_EQ(g_nc_run_status.error_character, 'F');
}

TEST_F(MotionSequencerTest, ArcAndFeedErrors) {
  g_controller_settings.radius_tolerance = 0.01f;
  run("G02 X10.5 Y0 I5.\nX0\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorArcRadius);
  g_controller_settings.check_zero_feed = 1;
  run("G00 X1.\nG01 X2.\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorZeroFeed);
}

// A canned-cycle expansion installed through the seam: three rows per block.
int32_t fake_cycle_rows() {
  const double* end = g_nc_move.end;
  double rapid[3] = {end[0], end[1], 2.0};
  double bottom[3] = {end[0], end[1], g_nc_modal_state.cycle_depth};
  queue_cycle_row(rapid, kMotionRapid, nullptr);
  queue_cycle_row(bottom, kMotionLinear, nullptr);
  queue_cycle_row(rapid, kMotionRapid, nullptr);
  return 3;
}

TEST_F(MotionSequencerTest, CycleRowsAreServedOnePerCallBeforeTheNextLine) {
  static const NcInterpreterHooks kHooks = [] {
    NcInterpreterHooks hooks{};
    hooks.expand_drilling_cycle = fake_cycle_rows;
    return hooks;
  }();
  install_nc_interpreter_hooks(&kHooks);
  std::vector<RecordedMove> moves = run("G00 Z10.\nG81 X5. Z-3. R2. F100.\nX8.");
  ASSERT_EQ(moves.size(), 7u);
  EXPECT_END(moves[1], 5.0, 0.0, 2.0);
  EXPECT_END(moves[2], 5.0, 0.0, -3.0);
  EXPECT_END(moves[3], 5.0, 0.0, 2.0);
  EXPECT_END(moves[4], 8.0, 0.0, 2.0);  // the last line had no line end
  EXPECT_END(moves[6], 8.0, 0.0, 2.0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
}

TEST_F(MotionSequencerTest, TheEndWaitsForQueuedRows) {
  static const NcInterpreterHooks kHooks = [] {
    NcInterpreterHooks hooks{};
    hooks.expand_drilling_cycle = fake_cycle_rows;
    return hooks;
  }();
  install_nc_interpreter_hooks(&kHooks);
  g_file_names.nc_program = write("main.nc", "G81 X5. Z-3. R2.\n");
  reset_interpreter_state();
  ASSERT_EQ(open_nc_main_source(), 1);
  next_nc_motion();  // the block and its first row
  EXPECT_EQ(g_nc_move_queues.cycle_count, 3);
  next_nc_motion();
  next_nc_motion();  // the last row
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcRunning);
  next_nc_motion();  // the end of the file
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcEndMet);
  next_nc_motion();
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
}

TEST_F(MotionSequencerTest, CompensationWordsWithoutTheCompensationRunUncompensated) {
  g_tool_offset_memory.d[1] = 5.0f;
  std::vector<RecordedMove> moves = run("G41 D1 G01 X10. F100.\nY10.\nG40 X0\nY0\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_END(moves[1], 10.0, 10.0, 0.0);
  EXPECT_END(moves[3], 0.0, 0.0, 0.0);
  EXPECT_EQ(g_nc_modal_state.compensation_state, 0);
}

}  // namespace
