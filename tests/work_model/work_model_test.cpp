// The work model record: grid set-up, allocation failure codes, release and
// the memory measure.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "work_model/work_model.h"

// Unequal line counts give each family its own dexel total, so a mix-up of axes shows in the
// counts.
TEST(WorkModelAllocation, FreshModelIsEmptyAtLevelZero) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 3, 5, 0.5, 3), 1);
  EXPECT_EQ(s.model.current_level, 0);
  EXPECT_EQ(s.model.highest_level, 0);
  EXPECT_EQ(s.model.dexel_count[0], 12);  // Z: nx·ny
  EXPECT_EQ(s.model.dexel_count[1], 15);  // X: ny·nz
  EXPECT_EQ(s.model.dexel_count[2], 20);  // Y: nx·nz
  // The last line index is the line count less one, here 5 - 1.
  EXPECT_EQ(s.model.last_line[2], 4);
  EXPECT_EQ(s.model.pitch_squared, 0.25);
  ASSERT_EQ(s.model.levels.size(), 3u);
  for (const WorkHistoryLevel& level : s.model.levels) {
    for (int64_t d = 0; d < 12; d++) EXPECT_EQ(level.z_family.counts[d], 0);
    for (int64_t d = 0; d < 15; d++) EXPECT_EQ(level.x_family.counts[d], 0);
    for (int64_t d = 0; d < 20; d++) EXPECT_EQ(level.y_family.counts[d], 0);
  }
  EXPECT_EQ(s.model.z_family, &s.model.levels[0].z_family);
  EXPECT_EQ(s.model.grid_z[4], 2.0);  // i·pitch + origin
}

TEST(WorkModelAllocation, GridLinesAreComputedNotAccumulated) {
  ScopedModel s;
  // The origin must be set before the grid is made, because the line coordinates are derived from
  // it.
  s.model.origin[0] = -3.7;
  ASSERT_EQ(make_test_model(&s.model, 1001, 2, 2, 0.1), 1);
  // The comparison is exact on purpose: adding 0.1 a thousand times drifts away from 1000 * 0.1,
  // so a running sum would fail here.
  EXPECT_EQ(s.model.grid_x[1000], 1000 * 0.1 + -3.7);
  EXPECT_EQ(s.model.grid_x[333], 333 * 0.1 + -3.7);
}

TEST(WorkModelAllocation, LevelCountBelowOneIsOneLevel) {
  for (int32_t levels : {0, -4}) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, 3, 3, 3, 1.0, levels), 1);
    EXPECT_EQ(s.model.levels.size(), 1u);
    EXPECT_EQ(s.model.block_states.size(), 1000u);
  }
}

TEST(WorkModelAllocation, RefusesGridsItCannotHold) {
  // 70000 x 70000 is 4.9 thousand million dexels, more than 32 bits can count. In the last case
  // the Z family has just 2 x 70000 dexels and passes, so the refusal comes from the X family,
  // which spans ny and nz.
  struct Case {
    int32_t nx, ny, nz;
    double pitch;
    int code;
  } cases[] = {
      {1, 3, 3, 1.0, kWorkGridInvalid},   {3, 0, 3, 1.0, kWorkGridInvalid},
      {3, 3, -2, 1.0, kWorkGridInvalid},  {3, 3, 3, 0.0, kWorkGridInvalid},
      {3, 3, 3, -1.0, kWorkGridInvalid},  {3, 3, 3, std::numeric_limits<double>::quiet_NaN(), kWorkGridInvalid},
      {70000, 70000, 2, 1.0, kAllocZCounts}, {2, 70000, 70000, 1.0, kAllocXCounts},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    int64_t live = g_work_arrays_live.load();
    EXPECT_EQ(make_test_model(&s.model, c.nx, c.ny, c.nz, c.pitch), c.code) << c.nx << " " << c.ny << " " << c.nz;
    EXPECT_EQ(g_work_arrays_live.load(), live);
  }
}

