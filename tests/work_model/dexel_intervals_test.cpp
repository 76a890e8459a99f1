// Interval operations: the simulation's cut with its removed pieces, volume,
// face marks and short-cut rule; the plain subtraction; union and subtraction
// on bare value lists.
#include <gtest/gtest.h>

#include <cmath>

#include "model_fixture.h"
#include "work_model/dexel_intervals.h"

namespace {

// Runs small hand-written boundary lists through the interval operations and compares what
// remains, exactly, with lists worked out beforehand. A list holds ascending pairs, the start and
// end of each segment, so its count is even. The cut is checked from two sides: by the boundaries
// left in the buffer, and by the pieces and volume it puts into RemovedPieces. The plain
// subtraction and the bare lists have no such record, so their values, marks and return codes are
// checked instead. The cut returns 1 when it changed the dexel, 0 when it left it alone and
// kDexelTooManyBoundaries when a split would not fit.
const NewSurfaceAttributes kFaces = {{0x31, 0x50}, {111, 222}};

struct Boundary {
  double value;
  uint8_t attribute;
  int32_t id;
  // Compares the values without a tolerance, so a boundary that moves by a single rounding step
  // fails the check.
  bool operator==(const Boundary&) const = default;
};

std::vector<Boundary> boundaries_of(const BoundaryBuffer& list) {
  std::vector<Boundary> out;
  for (int32_t i = 0; i < list.count; i++) out.push_back({list.values[i], list.attributes[i], list.ids[i]});
  return out;
}

// GoogleTest finds this through the namespace of Boundary and prints readable lists when a check
// fails. The attribute is converted to int because a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& os, const Boundary& b) {
  return os << "{" << b.value << "," << int(b.attribute) << "," << b.id << "}";
}

}  // namespace

// Old boundaries carry attribute 0x10 and id 5; new faces get 0x31/111 at
// lo and 0x50/222 at hi.
TEST(DexelCut, CutsFollowTheRulesAndTheShortCutRule) {
  const uint8_t o = 0x10;
  const int32_t i = 5;
  struct Case {
    const char* what;
    std::vector<double> before;
    double lo, hi;
    std::vector<Boundary> after;
    std::vector<double> removed;
    int result;
  } cases[] = {
      {"one cell long: split", {0, 10}, 2, 3, {{0, o, i}, {2, 0x31, 111}, {3, 0x50, 222}, {10, o, i}}, {2, 3}, 1},
      {"short, upper end in the cell", {0, 2.8}, 2.2, 2.6, {{0, o, i}, {2.2, 0x31, 111}}, {2.2, 2.8}, 1},
      {"short, lower end in the cell", {2.1, 10}, 2.2, 2.6, {{2.6, 0x50, 222}, {10, o, i}}, {2.1, 2.6}, 1},
      {"short, both ends elsewhere: split",
       {0, 10},
       2.2,
       2.6,
       {{0, o, i}, {2.2, 0x31, 111}, {2.6, 0x50, 222}, {10, o, i}},
       {2.2, 2.6},
       1},
      {"short but across a grid line: split",
       {0, 10},
       2.8,
       3.2,
       {{0, o, i}, {2.8, 0x31, 111}, {3.2, 0x50, 222}, {10, o, i}},
       {2.8, 3.2},
       1},
      {"touching only", {3, 5}, 1, 3, {{3, o, i}, {5, o, i}}, {}, 0},
      {"whole segment and trims", {0, 1, 2, 4, 5, 8}, 0.5, 6, {{0, o, i}, {0.5, 0x31, 111}, {6, 0x50, 222}, {8, o, i}},
       {0.5, 1, 2, 4, 5, 6}, 1},
      {"all of it", {1, 2, 3, 4}, 0, 9, {}, {1, 2, 3, 4}, 1},
      {"empty stays empty", {}, 0, 9, {}, {}, 0},
  };
  // The cuts run at pitch 1 from origin 0. In the second case 2.2 to 2.6 lies in the cell from 2
  // to 3, and so does the segment's end 2.8. The cut therefore runs on to 2.8: the remainder goes
  // too, and no face is made at hi.
  for (const Case& c : cases) {
    auto list = make_buffer(c.before, o, i);
    RemovedPieces removed;
    // Starts at 1 rather than 0 to show that the cut adds to the volume already gathered instead
    // of replacing it.
    removed.volume = 1.0;
    DexelCut cut = {c.lo, c.hi, 1.0, 0.0, 0.25, kFaces};
    EXPECT_EQ(cut_interval_from_dexel_with_volume(list.get(), cut, &removed), c.result) << c.what;
    EXPECT_EQ(boundaries_of(*list), c.after) << c.what;
    // The count must match before the loop below reads the pieces by index. A mismatch ends the
    // whole test, so the cases after it do not run.
    ASSERT_EQ(removed.count, static_cast<int32_t>(c.removed.size())) << c.what;
    double length = 0;
    for (size_t k = 0; k < c.removed.size(); k += 2) {
      EXPECT_EQ(removed.values[k], c.removed[k]) << c.what;
      EXPECT_EQ(removed.values[k + 1], c.removed[k + 1]) << c.what;
      length += c.removed[k + 1] - c.removed[k];
    }
    // The factor 0.25 in the cut turns length into volume. For "whole segment and trims" the
    // pieces are 0.5, 2 and 1 long, together 3.5, which gives 1 + 3.5 * 0.25 = 1.875.
    EXPECT_DOUBLE_EQ(removed.volume, 1.0 + length * 0.25) << c.what;
  }
}

