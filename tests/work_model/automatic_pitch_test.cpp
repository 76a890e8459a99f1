// The automatic work pitch: the candidate that the boundary budget admits,
// the minimum pitch, a budget that admits none, counts too large for 32 bits,
// the move pitch that follows; and the pitch state made from the settings.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/settings_values.h"
#include "work_model/automatic_pitch.h"

namespace {

// The pitch settings and the initial work are globals that the tests overwrite. The member
// initialisers copy them when the fixture is built, which happens anew for each test, and TearDown
// puts them back even after a failed assertion.
class AutomaticPitch : public ::testing::Test {
 protected:
  PitchSettings saved_pitch = g_pitch_settings;
  InitialWorkDefinition saved_box = g_initial_work_definition;
  void set_box(double x, double y, double z) {
    g_initial_work_definition.box_min[0] = -x / 2;  // the count needs only the extent
    g_initial_work_definition.box_min[1] = 0;
    g_initial_work_definition.box_min[2] = -z;
    g_initial_work_definition.box_max[0] = x / 2;
    g_initial_work_definition.box_max[1] = y;
    g_initial_work_definition.box_max[2] = 0;
  }
  void TearDown() override {
    g_pitch_settings = saved_pitch;
    g_initial_work_definition = saved_box;
  }
};

}  // namespace

TEST_F(AutomaticPitch, TakesTheFinestCandidateWithinTheBudget) {
  struct Case {
    const char* name;
    double x, y, z;
    int32_t budget;
    double minimum;
    // The setting in force before the call. It survives when no candidate fits, but is raised to
    // the minimum: 0.004 becomes 0.01.
    double previous;
    double expected;
    // The expected return value: 1 when a candidate met the budget, 0 when none did. The budget is
    // inclusive, as the pair 418 and 417 shows.
    int taken;
  } cases[] = {
      // 1.0: 101 x 101 x 31 lines, 32926 boundaries; 1.5: 68 x 68 x 21, 14960.
      {"100 x 100 x 30", 100, 100, 30, 20000, 0.01, 1, 1.5, 1},
      // 0.01: 101 lines per axis, 61206; 0.02: 51 lines, 15606.
      {"1 x 1 x 1", 1, 1, 1, 20000, 0.01, 1, 0.02, 1},
      {"1 x 1 x 1, minimum 0.05", 1, 1, 1, 20000, 0.05, 1, 0.05, 1},
      {"minimum equal to the choice", 1, 1, 1, 20000, 0.02, 1, 0.02, 1},
      {"no minimum", 1, 1, 1, 20000, 0, 1, 0.02, 1},
      // 10.0 needs 2 (121 + 22 x 4) = 418.
      {"budget of the coarsest", 100, 100, 30, 418, 0.01, 7.7, 10, 1},
      {"budget below the coarsest", 100, 100, 30, 417, 0.01, 7.7, 7.7, 0},
      {"nothing fits, previous below the minimum", 100, 100, 30, 417, 0.01, 0.004, 0.01, 0},
      {"negative budget", 1, 1, 1, -1, 0.01, 3, 3, 0},
      // Extent 0 counts 2 lines: 1.0 gives 2 (10201 + 202 x 2) = 21210 > 21000
      // (with 1 line it would be 20806 and fit).
      {"flat box", 100, 100, 0, 21000, 0.01, 1, 1.5, 1},
      // 0.001 gives 65536 lines per axis and 6 x 2^32 boundaries, which 32-bit
      // counts would take for 0; 1.0 gives 67 lines (26934), 1.5 gives 45 (12150).
      {"counts beyond 32 bits", 65.535, 65.535, 65.535, 20000, 0.001, 1, 1.5, 1},
      {"huge box", 1e12, 1e12, 1e12, INT32_MAX, 0.01, 2, 2, 0},
  };
  for (const Case& c : cases) {
    set_box(c.x, c.y, c.z);
    g_pitch_settings.auto_work_pitch = 1;
    g_pitch_settings.auto_move_pitch = 0;
    g_pitch_settings.boundary_budget = c.budget;
    g_pitch_settings.minimum_work_pitch = c.minimum;
    g_pitch_settings.work_pitch_setting = c.previous;
    // 99 is no expected result, so the check below proves that the call wrote the pitch.
    g_pitch_settings.work_pitch = 99;
    g_pitch_settings.move_pitch = 0.3;
    EXPECT_EQ(choose_work_pitch(), c.taken) << c.name;
    EXPECT_EQ(g_pitch_settings.work_pitch_setting, c.expected) << c.name;
    EXPECT_EQ(g_pitch_settings.work_pitch, c.expected) << c.name;
    // With the automatic move pitch off, the value set above must stay, whatever becomes of the
    // work pitch.
    EXPECT_EQ(g_pitch_settings.move_pitch, 0.3) << c.name;
  }
}

