// The simulation worker: the thread procedure of a run with its per-block
// loop, the read-ahead stop test and the tool changes. This file owns
// `g_simulation_worker_state`.
#include "simulation/simulation_worker.h"

#include <climits>
#include <cmath>

#include "host/logged_alarm_kinds.h"
#include "host/nc_cell_display.h"
#include "host/run_shell_services.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_motion_sequencer.h"
#include "nc/nc_plugin_source.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_stop_test.h"
#include "simulation/cut_measures.h"
#include "simulation/cutting_pool.h"
#include "simulation/limit_report.h"
#include "simulation/run_monitor_handshake.h"
#include "simulation/run_records.h"
#include "simulation/run_tool_change.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/simulation_worker_modes.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing.h"
#include "simulation/tool_length_report.h"

SimulationWorkerState g_simulation_worker_state;

namespace {

MoveStepsProcessor g_move_steps_processor = nullptr;

// Results of next_block_move.
constexpr int kBlockAborted = -1;
constexpr int kBlockNothingRead = 0;
constexpr int kBlockInterpreted = 1;
constexpr int kBlockResumed = 2;

bool display_on() { return g_run_stop_flags.display_off.load() == 0; }

// A stop can be due before the next line: a stop request (or the worker's own
// hold after a pause-mode alarm), or a stop mode while no queue is served and
// no reference return is half done. Never once the end is met: the sequencer
// must then be called to complete it.
bool stop_can_be_due() {
  if (g_nc_run_status.end_state.load() != kNcRunning) return false;
  if (g_run_stop_flags.stop_request.load() || g_run_stop_flags.stop_once_more.load()) return true;
  if (g_controller_settings.stop_mode == 0) return false;
  const NcMoveQueues& q = g_nc_move_queues;
  const bool queues_empty =
      q.cycle_count == 0 && q.rapid_split_count == 0 && q.point_count == 0 && q.tool_vector_count == 0;
  return queues_empty && g_nc_modal_state.return_state == 0;
}

// Step 1 of the loop: gets the next move, testing a line read ahead for a
// stop when one can be due.
int next_block_move() {
  SimulationRunState& run = g_simulation_run_state;
  if (run.block_held.load() || !stop_can_be_due()) {
    next_nc_motion();
    return kBlockInterpreted;
  }
  if (g_nc_move_queues.tool_change_count > 0) {
    next_tool_change_move();
    return kBlockInterpreted;
  }
  if (read_nc_line() != 1) return kBlockNothingRead;
  run.block_held = 1;
  if (is_program_stop_block(g_nc_run_status.line)) return hold_at_stop() < 0 ? kBlockAborted : kBlockResumed;
  next_nc_motion();
  return kBlockInterpreted;
}

void repaint_tool_panel_if_shown() {
  if (display_on() && g_run_watch_flags.tool_display_on.load()) repaint_tool_display_panel();
}

bool is_layout_pot(int32_t pot) { return pot >= 0 && pot < kLayoutPotCount && g_tool_layout.flags[pot] != 0; }

void worker_waiting_tool_changed(int32_t) {
  if (display_on() && g_run_watch_flags.tool_display_on.load()) {
    g_tool_display_panel.waiting_tool_state = 1;
    repaint_tool_display_panel();
  }
}

// Before a change: a layout pot remembers the previous pot (and asks for the
// layout shift after pot 0 or another layout pot); the finished tool's line
// of the tool-length report.
void worker_before_tool_change(int32_t pot) {
  SimulationWorkerState& w = g_simulation_worker_state;
  if (is_layout_pot(pot)) {
    const int32_t previous = g_tool_table.current_pot.load();
    w.previous_layout_pot = previous;
    if (previous == 0 || is_layout_pot(previous)) w.layout_shift = 1;
  }
  write_tool_length_line();
  reset_step_cut_state_after_tool_change();
}

void worker_after_tool_change(int32_t) { repaint_tool_panel_if_shown(); }

// Step 5: the tool change by the machine's ATC TYPE.
void apply_tool_change() {
  RunToolChangeActions actions;
  actions.waiting_pot = &g_simulation_worker_state.waiting_pot;
  actions.waiting_changed = &worker_waiting_tool_changed;
  actions.before_change = &worker_before_tool_change;
  actions.after_change = &worker_after_tool_change;
  apply_run_tool_change(actions);
}

// The machine placed at the program position, and the run's start and
// previous positions taken from there.
void take_run_start_positions() {
  SimulationWorkerState& w = g_simulation_worker_state;
  worker_update_machine_position();
  get_machine_position(w.run_start_machine_position);
  get_machine_position(w.move_start_machine);
  get_machine_position(w.move_end_machine);
  get_program_position(w.previous_program_position);
}

void begin_worker_run() {
  SimulationWorkerState& w = g_simulation_worker_state;
  for (int r = 0; r < 2; r++) w.start_rotary_radii[r] = w.end_rotary_radii[r] = 1.0;
  begin_run_records();
  reset_tool_output_measures();
  if (g_controller_settings.memory_run) load_nc_program_text();
  reset_interpreter_state();
  take_run_start_positions();
  open_limit_file(g_tool_table.current_pot.load());
}

bool open_nc_source() {
  if (open_plugin_nc_source()) {
    take_run_start_positions();  // the reader may have given a tool and a start point
    return true;
  }
  return open_nc_main_source() == 1;
}

void run_blocks() {
  SimulationRunState& run = g_simulation_run_state;
  while (g_nc_run_status.end_state.load() < kNcFinished) {
    // A pause reported after the last move belongs to that block: the next
    // block starts without a stop kind, so that a later pause-mode alarm is
    // logged and reported anew (in log mode the run never holds to clear it).
    int32_t reported = kStopKindReported;
    g_logged_alarm_kinds.stop_kind.compare_exchange_strong(reported, kStopKindNone);
    const int got = next_block_move();
    if (got == kBlockAborted) return;
    if (got == kBlockResumed) continue;
    if (got == kBlockInterpreted) {
      if (run.run_mode.load() < kRunModeCutAndShowResult || run.step_display.load()) {
        show_current_block();
      } else {
        publish_nc_cell_line(g_nc_run_status.block_counter.load(), g_nc_run_status.line, g_nc_run_status.line_length);
      }
    }
    const int32_t error = g_nc_run_status.nc_error.load();
    if (error > 0) {
      run.ended_by_error = 1;
      return;
    }
    if (got == kBlockNothingRead) continue;
    g_simulation_worker_state.limit_tag_selector = kLimitTagNone;
    if (g_tool_display_panel.repaint_request.load() == kToolPanelRepaintWanted) {
      g_tool_display_panel.repaint_request = kToolPanelRepaintSent;
      if (display_on()) repaint_tool_display_panel();
    }
    if (!g_nc_run_status.start_seen.load() || g_nc_run_status.control_line) continue;
    apply_tool_change();
    if (apply_worker_mode_blocks() == kModeBlockNextBlock) continue;
    const int steps = g_move_steps_processor ? g_move_steps_processor() : process_move_steps();
    if (steps == kMoveStepsEndRun) return;
    if (run.abort_request.load()) return;
  }
}

}  // namespace