TEST(DexelCut, ShortCutRuleUsesTheDexelAxisGrid) {
  // Pitch 0.5 from origin -1: [0.1, 0.3] lies in cell 2 (0 to 0.5); the
  // segment's upper end 0.4 lies there too, so the cut runs to it.
  auto list = make_buffer({-1, 0.4});
  RemovedPieces removed;
  DexelCut cut = {0.1, 0.3, 0.5, -1.0, 1.0, kFaces};
  EXPECT_EQ(cut_interval_from_dexel_with_volume(list.get(), cut, &removed), 1);
  EXPECT_EQ(values_of(*list), (std::vector<double>{-1, 0.1}));
  // The volume follows the lengthened cut, 0.1 to 0.4, and not the 0.2 between lo and hi. With a
  // factor of 1 it equals the removed length.
  EXPECT_DOUBLE_EQ(removed.volume, 0.3);
}

TEST(DexelCut, ContactsWithinTheLengthToleranceLeaveTheDexelAsItWasOrCutItCleanly) {
  // Pitch 0.5 from origin 0: the tolerance is 5e-5 mm (1e-4 of the pitch).
  const double t = work_length_tolerance(0.5);
  ASSERT_DOUBLE_EQ(t, 5e-5);
  EXPECT_DOUBLE_EQ(work_length_tolerance(1e-7), 1e-9);  // never below 1e-9 mm
  // Large enough to survive the subtraction: doubles just below 10 lie about 1.8e-15 apart, so 10
  // - g rounds to the neighbour below 10 and the contact really overlaps the segment.
  const double g = 1e-15;  // a rounding error of a tangent or grazing contact
  struct Case {
    const char* what;
    std::vector<double> before;
    double lo, hi;
    std::vector<double> after;
    double removed_length;
    int result;
  } cases[] = {
      {"tangent chord inside a segment: kept whole", {0, 10}, 4.6 - 1.5e-7, 4.6 + 1.5e-7, {0, 10}, 0, 0},
      {"bottom grazing the segment's end from below", {0, 10}, 10 - g, 20, {0, 10}, 0, 0},
      {"top grazing the segment's start from above", {2, 10}, -5, 2 + g, {2, 10}, 0, 0},
      {"a sliver left below goes with the cut", {0, 10}, g, 20, {}, 10, 1},
      {"a sliver left above goes with the cut", {0, 10}, 6, 10 - 0.5 * t, {0, 6}, 4, 1},
      {"slivers on both sides of a split go too", {3, 4, 5, 8}, 3 + g, 8 - g, {}, 4, 1},
      {"a cut just longer than the tolerance splits", {0, 10}, 4.6, 4.6 + 2 * t, {0, 4.6, 4.6 + 2 * t, 10}, 2 * t, 1},
      {"a short segment inside the cut is removed", {0, 1e-6, 5, 10}, -1, 2, {5, 10}, 1e-6, 1},
      {"an end a rounding step beside a grid line is put on it", {0, 10}, std::nextafter(3.5, 0.0), 20, {0, 3.5},
       6.5, 1},
      {"an end 1e-7 beside a grid line stays", {0, 10}, 3.5 - 1e-7, 20, {0, 3.5 - 1e-7}, 6.5 + 1e-7, 1},
  };
  // Two distances are at work. Cuts and remainders shorter than t vanish: in "a sliver left above"
  // only 2.5e-5 would remain below 10, so the removed length is 4. Moving an end onto a grid line
  // has a much smaller reach, since 1e-7 beside 3.5 stays although it is far below t. The
  // tolerance does not protect a short segment that the cut covers whole.
  for (const Case& c : cases) {
    auto list = make_buffer(c.before);
    RemovedPieces removed;
    DexelCut cut = {c.lo, c.hi, 0.5, 0.0, 1.0, kFaces};
    EXPECT_EQ(cut_interval_from_dexel_with_volume(list.get(), cut, &removed), c.result) << c.what;
    EXPECT_EQ(values_of(*list), c.after) << c.what;
    // The bound absorbs rounding in the summed lengths, yet stays far below 1e-6, the smallest
    // removed length expected here, so a forgotten piece still shows.
    EXPECT_NEAR(removed.volume, c.removed_length, 1e-12) << c.what;
  }
  // The box cut's plain subtraction stays exact.
  auto list = make_buffer({0, 10});
  // The same interval leaves the dexel unchanged in the grazing case above. Here it counts as a
  // real overlap and moves the end by one rounding step.
  EXPECT_EQ(subtract_interval_from_dexel(list.get(), 10 - g, 20), 1);
  EXPECT_EQ(values_of(*list), (std::vector<double>{0, 10 - g}));
}

