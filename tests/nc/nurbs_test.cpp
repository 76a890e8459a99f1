// NURBS blocks run through the interpreter: the point list read from the
// G6.2 and G132 lines, the basis and the rational points, span and curve
// lengths, the split per knot span, a full circle as a rational quadratic
// curve, and the capacities of the curve. Expected values come from
// constructions whose answer is known (Bernstein polynomials, straight
// spans, the circle).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "nc/nc_nurbs_curve.h"
#include "nc/nc_nurbs_reader.h"
#include "program_fixture.h"

namespace {

class NurbsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    hooks_.read_nc_point_list = read_nc_point_list;
    install_nc_interpreter_hooks(&hooks_);
  }

  void TearDown() override {
    free_nurbs_buffers();
    ProgramTest::TearDown();
  }

  NcInterpreterHooks hooks_ = {};
};

// A program line per entry, joined with line feeds.
std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const std::string& line : text) joined += line + "\n";
  return joined;
}

TEST_F(NurbsTest, PointListIsReadRowByRowAndTheBlockEndsAtTheLastPoint) {
  std::vector<RecordedMove> moves = run(lines({
      "G90 G01 X1. Y2. Z3. F50.",
      "G6.2 P3 X0 Y0 R1. K0 F200.",
      "X10. R2. K0",     // no Y: the previous row's
      "Y10. K0",         // no R: weight 1
      "X20. Y5. R.5 K.5",
      "Z-2. K1.",
      "K1.",             // no point: the points end at row 5
      "K1.",
      "K1.",             // the eighth knot completes the curve
      "G01 X30.",
      "M30",
  }));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_EQ(moves.size(), 3u);
  const NurbsBuffers& b = g_nurbs_buffers;
  EXPECT_EQ(b.order, 3);
  EXPECT_EQ(b.point_count, 5);
  EXPECT_EQ(b.knot_count, 8);
  const double points[5][3] = {{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {20, 5, 3}, {20, 5, -2}};
  const double weights[5] = {1, 2, 1, 0.5, 1};
  const double knots[8] = {0, 0, 0, 0.5, 1, 1, 1, 1};
  for (int i = 0; i < 5; i++) {
    for (int axis = 0; axis < 3; axis++) EXPECT_EQ(b.control_points[i][axis], points[i][axis]) << i;
    EXPECT_EQ(b.weights[i], weights[i]) << i;
  }
  for (int i = 0; i < 8; i++) EXPECT_EQ(b.knots[i], knots[i]) << i;
  const RecordedMove& curve = moves[1];
  EXPECT_EQ(curve.type, kMotionPointList);
  EXPECT_EQ(curve.feed, 200.0);
  EXPECT_END(curve, 20.0, 5.0, -2.0);
  EXPECT_EQ(curve.start[0], 1.0);  // the curve starts where the previous block ended
  EXPECT_EQ(curve.start[2], 3.0);
  // The line after the curve is an ordinary block again.
  EXPECT_EQ(moves[2].type, kMotionLinear);
  EXPECT_END(moves[2], 30.0, 5.0, -2.0);
}

TEST_F(NurbsTest, IncrementalPointsScaledPointsAndTheG132Form) {
  // G91: every coordinate adds to the last commanded one.
  run(lines({"G91 G6.2 P2 X1. Y1. K0 F100.", "X2. K0", "Y-4. (X9.) K1.", "K2.", "K2.", "M30"}));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_EQ(g_nurbs_buffers.point_count, 3);
  const double incremental[3][2] = {{1, 1}, {3, 1}, {3, -3}};  // the comment's X is not read
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(g_nurbs_buffers.control_points[i][0], incremental[i][0]) << i;
    EXPECT_EQ(g_nurbs_buffers.control_points[i][1], incremental[i][1]) << i;
  }
  // G132 outside OSP takes its knots from Q; K is then not a knot. Numbers
  // without a point are in input increments, scaled about the centre.
  double origin[kAxisCount] = {};
  set_program_position(origin);
  run(lines({"G90 G51 X1. Y0 Z0 P2.", "G132 P2 X2000 Q0 K5.", "X3. Q0", "Q1.", "Q1.", "M30"}));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_EQ(g_nurbs_buffers.point_count, 2);
  EXPECT_EQ(g_nurbs_buffers.control_points[0][0], 3.0);  // (2 - 1) x 2 + 1
  EXPECT_EQ(g_nurbs_buffers.control_points[1][0], 5.0);
  EXPECT_EQ(g_nurbs_buffers.knots[0], 0.0);
  EXPECT_EQ(g_nurbs_buffers.knots[3], 1.0);
}

