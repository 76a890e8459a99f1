// Tests of the step processing of moves: the step counts of lines, rotary
// moves and arcs, the cut they leave in a box work, the moves that make no
// steps, the rapid, feed, spindle, stroke and feed-limit checks and the NURBS
// span walk, driven through the interpreter on tiny programs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "machine/part_mesh_test_support.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_nurbs_reader.h"
#include "platform/numbers.h"
#include "simulation/step_processing_checks.h"
#include "simulation/step_processing_fixture.h"

namespace {

constexpr double kTop = 0.0;
constexpr double kBottom = -10.0;

std::vector<double> uncut() { return {kBottom, kTop}; }
std::vector<double> cut_to(double z) { return {kBottom, z}; }

int count_lines(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

class StepMovesTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_tool("FLAT 10, 30 LENGTH 50");
    make_box(0, 0, kBottom, 100, 100, kTop, 1.0);
  }
};

TEST_F(StepMovesTest, LineLengthsGiveTheStepCountOfTheMovePitch) {
  struct Case {
    const char* move;
    int32_t steps;  // 0: the move makes no steps
  };
  const Case cases[] = {
      {"G01 X10. F100.", 10},
      {"G01 X10.2 F100.", 11},
      {"G01 X0.0004 F100.", 0},  // shorter than the minimum move length of UNIT 1000
      {"G01 X0.5 F100.", 1},
      {"G01 X3. Y4. F100.", 5},
  };
  for (const Case& c : cases) {
    std::vector<MoveResult> moves = run_moves(std::string("G91 G00 Z20.\n") + c.move + "\nM30\n");
    ASSERT_EQ(moves.size(), 2u) << c.move;
    EXPECT_EQ(moves[1].result, kMoveStepsNextBlock) << c.move;
    EXPECT_EQ(moves[1].step_count, c.steps) << c.move;
    EXPECT_EQ(moves[1].steps_done, c.steps) << c.move;
  }
}

