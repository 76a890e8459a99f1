// Every structure pair of the alarm catalogue raised by the step checks and
// only by its own scene: on each machine type that loads the pair's models,
// the moving part (the cutting part, the holder or one of the heads) is
// pushed into a box of 12 triangles by 0.01 and then held 0.01 clear of it,
// or pushed half a pitch into a box work and moved back one pitch. Every pair's
// check is on, every head that the machine type loads is present, and each
// head sits where only it can reach the part, so a hit raises exactly one
// pair, the one the run-end alarm then names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "interference_scene_fixture.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/part_mesh_regions.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation/head_interference.h"
#include "simulation/tool_machine_parts.h"
#include "simulation_test_support.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

using namespace interference_scene;

// What moves into the part.
enum Mover { kCuttingPart, kHolder, kSpindleHead, kHead1, kHead2 };
// What it moves into.
enum Target { kWork, kVice, kTable2, kTable1, kTable, kBasic };

// Where a mover reaches, relative to the spindle gauge point M at zero
// rotary angles (the tip stands at M - (0, 0, 100)), and the way it moves
// to meet a part: along `axis`, towards `sign`. Each reaches farther that way
// than every other mover, so a part met there is met by it alone.
struct Reach {
  double min[3], max[3];
  int axis;
  int sign;
};

// The head boxes are the heads themselves, each off the gauge point across
// its way (the spindle head off both rotary axes X and Z, HEAD1 off Z), so
// that a turn about those axes carries it off its part.
const Reach kReaches[] = {
    {{-5, -5, -100}, {5, 5, -70}, 2, -1},    // cutting part, tip down onto a part
    {{-10, -10, -65}, {10, 10, -45}, 0, 1},  // holder side (r 10, 35 to 55 above the tip), along +X
    {{-25, -5, 10}, {-15, 5, 20}, 0, -1},    // HEAD, an arm on -X, along -X
    {{20, -5, 0}, {30, 5, 10}, 0, 1},        // HEAD1, an arm on +X, along +X
    {{0, 20, 0}, {10, 30, 10}, 1, 1},        // HEAD2, an arm on +Y, along +Y
};

const char* machine_name(int32_t type) {
  switch (type) {
    case kRotaryHead:
      return "HEAD";
    case kRotaryTable:
      return "TABLE";
    case kRotaryMix:
      return "MIX";
    default:
      return "no rotary type";
  }
}

// One structure pair and the machine types that load its models: TABLE2
// only on TABLE machines, HEAD2 only on HEAD machines, HEAD1 on all but
// TABLE machines, TABLE1 on TABLE and MIX machines; the rest on every type.
struct PairCase {
  int32_t code;
  Mover mover;
  Target target;
  std::vector<int32_t> machines;
};

const std::vector<int32_t> kEveryType = {kRotaryHead, kRotaryTable, kRotaryMix, kRotaryNone};
const std::vector<int32_t> kNotTable = {kRotaryHead, kRotaryMix, kRotaryNone};
const std::vector<int32_t> kTableAndMix = {kRotaryTable, kRotaryMix};
const std::vector<int32_t> kTableOnly = {kRotaryTable};
const std::vector<int32_t> kHeadOnly = {kRotaryHead};
const std::vector<int32_t> kMixOnly = {kRotaryMix};

