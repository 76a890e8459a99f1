// Tool centre point control on five machines written from their definition
// keys: an A/C table, a C/B head, a B/C mixed machine, a B/C table whose B
// axis is inclined 45 degrees and a C/B head with the same inclined B, at
// quarter turns and at B30 C120 and B-60 C-135, with the tool base points
// BOTTOM (S = 0) and ARBOR-TOP (S = G) and compensations L equal to and
// other than G. The expected machine positions and tool axes were worked
// outside this code with rigid turns about the rotary axes through their
// pivots (Rodrigues' formula, right-handed):
// - HEAD: rotary 1 turns about its axis through M; it carries rotary 2,
//   whose axis passes through M - HO; the tip stands at M - HO - HP - G e_Z
//   at zero angles, the tool along +Z.
// - TABLE: the tip is M - G e_Z in the machine; the work frame is the
//   machine turned about rotary 1 through TP and then about rotary 2 through
//   TP + TO (TO in rotary 2's plane), which rotary 1 carries.
// - MIX: the head turns the tool about rotary 1 through M + HP; the work
//   frame turns with the table about rotary 2 through TP.
// The programmed point P + O is where the tip lands when the compensation
// matches the tool base point (L = S: BOTTOM with L 0, ARBOR-TOP with L = G);
// otherwise the tip lies L - S along the tool axis A from it, as it lies
// L - S along Z from the programmed point under G43, and the gauge point
// moves by as much along the tool's direction in the machine frame (A on
// HEAD, +Z on TABLE, the head-turned axis on MIX).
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
constexpr double kTolerance = 1e-9;

struct Machine {
  const char* name;
  const char* definition;
};

const Machine kTableAC = {"TABLE A/C",
                          "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\n"
                          "TABLE POSITION=10,-20,-60\nTABLE OFFSET=15,-5,7\n"};
const Machine kHeadCB = {"HEAD C/B",
                         "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\n"
                         "HEAD POSITION=2,-3,120\nHEAD OFFSET=4,-6,10\n"};
const Machine kMixBC = {"MIX B/C",
                        "ROTARY TYPE=MIX\nROTARY AXIS1=B\nROTARY AXIS2=C\n"
                        "HEAD POSITION=0,0,150\nTABLE POSITION=25,-40,-80\n"};
const Machine kTableB45C = {"TABLE B inclined 45/C",
                            "ROTARY TYPE=TABLE\nROTARY AXIS1=B\nROTARY AXIS2=C\nAXIS1 ANGLE=45\n"
                            "TABLE POSITION=5,10,-30\nTABLE OFFSET=0,8,0\n"};
const Machine kHeadCB45 = {"HEAD C/B inclined 45",
                           "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\nAXIS2 ANGLE=45\n"
                           "HEAD POSITION=0,0,90\nHEAD OFFSET=0,0,60\n"};

// P = (20, 30, 120) over O = (-35, 12.5, 40): P + O = (-15, 42.5, 160).
constexpr double kProgram[3] = {20, 30, 120};
constexpr double kOrigin[5] = {-35, 12.5, 40, 0, 0};

struct Case {
  const Machine* machine;
  double angle1, angle2;  // rotary 1, rotary 2
  double gauge_point[3];  // M when the tip is on P + O
  double axis[3];         // A, in the frame of the tip
  double machine_axis[3]; // the tool's direction in the machine frame
};

