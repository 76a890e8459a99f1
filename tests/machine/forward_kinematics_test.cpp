// Tests of the forward kinematics and the rotary transforms: exact poses at
// quarter turns worked out by hand for the three fixture machines, Rodrigues
// turns at other angles (plain and inclined axes), the radii, the part
// transforms and the frame carried by the table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/forward_kinematics.h"
#include "machine/rotary_rotations.h"
#include "machine_test_support.h"

namespace {

// Checks the tool tip, tool axis and part transforms of machines with two rotary axes, both in the
// head, both in the table, or one in each. Quarter turns are compared exactly with tables of
// hand-worked poses, while other angles are compared within a tolerance with expected_pose, which
// rebuilds the chain from Rodrigues turns. Tests that need a machine load its definition first and
// set current angles after that, because the definition, gauge length, controller settings and
// angle cache are globals shared by the tested functions.
constexpr double kGauge = 100.0;

class ForwardKinematicsTest : public MachineTest {
 protected:
  // A failed ASSERT leaves only this helper, so the calling test carries on with whatever
  // definition is in place. The gauge length must equal kGauge because the pose tables and
  // expected_pose are worked out with it.
  void load(const std::string& fixture) {
    ASSERT_EQ(read_fixture(fixture), 1);
    g_tool_solid_mesh.gauge_length = kGauge;
  }

  void load_text(const std::string& text) {
    ASSERT_EQ(read_text(text), 1);
    g_tool_solid_mesh.gauge_length = kGauge;
  }

  // Makes `angles` the current rotary angles of the machine position.
  static void set_current_angles(double angle1, double angle2) {
    const double machine[5] = {0, 0, 0, angle1, angle2};
    set_machine_position(machine);
    // The refresh comes after the new position is set, so that functions taking no angles, such as
    // rotate_vector_head_table, work with these angles rather than earlier ones.
    refresh_rotary_angle_cache();
  }
};

struct Pose {
  double angle1, angle2;
  int8_t direction2;  // rotary 2's direction sign
  double tip[3];
  double axis[3];
};

// Gauge point (100, 200, 300), G = 100, by hand from the machines' offsets:
// HEAD C/A: tip0 = -HP - G e_Z = (0, -10, -140), HO = (0, 5, 0).
// TABLE A/C: M - TP - G d0 = (100, 200, 150), TO = (10, 0, 0), TP = (0, 0, 50).
// MIX B/C: tip0 = (0, 0, -160), HP = (0, 0, 60), TP = (5, 5, 0).
const Pose kHeadPoses[] = {
    {0, 0, 1, {100, 185, 160}, {0, 0, 1}},     {90, 0, 1, {115, 200, 160}, {0, 0, 1}},
    {0, 90, 1, {100, 335, 290}, {0, -1, 0}},   {90, 90, 1, {-35, 200, 290}, {1, 0, 0}},
    {180, -90, 1, {100, 345, 310}, {0, -1, 0}}, {-90, 270, 1, {-45, 200, 310}, {1, 0, 0}},
    {90, 90, -1, {245, 200, 310}, {-1, 0, 0}}, {360, -180, 1, {100, 205, 440}, {0, 0, -1}},
};
// Rotary 1 turns first, about the table position, then rotary 2 about a centre shifted by TO. For
// 0/90, (100, 200, 150) less TO is (90, 200, 150), C turns it into (-200, 90, 150), and adding TO
// and TP gives (-190, 90, 200).
const Pose kTablePoses[] = {
    {0, 0, 1, {100, 200, 200}, {0, 0, 1}},       {90, 0, 1, {100, -150, 250}, {0, -1, 0}},
    {0, 90, 1, {-190, 90, 200}, {0, 0, 1}},      {90, 90, 1, {160, 90, 250}, {1, 0, 0}},
    {180, -90, 1, {-190, -90, -100}, {0, 0, -1}}, {-90, 270, 1, {160, -90, -150}, {1, 0, 0}},
    {90, 90, -1, {-140, -90, 250}, {-1, 0, 0}},  {360, -180, 1, {-80, -200, 200}, {0, 0, 1}},
};
// The head turn acts on tip0 before HP and the gauge point are added, and the table turn then acts
// about TP. For 90/90, B gives (-160, 0, 0), the sums give (-60, 200, 360), and C about (5, 5)
// gives (-190, -60, 360).
const Pose kMixPoses[] = {
    {0, 0, 1, {100, 200, 200}, {0, 0, 1}},      {90, 0, 1, {-60, 200, 360}, {1, 0, 0}},
    {0, 90, 1, {-190, 100, 200}, {0, 0, 1}},    {90, 90, 1, {-190, -60, 360}, {0, 1, 0}},
    {180, -90, 1, {200, -90, 520}, {0, 0, -1}}, {-90, 270, 1, {200, -250, 360}, {0, 1, 0}},
    {90, 90, -1, {200, 70, 360}, {0, -1, 0}},   {360, -180, 1, {-90, -190, 200}, {0, 0, 1}},
};

// Compares with EXPECT_EQ, so a cosine of 6e-17 in place of 0 at 90 degrees would fail. The axis
// is also computed from the angles alone and must match the full kinematics. Rotary 2's direction
// sign is global, so it is put back to 1 after the last pose.
void expect_exact_poses(const Pose* poses, int count) {
  for (int i = 0; i < count; i++) {
    const Pose& p = poses[i];
    g_controller_settings.rotary_direction[1] = p.direction2;
    const double machine[5] = {100, 200, 300, p.angle1, p.angle2};
    double tip[3], axis[3];
    forward_kinematics(machine, tip, axis);
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(tip[k], p.tip[k]) << p.angle1 << "/" << p.angle2 << " sign " << int(p.direction2) << " tip " << k;
      EXPECT_EQ(axis[k], p.axis[k]) << p.angle1 << "/" << p.angle2 << " sign " << int(p.direction2) << " axis " << k;
    }
    const double angles[2] = {p.angle1, p.angle2};
    double alone[3];
    kinematics_axis_to_machine(angles, alone);
    for (int k = 0; k < 3; k++) EXPECT_EQ(alone[k], axis[k]);
  }
  g_controller_settings.rotary_direction[1] = 1;
}