const PairCase kPairCases[] = {
    {kToolVsVice, kCuttingPart, kVice, kEveryType},
    {kToolVsTable2, kCuttingPart, kTable2, kTableOnly},
    {kToolVsTable1, kCuttingPart, kTable1, kTableAndMix},
    {kToolVsTable, kCuttingPart, kTable, kEveryType},
    {kToolVsBasic, kCuttingPart, kBasic, kEveryType},
    {kArborVsVice, kHolder, kVice, kEveryType},
    {kArborVsTable2, kHolder, kTable2, kTableOnly},
    {kArborVsTable1, kHolder, kTable1, kTableAndMix},
    {kArborVsTable, kHolder, kTable, kEveryType},
    {kArborVsBasic, kHolder, kBasic, kEveryType},
    {kHead2VsWork, kHead2, kWork, kHeadOnly},
    {kHead2VsVice, kHead2, kVice, kHeadOnly},
    {kHead2VsTable, kHead2, kTable, kHeadOnly},
    {kHead2VsBasic, kHead2, kBasic, kHeadOnly},
    {kHead1VsWork, kHead1, kWork, kNotTable},
    {kHead1VsVice, kHead1, kVice, kNotTable},
    {kHead1VsTable1, kHead1, kTable1, kMixOnly},  // HEAD1 not on TABLE, TABLE1 only on TABLE and MIX
    {kHead1VsTable, kHead1, kTable, kNotTable},
    {kHead1VsBasic, kHead1, kBasic, kNotTable},
    {kHeadVsWork, kSpindleHead, kWork, kEveryType},
    {kHeadVsVice, kSpindleHead, kVice, kEveryType},
    {kHeadVsTable2, kSpindleHead, kTable2, kTableOnly},
    {kHeadVsTable1, kSpindleHead, kTable1, kTableAndMix},
    {kHeadVsTable, kSpindleHead, kTable, kEveryType},
    {kHeadVsBasic, kSpindleHead, kBasic, kEveryType},
};

// The box work [0, 100] x [0, 100] x [0, 50] on a pitch of 1.
constexpr double kWorkBox[6] = {0, 0, 0, 100, 100, 50};
constexpr double kWorkPitch = 1.0;
// Where M stands when a mover just touches a mesh part.
constexpr double kMeshContact[3] = {100, -50, 300};
constexpr double kMeshMargin = 0.01;

class StructurePairsTest : public AlarmStateTest {
 protected:
  void SetUp() override {
    AlarmStateTest::SetUp();
    clear_scene();
    build_stepped_tool();
  }
  void TearDown() override {
    clear_scene();
    reset_tool_solid_mesh();
    AlarmStateTest::TearDown();
  }

  static void clear_scene() {
    free_work_model(&g_work_models[0]);
    g_work_models[0].nx = 0;
    reset_machine_part_models();
    reset_machine_definition();
    const double origin[3] = {0, 0, 0};
    move_to(origin);
  }

  // Moves the machine and sets the tool pose of that position.
  static void move_to(const double* gauge_point, double angle1 = 0, double angle2 = 0) {
    const double machine[5] = {gauge_point[0], gauge_point[1], gauge_point[2], angle1, angle2};
    set_machine_position(machine);
    refresh_rotary_angle_cache();
    double tip[3], axis[3];
    forward_kinematics(machine, tip, axis);
    set_tool_pose(tip, axis);
  }

  // The heads that the machine type loads, each where its reach says.
  static void load_heads(int32_t type) {
    MachinePartModels& models = g_machine_part_models;
    models.head_mesh = box_head(kReaches[kSpindleHead].min, kReaches[kSpindleHead].max);
    if (type != kRotaryTable) models.head1_mesh = box_head(kReaches[kHead1].min, kReaches[kHead1].max);
    if (type == kRotaryHead) models.head2_mesh = box_head(kReaches[kHead2].min, kReaches[kHead2].max);
  }

  // The part box beside `reach` with M at `contact`: 25 deep beyond the face
  // that the mover turns to it, 1 wider than the reach on the other axes.
  static void part_box_beside(const Reach& reach, const double* contact, double* lo, double* hi) {
    for (int axis = 0; axis < 3; axis++) {
      lo[axis] = contact[axis] + reach.min[axis] - 1;
      hi[axis] = contact[axis] + reach.max[axis] + 1;
    }
    int a = reach.axis;
    if (reach.sign > 0) {
      lo[a] = contact[a] + reach.max[a];
      hi[a] = lo[a] + 25;
    } else {
      hi[a] = contact[a] + reach.min[a];
      lo[a] = hi[a] - 25;
    }
  }