const Case kCases[] = {
    {&kTableAC, 0, 0, {-15, 42.5, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kTableAC, 90, 0, {-15, 200, -22.5}, {0, -1, 0}, {0, 0, 1}},
    {&kTableAC, 0, -90, {-42.5, -65, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kTableAC, 90, 90, {92.5, 200, 5}, {1, 0, 0}, {0, 0, 1}},
    {&kTableAC, -90, 180, {65, -240, -32.5}, {0, -1, 0}, {0, 0, 1}},
    {&kTableAC, 30, 120, {103.45671475545, 86.441515603353, 232.580080756888},
     {0.433012701892, 0.25, 0.866025403784}, {0, 0, 1}},
    {&kTableAC, -60, -135, {5.55456351737, -251.032578321353, 79.83983614378},
     {0.612372435696, -0.612372435696, 0.5}, {0, 0, 1}},
    {&kHeadCB, 0, 0, {-9, 33.5, 390}, {0, 0, 1}, {0, 0, 1}},
    {&kHeadCB, 0, 90, {209, 33.5, 168}, {1, 0, 0}, {1, 0, 0}},
    {&kHeadCB, -90, 0, {-24, 36.5, 390}, {0, 0, 1}, {0, 0, 1}},
    {&kHeadCB, 90, 90, {-6, 266.5, 168}, {0, 1, 0}, {0, 1, 0}},
    {&kHeadCB, 180, -90, {201, 51.5, 172}, {1, 0, 0}, {1, 0, 0}},
    {&kHeadCB, 120, 30, {-65.071796769724, 147.226896031426, 359.525588832576},
     {-0.25, 0.433012701892, 0.866025403784}, {-0.25, 0.433012701892, 0.866025403784}},
    {&kHeadCB, -135, -60, {109.822440916463, 180.050362977821, 281.732050807569},
     {0.612372435696, 0.612372435696, 0.5}, {0.612372435696, 0.612372435696, 0.5}},
    {&kMixBC, 0, 0, {-15, 42.5, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kMixBC, 90, 0, {235, 42.5, 10}, {1, 0, 0}, {1, 0, 0}},
    {&kMixBC, 0, -90, {-57.5, -80, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kMixBC, 90, 90, {357.5, 0, 10}, {0, 1, 0}, {1, 0, 0}},
    {&kMixBC, -90, 180, {-185, -122.5, 10}, {1, 0, 0}, {-1, 0, 0}},
    {&kMixBC, 30, 120, {241.447095812216, -46.608983848622, 226.50635094611},
     {-0.25, 0.433012701892, 0.866025403784}, {0.5, 0, 0.866025403784}},
    {&kMixBC, -60, -135, {-221.558389146538, -126.620580695352, 135},
     {0.612372435696, 0.612372435696, 0.5}, {-0.866025403784, 0, 0.5}},
    {&kTableB45C, 0, 0, {-15, 42.5, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kTableB45C, 90, 0, {-106.369318036881, 135.392135623731, 167.107864376269},
     {0.707106781187, 0.5, 0.5}, {0, 0, 1}},
    {&kTableB45C, 0, -90, {-19.5, -2, 260}, {0, 0, 1}, {0, 0, 1}},
    {&kTableB45C, 90, 90, {-109.551298552221, 101.67588386093, 196.32411613907},
     {-0.5, 0.707106781187, 0.5}, {0, 0, 1}},
    {&kTableB45C, -90, 180, {151.017550315022, 110.892135623731, 142.607864376269},
     {0.707106781187, -0.5, 0.5}, {0, 0, 1}},
    {&kTableB45C, 30, 120, {-30.518767727941, 23.885440452075, 259.185067623614},
     {-0.234789397189, 0.272692568794, 0.933012701892}, {0, 0, 1}},
    {&kTableB45C, -60, -135, {134.129858273169, 37.951754019384, 208.581994217815},
     {0.609789397189, 0.256236006596, 0.75}, {0, 0, 1}},
    {&kHeadCB45, 0, 0, {-15, 42.5, 410}, {0, 0, 1}, {0, 0, 1}},
    {&kHeadCB45, 0, 90, {119.350288425444, 137.5, 315}, {0.707106781187, 0.5, 0.5}, {0.707106781187, 0.5, 0.5}},
    {&kHeadCB45, -90, 0, {-15, 42.5, 410}, {0, 0, 1}, {0, 0, 1}},
    {&kHeadCB45, 90, 90, {-110, 176.850288425444, 315}, {-0.5, 0.707106781187, 0.5}, {-0.5, 0.707106781187, 0.5}},
    {&kHeadCB45, 180, -90, {119.350288425444, -52.5, 315}, {0.707106781187, -0.5, 0.5}, {0.707106781187, -0.5, 0.5}},
    {&kHeadCB45, 120, 30, {-59.609985465883, 94.311588070861, 397.272413359522},
     {-0.234789397189, 0.272692568794, 0.933012701892}, {-0.234789397189, 0.272692568794, 0.933012701892}},
    {&kHeadCB45, -135, -60, {100.859985465883, 91.184841253161, 362.5},
     {0.609789397189, 0.256236006596, 0.75}, {0.609789397189, 0.256236006596, 0.75}},
};

struct Lengths {
  const char* what;
  double shift;         // S
  double compensation;  // L
};

const Lengths kLengths[] = {
    {"BOTTOM, L 0 as the base point gives it", 0, 0},
    {"BOTTOM, L = G as H-CODE VALUE AUTO gives it", 0, kGauge},
    {"ARBOR-TOP, L = G", kGauge, kGauge},
    {"ARBOR-TOP, L 70", kGauge, 70},
};

class ToolCentrePointTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    reset_own_records();
  }

  void TearDown() override {
    MachineTest::TearDown();
    reset_own_records();
  }

  static void reset_own_records() {
    reset_position_update_inputs();
    reset_tool_centre_point_rotation();
    g_current_tool.shift = 0.0f;
  }
};

TEST_F(ToolCentrePointTest, TipIsTheProgrammedPointOffByCompensationLessShiftAndTheInverseGivesItBack) {
  const Machine* loaded = nullptr;
  for (const Case& c : kCases) {
    if (c.machine != loaded) {
      ASSERT_EQ(read_text(c.machine->definition), 1) << c.machine->name;
      loaded = c.machine;
      g_tool_solid_mesh.gauge_length = kGauge;
      for (int i = 0; i < 5; i++) g_program_origin.axes[i] = kOrigin[i];
      g_nc_modal_state.tcp_mode = 2;
      g_nc_modal_state.length_state = 1;
    }
    for (const Lengths& l : kLengths) {
      SCOPED_TRACE(std::string(c.machine->name) + " at " + std::to_string(c.angle1) + "/" +
                   std::to_string(c.angle2) + ", " + l.what);
      g_current_tool.shift = static_cast<float>(l.shift);
      g_nc_modal_state.length = l.compensation;
      const double off = l.compensation - l.shift;
      const double program[5] = {kProgram[0], kProgram[1], kProgram[2], c.angle1, c.angle2};
      set_program_position(program);
      update_machine_position();
      double machine[5], tip[3], axis[3];
      get_machine_position(machine);
      get_tool_pose(tip, axis);
      EXPECT_EQ(machine[3], c.angle1);
      EXPECT_EQ(machine[4], c.angle2);
      double fk_tip[3], fk_axis[3];
      forward_kinematics(machine, fk_tip, fk_axis);
      for (int i = 0; i < 3; i++) {
        const double expected_tip = kProgram[i] + kOrigin[i] + off * c.axis[i];
        EXPECT_NEAR(machine[i], c.gauge_point[i] + off * c.machine_axis[i], kTolerance) << "gauge point " << i;
        EXPECT_NEAR(fk_tip[i], expected_tip, kTolerance) << "tip of the machine position " << i;
        EXPECT_NEAR(tip[i], expected_tip, kTolerance) << "tool pose tip " << i;
        EXPECT_NEAR(axis[i], c.axis[i], kTolerance) << "axis " << i;
      }
      tool_tip_to_program_position(tip, axis);
      double back[5];
      get_program_position(back);
      for (int i = 0; i < 5; i++) EXPECT_NEAR(back[i], program[i], kTolerance) << "program " << i;
    }
  }
}

// At zero angles G43.4 and G43 with the same H put the tool in the same
// place for every base point and compensation: the interpreter adds L to the
// programmed Z under G43 and not under G43.4, and both sides lose S. (The
// head machines are left out: their plain positions measure the gauge point
// without the pivot offsets HP and HO, which the kinematics add.)
TEST_F(ToolCentrePointTest, AtZeroAnglesTheToolStandsWhereLengthCompensationPutsIt) {
  for (const Machine* m : {&kTableAC, &kMixBC, &kTableB45C}) {
    ASSERT_EQ(read_text(m->definition), 1) << m->name;
    g_tool_solid_mesh.gauge_length = kGauge;
    for (int i = 0; i < 5; i++) g_program_origin.axes[i] = kOrigin[i];
    g_nc_modal_state.length_state = 1;
    for (const Lengths& l : kLengths) {
      SCOPED_TRACE(std::string(m->name) + ", " + l.what);
      g_current_tool.shift = static_cast<float>(l.shift);
      g_nc_modal_state.length = l.compensation;
      double with_g43[5], with_g43_4[5];
      g_nc_modal_state.tcp_mode = 0;
      const double compensated[5] = {kProgram[0], kProgram[1], kProgram[2] + l.compensation, 0, 0};
      set_program_position(compensated);
      update_machine_position();
      get_machine_position(with_g43);
      g_nc_modal_state.tcp_mode = 2;
      const double tip[5] = {kProgram[0], kProgram[1], kProgram[2], 0, 0};
      set_program_position(tip);
      update_machine_position();
      get_machine_position(with_g43_4);
      for (int i = 0; i < 5; i++) EXPECT_NEAR(with_g43_4[i], with_g43[i], kTolerance) << i;
    }
  }
}

}  // namespace
