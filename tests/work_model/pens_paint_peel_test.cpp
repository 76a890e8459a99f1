// Paint and peel: the exact bits each command changes on inline and heap
// lists of every family, nothing else touched; and the mark snapshot with
// its heap arrays, its failures and its refusal once the counts changed.
#include <gtest/gtest.h>

#include <vector>

#include "model_fixture.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_history.h"

namespace {

// Ten attribute bytes; the first eight also fill an inline list.
const std::vector<uint8_t> kBytes = {0x00, 0x01, 0x10, 0x11, 0x91, 0x90, 0xA0, 0xA1, 0xF0, 0xF1};

struct Snapshot {
  std::vector<double> values;
  std::vector<uint8_t> attributes;
  std::vector<int32_t> ids;
};

// One heap list (10 boundaries) and one inline list (8) in each family.
struct PaintedModel {
  ScopedModel s;
  PaintedModel(int32_t levels = 1) {
    EXPECT_EQ(make_test_model(&s.model, 3, 3, 3, 1.0, levels), 1);
    for (int family = 0; family < 3; family++) {
      store(family, 0, 1, 10);
      store(family, 2, 2, 8);
    }
  }
  void store(int family, int32_t a, int32_t b, int32_t n) {
    auto list = make_buffer({});
    list->count = n;
    for (int32_t i = 0; i < n; i++) {
      list->values[i] = i;
      list->attributes[i] = kBytes[i];
      list->ids[i] = 100 + i;
    }
    EXPECT_EQ(store_dexel_in_family(&s.model, family, a, b, *list), 1);
  }
  Snapshot read(int family, int32_t a, int32_t b) const {
    auto list = make_buffer({});
    load_dexel_into_buffer(*current_family(s.model, family), dexel_index(s.model, family, a, b), list.get());
    return {values_of(*list), std::vector<uint8_t>(list->attributes, list->attributes + list->count),
            std::vector<int32_t>(list->ids, list->ids + list->count)};
  }
};

std::vector<int32_t> ids_of(int32_t n) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < n; i++) ids.push_back(100 + i);
  return ids;
}

}  // namespace

