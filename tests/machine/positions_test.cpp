// Tests of the rotary angle helpers and the stroke check.
#include <gtest/gtest.h>

#include <cmath>

#include "machine/positions.h"
#include "machine_test_support.h"

namespace {

using PositionsTest = MachineTest;

constexpr double kPi = 3.141592653589793;
double rad(double degrees) { return degrees * kPi / 180.0; }

// The outputs are compared with EXPECT_EQ, not a tolerance. A plain cosine of pi / 2 in doubles is
// about 6e-17 and not 0, so quarter turns need exact values of their own, also for negative angles
// and full turns.
TEST_F(PositionsTest, RotarySineAndCosineAreExactAtQuarterTurns) {
  struct Case {
    double angle, direction, sin, cos;
  };
  const Case cases[] = {
      {0, 1, 0, 1},     {360, -1, 0, 1},  {-360, 1, 0, 1}, {180, 1, 0, -1}, {-180, -1, 0, -1},
      {90, 1, 1, 0},    {90, -1, -1, 0},  {-270, 1, 1, 0}, {-90, 1, -1, 0}, {270, 1, -1, 0},
      {270, -1, 1, 0},  {-270, -1, -1, 0},
  };
  for (const Case& c : cases) {
    // Start values that no sine or cosine can take, so an output left unwritten fails the case.
    double s = 9, co = 9;
    rotary_angle_sin_cos(c.angle, c.direction, &s, &co);
    EXPECT_EQ(s, c.sin) << c.angle << " " << c.direction;
    EXPECT_EQ(co, c.cos) << c.angle << " " << c.direction;
  }
  // Away from quarter turns the direction multiplies the angle before the sine: 30 with direction
  // -1 is -30 degrees. The match is to the last bit, so even a different rounding order in the
  // conversion can fail here.
  double s, co;
  rotary_angle_sin_cos(30, -1, &s, &co);
  EXPECT_EQ(s, std::sin(-30 * kPi / 180));
  EXPECT_EQ(co, std::cos(-30 * kPi / 180));
}

TEST_F(PositionsTest, ShortestDifference) {
  struct Case {
    double a, b;
    int32_t heidenhain, incremental;
    double expected;
  };
  // The result runs from a to b: 350 to 10 is 20, but the plain -340 in incremental mode. At
  // exactly half a turn both ways are equally short and the sign depends on the dialect: 370 to
  // 190 counts as 10 to 190, giving 180, while with heidenhain_dialect set it gives -180.
  const Case cases[] = {
      {350, 10, 0, 0, 20},    {10, 350, 0, 0, -20},   {0, 180, 0, 0, 180},    {180, 0, 0, 0, -180},
      {350, 10, 0, 1, -340},  {-360, 0, 0, 0, 0},     {370, 190, 0, 0, 180},  {370, 190, 1, 0, -180},
      {190, 370, 0, 0, -180}, {190, 370, 1, 0, 180},  {-170, 10, 0, 0, -180}, {-170, 10, 1, 0, -180},
      {720, 45, 0, 0, 45},    {-90, 90, 0, 0, -180},
  };
  for (const Case& c : cases) {
    // The function takes only the two angles and reads both modes from these globals, so each case
    // sets both.
    g_controller_settings.heidenhain_dialect = c.heidenhain;
    g_nc_modal_state.incremental_mode = c.incremental;
    EXPECT_EQ(rotary_angle_difference(c.a, c.b), c.expected) << c.a << " to " << c.b;
  }
}

TEST_F(PositionsTest, WrapIntoAWindow) {
  struct Case {
    double angle, lo, hi, expected;
  };
  // Whole turns are added or taken off, 725 losing two to give 5. The result may still miss a
  // window narrower than a turn: 400 passes 40, above 10, and stops at -320. An angle as far off
  // as -1e9 comes back unchanged.
  const Case cases[] = {
      {-30, 0, 360, 330}, {725, -180, 180, 5}, {90, 0, 360, 90}, {400, 0, 10, -320}, {-1e9, 0, 360, -1e9},
  };
  for (const Case& c : cases) {
    double angle = c.angle;
    EXPECT_EQ(wrap_degrees_into(&angle, c.lo, c.hi), c.expected) << c.angle;
    EXPECT_EQ(angle, c.expected) << c.angle;
  }
  // Taking turns off infinity never brings it nearer, so it must come back as it is instead of
  // looping.
  double infinite = INFINITY;
  EXPECT_EQ(wrap_degrees_into(&infinite, 0, 360), INFINITY);
}

TEST_F(PositionsTest, UnwrapNextToThePreviousAngleAndIntoTravel) {
  struct Case {
    double previous, candidate;
    int32_t limited;
    double min, max;
    int result;
    double expected;  // degrees
  };
  // Without limits the candidate moves to within half a turn of the previous angle: 10 after 350
  // becomes 370. Limits of -180 to 180 bring it back to 10; with 0 to 5 no turn fits, so the
  // result is 0 and the angle stays 10.
  const Case cases[] = {
      {350, 10, 0, 0, 0, 1, 370},
      {350, 10, 1, -180, 180, 1, 10},
      {350, 10, 1, 0, 5, 0, 10},
      {-350, -10, 0, 0, 0, 1, -370},
      {720, 0, 0, 0, 0, 1, 720},
  };
  for (const Case& c : cases) {
    // The angle goes in and out in radians, while the previous angle and the limits are in
    // degrees.
    double angle = rad(c.candidate);
    EXPECT_EQ(rotary_angle_unwrap(c.previous, c.limited, c.min, c.max, &angle), c.result) << c.previous;
    EXPECT_NEAR(angle * 180 / kPi, c.expected, 1e-9) << c.previous << " " << c.candidate;
  }
  double half_turn = kPi;  // exactly pi away: kept
  EXPECT_EQ(rotary_angle_unwrap(0, 0, 0, 0, &half_turn), 1);
  EXPECT_EQ(half_turn, kPi);
  // At this size a turn is lost in rounding, so the call must refuse and leave the value alone.
  double huge = 1e300;
  EXPECT_EQ(rotary_angle_unwrap(0, 0, 0, 0, &huge), 0);
  EXPECT_EQ(huge, 1e300);
}

TEST_F(PositionsTest, SequenceSignRestrictsTiltingAxesOnly) {
  g_machine_definition.rotary1_axis = 0;  // A
  g_machine_definition.rotary2_axis = 2;  // C
  struct Case {
    int32_t sign;
    double a, c;
    int allowed;
  };
  // Zero passes under either sign, but -0.001 already fails under sign 1. The C angle of -90
  // passes there because C does not tilt.
  const Case cases[] = {
      {0, -30, -90, 1}, {1, -0.001, 0, 0}, {1, 0, -90, 1}, {1, 30, 0, 1},
      {-1, 30, 0, 0},   {-1, -30, 90, 1},  {-1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    g_tilted_plane_state.sequence_sign = c.sign;
    EXPECT_EQ(rotary_sign_allowed(c.a, c.c), c.allowed) << c.sign << " " << c.a << " " << c.c;
  }
}

TEST_F(PositionsTest, WithinTravelShiftsOneTurnAtMost) {
  MachineDefinition& m = g_machine_definition;
  m.stroke_on[kRotary1Index] = 1;
  m.stroke_range[kRotary1Index][0] = 0;
  m.stroke_range[kRotary1Index][1] = 360;
  double a = rad(-90), c = rad(500);
  EXPECT_EQ(rotary_within_travel(&a, &c), 1);  // rotary 2 is not checked
  EXPECT_NEAR(a, rad(270), 1e-12);
  EXPECT_EQ(c, rad(500));
  // One turn up gives -40, still below 0; a second would reach 320 but is not tried.
  a = rad(-400);
  EXPECT_EQ(rotary_within_travel(&a, &c), 0);
  m.stroke_range[kRotary1Index][0] = 10;
  a = 0.0;
  EXPECT_EQ(rotary_within_travel(&a, &c), 0);
  EXPECT_EQ(a, 0.0);
}

TEST_F(PositionsTest, OverStrokeReportsTheFirstAxisBeyondItsLimitsAndItsLetter) {
  MachineDefinition& m = g_machine_definition;
  for (int axis : {0, kRotary2Index}) {
    m.stroke_on[axis] = 1;
    m.stroke_range[axis][0] = -500;
    m.stroke_range[axis][1] = 500;
  }
  g_controller_settings.char_letters[0] = 'X';
  g_controller_settings.rotary_letters[1] = 'C';
  // Only X and rotary 2 have their stroke check on, so the two 9999 values must not be reported.
  double position[5] = {500 + 0.00001, 0, 9999, 9999, -500 - 0.00001};
  EXPECT_EQ(find_axis_over_stroke(position), -1);  // within 1e-5; Z and rotary 1 unchecked
  EXPECT_EQ(g_over_stroke_axis_letter.load(), ' ');
  position[4] = -500.001;
  EXPECT_EQ(find_axis_over_stroke(position), 4);
  EXPECT_EQ(g_over_stroke_axis_letter.load(), 'C');
  // Both X and rotary 2 are now beyond their limits, and the lower index wins.
  position[0] = 500.001;
  EXPECT_EQ(find_axis_over_stroke(position), 0);
  EXPECT_EQ(g_over_stroke_axis_letter.load(), 'X');
  // A pass without a finding leaves the last letter standing, so the letter means something only
  // when the result is not -1.
  position[0] = 0;
  position[4] = 0;
  EXPECT_EQ(find_axis_over_stroke(position), -1);
  EXPECT_EQ(g_over_stroke_axis_letter.load(), 'X');  // unchanged
}

TEST_F(PositionsTest, WorkOffsetsAndTheAngleCache) {
  const double origin[5] = {1, 2, 3, 4, 5};
  for (int i = 0; i < 5; i++) g_program_origin.axes[i] = origin[i];
  double p[5] = {10, 20, 30, 40, 50}, q[5];
  add_work_offsets(p, q);
  EXPECT_EQ(q[4], 55.0);
  // Input and output are the same array here, so the subtraction must work in place.
  subtract_work_offsets(q, q);
  for (int i = 0; i < 5; i++) EXPECT_EQ(q[i], p[i]);

  g_controller_settings.rotary_direction[1] = -1;
  const double machine[5] = {0, 0, 0, 90, 90};
  // The refresh takes no arguments and works from the stored machine position, so the position has
  // to be set first. Direction -1 turns rotary 2's 90 into -90, hence the sine of -1.
  set_machine_position(machine);
  refresh_rotary_angle_cache();
  double s1, c1, s2, c2;
  get_rotary_angle_cache(&s1, &c1, &s2, &c2);
  EXPECT_EQ(s1, 1.0);
  EXPECT_EQ(c1, 0.0);
  EXPECT_EQ(s2, -1.0);
  EXPECT_EQ(c2, 0.0);
}

}  // namespace
