// Tests of the head interference checks: box-shaped heads and parts made by
// hand, placed in poses whose hit or clearance (by 0.01) is worked out by
// hand: against a box work through its dexel rays, against a vice under the
// rotary conversions, against the basic models with their free boxes and a
// table-moving axis, every target's own pair, and the alarm the hit raises.
#include "simulation/head_interference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/logged_alarm_kinds.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "machine/part_mesh_test_support.h"
#include "machine/positions.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation/head_interference_work.h"
#include "interference_scene_fixture.h"
#include "simulation_test_support.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/geometry.h"
#include "work_model/work_model.h"

namespace {

using part_mesh_test::triangle;

constexpr double kOpen = 1e11;

using interference_scene::head_of;
using interference_scene::part_of;

PartMesh box_part(double x0, double y0, double z0, double x1, double y1, double z1) {
  const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
  return interference_scene::box_part(lo, hi);
}

HeadMesh box_head(double x0, double y0, double z0, double x1, double y1, double z1) {
  const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
  return interference_scene::box_head(lo, hi);
}

// An arm of the head along +Y from the gauge point, 2 thick, 20 long.
HeadMesh arm_head() { return box_head(-1, 0, -1, 1, 20, 1); }

class HeadInterferenceTest : public AlarmStateTest {
 protected:
  void SetUp() override {
    AlarmStateTest::SetUp();
    reset_machine_definition();
    g_machine_definition.rotary_type = kRotaryHead;
    reset_machine_part_models();
    move_to(0, 0, 0, 0, 0);
  }
  void TearDown() override {
    free_work_model(&g_work_models[0]);
    g_work_models[0].nx = 0;
    reset_machine_part_models();
    reset_machine_definition();
    move_to(0, 0, 0, 0, 0);
    AlarmStateTest::TearDown();
  }

  static void move_to(double x, double y, double z, double angle1, double angle2) {
    const double machine[5] = {x, y, z, angle1, angle2};
    set_machine_position(machine);
    refresh_rotary_angle_cache();
  }

  // The box work [0, 100] x [0, 100] x [0, 50] on a pitch of 1.
  static void make_box_work() {
    const double box[6] = {0, 0, 0, 100, 100, 50};
    g_work_models[0].level_count = 1;
    ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 1.0), 1);
  }

  static void turn_on(int32_t code, int32_t mode = kStructurePairCheckStop) {
    g_check_modes.structure_pairs[code] = mode;
  }

  static int flag(int32_t code) { return g_alarm_flags.structure_pairs[code].load(); }

  static int flag_count() {
    int count = 0;
    for (int32_t code : kStructurePairCodes) count += flag(code);
    return count;
  }
};

TEST_F(HeadInterferenceTest, SpindleHeadAgainstBoxWorkHitsFromTouchingDown) {
  make_box_work();
  g_machine_part_models.head_mesh = box_head(-5, -5, 0, 5, 5, 10);
  turn_on(kHeadVsWork);
  struct Case {
    const char* name;
    double x, y, z;
    int hit;
  } cases[] = {
      {"sunk 0.5 into the top", 50.5, 50.5, 49.5, 1},
      {"resting on the top face", 50.5, 50.5, 50, 1},
      {"0.01 above the top", 50.5, 50.5, 50.01, 0},
      {"beside the work by 0.01", 105.01, 50.5, 40, 0},
      {"into the side by 0.5", 104.5, 50.5, 40, 1},
      {"wholly inside the material", 50.5, 50.5, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    move_to(c.x, c.y, c.z, 0, 0);
    check_head_interference();
    EXPECT_EQ(flag(kHeadVsWork), c.hit);
    EXPECT_EQ(flag_count(), c.hit);
  }
}

TEST_F(HeadInterferenceTest, WorkIsNotTestedWhenIgnoredDeletedMissingOrOff) {
  make_box_work();
  g_machine_part_models.head_mesh = box_head(-5, -5, 0, 5, 5, 10);
  move_to(50.5, 50.5, 45, 0, 0);
  turn_on(kHeadVsWork);
  struct Case {
    const char* name;
    int32_t exists, state, mode;
    int hit;
  } cases[] = {
      {"enabled", 1, kWorkEnabled, kStructurePairCheckStop, 1},
      {"ignored", 1, kWorkDisabled, kStructurePairCheckStop, 0},
      {"deleted", 1, kWorkDeleteRequested, kStructurePairCheckStop, 0},
      {"no work", 0, kWorkEnabled, kStructurePairCheckStop, 0},
      {"check off", 1, kWorkEnabled, kCheckOff, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    g_work_exists_flag.store(c.exists);
    g_work_enable_state.store(c.state);
    g_check_modes.structure_pairs[kHeadVsWork] = c.mode;
    check_head_interference();
    EXPECT_EQ(flag(kHeadVsWork), c.hit);
  }
}

TEST_F(HeadInterferenceTest, RaysSampleTheHeadOnlyAtGridLines) {
  make_box_work();
  turn_on(kHeadVsWork);
  move_to(10, 10, 25.5, 0, 0);
  // Flat on z between the grid lines of x and y: parallel to the X and Y
  // rays and missed by every Z ray, though it lies inside the material.
  g_machine_part_models.head_mesh = head_of({triangle({0.2, 0.2, 0, 0.8, 0.2, 0, 0.2, 0.8, 0})});
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsWork), 0);
  // Larger, it covers the Z ray at (11, 11).
  g_machine_part_models.head_mesh = head_of({triangle({0.2, 0.2, 0, 3, 0.2, 0, 0.2, 3, 0})});
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsWork), 1);
  // A zero-area triangle has no plane and is never hit.
  reset_alarm_flags();
  g_machine_part_models.head_mesh = head_of({triangle({0, 0, 0, 3, 3, 0, 1, 1, 0})});
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsWork), 0);
}

