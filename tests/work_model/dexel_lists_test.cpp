// Store and load of single dexels: inline and heap lists, reuse and release
// of heap blocks, the boundary limit and allocation failures.
#include <gtest/gtest.h>

#include <numeric>

#include "model_fixture.h"
#include "work_model/dexel_lists.h"

// Writes ramps, lists whose values count up from 0 and whose ids count up from a chosen start,
// into dexels of small test models and loads them back to compare value, attribute and id. Because
// the ids differ along a list, a shifted or mixed-up copy shows. Around the stores, the count of
// live arrays and the measured heap size tell whether a heap block was taken, reused or released,
// and FailingAllocation makes allocations fail on demand. Deferred stores run in two steps, first
// the store into a pending list and then the attachment, and are compared with a second model that
// was stored directly.
static std::unique_ptr<BoundaryBuffer> ramp(int32_t n, uint8_t attribute = 0x30, int32_t id = 7) {
  std::vector<double> values(n);
  std::iota(values.begin(), values.end(), 0.0);
  auto list = make_buffer(values, attribute, id);
  for (int32_t i = 0; i < n; i++) list->ids[i] = id + i;
  return list;
}

// The ASSERT on the count leaves only this helper, which protects the loop from comparing lists of
// different length. The calling test is marked as failed but goes on.
static void expect_dexel_holds(const DexelFamily& family, int64_t d, const BoundaryBuffer& expected) {
  auto loaded = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(family, d, loaded.get());
  ASSERT_EQ(loaded->count, expected.count);
  for (int32_t i = 0; i < expected.count; i++) {
    EXPECT_EQ(loaded->values[i], expected.values[i]) << i;
    EXPECT_EQ(loaded->attributes[i], expected.attributes[i]) << i;
    EXPECT_EQ(loaded->ids[i], expected.ids[i]) << i;
  }
}

TEST(DexelLists, ListsUpToEightStayInlineLongerOnesGoToTheHeap) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  DexelFamily* z = s.model.z_family;
  // The same dexel takes the lengths in turn, so the order matters: 8 is the longest inline list,
  // 10 moves it to the heap and 0 must give that heap list up again.
  for (int32_t n : {2, 8, 10, 0}) {
    auto list = ramp(n);
    ASSERT_EQ(store_dexel(z, 5, list->values, list->attributes, list->ids, n), 1);
    expect_dexel_holds(*z, 5, *list);
    // A boundary takes 13 bytes: 8 for the double, 1 for the attribute and 4 for the id. Ten
    // boundaries therefore measure 130, and an inline list measures 0.
    EXPECT_EQ(measure_heap_lists(*z), n > 8 ? 13u * n : 0u) << n;
  }
  // Neighbouring dexels are untouched.
  EXPECT_EQ(dexel_boundary_count(*z, 4), 0);
  EXPECT_EQ(dexel_boundary_count(*z, 6), 0);
}

TEST(DexelLists, HeapBlocksAreReusedWhenTheLengthStaysAndReleasedWhenItShrinks) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  DexelFamily* x = s.model.x_family;
  auto ten = ramp(10);
  ASSERT_EQ(store_dexel(x, 3, ten->values, ten->attributes, ten->ids, 10), 1);
  int64_t live = g_work_arrays_live.load();

  auto other_ten = ramp(10, 0x51, 100);
  {
    // With the first allocation already set to fail, the store can succeed only by writing into
    // the block the dexel has. The scope ends the ban before the later stores, which need new
    // blocks.
    FailingAllocation no_allocation_allowed(0);
    ASSERT_EQ(store_dexel(x, 3, other_ten->values, other_ten->attributes, other_ten->ids, 10), 1);
  }
  expect_dexel_holds(*x, 3, *other_ten);
  EXPECT_EQ(g_work_arrays_live.load(), live);

  auto six = ramp(6);
  ASSERT_EQ(store_dexel(x, 3, six->values, six->attributes, six->ids, 6), 1);
  expect_dexel_holds(*x, 3, *six);
  // Six boundaries fit inline, so the one heap block of this dexel is no longer counted as live.
  EXPECT_EQ(g_work_arrays_live.load(), live - 1);

  auto twelve = ramp(12);
  ASSERT_EQ(store_dexel(x, 3, twelve->values, twelve->attributes, twelve->ids, 12), 1);
  auto fourteen = ramp(14, 0x11, 3);
  ASSERT_EQ(store_dexel(x, 3, fourteen->values, fourteen->attributes, fourteen->ids, 14), 1);
  expect_dexel_holds(*x, 3, *fourteen);
  // Twelve takes a block and fourteen replaces it with a longer one. The count is back at one
  // block for this dexel, which shows that the block for twelve was released.
  EXPECT_EQ(g_work_arrays_live.load(), live);
}

