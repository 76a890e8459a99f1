// Placements per second of the cutting kernel: a 10 mm ball and a 10 mm flat
// tool along straight feed moves 5 mm deep through a 100 x 100 x 50 mm box
// work with two history levels, at pitches 0.5, 0.2 and 0.1. Each iteration
// is one placement one pitch further along the move; the moves run along X
// in rows 12 mm apart, and the work is made anew (untimed) when the rows are
// used up. Reports the work model's bytes, the removed volume per placement
// and the dexels in the index ranges beside the rate (Time is per placement).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

WorkModel g_bench_work;

void fail(const char* what) {
  std::fprintf(stderr, "bench_tool_placement: %s\n", what);
  std::exit(1);
}

void make_bench_work(double pitch) {
  free_work_model(&g_bench_work);
  g_bench_work = WorkModel{};
  g_bench_work.level_count = 2;
  const double box[6] = {0, 0, 0, 100, 100, 50};
  if (create_box_work_identity(&g_bench_work, box, pitch) != 1) fail("cannot make the box work");
  if (prepare_dexel_direction_contexts(&g_bench_work) != 1) fail("cannot prepare the contexts");
}

void select_bench_tool(const char* content, double pitch) {
  static bool tables = false;
  if (!tables) {
    if (alloc_tool_table() != 1 || allocate_tool_mesh_tables() != 1) fail("cannot allocate the tool tables");
    tables = true;
  }
  g_tool_table.shapes[1] = ToolShape{};
  g_tool_table.lengths[1] = ToolLengthRecord{};
  g_tool_table.shapes[1].defined = 1;
  std::string line = std::string(content) + "\n";
  if (read_pot_content(line.c_str(), 0, 1, nullptr) != 1) fail("cannot read the tool");
  if (select_tool_geometry(1, pitch) != 1) fail("cannot select the tool");
}

void place_along_moves(benchmark::State& state, const char* tool) {
  const double pitch = static_cast<double>(state.range(0)) / 10.0;
  select_bench_tool(tool, pitch);
  make_bench_work(pitch);
  g_work_exists_flag.store(1);
  g_nc_modal_state.cutting_state = 1;
  g_nc_move.motion_type = kMotionLinear;
  g_new_surface_attributes = make_new_surface_attributes(0x10, kMotionLinear, 1, 0);
  const double axis[3] = {0, 0, 1};
  double x = 10.0, y = 10.0;
  double removed = 0.0;
  for (auto _ : state) {
    const double tip[3] = {x, y, 45.0};
    g_step_removed_volume = 0.0;
    cut_work_at_tool_position(&g_bench_work, tip, axis);
    removed += g_step_removed_volume;
    x += pitch;
    if (x > 90.0) {
      x = 10.0;
      y += 12.0;
      if (y > 90.0) {
        state.PauseTiming();
        y = 10.0;
        make_bench_work(pitch);
        state.ResumeTiming();
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["work_MB"] = static_cast<double>(measure_work_model_memory(g_bench_work)) / 1e6;
  state.counters["mm3_per_placement"] = removed / static_cast<double>(state.iterations());
  // Dexels within the index ranges of the last placement's cutting part.
  double in_ranges = 0.0;
  for (const DexelDirectionContext& c : g_dexel_direction_contexts) {
    in_ranges += static_cast<double>(c.range_high_1 - c.range_low_1 + 1) * (c.range_high_2 - c.range_low_2 + 1);
  }
  state.counters["dexels_in_ranges"] = in_ranges;
}

void BM_BallPlacement(benchmark::State& state) { place_along_moves(state, "BALL 10, 30 LENGTH 50"); }
void BM_FlatPlacement(benchmark::State& state) { place_along_moves(state, "FLAT 10, 30 LENGTH 50"); }

}  // namespace

// The argument is the pitch in tenths of a millimetre.
BENCHMARK(BM_BallPlacement)->Arg(5)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatPlacement)->Arg(5)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);