  // Puts the part box [lo, hi] in as `target`. A basic model is one file
  // split into its regions around its free box, or (basic_files 2) the
  // second of two files, each with its free box; the free boxes are found
  // around `inside`, a point of the open space where the mover stands.
  static void load_part(Target target, int32_t type, const double* lo, const double* hi, int basic_files,
                        const double* inside) {
    MachinePartModels& models = g_machine_part_models;
    PartMesh part = box_part(lo, hi);
    switch (target) {
      case kVice:
        models.vice_model_count = 3;
        models.vice_meshes[2] = part;
        return;
      case kTable2:
        models.table2_mesh = part;
        return;
      case kTable1:
        if (type == kRotaryTable) {
          StlMesh whole;
          whole.facets = box_facets(lo, hi);
          box_of(whole.facets, whole.min, whole.max);
          ASSERT_EQ(split_table1_regions(whole, models.table1_regions), 1);
          models.table1_region_count = kTable1RegionCount;
        } else {
          models.table1_regions[0] = part;
          models.table1_region_count = 1;
        }
        return;
      case kTable:
        models.table_mesh = part;
        return;
      case kBasic:
        load_basic(lo, hi, basic_files, inside);
        return;
      case kWork:
        return;
    }
  }

  static void load_basic(const double* lo, const double* hi, int files, const double* inside) {
    MachinePartModels& models = g_machine_part_models;
    std::vector<StlFacet> facets = box_facets(lo, hi);
    models.basic_model_count = files;
    int entry = files - 1;
    free_box_around_point(static_cast<int64_t>(facets.size()), facets.data(), inside,
                          models.basic_free_box_min[entry], models.basic_free_box_max[entry]);
    if (files == 1) {
      StlMesh whole;
      whole.facets = facets;
      box_of(facets, whole.min, whole.max);
      ASSERT_EQ(split_basic_model_regions(whole, models.basic_free_box_min[0], models.basic_free_box_max[0],
                                          models.basic_regions),
                1);
      return;
    }
    // File 0: a wall far below everything, whose free box holds the scene.
    const double far_lo[3] = {-1000, -1000, -5000}, far_hi[3] = {1000, 1000, -4900};
    std::vector<StlFacet> far = box_facets(far_lo, far_hi);
    models.basic_regions[0] = part_of(far);
    free_box_around_point(static_cast<int64_t>(far.size()), far.data(), inside, models.basic_free_box_min[0],
                          models.basic_free_box_max[0]);
    models.basic_regions[1] = part_of(facets);
  }

  static void turn_every_pair_on() {
    for (int32_t code : kStructurePairCodes) g_check_modes.structure_pairs[code] = kStructurePairCheckStop;
  }

  // The checks of a step, in the order of the run loop.
  static void check_step() {
    reset_alarm_flags();
    check_tool_and_holder_of_step();
    check_heads_of_step();
  }

  // Where a scene stands: M where the mover just touches the part, and how
  // far a hit pose and a clear pose stand from it along the way the mover
  // moves.
  struct Scene {
    double contact[3];
    double into, clear;
  };