TEST(DexelCut, SplitBeyondTheBoundaryLimitChangesNothing) {
  std::vector<double> full;
  for (int32_t k = 0; k < kMaxDexelBoundaries; k++) full.push_back(k);
  auto list = make_buffer(full, 0x10, 5);
  RemovedPieces removed;
  removed.volume = 2;
  // Segments run from each even number to the next odd one, so this interval lies inside the one
  // from 100 to 101 and a split needs two more boundaries. At pitch 0.1 it spans several cells,
  // which keeps the short-cut rule from avoiding the split.
  DexelCut cut = {100.25, 100.75, 0.1, 0.0, 1.0, kFaces};
  EXPECT_EQ(cut_interval_from_dexel_with_volume(list.get(), cut, &removed), kDexelTooManyBoundaries);
  EXPECT_EQ(values_of(*list), full);
  EXPECT_EQ(removed.count, 0);
  EXPECT_EQ(removed.volume, 2);
  EXPECT_EQ(subtract_interval_from_dexel(list.get(), 100.25, 100.75), kDexelTooManyBoundaries);
  int32_t n = kMaxDexelBoundaries;
  EXPECT_EQ(subtract_interval_from_list(list->values, &n, 100.25, 100.75), kDexelTooManyBoundaries);
  EXPECT_EQ(n, kMaxDexelBoundaries);
  // Removing a whole segment still works on a full list.
  EXPECT_EQ(subtract_interval_from_dexel(list.get(), 99.5, 101.5), 1);
  // Both ends of 99.5 to 101.5 fall into gaps, so the boundaries 100 and 101 go and no new ones
  // are made.
  EXPECT_EQ(list->count, kMaxDexelBoundaries - 2);
}

