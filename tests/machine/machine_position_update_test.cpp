// Tests of the machine position update: program positions turned into machine
// axes and tool poses on a C/A head, an A/C table and a B/C mixed machine,
// with and without tool centre point control, under a tilted plane, in
// machine coordinates and in the polar and cylindrical modes. Expected values
// are worked by hand at quarter turns; every pose is also put through the
// forward kinematics.
#include <gtest/gtest.h>

#include <string>

#include "host/position_update_inputs.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_position_update.h"
#include "machine/machine_position_update_frames.h"
#include "machine_test_support.h"

namespace {

constexpr double kGauge = 100.0;

// The axes each rotary axis turns: about X (Y, Z), about Y (Z, X), about Z
// (X, Y).
constexpr int32_t kTurned[3][2] = {{1, 2}, {2, 0}, {0, 1}};

struct Machine {
  const char* name;
  int32_t type;
  int32_t axis1, axis2;
  double head_position[3], head_offset[3], table_position[3], table_offset[3];
};

const Machine kHeadCA = {"HEAD C/A", kRotaryHead, 2, 0, {0, 10, 40}, {0, 5, 0}, {}, {}};
const Machine kTableAC = {"TABLE A/C", kRotaryTable, 0, 2, {}, {}, {0, 0, 50}, {10, 0, 0}};
const Machine kMixBC = {"MIX B/C", kRotaryMix, 1, 2, {0, 0, 60}, {}, {5, 5, 0}, {}};

class MachinePositionUpdateTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    reset_own_records();
    g_tool_solid_mesh.gauge_length = kGauge;
  }

  void TearDown() override {
    MachineTest::TearDown();
    reset_own_records();
  }

  // Also recomputes the work offset frame from the (cleared) table, so that
  // no test sees a frame another one turned.
  static void reset_own_records() {
    compute_work_offset_frame();
    reset_position_update_inputs();
    reset_tool_centre_point_rotation();
    g_current_tool.shift = 0.0f;
  }

  static void use(const Machine& machine) {
    MachineDefinition& m = g_machine_definition;
    m.rotary_type = machine.type;
    m.rotary1_axis = machine.axis1;
    m.rotary2_axis = machine.axis2;
    for (int k = 0; k < 2; k++) {
      m.rotary1_turned_axes[k] = kTurned[machine.axis1][k];
      m.rotary2_turned_axes[k] = kTurned[machine.axis2][k];
    }
    for (int i = 0; i < 3; i++) {
      m.head_position[i] = machine.head_position[i];
      m.head_offset[i] = machine.head_offset[i];
      m.table_position[i] = machine.table_position[i];
      m.table_offset[i] = machine.table_offset[i];
    }
  }

  static void set_origin(const double* origin) {
    for (int i = 0; i < 5; i++) g_program_origin.axes[i] = origin[i];
  }

  static void set_lengths(double shift, double compensation) {
    g_current_tool.shift = static_cast<float>(shift);
    g_nc_modal_state.length_state = compensation != 0.0 ? 1 : 0;
    g_nc_modal_state.length = compensation;
  }

  // Runs the update for program position `program`; returns the machine
  // position and the pose.
  static void update(const double* program, double* machine, double* tip, double* axis) {
    set_program_position(program);
    update_machine_position();
    get_machine_position(machine);
    get_tool_pose(tip, axis);
  }

  // The tilted plane of PLANE SPATIAL SPB+90: its X axis is (0, 0, -1), Y is
  // (0, 1, 0) and its normal (1, 0, 0); origin (4, 5, 6).
  static void tilt_plane_about_y(int32_t frame_flag) {
    TiltedPlaneState& plane = g_tilted_plane_state;
    plane.state = 1;
    plane.frame_flag = frame_flag;
    const double rows[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    const double inverse[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    for (int k = 0; k < 9; k++) plane.matrix[k] = rows[k], plane.inverse[k] = inverse[k];
    plane.origin[0] = 4, plane.origin[1] = 5, plane.origin[2] = 6;
  }
};

#define EXPECT_POINT_EQ(actual, x, y, z) \
  do {                                   \
    EXPECT_EQ((actual)[0], x);           \
    EXPECT_EQ((actual)[1], y);           \
    EXPECT_EQ((actual)[2], z);           \
  } while (0)

// The pose of the update must be the pose the machine axes give.
void expect_pose_is_forward_kinematics(const double* machine, const double* tip, const double* axis) {
  double fk_tip[3], fk_axis[3];
  forward_kinematics(machine, fk_tip, fk_axis);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(tip[i], fk_tip[i]) << "tip " << i;
    EXPECT_EQ(axis[i], fk_axis[i]) << "axis " << i;
  }
}