  // Builds the scene of pair case `c` on machine type `type` (the heads
  // that type loads, the part beside the mover or the box work) with every
  // pair's check on.
  static Scene build_scene(const PairCase& c, int32_t type, int basic_files) {
    clear_scene();
    g_machine_definition.rotary_type = type;
    turn_every_pair_on();
    load_heads(type);
    const Reach& reach = kReaches[c.mover];
    int a = reach.axis;
    Scene scene;
    if (c.target == kWork) {
      g_work_models[0].level_count = 1;
      EXPECT_EQ(create_box_work_identity(&g_work_models[0], kWorkBox, kWorkPitch), 1);
      for (int axis = 0; axis < 3; axis++)
        scene.contact[axis] = (kWorkBox[axis] + kWorkBox[axis + 3]) / 2 - (reach.min[axis] + reach.max[axis]) / 2;
      scene.contact[a] = reach.sign > 0 ? kWorkBox[a] - reach.max[a] : kWorkBox[a + 3] - reach.min[a];
      scene.into = kWorkPitch / 2;
      scene.clear = scene.into - kWorkPitch;  // the hit pose moved back one pitch
      return scene;
    }
    for (int axis = 0; axis < 3; axis++) scene.contact[axis] = kMeshContact[axis];
    double lo[3], hi[3], inside[3];
    part_box_beside(reach, scene.contact, lo, hi);
    for (int axis = 0; axis < 3; axis++)
      inside[axis] = scene.contact[axis] + (reach.min[axis] + reach.max[axis]) / 2;
    load_part(c.target, type, lo, hi, basic_files, inside);
    scene.into = kMeshMargin;
    scene.clear = -kMeshMargin;
    return scene;
  }

  // Moves M to `distance` from the contact along the mover's way, with the
  // rotary angles given, and makes the checks of a step there.
  static void check_step_at(const PairCase& c, const Scene& scene, double distance, double angle1 = 0,
                            double angle2 = 0) {
    const Reach& reach = kReaches[c.mover];
    double pose[3] = {scene.contact[0], scene.contact[1], scene.contact[2]};
    pose[reach.axis] += reach.sign * distance;
    move_to(pose, angle1, angle2);
    check_step();
  }

  static std::vector<int32_t> raised_pairs() {
    std::vector<int32_t> raised;
    for (int32_t code : kStructurePairCodes)
      if (g_alarm_flags.structure_pairs[code].load() != 0) raised.push_back(code);
    return raised;
  }
};

TEST_F(StructurePairsTest, ForwardKinematicsPutsTheTipAGaugeLengthBelowAtZeroAngles) {
  // The scenes below rest on it: on every type, with no head or table
  // position, the tip stands 100 below the gauge point.
  for (int32_t type : kEveryType) {
    SCOPED_TRACE(machine_name(type));
    g_machine_definition.rotary_type = type;
    const double machine[5] = {100, -50, 300, 0, 0};
    double tip[3], axis[3];
    forward_kinematics(machine, tip, axis);
    EXPECT_EQ(tip[0], 100);
    EXPECT_EQ(tip[1], -50);
    EXPECT_EQ(tip[2], 200);
  }
}

TEST_F(StructurePairsTest, EachPairRaisesItsAlarmInItsSceneAndStaysQuietJustClear) {
  for (const PairCase& c : kPairCases) {
    int variants = c.target == kBasic ? 2 : 1;
    for (int32_t type : c.machines) {
      for (int basic_files = 1; basic_files <= variants; basic_files++) {
        SCOPED_TRACE("pair " + std::to_string(c.code) + " on " + machine_name(type) +
                     (c.target == kBasic ? ", basic model files " + std::to_string(basic_files) : ""));
        Scene scene = build_scene(c, type, basic_files);
        check_step_at(c, scene, scene.into);
        EXPECT_EQ(raised_pairs(), std::vector<int32_t>{c.code}) << "pushed in by " << scene.into;
        EXPECT_EQ(choose_run_end_alarm_code(-1, 0), c.code);
        check_step_at(c, scene, scene.clear);
        EXPECT_EQ(raised_pairs(), std::vector<int32_t>{}) << "clear by " << -scene.clear;
      }
    }
  }
}