TEST(DexelSubtract, NewFacesGetZeroMarksAndNoShortCut) {
  auto list = make_buffer({0, 2.8}, 0x10, 5);
  // The cut above, at pitch 1, removes the remainder from 2.6 to 2.8 for the same numbers. The
  // plain subtraction knows no grid and keeps it.
  EXPECT_EQ(subtract_interval_from_dexel(list.get(), 2.2, 2.6), 1);
  EXPECT_EQ(boundaries_of(*list), (std::vector<Boundary>{{0, 0x10, 5}, {2.2, 0, 0}, {2.6, 0, 0}, {2.8, 0x10, 5}}));
  EXPECT_EQ(subtract_interval_from_dexel(list.get(), -1, 1), 1);
  EXPECT_EQ(boundaries_of(*list), (std::vector<Boundary>{{1, 0, 0}, {2.2, 0, 0}, {2.6, 0, 0}, {2.8, 0x10, 5}}));
}

TEST(BareLists, UnionAndSubtraction) {
  struct Case {
    const char* what;
    std::vector<double> before;
    bool add;
    double lo, hi;
    std::vector<double> after;
  } cases[] = {
      {"fills the gap between touching segments", {0, 3, 5, 8}, true, 3, 5, {0, 8}},
      {"empty interval", {0, 3}, true, 4, 4, {0, 3}},
      {"into an empty list", {}, true, 1, 2, {1, 2}},
      {"in front", {5, 8}, true, 1, 2, {1, 2, 5, 8}},
      {"touching the first start merges", {5, 8}, true, 1, 5, {1, 8}},
      {"behind", {1, 2}, true, 3, 4, {1, 2, 3, 4}},
      {"between", {0, 1, 5, 6}, true, 2, 3, {0, 1, 2, 3, 5, 6}},
      {"absorbs several", {0, 1, 2, 3, 4, 5, 9, 10}, true, 0.5, 4.5, {0, 5, 9, 10}},
      {"inside one", {0, 10}, true, 2, 3, {0, 10}},
      {"split", {0, 10}, false, 2, 3, {0, 2, 3, 10}},
      {"trims both sides", {0, 4, 6, 10}, false, 3, 7, {0, 3, 7, 10}},
      {"removes whole", {0, 4, 6, 10}, false, -1, 5, {6, 10}},
      {"touching removes nothing", {0, 4}, false, 4, 5, {0, 4}},
  };
  for (const Case& c : cases) {
    std::vector<double> values(c.before);
    // The list functions work in place on a bare pointer, so the array needs room for growth. Only
    // the first n values are meaningful; the zeros behind them are padding.
    values.resize(kMaxDexelBoundaries);
    int32_t n = static_cast<int32_t>(c.before.size());
    if (c.add)
      add_interval_to_list(values.data(), &n, c.lo, c.hi);
    else
      subtract_interval_from_list(values.data(), &n, c.lo, c.hi);
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + n), c.after) << c.what;
  }
}

TEST(BareLists, UnionBeyondTheLimitChangesNothing) {
  std::vector<double> values(kMaxDexelBoundaries);
  for (int32_t k = 0; k < kMaxDexelBoundaries; k++) values[k] = k;
  int32_t n = kMaxDexelBoundaries;
  // Counts on the last boundary lying below 20000. With a limit above that, the interval would
  // match an existing segment and need no new boundaries.
  EXPECT_EQ(add_interval_to_list(values.data(), &n, 20000, 20001), kDexelTooManyBoundaries);
  EXPECT_EQ(add_interval_to_list(values.data(), &n, 1.2, 1.8), kDexelTooManyBoundaries);
  EXPECT_EQ(n, kMaxDexelBoundaries);
  EXPECT_EQ(values[kMaxDexelBoundaries - 1], kMaxDexelBoundaries - 1);
  // The interval bridges the gap between 0 to 1 and 2 to 3. They become one segment from 0 to 3,
  // so the boundaries 1 and 2 disappear.
  EXPECT_EQ(add_interval_to_list(values.data(), &n, 0.5, 2.5), 1);  // merges, shrinks
  EXPECT_EQ(n, kMaxDexelBoundaries - 2);
}
