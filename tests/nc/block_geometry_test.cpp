// The block geometry: arcs by I, J, K and by R in the three planes, full
// circles and helices, the radius check, the zero-feed check, G92 in both
// modes, G52, the table work offset and the mirror reversal of arcs. The
// expected values are worked out by hand from the block's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interpreter_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using BlockGeometryTest = InterpreterTest;

struct ArcCase {
  const char* text;
  double centre[3];
  double sweep;
  double radius;  // start and end radius
  double end[3];
};

// For R, the centre lies at h = sqrt(R * R - half chord squared) from the chord's midpoint. To
// (10, 10) with R10 both half chord and h are 7.07, giving (10, 0) or (0, 10): G2 with a positive
// R takes the first and sweeps a quarter turn, a negative R takes the other and sweeps three
// quarters. R3 over a chord of 10 would need the root of 9 - 25, so h becomes 0 and the radius 5.
TEST_F(BlockGeometryTest, ArcsByRadiusAndByCentreInEveryPlane) {
  const ArcCase cases[] = {
      {"G17 G2 X10. Y0 R5.", {5, 0, 0}, kPi, 5, {10, 0, 0}},
      {"G17 G2 X10. Y0 R-5.", {5, 0, 0}, kPi, 5, {10, 0, 0}},
      {"G17 G2 X10. Y0 R3.", {5, 0, 0}, kPi, 5, {10, 0, 0}},  // too short: h 0
      {"G17 G2 X10. Y10. R10.", {10, 0, 0}, kPi / 2, 10, {10, 10, 0}},
      {"G17 G2 X10. Y10. R-10.", {0, 10, 0}, 3 * kPi / 2, 10, {10, 10, 0}},
      {"G17 G3 X10. Y10. R10.", {0, 10, 0}, kPi / 2, 10, {10, 10, 0}},
      {"G17 G3 X10. Y10. I10.", {10, 0, 0}, 3 * kPi / 2, 10, {10, 10, 0}},
      {"G17 G2 X10. Y10. I10.", {10, 0, 0}, kPi / 2, 10, {10, 10, 0}},
      {"G18 G2 X10. Z10. R10.", {0, 0, 10}, kPi / 2, 10, {10, 0, 10}},
      {"G18 G3 X10. Z10. K10.", {0, 0, 10}, 3 * kPi / 2, 10, {10, 0, 10}},
      {"G19 G3 Y10. Z10. R10.", {0, 0, 10}, kPi / 2, 10, {0, 10, 10}},
      {"G19 G2 Y10. Z10. J10.", {0, 10, 0}, kPi / 2, 10, {0, 10, 10}},
      {"G19 G3 Y10. Z10. J10.", {0, 10, 0}, 3 * kPi / 2, 10, {0, 10, 10}},
  };
  for (const ArcCase& c : cases) {
    // Puts the position back to the origin; without it each arc would start at the end of the row
    // before.
    reset_records();
    block(c.text);
    const NcMove& move = g_nc_move;
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(move.arc_centre[k], c.centre[k], 1e-12) << c.text << " centre " << k;
      EXPECT_EQ(move.end[k], c.end[k]) << c.text << " end " << k;
    }
    EXPECT_NEAR(move.sweep, c.sweep, 1e-12) << c.text;
    EXPECT_NEAR(move.start_radius, c.radius, 1e-12) << c.text;
    EXPECT_NEAR(move.end_radius, c.radius, 1e-12) << c.text;
    EXPECT_NEAR(move.arc_length, c.radius * c.sweep, 1e-9) << c.text;
    EXPECT_EQ(g_nc_run_status.nc_error.load(), 0) << c.text;
  }
}

// With I, J or K, an end equal to the start in the plane means a full turn, not an empty move. I10
// puts the centre at (10, 0): radius 10, length 20 pi, and the unit vector from centre to start
// has X = (0 - 10) / 10 = -1.
TEST_F(BlockGeometryTest, FullCirclesAndHelices) {
  block("G17 G3 I10.");
  EXPECT_EQ(g_nc_move.arc_centre[0], 10.0);
  EXPECT_DOUBLE_EQ(g_nc_move.sweep, 2 * kPi);
  EXPECT_DOUBLE_EQ(g_nc_move.arc_length, 20 * kPi);
  EXPECT_EQ(g_nc_move.start_unit_vector[0], -1.0);
  EXPECT_EQ(g_nc_move.arc_axis[2], 1.0);

  block("G2 Z-5. J-4.");  // a helix about (0, -4)
  EXPECT_EQ(g_nc_move.arc_centre[1], -4.0);
  EXPECT_EQ(g_nc_move.arc_centre[2], 0.0);  // the normal coordinate is the start's
  EXPECT_EQ(g_nc_move.helix_height, -5.0);
  EXPECT_DOUBLE_EQ(g_nc_move.sweep, 2 * kPi);
}