TEST_F(StepMovesTest, FeedLineCutsItsSlotWithExactBoundaries) {
  std::vector<MoveResult> moves = run_moves("G00 X10. Y50. Z5.\nG01 Z-2. F100.\nX90.\nM30\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[2].step_count, 80);
  EXPECT_EQ(moves[2].step_cut_state, kStepCutRemoved);
  EXPECT_DOUBLE_EQ(moves[2].program_end[0], 90.0);
  EXPECT_EQ(z_dexel(50, 50), cut_to(-2.0));
  EXPECT_EQ(z_dexel(50, 54), cut_to(-2.0));
  EXPECT_EQ(z_dexel(7, 50), cut_to(-2.0));    // inside the disc of the start placement
  EXPECT_EQ(z_dexel(93, 52), cut_to(-2.0));   // and of the end placement
  EXPECT_EQ(z_dexel(50, 56), uncut());
  EXPECT_EQ(z_dexel(3, 50), uncut());
  EXPECT_EQ(z_dexel(97, 50), uncut());
  EXPECT_EQ(g_simulation_worker_state.alarm_snapshot_taken.load(), 0);  // no alarm on the way
}

TEST_F(StepMovesTest, FullCircleMakes63StepsAndLandsExactlyOnItsEnd) {
  std::vector<MoveResult> moves =
      run_moves("G00 X60. Y50. Z5.\nG01 Z-1. F100.\nG17 G03 X60. Y50. I-10. J0\nM30\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_NEAR(moves[2].length, 20.0 * M_PI, 1e-9);
  EXPECT_EQ(moves[2].step_count, 63);
  EXPECT_EQ(moves[2].program_end[0], 60.0);
  EXPECT_EQ(moves[2].program_end[1], 50.0);
  EXPECT_EQ(moves[2].program_end[2], -1.0);
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  EXPECT_EQ(tip[0], 60.0);
  EXPECT_EQ(tip[1], 50.0);
  // The ring from radius 5 to 15 about (50, 50) is cut, the centre is not.
  EXPECT_EQ(z_dexel(50, 50), uncut());
  EXPECT_EQ(z_dexel(50, 60), cut_to(-1.0));
  EXPECT_EQ(z_dexel(40, 50), cut_to(-1.0));
  EXPECT_EQ(z_dexel(50, 36), cut_to(-1.0));
  EXPECT_EQ(z_dexel(50, 44), cut_to(-1.0));
  EXPECT_EQ(z_dexel(50, 46), uncut());
  EXPECT_EQ(z_dexel(50, 67), uncut());
}

TEST_F(StepMovesTest, ClockwiseQuarterArcStepsGoTheShortWayRound) {
  std::vector<MoveResult> moves = run_moves("G00 X60. Y50. Z5.\nG01 Z-1. F100.\nG02 X50. Y40. I-10. J0\nM30\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[2].step_count, 16);  // 5 pi = 15.7
  EXPECT_EQ(z_dexel(57, 43), cut_to(-1.0));  // on the clockwise quarter below the centre
  EXPECT_EQ(z_dexel(43, 57), uncut());       // the counter-clockwise way would pass here
}

// Pen 3 gives the faces of a feed cut the attribute 0x30 and those of a rapid
// cut 0x31 (the paint bit); the ids are the block's line number.
TEST_F(StepMovesTest, FacesCarryThePenAndThePaintBitOfRapidMoves) {
  g_check_modes.rapid = kCheckOff;
  g_tool_table.pens[1] = 3;
  define_tool("FLAT 10, 30 LENGTH 50");
  std::vector<MoveResult> moves =
      run_moves("G00 Z5.\nX20. Y30.\nG01 Z-2. F100.\nG00 Z5.\nX70. Y30.\nZ-3.\nZ5.\nM30\n");
  ASSERT_EQ(moves.size(), 7u);
  struct Expected {
    double x, y, bottom;
    uint8_t attribute;
    int32_t id;
  };
  const Expected cases[] = {{20, 30, -2.0, 0x30, 3}, {70, 30, -3.0, 0x31, 6}};
  for (const Expected& c : cases) {
    const WorkModel& work = g_work_models[0];
    const int64_t d = dexel_index(work, 2, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y));
    std::vector<double> values(kMaxDexelBoundaries);
    std::vector<uint8_t> attributes(kMaxDexelBoundaries);
    std::vector<int32_t> ids(kMaxDexelBoundaries);
    const DexelFamily& z = *current_family(&g_work_models[0], 2);
    ASSERT_EQ(load_dexel_values_attrs(z, d, values.data(), attributes.data()), 2);
    ASSERT_EQ(load_dexel_values_ids(z, d, values.data(), ids.data()), 2);
    EXPECT_EQ(values[1], c.bottom);
    EXPECT_EQ(attributes[0], 0) << c.x;  // the bottom of the box is untouched
    EXPECT_EQ(attributes[1], c.attribute) << c.x;
    EXPECT_EQ(ids[1], c.id) << c.x;
  }
}

// G53: the step loop moves the machine axes; the program position follows.
TEST_F(StepMovesTest, MachineCoordinateMoveStepsAlongTheMachineAxes) {
  std::vector<MoveResult> moves = run_moves("G00 Z5.\nG53 X50.\nM30\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].result, kMoveStepsNextBlock);
  EXPECT_EQ(moves[1].step_count, 50);
  EXPECT_DOUBLE_EQ(moves[1].program_end[0], 50.0);
  EXPECT_DOUBLE_EQ(moves[1].program_end[2], 5.0);
  double machine[kAxisCount];
  get_machine_position(machine);
  EXPECT_DOUBLE_EQ(machine[0], 50.0);
}

TEST_F(StepMovesTest, IgnoredRapidMovesCutNothingAndRaiseNoAlarm) {
  g_define_settings.ignore_g00 = 1;
  std::vector<MoveResult> moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nX110.\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  for (const MoveResult& move : moves) {
    EXPECT_EQ(move.result, kMoveStepsNextBlock);
    EXPECT_EQ(move.step_count, 0);
  }
  EXPECT_DOUBLE_EQ(moves[3].program_end[0], 110.0);
  EXPECT_EQ(z_dexel(50, 50), uncut());
  EXPECT_NE(g_step_cut_state.load(), kStepCutAlarm);
  double machine[kAxisCount];
  get_machine_position(machine);
  EXPECT_DOUBLE_EQ(machine[0], 110.0);  // the tool went there all the same
}

TEST_F(StepMovesTest, RapidCutEndsTheRunWithCheckOneAndPausesWithCheckTwo) {
  g_check_modes.rapid = kRapidCheckStop;
  update_stop_on_interference_flag();
  std::vector<MoveResult> moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nX110.\nX120.\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[3].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[3].step_cut_state, kStepCutAlarm);
  EXPECT_EQ(moves[3].steps_done, 6);  // X -4.5 is the first placement that reaches the work
  EXPECT_EQ(choose_run_end_alarm_code(g_simulation_worker_state.over_stroke_axis.load(),
                                      g_simulation_worker_state.alarm_snapshot_taken.load()),
            1);

  g_check_modes.rapid = kRapidCheckPause;
  update_stop_on_interference_flag();
  make_box(0, 0, kBottom, 100, 100, kTop, 1.0);
  moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nX110.\nX120.\nM30\n");
  ASSERT_EQ(moves.size(), 5u);
  EXPECT_EQ(moves[3].result, kMoveStepsNextBlock);
  EXPECT_EQ(moves[3].steps_done, 121);  // the move is finished
  EXPECT_EQ(z_dexel(50, 50), cut_to(-2.0));
  EXPECT_EQ(g_run_stop_flags.stop_once_more.load(), 1);  // the run stops before the next block
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindReported);
  ASSERT_NE(g_simulation_output_files.interference_log.file, nullptr);
  ASSERT_EQ(close_simulation_output_files(), 1);
  EXPECT_GE(count_lines("interference.txt"), 3);
}

// With "interference2.txt" present every alarm step of a pause-mode check
// writes its own line: the kinds, then "k/n:" and the tool position.
TEST_F(StepMovesTest, InterferenceTwoLogGetsOneLinePerAlarmStep) {
  write("interference2.txt", "");
  g_check_modes.rapid = kRapidCheckPause;
  update_stop_on_interference_flag();
  std::vector<MoveResult> moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nX-3.5\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[3].step_count, 7);
  ASSERT_NE(g_simulation_output_files.interference_log.file, nullptr);
  ASSERT_EQ(close_simulation_output_files(), 1);
  std::ifstream in("interference2.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // X -4.5 and X -3.5 reach the work: steps 6 and 7 of 7.
  EXPECT_NE(text.find("<<< INTERFERENCE2 INFORMATION >>>"), std::string::npos) << text;
  EXPECT_NE(text.find("4:X-3.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RAPID(G00):6/7:X-4.500000Y50.000000Z-2.000000"), std::string::npos) << text;
  EXPECT_NE(text.find("RAPID(G00):7/7:X-3.500000Y50.000000Z-2.000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("5/7:"), std::string::npos) << text;
}

TEST_F(StepMovesTest, FeedAtTheRapidFeedrateThatCutsIsAlarmSix) {
  g_define_settings.rapid_feedrate = 1000.0;
  std::vector<MoveResult> moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nG01 X110. F1000.\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[3].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[3].step_cut_state, kStepCutAlarm);
  EXPECT_EQ(choose_run_end_alarm_code(-1, g_simulation_worker_state.alarm_snapshot_taken.load()), 6);

  make_box(0, 0, kBottom, 100, 100, kTop, 1.0);
  moves = run_moves("G00 Z5.\nX-10.5 Y50.\nZ-2.\nG01 X110. F999.\nM30\n");  // just below: no alarm
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[3].result, kMoveStepsNextBlock);
  EXPECT_EQ(moves[3].step_cut_state, kStepCutMovedWithoutCut);  // the last steps are past the work
}

TEST_F(StepMovesTest, LimitPWritesOneLinePerOffendingStepAndGoesOn) {
  g_tool_table.feed_limits[1].mode = kFeedLimitP;
  g_tool_table.feed_limits[1].limits[0] = 1.0f;
  // Plunge 7 steps (the last three cut: at Z 0 the tool takes the dexels
  // lying in the top face), then 10 steps of 10 x 2 mm^2.
  std::vector<MoveResult> moves = run_moves("G00 X30. Y50. Z5.\nG01 Z-2. F100.\nX40.\nG00 Z5.\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  for (const MoveResult& move : moves) EXPECT_EQ(move.result, kMoveStepsNextBlock);
  EXPECT_EQ(moves[2].step_cut_state, kStepCutRemoved);
  EXPECT_EQ(g_simulation_output_files.limit_line_count, 13);
  ASSERT_EQ(close_limit_file(), 1);
  EXPECT_EQ(count_lines("limitp.txt"), 13);

  // Over the limit in LIMIT mode: the run ends at the first offending step.
  make_box(0, 0, kBottom, 100, 100, kTop, 1.0);
  g_tool_table.feed_limits[1].mode = kFeedLimit;
  moves = run_moves("G00 X30. Y50. Z5.\nG01 Z-2. F100.\nX40.\nM30\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[1].steps_done, 5);
  EXPECT_EQ(choose_run_end_alarm_code(-1, g_simulation_worker_state.alarm_snapshot_taken.load()), 7);
}

TEST_F(StepMovesTest, AxisBeyondItsStrokeEndsTheRunAtThatStep) {
  g_machine_definition.strokes_on = 1;
  g_machine_definition.stroke_on[0] = 1;
  g_machine_definition.stroke_range[0][0] = -100.0;
  g_machine_definition.stroke_range[0][1] = 50.0;
  std::vector<MoveResult> moves = run_moves("G00 X40. Y50. Z5.\nG01 X60. F100.\nM30\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[1].steps_done, 11);  // X 51
  EXPECT_EQ(g_simulation_worker_state.over_stroke_axis.load(), 0);
  EXPECT_EQ(g_simulation_worker_state.alarm_snapshot_taken.load(), 1);
  EXPECT_EQ(choose_run_end_alarm_code(0, 1), 91);
  double machine[kAxisCount];
  get_machine_position(machine);
  EXPECT_DOUBLE_EQ(g_simulation_worker_state.move_end_machine[0], machine[0]);
}

TEST_F(StepMovesTest, SpindleCheckStopsACutWithTheSpindleOff) {
  g_check_modes.spindle = kSpindleCheckStop;
  std::vector<MoveResult> moves = run_moves("G00 X30. Y50. Z5.\nG01 Z-2. F100.\nM30\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[1].steps_done, 5);  // Z 0 takes the dexels in the top face
  EXPECT_EQ(choose_run_end_alarm_code(-1, g_simulation_worker_state.alarm_snapshot_taken.load()), 9);

  make_box(0, 0, kBottom, 100, 100, kTop, 1.0);
  moves = run_moves("M03 S1000\nG00 X30. Y50. Z5.\nG01 Z-2. F100.\nM30\n");
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(moves.back().result, kMoveStepsNextBlock);
  EXPECT_EQ(moves.back().step_cut_state, kStepCutRemoved);
}

// A step that cuts the work and at the same time runs the tool into a vice
// standing against the work's side is an alarm: the hit ends the run even
// though the step also removed material.
TEST_F(StepMovesTest, StructureHitWhileCuttingEndsTheRun) {
  const double lo[3] = {100, 40, -10}, hi[3] = {120, 60, 20};
  PartMesh vice;
  vice.triangles = part_mesh_test::box_faces(lo, hi);
  for (int axis = 0; axis < 3; axis++) vice.box_min[axis] = lo[axis], vice.box_max[axis] = hi[axis];
  ASSERT_EQ(prepare_part_mesh(&vice), 1);
  g_machine_part_models.vice_meshes[0] = vice;
  g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckStop;
  std::vector<MoveResult> moves = run_moves("G00 X80.5 Y50. Z5.\nG01 Z-2. F100.\nX97.5\nM30\n");
  reset_machine_part_models();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[2].result, kMoveStepsEndRun);
  EXPECT_EQ(moves[2].steps_done, 15);  // X 95.5: the cutting part reaches 100.5
  EXPECT_EQ(moves[2].step_cut_state, kStepCutAlarm);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
  EXPECT_EQ(choose_run_end_alarm_code(-1, g_simulation_worker_state.alarm_snapshot_taken.load()), kToolVsVice);
}

// Rotary 1 turns the table about X on a TABLE machine; the tool stands
// 100 mm from the axis (Y 60, machine Z 80).
TEST_F(StepMovesTest, RotaryMoveLengthIsTheArcAtTheToolRadius) {
  g_work_enable_state.store(kWorkDisabled);
  MachineDefinition& m = g_machine_definition;
  m.rotary_type = kRotaryTable;
  m.rotary1_axis = 0;
  m.rotary1_turned_axes[0] = 1;
  m.rotary1_turned_axes[1] = 2;
  g_controller_settings.rotary_letters[0] = 'A';
  const double z = 80.0 - (g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift));
  const std::string program =
      "G00 Y60. Z" + format_double(z, 6) + "\nX10.\nG91 G01 A90. F100.\nM30\n";
  std::vector<MoveResult> moves = run_moves(program);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_NEAR(moves[2].length, 90.0 * 100.0 * M_PI / 180.0, 1e-9);
  EXPECT_EQ(moves[2].step_count, 158);
  double machine[kAxisCount];
  get_machine_position(machine);
  EXPECT_DOUBLE_EQ(machine[3], 90.0);

  // The shortest route from 350 to 10 degrees turns +20 and ends at 10 inside
  // the window [0, 360], not at 370.
  ControllerSettings& c = g_controller_settings;
  c.rotary_shortest_route[0] = 1;
  c.rotary_range_given[0] = 1;
  c.rotary_ranges[0][0] = 0.0;
  c.rotary_ranges[0][1] = 360.0;
  moves = run_moves("G00 Y60. Z" + format_double(z, 6) + "\nX10.\nA350.\nG01 A10. F100.\nM30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_NEAR(moves[3].length, 20.0 * 100.0 * M_PI / 180.0, 1e-9);
  EXPECT_EQ(moves[3].step_count, 35);
  EXPECT_DOUBLE_EQ(moves[3].program_end[3], 10.0);
  get_machine_position(machine);
  EXPECT_DOUBLE_EQ(machine[3], 10.0);
}

TEST(TurningStepTest, AnglesPerTurnFollowTheToolRadiusAndTheMovePitch) {
  struct Case {
    double radius, pitch;
    int32_t angles;
  };
  const Case cases[] = {
      {50.0, 1.0, 315},  // 2 pi 50 = 314.16
      {50.0, 0.5, 629},  // 628.3
      {0.1, 1.0, 1},     // near the axis: one cut
      {0.0, 1.0, 1},     // on the axis
      {10.0, 0.0, 1},    // no usable pitch
  };
  for (const Case& c : cases) EXPECT_EQ(turning_angle_count(c.radius, c.pitch), c.angles) << c.radius << " " << c.pitch;
}

class NurbsStepsTest : public StepMovesTest {
 protected:
  void SetUp() override {
    StepMovesTest::SetUp();
    hooks_.read_nc_point_list = read_nc_point_list;
    install_nc_interpreter_hooks(&hooks_);
  }
  NcInterpreterHooks hooks_{};
};

// Order 2: every knot span is a straight segment between control points.
TEST_F(NurbsStepsTest, EachKnotSpanIsWalkedAtTheMovePitch) {
  const std::string program =
      "G00 X30. Y50. Z5.\nG01 Z-2. F100.\n"
      "G6.2 P2 X30. Y50. Z-2. K0 F100.\nX40. K0\nX40. Y60. K1.\nK2.\nK2.\nG00 Z5.\nM30\n";
  std::vector<MoveResult> moves = run_moves(program);
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  const MoveResult* found = nullptr;
  for (const MoveResult& move : moves)
    if (move.motion_type == kMotionPointList) found = &move;
  ASSERT_NE(found, nullptr);
  const MoveResult& curve = *found;
  EXPECT_EQ(curve.result, kMoveStepsNextBlock);
  EXPECT_EQ(curve.steps_done, 20);
  EXPECT_DOUBLE_EQ(curve.program_end[0], 40.0);
  EXPECT_DOUBLE_EQ(curve.program_end[1], 60.0);
  EXPECT_EQ(z_dexel(35, 50), cut_to(-2.0));
  EXPECT_EQ(z_dexel(40, 56), cut_to(-2.0));
  EXPECT_EQ(z_dexel(33, 58), uncut());
  EXPECT_EQ(g_nc_move.motion_type, kMotionRapid);
}

TEST_F(NurbsStepsTest, StoppingAlarmInTheThirdSpanEndsTheRunAtItsOffendingPoint) {
  g_define_settings.rapid_feedrate = 50.0;  // every NURBS point moves too fast
  const std::string program =
      "G00 X20. Y50. Z5.\n"
      "G6.2 P2 X20. Y50. Z5. K0 F100.\nX25. K0\nX30. K1.\nZ-2.5 K2.\nK3.\nK3.\nM30\n";
  std::vector<MoveResult> moves = run_moves(program);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().motion_type, kMotionPointList);
  EXPECT_EQ(moves.back().result, kMoveStepsEndRun);
  // The descent of 7.5 makes 8 points 0.9375 apart; the sixth, at Z -0.625,
  // is the first that cuts, and the run ends right after it.
  EXPECT_EQ(moves.back().steps_done, 5 + 5 + 6);
  EXPECT_EQ(moves.back().step_cut_state, kStepCutAlarm);
  EXPECT_EQ(z_dexel(30, 50), cut_to(-0.625));
}

// A hit on a check set to pause does not cut the span short: the rest of the
// curve is still walked and cut, and the run pauses before the next block.
TEST_F(NurbsStepsTest, PauseModeAlarmLetsTheWalkFinishTheCurve) {
  g_define_settings.rapid_feedrate = 50.0;
  g_check_modes.rapid = kRapidCheckPause;
  update_stop_on_interference_flag();
  const std::string program =
      "G00 X20. Y50. Z5.\n"
      "G6.2 P2 X20. Y50. Z5. K0 F100.\nX25. K0\nX30. K1.\nZ-2.5 K2.\nK3.\nK3.\nM30\n";
  std::vector<MoveResult> moves = run_moves(program);
  ASSERT_FALSE(moves.empty());
  const MoveResult& curve = moves.back();
  EXPECT_EQ(curve.motion_type, kMotionPointList);
  EXPECT_EQ(curve.result, kMoveStepsNextBlock);
  EXPECT_EQ(curve.steps_done, 5 + 5 + 8);
  EXPECT_EQ(z_dexel(30, 50), cut_to(-2.5));
  EXPECT_EQ(g_run_stop_flags.stop_once_more.load(), 1);
}

}  // namespace
