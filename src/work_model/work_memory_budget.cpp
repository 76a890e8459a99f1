// The work-memory budget and the size of a grid's dexel storage.
#include "work_model/work_memory_budget.h"

#include "platform/physical_memory.h"
#include "work_model/work_model.h"

namespace {

// Predicts the size of a grid from its line counts and compares it with a limit derived from
// physical memory. The sums saturate at UINT64_MAX instead of wrapping, so an absurd grid ends up
// above the limit rather than looking small. The limit is one global value, stored as given and
// bounded each time it is read.
constexpr uint64_t kMegabyte = 1024ull * 1024ull;
// Bytes of one level record besides its dexels (families, box, side flags).
constexpr uint64_t kLevelRecordBytes = 120 + 6 + 48;

uint64_t g_budget_set = 0;  // 0: the default

// a * b, or UINT64_MAX when it overflows.
uint64_t times(uint64_t a, uint64_t b) {
  // Dividing first detects the overflow without performing it; the test for 0 keeps the division
  // valid.
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

uint64_t plus(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

uint64_t default_work_memory_budget() {
  uint64_t physical = physical_memory_bytes();
  if (physical == 0) return 4096 * kMegabyte;
  uint64_t half = physical / 2;
  return half < 256 * kMegabyte ? 256 * kMegabyte : half;
}

uint64_t work_memory_budget() {
  uint64_t fallback = default_work_memory_budget();
  return g_budget_set == 0 || g_budget_set > fallback ? fallback : g_budget_set;
}

void set_work_memory_budget(uint64_t bytes) { g_budget_set = bytes; }

uint64_t work_grid_bytes(int64_t nx, int64_t ny, int64_t nz, int64_t level_count, int64_t inline_capacity) {
  if (nx < 0 || ny < 0 || nz < 0 || inline_capacity < 0) return UINT64_MAX;
  uint64_t x = static_cast<uint64_t>(nx), y = static_cast<uint64_t>(ny), z = static_cast<uint64_t>(nz);
  uint64_t levels = level_count < 1 ? 1 : static_cast<uint64_t>(level_count);
  uint64_t per_dexel = plus(times(13, static_cast<uint64_t>(inline_capacity)), 4);
  // One dexel per pair of lines in each family: 10 x 20 x 30 lines give 200 + 600 + 300 = 1100
  // dexels. With 4 slots a dexel takes 13 * 4 + 4 = 56 bytes, so one level is 61600 + 174 bytes,
  // and the 60 line coordinates add 480.
  uint64_t dexels = plus(plus(times(x, y), times(y, z)), times(x, z));
  uint64_t level = plus(times(dexels, per_dexel), kLevelRecordBytes);
  return plus(times(levels, level), times(8, plus(plus(x, y), z)));
}

int check_work_memory_budget(const WorkModel& model, int64_t nx, int64_t ny, int64_t nz) {
  uint64_t bytes = work_grid_bytes(nx, ny, nz, effective_level_count(model), kInlineBoundaryCapacity);
  return bytes <= work_memory_budget() ? 1 : kWorkOverMemoryBudget;
}
