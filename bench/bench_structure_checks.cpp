// The cost of the structure checks in a whole run: the pocket run of the
// whole-run benchmark (a 10 mm flat tool, a 30 x 30 mm pocket 3 mm deep in a
// 100 x 100 x 10 box) on a MIX machine with a vice, a table and a spindle
// head of 4800 triangles each, none of them touched, with every structure
// check on (stop) and with all of them off; the arbor check is off in both.
// Target: the run with the checks on takes at most twice the time. Beside the
// time: the box and triangle tests the checks made per run, which show that
// the checks did their work (none with the checks off).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/run_stop_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "simulation/alarm_flags.h"
#include "simulation/simulation_worker.h"
#include "simulation/structure_check_counts.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_lists.h"
#include "work_model/geometry.h"
#include "work_model/work_model.h"

namespace {

const char* const kPocketProgram =
    "G90 G00 Z5.\nX40. Y40.\nG01 Z-3. F1000.\n"
    "X60.\nY45.\nX40.\nY50.\nX60.\nY55.\nX40.\nY60.\nX60.\n"
    "Y40.\nX40.\nY60.\nX60.\n"
    "G00 Z5.\nM30\n";

constexpr int kFaceDivisions = 20;  // 6 faces x 20 x 20 squares x 2 = 4800 triangles

void fail(const char* what) {
  std::fprintf(stderr, "bench_structure_checks: %s\n", what);
  std::exit(1);
}

// The box [lo, hi] with every face cut into kFaceDivisions^2 squares of two
// triangles each.
std::vector<StlFacet> fine_box(const double* lo, const double* hi) {
  std::vector<StlFacet> facets;
  for (int axis = 0; axis < 3; axis++) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (double level : {lo[axis], hi[axis]}) {
      for (int i = 0; i < kFaceDivisions; i++)
        for (int j = 0; j < kFaceDivisions; j++) {
          double corner[4][3];
          const double u0 = lo[u] + (hi[u] - lo[u]) * i / kFaceDivisions;
          const double u1 = lo[u] + (hi[u] - lo[u]) * (i + 1) / kFaceDivisions;
          const double v0 = lo[v] + (hi[v] - lo[v]) * j / kFaceDivisions;
          const double v1 = lo[v] + (hi[v] - lo[v]) * (j + 1) / kFaceDivisions;
          const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
          for (int k = 0; k < 4; k++) {
            corner[k][axis] = level;
            corner[k][u] = us[k];
            corner[k][v] = vs[k];
          }
          const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
          for (const auto& half : halves) {
            StlFacet facet{};
            for (int k = 0; k < 3; k++)
              for (int c = 0; c < 3; c++) facet.vertices[3 * k + c] = corner[half[k]][c];
            facets.push_back(facet);
          }
        }
    }
  }
  return facets;
}

void bounds_of(const std::vector<StlFacet>& facets, double* min, double* max) {
  for (int axis = 0; axis < 3; axis++) min[axis] = 1e12, max[axis] = -1e12;
  for (const StlFacet& f : facets)
    for (int k = 0; k < 3; k++)
      for (int axis = 0; axis < 3; axis++) {
        min[axis] = std::min(min[axis], f.vertices[3 * k + axis]);
        max[axis] = std::max(max[axis], f.vertices[3 * k + axis]);
      }
}

PartMesh part_mesh(const double* lo, const double* hi) {
  PartMesh mesh;
  mesh.triangles = fine_box(lo, hi);
  bounds_of(mesh.triangles, mesh.box_min, mesh.box_max);
  if (prepare_part_mesh(&mesh) != 1) fail("cannot prepare a part mesh");
  return mesh;
}

