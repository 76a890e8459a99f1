// The interpreter reset: the start values of the modal state, the plane and
// return level from the controller, the start code, the origin from the work
// offset in use with the shifts of an earlier pass gone, the run-start
// copies, the positions and the machine target, and the automatic tool
// offset on a lathe.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_nurbs_curve.h"

namespace {

using InterpreterResetTest = InterpreterTest;

// Each record is first moved off its start value, so a check fails if the reset skips that record.
// The tool centre setting is the exception: it is an input, which the reset has to carry into
// tcp_mode as 1.
TEST_F(InterpreterResetTest, TheModalStateStartsAtRest) {
  g_controller_settings.tool_centre_control = 1;
  g_nc_move.motion_type = kMotionLinear;
  g_nc_modal_state.cycle_code = 81;
  g_nc_modal_state.selected_tool = 4;
  g_nc_modal_state.incremental_mode = 1;
  g_nc_modal_state.length_state = 1;
  g_coordinate_rotation_list.state = 2;
  g_scaling_mirror_state.mirror_on = 1;
  g_nc_run_status.nc_error = 2;
  g_nc_move_queues.cycle_count = 3;
  // The three axes get different values, so an axis written to the wrong slot would show.
  double start[kAxisCount] = {1.0, 2.0, 3.0, 0.0, 0.0};
  set_program_position(start);
  reset_interpreter_state();
  EXPECT_EQ(g_nc_move.motion_type, kMotionRapid);
  EXPECT_EQ(g_nc_modal_state.cycle_code, kNoCycle);
  EXPECT_EQ(g_nc_modal_state.selected_tool, -1);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 1);
  EXPECT_EQ(g_nc_modal_state.incremental_mode, 0);
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
  EXPECT_EQ(g_coordinate_rotation_list.state, 0);
  EXPECT_EQ(g_scaling_mirror_state.mirror_on, 0);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_EQ(g_nc_move_queues.cycle_count, 0);
  // With no length offset active, all four records have to equal the program position; the lathe
  // test below shows them parting.
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(g_nc_move.end[axis], start[axis]);
    EXPECT_EQ(g_nc_move_finished.end[axis], start[axis]);
    EXPECT_EQ(g_nc_modal_state.last_commanded_position[axis], start[axis]);
    EXPECT_EQ(g_nc_modal_state.home_point[axis], start[axis]);
  }
  // The fixture took every mark during set-up, so a mark found here was made after that.
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
}

// Nothing of an earlier pass can be replayed: the compensation's element
// snapshots and the NURBS curve start empty (the arrays stay allocated).
TEST_F(InterpreterResetTest, TheCompensationSnapshotsAndTheCurveStartEmpty) {
  ASSERT_GE(allocate_nurbs_buffers(), 0);
  g_nurbs_buffers.order = 0;
  g_nurbs_buffers.point_count = 3;
  g_nurbs_buffers.knot_count = 6;
  // This is a reference to the global and not a copy, so the checks after the reset read what the
  // reset wrote.
  LookaheadSnapshots& s = g_lookahead_snapshots;
  s.current.motion_type = kMotionPointList;
  s.previous.motion_type = kMotionPointList;
  s.current_offset.end[0] = 7.0;
  s.offset_result.sweep = 1.0;
  s.outside_corner = 1;
  reset_interpreter_state();
  EXPECT_EQ(s.current.motion_type, kMotionRapid);
  EXPECT_EQ(s.previous.motion_type, kMotionRapid);
  EXPECT_EQ(s.current_offset.end[0], 0.0);
  EXPECT_EQ(s.offset_result.sweep, 0.0);
  EXPECT_EQ(s.outside_corner, 0);
  // The order returns to its named default, while the two counts return to zero.
  EXPECT_EQ(g_nurbs_buffers.order, kNurbsDefaultOrder);
  EXPECT_EQ(g_nurbs_buffers.point_count, 0);
  EXPECT_EQ(g_nurbs_buffers.knot_count, 0);
  EXPECT_EQ(g_nurbs_buffers.allocated, 1);
  // The reset leaves the arrays allocated, so the test releases them itself. The checks above are
  // EXPECT and not ASSERT, so this line is reached even when one of them fails.
  free_nurbs_buffers();
}

