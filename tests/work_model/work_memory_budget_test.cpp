// The work-memory budget: the size of a grid's dexel storage worked out by
// hand, the default and the lowered budget, and the refusals before anything
// is allocated (a creation over the budget keeps the old work).
#include "work_model/work_memory_budget.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "model_fixture.h"
#include "platform/physical_memory.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

class WorkMemoryBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override { set_work_memory_budget(0); }
  void TearDown() override { set_work_memory_budget(0); }
};

TEST_F(WorkMemoryBudgetTest, GridBytesAreCountedInSixtyFourBits) {
  // 3 x 3 x 3, one level: 174 for the level record, 27 dexels of 13·8 + 4
  // bytes, 8 per grid line (the measure of an allocated model agrees).
  EXPECT_EQ(work_grid_bytes(3, 3, 3, 1, kInlineBoundaryCapacity), 174u + 27u * 108u + 72u);
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 3, 3, 3), 1);
  EXPECT_EQ(work_grid_bytes(3, 3, 3, 1, kInlineBoundaryCapacity), measure_work_model_memory(s.model));
  // Three levels count three times the dexels and level records.
  EXPECT_EQ(work_grid_bytes(3, 3, 3, 3, 8), 3u * (174u + 27u * 108u) + 72u);
  // A uniform 8000 x 8000 height map: 64 032 000 dexels.
  EXPECT_EQ(work_grid_bytes(8000, 8000, 2, 1, 8), 174u + 64032000ull * 108u + 8u * 16002u);
  // Products beyond 64 bits saturate; negative counts are never small.
  EXPECT_EQ(work_grid_bytes(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 8), UINT64_MAX);
  EXPECT_EQ(work_grid_bytes(-1, 3, 3, 1, 8), UINT64_MAX);
}

TEST_F(WorkMemoryBudgetTest, TheDefaultComesFromPhysicalMemoryAndCanOnlyBeLowered) {
  const uint64_t physical = physical_memory_bytes();
  ASSERT_GT(physical, 0u);
  const uint64_t fallback = default_work_memory_budget();
  EXPECT_EQ(fallback, physical / 2 < (256u << 20) ? (256u << 20) : physical / 2);
  EXPECT_EQ(work_memory_budget(), fallback);
  set_work_memory_budget(1u << 30);
  EXPECT_EQ(work_memory_budget(), fallback < (1u << 30) ? fallback : (1u << 30));
  set_work_memory_budget(UINT64_MAX);
  EXPECT_EQ(work_memory_budget(), fallback);
  set_work_memory_budget(0);
  EXPECT_EQ(work_memory_budget(), fallback);
}

TEST_F(WorkMemoryBudgetTest, AGridOverTheBudgetIsRefusedBeforeAnythingIsAllocated) {
  const uint64_t exact = work_grid_bytes(3, 3, 3, 1, kInlineBoundaryCapacity);
  set_work_memory_budget(exact - 1);
  ScopedModel over;
  EXPECT_EQ(set_up_test_grid(&over.model, 3, 3, 3), kWorkOverMemoryBudget);
  EXPECT_EQ(over.model.display_blocks.block_total, 0);
  EXPECT_TRUE(over.model.levels.empty());
  set_work_memory_budget(exact);
  ScopedModel fits;
  EXPECT_EQ(make_test_model(&fits.model, 3, 3, 3), 1);
}

TEST_F(WorkMemoryBudgetTest, ABoxOrCylinderOverTheBudgetKeepsTheOldWork) {
  ScopedModel s;
  const double small[6] = {0, 0, 0, 4, 4, 2};
  ASSERT_EQ(create_box_work_identity(&s.model, small, 1.0), 1);
  set_work_memory_budget(1u << 20);
  const double huge[6] = {0, 0, 0, 1000, 1000, 2};  // 1001² Z dexels: about 108 MB
  EXPECT_EQ(create_box_work_identity(&s.model, huge, 1.0), kWorkOverMemoryBudget);
  CylinderWorkDefinition cylinder{{0, 0, 0}, 2, 10.0, 500.0, 0.0};
  EXPECT_EQ(create_cylinder_work(&s.model, cylinder, 1.0), kWorkOverMemoryBudget);
  EXPECT_EQ(s.model.nx, 5);
  EXPECT_EQ(s.model.nz, 3);
  EXPECT_EQ(s.model.pitch, 1.0);
  ASSERT_NE(s.model.z_family, nullptr);
  EXPECT_EQ(s.model.z_family->counts[0], 2);  // the old box's dexels are still there
}

}  // namespace