// Each allocation of allocate_work_model fails once: the code names the array
// (level by level: Z, X, Y family counts and slots, then the grid lines), and
// nothing of the call stays allocated.
TEST(WorkModelAllocation, EachFailureReturnsItsCodeAndKeepsNothing) {
  // Four arrays for each of three families: the counts, then the values, attributes and ids of the
  // slots. The codes don't tell the level, so with two levels allocation 12 gives -1 again.
  const int level_codes[12] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
  for (int32_t levels : {1, 2}) {
    std::vector<int> expected;
    for (int l = 0; l < levels; l++) expected.insert(expected.end(), level_codes, level_codes + 12);
    expected.insert(expected.end(), {kAllocGridZ, kAllocGridY, kAllocGridX});
    for (size_t k = 0; k < expected.size(); k++) {
      ScopedModel s;
      // The set-up allocates the block tables, so it runs before the failure is armed; otherwise k
      // would count those allocations too.
      ASSERT_EQ(set_up_test_grid(&s.model, 4, 5, 6, 1.0, levels), 1);
      int64_t live_after_setup = g_work_arrays_live.load();
      {
        // Allocation k fails after k successes, so k = 0 stops at the Z counts of level 0.
        FailingAllocation failing(static_cast<int64_t>(k));
        EXPECT_EQ(allocate_work_model(&s.model), expected[k]) << "levels " << levels << " allocation " << k;
      }
      EXPECT_EQ(g_work_arrays_live.load(), live_after_setup);
      EXPECT_TRUE(s.model.levels.empty());
      EXPECT_EQ(s.model.z_family, nullptr);
    }
    // One allocation more than the table: the call succeeds.
    ScopedModel s;
    ASSERT_EQ(set_up_test_grid(&s.model, 4, 5, 6, 1.0, levels), 1);
    // With 15 entries for one level or 27 for two, the armed failure lies just past the last
    // allocation. Success here proves that the table lists them all.
    FailingAllocation failing(static_cast<int64_t>(expected.size()));
    EXPECT_EQ(allocate_work_model(&s.model), 1);
  }
}

// Here the failure is armed before the set-up, so the first eight allocations all belong to the
// block tables and share one code.
TEST(WorkModelAllocation, BlockTableFailureLeavesNothing) {
  for (int64_t k = 0; k < 8; k++) {
    ScopedModel s;
    int64_t live = g_work_arrays_live.load();
    FailingAllocation failing(k);
    EXPECT_EQ(make_test_model(&s.model, 4, 5, 6), kAllocBlockTables) << k;
    EXPECT_EQ(g_work_arrays_live.load(), live);
  }
}

TEST(WorkModelRelease, FreeReleasesHeapListsAndEverythingElse) {
  int64_t live = g_work_arrays_live.load();
  {
    // A plain record rather than a ScopedModel, so that the explicit free is what brings the live
    // count back.
    WorkModel model;
    ASSERT_EQ(make_test_model(&model, 3, 3, 3, 1.0, 2), 1);
    // Ten boundaries overflow the 8 inline slots, so the free also has a heap list to release.
    auto list = make_buffer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(store_dexel_in_family(&model, kFamilyZ, 1, 1, *list), 1);
    EXPECT_GT(g_work_arrays_live.load(), live);
    free_work_model(&model);
    EXPECT_EQ(g_work_arrays_live.load(), live);
    EXPECT_EQ(model.nx, 3);  // the owner marks the record empty
  }
}

TEST(WorkModelMemory, MeasureFollowsTheLayout) {
  WorkModel empty;
  EXPECT_EQ(measure_work_model_memory(empty), 0u);

  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 3, 3, 3), 1);
  // 120 + 3·(13·8 + 4)·9 + 6 + 48 + 8·9
  EXPECT_EQ(measure_work_model_memory(s.model), 3162u);

  auto list = make_buffer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyX, 0, 2, *list), 1);
  // A heap list adds 13 bytes per boundary (8 value, 1 attribute, 4 id) on top of the inline
  // slots, which stay counted.
  EXPECT_EQ(measure_work_model_memory(s.model), 3162u + 13 * 10);
}