struct TcpCase {
  const Machine* machine;
  double angle1, angle2;
  double gauge_point[3];  // by hand: the gauge point whose tip is (110, 220, 330)
  double axis[3];
};

// P = (10, 20, 30) with O = (100, 200, 300): the tip belongs at (110, 220,
// 330). HEAD: tip = M + R1(R2(-HP - G e_Z) - HO); TABLE: tip = R2(R1(M - TP -
// G d0) - TO) + TO + TP; MIX: tip = R2 about TP of (R1(-HP - G e_Z) + HP + M).
const TcpCase kTcpCases[] = {
    {&kHeadCA, 0, 0, {110, 235, 470}, {0, 0, 1}},      {&kHeadCA, 90, 0, {95, 220, 470}, {0, 0, 1}},
    {&kHeadCA, 0, 90, {110, 85, 340}, {0, -1, 0}},     {&kHeadCA, 90, 90, {245, 220, 340}, {1, 0, 0}},
    {&kHeadCA, -90, 180, {105, 220, 190}, {0, 0, -1}}, {&kHeadCA, 180, -90, {110, 75, 320}, {0, -1, 0}},
    {&kTableAC, 0, 0, {110, 220, 430}, {0, 0, 1}},     {&kTableAC, 90, 0, {110, 280, -70}, {0, -1, 0}},
    {&kTableAC, 0, 90, {230, -100, 430}, {0, 0, 1}},   {&kTableAC, 90, 90, {230, 280, 250}, {1, 0, 0}},
    {&kTableAC, -90, 180, {-90, -280, -70}, {0, -1, 0}}, {&kTableAC, 180, -90, {-210, -100, -130}, {0, 0, -1}},
    {&kMixBC, 0, 0, {110, 220, 430}, {0, 0, 1}},       {&kMixBC, 90, 0, {270, 220, 270}, {1, 0, 0}},
    {&kMixBC, 0, 90, {220, -100, 430}, {0, 0, 1}},     {&kMixBC, 90, 90, {380, -100, 270}, {0, 1, 0}},
    {&kMixBC, -90, 180, {-260, -210, 270}, {1, 0, 0}}, {&kMixBC, 180, -90, {-210, 110, 110}, {0, 0, -1}},
};

TEST_F(MachinePositionUpdateTest, ToolCentrePointPutsTheTipOnTheProgramPointWhenCompensationEqualsShift) {
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  g_nc_modal_state.tcp_mode = 2;
  for (double length : {0.0, 25.0}) {
    set_lengths(length, length);
    for (const TcpCase& c : kTcpCases) {
      SCOPED_TRACE(std::string(c.machine->name) + " " + std::to_string(c.angle1) + "/" + std::to_string(c.angle2) +
                   " L=S=" + std::to_string(length));
      use(*c.machine);
      const double program[5] = {10, 20, 30, c.angle1, c.angle2};
      double machine[5], tip[3], axis[3];
      update(program, machine, tip, axis);
      EXPECT_POINT_EQ(machine, c.gauge_point[0], c.gauge_point[1], c.gauge_point[2]);
      EXPECT_EQ(machine[3], c.angle1);
      EXPECT_EQ(machine[4], c.angle2);
      EXPECT_POINT_EQ(tip, 110, 220, 330);
      EXPECT_POINT_EQ(axis, c.axis[0], c.axis[1], c.axis[2]);
      expect_pose_is_forward_kinematics(machine, tip, axis);
    }
  }
}

