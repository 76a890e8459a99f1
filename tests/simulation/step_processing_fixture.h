// Fixture of the step processing and whole-run tests: the interpreter records
// at their start values, a box work as the current work, a real tool in pot
// 1, the run records cleared, the current directory moved into a temporary
// folder (the run reports are written there), and a driver that runs a tiny
// NC program move by move through process_move_steps as the worker does.
// Owned by the tests that derive from StepProcessingTest.
#pragma once

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/position_update_inputs.h"
#include "host/simulation_output_files.h"
#include "machine/machine_position_update.h"
#include "machine/tool_solid_model.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/program_fixture.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/interference_report.h"
#include "simulation/limit_report.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/step_processing.h"
#include "simulation/step_processing_moves.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

class StepProcessingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    saved_directory_ = buffer;
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    reset_settings_values_to_defaults();
    g_define_settings.max_magazine = 20;
    g_pitch_settings = PitchSettings{};
    reset_check_modes_to_defaults();
    update_stop_on_interference_flag();
    reset_alarm_flags();
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    reset_tool_output_measures();
    close_simulation_output_files();
    g_simulation_run_state.abort_request = 0;
    g_simulation_run_state.step_display = 0;
    g_simulation_run_state.repaint_once = 0;
    g_run_stop_flags.display_off = 1;
    reset_position_update_inputs();
    g_current_tool = CurrentTool{};
    g_current_tool_geometry = CurrentToolGeometry{};
    reset_tool_solid_mesh();
    reset_tool_layout();
    ASSERT_EQ(alloc_tool_table(), 1);
    ASSERT_EQ(allocate_tool_mesh_tables(), 1);
    g_work_exists_flag.store(1);
    g_work_enable_state.store(kWorkEnabled);
  }

  void TearDown() override {
    close_simulation_output_files();
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    prepare_dexel_direction_contexts(nullptr);
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    g_work_exists_flag.store(0);
    free_tool_table();
    free_tool_mesh_tables();
    free_nurbs_buffers();
    reset_check_modes_to_defaults();
    update_stop_on_interference_flag();
    reset_settings_values_to_defaults();
    g_run_stop_flags.display_off = 0;
    g_run_stop_flags.stop_once_more = 0;
    (void)!chdir(saved_directory_.c_str());
    ProgramTest::TearDown();
  }

  // Pot `pot` holds the tool of the pot line `content`.
  void define_pot(int32_t pot, const std::string& content) {
    g_tool_table.shapes[pot] = ToolShape{};
    g_tool_table.lengths[pot] = ToolLengthRecord{};
    g_tool_table.arbors[pot] = ArborRecord{};
    g_tool_table.shapes[pot].defined = 1;
    const std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, pot, nullptr), 1);
  }

  // Pot 1 holds the tool of the pot line `content` and is selected.
  void define_tool(const std::string& content) {
    define_pot(1, content);
    g_tool_table.current_pot = 1;
    ASSERT_EQ(select_tool_geometry(1, g_pitch_settings.work_pitch), 1);
  }

  // The current work becomes the box [x0, x1] x [y0, y1] x [z0, z1].
  void make_box(double x0, double y0, double z0, double x1, double y1, double z1, double pitch) {
    const double box[6] = {x0, y0, z0, x1, y1, z1};
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, pitch), 1);
    g_pitch_settings.work_pitch = pitch;
    ASSERT_EQ(prepare_dexel_direction_contexts(&g_work_models[0]), 1);
  }

  // The boundaries of the Z dexel through the grid point (x, y), which must
  // lie on grid lines.
  std::vector<double> z_dexel(double x, double y) {
    const WorkModel& work = g_work_models[0];
    const double pitch = work.grid_x[1] - work.grid_x[0];
    const int32_t ix = static_cast<int32_t>(std::lround((x - work.grid_x[0]) / pitch));
    const int32_t iy = static_cast<int32_t>(std::lround((y - work.grid_y[0]) / pitch));
    EXPECT_DOUBLE_EQ(work.grid_x[ix], x);
    EXPECT_DOUBLE_EQ(work.grid_y[iy], y);
    std::vector<double> values(kMaxDexelBoundaries);
    const int32_t n = load_dexel_values(*current_family(&g_work_models[0], 2), dexel_index(work, 2, ix, iy),
                                        values.data());
    values.resize(static_cast<size_t>(n));
    return values;
  }

  // What one move of a run left.
  struct MoveResult {
    int result = 0;
    int32_t motion_type = 0;
    int32_t step_count = 0;
    int32_t steps_done = 0;
    double length = 0.0;
    int32_t step_cut_state = 0;
    double program_end[kAxisCount] = {};
  };

  // Runs `program` as the worker does: per move next_nc_motion, the start
  // code and control lines passed over, finish_block_position, the rotary
  // radii of the last move made the previous ones, process_move_steps; until
  // the end, an NC error or a move that ends the run. Returns one result per
  // moving block (move-valid, an arc or a point list) and for the block that
  // ended the run.
  std::vector<MoveResult> run_moves(const std::string& program) {
    std::vector<MoveResult> results;
    g_file_names.nc_program = write("main.nc", program);
    const double zero[kAxisCount] = {};
    set_program_position(zero);  // every run starts at the program zero
    reset_interpreter_state();
    reset_simulation_worker_state();
    begin_run_records();
    update_machine_position();
    SimulationWorkerState& w = g_simulation_worker_state;
    get_machine_position(w.move_start_machine);
    get_machine_position(w.move_end_machine);
    if (open_nc_main_source() != 1) return results;
    for (int calls = 0; calls < 10000 && g_nc_run_status.end_state.load() < kNcFinished; calls++) {
      next_nc_motion();
      if (g_nc_run_status.nc_error.load() > 0) break;
      if (!g_nc_run_status.start_seen.load() || g_nc_run_status.control_line) continue;
      finish_block_position();
      for (int r = 0; r < 2; r++) w.start_rotary_radii[r] = w.end_rotary_radii[r];
      MoveResult move;
      move.motion_type = g_nc_move.motion_type;
      const bool arc = move.motion_type == kMotionClockwiseArc || move.motion_type == kMotionCounterClockwiseArc;
      const bool recorded = g_nc_move.move_valid || (arc && g_nc_move.sweep > 0.0) ||
                            move.motion_type == kMotionPointList;
      move.result = process_move_steps();
      move.step_count = g_last_step_move.step_count;
      move.steps_done = g_last_step_move.steps_done;
      move.length = g_last_step_move.length;
      move.step_cut_state = g_step_cut_state.load();
      get_program_position(move.program_end);
      if (recorded || move.result == kMoveStepsEndRun) results.push_back(move);
      if (move.result == kMoveStepsEndRun) break;
    }
    close_nc_program_source();
    return results;
  }

  std::string saved_directory_;
};
