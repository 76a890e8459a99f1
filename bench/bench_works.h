// Works of the benchmarks: a box cut out of every dexel through it, the way
// the benchmark works get their pockets and slots. Owned by the benchmark
// programs that include it.
#pragma once

#include <cstdint>
#include <memory>

#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

struct CutBox {
  double lo[3], hi[3];
};

// Cuts `box` out of every dexel of `model` whose ray passes through the box's
// cross-section (closed), the new faces with pen 3 and paint.
inline void cut_box_from_work(WorkModel* model, const CutBox& box) {
  auto list = std::make_unique<BoundaryBuffer>();
  auto removed = std::make_unique<RemovedPieces>();
  const int32_t lines[3] = {model->nx, model->ny, model->nz};
  const double* grid[3] = {&model->grid_x[0], &model->grid_y[0], &model->grid_z[0]};
  // Family, its axis and the axes of its indices a and b.
  const int axes[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  for (int family = 0; family < 3; family++) {
    int axis = axes[family][0], axis_a = axes[family][1], axis_b = axes[family][2];
    for (int32_t b = 0; b < lines[axis_b]; b++)
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        double pa = grid[axis_a][a], pb = grid[axis_b][b];
        if (pa < box.lo[axis_a] || pa > box.hi[axis_a] || pb < box.lo[axis_b] || pb > box.hi[axis_b]) continue;
        load_dexel_into_buffer(*current_family(*model, family), dexel_index(*model, family, a, b), list.get());
        DexelCut cut{box.lo[axis], box.hi[axis], model->pitch, grid[axis][0], model->pitch_squared,
                     {{0x31, 0x31}, {1, 1}}};
        removed->count = 0;
        cut_interval_from_dexel_with_volume(list.get(), cut, removed.get());
        store_dexel_in_family(model, family, a, b, *list);
      }
  }
}