TEST(DexelLists, FailedStoresLeaveTheDexelAsItWas) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  DexelFamily* y = s.model.y_family;
  struct Case {
    int32_t before, after;
    int code;
  } cases[] = {
      {4, 10, kDexelHeapFailure},   // inline to heap
      {10, 12, kDexelHeapFailure},  // heap to a longer heap list
      {4, kMaxDexelBoundaries + 2, kDexelTooManyBoundaries},
  };
  for (const Case& c : cases) {
    auto before = ramp(c.before);
    ASSERT_EQ(store_dexel(y, 1, before->values, before->attributes, before->ids, c.before), 1);
    // The ramp stops at the limit, while the store below is still told c.after. In the last case
    // the count alone must lead to the refusal.
    auto after = ramp(std::min(c.after, kMaxDexelBoundaries), 0x20, 9);
    {
      // Memory is refused in the last case too, yet the limit code is expected there, so the check
      // of the count has to win over the failed allocation.
      FailingAllocation failing(0);
      EXPECT_EQ(store_dexel(y, 1, after->values, after->attributes, after->ids, c.after), c.code);
    }
    expect_dexel_holds(*y, 1, *before);
  }
  auto most = ramp(kMaxDexelBoundaries);
  // The limit itself is still a valid length; only a longer list is refused.
  EXPECT_EQ(store_dexel(y, 2, most->values, most->attributes, most->ids, kMaxDexelBoundaries), 1);
}

TEST(DexelLists, FamilyAddressingFollowsTheGridLines) {
  // nx 3, ny 4, nz 5: X dexel (y, z) = y + z·4, Y dexel (z, x) = z + x·5,
  // Z dexel (x, y) = x + y·3.
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 3, 4, 5), 1);
  auto list = make_buffer({1.0, 2.0});
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyX, 3, 4, *list), 1);
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyY, 4, 2, *list), 1);
  ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyZ, 2, 3, *list), 1);
  // The indices stored above are the highest in each family: 3 + 4·4 = 19, 4 + 2·5 = 14 and 2 +
  // 3·3 = 11. Swapped indices or a wrong stride would miss these dexels.
  EXPECT_EQ(dexel_boundary_count(*s.model.x_family, 19), 2);
  EXPECT_EQ(dexel_boundary_count(*s.model.y_family, 14), 2);
  EXPECT_EQ(dexel_boundary_count(*s.model.z_family, 11), 2);
}

TEST(DexelLists, AttributesAreReadAndWrittenInPlace) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  DexelFamily* z = s.model.z_family;
  for (int32_t n : {4, 12}) {
    auto list = ramp(n);
    ASSERT_EQ(store_dexel(z, 0, list->values, list->attributes, list->ids, n), 1);
    std::vector<uint8_t> painted(n, 0xF1);
    // No length is passed, so the number of attributes comes from the stored dexel and the array
    // must hold at least that many.
    put_dexel_attributes(z, 0, painted.data());
    std::vector<uint8_t> read(n, 0);
    EXPECT_EQ(get_dexel_attributes(*z, 0, read.data()), n);
    EXPECT_EQ(read, painted);
    // Only the attributes of the expected list change, so the comparison also shows that values
    // and ids survived the painting.
    for (int32_t i = 0; i < n; i++) list->attributes[i] = 0xF1;
    expect_dexel_holds(*z, 0, *list);
  }
}