TEST_F(BlockGeometryTest, AnArcByRadiusToItsStartIsNoArc) {
  block("G2 X0 Y0 R5.");
  EXPECT_EQ(g_nc_move.sweep, 0.0);
  EXPECT_EQ(g_nc_move.arc_length, 0.0);
}

// The centre is (5, 0), so the radii are 5 and 10.01 - 5 = 5.01. The float 0.01f lies slightly
// below the difference of 0.01, which raises the error; 0.02f leaves room for it.
TEST_F(BlockGeometryTest, RadiiThatDifferByTheToleranceRaiseError1) {
  g_controller_settings.radius_tolerance = 0.01f;
  block("G2 X10.01 Y0 I5.");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorArcRadius);
  EXPECT_NEAR(g_nc_move.end_radius, 5.01, 1e-12);  // the move is still formed
  clear_nc_run_status();
  reset_records();
  g_controller_settings.radius_tolerance = 0.02f;
  block("G2 X10.01 Y0 I5.");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
}

TEST_F(BlockGeometryTest, FeedMovesWithoutFeedRaiseError2WhenChecked) {
  g_controller_settings.check_zero_feed = 1;
  block("G0 X10.");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  block("G1 X10.");  // no motion
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  block("G1 X20. F100.");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  // Takes away the feed that F100 left in effect, since it would otherwise carry over to X30.
  g_nc_modal_state.modal_feed = 0.0;
  block("G1 X30.");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorZeroFeed);
}

// The shift is the position less the declared value, 100 - 0 and 50 - 0. The tool stays where it
// is, so the finished move starts and ends at the declared 0.
TEST_F(BlockGeometryTest, G92UnderNormalShiftsTheOriginByTheProgramPosition) {
  double position[kAxisCount] = {100.0, 50.0, 0.0, 0.0, 0.0};
  set_program_position(position);
  block("G92 X0 Y0");
  EXPECT_EQ(g_program_origin.axes[0], 100.0);
  EXPECT_EQ(g_program_origin.axes[1], 50.0);
  EXPECT_EQ(g_work_offset_table.g92_shift[0], 100.0);
  EXPECT_EQ(g_nc_move_finished.start[0], 0.0);
  EXPECT_EQ(g_nc_move_finished.end[0], 0.0);
  EXPECT_EQ(g_nc_modal_state.g92_seen, 1);
  EXPECT_EQ(g_nc_modal_state.home_point[1], 0.0);
}

