// Surface extraction of a cut 100 x 100 x 50 mm box work at pitch 0.2
// (501 x 501 x 251 grid lines): a pocket and a cross slot are cut into it
// with the simulation's dexel cut, then the whole surface is exported in
// array mode. Reports triangles per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "work_files/surface_triangles.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

struct CutBox {
  double lo[3], hi[3];
};

void cut_box_from_work(WorkModel* model, const CutBox& box) {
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

WorkModel* bench_work() {
  static WorkModel model;
  if (model.nx == 0) {
    const double box[6] = {0, 0, 0, 100, 100, 50};
    if (create_box_work_identity(&model, box, 0.2) != 1) {
      std::fprintf(stderr, "cannot make the benchmark work\n");
      std::exit(1);
    }
    cut_box_from_work(&model, {{20.1, 20.1, 25.1}, {80.1, 80.1, 60}});
    cut_box_from_work(&model, {{-1, 45.05, 40.05}, {101, 55.05, 60}});
    cut_box_from_work(&model, {{45.05, -1, 40.05}, {55.05, 101, 60}});
  }
  return &model;
}

void BM_ExportCutWorkTriangles(benchmark::State& state) {
  WorkModel* model = bench_work();
  int64_t triangles = 0;
  for (auto _ : state) {
    SurfaceTriangleArrays arrays;
    SurfaceExportRequest request;
    request.arrays = &arrays;
    if (export_work_triangles(*model, &request) != 1) state.SkipWithError("export failed");
    triangles = request.count;
    benchmark::DoNotOptimize(arrays.triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["triangles_per_second"] =
      benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportCutWorkTriangles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
