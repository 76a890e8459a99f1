// Tests of the inverse kinematics and the tool-vector angle solvers: forward
// then inverse reproduces random and quarter-turn poses for every pairing
// with a rule (plain and inclined, both direction signs), pairings without a
// rule are refused, and the choice between two solutions, the travel, the
// rotation-sequence sign, the interpreter's variant and the long-move
// warning hold the cases worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "host/rotary_move_warning.h"
#include "host/simulation_run_state.h"
#include "machine/forward_kinematics.h"
#include "machine/inverse_kinematics.h"
#include "machine/tool_vector_angles.h"
#include "machine_test_support.h"

namespace {

constexpr double kGauge = 100.0;
constexpr double kPoseTolerance = 1e-9;
// Cosine of 30 degrees. Together with a component of 1/2 it forms unit targets whose tilt is 30
// degrees.
const double kHalfRoot3 = std::sqrt(3.0) / 2.0;

// A machine of each pairing F/O that the solver defines (F the outer axis,
// O the inner), as a fixture file or as text.
struct MachineCase {
  const char* name;
  const char* fixture;  // or nullptr
  // Read when fixture is null; one of the two is set in each entry.
  const char* text;
};

// The order of the entries matters: tests pick machines by index (0, 2, 4 and 8), and the first
// twelve must stay the plain ones. Names give the outer axis first. On a head that is ROTARY
// AXIS1, while on a plain table or mix machine it is ROTARY AXIS2, so "table C/B" is written with
// AXIS1=B and AXIS2=C.
const MachineCase kSolvableMachines[] = {
    {"head C/A", "head_ca.mtl", nullptr},
    {"head C/B", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\nHEAD POSITION=3,-4,50\nHEAD OFFSET=2,1,-3\n"},
    {"head B/A", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=B\nROTARY AXIS2=A\nHEAD POSITION=0,5,60\nHEAD OFFSET=1,0,2\n"},
    {"head A/B", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=A\nROTARY AXIS2=B\nHEAD POSITION=7,0,45\n"},
    {"table C/A (A carries C)", "table_ac.mtl", nullptr},
    {"table C/B", nullptr, "ROTARY TYPE=TABLE\nROTARY AXIS1=B\nROTARY AXIS2=C\nTABLE POSITION=10,-5,30\nTABLE OFFSET=0,4,0\n"},
    {"table B/A", nullptr, "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=B\nTABLE POSITION=0,20,10\nTABLE OFFSET=3,0,2\n"},
    {"table A/B", nullptr, "ROTARY TYPE=TABLE\nROTARY AXIS1=B\nROTARY AXIS2=A\nTABLE POSITION=5,0,-10\n"},
    {"mix C/B", "mix_bc.mtl", nullptr},
    {"mix C/A", nullptr, "ROTARY TYPE=MIX\nROTARY AXIS1=A\nROTARY AXIS2=C\nHEAD POSITION=0,8,55\nTABLE POSITION=-6,2,0\n"},
    {"mix B/A", nullptr, "ROTARY TYPE=MIX\nROTARY AXIS1=A\nROTARY AXIS2=B\nHEAD POSITION=4,0,70\nTABLE POSITION=0,0,15\n"},
    {"mix A/B", nullptr, "ROTARY TYPE=MIX\nROTARY AXIS1=B\nROTARY AXIS2=A\nHEAD POSITION=0,0,65\nTABLE POSITION=1,2,3\n"},
    {"head C/A, A inclined by 30", nullptr,
     "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=A\nAXIS2 ANGLE=30\nHEAD POSITION=0,10,40\n"},
    {"head C/B, B inclined by 45", nullptr,
     "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\nAXIS2 ANGLE=45\nHEAD POSITION=0,0,70\n"},
    {"head B/A, A inclined by 20", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=B\nROTARY AXIS2=A\nAXIS2 ANGLE=20\n"},
    {"table C/A, A inclined by vector", nullptr,
     "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\nAXIS1 VECTOR=1,1,1\nTABLE POSITION=0,0,50\n"},
    {"table C/A, A inclined by 30", nullptr,
     "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\nAXIS1 ANGLE=30\nTABLE POSITION=0,0,50\n"},
    {"mix C/B, B inclined by vector", nullptr,
     "ROTARY TYPE=MIX\nROTARY AXIS1=B\nROTARY AXIS2=C\nAXIS1 VECTOR=0.2,1,0.5\nHEAD POSITION=0,0,60\n"},
    {"table C/Z inclined (C carries an inclined C)", nullptr,
     "ROTARY TYPE=TABLE\nROTARY AXIS1=C\nROTARY AXIS2=A\nAXIS1 ANGLE=40\n"},
};

// Pairings without a rule: the inner plain axis turns about Z (it cannot
// move the spindle direction), or both axes turn about the same axis.
const MachineCase kRefusedMachines[] = {
    {"head A/C (C nearest the tool)", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=A\nROTARY AXIS2=C\n"},
    {"table A/C (C carries A)", nullptr, "ROTARY TYPE=TABLE\nROTARY AXIS1=C\nROTARY AXIS2=A\n"},
    {"mix B/C (C in the head)", nullptr, "ROTARY TYPE=MIX\nROTARY AXIS1=C\nROTARY AXIS2=B\n"},
    {"head C/C", nullptr, "ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=C\n"},
    {"table A/A", nullptr, "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=A\n"},
};

// A test loads a machine into the global definition and then solves against it. The helpers take
// the travel from that definition, so load must come before solve or solve_pose.
class InverseKinematicsTest : public MachineTest {
 protected:
  // Loads one machine afresh; the rotary letters that a previous machine
  // gave the controller would otherwise place this one's rotary strokes.
  void load(const MachineCase& machine) {
    restore_controller_settings_defaults();
    int read = machine.fixture ? read_fixture(machine.fixture) : read_text(machine.text);
    ASSERT_EQ(read, 1) << machine.name;
    // The tool length is not part of the machine text, so it is set separately here; the centre
    // point test depends on its being exactly kGauge.
    g_tool_solid_mesh.gauge_length = kGauge;
  }

  // The writer, the run mode and the solver memory are globals that outlive a test. A remembered
  // solution count left behind could influence the long-move warning of a later one.
  void TearDown() override {
    install_rotary_move_warning_writer(nullptr);
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    reset_rotary_solver_memory();
    MachineTest::TearDown();
  }

  // The stroke flags and ranges of the two rotary axes.
  void rotary_travel(int32_t* stroke_on, double* range1, double* range2) {
    const MachineDefinition& m = g_machine_definition;
    stroke_on[0] = m.stroke_on[kRotary1Index];
    stroke_on[1] = m.stroke_on[kRotary2Index];
    for (int i = 0; i < 2; i++) {
      range1[i] = m.stroke_range[kRotary1Index][i];
      range2[i] = m.stroke_range[kRotary2Index][i];
    }
  }

  // Returns the number of usable solutions, 0 to 2, or kRotaryPairingRefused. The angles hold the
  // solution chosen by comparison with `previous`.
  int solve(const double* vector, const double* previous, double* angles) {
    int32_t stroke_on[2];
    double range1[2], range2[2];
    rotary_travel(stroke_on, range1, range2);
    return tool_vector_to_rotary_angles(vector, previous, stroke_on, range1, range2, angles);
  }

  // Solves the pose of `machine` from its tip and axis with `previous`, and
  // writes the pose of the solution into tip and axis.
  int solve_pose(const double* machine, const double* previous, double* tip, double* axis, double* solved) {
    // The pose has five entries, X, Y, Z and then the two rotary angles. The angles must be solved
    // first, because the linear axes that bring the tip to its place depend on them. The count is
    // only returned, so the caller has to check it before relying on the pose.
    double wanted_tip[3], wanted_axis[3];
    forward_kinematics(machine, wanted_tip, wanted_axis);
    int count = solve(wanted_axis, previous, solved + 3);
    inverse_kinematics(wanted_tip, solved + 3, solved);
    forward_kinematics(solved, tip, axis);
    return count;
  }
};

// A random angle within the travel of `rotary`, or within a half turn.
double random_angle(std::mt19937_64& random, int rotary) {
  // `rotary` is 0 or 1 and is added to the index of the first rotary axis. Staying within the
  // travel ensures that the pose itself is a permitted solution.
  const MachineDefinition& m = g_machine_definition;
  int index = kRotary1Index + rotary;
  double lo = -180.0, hi = 180.0;
  if (m.stroke_on[index]) lo = m.stroke_range[index][0], hi = m.stroke_range[index][1];
  return std::uniform_real_distribution<double>(lo, hi)(random);
}

TEST_F(InverseKinematicsTest, InverseThenForwardGivesTheTipAtAnyAngles) {
  std::mt19937_64 random(7);
  // The angles go beyond a full turn and beyond the strokes on purpose: placing the tip for given
  // angles does not depend on the travel. The fixed seed makes a failure repeatable.
  std::uniform_real_distribution<double> coordinate(-300.0, 300.0), angle(-400.0, 400.0);
  for (const MachineCase& machine : kSolvableMachines) {
    SCOPED_TRACE(machine.name);
    load(machine);
    for (int n = 0; n < 50; n++) {
      double tip[3] = {coordinate(random), coordinate(random), coordinate(random)};
      double m[5] = {0, 0, 0, angle(random), angle(random)};
      // The angles are read from the last two entries of the same array whose first three receive
      // the linear axes.
      inverse_kinematics(tip, m + 3, m);
      double again[3], axis[3];
      forward_kinematics(m, again, axis);
      for (int i = 0; i < 3; i++) EXPECT_NEAR(again[i], tip[i], kPoseTolerance);
    }
  }
}

TEST_F(InverseKinematicsTest, ForwardThenSolvedAnglesReproduceRandomPoses) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> coordinate(-250.0, 250.0);
  for (int reversed = 0; reversed < 2; reversed++) {
    for (const MachineCase& machine : kSolvableMachines) {
      SCOPED_TRACE(std::string(machine.name) + (reversed ? ", rotary 1 reversed" : ""));
      load(machine);
      // This has to follow load, which puts the controller settings back to their defaults.
      g_controller_settings.rotary_direction[0] = reversed ? -1 : 1;
      int two_solutions = 0;
      for (int n = 0; n < 200; n++) {
        double m[5] = {coordinate(random), coordinate(random), coordinate(random), random_angle(random, 0),
                       random_angle(random, 1)};
        double wanted_tip[3], wanted_axis[3];
        forward_kinematics(m, wanted_tip, wanted_axis);
        // Once from the pose's own angles, once from angles that favour the
        // other solution: every reported solution must give the pose.
        const int outer = g_machine_definition.rotary_type == kRotaryHead ? 0 : 1;
        double other[2] = {m[3], m[4]};
        // Half a turn of the outer axis with the inner angle negated gives the same direction on a
        // C/A head: C 0 with A 30 becomes C 180 with A -30. For a tilting outer axis it is merely
        // a distant starting point.
        other[outer] += 180.0;
        other[1 - outer] = -other[1 - outer];
        const double previous[2][2] = {{m[3], m[4]}, {other[0], other[1]}};
        for (const auto& from : previous) {
          double tip[3], axis[3], solved[5];
          int count = solve_pose(m, from, tip, axis, solved);
          // Without a solution the angles describe no pose, so the comparisons below would mean
          // nothing.
          ASSERT_GE(count, 1);
          two_solutions += count == 2;
          for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(tip[i], wanted_tip[i], kPoseTolerance) << n;
            EXPECT_NEAR(axis[i], wanted_axis[i], kPoseTolerance) << n;
          }
        }
      }
      // Guards the test itself: a solver that reported just one root could still reproduce each
      // pose and pass the checks above.
      EXPECT_GT(two_solutions, 0);
    }
  }
}

TEST_F(InverseKinematicsTest, QuarterTurnPosesAreReproducedExactly) {
  const double quarters[] = {-180.0, -90.0, 0.0, 90.0, 180.0};
  for (int c = 0; c < 12; c++) {  // the plain machines
    const MachineCase& machine = kSolvableMachines[c];
    SCOPED_TRACE(machine.name);
    load(machine);
    for (double a1 : quarters) {
      for (double a2 : quarters) {
        double m[5] = {12.0, -34.0, 56.0, a1, a2};
        // A pose outside the travel is not offered as a solution, so it is left out. On the C/A
        // head with A limited to -110..110, this drops A -180 and A 180.
        if (g_machine_definition.stroke_on[kRotary1Index] &&
            (a1 < g_machine_definition.stroke_range[kRotary1Index][0] ||
             a1 > g_machine_definition.stroke_range[kRotary1Index][1]))
          continue;
        if (g_machine_definition.stroke_on[kRotary2Index] &&
            (a2 < g_machine_definition.stroke_range[kRotary2Index][0] ||
             a2 > g_machine_definition.stroke_range[kRotary2Index][1]))
          continue;
        double wanted_tip[3], wanted_axis[3], tip[3], axis[3], solved[5];
        forward_kinematics(m, wanted_tip, wanted_axis);
        // Starting from the pose's own angles makes its own solution the nearest one, which needs
        // no movement.
        const double previous[2] = {a1, a2};
        ASSERT_GE(solve_pose(m, previous, tip, axis, solved), 1) << a1 << " " << a2;
        for (int i = 0; i < 3; i++) {
          // Exact comparison is intended: sines and cosines of quarter turns must come out as
          // exactly 0, 1 or -1, so that no rounding residue reaches the coordinates.
          EXPECT_EQ(tip[i], wanted_tip[i]) << a1 << " " << a2;
          EXPECT_EQ(axis[i], wanted_axis[i]) << a1 << " " << a2;
        }
      }
    }
  }
}

TEST_F(InverseKinematicsTest, PairingsWithoutARuleAreRefused) {
  const double vector[3] = {0.0, -0.5, kHalfRoot3}, previous[2] = {10.0, 20.0};
  for (const MachineCase& machine : kRefusedMachines) {
    SCOPED_TRACE(machine.name);
    load(machine);
    // The sevens show that a refusal writes zeros to the output and does not just leave it alone.
    // Both solvers must do so.
    double angles[2] = {7.0, 7.0}, interpreter[2] = {7.0, 7.0};
    EXPECT_EQ(solve(vector, previous, angles), kRotaryPairingRefused);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], 0.0);
    EXPECT_EQ(g_rotary_solver_memory.solution_count, 0);
    EXPECT_EQ(tool_vector_to_rotary_angles_for_interpreter(vector, interpreter), kRotaryPairingRefused);
    EXPECT_EQ(interpreter[0], 0.0);
    EXPECT_EQ(interpreter[1], 0.0);
  }
}

// HEAD machine, rotary 1 C about Z, rotary 2 A about X: the target
// (0, -1/2, sqrt(3)/2) is C 0 with A +30 or C -180 with A -30.
struct ChoiceCase {
  const char* name;
  double vector[3];
  // Rotary 1 (C) and rotary 2 (A) before the move; the distance from here decides between two
  // solutions.
  double previous[2];
  // A non-zero value also switches the dialect on, and its sign is the required sign of A.
  int heidenhain_sequence;  // 0 no dialect
  int shortest_c;
  double range_a[2];
  // Solutions left after the travel and the sequence sign have been applied; with 0 the expected
  // angles are zeros.
  int count;
  double angles[2];
};

// For the tilted target from (-170, -30), C -180 is 10 away and C 0 is 170 away, so C -180 with A
// -30 wins. A vertical target has A 0 whatever C is, hence one solution with C left alone. The
// target +X is reached by C 90 with A 90 or C -90 with A -90; from (0, 0) both moves are equal and
// the first root found stays.
const ChoiceCase kChoiceCases[] = {
    {"C stays", {0.0, -0.5, kHalfRoot3}, {0.0, 0.0}, 0, 0, {-110, 110}, 2, {0.0, 30.0}},
    {"C moves 10 rather than 170", {0.0, -0.5, kHalfRoot3}, {-170.0, -30.0}, 0, 0, {-110, 110}, 2, {-180.0, -30.0}},
    {"same by the shortest route", {0.0, -0.5, kHalfRoot3}, {-170.0, -30.0}, 0, 1, {-110, 110}, 2, {-180.0, -30.0}},
    {"vertical keeps C", {0.0, 0.0, 1.0}, {37.5, 12.0}, 0, 0, {-110, 110}, 1, {37.5, 0.0}},
    {"SEQ- drops A +30", {0.0, -0.5, kHalfRoot3}, {0.0, 0.0}, -1, 0, {-110, 110}, 1, {-180.0, -30.0}},
    {"SEQ+ keeps A +30", {0.0, -0.5, kHalfRoot3}, {0.0, 0.0}, 1, 0, {-110, 110}, 1, {0.0, 30.0}},
    {"A out of travel", {0.0, -0.5, kHalfRoot3}, {0.0, 0.0}, 0, 0, {-10, 10}, 0, {0.0, 0.0}},
    {"equal moves: smaller reduced C", {1.0, 0.0, 0.0}, {180.0, 0.0}, 0, 0, {-110, 110}, 2, {90.0, 90.0}},
    {"full tie: the first", {1.0, 0.0, 0.0}, {0.0, 0.0}, 0, 0, {-110, 110}, 2, {-90.0, -90.0}},
};

TEST_F(InverseKinematicsTest, ChoiceBetweenTwoSolutionsOnTheHeadMachine) {
  load(kSolvableMachines[0]);
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.name);
    // Each setting is written for each case, so nothing carries over from the case before.
    g_controller_settings.heidenhain_dialect = c.heidenhain_sequence != 0;
    g_tilted_plane_state.sequence_sign = c.heidenhain_sequence;
    g_controller_settings.rotary_shortest_route[0] = static_cast<uint8_t>(c.shortest_c);
    // The travel is passed in by the test and replaces that of the loaded machine, which lets a
    // case narrow A to -10..10.
    const int32_t stroke_on[2] = {1, 1};
    const double range_c[2] = {-360.0, 360.0};
    double angles[2];
    EXPECT_EQ(tool_vector_to_rotary_angles(c.vector, c.previous, stroke_on, range_c, c.range_a, angles), c.count);
    EXPECT_NEAR(angles[0], c.angles[0], 1e-9);
    EXPECT_NEAR(angles[1], c.angles[1], 1e-9);
    EXPECT_EQ(g_rotary_solver_memory.solution_count, c.count);
  }
}