TEST_F(InterpreterResetTest, PlaneAndReturnLevelFromTheController) {
  g_controller_settings.initial_plane = 18;
  g_controller_settings.return_level = 0;
  reset_interpreter_state();
  EXPECT_EQ(g_nc_modal_state.plane_code, kPlaneZX);
  EXPECT_EQ(g_nc_modal_state.normal_axis, 1);
  EXPECT_EQ(g_nc_modal_state.return_level, 0);
  // The mapping is derived again after the setting changes and before the reset. Reversing X, one
  // of the two axes of the ZX plane, keeps the size of the plane code and turns its sign.
  g_controller_settings.axis_reversed[0] = 1;  // X-CODE -X
  derive_plane_axis_mapping();
  reset_interpreter_state();
  EXPECT_EQ(g_nc_modal_state.plane_code, -kPlaneZX);
}

// With '%' as the code, lines ahead of the first '%' make no moves, so the flag has to begin at 0.
// A blank leaves no code to wait for, and the run counts as started.
TEST_F(InterpreterResetTest, TheStartCodeIsSeenOnlyWithABlankEor) {
  g_controller_settings.eor = '%';
  reset_interpreter_state();
  EXPECT_EQ(g_nc_run_status.start_seen.load(), 0);
  g_controller_settings.eor = ' ';
  reset_interpreter_state();
  EXPECT_EQ(g_nc_run_status.start_seen.load(), 1);
}

TEST_F(InterpreterResetTest, TheOriginIsTheWorkOffsetInUseWithoutEarlierShifts) {
  g_work_offset_table.entries[0][0] = 1.0;
  g_work_offset_table.entries[2][0] = 200.0;
  g_work_offset_table.entries[2][2] = -40.0;
  g_work_offset_table.index_in_use = 2;
  g_work_offset_table.g92_shift[0] = 7.0;
  g_work_offset_table.g52_shifts[2][0] = 3.0;
  // The stale origin is 1 + 200 + 7 + 3: the common offset, entry 2 and both shifts.
  g_program_origin.axes[0] = 211.0;
  reset_interpreter_state();
  // Only the common offset and entry 2 remain: 1 + 200 = 201 in X and 0 - 40 = -40 in Z.
  EXPECT_EQ(g_program_origin.axes[0], 201.0);
  EXPECT_EQ(g_program_origin.axes[2], -40.0);
  EXPECT_EQ(g_work_offset_table.g92_shift[0], 0.0);
  EXPECT_EQ(g_work_offset_table.g52_shifts[2][0], 0.0);
  // The copy holds 201 and not 211, so it has to be taken after the shifts are dropped. The table
  // copy below keeps the bare entry, 200, without the common offset.
  EXPECT_EQ(g_program_origin.run_start_copy[0], 201.0);
  EXPECT_EQ(g_work_offset_table.saved_index, 2);
  EXPECT_EQ(g_work_offset_table.run_start_copy[2][0], 200.0);
}

TEST_F(InterpreterResetTest, TheMachineStandsAtTheStartPointRaisedByTheGaugeLength) {
  // No index is set here: the test relies on entry 1 being in use after the fixture's reset.
  g_work_offset_table.entries[1][0] = 100.0;
  g_work_offset_table.entries[1][2] = -50.0;
  g_tool_solid_mesh.gauge_length = 150.0;
  double start[kAxisCount] = {10.0, 20.0, 30.0, 0.0, 0.0};
  set_program_position(start);
  reset_interpreter_state();
  // X is 10 + 100 = 110, Y stays 20, and Z is 30 - 50 + 150 = 130.
  const double expected[kAxisCount] = {110.0, 20.0, 130.0, 0.0, 0.0};
  double machine[kAxisCount];
  get_machine_position(machine);
  for (int axis = 0; axis < kAxisCount; axis++) {
    EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[axis], expected[axis]);
    EXPECT_EQ(machine[axis], expected[axis]);
    EXPECT_EQ(g_nc_consumer_positions.move_start_machine[axis], expected[axis]);
  }
}