TEST_F(NurbsTest, BasisIsTheBernsteinBasisOnClampedKnotsAndSumsToOne) {
  // Order 3 on 0 0 0 1 1 1: (1 - u)^2, 2 u (1 - u), u^2; the 0/0 terms of
  // the repeated knots vanish.
  const double knots[6] = {0, 0, 0, 1, 1, 1};
  for (double u : {0.0, 0.25, 0.5, 1.0}) {
    double basis[3];
    ASSERT_EQ(compute_bspline_basis(3, 3, knots, 2, u, basis), 1);
    EXPECT_DOUBLE_EQ(basis[0], (1 - u) * (1 - u)) << u;
    EXPECT_DOUBLE_EQ(basis[1], 2 * u * (1 - u)) << u;
    EXPECT_DOUBLE_EQ(basis[2], u * u) << u;
  }
  // Uniform cubic knots: every span's basis sums to 1.
  const double uniform[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int32_t span = 3; span <= 5; span++) {
    double basis[4];
    ASSERT_EQ(compute_bspline_basis(4, 6, uniform, span, span + 0.3, basis), 1);
    EXPECT_NEAR(basis[0] + basis[1] + basis[2] + basis[3], 1.0, 1e-15) << span;
  }
  double basis[kNurbsMaxOrder + 1];
  EXPECT_EQ(compute_bspline_basis(17, 20, uniform, 16, 0.5, basis), kNurbsBadArgument);
  EXPECT_EQ(compute_bspline_basis(4, 6, uniform, 2, 0.5, basis), kNurbsBadArgument);  // below order - 1
  EXPECT_EQ(compute_bspline_basis(4, 6, uniform, 6, 0.5, basis), kNurbsBadArgument);  // past the last point
}

// Order 2 makes every span a straight segment between two control points,
// so the span lengths and the curve length are exact.
TEST_F(NurbsTest, StraightSpansMeasureExactlyAndEmptySpansAreSkipped) {
  run(lines({"G6.2 P2 X0 Y0 K0 F100.", "X3. Y4. K0", "X3. Y4. K1.", "X3. Y14. K1.", "X9. Y6. K2.", "K3.", "K3.",
             "M30"}));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_EQ(g_nurbs_buffers.point_count, 5);
  ASSERT_EQ(g_nurbs_buffers.knot_count, 7);
  EXPECT_EQ(first_nurbs_span(), 1);
  EXPECT_EQ(last_nurbs_span(), 4);
  // Knots 0 0 1 1 2 3 3: span 1 runs P0-P1 (5), span 2 is empty (the curve
  // jumps to P2), span 3 runs P2-P3 (10), span 4 P3-P4 (10).
  const double lengths[5] = {0, 5, 0, 10, 10};
  for (int32_t span = 1; span <= 4; span++) {
    EXPECT_NEAR(measure_nurbs_span(span), lengths[span], 1e-12) << span;
    EXPECT_EQ(nurbs_span_is_open(span), span != 2) << span;
  }
  EXPECT_NEAR(measure_nurbs_length(), 25.0, 1e-12);
  EXPECT_EQ(measure_nurbs_span(0), 0.0);
  EXPECT_EQ(measure_nurbs_span(5), 0.0);
}

