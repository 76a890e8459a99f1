// The work-memory budget: the most bytes that the dexel storage of one model
// may take, checked before a model's arrays are allocated, so that a file or a
// command that asks for a huge grid is refused instead of exhausting memory.
// This file owns the budget; the shell may lower it, tests and fuzz targets
// set it.
#pragma once

#include <cstdint>

struct WorkModel;

// Result of a grid that needs more than the budget (nothing is allocated).
inline constexpr int kWorkOverMemoryBudget = -10006;
// What the load and work commands show for it (caption "Data size error").
inline constexpr const char* kWorkOverMemoryBudgetText =
    "Memory over! The work would need more memory than the work-memory limit allows.";

// The default budget: half the physical memory, at least 256 MB (when the
// kernel gives no figure, 4 GB). Never fails.
uint64_t default_work_memory_budget();

// The budget in force: the value set below, or the default.
uint64_t work_memory_budget();

// Sets the budget to `bytes`; a value of 0 or above the default gives the
// default (the budget can only be lowered). Call while no load and no run is
// active. Never fails.
void set_work_memory_budget(uint64_t bytes);

// The bytes of the dexel storage of a grid of nx x ny x nz lines with
// `level_count` history levels (at least 1) and `inline_capacity` slots per
// dexel: per level and dexel of each family its count and slots (13 bytes a
// slot, 4 the count), the level records, and the grid-line coordinates.
// Computed in 64 bits; UINT64_MAX when that overflows or a count is negative.
uint64_t work_grid_bytes(int64_t nx, int64_t ny, int64_t nz, int64_t level_count, int64_t inline_capacity);

// Returns 1 when a grid of nx x ny x nz lines with the levels of `model`
// fits the budget; kWorkOverMemoryBudget when it does not. Pure.
int check_work_memory_budget(const WorkModel& model, int64_t nx, int64_t ny, int64_t nz);