TEST(PaintAndPeel, ChangeExactlyTheirBitsOnEveryListAndNothingElse) {
  struct Case {
    const char* name;
    int (*apply)(WorkModel*);
    std::vector<uint8_t> expected;  // for kBytes
  } cases[] = {
      {"paint", paint_whole_work, {0x01, 0x01, 0x11, 0x11, 0x91, 0x91, 0xA1, 0xA1, 0xF1, 0xF1}},
      {"peel paint", peel_paint, {0x00, 0x00, 0x10, 0x10, 0x90, 0x90, 0xA0, 0xA0, 0xF0, 0xF0}},
      {"peel all pens", peel_all_pens, {0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01}},
      {"peel pen 9", [](WorkModel* m) { return peel_pen_colour(m, 9); },
       {0x00, 0x01, 0x10, 0x11, 0x01, 0x00, 0xA0, 0xA1, 0xF0, 0xF1}},
      {"peel pen 1", [](WorkModel* m) { return peel_pen_colour(m, 1); },
       {0x00, 0x01, 0x00, 0x01, 0x91, 0x90, 0xA0, 0xA1, 0xF0, 0xF1}},
      {"peel pen 15", [](WorkModel* m) { return peel_pen_colour(m, 15); },
       {0x00, 0x01, 0x10, 0x11, 0x91, 0x90, 0xA0, 0xA1, 0x00, 0x01}},
      {"peel pen 10", [](WorkModel* m) { return peel_pen_colour(m, 10); },
       {0x00, 0x01, 0x10, 0x11, 0x91, 0x90, 0x00, 0x01, 0xF0, 0xF1}},
  };
  for (const Case& c : cases) {
    PaintedModel work;
    EXPECT_EQ(c.apply(&work.s.model), 1) << c.name;
    for (int family = 0; family < 3; family++) {
      Snapshot heap = work.read(family, 0, 1);
      EXPECT_EQ(heap.attributes, c.expected) << c.name << " family " << family;
      EXPECT_EQ(heap.values, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
      EXPECT_EQ(heap.ids, ids_of(10));
      Snapshot slots = work.read(family, 2, 2);
      EXPECT_EQ(slots.attributes, std::vector<uint8_t>(c.expected.begin(), c.expected.begin() + 8))
          << c.name << " family " << family;
      EXPECT_EQ(slots.ids, ids_of(8));
      EXPECT_TRUE(work.read(family, 1, 1).values.empty());
    }
  }
}

TEST(PaintAndPeel, PenOutsideOneToFifteenAndEmptyModelsChangeNothing) {
  PaintedModel work;
  EXPECT_EQ(peel_pen_colour(&work.s.model, 0), 0);
  EXPECT_EQ(peel_pen_colour(&work.s.model, 16), 0);
  EXPECT_EQ(peel_pen_colour(&work.s.model, -7), 0);
  EXPECT_EQ(work.read(kFamilyZ, 0, 1).attributes, kBytes);
  WorkModel empty;
  EXPECT_EQ(paint_whole_work(&empty), 0);
  EXPECT_EQ(peel_paint(&empty), 0);
  EXPECT_EQ(peel_all_pens(&empty), 0);
  EXPECT_EQ(peel_pen_colour(&empty, 3), 0);
}

TEST(PaintAndPeel, OnlyTheCurrentHistoryLevelChanges) {
  PaintedModel work(2);
  ASSERT_EQ(push_work_history(&work.s.model), 1);
  ASSERT_EQ(paint_whole_work(&work.s.model), 1);
  EXPECT_EQ(work.read(kFamilyX, 0, 1).attributes[0], 0x01);
  step_back_work_history(&work.s.model);
  EXPECT_EQ(work.read(kFamilyX, 0, 1).attributes, kBytes);
}

TEST(AttributeSnapshot, ClearedMarksAreZeroInlineAndInHeapArraysAndFreeReleasesThem) {
  PaintedModel work;
  auto twelve = make_buffer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0xA1, 7);
  ASSERT_EQ(store_dexel_in_family(&work.s.model, kFamilyY, 1, 0, *twelve), 1);
  const WorkModel& m = work.s.model;
  int64_t before = g_work_arrays_live.load();
  AttributeSnapshot snapshot;
  ASSERT_EQ(allocate_attribute_snapshot(&snapshot, m), 1);
  EXPECT_EQ(g_work_arrays_live.load(), before + 6);  // slots and counts of three families
  EXPECT_EQ(snapshot.z.dexel_count, 9);
  EXPECT_EQ(snapshot.z.capacity, 8);
  uint8_t marks[16];
  EXPECT_EQ(get_snapshot_marks(snapshot, m, kFamilyZ, 0, marks), -1);  // not cleared yet

  ASSERT_EQ(clear_attribute_snapshot(m, &snapshot), 1);
  // Heap arrays: the 10-boundary list of each family and the 12-boundary one.
  EXPECT_EQ(g_work_arrays_live.load(), before + 6 + 4);
  ASSERT_EQ(snapshot.y.heap_marks.size(), 2u);  // in dexel order: (1, 0) then (0, 1)
  EXPECT_EQ(snapshot.y.heap_marks[0].size(), 12u);
  EXPECT_EQ(snapshot.y.heap_marks[1].size(), 10u);
  struct Dexel {
    int family;
    int32_t a, b, count;
  } dexels[] = {{kFamilyZ, 0, 1, 10}, {kFamilyX, 2, 2, 8}, {kFamilyY, 1, 0, 12}, {kFamilyZ, 1, 1, 0}};
  for (const Dexel& d : dexels) {
    int64_t index = dexel_index(m, d.family, d.a, d.b);
    std::fill(marks, marks + 16, 0xEE);
    ASSERT_EQ(get_snapshot_marks(snapshot, m, d.family, index, marks), d.count);
    for (int32_t i = 0; i < d.count; i++) EXPECT_EQ(marks[i], 0) << d.family << " " << i;
    EXPECT_EQ(marks[d.count], 0xEE);
    // Marks written come back; the model's own attributes stay.
    std::vector<uint8_t> written(d.count, 1);
    EXPECT_EQ(put_snapshot_marks(&snapshot, m, d.family, index, written.data()), d.count > 0 ? 1 : 0);
    ASSERT_EQ(get_snapshot_marks(snapshot, m, d.family, index, marks), d.count);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + d.count), written);
  }
  EXPECT_EQ(work.read(kFamilyY, 1, 0).attributes, std::vector<uint8_t>(12, 0xA1));
  EXPECT_EQ(get_snapshot_marks(snapshot, m, kFamilyZ, 9, marks), -1);  // out of range

  // A second clear starts from zero again and keeps no stale heap arrays.
  ASSERT_EQ(clear_attribute_snapshot(m, &snapshot), 1);
  EXPECT_EQ(g_work_arrays_live.load(), before + 6 + 4);
  ASSERT_EQ(get_snapshot_marks(snapshot, m, kFamilyY, dexel_index(m, kFamilyY, 1, 0), marks), 12);
  EXPECT_EQ(marks[11], 0);

  free_attribute_snapshot(&snapshot);
  EXPECT_EQ(g_work_arrays_live.load(), before);
  EXPECT_EQ(get_snapshot_marks(snapshot, m, kFamilyZ, 0, marks), -1);
}