TEST_F(MachinePositionUpdateTest, ToolCentrePointTipLiesOffTheProgramPointByCompensationLessShift) {
  // L = 40, S = 0: the tip lies 40 along the tool axis (+X here) from
  // (110, 220, 330), whatever the machine kind.
  struct Case {
    const Machine* machine;
    double angle1, angle2;
    double gauge_point[3];
  };
  const Case cases[] = {
      {&kHeadCA, 90, 90, {285, 220, 340}},
      {&kTableAC, 90, 90, {230, 280, 290}},
      {&kMixBC, 90, 0, {310, 220, 270}},
  };
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  g_nc_modal_state.tcp_mode = 1;
  set_lengths(0.0, 40.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine->name);
    use(*c.machine);
    const double program[5] = {10, 20, 30, c.angle1, c.angle2};
    double machine[5], tip[3], axis[3];
    update(program, machine, tip, axis);
    EXPECT_POINT_EQ(machine, c.gauge_point[0], c.gauge_point[1], c.gauge_point[2]);
    EXPECT_POINT_EQ(tip, 150, 220, 330);
    EXPECT_POINT_EQ(axis, 1, 0, 0);
    expect_pose_is_forward_kinematics(machine, tip, axis);
    // The inverse gives the program point back.
    tool_tip_to_program_position(tip, axis);
    double back[5];
    get_program_position(back);
    for (int i = 0; i < 5; i++) EXPECT_EQ(back[i], program[i]) << i;
  }
}

TEST_F(MachinePositionUpdateTest, ToolTipToProgramPositionInvertsEveryToolCentrePointCase) {
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  g_nc_modal_state.tcp_mode = 2;
  set_lengths(7.0, 19.0);
  for (const TcpCase& c : kTcpCases) {
    SCOPED_TRACE(std::string(c.machine->name) + " " + std::to_string(c.angle1) + "/" + std::to_string(c.angle2));
    use(*c.machine);
    const double program[5] = {10, 20, 30, c.angle1, c.angle2};
    double machine[5], tip[3], axis[3];
    update(program, machine, tip, axis);
    expect_pose_is_forward_kinematics(machine, tip, axis);
    tool_tip_to_program_position(tip, axis);
    double back[5];
    get_program_position(back);
    for (int i = 0; i < 5; i++) EXPECT_EQ(back[i], program[i]) << i;
  }
}

TEST_F(MachinePositionUpdateTest, ToolCentrePointInTableCoordinatesTurnsThePointWithTheTable) {
  // TCL COORDINATE TABLE on the A/C table, switched on with C at 90: the
  // base takes (0, 90), the program's rotary values restart from 0, and the
  // point (110, 220, 330) is turned by C 90 about the table: less TP and TO
  // (100, 220, 280), turned (-220, 100, 280), TO and TP back (-210, 100, 330).
  use(kTableAC);
  g_controller_settings.tcl_coordinate = 0;
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  const double at_switch_on[5] = {10, 20, 30, 0, 90};
  start_tool_centre_point_rotation(at_switch_on);
  EXPECT_EQ(g_tcp_rotary_base.angles[0], 0.0);
  EXPECT_EQ(g_tcp_rotary_base.angles[1], 90.0);
  g_nc_modal_state.tcp_mode = 1;
  const double program[5] = {10, 20, 30, 0, 0};
  double machine[5], tip[3], axis[3];
  update(program, machine, tip, axis);
  EXPECT_EQ(machine[3], 0.0);
  EXPECT_EQ(machine[4], 90.0);
  EXPECT_POINT_EQ(tip, -210, 100, 330);
  EXPECT_POINT_EQ(machine, 110, 220, 430);  // the gauge point stays above the programmed point
  expect_pose_is_forward_kinematics(machine, tip, axis);
  tool_tip_to_program_position(tip, axis);
  double back[5];
  get_program_position(back);
  for (int i = 0; i < 5; i++) EXPECT_EQ(back[i], program[i]) << i;
}

