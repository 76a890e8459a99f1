// The NC check run's pass over the program: what it saves and restores, the
// interpreter loop with the tool changes and the mode blocks, and the tool
// slots. See nc_check_run.h; the figures of each block are booked in
// nc_check_run_moves.cpp.
#include "simulation/nc_check_run.h"

#include <cstdint>
#include <system_error>

#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_cycle_time.h"
#include "nc/nc_finish_move.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_motion_sequencer.h"
#include "nc/nc_plugin_source.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_standard_hooks.h"
#include "simulation/check_run_figures.h"
#include "simulation/g49_kept_state.h"
#include "simulation/interference_report.h"
#include "simulation/nc_check_run_moves.h"
#include "simulation/run_tool_change.h"
#include "simulation/simulation_worker.h"
#include "work_model/automatic_pitch.h"

namespace {

// Replays the selected NC program block by block without cutting and fills the check run's figures
// and cycle-time totals. The entry point saves the positions, tools and interpreter hooks, clears
// the figures, installs its own hooks and runs the block loop. Each block passes through one check
// function that applies tool changes, moves the program and machine positions and then has the
// block's figures booked. The end step runs whether or not a program could be opened, and puts the
// saved state back in a fixed order around the interpreter reset.
const char kCaptionJapanese[] = "データチェック";
const char kCaptionEnglish[] = "Check Data";

// What the run puts back at its end.
struct SavedRunState {
  double program_position[kAxisCount] = {};
  double machine_position[kAxisCount] = {};
  double tip[3] = {};
  double axis[3] = {};
  int32_t work_offset_in_use = 1;
  int32_t current_pot = 1;
  int32_t waiting_pot = -1;
  int32_t code_usage_recording = 0;
  const NcInterpreterHooks* hooks = nullptr;  // installed before the run
};

// Each real change costs the machine's change time on the fast and rapid
// times, and starts a new slot once the previous one has time; the slot
// names the pot now current. Past the capacity no slot opens and the later
// times stay out of the tool list.
void book_check_run_tool_change(int32_t pot) {
  // Closed before the slot can change, so that feed still being gathered counts for the old tool.
  flush_feed_segment();
  CycleTimeTotals& t = g_cycle_time_totals;
  CheckRunFigures& f = g_check_run_figures;
  const double change_time = g_machine_definition.tool_change_time;
  t.fast_time += change_time;
  t.rapid_time += change_time;
  if (f.tool_list_overflow) return;
  // A slot without time is reused: if slot 1 holds pot 3 and nothing was timed, a change to pot 5
  // overwrites it with 5. Once slot 1 has time, a change to pot 7 opens slot 2.
  if (t.tool_count >= 1 && t.tool_times[t.tool_count - 1] > 0.0) {
    if (t.tool_count >= kCheckRunToolCapacity) {
      f.tool_list_overflow = 1;
      // Only the count in the totals goes past the capacity; the count in the figures stays at the
      // last real slot, so its pot and time remain valid.
      t.tool_count = kCheckRunToolCapacity + 1;  // no slot takes time any more
      return;
    }
    t.tool_count++;
    f.tool_count = t.tool_count;
  }
  f.tool_pots[f.tool_count - 1] = pot;
}

RunToolChangeActions check_run_tool_actions() {
  RunToolChangeActions actions;
  actions.waiting_pot = &g_simulation_worker_state.waiting_pot;
  actions.after_change = &book_check_run_tool_change;
  return actions;
}

void save_run_state(SavedRunState& s) {
  get_program_position(s.program_position);
  get_machine_position(s.machine_position);
  get_tool_pose(s.tip, s.axis);
  s.work_offset_in_use = g_work_offset_table.index_in_use;
  s.current_pot = g_tool_table.current_pot.load();
  s.waiting_pot = g_simulation_worker_state.waiting_pot;
  s.code_usage_recording = g_nc_modal_state.code_usage_recording;
  s.hooks = &nc_interpreter_hooks();
}

void clear_figures() {
  reset_check_run_figures(g_define_settings.max_magazine);
  clear_cycle_time_totals();
  NcModalState& m = g_nc_modal_state;
  for (int code = 0; code < kCodeUsageCount; code++) m.g_code_usage[code] = m.m_code_usage[code] = 0;
  // Slot 1 is open from the start for the tool already in the spindle, so moves before the first
  // tool change have a slot to be timed in.
  g_check_run_figures.tool_count = 1;
  g_check_run_figures.tool_pots[0] = g_tool_table.current_pot.load();
}

bool open_source() {
  // An active reader plug-in takes precedence; the main program file is tried only when the
  // plug-in delivers nothing.
  if (open_plugin_nc_source()) return true;
  return open_nc_main_source() == 1;
}

void show_progress() {
  const int32_t depth = g_nc_input_stack.call_depth.load();
  if (depth == 0) {
    update_progress_if_no_plugin();
  } else if (depth == 1) {
    update_sub_progress_display();
  }
}

void note_spindle_speed() {
  const double speed = g_nc_modal_state.spindle_speed_value;
  if (speed > g_check_run_figures.max_spindle_speed) g_check_run_figures.max_spindle_speed = speed;
}

void clear_tilted_plane_cancel() {
  if (g_tilted_plane_state.state == -1) g_tilted_plane_state.state = 0;
}

// One block after next_nc_motion; false when the loop ends.
bool check_block(const RunToolChangeActions& actions) {
  // Tested before anything is booked, so the block that raised the error adds nothing and the
  // figures of the earlier blocks stay.
  if (g_nc_run_status.nc_error.load() > 0) return false;
  note_spindle_speed();
  // Blocks before the start code and control lines are read but not booked; only their spindle
  // speed has counted by now.
  if (!g_nc_run_status.start_seen.load() || g_nc_run_status.control_line) return true;
  apply_run_tool_change(actions);
  // G92 sets coordinates and does not travel. The position is taken from the start of the finished
  // move, and no length, time or extent is booked.
  if (block_has_g_code(92)) {
    set_program_position(g_nc_move_finished.start);
    update_machine_position();
    return true;
  }
  if (resolve_g49_kept_state(nullptr)) return true;
  finish_block_position();
  // The control points must be transformed before the accounting below, which measures the curve
  // and widens the extents from them.
  if (g_nc_move.motion_type == kMotionPointList) transform_current_nurbs_control_points();
  show_progress();
  set_program_position(g_nc_move_finished.end);
  // Must come before the accounting, which reads the tool pose that belongs to the end of this
  // block.
  update_machine_position();
  account_check_run_block();
  clear_tilted_plane_cancel();
  return true;
}

void run_blocks() {
  const RunToolChangeActions actions = check_run_tool_actions();
  // The end state is tested before each read, so the block that sets it still goes through
  // check_block once.
  while (g_nc_run_status.end_state.load() < kNcFinished) {
    next_nc_motion();
    if (!check_block(actions)) return;
  }
}

void restore_tools(const SavedRunState& s) {
  // With pot 0 current and the temporary tool flag set, the tool did not come from a pot of the
  // table; the current pot, the geometry and the waiting pot are then all left as the run ended.
  const bool plugin_tool = g_tool_table.current_pot.load() == 0 && g_temporary_tool_flag.load() != 0;
  if (plugin_tool) return;
  g_tool_table.current_pot = s.current_pot;
  select_tool_geometry(s.current_pot, g_pitch_settings.work_pitch);
  g_simulation_worker_state.waiting_pot = s.waiting_pot;
}

void finish_run(const SavedRunState& s) {
  // Set before the error is read below, so that a missing start code also survives the reset.
  if (!g_nc_run_status.start_seen.load()) set_nc_error(kNcErrorNoStartCode);
  close_nc_program_source();  // ends the sub-progress of a sub-program still open
  restore_tools(s);
  flush_feed_segment();
  if (g_nurbs_buffers.allocated) free_nurbs_buffers();
  // Taken before the interpreter reset, while the counter still holds this run's lines.
  g_check_run_figures.line_count = g_nc_run_status.line_counter.load();
  set_program_position(s.program_position);
  g_work_offset_table.index_in_use = s.work_offset_in_use;
  // The error is carried over the reset in a local and set again afterwards, so the caller can
  // still read it in the run status.
  const int32_t error = g_nc_run_status.nc_error.load();
  reset_interpreter_state();
  if (error > 0) set_nc_error(error);
  set_machine_position(s.machine_position);
  set_tool_pose(s.tip, s.axis);
  end_progress();
  close_alarm_log();
  g_nc_modal_state.code_usage_recording = s.code_usage_recording;
  install_nc_interpreter_hooks(s.hooks);
}

}  // namespace

void run_nc_program_check() {
  if (g_controller_settings.memory_run) load_nc_program_text();
  SavedRunState saved;
  save_run_state(saved);
  NcInterpreterHooks hooks{};
  fill_standard_nc_hooks(&hooks);
  // This one hook is carried over from the set that was installed before the run; the others are
  // the standard ones. It has to be read before the new set is installed.
  hooks.reset_consumer_values = saved.hooks->reset_consumer_values;
  install_nc_interpreter_hooks(&hooks);
  begin_progress_for_nc_file(kCaptionJapanese, kCaptionEnglish);
  clear_figures();
  reset_interpreter_state();
  g_nc_modal_state.code_usage_recording = 1;
  if (open_source()) {
    run_blocks();
  } else {
    // No block is run, but finish_run still follows, because the hooks, the progress and the saved
    // state have to be put back in this case too.
    g_check_run_figures.nc_source_missing = 1;
  }
  finish_run(saved);
}