// Deferred stores of several dexels (as cutting threads make them) leave,
// once attached, what the same stores one after the other leave; until then
// a dexel that waits for a new heap list still holds its old list.
TEST(DexelLists, DeferredStoresAttachedInDexelOrderEqualDirectStores) {
  ScopedModel direct, deferred;
  ASSERT_EQ(make_test_model(&direct.model, 4, 4, 4), 1);
  ASSERT_EQ(make_test_model(&deferred.model, 4, 4, 4), 1);
  struct Case {
    int64_t dexel;
    int32_t before, after;
  };
  const Case cases[] = {
      {1, 6, 12},   // inline to heap
      {2, 10, 14},  // heap to a longer heap list
      {3, 12, 4},   // heap to inline
      {4, 10, 10},  // heap list of the same length, rewritten in place
      {5, 10, 0},   // heap to empty
      {6, 4, 6},    // inline to inline
  };
  DexelFamily* one = direct.model.y_family;
  DexelFamily* other = deferred.model.y_family;
  for (const Case& c : cases) {
    auto list = ramp(c.before);
    ASSERT_EQ(store_dexel(one, c.dexel, list->values, list->attributes, list->ids, c.before), 1);
    ASSERT_EQ(store_dexel(other, c.dexel, list->values, list->attributes, list->ids, c.before), 1);
  }
  DeferredHeapStores first_thread, second_thread;
  for (const Case& c : cases) {
    auto list = ramp(c.after, 0x21, 50);
    ASSERT_EQ(store_dexel(one, c.dexel, list->values, list->attributes, list->ids, c.after), 1);
    // Even dexels go to the first list and odd ones to the second. The two that need a new heap
    // list, 1 and 2, thus wait in different lists, with dexel 2 in the one passed first.
    DeferredHeapStores* pending = c.dexel % 2 == 0 ? &first_thread : &second_thread;
    ASSERT_EQ(store_dexel_deferred(other, c.dexel, list->values, list->attributes, list->ids, c.after, pending), 1);
  }
  expect_dexel_holds(*other, 1, *ramp(6));  // waits for its heap list
  // Four boundaries fit inline and need no new block, so this store takes effect before anything
  // is attached.
  expect_dexel_holds(*other, 3, *ramp(4, 0x21, 50));
  DeferredHeapStores* lists[2] = {&first_thread, &second_thread};
  EXPECT_EQ(attach_deferred_heap_stores(other, lists, 2), 0);
  // The lists are emptied by the attachment, so they hold no entries that a later call could
  // attach a second time.
  EXPECT_TRUE(first_thread.entries.empty());
  EXPECT_TRUE(second_thread.entries.empty());
  for (const Case& c : cases) expect_dexel_holds(*other, c.dexel, *ramp(c.after, 0x21, 50));
  // Dexels 1, 2 and 4 end on the heap with 12, 14 and 10 boundaries, 36 · 13 = 468 bytes in both
  // models.
  EXPECT_EQ(measure_heap_lists(*other), measure_heap_lists(*one));
  EXPECT_EQ(other->heap_blocks.size(), one->heap_blocks.size());
  // Equal contents are not enough: the free blocks must match in order as well, which depends on
  // attaching by dexel and not by list.
  EXPECT_EQ(other->free_heap_blocks, one->free_heap_blocks);
}

TEST(DexelLists, DeferredStoreWithoutMemoryLeavesTheDexelAsItWas) {
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 4, 4), 1);
  DexelFamily* x = s.model.x_family;
  auto six = ramp(6);
  ASSERT_EQ(store_dexel(x, 2, six->values, six->attributes, six->ids, 6), 1);
  DeferredHeapStores pending;
  auto twelve = ramp(12);
  {
    FailingAllocation no_allocation_allowed(0);
    EXPECT_EQ(store_dexel_deferred(x, 2, twelve->values, twelve->attributes, twelve->ids, 12, &pending), -1);
  }
  // A failed store must leave no entry behind, or a later attachment would work on a list that was
  // never made.
  EXPECT_TRUE(pending.entries.empty());
  expect_dexel_holds(*x, 2, *six);
}