TEST_F(AutomaticPitch, MovePitchFollowsAndAFixedWorkPitchIsKept) {
  set_box(100, 100, 30);
  g_pitch_settings.auto_work_pitch = 1;
  g_pitch_settings.auto_move_pitch = 1;
  g_pitch_settings.move_pitch_factor = 0.5;
  g_pitch_settings.boundary_budget = 20000;
  // The 100 x 100 x 30 box with this budget gives 1.5 as in the table above, and the factor 0.5
  // then makes the move pitch 0.75.
  EXPECT_EQ(choose_work_pitch(), 1);
  EXPECT_EQ(g_pitch_settings.work_pitch, 1.5);
  EXPECT_EQ(g_pitch_settings.move_pitch, 0.75);

  g_pitch_settings.auto_work_pitch = 0;
  g_pitch_settings.work_pitch_setting = 0.7;
  g_pitch_settings.minimum_work_pitch = 5;  // bounds only an automatic pitch
  // 0 means here that no automatic choice was made, not that the call failed: the work pitch is
  // still taken from the setting and the move pitch still follows it.
  EXPECT_EQ(choose_work_pitch(), 0);
  EXPECT_EQ(g_pitch_settings.work_pitch, 0.7);
  // Halving a double is exact, so 0.7 x 0.5 equals 0.35 without a tolerance.
  EXPECT_EQ(g_pitch_settings.move_pitch, 0.35);
}

TEST_F(AutomaticPitch, CountsUseAtLeastTwoLinesAndSaturate) {
  // The count is trunc(extent / pitch + 1.5), but never less than 2. For 100 at 1.5 that is
  // trunc(68.17) = 68.
  EXPECT_EQ(automatic_pitch_grid_lines(0, 1), 2u);
  EXPECT_EQ(automatic_pitch_grid_lines(-5, 1), 2u);
  EXPECT_EQ(automatic_pitch_grid_lines(0.4, 1), 2u);   // trunc(1.9)
  EXPECT_EQ(automatic_pitch_grid_lines(1.5, 1), 3u);   // trunc(3.0)
  EXPECT_EQ(automatic_pitch_grid_lines(100, 1.5), 68u);
  // A quotient too large for 64 bits must be caught before the conversion, because converting such
  // a double to an integer is undefined in C++. A zero pitch ends at the same limit.
  EXPECT_EQ(automatic_pitch_grid_lines(1e300, 0.001), UINT64_MAX);
  EXPECT_EQ(automatic_pitch_grid_lines(1, 0), UINT64_MAX);
  EXPECT_EQ(box_work_boundary_count(101, 101, 31), 32926u);
  // 65536 x 65536 is 2^32, and three such planes with two boundaries per line give 6 x 2^32, whose
  // lower 32 bits are all 0.
  EXPECT_EQ(box_work_boundary_count(65536, 65536, 65536), 6ull << 32);
  // A saturated line count must stay saturated through the products; a wrapped one could look
  // small enough for the budget.
  EXPECT_EQ(box_work_boundary_count(UINT64_MAX, 2, 2), UINT64_MAX);
}