TEST_F(HeadInterferenceTest, DexelLinesOfABoxRoundInward) {
  make_box_work();
  const WorkModel& work = g_work_models[0];
  struct Case {
    double min[3], max[3];
    int32_t first[3], last[3];
  } cases[] = {
      {{0.5, 2, -3}, {3.5, 2, 0.2}, {1, 2, 0}, {3, 2, 0}},
      {{-5, 99.5, 49.9}, {-0.5, 200, 60}, {0, 100, 50}, {-1, 100, 50}},  // x: no line
      {{1.2, 1.2, 1.2}, {1.8, 1.8, 1.8}, {2, 2, 2}, {1, 1, 1}},          // between lines
  };
  for (const Case& c : cases) {
    DexelLineRange range;
    dexel_lines_in_box(work, c.min, c.max, &range);
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_EQ(range.first[axis], c.first[axis]) << axis;
      EXPECT_EQ(range.last[axis], c.last[axis]) << axis;
    }
  }
}

TEST_F(HeadInterferenceTest, RotaryHeadTurnedDownIntoTheWork) {
  // HEAD1 on a HEAD machine turns about X: at -90 the arm along +Y points
  // down (y, z) -> (z, -y), so from z = 52 it reaches down to z = 32.
  make_box_work();
  g_machine_part_models.head1_mesh = arm_head();
  turn_on(kHead1VsWork);
  struct Case {
    const char* name;
    double z, angle1;
    int hit;
  } cases[] = {
      {"level, 1 above the work", 52, 0, 0},
      {"turned down into it", 52, -90, 1},
      {"turned down, 0.01 above", 70.01, -90, 0},
      {"turned up, away from it", 52, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    move_to(50.5, 50.5, c.z, c.angle1, 0);
    check_head1_interference();
    EXPECT_EQ(flag(kHead1VsWork), c.hit);
  }
}

TEST_F(HeadInterferenceTest, RotaryHeadsAgainstAViceInHandPlacedPoses) {
  // The arm at (50, 50, 80) spans x 49..51; turned by 90 about Z (HEAD2's
  // axis) it spans x 30..50. On a HEAD machine with angle 1 = 0 HEAD1 is
  // placed by translation even though angle 2 is not 0.
  g_machine_part_models.head1_mesh = arm_head();
  g_machine_part_models.head2_mesh = arm_head();
  turn_on(kHead1VsVice);
  turn_on(kHead2VsVice);
  struct Case {
    const char* name;
    double vice_max_x, angle2;
    int head1, head2;
  } cases[] = {
      {"level, vice 0.01 short of both", 48.99, 0, 0, 0},
      {"level, vice 0.01 into both", 49.01, 0, 1, 1},
      {"HEAD2 turned into the vice, HEAD1 translated", 48.99, 90, 0, 1},
      {"HEAD2 turned away", 48.99, -90, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    g_machine_part_models.vice_meshes[1] = box_part(20, 45, 70, c.vice_max_x, 55, 90);
    move_to(50, 50, 80, 0, c.angle2);
    check_head1_interference();
    check_head2_interference();
    EXPECT_EQ(flag(kHead1VsVice), c.head1);
    EXPECT_EQ(flag(kHead2VsVice), c.head2);
  }
}

TEST_F(HeadInterferenceTest, PartEdgeThroughAHeadTriangleIsFound) {
  // The head triangle's own edges pass outside the vice triangle, whose edge
  // pierces the head triangle at (10, 20, 30).
  g_machine_part_models.head_mesh = head_of({triangle({0, -5, -5, 0, 5, -5, 0, 0, 5})});
  turn_on(kHeadVsVice);
  move_to(10, 20, 30, 0, 0);
  g_machine_part_models.vice_meshes[0] = part_of({triangle({9, 20, 30, 11, 20, 30, 11, 20.5, 30})});
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsVice), 1);
  reset_alarm_flags();
  g_machine_part_models.vice_meshes[0] = part_of({triangle({10.01, 20, 30, 11, 20, 30, 11, 20.5, 30})});
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsVice), 0);
}