TEST_F(ForwardKinematicsTest, HeadMachineIsExactAtQuarterTurns) {
  load("head_ca.mtl");
  expect_exact_poses(kHeadPoses, std::size(kHeadPoses));
}

TEST_F(ForwardKinematicsTest, TableMachineIsExactAtQuarterTurns) {
  load("table_ac.mtl");
  expect_exact_poses(kTablePoses, std::size(kTablePoses));
}

TEST_F(ForwardKinematicsTest, MixedMachineIsExactAtQuarterTurns) {
  load("mix_bc.mtl");
  expect_exact_poses(kMixPoses, std::size(kMixPoses));
}

// ---------------------------------------------------------------------------
// Other angles against Rodrigues turns about the unit axes u1, u2.

void add(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; i++) out[i] = a[i] + b[i];
}
// The result may overwrite either operand, as expected_pose does with w, because each component is
// read before it is written and not needed again.
void sub(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

// The pose by the machine kind's chain, each turn a Rodrigues turn.
void expected_pose(const double* u1, const double* u2, const double* machine, double* tip, double* axis) {
  const MachineDefinition& m = g_machine_definition;
  double a1 = machine[3] * rotary_direction_sign(0), a2 = machine[4] * rotary_direction_sign(1);
  const double* d0 = m.tool_direction;
  // The gauge length is taken along Z here even when the tool direction is inclined, as in the
  // first HEAD case with (0, 0.6, 0.8). The TABLE branch instead subtracts it along d0.
  double tip0[3] = {-m.head_position[0], -m.head_position[1], -m.head_position[2] - kGauge};
  double w[3];
  if (m.rotary_type == kRotaryHead) {
    rodrigues(u2, a2, tip0, w);
    sub(w, m.head_offset, w);
    rodrigues(u1, a1, w, w);
    add(machine, w, tip);
    rodrigues(u2, a2, d0, axis);
    rodrigues(u1, a1, axis, axis);
    return;
  }
  // Both turns act on the part side, so rotary 1 comes first and rotary 2 second, the reverse of
  // the HEAD branch. The table position is taken off before the turns and added back after them.
  if (m.rotary_type == kRotaryTable) {
    for (int i = 0; i < 3; i++) w[i] = machine[i] - m.table_position[i] - kGauge * d0[i];
    rodrigues(u1, a1, w, w);
    w[0] -= m.table_offset[0], w[1] -= m.table_offset[1];  // rotary 2 about Z in these machines
    rodrigues(u2, a2, w, w);
    w[0] += m.table_offset[0], w[1] += m.table_offset[1];
    add(w, m.table_position, tip);
  } else {
    rodrigues(u1, a1, tip0, w);
    add(w, m.head_position, w);
    add(w, machine, w);
    double relative[3];
    sub(w, m.table_position, relative);
    rodrigues(u2, a2, relative, relative);
    add(relative, m.table_position, tip);
    // Rotary 2 is about Z in the MIX cases, so the turn cannot change the height and it is taken
    // straight from before the turn.
    tip[2] = w[2];
  }
  rodrigues(u1, a1, d0, axis);
  rodrigues(u2, a2, axis, axis);
}

void expect_rodrigues_poses(const double* u1, const double* u2) {
  // The first two pairs turn one axis at a time, so a failure there points to a single rotary. The
  // others turn both and so also depend on the order of the turns.
  const double angle_pairs[][2] = {{30, 0}, {0, -45}, {17, 63}, {-123.5, 211}, {95, -7}};
  for (const auto& angles : angle_pairs) {
    const double machine[5] = {12, -34, 56, angles[0], angles[1]};
    double tip[3], axis[3], expected_tip[3], expected_axis[3];
    forward_kinematics(machine, tip, axis);
    expected_pose(u1, u2, machine, expected_tip, expected_axis);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(tip[k], expected_tip[k], 1e-9) << angles[0] << "/" << angles[1] << " tip " << k;
      EXPECT_NEAR(axis[k], expected_axis[k], 1e-12) << angles[0] << "/" << angles[1] << " axis " << k;
    }
  }
}

