// Small helpers for work-model tests: set up and allocate a model on a grid,
// and make chosen allocations fail.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "work_model/dexel_lists.h"
#include "work_model/work_arrays.h"
#include "work_model/work_model.h"

// Sets up the grid of `model` with the given grid lines, pitch and level
// count (origin as it is). Returns the code of init_work_grid.
inline int set_up_test_grid(WorkModel* model, int32_t nx, int32_t ny, int32_t nz, double pitch = 1.0,
                            int32_t levels = 1) {
  model->nx = nx;
  model->ny = ny;
  model->nz = nz;
  model->pitch = pitch;
  model->level_count = levels;
  return init_work_grid(model);
}

// Sets up and allocates `model`. Returns the first code other than 1, or 1.
inline int make_test_model(WorkModel* model, int32_t nx, int32_t ny, int32_t nz, double pitch = 1.0,
                           int32_t levels = 1) {
  int code = set_up_test_grid(model, nx, ny, nz, pitch, levels);
  if (code != 1) return code;
  return allocate_work_model(model);
}

// Owns a model for one test and releases it at the end.
struct ScopedModel {
  WorkModel model;
  ~ScopedModel() { free_work_model(&model); }
};

// Counts allocations and fails the one numbered `fail_at` (from 0) while
// installed; every later allocation succeeds.
struct FailingAllocation {
  static inline int64_t seen = 0;
  static inline int64_t fail_at = -1;
  static bool hook(uint64_t) { return seen++ != fail_at; }
  explicit FailingAllocation(int64_t index) {
    seen = 0;
    fail_at = index;
    g_work_allocation_hook = &FailingAllocation::hook;
  }
  ~FailingAllocation() { g_work_allocation_hook = nullptr; }
};

inline std::unique_ptr<BoundaryBuffer> make_buffer(const std::vector<double>& values, uint8_t attribute = 0,
                                                   int32_t id = 0) {
  auto list = std::make_unique<BoundaryBuffer>();
  list->count = static_cast<int32_t>(values.size());
  for (size_t i = 0; i < values.size(); i++) {
    list->values[i] = values[i];
    list->attributes[i] = attribute;
    list->ids[i] = id;
  }
  return list;
}

inline std::vector<double> values_of(const BoundaryBuffer& list) {
  return std::vector<double>(list.values, list.values + list.count);
}
