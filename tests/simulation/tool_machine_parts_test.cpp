// Tests of the tool and holder check against machine parts: a stepped
// cylinder tool (cutting part radius 5 up to 30, holder radius 10 up to 60)
// and box-shaped parts, placed in poses whose hit or clearance by 0.01 is
// worked out by hand, on HEAD, TABLE and plain machines, with the basic
// models' free boxes and a table-moving axis, and the alarms the hits raise.
#include "simulation/tool_machine_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/logged_alarm_kinds.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "machine/part_mesh_test_support.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "interference_scene_fixture.h"
#include "simulation_test_support.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_model/geometry.h"

namespace {

constexpr double kOpen = 1e11;

PartMesh box_part(double x0, double y0, double z0, double x1, double y1, double z1) {
  const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
  return interference_scene::box_part(lo, hi);
}

using interference_scene::build_stepped_tool;

class ToolMachinePartsTest : public AlarmStateTest {
 protected:
  void SetUp() override {
    AlarmStateTest::SetUp();
    reset_machine_definition();
    g_machine_definition.rotary_type = kRotaryHead;
    reset_machine_part_models();
    build_stepped_tool();
    move_to(0, 0, 0, 0, 0);
  }
  void TearDown() override {
    reset_machine_part_models();
    reset_machine_definition();
    reset_tool_solid_mesh();
    move_to(0, 0, 0, 0, 0);
    AlarmStateTest::TearDown();
  }

  static void move_to(double x, double y, double z, double angle1, double angle2) {
    const double machine[5] = {x, y, z, angle1, angle2};
    set_machine_position(machine);
    refresh_rotary_angle_cache();
  }