TEST_F(InverseKinematicsTest, VerticalTargetTakesThePlaneAngleWithAnActiveFrame) {
  load(kSolvableMachines[0]);  // C/A head: a vertical target leaves C free
  struct Case {
    const char* name;
    int heidenhain, siemens, frame;
    double c;
  } cases[] = {
      {"no frame keeps C", 1, 0, 0, 37.5},
      {"HEIDENHAIN frame: SPC", 1, 0, 1, -45.0},
      {"SIEMENS frame: CYCLE800 C of mode 45", 0, 1, 1, 120.0},
      {"frame without a dialect keeps C", 0, 0, 1, 37.5},
  };
  // All the plane angles are filled in before the loop, so the dialect and the frame flag alone
  // decide which is used: -45 from the spatial angles, 120 from the CYCLE800 values, or the
  // previous C of 37.5.
  g_tilted_plane_state.spatial_angles[2] = -45.0;
  g_tilted_plane_state.cycle800.mode = 45;
  g_tilted_plane_state.cycle800.reals[5] = 120.0;
  const double vertical[3] = {0.0, 0.0, 1.0}, previous[2] = {37.5, 0.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_controller_settings.heidenhain_dialect = c.heidenhain;
    g_controller_settings.siemens_dialect = c.siemens;
    g_tilted_plane_state.frame_flag = c.frame;
    double angles[2];
    EXPECT_EQ(solve(vertical, previous, angles), 1);
    EXPECT_NEAR(angles[0], c.c, 1e-12);
    EXPECT_EQ(angles[1], 0.0);
  }
}

