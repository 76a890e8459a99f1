// The table frame conversion worked by hand at a quarter turn of a MIX
// machine's table and with a table axis moved.
#include <gtest/gtest.h>

#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "view/coordinate_frames.h"
#include "view/view_state.h"

namespace {

struct MachineGuard {
  ~MachineGuard() {
    reset_machine_definition();
    const double zero[5] = {0, 0, 0, 0, 0};
    set_machine_position(zero);
    g_rotary_angle_cache.rotary2_sin = 0.0;
    g_rotary_angle_cache.rotary2_cos = 1.0;
    g_view_state.fixed_table = 0;
    g_view_state.fixed_rotary_table = 0;
  }
};

TEST(TableFrame, AQuarterTurnOfAMixTableAndAMovedTableAxis) {
  MachineGuard guard;
  MachineDefinition& m = g_machine_definition;
  m.rotary_type = kRotaryMix;
  m.rotary2_axis = 2;
  m.rotary2_turned_axes[0] = 0;
  m.rotary2_turned_axes[1] = 1;
  m.table_position[0] = 10;  // the table turns about x = 10, y = 0
  m.table_moves_axis[1] = 1;
  const double position[5] = {5, 30, 7, 0, 90};
  set_machine_position(position);
  g_rotary_angle_cache.rotary2_sin = 1.0;
  g_rotary_angle_cache.rotary2_cos = 0.0;
  const double point[3] = {11, 0, 2};
  double out[3];
  // Turned by -90 degrees about (10, 0): (11, 0) -> (10, -1); then Y moves
  // the table by -30; X and Z move the head.
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], -31);
  EXPECT_EQ(out[2], 2);
  g_view_state.fixed_rotary_table = 1;
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[1], -30);
  g_view_state.fixed_table = 1;
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[1], 0);
}

}  // namespace
