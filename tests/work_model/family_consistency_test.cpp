// Family consistency and the merge of close runs: the join rules of both
// passes on the family's own grid, the filling of one family from pairs of
// another, and which dexels are rewritten (with attribute 0 and id 0).
#include <gtest/gtest.h>

#include <vector>

#include "solid_fixture.h"
#include "work_model/family_consistency.h"

namespace {

TEST(MergeCloseRuns, JoinsRunsNoGridLineSeparates) {
  struct Case {
    std::vector<double> before, after;
  } cases[] = {
      {{0, 2.3, 2.7, 5}, {0, 5}},              // no line strictly between 2.3 and 2.7
      {{0, 2.3, 3.2, 5}, {0, 2.3, 3.2, 5}},    // line 3 lies between
      {{0, 2, 3, 5}, {0, 5}},                  // exactly one cell between two lines
      {{0, 2, 4, 5}, {0, 2, 4, 5}},            // two cells
      {{0, 2, 2, 5}, {0, 2, 2, 5}},            // touching on line 2 stays two runs
      {{0, 2, 3, 3}, {0, 3}},                  // pass 1: a zero-length run on the next line
      {{0, 1.2, 1.5, 1.8, 3.5, 4}, {0, 1.8, 3.5, 4}},
      {{0, 2.5, 2.5, 2.5, 6, 7}, {0, 2.5, 6, 7}},  // a zero-length run inside the cell
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, 2, 2, 8), 1);
    put_list(&s.model, kFamilyZ, 1, 0, c.before, 0x31, 7);
    ASSERT_EQ(merge_close_dexel_runs(&s.model), 1);
    EXPECT_EQ(list_of(s.model, kFamilyZ, 1, 0), c.after) << c.before[1] << " " << c.before[2];
    uint8_t expected_attribute = c.after.size() == c.before.size() ? 0x31 : 0;
    for (uint8_t attribute : attributes_of(s.model, kFamilyZ, 1, 0)) EXPECT_EQ(attribute, expected_attribute);
    for (int32_t id : ids_of(s.model, kFamilyZ, 1, 0)) EXPECT_EQ(id, expected_attribute ? 7 : 0);
  }
}

TEST(MergeCloseRuns, UsesTheGridOriginOfTheFamilysAxis) {
  // On X lines at 0.5, 1.5, ...: 2.8 and 3.2 lie in one cell; on Z lines at
  // 0, 1, ...: line 3 separates them.
  ScopedModel s;
  const int32_t lines[3] = {8, 2, 8};
  const double origin[3] = {0.5, 0, 0};
  ASSERT_EQ(make_grid_model(&s.model, lines, 1.0, origin), 1);
  put_list(&s.model, kFamilyX, 0, 0, {0.5, 2.8, 3.2, 5});
  put_list(&s.model, kFamilyZ, 0, 0, {0, 2.8, 3.2, 5});
  ASSERT_EQ(merge_close_dexel_runs(&s.model), 1);
  EXPECT_EQ(list_of(s.model, kFamilyX, 0, 0), (std::vector<double>{0.5, 5}));
  EXPECT_EQ(list_of(s.model, kFamilyZ, 0, 0), (std::vector<double>{0, 2.8, 3.2, 5}));
}

TEST(SyncCrossDexels, FillsXAndYFromPairsOfZDexels) {
  // Z dexels (1, 1) and (2, 1) hold [0, 3]; (1, 2) holds [1, 2].
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  put_list(&s.model, kFamilyZ, 1, 1, {0, 3});
  put_list(&s.model, kFamilyZ, 2, 1, {0, 3});
  put_list(&s.model, kFamilyZ, 1, 2, {1, 2});
  // The X dexel (1, 0) already holds the cell, with a pen that must stay.
  put_list(&s.model, kFamilyX, 1, 0, {1, 2}, 0x50, 9);
  put_list(&s.model, kFamilyX, 1, 1, {2, 3}, 0x50, 9);
  ASSERT_EQ(sync_cross_dexels_from_z_neighbours(&s.model), 1);
  for (int32_t iz = 0; iz < 4; iz++) {
    std::vector<double> expected = iz == 1 ? std::vector<double>{1, 3} : std::vector<double>{1, 2};
    EXPECT_EQ(list_of(s.model, kFamilyX, 1, iz), expected) << iz;
  }
  EXPECT_EQ(attributes_of(s.model, kFamilyX, 1, 0), (std::vector<uint8_t>{0x50, 0x50}));
  EXPECT_EQ(attributes_of(s.model, kFamilyX, 1, 1), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(ids_of(s.model, kFamilyX, 1, 1), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(list_of(s.model, kFamilyX, 2, 1).empty());
  // Y dexels from (1, 1) and (1, 2): both hold Z lines 1 and 2.
  for (int32_t iz = 0; iz < 4; iz++) {
    std::vector<double> expected = iz == 1 || iz == 2 ? std::vector<double>{1, 2} : std::vector<double>{};
    EXPECT_EQ(list_of(s.model, kFamilyY, iz, 1), expected) << iz;
    EXPECT_TRUE(list_of(s.model, kFamilyY, iz, 2).empty()) << iz;
  }
}

TEST(SyncCrossDexels, FillsZFromPairsOfXAndOfYDexels) {
  // A column whose X dexels show material on Z lines 4 and 5 at X lines 1-3
  // gets [4, 5] in its Z dexels there; likewise from Y dexels at Y lines 5-6.
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 8, 8, 8), 1);
  put_list(&s.model, kFamilyX, 2, 4, {0.5, 3});
  put_list(&s.model, kFamilyX, 2, 5, {1, 3.5});
  put_list(&s.model, kFamilyY, 1, 6, {5, 6});
  put_list(&s.model, kFamilyY, 2, 6, {5, 6.5});
  put_list(&s.model, kFamilyY, 3, 6, {4.5, 5.5});
  ASSERT_EQ(sync_cross_dexels_from_xz_neighbours(&s.model), 1);
  for (int32_t ix = 0; ix < 8; ix++) {
    for (int32_t iy = 0; iy < 8; iy++) {
      std::vector<double> expected;
      if (iy == 2 && ix >= 1 && ix <= 3) expected = {4, 5};
      if (ix == 6 && (iy == 5 || iy == 6)) expected = {1, 2};
      if (ix == 6 && iy == 5) expected = {1, 3};
      EXPECT_EQ(list_of(s.model, kFamilyZ, ix, iy), expected) << ix << "," << iy;
    }
  }
}

TEST(FamilyConsistency, EmptyModelIsNothingToDo) {
  WorkModel empty;
  EXPECT_EQ(merge_close_dexel_runs(&empty), 0);
  EXPECT_EQ(sync_cross_dexels_from_xz_neighbours(&empty), 0);
  EXPECT_EQ(sync_cross_dexels_from_z_neighbours(&empty), 0);
}

}  // namespace