TEST_F(InverseKinematicsTest, SecondRootOfTheTiltingOuterAxisIsAHalfTurnAway) {
  // HEAD B/A: (1/2, 0, sqrt(3)/2) is B 30 with A 0, or B -150 with A 180
  // (B 150 with any A would not give it).
  load(kSolvableMachines[2]);
  const double vector[3] = {0.5, 0.0, kHalfRoot3};
  // Both strokes are off, so the 0..0 ranges limit nothing and A 180 is allowed.
  const int32_t stroke_on[2] = {0, 0};
  const double range[2] = {0.0, 0.0};
  // From (0, 0) the first root needs 30 degrees of B and no A, against 150 and 180 for the other.
  // The second start lies on the other root, which is then kept without any movement.
  const double from_first[2] = {0.0, 0.0}, from_second[2] = {-150.0, 180.0};
  double angles[2];
  EXPECT_EQ(tool_vector_to_rotary_angles(vector, from_first, stroke_on, range, range, angles), 2);
  EXPECT_NEAR(angles[0], 30.0, 1e-12);
  EXPECT_EQ(angles[1], 0.0);
  EXPECT_EQ(tool_vector_to_rotary_angles(vector, from_second, stroke_on, range, range, angles), 2);
  EXPECT_NEAR(angles[0], -150.0, 1e-12);
  EXPECT_EQ(angles[1], 180.0);
}