void prepare_scene() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "zelmor_bench_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()) || chdir(name.data()) != 0) fail("cannot make the benchmark folder");
  std::ofstream("pocket.nc") << kPocketProgram;
  reset_settings_values_to_defaults();
  reset_controller_settings();
  g_define_settings.max_magazine = 20;
  g_file_names.nc_program = std::string(name.data()) + "/pocket.nc";
  if (alloc_tool_table() != 1 || allocate_tool_mesh_tables() != 1) fail("cannot allocate the tool table");
  g_tool_table.shapes[1].defined = 1;
  if (read_pot_content("FLAT 10, 30 LENGTH 50\n", 0, 1, nullptr) != 1) fail("cannot define the tool");
  g_tool_table.current_pot = 1;
  g_run_stop_flags.display_off = 1;
  g_machine_definition.rotary_type = kRotaryMix;
  MachinePartModels& models = g_machine_part_models;
  const double vice_lo[3] = {-30, 40, -10}, vice_hi[3] = {-5, 60, 10};
  const double table_lo[3] = {-20, -20, -40}, table_hi[3] = {120, 120, -10.5};
  models.vice_model_count = 1;
  models.vice_meshes[0] = part_mesh(vice_lo, vice_hi);
  models.table_mesh = part_mesh(table_lo, table_hi);
  // The spindle head around the gauge point, from 5 above it.
  const double head_lo[3] = {-40, -40, 5}, head_hi[3] = {40, 40, 100};
  HeadMesh& head = models.head_mesh;
  head.triangles = fine_box(head_lo, head_hi);
  head.triangle_count = static_cast<int32_t>(head.triangles.size());
  bounds_of(head.triangles, head.box_min, head.box_max);
  make_box_corners(head.box_min, head.box_max, head.box_corners);
}

void make_work(double pitch) {
  free_work_model(&g_work_models[0]);
  g_work_models[0] = WorkModel{};
  const double box[6] = {0, 0, -10, 100, 100, 0};
  if (create_box_work_identity(&g_work_models[0], box, pitch) != 1) fail("cannot create the work");
  g_work_exists_flag.store(1);
  g_work_enable_state.store(kWorkEnabled);
  g_pitch_settings.work_pitch = pitch;
  g_pitch_settings.move_pitch = pitch;
  prepare_dexel_direction_contexts(&g_work_models[0]);
  select_tool_geometry(1, pitch);
}

void BM_PocketRunStructureChecks(benchmark::State& state) {
  const double pitch = static_cast<double>(state.range(0)) / 100.0;
  const bool checks_on = state.range(1) != 0;
  prepare_scene();
  reset_check_modes_to_defaults();
  g_check_modes.arbor = kCheckOff;
  for (int k = 0; k < kStructurePairCount; k++)
    g_check_modes.structure_pairs[kStructurePairCodes[k]] = checks_on ? kStructurePairCheckStop : kCheckOff;
  update_stop_on_interference_flag();
  int64_t box_tests = 0;
  int64_t triangle_tests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    make_work(pitch);
    reset_structure_check_counts();
    reset_simulation_worker_state();
    g_simulation_run_state.run_mode = kRunModeCutAndShowResult;
    g_simulation_run_state.abort_request = 0;
    state.ResumeTiming();
    simulation_thread_main();
    benchmark::DoNotOptimize(g_step_cut_state.load());
    state.PauseTiming();
    box_tests += g_structure_check_counts.box_tests.load();
    triangle_tests += g_structure_check_counts.triangle_tests.load();
    state.ResumeTiming();
  }
  state.counters["box_tests"] = benchmark::Counter(static_cast<double>(box_tests), benchmark::Counter::kAvgIterations);
  state.counters["triangle_tests"] =
      benchmark::Counter(static_cast<double>(triangle_tests), benchmark::Counter::kAvgIterations);
  // A run that any check stopped would not be comparable.
  state.counters["alarm_flag"] = any_interference_flag() ? 1 : 0;
}

}  // namespace

// Work pitch and move pitch in hundredths of a millimetre; checks off (0) and on (1).
BENCHMARK(BM_PocketRunStructureChecks)
    ->Args({25, 0})
    ->Args({25, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