const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};

TEST_F(ForwardKinematicsTest, PlainAxesMatchRodriguesAtOtherAngles) {
  load("head_ca.mtl");
  expect_rodrigues_poses(kZ, kX);
  // Reverses rotary 1 in both the tested code and expected_pose, which reads the same sign. It is
  // set back to 1 before the other machines are loaded.
  g_controller_settings.rotary_direction[0] = -1;
  expect_rodrigues_poses(kZ, kX);
  g_controller_settings.rotary_direction[0] = 1;
  load("table_ac.mtl");
  expect_rodrigues_poses(kX, kZ);
  load("mix_bc.mtl");
  expect_rodrigues_poses(kY, kZ);
}

TEST_F(ForwardKinematicsTest, InclinedAxesMatchRodriguesAboutTheInclinedAxis) {
  const double c30 = std::cos(30 * 3.141592653589793 / 180), s30 = std::sin(30 * 3.141592653589793 / 180);
  const double c45 = std::cos(45 * 3.141592653589793 / 180), s45 = std::sin(45 * 3.141592653589793 / 180);

  // HEAD: the axis nearest the tool, about X tilted 30 degrees towards +Z.
  load_text("ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=A\nAXIS2 ANGLE=30\nHEAD POSITION=0,10,40\n"
            "HEAD OFFSET=3,5,0\nTOOL DIRECTION=0,0.6,0.8\n");
  // Tilting X by 30 degrees towards +Z gives (cos 30, 0, sin 30), about (0.866, 0, 0.5), which is
  // already a unit vector.
  const double head_u2[3] = {c30, 0, s30};
  expect_rodrigues_poses(kZ, head_u2);

  // HEAD with B about Y tilted 45 degrees towards +Z.
  load_text("ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\nAXIS2 ANGLE=45\nHEAD POSITION=0,0,70\n");
  const double head_b[3] = {0, c45, s45};
  expect_rodrigues_poses(kZ, head_b);

  // TABLE: rotary 1 about X inclined by the vector (1, 1, 1).
  load_text("ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\nAXIS1 VECTOR=1,1,1\n"
            "TABLE POSITION=0,0,50\nTABLE OFFSET=10,-4,0\n");
  const double r3 = 1 / std::sqrt(3.0);
  const double table_u1[3] = {r3, r3, r3};
  expect_rodrigues_poses(table_u1, kZ);

  // MIX: rotary 1 about Y inclined by the vector (0.2, 1, 0.5).
  load_text("ROTARY TYPE=MIX\nROTARY AXIS1=B\nROTARY AXIS2=C\nAXIS1 VECTOR=0.2,1,0.5\n"
            "HEAD POSITION=0,0,60\nTABLE POSITION=5,5,0\n");
  // The vector in the text is not of unit length, but the expected axis must be. Its length is the
  // root of 1.29, about 1.136, giving roughly (0.176, 0.880, 0.440).
  const double n = std::sqrt(0.04 + 1 + 0.25);
  const double mix_u1[3] = {0.2 / n, 1 / n, 0.5 / n};
  expect_rodrigues_poses(mix_u1, kZ);

  // An inclination of the axis that may not be inclined is ignored.
  load_text("ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=A\nAXIS1 ANGLE=30\nHEAD POSITION=0,10,40\n");
  // Proves that the inclination was read, so the match with plain Z and X below shows that the
  // kinematics ignore it.
  ASSERT_EQ(g_machine_definition.rotary1_angle_inclined, 1);
  expect_rodrigues_poses(kZ, kX);
}

