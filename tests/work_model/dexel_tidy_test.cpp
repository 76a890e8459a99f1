// The tidy after casting: sorting and merging raw crossings, the clip to the
// grid, the data matching, the height slices and the basic model's grid.
#include "work_model/dexel_tidy.h"

#include <gtest/gtest.h>

#include "work_model/model_fixture.h"

namespace {

// Small hand-made crossing lists go through one tidy step at a time, and the exact boundaries,
// attributes and ids left are compared with worked values. Most tests store lists in single dexels
// of a tiny grid model, run the step on the whole model and load the dexel back; the clip and the
// height slices run directly on a buffer or a profile. The two helpers at the top build the raw
// list and fetch a Z dexel's result.
std::unique_ptr<BoundaryBuffer> list_of(const std::vector<double>& values, const std::vector<uint8_t>& attributes) {
  auto list = make_buffer(values);
  for (size_t i = 0; i < attributes.size(); i++) list->attributes[i] = attributes[i];
  return list;
}

// Loads the dexel as it stands at the call, so a test must fetch it again after each step it wants
// to check.
std::unique_ptr<BoundaryBuffer> z_dexel(const WorkModel& model, int32_t ix, int32_t iy) {
  auto list = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*model.z_family, dexel_index(model, kFamilyZ, ix, iy), list.get());
  return list;
}