TEST_F(MachinePositionUpdateTest, TableRotationInverseUndoesTheRotation) {
  const double origin[5] = {0, 0, 0, 30, -45};
  set_origin(origin);
  for (const Machine* machine : {&kTableAC, &kMixBC}) {
    SCOPED_TRACE(machine->name);
    use(*machine);
    const double program[5] = {};
    start_tool_centre_point_rotation(program);
    double p[3] = {12.5, -7.25, 40};
    rotate_point_about_table_axes(p);
    EXPECT_GT(std::abs(p[0] - 12.5) + std::abs(p[1] + 7.25), 1.0);
    rotate_point_about_table_axes_inverse(p);
    EXPECT_NEAR(p[0], 12.5, 1e-12);
    EXPECT_NEAR(p[1], -7.25, 1e-12);
    EXPECT_NEAR(p[2], 40, 1e-12);
  }
}

TEST_F(MachinePositionUpdateTest, PlaneConversionsGoThroughATurnedWorkOffsetFrame) {
  // Work offset (10, 0, 0) with C 90 on the A/C table: the frame's origin is
  // (10, 0, 0) and it turns (x, y, z) into (-y, x, z). Plane point (1, 2, 3):
  // M p = (3, 2, -1), plus the plane origin (7, 7, 5), turned (-7, 7, 5),
  // plus the frame origin (3, 7, 5). The normal (1, 0, 0) turns to (0, 1, 0).
  use(kTableAC);
  const double offset[5] = {10, 0, 0, 0, 90};
  for (int i = 0; i < 5; i++) g_work_offset_table.entries[0][i] = offset[i];
  g_work_offset_table.index_in_use = 0;
  compute_work_offset_frame();
  const double origin[5] = {500, 500, 500, 0, 0};  // not used with a turned frame
  set_origin(origin);
  tilt_plane_about_y(1);
  const double plane[3] = {1, 2, 3};
  double machine[3], back[3], normal[3];
  plane_to_machine_coordinates(plane, machine);
  EXPECT_POINT_EQ(machine, 3, 7, 5);
  machine_to_plane_coordinates(machine, back);
  EXPECT_POINT_EQ(back, 1, 2, 3);
  tilted_plane_normal(normal);
  EXPECT_POINT_EQ(normal, 0, 1, 0);
}

struct TiltedCase {
  const Machine* machine;
  double start1, start2;  // the move's start angles (the solver's reference)
  double angle1, angle2;  // by hand: the angles that put the tool axis on (1, 0, 0)
  double gauge_point[3];  // by hand, for S = 10
};

TEST_F(MachinePositionUpdateTest, TiltedPlaneFrameTurnsTheToolOntoThePlaneNormal) {
  // Plane point (1, 2, 3): 1 (0, 0, -1) + 2 (0, 1, 0) + 3 (1, 0, 0) + the
  // plane origin (4, 5, 6) + O (100, 200, 300) = (107, 207, 305); the tip
  // goes S = 10 further along -X: (97, 207, 305).
  const TiltedCase cases[] = {
      {&kHeadCA, 90, 90, 90, 90, {232, 207, 315}},
      {&kTableAC, 90, 90, 90, 90, {217, 255, 237}},
      {&kMixBC, 90, 0, 90, 0, {257, 207, 245}},
  };
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  tilt_plane_about_y(1);
  set_lengths(10.0, 0.0);
  for (const TiltedCase& c : cases) {
    SCOPED_TRACE(c.machine->name);
    use(*c.machine);
    g_position_update_inputs.move_start_angles[0] = c.start1;
    g_position_update_inputs.move_start_angles[1] = c.start2;
    const double program[5] = {1, 2, 3, 0, 0};
    double machine[5], tip[3], axis[3];
    update(program, machine, tip, axis);
    EXPECT_POINT_EQ(machine, c.gauge_point[0], c.gauge_point[1], c.gauge_point[2]);
    EXPECT_EQ(machine[3], c.angle1);
    EXPECT_EQ(machine[4], c.angle2);
    EXPECT_POINT_EQ(tip, 97, 207, 305);
    EXPECT_POINT_EQ(axis, 1, 0, 0);
    expect_pose_is_forward_kinematics(machine, tip, axis);
  }
}

