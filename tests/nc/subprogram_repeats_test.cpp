// M98 P with an L call count under "RUN TYPE" MEMORY: the called program runs
// as many passes as L says, in either word order, nested calls return to
// the right place, and an L elsewhere keeps its meaning as a repeat count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

class SubprogramRepeatsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    g_controller_settings.memory_run = 1;
    install_nc_interpreter_hooks(&kCycleHooks);
  }

  // The X of every move's end, in order.
  static std::vector<double> x_ends(const std::vector<RecordedMove>& moves) {
    std::vector<double> ends;
    for (const RecordedMove& move : moves) ends.push_back(move.end[0]);
    return ends;
  }
};

// O1001 steps X by 1 per pass; the main program then moves Y to 5, which
// shows that the call returned to the block after the M98.
TEST_F(SubprogramRepeatsTest, TheLWordCountsThePasses) {
  struct Case {
    const char* call;
    std::vector<double> x_ends;  // the passes, then the Y move back in the main program
  } cases[] = {
      {"M98 P1001 L3", {1, 2, 3, 3}},
      {"M98 L3 P1001", {1, 2, 3, 3}},
      {"M98P1001L3", {1, 2, 3, 3}},
      {"M98 P1001", {1, 1}},
      {"M98 P1001 L1", {1, 1}},
      {"M98 P1001 L0", {0}},
      {"M98 P1001 (L5) L2", {1, 2, 2}},  // a comment holds no L word
      {"M98 P1001 L", {1, 1}},           // an L without a number is no word
  };
  for (const Case& c : cases) {
    reset_records();
    g_controller_settings.memory_run = 1;
    std::vector<RecordedMove> moves = run(std::string("O1\nG91 G01 F100.\n") + c.call +
                                          "\nY5.\nM30\nO1001\nX1.\nM99\n");
    EXPECT_EQ(g_nc_run_status.nc_error.load(), 0) << c.call;
    EXPECT_EQ(x_ends(moves), c.x_ends) << c.call;
    ASSERT_FALSE(moves.empty()) << c.call;
    EXPECT_DOUBLE_EQ(moves.back().end[1], 5.0) << c.call;
    EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished) << c.call;
    EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0) << c.call;
  }
}

// Every pass reads the program from its O line with the line numbers of the
// file, and the repeat count of the block after the call is its own.
TEST_F(SubprogramRepeatsTest, EveryPassCountsTheLinesOfTheFileAgain) {
  std::vector<RecordedMove> moves = run("O1\nG91 G01 F100.\nM98 P1001 L2\nY5.\nM30\nO1001\nX1.\nM99\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].block_counter, 7);
  EXPECT_EQ(moves[1].block_counter, 7);
  EXPECT_EQ(moves[0].line, "X1.\n");
  EXPECT_EQ(moves[1].line, "X1.\n");
  EXPECT_EQ(moves[2].line, "Y5.\n");
}

// O1001 runs three passes of X + 1 and, in each, two passes of O1002 (Y + 1);
// after each return the caller goes on with its own next block.
TEST_F(SubprogramRepeatsTest, NestedCallsWithRepeatsReturnToTheirCallers) {
  std::vector<RecordedMove> moves = run(
      "O1\nG91 G01 F100.\nM98 P1001 L3\nG90 Z-1.\nM30\n"
      "O1001\nX1.\nM98 P1002 L2\nM99\n"
      "O1002\nY1.\nM99\n");
  const double expected[][3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0},
                                {3, 4, 0}, {3, 5, 0}, {3, 6, 0}, {3, 6, -1}};
  ASSERT_EQ(moves.size(), std::size(expected));
  for (size_t k = 0; k < moves.size(); k++) {
    EXPECT_END(moves[k], expected[k][0], expected[k][1], expected[k][2]);
  }
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  EXPECT_EQ(g_nc_input_stack.call_depth.load(), 0);
}

// An L in a cycle block that is no call stays the cycle's repeat count: three
// holes 10 apart, then the call's two passes.
TEST_F(SubprogramRepeatsTest, ACycleBlockKeepsItsLRepeatCount) {
  std::vector<RecordedMove> moves = run(
      "O1\nG00 X0 Y0 Z10.\nG91 G98 G81 X10. Z-5. R-2. L3 F100.\nG80\nG01 Z1.\nM98 P1001 L2\nM30\n"
      "O1001\nX1.\nM99\n");
  std::vector<double> holes;
  for (const RecordedMove& move : moves) {
    if (move.type == kMotionLinear && move.end[2] == 3.0) holes.push_back(move.end[0]);
  }
  EXPECT_EQ(holes, (std::vector<double>{10, 20, 30}));
  ASSERT_GE(moves.size(), 2u);
  EXPECT_END(moves[moves.size() - 2], 31.0, 0.0, 11.0);
  EXPECT_END(moves.back(), 32.0, 0.0, 11.0);
}

}  // namespace