// Equal crossings collapse into one whose attributes are ORed and whose id counts the merges: in
// the third case the two 3s carry 4 and 1, giving attribute 5 and id 1. Values up to 9 survive on
// a grid of three lines, since this step does not clip.
TEST(DexelTidy, RawCrossingsAreSortedMergedAndPaired) {
  struct TidyCase {
    std::vector<double> raw;
    std::vector<uint8_t> attributes;
    std::vector<double> expected;
    std::vector<uint8_t> expected_attributes;
    std::vector<int32_t> expected_ids;
  } cases[] = {
      {{5, 1, 3, 3}, {1, 2, 4, 8}, {1, 5}, {2, 1}, {0, 0}},             // 1 3 5 after the merge, then ends
      {{2}, {4}, {2, 2}, {4, 4}, {0, 0}},                               // one crossing: a zero-length pair
      {{7, 3, 1, 3, 5}, {0, 4, 0, 1, 0}, {1, 3, 5, 7}, {0, 5, 0, 0}, {0, 1, 0, 0}},  // OR and count
      {{4, 4}, {1, 2}, {4, 4}, {1, 2}, {0, 0}},                         // two equal: not merged
      {{9, 1, 6, 2, 8}, {0, 0, 0, 0, 0}, {1, 2, 6, 8, 9}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // odd stays
  };
  // One model serves every case; storing into dexel (0, 0) replaces the list left by the case
  // before.
  ScopedModel work;
  ASSERT_EQ(make_test_model(&work.model, 3, 3, 3), 1);
  for (size_t i = 0; i < std::size(cases); i++) {
    auto list = list_of(cases[i].raw, cases[i].attributes);
    ASSERT_EQ(store_dexel_in_family(&work.model, kFamilyZ, 0, 0, *list), 1);
    ASSERT_EQ(tidy_cast_dexels(&work.model), 1);
    auto got = z_dexel(work.model, 0, 0);
    EXPECT_EQ(values_of(*got), cases[i].expected) << i;
    EXPECT_EQ(std::vector<uint8_t>(got->attributes, got->attributes + got->count), cases[i].expected_attributes) << i;
    EXPECT_EQ(std::vector<int32_t>(got->ids, got->ids + got->count), cases[i].expected_ids) << i;
  }
}

TEST(DexelTidy, TheWorkingAreaFollowsTheDexelsCount) {
  ScopedModel work;
  ASSERT_EQ(make_test_model(&work.model, 3, 3, 3), 1);
  std::vector<double> raw;
  // Descending and distinct, with an even count, so sorting must reverse the whole list while
  // merging and pairing leave all 6000 values in place.
  for (int i = 0; i < 6000; i++) raw.push_back(6000 - i);
  ASSERT_EQ(store_dexel_in_family(&work.model, kFamilyZ, 1, 1, *make_buffer(raw)), 1);
  ASSERT_EQ(tidy_cast_dexels(&work.model), 1);
  auto got = z_dexel(work.model, 1, 1);
  ASSERT_EQ(got->count, 6000);
  for (int i = 0; i < 6000; i++) ASSERT_EQ(got->values[i], i + 1);
}

// The bounds are 2 and 7. An end moved onto a bound gets attribute 0, while an end already on it
// keeps its 9. Pairs that would shrink to zero length, such as 7 to 8, vanish.
TEST(DexelTidy, ClippingKeepsWholePairsWithinTheGrid) {
  struct ClipCase {
    std::vector<double> values, expected;
    std::vector<uint8_t> expected_attributes;
  } cases[] = {
      {{1, 4, 6, 9}, {2, 4, 6, 7}, {0, 9, 9, 0}},
      {{0, 1, 3, 5}, {3, 5}, {9, 9}},
      {{2, 7}, {2, 7}, {9, 9}},
      {{7, 8}, {}, {}},
      {{0, 2}, {}, {}},
  };
  for (const ClipCase& c : cases) {
    auto list = make_buffer(c.values, 9, 3);
    clip_dexel_to_grid(list.get(), 2, 7);
    EXPECT_EQ(values_of(*list), c.expected);
    EXPECT_EQ(std::vector<uint8_t>(list->attributes, list->attributes + list->count), c.expected_attributes);
  }
}

// A 5 x 5 x 5 grid (lines 0..4) with a slot x in (1.5, 2.5) cut through the
// whole height, as the crossing families see it; the X dexel at y = 2, z = 2
// holds the raw crossings of each case.
TEST(DexelTidy, TheMatchingKeepsRealGapsAndClosesFalseOnes) {
  struct MatchCase {
    bool slot;
    std::vector<double> crossings, expected;
  } cases[] = {
      {true, {0, 1.5, 2.5, 4}, {0, 1.5, 2.5, 4}},
      {false, {0, 1.5, 2.5, 4}, {0, 4}},
      {true, {0, 1.5, 2.5, 3.2, 4}, {0, 1.5, 2.5, 4}},
  };
  for (const MatchCase& c : cases) {
    ScopedModel work;
    ASSERT_EQ(make_test_model(&work.model, 5, 5, 5), 1);
    WorkModel* m = &work.model;
    auto full = make_buffer({0, 4});
    for (int32_t a = 0; a < 5; a++) {
      for (int32_t b = 0; b < 5; b++) {
        // The X line is b for Y dexels but a for Z dexels, so the two families need different slot
        // tests. A dexel that is skipped stays empty, and that is what forms the slot.
        bool in_slot = c.slot && b == 2;
        // Z dexels (x = a, y = b) and Y dexels (z = a, x = b).
        if (!(c.slot && a == 2)) {
          ASSERT_EQ(store_dexel_in_family(m, kFamilyZ, a, b, *full), 1);
        }
        if (!in_slot) {
          ASSERT_EQ(store_dexel_in_family(m, kFamilyY, a, b, *full), 1);
        }
      }
    }
    ASSERT_EQ(store_dexel_in_family(m, kFamilyX, 2, 2, *make_buffer(c.crossings)), 1);
    ASSERT_EQ(match_cast_dexel_families(m), 1);
    auto got = std::make_unique<BoundaryBuffer>();
    load_dexel_into_buffer(*m->x_family, dexel_index(*m, kFamilyX, 2, 2), got.get());
    EXPECT_EQ(values_of(*got), c.expected);
  }
}

// Level 3 on the tops crosses halfway between heights 2 and 4, at 1.5 and again at 2.5. A level
// touching the peak gives the zero-length pair 2, 2, and one at or below the lowest top gives the
// full range 0 to 4.
TEST(DexelTidy, HeightProfilesAreSlicedByLinearCrossings) {
  const double heights[5] = {0, 2, 4, 2, 0}, positions[5] = {0, 1, 2, 3, 4};
  HeightProfile tops{5, heights, positions, 1.0, 0, 4};
  double out[6];
  struct SliceCase {
    double level;
    std::vector<double> expected;
  } top_cases[] = {{3, {1.5, 2.5}}, {4, {2, 2}}, {5, {}}, {-1, {0, 4}}, {0, {0, 4}}};
  for (const SliceCase& c : top_cases) {
    // The return value counts the positions written, two per piece, so it bounds what may be read
    // from the output array.
    int32_t n = slice_profile_below_heights(tops, c.level, out);
    EXPECT_EQ(std::vector<double>(out, out + n), c.expected) << c.level;
  }
  const double valley[5] = {4, 2, 0, 2, 4};
  HeightProfile bottoms{5, valley, positions, 1.0, 0, 4};
  SliceCase bottom_cases[] = {{1, {1.5, 2.5}}, {-1, {}}, {5, {0, 4}}};
  for (const SliceCase& c : bottom_cases) {
    int32_t n = slice_profile_above_heights(bottoms, c.level, out);
    EXPECT_EQ(std::vector<double>(out, out + n), c.expected) << c.level;
  }
}

TEST(DexelTidy, InvertedPairsAreDroppedAndAttributesCleared) {
  ScopedModel work;
  ASSERT_EQ(make_test_model(&work.model, 3, 3, 3), 1);
  WorkModel* m = &work.model;
  ASSERT_EQ(store_dexel_in_family(m, kFamilyZ, 0, 0, *make_buffer({5, 3}, 7, 9)), 1);
  ASSERT_EQ(store_dexel_in_family(m, kFamilyZ, 1, 0, *make_buffer({3, 5}, 7, 9)), 1);
  EXPECT_EQ(drop_inverted_dexels(m, kFamilyZ), 1);
  EXPECT_EQ(z_dexel(*m, 0, 0)->count, 0);
  ASSERT_EQ(clear_all_dexel_attributes(m), 1);
  auto kept = z_dexel(*m, 1, 0);
  EXPECT_EQ(values_of(*kept), (std::vector<double>{3, 5}));
  // The OR is zero only if both the attribute and the id were cleared, from their starting values
  // of 7 and 9.
  EXPECT_EQ(kept->attributes[1] | kept->ids[0], 0);
}

TEST(DexelTidy, TheBasicModelGridWidensTheWorkGridByFiveCells) {
  ScopedModel work;
  // The origin has to be set before the model is made, as the expected grid is derived from it.
  work.model.origin[0] = 1;
  work.model.origin[1] = -2;
  work.model.origin[2] = 0.5;
  ASSERT_EQ(make_test_model(&work.model, 10, 10, 5, 0.5), 1);
  WorkModel basic;
  BasicModelGridMargin margin;
  double maximum[3];
  ASSERT_EQ(make_basic_model_grid(work.model, &basic, &margin, maximum), 1);
  EXPECT_EQ(basic.nx, 20);
  EXPECT_EQ(basic.ny, 20);
  EXPECT_EQ(basic.nz, 15);
  EXPECT_EQ(basic.level_count, 1);
  // Five cells of 0.5 move each origin down by 2.5, so x starts at 1 - 2.5 = -1.5. With 10 + 2·5 =
  // 20 lines the last lies at -1.5 + 19·0.5 = 8. These numbers are exact in binary, which allows
  // the plain equality checks.
  const double origin[3] = {-1.5, -4.5, -2}, last[3] = {8, 5, 5};
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(basic.origin[axis], origin[axis]);
    EXPECT_EQ(maximum[axis], last[axis]);
    EXPECT_EQ(margin.cells[axis], 5);
  }
  // A work model without a grid is refused with 0.
  WorkModel empty;
  EXPECT_EQ(make_basic_model_grid(empty, &basic, &margin, maximum), 0);
}

}  // namespace
