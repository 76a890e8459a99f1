// Tests of the huge-page advice: a hint that must leave any range it is given
// (unaligned, smaller than a page, null) usable and its contents unchanged.
#include "platform/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

TEST(AdviseHugePages, LeavesAnyRangeUsableAndItsContentsAsTheyWere) {
  const uint64_t size = 3 * kHugePageAdviceBytes + 12345;
  auto block = std::make_unique<unsigned char[]>(size);
  for (uint64_t i = 0; i < size; i += 4093) block[i] = static_cast<unsigned char>(i % 251);
  advise_huge_pages(block.get() + 7, size - 7);  // unaligned start, odd length
  advise_huge_pages(block.get() + 1, 100);       // within one page: nothing to advise
  advise_huge_pages(nullptr, size);
  advise_huge_pages(block.get(), 0);
  for (uint64_t i = 0; i < size; i += 4093) ASSERT_EQ(block[i], static_cast<unsigned char>(i % 251)) << i;
  for (uint64_t i = 0; i < size; i += 4096) block[i] = 1;  // still writable everywhere
  block[size - 1] = 2;
  EXPECT_EQ(block[size - 1], 2);
}

}  // namespace