// Rotary angles that a pair's placement leaves out, machine type by type:
// the pair is met and missed exactly as at zero angles, wherever the turned
// other movers go (only the pair's own flag is looked at).
TEST_F(StructurePairsTest, AnglesThatAPairLeavesOutDoNotMoveItsScene) {
  struct Case {
    int32_t code;
    int32_t type;
    int angle1, angle2;  // degrees
  } cases[] = {
      // The spindle head meets the machine table and the basic models by
      // translation on every machine.
      {kHeadVsTable, kRotaryHead, 90, 90},
      {kHeadVsTable, kRotaryTable, 90, 90},
      {kHeadVsTable, kRotaryMix, 90, 90},
      {kHeadVsTable, kRotaryNone, 90, 90},
      {kHeadVsBasic, kRotaryHead, 90, 90},
      {kHeadVsBasic, kRotaryTable, 90, 90},
      {kHeadVsBasic, kRotaryMix, 90, 90},
      {kHeadVsBasic, kRotaryNone, 90, 90},
      // ... the work and the vices on a HEAD machine always, on a MIX machine
      // while angle 2 is 0 ...
      {kHeadVsWork, kRotaryHead, 90, 90},
      {kHeadVsVice, kRotaryHead, 90, 90},
      {kHeadVsWork, kRotaryMix, 90, 0},
      {kHeadVsVice, kRotaryMix, 90, 0},
      // ... the first rotary table on a TABLE machine while angle 1 is 0, on a
      // MIX machine while angle 2 is 0. (On MIX at angle 2 = 0, and for TABLE1
      // on TABLE at angle 1 = 0, the table conversion would not move the head
      // either: these rows hold only against some other conversion.)
      {kHeadVsTable1, kRotaryTable, 0, 90},
      {kHeadVsTable1, kRotaryMix, 90, 0},
      // HEAD1 by translation while angle 1 is 0: against the work and the
      // vices on a HEAD machine, against TABLE and the basic models anywhere.
      {kHead1VsWork, kRotaryHead, 0, 90},
      {kHead1VsVice, kRotaryHead, 0, 90},
      {kHead1VsTable, kRotaryHead, 0, 90},
      {kHead1VsTable, kRotaryMix, 0, 90},
      {kHead1VsTable, kRotaryNone, 0, 90},
      {kHead1VsBasic, kRotaryHead, 0, 90},
      {kHead1VsBasic, kRotaryMix, 0, 90},
      {kHead1VsBasic, kRotaryNone, 0, 90},
      // The tool on a TABLE machine: TABLE and the basic models as at zero
      // angles, TABLE1 as at angle 2 = 0; on a MIX machine TABLE and the basic
      // models as at angle 2 = 0.
      {kToolVsTable, kRotaryTable, 90, 90},
      {kArborVsTable, kRotaryTable, 90, 90},
      {kToolVsBasic, kRotaryTable, 90, 90},
      {kArborVsBasic, kRotaryTable, 90, 90},
      {kToolVsTable1, kRotaryTable, 0, 90},
      {kArborVsTable1, kRotaryTable, 0, 90},
      {kToolVsTable, kRotaryMix, 0, 90},
      {kArborVsTable, kRotaryMix, 0, 90},
      {kToolVsBasic, kRotaryMix, 0, 90},
      {kArborVsBasic, kRotaryMix, 0, 90},
  };
  for (const Case& angles : cases) {
    const PairCase* pair = nullptr;
    for (const PairCase& c : kPairCases)
      if (c.code == angles.code) pair = &c;
    ASSERT_NE(pair, nullptr);
    SCOPED_TRACE("pair " + std::to_string(angles.code) + " on " + machine_name(angles.type) + " at " +
                 std::to_string(angles.angle1) + ", " + std::to_string(angles.angle2) + " degrees");
    Scene scene = build_scene(*pair, angles.type, 1);
    check_step_at(*pair, scene, scene.into, angles.angle1, angles.angle2);
    EXPECT_EQ(g_alarm_flags.structure_pairs[angles.code].load(), 1);
    check_step_at(*pair, scene, scene.clear, angles.angle1, angles.angle2);
    EXPECT_EQ(g_alarm_flags.structure_pairs[angles.code].load(), 0);
  }
}

}  // namespace