TEST_F(AutomaticPitch, SettingsValuesMakeThePitchState) {
  struct Case {
    const char* name;
    // In order: work pitch, its automatic flag, the budget, move pitch, its automatic flag, the
    // move factor and the minimum work pitch. A budget or factor of 0, or a negative budget, falls
    // back to the default.
    PitchSettingValues values;
    int32_t auto_work, auto_move, budget;
    double work_pitch, move_pitch, factor;
  } cases[] = {
      {"defaults", PitchSettingValues{}, 0, 0, kDefaultBoundaryBudget, 1.0, 1.0, 1.0},
      {"fixed", {0.25, 0, 20000, 0.5, 0, 1.0, 0.01}, 0, 0, kDefaultBoundaryBudget, 0.25, 0.5, 1.0},
      {"AUTO5000, move AUTO2", {1.0, 1, 5000, 1.0, 1, 2.0, 0.01}, 1, 1, 5000, 1.0, 2.0, 2.0},
      {"AUTO0, move AUTO0", {1.0, 1, 0, 1.0, 1, 0, 0.01}, 1, 1, kDefaultBoundaryBudget, 1.0, 1.0, 1.0},
      {"AUTO-3", {1.0, 1, -3, 1.0, 0, 1.0, 0.01}, 1, 0, kDefaultBoundaryBudget, 1.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    // The pitch values carry no cell area, so this marker must come through the call unchanged.
    g_pitch_settings.cell_area = 0.125;
    EXPECT_EQ(apply_pitch_setting_values(c.values), 1);
    EXPECT_EQ(g_pitch_settings.auto_work_pitch, c.auto_work) << c.name;
    EXPECT_EQ(g_pitch_settings.auto_move_pitch, c.auto_move) << c.name;
    // The budget matters only to an automatic work pitch, so it is not checked for a fixed one;
    // the move factor is treated likewise below.
    if (c.auto_work) {
      EXPECT_EQ(g_pitch_settings.boundary_budget, c.budget) << c.name;
    }
    EXPECT_EQ(g_pitch_settings.work_pitch, c.work_pitch) << c.name;
    EXPECT_EQ(g_pitch_settings.work_pitch_setting, c.work_pitch) << c.name;
    // An automatic move pitch is derived at once from the work pitch: 1.0 x 2.0 = 2.0 in the AUTO2
    // row.
    EXPECT_EQ(g_pitch_settings.move_pitch, c.move_pitch) << c.name;
    if (c.auto_move) {
      EXPECT_EQ(g_pitch_settings.move_pitch_factor, c.factor) << c.name;
    }
    EXPECT_EQ(g_pitch_settings.minimum_work_pitch, c.values.minimum_work_pitch) << c.name;
    EXPECT_EQ(g_pitch_settings.cell_area, 0.125) << c.name;
  }
}

// Needs no fixture, since it looks only at a newly made record and leaves the globals alone.
TEST(PitchSettingsRecord, DefaultsAndCandidatesAreThoseOfTheSettings) {
  PitchSettings fresh;
  EXPECT_EQ(fresh.auto_work_pitch, 0);
  EXPECT_EQ(fresh.minimum_work_pitch, 0.01);
  EXPECT_EQ(fresh.work_pitch, 1.0);
  EXPECT_EQ(fresh.move_pitch, 1.0);
  EXPECT_EQ(fresh.boundary_budget, 20000);
  EXPECT_EQ(fresh.pitch_candidates[0], 0.001);
  EXPECT_EQ(fresh.pitch_candidates[5], 0.025);
  EXPECT_EQ(fresh.pitch_candidates[12], 1.5);
  EXPECT_EQ(fresh.pitch_candidates[22], 10.0);
  // The candidates must rise strictly, from fine to coarse and without repeats.
  for (int i = 1; i < kPitchCandidateCount; i++) EXPECT_LT(fresh.pitch_candidates[i - 1], fresh.pitch_candidates[i]);
}