void reset_simulation_worker_state() {
  SimulationWorkerState& w = g_simulation_worker_state;
  for (int axis = 0; axis < kAxisCount; axis++) {
    w.move_start_machine[axis] = w.move_end_machine[axis] = 0.0;
    w.previous_program_position[axis] = w.run_start_machine_position[axis] = 0.0;
  }
  for (int r = 0; r < 2; r++) w.start_rotary_radii[r] = w.end_rotary_radii[r] = 1.0;
  w.waiting_pot = -1;
  w.previous_layout_pot = 0;
  w.layout_shift = 0;
  w.limit_tag_selector = kLimitTagNone;
  w.over_stroke_axis = -1;
  w.alarm_snapshot_taken = 0;
  w.nc_source_missing = 0;
  w.finished = 0;
}

int simulation_thread_main() {
  SimulationWorkerState& w = g_simulation_worker_state;
  begin_worker_run();
  start_cutting_pool();
  if (!open_nc_source()) {
    w.nc_source_missing = 1;
  } else {
    run_blocks();
    close_nc_program_source();
  }
  stop_cutting_pool();
  w.finished = 1;
  signal_run_monitor();
  return 0;
}

int32_t move_step_count(double length, double move_pitch) {
  if (!(move_pitch > 0.0) || !(length > 0.0)) return 1;
  const double steps = std::ceil(length / move_pitch);
  if (!(steps < static_cast<double>(INT32_MAX))) return INT32_MAX;
  return steps < 1.0 ? 1 : static_cast<int32_t>(steps);
}

void install_move_steps_processor(MoveStepsProcessor processor) { g_move_steps_processor = processor; }
