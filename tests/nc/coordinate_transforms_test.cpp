// The coordinate transforms: G68 rotation, G51 scaling and G51.1 mirror image
// alone and combined (scaling, then rotation, then mirror, compared with the
// matrices worked out here), the rotation cancel, the tilted-plane matrices
// exact at quarter turns, the rotated work offset, the SIEMENS tool axis, the
// polar form and the taper correction.
#include <gtest/gtest.h>

#include <cmath>

#include "interpreter_fixture.h"
#include "nc/nc_tilted_plane.h"
#include "nc/nc_transforms.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using CoordinateTransformsTest = InterpreterTest;

// out = m p for a row-major 3 x 3 matrix.
void apply(const double m[9], const double p[3], double out[3]) {
  // Element (r, c) sits at index 3r + c. The rows are written one after another while p is still
  // being read, so out must not be the same array as p; callers pass the result on through a
  // second array.
  for (int r = 0; r < 3; r++) out[r] = m[3 * r] * p[0] + m[3 * r + 1] * p[1] + m[3 * r + 2] * p[2];
}

// Elements are compared exactly, not within a tolerance, so a cosine of 90 degrees left at about
// 6e-17 would fail. A zero of either sign passes, since -0.0 equals 0.0.
void expect_matrix(const double* actual, const double expected[9], const char* what) {
  for (int k = 0; k < 9; k++) EXPECT_EQ(actual[k], expected[k]) << what << " element " << k;
}

// Two records are compared: g_nc_move keeps the programmed point (10, 0), g_nc_move_finished holds
// the transformed one, (0, 10).
TEST_F(CoordinateTransformsTest, AQuarterTurnRotationIsExact) {
  block("G68 X0 Y0 R90.");
  EXPECT_EQ(g_coordinate_rotation_list.state, 2);
  EXPECT_EQ(g_coordinate_rotation_list.count, 1);
  block("G1 X10. Y0");
  EXPECT_EQ(g_nc_move_finished.end[0], 0.0);
  EXPECT_EQ(g_nc_move_finished.end[1], 10.0);
  EXPECT_EQ(g_nc_move.end[0], 10.0);  // the program point is not turned
}

TEST_F(CoordinateTransformsTest, RotationTurnsAboutItsCentre) {
  block("G68 X5. Y5. R-90.");
  block("G1 X10. Y5.");
  // (10, 5) - (5, 5) = (5, 0) turned by -90 is (0, -5); plus the centre.
  EXPECT_EQ(g_nc_move_finished.end[0], 5.0);
  EXPECT_EQ(g_nc_move_finished.end[1], 0.0);
}

// Without an R word the angle comes from the controller settings: 180 degrees takes (2, 1) to (-2,
// -1).
TEST_F(CoordinateTransformsTest, ARotationWithoutAngleTakesTheControllerAngleAndZeroRemovesIt) {
  g_controller_settings.rotation_angle = 180.0;
  block("G68 X0 Y0");
  block("G1 X2. Y1.");
  EXPECT_EQ(g_nc_move_finished.end[0], -2.0);
  EXPECT_EQ(g_nc_move_finished.end[1], -1.0);
  // Clearing the controller angle as well leaves no source of a nonzero angle for the second G68,
  // which must then empty the list left by the first.
  g_controller_settings.rotation_angle = 0.0;
  block("G68 X0 Y0 R0");
  EXPECT_EQ(g_coordinate_rotation_list.state, 0);
  EXPECT_EQ(g_coordinate_rotation_list.count, 0);
}