  // The two calls of a step: the cutting part, then the holder.
  static void check_tool_and_holder(double x, double y, double z) {
    const ToolSolidMesh& m = g_tool_solid_mesh;
    const double tip[3] = {x, y, z};
    check_tool_rings_vs_machine_parts(0, m.tool_count, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
    check_tool_rings_vs_machine_parts(m.tool_count - 1, m.full_count, m.holder_box_min, m.holder_box_max,
                                      m.holder_box_corners, tip);
  }

  static void turn_on(int32_t code, int32_t mode = kStructurePairCheckStop) {
    g_check_modes.structure_pairs[code] = mode;
  }

  static int flag(int32_t code) { return g_alarm_flags.structure_pairs[code].load(); }
};

TEST_F(ToolMachinePartsTest, ToolAndHolderBesideAVice) {
  // The vice face x = 20; the cutting part reaches x + 5, the holder x + 10.
  g_machine_part_models.vice_meshes[0] = box_part(20, -20, -10, 40, 20, 100);
  turn_on(kToolVsVice);
  turn_on(kArborVsVice);
  struct Case {
    const char* name;
    double x;
    int tool, holder;
  } cases[] = {
      {"both clear, holder by 0.01", 9.99, 0, 0},
      {"holder 0.01 into the vice, tool clear by 0.01", 14.99, 0, 1},
      {"the bottom edge ends exactly on the face", 15, 1, 1},
      {"both into the vice", 15.01, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    check_tool_and_holder(c.x, 0, 0);
    EXPECT_EQ(flag(kToolVsVice), c.tool);
    EXPECT_EQ(flag(kArborVsVice), c.holder);
    EXPECT_EQ(any_interference_flag(), c.tool | c.holder);
  }
}

TEST_F(ToolMachinePartsTest, TurnedToolMeetsAViceBelowItsSide) {
  // HEAD machine, rotary 1 about X at 90: the tool axis +Z turns to -Y, so
  // the cutting part spans y -30..0 and the holder y -60..-30.
  turn_on(kToolVsVice);
  turn_on(kArborVsVice);
  struct Case {
    const char* name;
    double vice_max_y, angle1;
    int tool, holder;
  } cases[] = {
      {"upright: both clear", -29.99, 0, 0, 0},
      // The holder then lies wholly inside the vice: no segment crosses a face.
      {"turned: the tool end 0.01 into the vice", -29.99, 90, 1, 0},
      {"turned: the tool end 0.01 short", -30.01, 90, 0, 1},
      {"turned the other way", -29.99, -90, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    g_machine_part_models.vice_meshes[3] = box_part(-20, -80, -20, 20, c.vice_max_y, 20);
    move_to(0, 0, 0, c.angle1, 0);
    check_tool_and_holder(0, 0, 0);
    EXPECT_EQ(flag(kToolVsVice), c.tool);
    EXPECT_EQ(flag(kArborVsVice), c.holder);
  }
}

TEST_F(ToolMachinePartsTest, TableMachinePlacesTheToolForTheTableAsAtZeroAngles) {
  // TABLE machine, table position 0, G = 100: with both angles 0 the tip
  // stands at M - (0, 0, 100), whatever tip the pose gives.
  g_machine_definition.rotary_type = kRotaryTable;
  g_machine_part_models.table_mesh = box_part(-100, -100, -50, 100, 100, 0);
  turn_on(kToolVsTable);
  const double far_tip[3] = {500, 500, 500};
  struct Case {
    double z, angle1, angle2;
    int hit;
  } cases[] = {{99.99, 0, 0, 1}, {100.01, 0, 0, 0}, {99.99, 90, 37, 1}, {100.01, 90, 37, 0}};
  for (const Case& c : cases) {
    reset_alarm_flags();
    move_to(0, 0, c.z, c.angle1, c.angle2);
    const ToolSolidMesh& m = g_tool_solid_mesh;
    check_tool_rings_vs_machine_parts(0, m.tool_count, m.tool_box_min, m.tool_box_max, m.tool_box_corners, far_tip);
    EXPECT_EQ(flag(kToolVsTable), c.hit) << c.z << " " << c.angle1;
  }
}

TEST_F(ToolMachinePartsTest, TableMachinePlacesTheToolForTheFirstTableAsAtZeroSecondAngle) {
  // At angle 1 = 90 the tip M - (0, 0, 100) = 0 stays at the origin and the
  // tool turns to -Y (cutting part y -30..0); angle 2 plays no part.
  g_machine_definition.rotary_type = kRotaryTable;
  MachinePartModels& models = g_machine_part_models;
  models.table1_region_count = kTable1RegionCount;
  turn_on(kToolVsTable1);
  const double far_tip[3] = {500, 500, 500};
  struct Case {
    double region_max_y, angle2;
    int hit;
  } cases[] = {{-29.99, 0, 1}, {-30.01, 0, 0}, {-29.99, 45, 1}, {-30.01, -45, 0}};
  for (const Case& c : cases) {
    reset_alarm_flags();
    models.table1_regions[12] = box_part(-20, -50, -20, 20, c.region_max_y, 20);
    move_to(0, 0, 100, 90, c.angle2);
    const ToolSolidMesh& m = g_tool_solid_mesh;
    check_tool_rings_vs_machine_parts(0, m.tool_count, m.tool_box_min, m.tool_box_max, m.tool_box_corners, far_tip);
    EXPECT_EQ(flag(kToolVsTable1), c.hit) << c.region_max_y << " " << c.angle2;
  }
}

TEST_F(ToolMachinePartsTest, BasicModelsWithFreeBoxesAndATableMovingAxis) {
  // A machine without rotary type: the tip is M - (0, 0, 100). The wall's
  // face y = 4 is within the cutting part's radius 5 of a tip at y = 0.
  g_machine_definition.rotary_type = kRotaryNone;
  turn_on(kToolVsBasic);
  struct Case {
    const char* name;
    int files;
    double wall_free_max_y;
    int table_moves_y;
    int hit;
  } cases[] = {
      {"MOVE(Y)=TABLE: Y -1000 is ignored", 1, 4, 1, 1},
      {"Y moves the tool away", 1, 4, 0, 0},
      {"inside a free box that is wrong: not tested", 1, 100, 1, 0},
      {"far inside the first file's free box, the second still tested", 2, 4, 1, 1},
      {"two files, Y moves the tool away", 2, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    MachinePartModels& models = g_machine_part_models;
    for (PartMesh& entry : models.basic_regions) entry = PartMesh{};
    models.basic_model_count = c.files;
    int wall = c.files - 1;
    if (c.files == 2) {
      models.basic_regions[0] = box_part(500, -100, 0, 510, 100, 100);
      const double far_max[3] = {500, kOpen, kOpen};
      for (int axis = 0; axis < 3; axis++) {
        models.basic_free_box_min[0][axis] = -kOpen;
        models.basic_free_box_max[0][axis] = far_max[axis];
      }
    }
    models.basic_regions[c.files == 1 ? 4 : wall] = box_part(-50, 4, -10, 50, 40, 100);
    const double free_max[3] = {kOpen, c.wall_free_max_y, kOpen};
    for (int axis = 0; axis < 3; axis++) {
      models.basic_free_box_min[wall][axis] = -kOpen;
      models.basic_free_box_max[wall][axis] = free_max[axis];
    }
    g_machine_definition.table_moves_axis[1] = static_cast<uint8_t>(c.table_moves_y);
    move_to(0, -1000, 120, 0, 0);
    check_tool_and_holder(0, -1000, 20);
    EXPECT_EQ(flag(kToolVsBasic), c.hit);
  }
}

TEST_F(ToolMachinePartsTest, NothingIsTestedWithoutASegmentOrWithRingsOutOfRange) {
  g_machine_part_models.vice_meshes[0] = box_part(-20, -20, -20, 20, 20, 100);
  turn_on(kToolVsVice);
  turn_on(kArborVsVice);
  ToolSolidMesh& m = g_tool_solid_mesh;
  std::fill(m.placed_points.begin(), m.placed_points.end(), 7.0);
  const double tip[3] = {0, 0, 0};
  check_tool_rings_vs_machine_parts(0, 1, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
  check_tool_rings_vs_machine_parts(2, 3, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
  check_tool_rings_vs_machine_parts(3, 6, m.holder_box_min, m.holder_box_max, m.holder_box_corners, tip);
  check_tool_rings_vs_machine_parts(-1, 3, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
  EXPECT_EQ(any_interference_flag(), 0);
  for (double value : m.placed_points) ASSERT_EQ(value, 7.0);

  m.placed_points.clear();  // tables not allocated
  check_tool_rings_vs_machine_parts(0, 3, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
  EXPECT_EQ(any_interference_flag(), 0);
}

TEST_F(ToolMachinePartsTest, HitsRaiseTheirPairAlarmsOrPauseAsTheirModesSay) {
  g_machine_part_models.vice_meshes[0] = box_part(20, -20, -10, 40, 20, 100);
  g_machine_part_models.table2_mesh = box_part(20, -20, -10, 40, 20, 100);
  turn_on(kToolVsVice, kCheckOff);
  turn_on(kToolVsTable2, kStructurePairCheckStop);
  turn_on(kArborVsVice, kStructurePairCheckPause);
  update_stop_on_interference_flag();
  check_tool_and_holder(15.01, 0, 0);
  EXPECT_EQ(flag(kToolVsVice), 0);  // its check is off
  EXPECT_EQ(flag(kToolVsTable2), 1);
  EXPECT_EQ(flag(kArborVsVice), 1);
  EXPECT_EQ(flag(kArborVsTable2), 0);
  EXPECT_EQ(classify_alarms(), 1);
  EXPECT_EQ(g_logged_alarm_kinds.structure_pairs[kArborVsVice].load(), 1);
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kToolVsTable2);

  reset_alarm_flags();
  clear_logged_alarm_kinds();
  check_tool_and_holder(14.99, 0, 0);  // only the holder reaches the parts
  EXPECT_EQ(flag(kArborVsVice), 1);
  EXPECT_EQ(classify_alarms(), 0);  // the pause value alone pauses the run
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kArborVsVice);
}

TEST_F(ToolMachinePartsTest, StepChecksThePartsWhoseChecksAreOnAtThePoseTip) {
  // At the pose tip x = 15.01 both the cutting part and the holder meet the
  // vice; each call runs only when one of its pairs is on.
  g_machine_part_models.vice_meshes[0] = box_part(20, -20, -10, 40, 20, 100);
  const double tip[3] = {15.01, 0, 0}, axis[3] = {0, 0, 1};
  set_tool_pose(tip, axis);
  struct Case {
    int32_t tool_mode, holder_mode;
    int tool, holder;
  } cases[] = {{1, 0, 1, 0}, {0, 2, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    reset_alarm_flags();
    turn_on(kToolVsVice, c.tool_mode);
    turn_on(kArborVsVice, c.holder_mode);
    check_tool_and_holder_of_step();
    EXPECT_EQ(flag(kToolVsVice), c.tool) << c.tool_mode << c.holder_mode;
    EXPECT_EQ(flag(kArborVsVice), c.holder) << c.tool_mode << c.holder_mode;
  }
  const double origin[3] = {0, 0, 0};
  set_tool_pose(origin, axis);
}

}  // namespace
