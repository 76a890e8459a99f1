// Tests of the length offset from the tool base point and of the length
// offset vector.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/tool_length_geometry.h"
#include "tool_test_support.h"

namespace {

// Each test sets the machine globals first, brings a tool in through select_pot, and then calls
// the update function and reads g_nc_modal_state.
class ToolLengthTest : public ToolTest {
 protected:
  // Defines the pot by hand, because no table file is read here. The content has to be read before
  // select_tool_geometry, which makes the pot the current tool. A failed ASSERT leaves this helper
  // but not the calling test.
  void select_pot(int32_t pot, const std::string& content) {
    g_tool_table.shapes[pot].defined = 1;
    std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, pot, nullptr), 1);
    g_tool_table.current_pot.store(pot);
    ASSERT_EQ(select_tool_geometry(pot, 1.0), 1);
  }
};

TEST_F(ToolLengthTest, LengthByTheToolBasePoint) {
  struct Case {
    int32_t base_point;
    int32_t position;  // AUTO LENGTH POSITION
    const char* tool;
    double length;
  } cases[] = {
      {kToolBasePointBottom, 0, "BALL 10, 30 LENGTH 100", 0.0},
      {kToolBasePointBallCenter, 0, "BALL 10, 30 LENGTH 100", 5.0},
      {kToolBasePointBallCenter, 0, "FLAT 10, 30 LENGTH 100", 0.0},
      {kToolBasePointFCenter, 0, "BULL 10, 2, 30 LENGTH 100", 2.0},
      {kToolBasePointLengthTop, 0, "BALL 10, 30 LENGTH 100", 100.0},
      {kToolBasePointLengthTop, 1, "BALL 10, 30 LENGTH 100", 95.0},   // less the corner radius
      {kToolBasePointLengthTop, 1, "FLAT 10, 30 LENGTH 100", 100.0},  // balls only
      {kToolBasePointLengthTop, 2, "BULL 10, 2, 30 LENGTH 100", 98.0},
      {kToolBasePointArborTop, 0, "FLAT 10, 30 LENGTH 100 ARBOR 40, 30", 130.0 + 25.0},  // + holder offset
  };
  // The offset is set for all cases but counts in the arbor top case alone: 100 + 30 + 25 = 155,
  // while the length top case still expects 100.
  g_machine_definition.tool_holder_offset = 25.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    g_define_settings.tool_base_point = c.base_point;
    g_controller_settings.auto_length_position = c.position;
    select_pot(3, c.tool);
    // A wear value left over from before must be overwritten, so each case starts from a nonzero
    // one.
    g_tool_offset_memory.h_wear[3] = 9.0f;
    EXPECT_EQ(update_tool_base_point_offset(), 1);
    EXPECT_DOUBLE_EQ(g_nc_modal_state.length, c.length);
    EXPECT_DOUBLE_EQ(g_nc_modal_state.pending_length, c.length);
    EXPECT_EQ(g_nc_modal_state.h_number, 3);
    EXPECT_FLOAT_EQ(g_tool_offset_memory.h_wear[3], 0.0f);
  }
}

// The delta goes to the wear entry and the tool's own length to h; the length in force is their
// sum, 100 - 0.5 = 99.5.
TEST_F(ToolLengthTest, BottomPositionTakesTheToolCallDelta) {
  g_define_settings.tool_base_point = kToolBasePointLengthTop;
  g_controller_settings.auto_length_position = 0;
  g_nc_modal_state.tool_call_length_delta = -0.5;
  select_pot(2, "FLAT 10, 30 LENGTH 100");
  EXPECT_EQ(update_tool_base_point_offset(), 1);
  EXPECT_FLOAT_EQ(g_tool_offset_memory.h[2], 100.0f);
  EXPECT_FLOAT_EQ(g_tool_offset_memory.h_wear[2], -0.5f);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length, 99.5);
}

TEST_F(ToolLengthTest, PotBeyondTheOffsetMemorySetsOnlyTheLength) {
  g_define_settings.max_magazine = 1200;
  // The table must be allocated again after max_magazine is raised, since select_pot indexes
  // shapes[1100].
  ASSERT_EQ(alloc_tool_table(), 1);
  g_define_settings.tool_base_point = kToolBasePointLengthTop;
  select_pot(1100, "FLAT 10, 30 LENGTH 80");
  // A value unlike the pot number shows that the H number is left alone when the function returns
  // 0, although the length is still set.
  g_nc_modal_state.h_number = 7;
  EXPECT_EQ(update_tool_base_point_offset(), 0);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length, 80.0);
  EXPECT_EQ(g_nc_modal_state.h_number, 7);
}

// With the vector in use the length turns in the XZ plane as (L sin a, 0, L cos a): at 30 degrees
// 120 gives 60 and 103.92.
TEST_F(ToolLengthTest, LengthOffsetVector) {
  g_nc_modal_state.length = 120.0;
  struct Case {
    int32_t mazak, lathe, vector_flag;
    double angle;
    double expected[3];
  } cases[] = {
      {0, 1, 0, 90, {120, 0, 0}},
      {0, 1, 0, 0, {0, 0, 120}},
      {0, 1, 0, -90, {-120, 0, 0}},
      {0, 0, 0, 30, {60, 0, 120 * 0.86602540378443865}},
      {1, 0, 0, 90, {0, 0, 120}},  // MAZAK without the vector flag keeps the length on Z
      {1, 0, 1, 90, {120, 0, 0}},
      {1, 1, 0, 90, {120, 0, 0}},
  };
  for (const Case& c : cases) {
    g_controller_settings.mazak_dialect = c.mazak;
    g_controller_settings.lathe_machine = c.lathe;
    g_nc_modal_state.vector_length_flag = c.vector_flag;
    update_length_offset_vector(c.angle);
    // The tolerance is needed because the cosine of 90 degrees is not exactly 0 in floating point.
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_NEAR(g_nc_modal_state.length_offset_vector[axis], c.expected[axis], 1e-12) << c.angle << " " << axis;
    }
  }
}

}  // namespace