TEST_F(NurbsTest, EachKnotSpanIsSplitByTheMovePitchAndEndsOnItsKnot) {
  run(lines({"G6.2 P2 X0 Y0 K0 F100.", "X3. Y4. K0", "X3. Y4. K1.", "X3. Y14. K1.", "X9. Y6. K2.", "K3.", "K3.",
             "M30"}));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  struct SpanSplit {
    int32_t span;
    double pitch;
    int32_t steps;
    double last[2];  // the span's end point
  };
  const SpanSplit cases[] = {
      // Pitches that do not divide the lengths: the measured length of a
      // straight span may differ from it in the last bit.
      {1, 1.2, 5, {3, 4}},   {1, 2.0, 3, {3, 4}},  {1, 10.0, 1, {3, 4}},  // at least one step
      {2, 1.0, 0, {0, 0}},                                                // empty: no step
      {3, 3.0, 4, {3, 14}},  {4, 4.5, 3, {9, 6}},
  };
  for (const SpanSplit& c : cases) {
    int32_t steps = nurbs_span_step_count(c.span, c.pitch);
    EXPECT_EQ(steps, c.steps) << c.span << " " << c.pitch;
    if (steps == 0) continue;
    double point[3] = {};
    ASSERT_EQ(nurbs_span_step_point(c.span, steps, steps, point), 1);
    EXPECT_EQ(point[0], c.last[0]) << c.span;
    EXPECT_EQ(point[1], c.last[1]) << c.span;
  }
  // The steps of span 4 (from (3, 14) to (9, 6)) are equally spaced.
  for (int32_t step = 1; step <= 4; step++) {
    double point[3];
    ASSERT_EQ(nurbs_span_step_point(4, step, 4, point), 1);
    EXPECT_NEAR(point[0], 3.0 + 1.5 * step, 1e-12);
    EXPECT_NEAR(point[1], 14.0 - 2.0 * step, 1e-12);
  }
  double point[3];
  EXPECT_EQ(nurbs_span_step_point(2, 1, 1, point), kNurbsBadArgument);
  EXPECT_EQ(nurbs_span_step_point(4, 5, 4, point), kNurbsBadArgument);
  EXPECT_EQ(nurbs_span_step_count(1, 0.0), kNurbsBadPitch);
  EXPECT_EQ(nurbs_span_step_count(1, 1e-300), kNurbsBadPitch);  // too many steps
}

