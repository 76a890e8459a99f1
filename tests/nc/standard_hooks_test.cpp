// The standard hook record drives a program that needs every part of the
// interpreter behind the hooks at once: a canned cycle, cutter radius
// compensation and a NURBS block, each giving the moves worked out by hand.
#include <gtest/gtest.h>

#include "nc/config/offset_memory.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_standard_hooks.h"
#include "program_fixture.h"

namespace {

class StandardHooksTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fill_standard_nc_hooks(&hooks_);
    install_nc_interpreter_hooks(&hooks_);
    g_tool_offset_memory.d[1] = 5.0f;
    g_lookahead_snapshots = LookaheadSnapshots{};
  }
  void TearDown() override {
    install_nc_interpreter_hooks(nullptr);
    free_nurbs_buffers();
    ProgramTest::TearDown();
  }
  NcInterpreterHooks hooks_{};
};

TEST_F(StandardHooksTest, CycleCompensationAndNurbsInOneProgram) {
  std::vector<RecordedMove> moves = run(
      "G00 X0 Y0 Z10.\n"
      "G98 G81 X10. Y0 Z-5. R2. F100.\n"  // rapid over, rapid to R, feed down, rapid up
      "G80\n"
      "G01 X0 Y-20. Z0\n"
      "G41 D01 Y0\n"                      // start-up to (-5, 0)
      "Y20.\n"
      "G40 X0 Y30.\n"
      "G00 X0 Y0\n"
      // A quadratic B-spline of three points: one knot span from (0, 0) to (20, 0).
      "G6.2 P3 X0 Y0 R1. K0 F100.\n"
      "X10. Y10. R1. K0\n"
      "X20. Y0 R1. K0\n"
      "K1.\nK1.\nK1.\n"
      "G01 X30.\n");
  ASSERT_GE(moves.size(), 10u);
  // The cycle.
  EXPECT_EQ(moves[1].end[0], 10.0);
  EXPECT_EQ(moves[1].end[2], 10.0);
  EXPECT_EQ(moves[2].end[2], 2.0);
  EXPECT_EQ(moves[3].type, kMotionLinear);
  EXPECT_EQ(moves[3].end[2], -5.0);
  EXPECT_EQ(moves[4].end[2], 10.0);
  // The compensated side runs at X = -5.
  EXPECT_NEAR(moves[6].end[0], -5.0, 1e-5);
  EXPECT_NEAR(moves[6].end[1], 0.0, 1e-5);
  EXPECT_NEAR(moves[7].end[0], -5.0, 1e-5);
  EXPECT_NEAR(moves[7].end[1], 20.0, 1e-5);
  // The NURBS block ends on its last control point; the line after it goes on from there.
  const RecordedMove& last = moves.back();
  EXPECT_EQ(last.type, kMotionLinear);
  EXPECT_EQ(last.end[0], 30.0);
  EXPECT_NEAR(last.start[0], 20.0, 1e-12);
  EXPECT_NEAR(last.start[1], 0.0, 1e-12);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
}

}  // namespace