// This solver gets neither a previous position nor a travel: it uses the strokes of the loaded
// machine and returns 1 for found or 0 for not found, not a count. For the first target it prefers
// C 0 with A 30 to C -180 with A -30.
TEST_F(InverseKinematicsTest, InterpreterVariantTakesTheSmallestAngles) {
  load(kSolvableMachines[0]);  // C/A head, A within -110..110
  struct Case {
    double vector[3];
    int result;
    double angles[2];
  } cases[] = {
      {{0.0, -0.5, kHalfRoot3}, 1, {0.0, 30.0}},
      {{0.0, 0.0, 1.0}, 1, {0.0, 0.0}},
      {{0.0, 0.5, -kHalfRoot3}, 0, {0.0, 0.0}},  // A 150 or -150, beyond the travel
      {{1.0, 0.0, 0.0}, 1, {-90.0, -90.0}},  // a tie keeps the first
  };
  for (const Case& c : cases) {
    double angles[2];
    EXPECT_EQ(tool_vector_to_rotary_angles_for_interpreter(c.vector, angles), c.result);
    EXPECT_EQ(angles[0], c.angles[0]);
    EXPECT_NEAR(angles[1], c.angles[1], 1e-12);
  }
}

// The writer below is a lambda without captures, so the text has to live in static storage that
// both it and the test can reach.
std::string& warning_text() {
  static std::string text;
  return text;
}