TEST_F(MachinePositionUpdateTest, TiltedPlaneWithoutFrameKeepsTheSpindleDirection) {
  // (107, 207, 305) with both angles 0: HEAD M = tip - (0, -15, -140);
  // TABLE and MIX M = tip + G e_Z.
  struct Case {
    const Machine* machine;
    double gauge_point[3];
  };
  const Case cases[] = {{&kHeadCA, {107, 222, 445}}, {&kTableAC, {107, 207, 405}}, {&kMixBC, {107, 207, 405}}};
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  tilt_plane_about_y(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine->name);
    use(*c.machine);
    const double program[5] = {1, 2, 3, 45, 45};
    double machine[5], tip[3], axis[3];
    update(program, machine, tip, axis);
    EXPECT_POINT_EQ(machine, c.gauge_point[0], c.gauge_point[1], c.gauge_point[2]);
    EXPECT_EQ(machine[3], 0.0);
    EXPECT_EQ(machine[4], 0.0);
    EXPECT_POINT_EQ(tip, 107, 207, 305);
    EXPECT_POINT_EQ(axis, 0, 0, 1);
    expect_pose_is_forward_kinematics(machine, tip, axis);
  }
}

TEST_F(MachinePositionUpdateTest, TiltedPlaneAnglesGivenWithThePlaneAndTheRotaryOverride) {
  use(kHeadCA);
  const double origin[5] = {100, 200, 300, 0, 5};
  set_origin(origin);
  tilt_plane_about_y(1);
  g_tilted_plane_state.kind = 2;
  g_tilted_plane_state.spatial_angles[0] = 90;
  g_tilted_plane_state.spatial_angles[1] = 90;
  // Start angles that would make the solver pick (-90, -90).
  g_position_update_inputs.move_start_angles[0] = -90;
  g_position_update_inputs.move_start_angles[1] = -90;
  const double program[5] = {1, 2, 3, 0, 85};
  double machine[5], tip[3], axis[3];
  update(program, machine, tip, axis);
  EXPECT_POINT_EQ(machine, 242, 207, 315);
  EXPECT_EQ(machine[3], 90.0);
  EXPECT_EQ(machine[4], 90.0);
  EXPECT_POINT_EQ(tip, 107, 207, 305);

  // Under the override the rotary axes follow the program (0 + 0, 85 + 5):
  // the gauge point stays, the pose follows the axes.
  g_position_update_inputs.tilted_plane_rotary_override = 1;
  update(program, machine, tip, axis);
  EXPECT_POINT_EQ(machine, 242, 207, 315);
  EXPECT_EQ(machine[3], 0.0);
  EXPECT_EQ(machine[4], 90.0);
  EXPECT_POINT_EQ(axis, 0, -1, 0);
  expect_pose_is_forward_kinematics(machine, tip, axis);
}

