// The worker's mode blocks that rebuild positions: the cancel of a tilted
// plane from the machine position, the table axes taken out when tool centre
// point control is switched on, polar interpolation switched off and the
// HEIDENHAIN rotary override of a tilted frame. Values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/position_update_inputs.h"
#include "machine/interpolation.h"
#include "machine/machine_position_update_frames.h"
#include "nc/interpreter_fixture.h"
#include "simulation/run_services.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/simulation_worker_mode_positions.h"
#include "simulation/simulation_worker_modes.h"

namespace {

// Each test loads global records with hand-picked values, runs the worker's mode blocks or one of
// their helpers, and compares the records with hand-worked results. Positions travel as five-axis
// arrays, three linear values followed by two rotary ones, and the small helpers copy, fetch and
// compare them. Since the records are global, table-driven tests reset them at the start of every
// case, and the fixture resets the inputs and the held rotation that the worker blocks share. The
// return value of the mode blocks is checked too, because it tells whether the block ends there or
// goes on to its steps.
struct Axes {
  double v[kAxisCount];
};

Axes program_position() {
  Axes a;
  get_program_position(a.v);
  return a;
}

void expect_axes(const double* actual, const Axes& expected, const std::string& what) {
  // The tolerance is absolute and the same for lengths and degrees. It absorbs rounding from
  // trigonometry but not a real offset, and the message names the case and the axis.
  for (int axis = 0; axis < kAxisCount; axis++) EXPECT_NEAR(actual[axis], expected.v[axis], 1e-12) << what << " axis " << axis;
}

void set_axes(double* to, const Axes& from) {
  for (int axis = 0; axis < kAxisCount; axis++) to[axis] = from.v[axis];
}

class WorkerModesTest : public InterpreterTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so the resets below have the last word on the values these
    // tests depend on.
    InterpreterTest::SetUp();
    reset_position_update_inputs();
    reset_tool_centre_point_rotation();
    g_polar_angle_offset = 0.0;
  }
  void TearDown() override {
    // The recorder installed by one test must not be called by the next one, so the calls are
    // taken out even where a test installed none.
    install_simulation_worker_calls(nullptr);
    reset_position_update_inputs();
    reset_tool_centre_point_rotation();
    InterpreterTest::TearDown();
  }
};

// Machine (110, 20, -145, 0, 90) over the origin (100, 0, -300, 0, 30) with
// gauge length 150: the gauge point is 155 above the program zero, so the
// tip stands at Z 155 - (150 - S), or along the tool direction with an angle
// head; the move records lose the length offset the interpreter adds.
struct CancelCase {
  const char* what;
  // The S of the formula above: it shortens the 150 gauge length, so 20 leaves 130 between gauge
  // point and tip.
  float shift;
  int32_t angle_head;
  double direction[3];
  // When set together with a length state, the offset vector is taken off the move instead of the
  // single length value.
  int32_t automatic_offset;
  int32_t length_state;
  int32_t length_axis;
  // Stays the same with or without a length offset; only the move differs.
  Axes finished;  // = the program position
  Axes move;
};

