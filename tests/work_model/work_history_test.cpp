// The undo ring: push, step back and wrap round, with heap lists copied so
// that levels never share memory.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "work_model/dexel_intervals.h"
#include "work_model/work_history.h"

// Every push and undo is checked against the expected current and highest level, so the wrap at
// both ends of the ring is covered. With one level a push returns 0 and moves nothing.
TEST(WorkHistory, PushAndUndoWalkTheRing) {
  struct Step {
    char action;  // 'p' push, 'u' undo
    int32_t current, highest;
  };
  // With 2 levels the pushes go 0 to 1, then wrap to 0, then 1 again, while highest stays 1.
  // Undoing from level 0 goes to the highest level reached, not the last one allocated: with 5
  // levels and three pushes it lands on 3, never on the unfilled level 4.
  struct Case {
    int32_t levels;
    std::vector<Step> steps;
  } cases[] = {
      {2, {{'p', 1, 1}, {'p', 0, 1}, {'p', 1, 1}, {'u', 0, 1}, {'u', 1, 1}}},
      {1, {{'p', 0, 0}, {'u', 0, 0}}},
      {3, {{'p', 1, 1}, {'p', 2, 2}, {'u', 1, 2}, {'u', 0, 2}, {'u', 2, 2}}},
      {5, {{'p', 1, 1}, {'p', 2, 2}, {'p', 3, 3}, {'u', 2, 3}, {'u', 1, 3}, {'u', 0, 3}, {'u', 3, 3}}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, 3, 3, 3, 1.0, c.levels), 1);
    for (const Step& step : c.steps) {
      if (step.action == 'p')
        EXPECT_EQ(push_work_history(&s.model), c.levels > 1 ? 1 : 0);
      else
        step_back_work_history(&s.model);
      EXPECT_EQ(s.model.current_level, step.current) << c.levels;
      EXPECT_EQ(s.model.highest_level, step.highest) << c.levels;
      // The family pointer must move with the level, or reads and cuts would reach another level's
      // dexels.
      EXPECT_EQ(s.model.z_family, &s.model.levels[step.current].z_family);
      EXPECT_EQ(s.model.box_max, s.model.levels[step.current].box_max);
    }
  }
}

TEST(WorkHistory, PushCopiesLevelsApartHeapListsIncluded) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 3, 3, 3, 1.0, 2), 1);
  // Twelve boundaries exceed the 8 inline slots of a dexel, so this list lives on the heap, while
  // the two-boundary X list below stays inline.
  std::vector<double> twelve = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  auto list = make_buffer(twelve, 0x10, 4);
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyZ, 1, 2, *list), 1);
  auto two = make_buffer({0.5, 2.5});
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyX, 0, 0, *two), 1);
  s.model.box_max[2] = 30;
  s.model.side_flags->side[3] = 1;
  s.model.block_states[7] = 42;

  ASSERT_EQ(push_work_history(&s.model), 1);
  EXPECT_EQ(s.model.box_max[2], 30);
  EXPECT_EQ(s.model.side_flags->side[3], 1);
  // Block states hold 1000 entries per level, so block 7 of level 1 is entry 1007.
  EXPECT_EQ(s.model.block_states[1000 + 7], 42);

  // Cut the new level's heap list; the old level keeps its own.
  int64_t d = dexel_index(s.model, kFamilyZ, 1, 2);
  auto work = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*s.model.z_family, d, work.get());
  RemovedPieces removed;
  // The cut runs from 2.5 to 9.5: [2, 3] is trimmed to [2, 2.5], the pairs from 4 to 9 vanish, and
  // [10, 11] is out of reach.
  DexelCut cut = {2.5, 9.5, 1.0, 0.0, 1.0, {{0, 0}, {9, 9}}};
  ASSERT_EQ(cut_interval_from_dexel_with_volume(work.get(), cut, &removed), 1);
  ASSERT_EQ(store_dexel(s.model.z_family, d, work->values, work->attributes, work->ids, work->count), 1);
  EXPECT_EQ(values_of(*work), (std::vector<double>{0, 1, 2, 2.5, 10, 11}));

  step_back_work_history(&s.model);
  auto old = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*s.model.z_family, d, old.get());
  EXPECT_EQ(values_of(*old), twelve);
  EXPECT_EQ(dexel_boundary_count(*s.model.x_family, 0), 2);
}

TEST(WorkHistory, FailedPushChangesNothing) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 3, 3, 3, 1.0, 3), 1);
  auto ten = make_buffer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyY, 2, 2, *ten), 1);
  ASSERT_EQ(push_work_history(&s.model), 1);  // level 1 holds a copy
  // Level 1 now holds twelve boundaries and level 0 still ten, so the counts at the end show that
  // neither was overwritten.
  auto twelve = make_buffer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyY, 2, 2, *twelve), 1);
  int64_t live = g_work_arrays_live.load();
  {
    // Failing the very first allocation hits the copy of the heap list into level 2. The scope
    // ends the failure before the checks.
    FailingAllocation failing(0);
    EXPECT_EQ(push_work_history(&s.model), -1);
  }
  EXPECT_EQ(g_work_arrays_live.load(), live);
  EXPECT_EQ(s.model.current_level, 1);
  EXPECT_EQ(s.model.highest_level, 1);
  int64_t d = dexel_index(s.model, kFamilyY, 2, 2);
  EXPECT_EQ(dexel_boundary_count(*s.model.y_family, d), 12);
  EXPECT_EQ(dexel_boundary_count(s.model.levels[0].y_family, d), 10);
}