// The point goes (10, 5), scaled (20, 10), turned (-10, 20), mirrored (10, 20). Mirroring before
// the turn would end at (-10, -20), so the result fixes the order of those two. A uniform scale
// about the same centre commutes with the turn, so its place is shown by the program point
// instead, which is already 20 in X.
TEST_F(CoordinateTransformsTest, ScalingRotationAndMirrorCombineInThatOrder) {
  block("G51 X0 Y0 P2000");   // uniform factor 2 about the origin
  block("G68 X0 Y0 R90.");
  block("G51.1 X0");          // mirror X about 0
  block("G1 X10. Y5.");
  const double scale[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};
  const double rotate[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double mirror[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
  double p[3] = {10.0, 5.0, 0.0};
  double q[3];
  // The two arrays take turns as input and output, and the final point is left in q.
  apply(scale, p, q);
  apply(rotate, q, p);
  apply(mirror, p, q);
  EXPECT_EQ(g_nc_move.end[0], 20.0);  // scaling acts on the program point
  EXPECT_EQ(g_nc_move_finished.end[0], q[0]);
  EXPECT_EQ(g_nc_move_finished.end[1], q[1]);
  // Literal values check the matrices worked out above, so an error in them cannot hide behind a
  // matching result.
  EXPECT_EQ(q[0], 10.0);
  EXPECT_EQ(q[1], 20.0);
}

// Factors are given in thousandths, one for each axis: X is 10 + (20 - 10) x 0.5 = 15 and Y is 0 +
// 1 x 3 = 3.
TEST_F(CoordinateTransformsTest, ScalingUsesAxisFactorsAboutItsCentre) {
  block("G51 X10. Y0 I500 J3000");
  block("G1 X20. Y1.");
  EXPECT_EQ(g_nc_move.end[0], 15.0);
  EXPECT_EQ(g_nc_move.end[1], 3.0);
  // The cancel already applies to the X and Y words of its own block: X20 stays 20 instead of
  // becoming 15 again.
  block("G50 X20. Y1.");
  EXPECT_EQ(g_nc_move.end[0], 20.0);
}

// G69 must rewrite the program point from (10, 0) to the tool's real place (0, 10). With the old
// point kept, the incremental X5 would lead to (15, 0) instead of (5, 10).
TEST_F(CoordinateTransformsTest, CancellingTheRotationContinuesWhereTheToolIs) {
  block("G68 X0 Y0 R90.");
  block("G1 X10. Y0");
  block("G69");
  EXPECT_EQ(g_coordinate_rotation_list.state, 0);
  EXPECT_EQ(g_nc_move.end[0], 0.0);  // the tool stands at (0, 10)
  EXPECT_EQ(g_nc_move.end[1], 10.0);
  EXPECT_EQ(g_nc_move_finished.end[1], 10.0);
  block("G91 G1 X5.");  // incremental from the tool's place
  EXPECT_EQ(g_nc_move_finished.end[0], 5.0);
  EXPECT_EQ(g_nc_move_finished.end[1], 10.0);
}

// The arc starts at the origin, so I-5 puts the centre at (-5, 0). A quarter turn takes the end
// (-10, 0) to (0, -10) and the centre to (0, -5); the start direction, seen from the centre, turns
// with them.
TEST_F(CoordinateTransformsTest, ArcsAreTurnedWithTheirCentres) {
  block("G68 X0 Y0 R90.");
  block("G3 X-10. Y0 I-5.");  // a half circle about (-5, 0)
  EXPECT_EQ(g_nc_move_finished.end[0], 0.0);
  EXPECT_EQ(g_nc_move_finished.end[1], -10.0);
  EXPECT_EQ(g_nc_move_finished.arc_centre[0], 0.0);
  EXPECT_EQ(g_nc_move_finished.arc_centre[1], -5.0);
  EXPECT_EQ(g_nc_move.start_unit_vector[0], 0.0);  // (1, 0) turned
  EXPECT_EQ(g_nc_move.start_unit_vector[1], 1.0);
}

// The rows of the matrix are the turned axes in the untilted frame: X turned by 90 about Y points
// along -Z, hence the first row (0, 0, -1). For a pure rotation the inverse is the transpose.
TEST_F(CoordinateTransformsTest, PlaneSpatialAboutYIsExact) {
  g_tilted_plane_state.spatial_angles[1] = 90.0;
  build_plane_spatial_matrix();
  const double expected[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
  expect_matrix(g_tilted_plane_state.matrix, expected, "matrix");
  const double inverse[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  expect_matrix(g_tilted_plane_state.inverse, inverse, "inverse");
}

TEST_F(CoordinateTransformsTest, EulerPlanesOfG68Point2) {
  block("G68.2 X10. Y0 Z0 I0 J0 K0");
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  expect_matrix(g_tilted_plane_state.matrix, identity, "identity");
  EXPECT_EQ(g_tilted_plane_state.state, 1);
  EXPECT_EQ(g_tilted_plane_state.origin[0], 10.0);

  block("G68.2 X0 Y0 Z0 I0 J90. K0");
  const double a90[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  expect_matrix(g_tilted_plane_state.matrix, a90, "A(90)");

  block("G68.2 I90. J90. K0");
  // T = B(0) A(90) B(90): B(90) = [[0, 1, 0], [-1, 0, 0], [0, 0, 1]].
  const double product[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  // Row 1 of A(90) picks row 2 of B(90), and row 2 picks row 1 negated, (1, 0, 0). Multiplied the
  // other way round, the first row would be (0, 0, 1), so the order of the angles shows.
  expect_matrix(g_tilted_plane_state.matrix, product, "A(90) B(90)");

  block("G68.2 I30. J0 K0");
  EXPECT_DOUBLE_EQ(g_tilted_plane_state.euler_angles[0], 30.0 * kPi / 180.0);  // replaced by radians
  EXPECT_DOUBLE_EQ(g_tilted_plane_state.matrix[0], std::cos(kPi / 6));
  EXPECT_DOUBLE_EQ(g_tilted_plane_state.matrix[1], std::sin(kPi / 6));
}

TEST_F(CoordinateTransformsTest, Cycle800Mode57MatchesPlaneSpatialAboutX) {
  Cycle800Arguments& arguments = g_tilted_plane_state.cycle800;
  arguments.mode = 57;
  arguments.reals[3] = 30.0;
  arguments.fourth_argument_digits[0] = 0;
  build_cycle800_matrix();
  double cycle[9];
  for (int k = 0; k < 9; k++) cycle[k] = g_tilted_plane_state.matrix[k];
  // Both builders write the same matrix, so the first result is copied out before this reset,
  // which also drops the cycle arguments and the origin.
  g_tilted_plane_state = TiltedPlaneState{};
  g_tilted_plane_state.spatial_angles[0] = 30.0;
  build_plane_spatial_matrix();
  expect_matrix(cycle, g_tilted_plane_state.matrix, "mode 57");
}

TEST_F(CoordinateTransformsTest, Cycle800OriginAddsTheTurnedSecondOffset) {
  Cycle800Arguments& arguments = g_tilted_plane_state.cycle800;
  arguments.mode = 57;
  arguments.retract = 1;
  double reals[9] = {1, 2, 3, 90, 0, 0, 0, 10, 0};  // X0 Y0 Z0 A B C X1 Y1 Z1
  for (int k = 0; k < 9; k++) arguments.reals[k] = reals[k];
  build_cycle800_matrix();
  // Rows of Rx(90): e_y turns to (0, 0, 1): T = [[1,0,0],[0,0,1],[0,-1,0]];
  // origin = (1, 2, 3) + T^T (0, 10, 0) = (1, 2, 13).
  EXPECT_EQ(g_tilted_plane_state.origin[0], 1.0);
  // The second offset runs along the tilted Y, which is Z here, so its 10 goes into Z. Added
  // without the turn, it would give (1, 12, 3).
  EXPECT_EQ(g_tilted_plane_state.origin[1], 2.0);
  EXPECT_EQ(g_tilted_plane_state.origin[2], 13.0);
  EXPECT_EQ(g_nc_move.move_valid, 1);
}

TEST_F(CoordinateTransformsTest, RotaryAnglesPlaneCarriesTheAxesThroughTheMachine) {
  g_machine_definition.rotary_type = kRotaryTable;  // rotary 1 about X, rotary 2 about Z
  // G254 has no angle words and takes the rotary position from the machine, so the 90 degrees must
  // be set before the block runs.
  g_machine_position.axes[3] = 90.0;
  block("G254");
  EXPECT_EQ(g_tilted_plane_state.kind, 3);
  EXPECT_EQ(g_tilted_plane_state.frame_flag, 1);
  // Turning about X by 90: e_y goes to e_z, e_z to -e_y.
  const double expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  expect_matrix(g_tilted_plane_state.matrix, expected, "G254");
}

TEST_F(CoordinateTransformsTest, RotatedWorkOffsetCopyAtAQuarterTurn) {
  double source[kAxisCount] = {10.0, 20.0, 30.0, 0.0, 0.0};
  // Entry 1 belongs to G54 and entry 2 to G55: the index is the G code less 53.
  for (int axis = 0; axis < kAxisCount; axis++) g_work_offset_table.entries[1][axis] = source[axis];
  EXPECT_EQ(copy_rotated_work_offset(54, 0.0, 0.0, 0.0, 0.0, 90.0, 55), 1);
  // SPB 90: x2 = y1 = 20, y2 = -x0 = -10; SPA 0 keeps them.
  const double* target = g_work_offset_table.entries[2];
  EXPECT_EQ(target[0], 20.0);
  EXPECT_EQ(target[1], -10.0);
  EXPECT_EQ(target[2], 30.0);
  // A target code without a table entry is refused with -1.
  EXPECT_EQ(copy_rotated_work_offset(54, 0, 0, 0, 0, 0, 999), -1);
}

TEST_F(CoordinateTransformsTest, SiemensToolAxisFromAngles) {
  // The sevens make a component that is left unwritten show up in the checks.
  double vector[3] = {7, 7, 7};
  const double angles[3] = {90.0, 90.0, 0.0};
  // Rx(90) takes e_z to (0, -1, 0), and Rz(90) takes that to (1, 0, 0).
  compute_tool_axis_vector(angles, vector);  // ORIEULER: Rz(90) Rx(90) e_z
  EXPECT_EQ(vector[0], 1.0);
  EXPECT_EQ(vector[1], 0.0);
  EXPECT_EQ(vector[2], 0.0);
  g_nc_modal_state.siemens_angle_convention = 2;  // ORIRPY2: Rx(90) Ry(90) e_z
  compute_tool_axis_vector(angles, vector);
  EXPECT_EQ(vector[0], 1.0);
  EXPECT_EQ(vector[1], 0.0);
  EXPECT_EQ(vector[2], 0.0);
  // An unlisted convention leaves the vector alone; the 5 differs from the earlier result, so a
  // rewrite would be noticed.
  g_nc_modal_state.siemens_angle_convention = 7;
  vector[0] = 5.0;
  compute_tool_axis_vector(angles, vector);
  EXPECT_EQ(vector[0], 5.0);
}

// Angles are in degrees and run on past 180, so (0, -1) gives 270, not -90. The zero vector has no
// direction and gets angle 0.
TEST_F(CoordinateTransformsTest, PolarFormOfAVector) {
  double radius = 0.0;
  double angle = 0.0;
  to_polar(0.0, -1.0, &radius, &angle);
  EXPECT_EQ(radius, 1.0);
  EXPECT_EQ(angle, 270.0);
  to_polar(0.0, 0.0, &radius, &angle);
  EXPECT_EQ(angle, 0.0);
  to_polar(-3.0, 4.0, &radius, &angle);
  EXPECT_EQ(radius, 5.0);
  EXPECT_DOUBLE_EQ(angle, std::acos(-0.6) * 180.0 / kPi);
}

TEST_F(CoordinateTransformsTest, TaperCorrectionNeedsATaperAngle) {
  g_tool_solid_mesh.gauge_length = 100.0;
  g_nc_move.motion_type = kMotionClockwiseArc;
  // A plain 5 x pi would be about 15.708, so the starting 15 reveals recomputation when there is
  // no taper.
  double length = 15.0;
  adjust_arc_for_wire_taper(&length, kPi, 5.0, 5.0);
  EXPECT_EQ(length, 15.0);
  g_nc_modal_state.wire_taper_angle = kPi / 6;  // sin = 0.5: guide radius 5 + 50
  g_nc_modal_state.previous_wire_taper_angle = kPi / 6;
  adjust_arc_for_wire_taper(&length, kPi, 5.0, 5.0);
  EXPECT_NEAR(length, 55.0 * kPi, 1e-9);
}

TEST_F(CoordinateTransformsTest, AutomaticToolOffsetAddsTheVector) {
  g_nc_modal_state.length_offset_vector[0] = 3.0;
  g_nc_modal_state.length_offset_vector[2] = 4.0;
  double point[kAxisCount] = {1, 1, 1, 0, 0};
  add_length_offset_to_point(point);
  EXPECT_EQ(point[0], 4.0);
  EXPECT_EQ(point[2], 5.0);
  // With polar interpolation on, the vector is not added; otherwise the second call would bring X
  // to 7.
  g_nc_modal_state.polar_interpolation = 1;
  add_length_offset_to_point(point);
  EXPECT_EQ(point[0], 4.0);
}

}  // namespace