TEST_F(WorkerModesTest, PlaneCancelRebuildsTheMoveFromTheMachineAlongTheToolDirection) {
  // With the angle head the 130 left after the shift runs along +X, so X is 10 - 130 = -120 and Z
  // keeps the full 155. The second rotary value is 90 - 30 = 60 throughout. G43 takes 30 from the
  // chosen axis of the move, giving Z 5 - 30 = -25 or X 10 - 30 = -20. The automatic offset gives
  // X 10 - 3 = 7 and Z 5 - 40 = -35.
  const CancelCase cases[] = {
      {"plain", 0.0f, 0, {0, 0, 1}, 0, 0, 2, {{10, 20, 5, 0, 60}}, {{10, 20, 5, 0, 60}}},
      {"shift 20", 20.0f, 0, {0, 0, 1}, 0, 0, 2, {{10, 20, 25, 0, 60}}, {{10, 20, 25, 0, 60}}},
      {"angle head +X", 20.0f, 1, {1, 0, 0}, 0, 0, 2, {{-120, 20, 155, 0, 60}}, {{-120, 20, 155, 0, 60}}},
      {"G43 30 on Z", 0.0f, 0, {0, 0, 1}, 0, 1, 2, {{10, 20, 5, 0, 60}}, {{10, 20, -25, 0, 60}}},
      {"G43 30 on X", 0.0f, 0, {0, 0, 1}, 0, 1, 0, {{10, 20, 5, 0, 60}}, {{-20, 20, 5, 0, 60}}},
      {"automatic offset (3, 0, 40)", 0.0f, 0, {0, 0, 1}, 1, 1, 2, {{10, 20, 5, 0, 60}}, {{7, 20, -35, 0, 60}}},
  };
  for (const CancelCase& c : cases) {
    reset_records();
    const double machine[kAxisCount] = {110, 20, -145, 0, 90};
    set_machine_position(machine);
    const double origin[kAxisCount] = {100, 0, -300, 0, 30};
    for (int axis = 0; axis < kAxisCount; axis++) g_program_origin.axes[axis] = origin[axis];
    g_tool_solid_mesh.gauge_length = 150.0;
    g_current_tool.shift = c.shift;
    g_machine_definition.angle_head = c.angle_head;
    for (int k = 0; k < 3; k++) g_machine_definition.tool_direction[k] = c.direction[k];
    g_controller_settings.automatic_tool_offset = c.automatic_offset;
    // Set in every case, so the cases without the automatic offset also prove that the vector is
    // ignored there.
    g_nc_modal_state.length_offset_vector[0] = 3.0;
    g_nc_modal_state.length_offset_vector[2] = 40.0;
    g_nc_modal_state.length_state = c.length_state;
    g_nc_modal_state.length = 30.0;
    g_nc_modal_state.length_offset_axis = c.length_axis;
    // Starts at 1 so that the 0 checked below can only come from the cancel.
    g_tilted_plane_state.frame_flag = 1;
    mark_block_g_code(69);

    EXPECT_EQ(apply_worker_mode_blocks(), kModeBlockNextBlock) << c.what;
    // Start and end are expected to be equal: the cancel leaves a move of no length at the rebuilt
    // position.
    expect_axes(g_nc_move_finished.start, c.finished, c.what);
    expect_axes(g_nc_move_finished.end, c.finished, c.what);
    expect_axes(g_nc_move.start, c.move, c.what);
    expect_axes(g_nc_move.end, c.move, c.what);
    expect_axes(program_position().v, c.finished, c.what);
    EXPECT_EQ(g_tilted_plane_state.frame_flag, 0) << c.what;
    EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1) << c.what;
  }
}

// Program position (10, 20, 5, 90, 180) over an origin with rotary values
// (0, 0) or (0, 90): which axes restart from 0 and what rotation is held.
struct TcpCase {
  const char* what;
  int32_t rotary_type;
  int32_t tcl_coordinate;  // 0 TABLE
  double origin_rotary2;
  // The angle taken out of each axis, 0 where the axis stays in the program.
  double base[2];
  bool zeroed[2];
  // Not derived from the base alone: in the MIX case rotary 1 has base 0 but cosine 0, as for 90
  // degrees, and in the last case the origin's 90 gives cosine 0 for rotary 2 while its base is 0.
  double cos1, cos2;  // of the held table rotation
};

TEST_F(WorkerModesTest, TcpOnTakesTheTableAxesOutOfTheProgramUnderTableCoordinates) {
  const TcpCase cases[] = {
      {"TABLE machine, TABLE coordinates", kRotaryTable, 0, 0.0, {90, 180}, {true, true}, 0.0, -1.0},
      {"MIX machine, TABLE coordinates", kRotaryMix, 0, 0.0, {0, 180}, {false, true}, 0.0, -1.0},
      {"HEAD machine, TABLE coordinates", kRotaryHead, 0, 0.0, {0, 0}, {false, false}, 1.0, 1.0},
      {"TABLE machine, other coordinates, turned origin", kRotaryTable, 1, 90.0, {0, 0}, {false, false}, 1.0, 0.0},
  };
  for (const TcpCase& c : cases) {
    reset_records();
    // A rotation held by the preceding case could otherwise make this one pass.
    reset_tool_centre_point_rotation();
    g_machine_definition.rotary_type = c.rotary_type;
    g_controller_settings.tcl_coordinate = c.tcl_coordinate;
    g_program_origin.axes[4] = c.origin_rotary2;
    const Axes program = {{10, 20, 5, 90, 180}};
    set_program_position(program.v);
    // All five records start at the program position, so one that the call fails to update shows
    // up with its old rotary values.
    for (double* record : {g_nc_move.start, g_nc_move.end, g_nc_move_finished.start, g_nc_move_finished.end,
                           g_nc_modal_state.last_commanded_position})
      set_axes(record, program);

    take_table_axes_out_at_tcp_on();
    Axes expected = program;
    for (int rotary = 0; rotary < 2; rotary++)
      if (c.zeroed[rotary]) expected.v[3 + rotary] = 0.0;
    expect_axes(program_position().v, expected, c.what);
    for (const double* record : {g_nc_move.start, g_nc_move.end, g_nc_move_finished.start, g_nc_move_finished.end,
                                 g_nc_modal_state.last_commanded_position})
      expect_axes(record, expected, c.what);
    // Compared exactly, since the base is the programmed angle itself; the cosines below need a
    // tolerance because cos 90 degrees is not exactly 0 in floating point.
    EXPECT_EQ(g_tcp_rotary_base.angles[0], c.base[0]) << c.what;
    EXPECT_EQ(g_tcp_rotary_base.angles[1], c.base[1]) << c.what;
    EXPECT_NEAR(g_tcp_table_rotation.rotary1_cos, c.cos1, 1e-12) << c.what;
    EXPECT_NEAR(g_tcp_table_rotation.rotary2_cos, c.cos2, 1e-12) << c.what;
  }
}

