// Interval cutting on the Z dexels of a 100 x 100 x 50 mm work at pitch 0.1
// (1001 x 1001 Z dexels): every dexel is loaded, cut by a 1 mm interval and
// stored back, once with 2-boundary lists (in the slots) and once with
// 12-boundary lists (on the heap, growing to 14).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

WorkModel* bench_model() {
  static WorkModel model;
  if (model.nx == 0) {
    model.nx = 1001;
    model.ny = 1001;
    model.nz = 501;
    model.pitch = 0.1;
    model.level_count = 1;
    if (init_work_grid(&model) != 1 || allocate_work_model(&model) != 1) {
      std::fprintf(stderr, "cannot allocate the benchmark model\n");
      std::exit(1);
    }
  }
  return &model;
}

void fill_every_z_dexel(WorkModel* model, const std::vector<double>& values) {
  auto list = std::make_unique<BoundaryBuffer>();
  list->count = static_cast<int32_t>(values.size());
  for (size_t i = 0; i < values.size(); i++) {
    list->values[i] = values[i];
    list->attributes[i] = 0;
    list->ids[i] = 0;
  }
  for (int64_t d = 0; d < model->dexel_count[0]; d++)
    store_dexel(model->z_family, d, list->values, list->attributes, list->ids, list->count);
}

void cut_every_z_dexel(benchmark::State& state, const std::vector<double>& lists) {
  WorkModel* model = bench_model();
  auto list = std::make_unique<BoundaryBuffer>();
  auto removed = std::make_unique<RemovedPieces>();
  DexelCut cut = {30.05, 31.05, model->pitch, model->origin[2], model->pitch_squared, {{0x10, 0x10}, {1, 1}}};
  for (auto _ : state) {
    state.PauseTiming();
    fill_every_z_dexel(model, lists);
    state.ResumeTiming();
    for (int64_t d = 0; d < model->dexel_count[0]; d++) {
      load_dexel_into_buffer(*model->z_family, d, list.get());
      cut_interval_from_dexel_with_volume(list.get(), cut, removed.get());
      store_dexel(model->z_family, d, list->values, list->attributes, list->ids, list->count);
    }
    benchmark::DoNotOptimize(removed->volume);
  }
  state.SetItemsProcessed(state.iterations() * model->dexel_count[0]);
}

void BM_CutInlineLists(benchmark::State& state) { cut_every_z_dexel(state, {0, 50}); }

void BM_CutHeapLists(benchmark::State& state) {
  cut_every_z_dexel(state, {0, 5, 6, 10, 11, 15, 16, 20, 21, 25, 26, 50});
}

}  // namespace

BENCHMARK(BM_CutInlineLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutHeapLists)->Unit(benchmark::kMillisecond);