TEST_F(ForwardKinematicsTest, FirstAxisRotationIsTheKinematicsRotation) {
  load_text("ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\nAXIS1 ANGLE=30\n");
  const double v[3] = {1, 2, 3};
  for (double angle : {90.0, 37.0, -140.0}) {
    const double angles[2] = {angle, 0};
    double by_kinematics[3], by_first[3], s, c;
    kinematics_point_to_machine(angles, v, by_kinematics);
    // The sine is written first here, but the rotation below takes the cosine first. With rotary 2
    // at zero the kinematics reduce to the first turn, so all three routes must agree to the last
    // bit.
    rotary_angle_sin_cos(angle, 1, &s, &c);
    rotate_about_first_rotary_axis(v, c, s, by_first);
    for (int i = 0; i < 3; i++) EXPECT_EQ(by_first[i], by_kinematics[i]) << angle;
    set_current_angles(angle, 0);
    rotate_vector_first_axis(v, by_first);
    for (int i = 0; i < 3; i++) EXPECT_EQ(by_first[i], by_kinematics[i]) << angle;
  }
}

// The turns do not commute, so a swapped order shows in the result. On the HEAD machine, C before
// A would give (-2, -3, 1) instead of (3, 1, 2).
TEST_F(ForwardKinematicsTest, PointsTurnInTheOrderOfTheToolAxis) {
  const double v[3] = {1, 2, 3};
  const double angles[2] = {90, 90};
  double out[3], current[3];
  load("head_ca.mtl");  // R1(R2(v)): A turns (1, 2, 3) into (1, -3, 2), C into (3, 1, 2)
  kinematics_point_to_machine(angles, v, out);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 2.0);
  set_current_angles(90, 90);
  rotate_vector_head_table(v, current);
  for (int i = 0; i < 3; i++) EXPECT_EQ(current[i], out[i]);
  load("table_ac.mtl");  // R2(R1(v)): A gives (1, -3, 2), C gives (3, 1, 2)
  kinematics_point_to_machine(angles, v, out);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 2.0);
  load("mix_bc.mtl");  // B gives (3, 2, -1), C gives (-2, 3, -1)
  kinematics_point_to_machine(angles, v, out);
  EXPECT_EQ(out[0], -2.0);
  EXPECT_EQ(out[1], 3.0);
  EXPECT_EQ(out[2], -1.0);
}