// What the tip conversion saw when the worker called it.
double g_base_seen_by_tip_conversion[2];

// Runs inside the worker's block and copies the base at that moment; reading it after the block
// could not show the order of the two steps.
void record_tip_conversion() {
  g_base_seen_by_tip_conversion[0] = g_tcp_rotary_base.angles[0];
  g_base_seen_by_tip_conversion[1] = g_tcp_rotary_base.angles[1];
}

const SimulationWorkerCalls kRecordingTipConversion = {nullptr, &record_tip_conversion};

TEST_F(WorkerModesTest, TcpOnBlockHoldsTheTableRotationBeforeTheTipIsConverted) {
  g_machine_definition.rotary_type = kRotaryTable;
  g_controller_settings.tcl_coordinate = 0;
  const Axes program = {{10, 20, 5, 90, 180}};
  set_program_position(program.v);
  g_nc_modal_state.tcp_mode = 1;
  // The marker requests the switch-on handling and is expected back at 0, so the block does not
  // repeat it.
  g_nc_modal_state.tcp_change_marker = 1;
  // No expected angle is -1, so a conversion that was never called fails the checks below.
  g_base_seen_by_tip_conversion[0] = g_base_seen_by_tip_conversion[1] = -1.0;
  install_simulation_worker_calls(&kRecordingTipConversion);
  EXPECT_EQ(apply_worker_mode_blocks(), kModeBlockNextBlock);
  EXPECT_EQ(g_base_seen_by_tip_conversion[0], 90.0);
  EXPECT_EQ(g_base_seen_by_tip_conversion[1], 180.0);
  EXPECT_EQ(g_nc_modal_state.tcp_change_marker, 0);
  const Axes expected = {{10, 20, 5, 0, 0}};
  expect_axes(g_nc_move_finished.end, expected, "finished end");
}

// G13.1 with the move end at (0, -5, 7): radius 5 at 270 degrees; the
// finished move and the program position carry the automatic tool offset
// (3, 0, 40) on X and Z, the move itself does not (the interpreter adds it to
// every finished move again).
TEST_F(WorkerModesTest, PolarOffAddsTheAutomaticToolOffsetToTheFinishedMoveOnly) {
  // Radius 5 becomes X, Y becomes 0 and the angle goes to the second rotary axis. With the offset
  // the finished move has X 5 + 3 = 8 and Z 7 + 40 = 47; without it both records agree although
  // the vector is still filled.
  for (int32_t automatic : {1, 0}) {
    reset_records();
    g_controller_settings.automatic_tool_offset = automatic;
    g_nc_modal_state.length_offset_vector[0] = 3.0;
    g_nc_modal_state.length_offset_vector[2] = 40.0;
    g_nc_modal_state.polar_change_code = 2;
    const Axes end = {{0, -5, 7, 0, 0}};
    set_axes(g_nc_move.end, end);
    EXPECT_EQ(apply_worker_mode_blocks(), kModeBlockNextBlock);
    const Axes move = {{5, 0, 7, 0, 270}};
    const Axes finished = automatic ? Axes{{8, 0, 47, 0, 270}} : move;
    const std::string what = automatic ? "automatic offset" : "no automatic offset";
    expect_axes(g_nc_move.start, move, what);
    expect_axes(g_nc_move.end, move, what);
    expect_axes(g_nc_move_finished.start, finished, what);
    expect_axes(g_nc_move_finished.end, finished, what);
    expect_axes(program_position().v, finished, what);
    EXPECT_EQ(g_nc_modal_state.polar_change_code, 0);
  }
}

// A HEIDENHAIN tilted frame whose plane gives the angles (30, 45), origin
// rotary values (10, 5): an unprogrammed axis ends at 20 or 40.
struct OverrideCase {
  const char* what;
  double machine_angles[2];
  int32_t rotary_moved[2];
  int32_t override_flag;
  // The plane angle less the origin's rotary value: 30 - 10 = 20 and 45 - 5 = 40.
  double ends[2];  // of the move and the finished move (99 where kept)
};

