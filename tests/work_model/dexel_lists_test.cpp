// Store and load of single dexels: inline and heap lists, reuse and release
// of heap blocks, the boundary limit and allocation failures.
#include <gtest/gtest.h>

#include <numeric>

#include "model_fixture.h"
#include "work_model/dexel_lists.h"

static std::unique_ptr<BoundaryBuffer> ramp(int32_t n, uint8_t attribute = 0x30, int32_t id = 7) {
  std::vector<double> values(n);
  std::iota(values.begin(), values.end(), 0.0);
  auto list = make_buffer(values, attribute, id);
  for (int32_t i = 0; i < n; i++) list->ids[i] = id + i;
  return list;
}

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
  for (int32_t n : {2, 8, 10, 0}) {
    auto list = ramp(n);
    ASSERT_EQ(store_dexel(z, 5, list->values, list->attributes, list->ids, n), 1);
    expect_dexel_holds(*z, 5, *list);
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
    FailingAllocation no_allocation_allowed(0);
    ASSERT_EQ(store_dexel(x, 3, other_ten->values, other_ten->attributes, other_ten->ids, 10), 1);
  }
  expect_dexel_holds(*x, 3, *other_ten);
  EXPECT_EQ(g_work_arrays_live.load(), live);

  auto six = ramp(6);
  ASSERT_EQ(store_dexel(x, 3, six->values, six->attributes, six->ids, 6), 1);
  expect_dexel_holds(*x, 3, *six);
  EXPECT_EQ(g_work_arrays_live.load(), live - 1);

  auto twelve = ramp(12);
  ASSERT_EQ(store_dexel(x, 3, twelve->values, twelve->attributes, twelve->ids, 12), 1);
  auto fourteen = ramp(14, 0x11, 3);
  ASSERT_EQ(store_dexel(x, 3, fourteen->values, fourteen->attributes, fourteen->ids, 14), 1);
  expect_dexel_holds(*x, 3, *fourteen);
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
    auto after = ramp(std::min(c.after, kMaxDexelBoundaries), 0x20, 9);
    {
      FailingAllocation failing(0);
      EXPECT_EQ(store_dexel(y, 1, after->values, after->attributes, after->ids, c.after), c.code);
    }
    expect_dexel_holds(*y, 1, *before);
  }
  auto most = ramp(kMaxDexelBoundaries);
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
    put_dexel_attributes(z, 0, painted.data());
    std::vector<uint8_t> read(n, 0);
    EXPECT_EQ(get_dexel_attributes(*z, 0, read.data()), n);
    EXPECT_EQ(read, painted);
    for (int32_t i = 0; i < n; i++) list->attributes[i] = 0xF1;
    expect_dexel_holds(*z, 0, *list);
  }
}