TEST_F(MachinePositionUpdateTest, MachineCoordinateBlockDerivesTheProgramPosition) {
  // G53 to M = (50, 60, 70) on the head at (0, 0) with O = (10, 20, 30),
  // G = 100, S = 5, L = 12 on Z: P = (40, 40, 40 - 95) and the move's end
  // loses L on Z; tip = M + (0, -15, -140).
  use(kHeadCA);
  const double origin[5] = {10, 20, 30, 0, 0};
  set_origin(origin);
  set_lengths(5.0, 12.0);
  g_nc_modal_state.machine_coordinate_block = 1;
  const double target[5] = {50, 60, 70, 0, 0};
  set_machine_position(target);
  const double stale[5] = {1, 1, 1, 1, 1};
  double machine[5], tip[3], axis[3], program[5];
  update(stale, machine, tip, axis);
  get_program_position(program);
  for (int i = 0; i < 5; i++) EXPECT_EQ(machine[i], target[i]);
  const double expected[5] = {40, 40, -55, 0, 0};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(program[i], expected[i]) << i;
    EXPECT_EQ(g_nc_move_finished.end[i], expected[i]) << i;
  }
  const double move_end[5] = {40, 40, -67, 0, 0};
  for (int i = 0; i < 5; i++) EXPECT_EQ(g_nc_move.end[i], move_end[i]) << i;
  EXPECT_POINT_EQ(tip, 50, 45, -70);
  expect_pose_is_forward_kinematics(machine, tip, axis);

  // With "AUTOMATIC TOOL OFFSET" the offset vector (3, 0, 7) comes off X and
  // Z of the move's end instead of L.
  g_controller_settings.automatic_tool_offset = 1;
  g_nc_modal_state.length_offset_vector[0] = 3;
  g_nc_modal_state.length_offset_vector[2] = 7;
  update(stale, machine, tip, axis);
  const double offset_end[5] = {37, 40, -62, 0, 0};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(g_nc_move.end[i], offset_end[i]) << i;
    EXPECT_EQ(g_nc_move_finished.end[i], expected[i]) << i;
  }
}

TEST_F(MachinePositionUpdateTest, ToolAxisControlInTiltedPlaneGivesPlaneCoordinates) {
  // G53.1 under the plane: the head at (242, 207, 315, 90, 90) puts the tip
  // at (107, 207, 305), the plane point (1, 2, 3); the end Z adds S = 5.
  // The same for a HEIDENHAIN M91 block (flagged) under the plane.
  use(kHeadCA);
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  tilt_plane_about_y(1);
  set_lengths(5.0, 0.0);
  const double target[5] = {242, 207, 315, 90, 90};
  for (int heidenhain = 0; heidenhain < 2; heidenhain++) {
    SCOPED_TRACE(heidenhain ? "HEIDENHAIN M91" : "G53.1");
    g_controller_settings.heidenhain_dialect = heidenhain;
    g_nc_modal_state.machine_coordinate_block = heidenhain;
    g_nc_modal_state.block_g_code = heidenhain ? 0 : kBlockCodeG53_1;
    set_machine_position(target);
    const double before[5] = {0, 0, 0, 11, 22};
    double machine[5], tip[3], axis[3], program[5];
    update(before, machine, tip, axis);
    get_program_position(program);
    const double expected[5] = {1, 2, 8, 11, 22};
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(program[i], expected[i]) << i;
      EXPECT_EQ(g_nc_move_finished.end[i], expected[i]) << i;
      EXPECT_EQ(g_nc_move.end[i], expected[i]) << i;
    }
    EXPECT_POINT_EQ(tip, 107, 207, 305);
    EXPECT_POINT_EQ(axis, 1, 0, 0);
  }
}