TEST_F(HeadInterferenceTest, BasicModelsWithFreeBoxesAndATableMovingAxis) {
  // A wall at x -10..0; the head spans x -5..5 about the gauge point.
  g_machine_part_models.head_mesh = box_head(-5, -5, -5, 5, 5, 5);
  turn_on(kHeadVsBasic);
  struct Case {
    const char* name;
    int files;
    double free_min_x;  // of the wall's file
    int table_moves_x;
    double x;
    int hit;
  } cases[] = {
      {"one file, head 0.01 into the wall", 1, 0, 0, 4.99, 1},
      {"one file, head inside the free box by 0.01", 1, 0, 0, 5.01, 0},
      {"one file, inside a free box that is wrong: not tested", 1, -20, 0, 4.99, 0},
      {"MOVE(X)=TABLE: X does not move the head", 1, 0, 1, 100, 1},
      {"two files, head inside the first's free box reaches the second", 2, 0, 0, 4.99, 1},
      {"two files, inside both free boxes", 2, 0, 0, 5.01, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    MachinePartModels& models = g_machine_part_models;
    for (PartMesh& entry : models.basic_regions) entry = PartMesh{};
    models.basic_model_count = c.files;
    int wall = c.files - 1;
    if (c.files == 2) {
      // File 0: a far wall whose free box holds the head.
      models.basic_regions[0] = box_part(500, -100, 0, 510, 100, 100);
      const double far_min[3] = {-kOpen, -kOpen, -kOpen}, far_max[3] = {500, kOpen, kOpen};
      for (int axis = 0; axis < 3; axis++) {
        models.basic_free_box_min[0][axis] = far_min[axis];
        models.basic_free_box_max[0][axis] = far_max[axis];
      }
    }
    models.basic_regions[c.files == 1 ? 7 : wall] = box_part(-10, -100, -100, 0, 100, 100);
    const double free_min[3] = {c.free_min_x, -kOpen, -kOpen}, free_max[3] = {kOpen, kOpen, kOpen};
    for (int axis = 0; axis < 3; axis++) {
      models.basic_free_box_min[wall][axis] = free_min[axis];
      models.basic_free_box_max[wall][axis] = free_max[axis];
    }
    g_machine_definition.table_moves_axis[0] = static_cast<uint8_t>(c.table_moves_x);
    move_to(c.x, 0, 50, 0, 0);
    check_head_interference();
    EXPECT_EQ(flag(kHeadVsBasic), c.hit);
  }
}

TEST_F(HeadInterferenceTest, EachTargetSetsItsOwnPairAndOnlyWhenItsCheckIsOn) {
  // On a TABLE machine at zero angles every target is tested by translation;
  // the head at the origin meets each part below.
  g_machine_definition.rotary_type = kRotaryTable;
  make_box_work();
  MachinePartModels& models = g_machine_part_models;
  models.head_mesh = box_head(-5, -5, -5, 5, 5, 5);
  models.vice_meshes[2] = box_part(4, -1, -1, 8, 1, 1);
  models.table2_mesh = box_part(-1, 4, -1, 1, 8, 1);
  models.table1_region_count = kTable1RegionCount;
  models.table1_regions[6] = box_part(-8, -1, -1, -4, 1, 1);
  models.table_mesh = box_part(-1, -8, -1, 1, -4, 1);
  models.basic_model_count = 1;
  models.basic_regions[2] = box_part(-1, -1, -8, 1, 1, -4);
  models.basic_free_box_min[0][0] = models.basic_free_box_min[0][1] = models.basic_free_box_min[0][2] = 1;
  models.basic_free_box_max[0][0] = models.basic_free_box_max[0][1] = models.basic_free_box_max[0][2] = 2;
  move_to(0, 0, 0, 0, 0);
  const int32_t codes[] = {kHeadVsWork, kHeadVsVice, kHeadVsTable2, kHeadVsTable1, kHeadVsTable, kHeadVsBasic};

  check_head_interference();
  EXPECT_EQ(flag_count(), 0);  // every check off
  for (int32_t code : codes) turn_on(code);
  move_to(50, 50, 48, 0, 0);  // the head reaches z 43..53, into the work's top only
  check_head_interference();
  EXPECT_EQ(flag(kHeadVsWork), 1);
  EXPECT_EQ(flag_count(), 1);
  reset_alarm_flags();
  move_to(0, 0, 0, 0, 0);
  check_head_interference();
  for (int32_t code : codes) EXPECT_EQ(flag(code), 1) << code;
  EXPECT_EQ(flag_count(), 6);

  // An empty head mesh tests nothing.
  reset_alarm_flags();
  models.head_mesh = HeadMesh{};
  check_head_interference();
  EXPECT_EQ(flag_count(), 0);
}

TEST_F(HeadInterferenceTest, HitRaisesItsPairAlarmOrPausesAsItsModeSays) {
  g_machine_part_models.head2_mesh = arm_head();
  g_machine_part_models.table_mesh = box_part(-100, -100, -10, 100, 100, 0);
  move_to(0, 0, 0.5, 0, 0);

  turn_on(kHead2VsTable, kStructurePairCheckStop);
  update_stop_on_interference_flag();
  check_head2_interference();
  EXPECT_EQ(any_stopping_alarm(), 1);
  EXPECT_EQ(classify_alarms(), 1);
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kHead2VsTable);

  reset_alarm_flags();
  turn_on(kHead2VsTable, kStructurePairCheckPause);
  update_stop_on_interference_flag();
  check_head2_interference();
  EXPECT_EQ(any_stopping_alarm(), 0);
  EXPECT_EQ(classify_alarms(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.structure_pairs[kHead2VsTable].load(), 1);

  reset_alarm_flags();
  move_to(0, 0, 1.01, 0, 0);
  check_head2_interference();
  EXPECT_EQ(any_interference_flag(), 0);
}

TEST_F(HeadInterferenceTest, StepChecksEveryHeadWhoseChecksAreOn) {
  // Three heads, each 0.5 into the machine table.
  MachinePartModels& models = g_machine_part_models;
  models.head_mesh = arm_head();
  models.head1_mesh = arm_head();
  models.head2_mesh = arm_head();
  models.table_mesh = box_part(-100, -100, -10, 100, 100, 0);
  move_to(0, 0, 0.5, 0, 0);
  check_heads_of_step();
  EXPECT_EQ(flag_count(), 0);
  turn_on(kHeadVsTable);
  turn_on(kHead1VsTable);
  turn_on(kHead2VsTable, kStructurePairCheckPause);
  check_heads_of_step();
  EXPECT_EQ(flag(kHeadVsTable), 1);
  EXPECT_EQ(flag(kHead1VsTable), 1);
  EXPECT_EQ(flag(kHead2VsTable), 1);
  EXPECT_EQ(flag_count(), 3);
}

TEST_F(HeadInterferenceTest, SpindleHeadPlacementAgainstAViceByRotaryType) {
  // Table position and offset 0. The arm along +Y from (0, 0, 50):
  // TABLE at angle 1 = 90 (tool_point_to_work_frame_mixed) turns it about X
  // to y -51..-49, z 0..20; MIX at angle 2 = 90
  // (machine_point_to_work_frame_table) turns it about Z to x -20..0. At
  // angle 2 = 0 a MIX machine, and a HEAD machine always, translate it.
  g_machine_part_models.head_mesh = arm_head();
  turn_on(kHeadVsVice);
  const double below[6] = {-5, -60, 5, 5, -40, 15}, beside[6] = {-15, -5, 45, -5, 5, 55};
  struct Case {
    const char* name;
    int32_t type;
    double angle1, angle2;
    const double* vice;
    int hit;
  } cases[] = {
      {"TABLE, level", kRotaryTable, 0, 0, below, 0},
      {"TABLE, turned about X into the vice", kRotaryTable, 90, 0, below, 1},
      {"MIX, angle 2 = 0: translated", kRotaryMix, 90, 0, below, 0},
      {"MIX, turned about Z into the vice", kRotaryMix, 0, 90, beside, 1},
      {"HEAD: always translated", kRotaryHead, 0, 90, beside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_alarm_flags();
    g_machine_definition.rotary_type = c.type;
    g_machine_part_models.vice_meshes[0] =
        box_part(c.vice[0], c.vice[1], c.vice[2], c.vice[3], c.vice[4], c.vice[5]);
    move_to(0, 0, 50, c.angle1, c.angle2);
    check_head_interference();
    EXPECT_EQ(flag(kHeadVsVice), c.hit);
  }
}

}  // namespace