TEST_F(ForwardKinematicsTest, SmallAxisComponentsAreSnapped) {
  load("head_ca.mtl");
  const double machine[5] = {0, 0, 0, 0, 0};
  double tip[3], axis[3];
  // Written straight into the definition, with both angles at zero so that the components reach
  // the axis unturned. A value of 5e-10 becomes 0, while 1e-9 itself is kept.
  g_machine_definition.tool_direction[0] = 5e-10;
  g_machine_definition.tool_direction[1] = 1e-9;
  g_machine_definition.tool_direction[2] = 1;
  forward_kinematics(machine, tip, axis);
  EXPECT_EQ(axis[0], 0.0);
  EXPECT_EQ(axis[1], 1e-9);
}

// Each radius is the distance from the rotary axis, so the component along that axis drops out.
// The head radii are taken at the tool tip and include the gauge length, while the TABLE ones use
// the gauge point: z is 300 - 50 = 250, with no 100 taken off.
TEST_F(ForwardKinematicsTest, RadiiOfTheRotaryAxes) {
  const double machine[5] = {100, 200, 300, 0, 0};
  double radii[2];
  load("head_ca.mtl");  // tip0 (0, -10, -140); R2(tip0) - HO = (0, -15, -140)
  rotary_axis_radii(machine, radii);
  EXPECT_EQ(radii[0], 15.0);
  EXPECT_EQ(radii[1], std::hypot(10.0, 140.0));
  load("table_ac.mtl");  // f = (100, 200, 250); less TO (90, 200) in XY
  rotary_axis_radii(machine, radii);
  EXPECT_EQ(radii[0], std::hypot(200.0, 250.0));
  EXPECT_EQ(radii[1], std::hypot(90.0, 200.0));
  load("mix_bc.mtl");  // tip0 (0, 0, -160); w - TP = (95, 195, 200)
  rotary_axis_radii(machine, radii);
  EXPECT_EQ(radii[0], 160.0);
  EXPECT_EQ(radii[1], std::hypot(95.0, 195.0));
}

TEST_F(ForwardKinematicsTest, PartTransformsAtQuarterTurns) {
  const double m[3] = {100, 200, 300}, p[3] = {1, 2, 3};
  double out[3];
  auto expect_point = [&](double x, double y, double z, const char* what) {
    EXPECT_EQ(out[0], x) << what;
    EXPECT_EQ(out[1], y) << what;
    EXPECT_EQ(out[2], z) << what;
  };

  load("head_ca.mtl");
  set_current_angles(90, 90);
  tool_point_to_machine_frame_head2(m, p, out);  // HO' (0, 5, 0): (1, 7, 3) -> (1, -3, 7) -> (1, -8, 7) -> (8, 1, 7)
  expect_point(108, 201, 307, "head2");
  tool_point_to_machine_frame_head(m, p, out);  // C alone: (-2, 1, 3)
  expect_point(98, 201, 303, "head on a HEAD machine");
  // A marker value, since the previous call left 98 here. A HEAD machine has no rotary table, so
  // the call must return 0 and leave the output alone.
  out[0] = -1;
  EXPECT_EQ(machine_point_to_work_frame_table(m, p, out), 0);
  EXPECT_EQ(out[0], -1.0);

  load("mix_bc.mtl");
  set_current_angles(90, 90);
  tool_point_to_machine_frame_head(m, p, out);  // p - HP (1, 2, -57) -> B (-57, 2, -1) -> + HP + M
  expect_point(43, 202, 359, "head on a MIX machine");
  tool_point_to_work_frame_table(m, p, out);  // then C about TP (5, 5): (38, 197) -> (-197, 38)
  expect_point(-192, 43, 359, "tool to the table of a MIX machine");
  EXPECT_EQ(machine_point_to_work_frame_table(m, p, out), 1);  // (101, 202) about TP
  expect_point(-192, 101, 303, "machine point on a MIX machine");

  load("table_ac.mtl");
  set_current_angles(90, 90);
  // Only rotary 1 is applied here, although C also stands at 90: A gives (101, -253, 202) and TP
  // raises z to 252. The mixed call below applies both turns.
  EXPECT_EQ(machine_point_to_work_frame_table(m, p, out), 1);  // q - TP (101, 202, 253) -> A
  expect_point(101, -253, 252, "machine point on a TABLE machine");
  tool_point_to_work_frame_mixed(m, p, out);  // A, less TO, C, plus TO, plus TP
  expect_point(263, 91, 252, "tool to the table of a TABLE machine");
}

