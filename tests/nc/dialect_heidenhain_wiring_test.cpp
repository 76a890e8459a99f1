// HEIDENHAIN cycles 200 and 203 with their Q parameters and RL with the
// TOOL CALL DR value, run through the consumer protocol with the standard
// hook record (dialect statements, canned cycles, cutter radius
// compensation) installed. Every expected row is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_standard_hooks.h"
#include "program_fixture.h"

namespace {

class HeidenhainWiringTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ControllerSettings& s = g_controller_settings;
    s.product_code = kProductHeidenhain;
    s.fanuc_dialect = 0;
    s.heidenhain_dialect = 1;
    s.tcl_coordinate = 1;
    s.eor = ' ';
    s.decimal_point_mode = kDecimalPointNormal;
    fill_standard_nc_hooks(&hooks);
    install_nc_interpreter_hooks(&hooks);
  }

  NcInterpreterHooks hooks{};
};

struct Row {
  int32_t type;
  double z;
};

TEST_F(HeidenhainWiringTest, Cycles200And203PeckByTheirQParameters) {
  struct Case {
    const char* program;
    std::vector<Row> rows;  // after the positioning block's first row
  };
  // 200: R level Q203 + Q200 = 2, bottom Q203 + Q201 = -20, return level
  // Q203 + Q204 = 50, peck Q202 = 5, re-approach Q200 = 2.
  // 203: R level 0, bottom -7, return level 9, peck 3, re-approach 1.
  const Case cases[] = {
      {"L X+0 Y+0 Z+100 FMAX\nCYCL DEF 200 DRILLING\nQ200=2\nQ201=-20\nQ206=150\nQ202=5\nQ203=+0\n"
       "Q204=50\nL X+10 Y+20 FMAX M99\n",
       {{0, 100}, {0, 2}, {1, -5}, {0, 2}, {0, -3}, {1, -10}, {0, 2}, {0, -8}, {1, -15},
        {0, 2}, {0, -13}, {1, -20}, {0, 50}}},
      {"L X+10 Y+20 Z+20 FMAX\nCYCL DEF 203 UNIVERSAL DRILLING\nQ200=1\nQ201=-6\nQ206=80\nQ202=3\n"
       "Q203=-1\nQ204=10\nCYCL CALL\n",
       {{0, 0}, {1, -4}, {0, 0}, {0, -3}, {1, -7}, {0, 9}}},
  };
  for (const Case& c : cases) {
    std::vector<RecordedMove> moves = run(c.program);
    ASSERT_EQ(moves.size(), c.rows.size() + 1) << c.program;
    for (size_t k = 0; k < c.rows.size(); k++) {
      const RecordedMove& move = moves[k + 1];
      EXPECT_EQ(move.type, c.rows[k].type) << c.program << k;
      EXPECT_EQ(move.end[0], 10.0) << c.program << k;
      EXPECT_EQ(move.end[1], 20.0) << c.program << k;
      EXPECT_EQ(move.end[2], c.rows[k].z) << c.program << k;
    }
    EXPECT_EQ(g_nc_scan_state.g83_d_value, static_cast<float>(g_nc_modal_state.q_parameters[200])) << c.program;
    EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f) << c.program;
    EXPECT_EQ(g_controller_settings.g73_d_value, 1.0f) << c.program;
  }
}

TEST_F(HeidenhainWiringTest, RadiusLeftUsesTheToolCallDelta) {
  g_current_tool.shape.diameter = 10.0f;
  g_tool_table.current_pot = 1;
  std::vector<RecordedMove> moves = run(
      "TOOL CALL 1 Z S1000 DR+1\n"
      "L X+0 Y-20 Z+0 FMAX\n"
      "L X+0 Y+0 RL F100\n"
      "L X+20 Y+0\n"
      "L X+20 Y+20\n"
      "L X+40 Y+40 R0\n");
  // Radius 5 + 1 = 6 on the left: the line Y 0 runs at Y 6, the line X 20 at
  // X 14; their corner is (14, 6).
  bool corner = false;
  for (const RecordedMove& move : moves) corner = corner || (move.end[0] == 14.0 && move.end[1] == 6.0);
  EXPECT_TRUE(corner);
  ASSERT_FALSE(moves.empty());
  EXPECT_END(moves.back(), 40.0, 40.0, 0.0);
  EXPECT_EQ(g_nc_modal_state.compensation_state, 0);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
}

}  // namespace