TEST_F(WorkerModesTest, HeidenhainTiltedFrameOverridesTheRotaryAxesUnlessTheyStandAtThePlane) {
  // One programmed rotary word is enough to set the flag even at the plane, but that axis keeps
  // its own end and only the other is replaced. With both programmed the flag is set and no end
  // changes.
  const OverrideCase cases[] = {
      {"at the plane, no rotary word", {30, 45}, {0, 0}, 0, {99, 99}},
      {"away from the plane", {0, 0}, {0, 0}, 1, {20, 40}},
      {"at the plane, rotary 1 programmed", {30, 45}, {1, 0}, 1, {99, 40}},
      {"away, both programmed", {0, 45}, {1, 1}, 1, {99, 99}},
  };
  for (const OverrideCase& c : cases) {
    reset_records();
    g_controller_settings.heidenhain_dialect = 1;
    g_tilted_plane_state.state = 1;
    g_tilted_plane_state.frame_flag = 1;
    g_tilted_plane_state.kind = 2;
    g_tilted_plane_state.spatial_angles[0] = 30.0;
    g_tilted_plane_state.spatial_angles[1] = 45.0;
    g_program_origin.axes[3] = 10.0;
    g_program_origin.axes[4] = 5.0;
    const double machine[kAxisCount] = {0, 0, 0, c.machine_angles[0], c.machine_angles[1]};
    set_machine_position(machine);
    // Starts at the opposite of the expected value, so the flag must really be written in both
    // directions.
    g_position_update_inputs.tilted_plane_rotary_override = 1 - c.override_flag;
    g_nc_move.move_valid = 1;
    g_nc_move.motion_type = kMotionLinear;
    const Axes end = {{1, 2, 3, 99, 99}};
    set_axes(g_nc_move.end, end);
    g_nc_move.rotary_moved[0] = c.rotary_moved[0];
    g_nc_move.rotary_moved[1] = c.rotary_moved[1];

    EXPECT_EQ(apply_worker_mode_blocks(), kModeBlockSteps) << c.what;
    EXPECT_EQ(g_position_update_inputs.tilted_plane_rotary_override, c.override_flag) << c.what;
    const Axes expected = {{1, 2, 3, c.ends[0], c.ends[1]}};
    expect_axes(g_nc_move.end, expected, c.what);
    // The test never fills the finished end, so the linear values 1, 2, 3 and a kept 99 must have
    // been carried over from the move.
    expect_axes(g_nc_move_finished.end, expected, c.what);
    for (int rotary = 0; rotary < 2; rotary++) {
      // Only replaced axes are checked here; later incremental words would otherwise start from a
      // stale rotary value.
      if (c.ends[rotary] != 99.0) {
        EXPECT_EQ(g_nc_modal_state.last_commanded_position[3 + rotary], c.ends[rotary]) << c.what;
      }
    }
  }
}

TEST_F(WorkerModesTest, HeidenhainOverrideIsLeftAloneOutsideItsBlocks) {
  // Each name breaks one condition of the override and leaves the other four as they should be, so
  // a failure points at the condition that was not tested.
  const char* cases[] = {"other dialect", "no frame flag", "G68.2", "machine coordinates", "no move"};
  for (const char* what : cases) {
    reset_records();
    g_controller_settings.heidenhain_dialect = std::string(what) != "other dialect";
    g_tilted_plane_state.state = 1;
    g_tilted_plane_state.frame_flag = std::string(what) != "no frame flag";
    g_tilted_plane_state.kind = 2;
    g_tilted_plane_state.spatial_angles[0] = 30.0;
    if (std::string(what) == "G68.2") g_nc_modal_state.block_g_code = kBlockCodeG68_2;
    g_nc_modal_state.machine_coordinate_block = std::string(what) == "machine coordinates";
    g_nc_move.move_valid = std::string(what) != "no move";
    g_nc_move.end[3] = 99.0;
    // Neither 0 nor 1, so writing either flag value would be noticed.
    g_position_update_inputs.tilted_plane_rotary_override = 7;
    // The helper is called directly, so its own return value of 0 is checked apart from the other
    // mode blocks.
    EXPECT_EQ(apply_heidenhain_plane_rotary_override(), 0) << what;
    EXPECT_EQ(g_position_update_inputs.tilted_plane_rotary_override, 7) << what;
    EXPECT_EQ(g_nc_move.end[3], 99.0) << what;
  }
}

TEST_F(WorkerModesTest, TheInterpreterResetOfARunClearsTheRotaryOverride) {
  // Preset to 1 so that the reset has something to clear; a flag left over from one run would
  // otherwise reach the next.
  g_position_update_inputs.tilted_plane_rotary_override = 1;
  reset_run_consumer_values();
  EXPECT_EQ(g_position_update_inputs.tilted_plane_rotary_override, 0);
}

}  // namespace