TEST(AttributeSnapshot, ARecordedCountThatNoLongerMatchesIsRefused) {
  PaintedModel work;
  AttributeSnapshot snapshot;
  ASSERT_EQ(allocate_attribute_snapshot(&snapshot, work.s.model), 1);
  ASSERT_EQ(clear_attribute_snapshot(work.s.model, &snapshot), 1);
  // The inline list of X grows onto the heap, the heap list of Z shrinks.
  work.store(kFamilyX, 2, 2, 10);
  work.store(kFamilyZ, 0, 1, 2);
  uint8_t marks[16] = {0};
  const WorkModel& m = work.s.model;
  EXPECT_EQ(get_snapshot_marks(snapshot, m, kFamilyX, dexel_index(m, kFamilyX, 2, 2), marks), -1);
  EXPECT_EQ(put_snapshot_marks(&snapshot, m, kFamilyZ, dexel_index(m, kFamilyZ, 0, 1), marks), -1);
  EXPECT_EQ(get_snapshot_marks(snapshot, m, kFamilyY, dexel_index(m, kFamilyY, 0, 1), marks), 10);
  // A snapshot made for another grid is not cleared for this one.
  ScopedModel other;
  ASSERT_EQ(make_test_model(&other.model, 4, 3, 3), 1);
  EXPECT_EQ(clear_attribute_snapshot(other.model, &snapshot), -1);
  EXPECT_EQ(snapshot.cleared, 0);
  free_attribute_snapshot(&snapshot);
}

TEST(AttributeSnapshot, AllocationFailuresNameTheFamilyAndKeepNothing) {
  PaintedModel work;
  int64_t before = g_work_arrays_live.load();
  // Allocation order: Z slots, Z counts, X slots, X counts, Y slots, Y counts.
  const int expected[6] = {-1, -1, -2, -2, -3, -3};
  for (int fail_at = 0; fail_at < 6; fail_at++) {
    AttributeSnapshot snapshot;
    {
      FailingAllocation failing(fail_at);
      EXPECT_EQ(allocate_attribute_snapshot(&snapshot, work.s.model), expected[fail_at]) << fail_at;
    }
    EXPECT_EQ(g_work_arrays_live.load(), before) << fail_at;
    EXPECT_FALSE(snapshot.z.slots);
  }
  // A heap array that cannot be had: the clear fails and the marks are refused.
  AttributeSnapshot snapshot;
  ASSERT_EQ(allocate_attribute_snapshot(&snapshot, work.s.model), 1);
  {
    FailingAllocation failing(1);  // the second long list (the X family's)
    EXPECT_EQ(clear_attribute_snapshot(work.s.model, &snapshot), -2);
  }
  EXPECT_EQ(g_work_arrays_live.load(), before + 6);
  uint8_t marks[16];
  EXPECT_EQ(get_snapshot_marks(snapshot, work.s.model, kFamilyZ, 0, marks), -1);
  free_attribute_snapshot(&snapshot);
  EXPECT_EQ(g_work_arrays_live.load(), before);
}
