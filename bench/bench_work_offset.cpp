// The offset of the work: a 100 mm cube at pitch 0.5 (201 grid lines per
// axis) grown by the default "OFFSET VALUE" of 5 mm in each direction mode,
// and shrunk by it. Each iteration builds the margin model (set-up, copy,
// kernels, consistency, merge) and releases it again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "host/settings_values.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"
#include "work_model/work_offset.h"

namespace {

const WorkModel& bench_cube() {
  static WorkModel cube;
  if (cube.nx == 0) {
    const double box[6] = {0, 0, 0, 100, 100, 100};
    cube.level_count = 1;
    if (create_box_work_identity(&cube, box, 0.5) != 1) {
      std::fprintf(stderr, "cannot make the benchmark cube\n");
      std::exit(1);
    }
  }
  return cube;
}

void offset_cube(benchmark::State& state, double distance, int32_t mode) {
  const WorkModel& cube = bench_cube();
  for (auto _ : state) {
    if (build_offset_margin_model(cube, distance, mode) != 1) {
      state.SkipWithError("the offset failed");
      break;
    }
    benchmark::DoNotOptimize(g_offset_margin_model.nx);
    state.PauseTiming();
    free_work_model(&g_offset_margin_model);
    g_offset_margin_model = WorkModel();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 3 * (int64_t{cube.dexel_count[0]} + cube.dexel_count[1] +
                                                    cube.dexel_count[2]));
}

void BM_GrowCubeNormal(benchmark::State& state) {
  offset_cube(state, g_define_settings.offset_value, kOffsetModeNormal);
}
void BM_GrowCubeAlongZ(benchmark::State& state) { offset_cube(state, g_define_settings.offset_value, kOffsetModeZ); }
void BM_GrowCubeHorizontal(benchmark::State& state) {
  offset_cube(state, g_define_settings.offset_value, kOffsetModeHorizontal);
}
void BM_ShrinkCube(benchmark::State& state) {
  offset_cube(state, -g_define_settings.offset_value, kOffsetModeNormal);
}

}  // namespace

BENCHMARK(BM_GrowCubeNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowCubeAlongZ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowCubeHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkCube)->Unit(benchmark::kMillisecond);