TEST_F(NurbsTest, FullCircleAsRationalQuadraticLiesOnTheCircle) {
  // Radius 10 about (5, -3): nine control points on the square around it,
  // the corners weighted sqrt(2) / 2, knots 0 0 0 1/4 1/4 1/2 1/2 3/4 3/4 1 1 1.
  const double square[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  const char* knots[12] = {"0", "0", "0", ".25", ".25", ".5", ".5", ".75", ".75", "1.", "1.", "1."};
  std::vector<std::string> text;
  for (int i = 0; i < 9; i++) {
    std::string line = i == 0 ? "G6.2 P3 F100. " : "";
    line += "X" + std::to_string(5 + 10 * static_cast<int>(square[i][0])) + ". Y" +
            std::to_string(-3 + 10 * static_cast<int>(square[i][1])) + ". ";
    line += i % 2 ? "R0.70710678118654757 " : "R1. ";
    text.push_back(line + "K" + knots[i]);
  }
  for (int i = 9; i < 12; i++) text.push_back(std::string("K") + knots[i]);
  text.push_back("M30");
  run(lines(text));
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_EQ(g_nurbs_buffers.point_count, 9);
  ASSERT_EQ(g_nurbs_buffers.knot_count, 12);
  int points = 0;
  for (int32_t span = first_nurbs_span(); span <= last_nurbs_span(); span++) {
    int32_t steps = nurbs_span_step_count(span, 0.05);
    for (int32_t step = 1; step <= steps; step++) {
      double point[3] = {};
      ASSERT_EQ(nurbs_span_step_point(span, step, steps, point), 1);
      EXPECT_NEAR(std::hypot(point[0] - 5.0, point[1] + 3.0), 10.0, 1e-12) << span << " " << step;
      EXPECT_EQ(point[2], 0.0);
      points++;
    }
  }
  // Four quarter spans of about 15.7 each; the chords stay just inside the
  // circle.
  EXPECT_GT(points, 4 * 300);
  double length = measure_nurbs_length();
  EXPECT_LT(length, 20.0 * M_PI);
  EXPECT_GT(length, 20.0 * M_PI * 0.995);
}

std::string point_rows(int count, const std::string& head) {
  std::string text = head;
  for (int i = 1; i < count; i++) text += "X" + std::to_string(i) + ". K0\n";
  return text;
}

std::string knot_rows(int count) {
  std::string text;
  for (int i = 0; i < count; i++) text += "K1.\n";
  return text;
}

TEST_F(NurbsTest, CapacitiesAreCheckedAndStopTheRunWithAnNcError) {
  struct CapacityCase {
    const char* what;
    std::string program;
    int32_t error;
    int32_t points;
    int32_t knots;
  };
  const CapacityCase cases[] = {
      {"1000 points of order 10 fill the knots", point_rows(1000, "G6.2 P10 X0 K0 F100.\n") + knot_rows(10), 0,
       1000, 1010},
      {"1000 points of order 11 need 1011 knots", point_rows(1000, "G6.2 P11 X0 K0 F100.\n") + knot_rows(11),
       kNcErrorNurbsCapacity, 0, 0},
      {"1001 points", point_rows(1001, "G6.2 P4 X0 K0 F100.\n") + knot_rows(4), kNcErrorNurbsCapacity, 0, 0},
      {"order 16", point_rows(16, "G6.2 P16 X0 K0 F100.\n") + knot_rows(16), 0, 16, 32},
      {"order 17", point_rows(17, "G6.2 P17 X0 K0 F100.\n") + knot_rows(17), kNcErrorNurbsCapacity, 0, 0},
      {"order 0", point_rows(3, "G6.2 P0 X0 K0 F100.\n") + knot_rows(3), kNcErrorNurbsCapacity, 0, 0},
      {"order -2147483648", point_rows(3, "G6.2 P-2147483648 X0 K0 F100.\n") + knot_rows(3), kNcErrorNurbsCapacity,
       0, 0},
  };
  for (const CapacityCase& c : cases) {
    clear_nc_run_status();
    std::vector<RecordedMove> moves = run(c.program + "G01 X-5.\nM30\n");
    EXPECT_EQ(g_nc_run_status.nc_error.load(), c.error) << c.what;
    EXPECT_EQ(g_nurbs_buffers.point_count, c.points) << c.what;
    EXPECT_EQ(g_nurbs_buffers.knot_count, c.knots) << c.what;
    // A refused order is never kept for a later element to replay.
    if (c.error != 0) {
      EXPECT_EQ(g_nurbs_buffers.order, kNurbsDefaultOrder) << c.what;
    }
    // An error ends the run at the curve: the line after it never runs.
    bool reached_end = !moves.empty() && moves.back().end[0] == -5.0;
    EXPECT_EQ(reached_end, c.error == 0) << c.what;
  }
}

// A curve whose order no span can have has no spans, and walking them
// overflows nothing.
TEST_F(NurbsTest, AnOrderOutsideOneToSixteenHasNoSpans) {
  run("G6.2 P2 X0 K0 F100.\nX4. K0\nK1.\nK1.\n");
  ASSERT_EQ(last_nurbs_span(), 1);
  for (int32_t order : {0, -1, 17, INT32_MIN, INT32_MAX}) {
    g_nurbs_buffers.order = order;
    EXPECT_LT(last_nurbs_span(), first_nurbs_span()) << order;
    EXPECT_EQ(nurbs_span_is_open(first_nurbs_span()), 0) << order;
    EXPECT_EQ(measure_nurbs_length(), 0.0) << order;
  }
}

TEST_F(NurbsTest, CurveCutShortByTheEndOfTheProgramKeepsWhatWasRead) {
  // The points end, but the program ends before the knots are complete:
  // only the spans whose knots were read exist.
  run("G6.2 P2 X0 K0 F100.\nX4. K0\nX4. Y3. K1.\nK2.\n");
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_EQ(g_nurbs_buffers.point_count, 3);
  EXPECT_EQ(g_nurbs_buffers.knot_count, 4);
  EXPECT_NEAR(measure_nurbs_length(), 4.0, 1e-12);  // span 1 only; span 2 lacks its end knot
  EXPECT_EQ(last_nurbs_span(), 1);
  double end[3] = {-1, -1, -1};
  EXPECT_EQ(evaluate_nurbs_point(2, 3, g_nurbs_buffers.knots.get(), 2, 1.5, end), kNurbsBadArgument);
  EXPECT_EQ(end[0], -1.0);
  // Weights of 0 give no point (and no length) rather than a division by 0.
  run("G6.2 P2 X0 R0 K0 F100.\nX4. R0 K0\nK1.\nK1.\n");
  ASSERT_EQ(g_nurbs_buffers.point_count, 2);
  EXPECT_EQ(evaluate_nurbs_point(2, 2, g_nurbs_buffers.knots.get(), 1, 0.5, end), kNurbsZeroWeight);
  EXPECT_EQ(measure_nurbs_length(), 0.0);
  // Freed buffers evaluate nothing.
  free_nurbs_buffers();
  EXPECT_EQ(measure_nurbs_length(), 0.0);
  double point[3];
  const double knots[4] = {0, 0, 1, 1};
  EXPECT_EQ(evaluate_nurbs_point(2, 2, knots, 1, 0.5, point), kNurbsBadArgument);
}

}  // namespace
