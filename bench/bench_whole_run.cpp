// A whole run of the simulation worker: a 10 mm flat tool mills a 30 x 30 mm
// pocket 3 mm deep (raster rows 5 mm apart, then the contour) in a
// 100 x 100 x 10 mm box whose top is at Z0, rapid moves at Z5, at work pitch
// and move pitch 0.5, 0.25 and 0.1, the finest on 1, 2, 4 and 8 cutting
// threads. Reports the time per run, the threads and the peak resident
// memory of the process (which only grows, so the finest pitch is measured
// last). Target at 0.1: at most 2.5 s and 0.5 GB on one thread; on a machine
// of at least 8 cores, 8 threads at least 4 times as fast as one and under
// 1 s.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "surface_checksums.h"
#include "host/run_stop_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/machine_position_update.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "simulation/cutting_pool.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

const char* const kPocketProgram =
    "G90 G00 Z5.\nX40. Y40.\nG01 Z-3. F1000.\n"
    "X60.\nY45.\nX40.\nY50.\nX60.\nY55.\nX40.\nY60.\nX60.\n"
    "Y40.\nX40.\nY60.\nX60.\n"
    "G00 Z5.\nM30\n";

void real_machine_position_update() { update_machine_position(); }
const SimulationWorkerCalls kRealKinematics = {&real_machine_position_update, nullptr};

// The NC file and the report files live in a folder of their own.
std::string prepare_folder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  std::string pattern = (std::filesystem::temp_directory_path() / "zelmor_bench_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()) || chdir(name.data()) != 0) {
    std::fprintf(stderr, "cannot make the benchmark folder\n");
    std::exit(1);
  }
  folder = name.data();
  std::ofstream(folder + "/pocket.nc") << kPocketProgram;
  return folder;
}

void prepare_tool_and_settings() {
  static bool done = false;
  if (done) return;
  done = true;
  reset_settings_values_to_defaults();
  reset_controller_settings();
  g_define_settings.max_magazine = 20;
  reset_check_modes_to_defaults();
  if (alloc_tool_table() != 1 || allocate_tool_mesh_tables() != 1) {
    std::fprintf(stderr, "cannot allocate the tool table\n");
    std::exit(1);
  }
  g_tool_table.shapes[1].defined = 1;
  if (read_pot_content("FLAT 10, 30 LENGTH 50\n", 0, 1, nullptr) != 1) {
    std::fprintf(stderr, "cannot define the tool\n");
    std::exit(1);
  }
  g_tool_table.current_pot = 1;
  install_simulation_worker_calls(&kRealKinematics);
  g_run_stop_flags.display_off = 1;
}

void make_work(double pitch) {
  free_work_model(&g_work_models[0]);
  g_work_models[0] = WorkModel{};
  const double box[6] = {0, 0, -10, 100, 100, 0};
  if (create_box_work_identity(&g_work_models[0], box, pitch) != 1) {
    std::fprintf(stderr, "cannot create the work\n");
    std::exit(1);
  }
  g_work_exists_flag.store(1);
  g_work_enable_state.store(kWorkEnabled);
  g_pitch_settings.work_pitch = pitch;
  g_pitch_settings.move_pitch = pitch;
  prepare_dexel_direction_contexts(&g_work_models[0]);
  select_tool_geometry(1, pitch);
}

// The top of the material left at the pocket's centre (-3 when the run cut).
double pocket_floor_at_centre() {
  const WorkModel& work = g_work_models[0];
  const int32_t middle_x = work.nx / 2, middle_y = work.ny / 2;
  std::vector<double> values(kMaxDexelBoundaries);
  const int32_t n = load_dexel_values(*current_family(&g_work_models[0], 2), dexel_index(work, 2, middle_x, middle_y),
                                      values.data());
  return n >= 2 ? values[static_cast<size_t>(n - 1)] : 0.0;
}

double peak_resident_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WholeRunPocket(benchmark::State& state) {
  const double pitch = static_cast<double>(state.range(0)) / 100.0;
  g_cutting_thread_request = static_cast<int32_t>(state.range(1));
  prepare_tool_and_settings();  // resets the file names among the settings
  g_file_names.nc_program = prepare_folder() + "/pocket.nc";
  for (auto _ : state) {
    state.PauseTiming();
    make_work(pitch);
    reset_simulation_worker_state();
    g_simulation_run_state.run_mode = kRunModeCutAndShowResult;
    g_simulation_run_state.abort_request = 0;
    state.ResumeTiming();
    simulation_thread_main();
    benchmark::DoNotOptimize(g_step_cut_state.load());
  }
  state.counters["threads"] = static_cast<double>(g_cutting_thread_request);
  state.counters["peak_MB"] = peak_resident_megabytes();
  state.counters["pocket_floor"] = pocket_floor_at_centre();
  // The surface of the cut work against the recorded checksums.
  std::string key = "pocket_" + std::to_string(state.range(0));
  const WorkModel& work = g_work_models[0];
  state.counters["checksums_matching_of_3"] =
      surface_checksums::check(key + "_stl", surface_checksums::stl_entry(work)) +
      surface_checksums::check(key + "_arrays", surface_checksums::array_entry(work)) +
      surface_checksums::check(key + "_blocks", surface_checksums::block_entry(work));
}

}  // namespace

// Work pitch and move pitch in hundredths of a millimetre, and the cutting
// threads of the run (0 follows the machine).
BENCHMARK(BM_WholeRunPocket)
    ->Args({50, 0})
    ->Args({25, 0})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({10, 4})
    ->Args({10, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