TEST_F(InverseKinematicsTest, LongMoveWarningWhenOneOfTwoSolutionsDropsOut) {
  load(kSolvableMachines[0]);
  install_rotary_move_warning_writer([](double p1, double p2, double n1, double n2) {
    // The last angle is rounded because it is computed: a value just below 30 would be cut to 29
    // by a plain conversion.
    warning_text() = std::to_string(int(p1)) + " " + std::to_string(int(p2)) + " " + std::to_string(int(n1)) + " " +
                     std::to_string(int(std::lround(n2)));
  });
  warning_text().clear();
  g_nc_move.motion_type = kMotionLinear;
  // The warning is tested with a linear move, this tool centre point mode and a real cutting run.
  // The idle pass of the loop makes the same two solver calls and must stay silent.
  g_nc_modal_state.tcp_mode = 2;
  const double vector[3] = {0.0, -0.5, kHalfRoot3};
  const int32_t stroke_on[2] = {1, 1};
  const double range_c[2] = {-360.0, 360.0}, wide_a[2] = {-110.0, 110.0}, narrow_a[2] = {0.0, 40.0};
  const double start[2] = {0.0, 0.0}, far[2] = {170.0, 0.0};
  double angles[2];
  for (int32_t run_mode : {kRunModeIdle, kRunModeRealCut}) {
    g_simulation_run_state.run_mode.store(run_mode);
    // The order of the two calls matters: the first leaves a count of two in the solver memory,
    // and the second, with A limited to 0..40, finds just A 30. C must then go from 170 to 0,
    // which is the long move reported as "170 0 0 30".
    ASSERT_EQ(tool_vector_to_rotary_angles(vector, start, stroke_on, range_c, wide_a, angles), 2);
    ASSERT_EQ(tool_vector_to_rotary_angles(vector, far, stroke_on, range_c, narrow_a, angles), 1);
    EXPECT_EQ(warning_text(), run_mode == kRunModeIdle ? "" : "170 0 0 30");
  }
}

TEST_F(InverseKinematicsTest, CentrePointInverseUsesTheCompensationLength) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> value(-90.0, 90.0);
  const int machines[] = {0, 4, 8};  // head, table, mix fixtures
  for (int c : machines) {
    SCOPED_TRACE(kSolvableMachines[c].name);
    load(kSolvableMachines[c]);
    int table = g_machine_definition.rotary_type == kRotaryTable;
    for (int n = 0; n < 10; n++) {
      double tip[3] = {value(random), value(random), value(random)}, angles[2] = {value(random), value(random)};
      double plain[3], centre[3];
      inverse_kinematics(tip, angles, plain);
      // HEAD and MIX: L in place of G; TABLE: G + L - S along d0.
      if (table) kinematics_machine_to_work(tip, angles, 7.5, 7.5, centre);
      else kinematics_machine_to_work(tip, angles, kGauge, 0.0, centre);
      for (int i = 0; i < 3; i++) EXPECT_NEAR(centre[i], plain[i], 1e-12);
    }
  }
}

}  // namespace