TEST_F(ForwardKinematicsTest, FrameCarriedByTheTable) {
  double point[3], matrix[9], scaled[9];
  load("table_ac.mtl");
  const double turned[5] = {10, 0, 0, 90, 0};
  transform_through_rotary_table(turned, point, matrix, 0.5, scaled);
  // M - TP (10, 0, -50) -> A (10, 50, 0) -> less TO (0, 50, 0) -> plus TO, TP.
  EXPECT_EQ(point[0], 10.0);
  EXPECT_EQ(point[1], 50.0);
  EXPECT_EQ(point[2], 50.0);
  const double expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};  // columns X, Y, Z turned by A
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(matrix[i], expected[i]) << i;
    EXPECT_EQ(scaled[i], 0.5 * expected[i]) << i;
  }
  const double level[5] = {10, 20, 30, 0, 0};
  transform_through_rotary_table(level, point, matrix, 1.0, scaled);
  EXPECT_EQ(point[1], 20.0);
  EXPECT_EQ(matrix[4], 1.0);

  load("mix_bc.mtl");
  // B sits in the head and does not carry the table, so its 45 degrees must leave no trace in the
  // point or the matrix. Only C's quarter turn shows.
  const double mixed[5] = {10, 0, 7, 45, 90};
  transform_through_rotary_table(mixed, point, matrix, 1.0, scaled);
  EXPECT_EQ(point[0], 10.0);  // (5, -5) about TP (5, 5) -> (5, 5)
  EXPECT_EQ(point[1], 10.0);
  EXPECT_EQ(point[2], 7.0);
  const double c_turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) EXPECT_EQ(matrix[i], c_turn[i]) << i;
  const double head_only[5] = {10, 0, 7, 45, 0};
  transform_through_rotary_table(head_only, point, matrix, 1.0, scaled);
  EXPECT_EQ(point[1], 0.0);
  EXPECT_EQ(matrix[0], 1.0);
}

TEST_F(ForwardKinematicsTest, WorkPlacementAndWorkRotation) {
  WorkModel work;
  work.not_identity = 0;
  double p[3] = {1, 2, 3};
  apply_work_placement(work, p);
  EXPECT_EQ(p[0], 1.0);
  // Inverse rotation -90 degrees about Z (by columns), negated translation (-1, 0, 0).
  const double inverse[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) work.inverse_rotation[i] = inverse[i];
  work.negated_translation[0] = -1;
  work.not_identity = 1;
  // The translation is added before the rotation: (1, 2, 3) becomes (0, 2, 3), then (2, 0, 3).
  // Rotating first would give (1, -1, 3).
  apply_work_placement(work, p);
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(p[1], 0.0);
  EXPECT_EQ(p[2], 3.0);

  const double q[3] = {1, 2, 3};
  double out[3];
  rotate_xy_by_angle(q, out);
  EXPECT_EQ(out[0], 1.0);
  g_work_rotation_angle.store(90);
  rotate_xy_by_angle(q, out);
  EXPECT_EQ(out[0], -2.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 3.0);
  g_work_rotation_angle.store(-180);
  rotate_xy_by_angle(q, out);
  EXPECT_EQ(out[0], -1.0);
  EXPECT_EQ(out[1], -2.0);
}

}  // namespace