TEST_F(InterpreterResetTest, AnAngleHeadRaisesAlongTheSpindle) {
  g_machine_definition.angle_head = 1;
  // The direction is purely X, so the whole raise has to appear in X and none in Z.
  g_machine_definition.tool_direction[0] = 1.0;
  g_machine_definition.tool_direction[2] = 0.0;
  g_tool_solid_mesh.gauge_length = 100.0;
  g_current_tool.shift = 20.0f;
  reset_interpreter_state();
  // The tool shift is taken off the gauge length: 100 - 20 = 80, from a start at zero.
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[0], 80.0);
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[2], 0.0);
}

TEST_F(InterpreterResetTest, AutomaticToolOffsetOnALatheTurnsTheLengthVector) {
  g_controller_settings.automatic_tool_offset = 1;
  g_controller_settings.lathe_machine = 1;
  g_controller_settings.rotary_letters[0] = 'B';
  g_define_settings.tool_base_point = kToolBasePointLengthTop;
  g_current_tool.length.length = 100.0f;
  // The 90 stands in the first rotary slot, which the letter B makes a turn about Y; that swings a
  // length along Z into X.
  double start[kAxisCount] = {40.0, 0.0, 5.0, 90.0, 0.0};
  set_program_position(start);
  reset_interpreter_state();
  EXPECT_EQ(g_nc_modal_state.length, 100.0);
  EXPECT_EQ(g_nc_modal_state.length_offset_vector[0], 100.0);
  // The comparison is exact, so the quarter turn has to give a true zero, not the tiny remainder a
  // cosine of pi / 2 leaves in doubles.
  EXPECT_EQ(g_nc_modal_state.length_offset_vector[2], 0.0);
  // The length vector is subtracted from the start point: 40 - 100 = -60. The finished move keeps
  // the uncorrected 40.
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[0], -60.0);
  EXPECT_EQ(g_nc_move.end[0], -60.0);
  EXPECT_EQ(g_nc_move_finished.end[0], 40.0);
  EXPECT_EQ(g_nc_modal_state.diameter_mode, 1);
}

TEST_F(InterpreterResetTest, LengthAxisByTypeAndTheRunCopiesOfCycleValues) {
  g_controller_settings.length_offset_type = kLengthOffsetFanucB;
  // Plane 19 is YZ, whose normal is X, so with this offset type the length axis is expected to be
  // 0.
  g_controller_settings.initial_plane = 19;
  g_controller_settings.g83_d_value = 2.5f;
  // The 9 plays a value left by an earlier run; the reset has to overwrite it with the
  // controller's 2.5.
  g_nc_scan_state.g83_d_value = 9.0f;
  reset_interpreter_state();
  EXPECT_EQ(g_nc_modal_state.length_offset_axis, 0);
  EXPECT_EQ(g_nc_scan_state.g83_d_value, 2.5f);
}

TEST_F(InterpreterResetTest, TheStatusBarIsRefreshedOnlyDuringARun) {
  reset_interpreter_state();
  EXPECT_EQ(interpreter_calls("status bar"), 0);
  g_simulation_run_state.run_mode = kRunModeRealCut;
  reset_interpreter_state();
  // The log is not cleared between the two resets, so a total of 1 means that only the second one
  // refreshed the bar.
  EXPECT_EQ(interpreter_calls("status bar"), 1);
}

}  // namespace