TEST_F(BlockGeometryTest, CodesOfTheBlockCountWhereverTheyStand) {
  // The block G code is the last G word; G92 and G51 still act when another
  // G word follows them.
  double position[kAxisCount] = {100.0, 50.0, 0.0, 0.0, 0.0};
  set_program_position(position);
  block("G92 G90 X0 Y0");
  EXPECT_EQ(g_nc_modal_state.block_g_code, 90);
  EXPECT_EQ(g_program_origin.axes[0], 100.0);
  // P counts in thousandths here, so P2000 gives a factor of 2. X0 and Y0 are the scaling centre,
  // not a target, hence no valid move.
  block("G51 G90 X0 Y0 P2000");
  EXPECT_EQ(g_scaling_mirror_state.uniform_factor, 2.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

// The first G92 leaves the origin alone and only renames the position to (20, 30). The second
// measures from those values: 20 - 0 and 30 - 0 become the origin shift.
TEST_F(BlockGeometryTest, G92UnderMoveDeclaresFirstAndShiftsLater) {
  g_controller_settings.g92_mode = 1;
  double position[kAxisCount] = {100.0, 50.0, 0.0, 0.0, 0.0};
  set_program_position(position);
  block("G92 X20. Y30.");
  EXPECT_EQ(g_program_origin.axes[0], 0.0);
  EXPECT_EQ(g_nc_modal_state.home_point[0], 20.0);
  EXPECT_EQ(g_program_position.axes[0].load(), 20.0);
  block("G92 X0 Y0");
  EXPECT_EQ(g_program_origin.axes[0], 20.0);
  EXPECT_EQ(g_program_origin.axes[1], 30.0);
  EXPECT_EQ(g_nc_modal_state.home_point[0], 20.0);  // only the first G92 sets it
}

TEST_F(BlockGeometryTest, G52ShiftsTheOriginOfTheSystemInUse) {
  g_work_offset_table.entries[0][0] = 1.0;
  g_work_offset_table.entries[2][0] = 100.0;
  g_work_offset_table.g92_shift[0] = 5.0;
  g_work_offset_table.index_in_use = 2;
  // 106 is 1 + 100 + 5: entry 0, entry 2 in use and the G92 shift. G52 adds its 10 on top, and the
  // origin before it is kept apart.
  g_program_origin.axes[0] = 106.0;
  block("G52 X10.");
  EXPECT_EQ(g_work_offset_table.g52_shifts[2][0], 10.0);
  EXPECT_EQ(g_program_origin.axes[0], 116.0);
  EXPECT_EQ(g_program_origin.before_g52[0], 106.0);
  EXPECT_EQ(g_program_origin.queued_moves[0], 116.0);
  EXPECT_EQ(g_nc_move.move_valid, 0);
}

TEST_F(BlockGeometryTest, TheTableWorkOffsetTurnsTheEntryInUseExactly) {
  g_machine_definition.rotary_type = kRotaryTable;
  g_controller_settings.rotary_letters[1] = 'C';
  double entry[kAxisCount] = {10.0, 20.0, 30.0, 0.0, 0.0};
  for (int axis = 0; axis < kAxisCount; axis++) g_work_offset_table.entries[1][axis] = entry[axis];
  // Nonzero marks that would expose a leak: X3 and C90 are read as axis words, yet neither the
  // move's end nor the last commanded position may keep them.
  g_nc_move.end[0] = 1.0;
  g_nc_modal_state.last_commanded_position[0] = 1.0;
  block("G8110 X3. C90. W1");
  // The axis words give p = (3, 0, 0, 0, 90): x = 10 + 3, z1 = 30, and with
  // c2 = 0, s2 = -1 the entry's X = -z1 and Z = x.
  const double* written = g_work_offset_table.entries[7];
  EXPECT_EQ(written[0], -30.0);
  EXPECT_EQ(written[1], 20.0);
  EXPECT_EQ(written[2], 13.0);
  EXPECT_EQ(g_nc_move.end[0], 1.0);  // the block makes no move
  EXPECT_EQ(g_nc_move.end[4], 0.0);
  EXPECT_EQ(g_nc_modal_state.last_commanded_position[0], 1.0);
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);
}

TEST_F(BlockGeometryTest, AMirroredPlaneAxisReversesAnArcWordOnce) {
  g_nc_modal_state.compensation_side = 1;
  block("G51.1 X0");
  // Mirroring about X0 turns end 10 into -10 and centre 5 into -5. A reflection also swaps the
  // sense of rotation and the compensation side, so G2 is stored as counter-clockwise and side 1
  // becomes -1.
  block("G2 X10. Y0 R5.");
  EXPECT_EQ(g_nc_move.motion_type, kMotionCounterClockwiseArc);
  EXPECT_EQ(g_nc_modal_state.compensation_side, -1);
  EXPECT_EQ(g_nc_move_finished.end[0], -10.0);
  EXPECT_EQ(g_nc_move_finished.arc_centre[0], -5.0);
  block("X20. Y0 R5.");  // modal: no second reversal
  EXPECT_EQ(g_nc_move.motion_type, kMotionCounterClockwiseArc);
  EXPECT_EQ(g_nc_modal_state.compensation_side, -1);
  block("G51.1 Y0");  // both plane axes mirrored: the direction stays
  block("G2 X30. Y0 R5.");
  EXPECT_EQ(g_nc_move.motion_type, kMotionClockwiseArc);
}

// The programmed end stays 10; only the finished end gets 10 + 50 = 60. G49 drops the 50 again.
TEST_F(BlockGeometryTest, TheLengthOffsetActsOnTheFinishedEndOnly) {
  g_tool_offset_memory.h[1] = 50.0f;
  block("G43 H1 Z10.");
  EXPECT_EQ(g_nc_move.end[2], 10.0);
  EXPECT_EQ(g_nc_move_finished.end[2], 60.0);
  block("G49 Z10.");
  EXPECT_EQ(g_nc_move_finished.end[2], 10.0);
}

// Values of 5e-7 and 1e-7 in size become an exact zero, whatever their sign, while 0.001 passes
// unchanged.
TEST_F(BlockGeometryTest, TinyCoordinatesBecomeZeroInTheFinishedMove) {
  block("G1 X0.0000005 Y-0.0000001 Z0.001");
  EXPECT_EQ(g_nc_move_finished.end[0], 0.0);
  EXPECT_EQ(g_nc_move_finished.end[1], 0.0);
  EXPECT_EQ(g_nc_move_finished.end[2], 0.001);
}

}  // namespace
