// Display lists of a cut 100 x 100 x 50 mm box work at pitch 0.1 (1001 x
// 1001 x 501 grid lines, the pocket and cross slot of the surface extraction
// benchmark), in an offscreen GL context: the build of every block list, the
// array export of the same work for comparison, and the rebuild of only the
// blocks that one tool placement (a 10 mm end mill at one point of the
// pocket floor) touched.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_works.h"
#include "platform/offscreen_gl_context.h"
#include "view/scene_lists.h"
#include "view/work_block_pass.h"
#include "view/work_display_lists.h"
#include "view/work_scene.h"
#include "work_files/surface_triangles.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

// Marks every block whose cells meet `box` (grid lines, clamped).
void mark_blocks_of_box(WorkModel* model, const CutBox& box) {
  const DisplayBlockGrid& grid = model->display_blocks;
  int32_t first[3], last[3];
  for (int axis = 0; axis < 3; axis++) {
    int32_t cells = (axis == 0 ? model->nx : axis == 1 ? model->ny : model->nz) - 1;
    auto cell = [&](double v) {
      double c = (v - model->origin[axis]) / model->pitch;
      if (c < 0) c = 0;
      if (c > cells - 1) c = cells - 1;
      return static_cast<int32_t>(c);
    };
    first[axis] = std::min(cell(box.lo[axis]) / grid.block_size[axis], grid.blocks[axis] - 1);
    last[axis] = std::min((cell(box.hi[axis]) + 1) / grid.block_size[axis], grid.blocks[axis] - 1);
  }
  for (int32_t bz = first[2]; bz <= last[2]; bz++)
    for (int32_t by = first[1]; by <= last[1]; by++)
      for (int32_t bx = first[0]; bx <= last[0]; bx++)
        model->changed_blocks[static_cast<uint64_t>(bx + grid.blocks[0] * (by + grid.blocks[1] * bz))] = 1;
}

OffscreenGlContext* bench_context() {
  static OffscreenGlContext* context = [] {
    const char* reason = "";
    OffscreenGlContext* made = create_offscreen_gl_context(64, 64, &reason);
    if (!made) {
      std::fprintf(stderr, "no offscreen GL context: %s\n", reason);
      std::exit(1);
    }
    reserve_scene_display_lists();
    return made;
  }();
  return context;
}

WorkModel* bench_work() {
  static WorkModel model;
  if (model.nx == 0) {
    const double box[6] = {0, 0, 0, 100, 100, 50};
    if (create_box_work_identity(&model, box, 0.1) != 1) {
      std::fprintf(stderr, "cannot make the benchmark work\n");
      std::exit(1);
    }
    cut_box_from_work(&model, {{20.05, 20.05, 25.05}, {80.05, 80.05, 60}});
    cut_box_from_work(&model, {{-1, 45.05, 40.05}, {101, 55.05, 60}});
    cut_box_from_work(&model, {{45.05, -1, 40.05}, {55.05, 101, 60}});
  }
  return &model;
}

void mark_all(WorkModel* model) {
  for (int32_t b = 0; b < model->display_blocks.block_total; b++) model->changed_blocks[static_cast<uint64_t>(b)] = 1;
}

// Argument: the threads of a pass (0 automatic).
void BM_BuildAllWorkBlockLists(benchmark::State& state) {
  bench_context();
  g_work_display_threads = static_cast<int32_t>(state.range(0));
  WorkModel* model = bench_work();
  WorkDisplayListIds ids;
  assign_work_display_list_ids(*model, 0, &ids);
  for (auto _ : state) {
    mark_all(model);
    if (rebuild_dirty_work_block_lists(model, &ids, kWorkDrawFilled) != 1) state.SkipWithError("rebuild failed");
    glFinish();
  }
  state.counters["blocks"] = model->display_blocks.block_total;
}
BENCHMARK(BM_BuildAllWorkBlockLists)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument: the export's threads (0 automatic).
void BM_ExportSameWork(benchmark::State& state) {
  WorkModel* model = bench_work();
  g_surface_export_threads = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    SurfaceTriangleArrays arrays;
    SurfaceExportRequest request;
    request.arrays = &arrays;
    if (export_work_triangles(*model, &request) != 1) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(arrays.triangles.data());
  }
}
BENCHMARK(BM_ExportSameWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RebuildOnePlacement(benchmark::State& state) {
  bench_context();
  g_work_display_threads = static_cast<int32_t>(state.range(0));
  WorkModel* model = bench_work();
  WorkDisplayListIds ids;
  assign_work_display_list_ids(*model, 0, &ids);
  mark_all(model);
  rebuild_dirty_work_block_lists(model, &ids, kWorkDrawFilled);
  // One placement of a 10 mm end mill on the pocket floor.
  const CutBox placement{{30, 30, 24.55}, {40, 40, 26}};
  int64_t blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mark_blocks_of_box(model, placement);
    blocks = 0;
    for (int32_t b = 0; b < model->display_blocks.block_total; b++) blocks += model->changed_blocks[static_cast<uint64_t>(b)];
    state.ResumeTiming();
    rebuild_dirty_work_block_lists(model, &ids, kWorkDrawFilled);
    glFinish();
  }
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_RebuildOnePlacement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
