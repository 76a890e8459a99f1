// Surface extraction of a cut 100 x 100 x 50 mm box work (a pocket and a
// cross slot cut into its top with the simulation's dexel cut) at pitches
// 0.5, 0.2 and 0.1: the checksums of the binary STL file, the triangle arrays
// and the display blocks' region exports against those recorded before the
// walk visited only the cells with boundaries; the export time as a binary
// STL file and in array mode on one thread and on all, with the cells visited
// against the cells in the box; and the box twice as high at 0.1 with the
// same cut, whose time should stay within 1.5 times the lower box's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_works.h"
#include "surface_checksums.h"
#include "work_files/surface_triangles.h"
#include "work_files/work_file_records.h"
#include "work_files/work_stl_export.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

// The benchmark work: a box 100 x 100 x `height` at `pitch` with a pocket
// 60 x 60 and 24.9 deep and two cross slots 10 wide and 9.95 deep cut from its
// top. One work is kept at a time; asking for another frees it.
WorkModel* bench_work(double pitch, double height = 50) {
  static WorkModel model;
  static double made_pitch = 0, made_height = 0;
  if (model.nx != 0 && made_pitch == pitch && made_height == height) return &model;
  if (model.nx != 0) free_work_model(&model);
  model = WorkModel{};
  const double box[6] = {0, 0, 0, 100, 100, height};
  if (create_box_work_identity(&model, box, pitch) != 1) {
    std::fprintf(stderr, "cannot make the benchmark work\n");
    std::exit(1);
  }
  cut_box_from_work(&model, {{20.1, 20.1, height - 24.9}, {80.1, 80.1, height + 10}});
  cut_box_from_work(&model, {{-1, 45.05, height - 9.95}, {101, 55.05, height + 10}});
  cut_box_from_work(&model, {{45.05, -1, height - 9.95}, {55.05, 101, height + 10}});
  made_pitch = pitch;
  made_height = height;
  return &model;
}

double pitch_of(const benchmark::State& state) { return static_cast<double>(state.range(0)) / 10.0; }

// The checksums of the box's export at one pitch against the recorded ones.
void BM_BoxSurfaceChecksums(benchmark::State& state) {
  const double pitch = pitch_of(state);
  WorkModel* model = bench_work(pitch);
  std::string key = "box_" + std::to_string(state.range(0));
  int matches = 0;
  for (auto _ : state) {
    matches = surface_checksums::check(key + "_stl", surface_checksums::stl_entry(*model)) +
              surface_checksums::check(key + "_arrays", surface_checksums::array_entry(*model)) +
              surface_checksums::check(key + "_blocks", surface_checksums::block_entry(*model));
  }
  state.counters["checksums_matching_of_3"] = matches;
}
BENCHMARK(BM_BoxSurfaceChecksums)->Arg(5)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Threads of an export: n, or 0 for one per processor.
struct ForcedThreads {
  explicit ForcedThreads(int64_t n) { g_surface_export_threads = static_cast<int32_t>(n); }
  ~ForcedThreads() { g_surface_export_threads = 0; }
};

void report_cells(benchmark::State& state, const WorkModel& model) {
  SurfaceExportRequest none;
  none.count = -1;
  export_work_triangles(model, &none);
  state.counters["cells_visited"] = static_cast<double>(none.cells_visited);
  state.counters["cells_in_box"] = static_cast<double>(model.nx - 1) * (model.ny - 1) * (model.nz - 1);
  state.counters["threads"] =
      static_cast<double>(state.range(2) == 0 ? std::thread::hardware_concurrency() : state.range(2));
}

// One export of the box: arguments pitch x 10, 0 binary STL file or 1 array
// mode, threads (n, or 0 for one per processor), and the box height.
void BM_ExportBox(benchmark::State& state) {
  WorkModel* model = bench_work(pitch_of(state), static_cast<double>(state.range(3)));
  ForcedThreads threads(state.range(2));
  std::string path = (std::filesystem::temp_directory_path() / ("zelmor_bench_" + std::to_string(getpid()) + ".stl")).string();
  WorkCoordinateFrame machine{};
  int64_t triangles = 0;
  for (auto _ : state) {
    if (state.range(1) == 0) {
      if (save_work_stl(*model, path.c_str(), kStlBinaryLittleEndian, 0, machine, &triangles) != 1)
        state.SkipWithError("save failed");
    } else {
      SurfaceTriangleArrays arrays;
      SurfaceExportRequest request;
      request.arrays = &arrays;
      if (export_work_triangles(*model, &request) != 1) state.SkipWithError("export failed");
      triangles = request.count;
      benchmark::DoNotOptimize(arrays.triangles.data());
    }
  }
  std::filesystem::remove(path);
  state.counters["triangles"] = static_cast<double>(triangles);
  report_cells(state, *model);
}
BENCHMARK(BM_ExportBox)
    ->ArgNames({"pitch_x10", "array", "threads", "height"})
    ->ArgsProduct({{5, 2, 1}, {0, 1}, {1, 0}, {50}})
    ->ArgsProduct({{1}, {0, 1}, {8}, {50}})
    ->ArgsProduct({{1}, {0, 1}, {1, 8, 0}, {100}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