TEST_F(MachinePositionUpdateTest, ReferenceMoveKeepsTheGaugePointInTheProgramPosition) {
  // M = (50, 60, 70) with O = (10, 20, 30), G - S = 95, L = 12 on Z: P is
  // M - O; the ends lose 95 on Z, the move's end also L.
  const double origin[5] = {10, 20, 30, 0, 0};
  set_origin(origin);
  set_lengths(5.0, 12.0);
  g_position_update_inputs.reference_state = kReferenceMoveInMachineCoordinates;
  g_nc_modal_state.tcp_mode = 2;  // the reference move comes first
  const double target[5] = {50, 60, 70, 0, 0};
  const double stale[5] = {};
  set_machine_position(target);
  double machine[5], tip[3], axis[3], program[5];
  update(stale, machine, tip, axis);
  get_program_position(program);
  EXPECT_POINT_EQ(program, 40, 40, 40);
  EXPECT_POINT_EQ(g_nc_move_finished.end, 40, 40, -55);
  EXPECT_POINT_EQ(g_nc_move.end, 40, 40, -67);
  EXPECT_POINT_EQ(tip, 50, 60, -30);  // three-axis machine: the tip G below the gauge point
  expect_pose_is_forward_kinematics(machine, tip, axis);

  // With an angle head along +X the ends lose 95 along X.
  g_machine_definition.angle_head = 1;
  g_machine_definition.tool_direction[0] = 1;
  g_machine_definition.tool_direction[2] = 0;
  update(stale, machine, tip, axis);
  EXPECT_POINT_EQ(g_nc_move_finished.end, -55, 40, 40);
  EXPECT_POINT_EQ(g_nc_move.end, -55, 40, 28);
}

TEST_F(MachinePositionUpdateTest, PlainPositionAddsOriginAndGaugeLength) {
  // Three-axis machine: P = (10, 20, 5), O = (100, 0, -300), G = 150,
  // S = 0: M = (110, 20, -145), the tip 150 below (110, 20, -295).
  const double origin[5] = {100, 0, -300, 0, 0};
  set_origin(origin);
  g_tool_solid_mesh.gauge_length = 150;
  const double program[5] = {10, 20, 5, 0, 0};
  double machine[5], tip[3], axis[3];
  update(program, machine, tip, axis);
  EXPECT_POINT_EQ(machine, 110, 20, -145);
  EXPECT_POINT_EQ(tip, 110, 20, -295);
  EXPECT_POINT_EQ(axis, 0, 0, 1);

  // An angle head along +X with G - S = 100 sets M 100 along +X.
  g_tool_solid_mesh.gauge_length = 110;
  set_lengths(10.0, 0.0);
  g_machine_definition.angle_head = 1;
  g_machine_definition.tool_direction[0] = 1;
  g_machine_definition.tool_direction[2] = 0;
  update(program, machine, tip, axis);
  EXPECT_POINT_EQ(machine, 210, 20, -295);
}

TEST_F(MachinePositionUpdateTest, PlainPositionOnFiveAxisMachinesAtQuarterTurns) {
  // P + O = (110, 220, 330) with the angles, M.z + G; the tip by hand.
  struct Case {
    const Machine* machine;
    double angle1, angle2;
    double tip[3];
    double axis[3];
  };
  const Case cases[] = {
      // HEAD: tip = M + R1(R2((0, -10, -140)) - (0, 5, 0)); at C 90, A 90 that is (-135, 0, -10).
      {&kHeadCA, 90, 90, {-25, 220, 420}, {1, 0, 0}},
      // TABLE: M - TP - G d0 = (110, 220, 280); A 90: (110, -280, 220); less TO
      // (100, -280, 220); C 90: (280, 100, 220); TO and TP back.
      {&kTableAC, 90, 90, {290, 100, 270}, {1, 0, 0}},
      // MIX: R1 (B 90) of (0, 0, -160) is (-160, 0, 0); w = (-50, 220, 490);
      // C 90 about TP (5, 5): (-210, -50) back to (-210, -50) + TP.
      {&kMixBC, 90, 90, {-210, -50, 490}, {0, 1, 0}},
  };
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine->name);
    use(*c.machine);
    const double program[5] = {10, 20, 30, c.angle1, c.angle2};
    double machine[5], tip[3], axis[3];
    update(program, machine, tip, axis);
    EXPECT_POINT_EQ(machine, 110, 220, 430);
    EXPECT_POINT_EQ(tip, c.tip[0], c.tip[1], c.tip[2]);
    EXPECT_POINT_EQ(axis, c.axis[0], c.axis[1], c.axis[2]);
    double sin1, cos1, sin2, cos2;
    get_rotary_angle_cache(&sin1, &cos1, &sin2, &cos2);
    EXPECT_EQ(sin1, 1.0);
    EXPECT_EQ(cos1, 0.0);
    EXPECT_EQ(sin2, 1.0);
    EXPECT_EQ(cos2, 0.0);
  }
}

TEST_F(MachinePositionUpdateTest, PolarInterpolationGivesRadiusAndAngle) {
  // P = (0, -5, 2): radius 5, angle 270 plus the offset 10; M.z + G.
  g_nc_modal_state.polar_interpolation = 1;
  g_polar_angle_offset = 10;
  const double program[5] = {0, -5, 2, 0, 0};
  double machine[5], tip[3], axis[3];
  update(program, machine, tip, axis);
  const double expected[5] = {5, 0, 102, 0, 280};
  for (int i = 0; i < 5; i++) EXPECT_EQ(machine[i], expected[i]) << i;
}

TEST_F(MachinePositionUpdateTest, CylindricalInterpolationMapsTheSurfaceAxisIntoRotaryTwo) {
  // Plane ZX: X words go to the normal axis Y, the surface to X. Factor 2:
  // rotary 2 = 30 / 2 + 5.
  g_nc_modal_state.cylindrical_interpolation = 1;
  g_nc_modal_state.normal_axis = 1;
  g_nc_modal_state.cylindrical_axis = 0;
  g_nc_modal_state.cylindrical_factor = 2;
  const double origin[5] = {1, 2, 3, 4, 5};
  set_origin(origin);
  const double program[5] = {30, 40, 5, 7, 99};
  double machine[5], tip[3], axis[3];
  update(program, machine, tip, axis);
  const double expected[5] = {41, 2, 108, 11, 20};
  for (int i = 0; i < 5; i++) EXPECT_EQ(machine[i], expected[i]) << i;

  // A factor of 0 or below keeps rotary 2 where it is, call after call,
  // without adding the origin again.
  for (double factor : {0.0, -1.0}) {
    g_nc_modal_state.cylindrical_factor = factor;
    for (int call = 0; call < 3; call++) {
      update(program, machine, tip, axis);
      EXPECT_EQ(machine[4], 20.0) << "factor " << factor << " call " << call;
    }
  }
}

TEST_F(MachinePositionUpdateTest, TwinsComputeWithoutTouchingTheRecordsUnlessAskedToStore) {
  use(kHeadCA);
  const double origin[5] = {100, 200, 300, 0, 0};
  set_origin(origin);
  g_nc_modal_state.tcp_mode = 2;
  const double untouched[5] = {1, 2, 3, 4, 5};
  set_machine_position(untouched);
  set_program_position(untouched);
  const double program[5] = {10, 20, 30, 90, 90};
  double machine[5] = {}, tip[3], axis[3], current[5];
  program_point_to_tool_position(program, machine, tip, axis);
  EXPECT_POINT_EQ(machine, 245, 220, 340);
  EXPECT_POINT_EQ(tip, 110, 220, 330);
  get_machine_position(current);
  for (int i = 0; i < 5; i++) EXPECT_EQ(current[i], untouched[i]);

  program_point_to_tool_position_store(program, machine, tip, axis);
  get_machine_position(current);
  for (int i = 0; i < 5; i++) EXPECT_EQ(current[i], machine[i]);
  get_program_position(current);
  for (int i = 0; i < 5; i++) EXPECT_EQ(current[i], untouched[i]);

  // A machine-coordinate block: the caller's machine position gives the pose,
  // and nothing of the interpreter is written.
  g_nc_modal_state.tcp_mode = 0;
  g_nc_modal_state.machine_coordinate_block = 1;
  g_nc_move.end[2] = 77;
  double target[5] = {50, 60, 70, 0, 0};
  program_point_to_tool_position_store(program, target, tip, axis);
  EXPECT_POINT_EQ(tip, 50, 45, -70);
  EXPECT_EQ(g_nc_move.end[2], 77.0);
}

}  // namespace
