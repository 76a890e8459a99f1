// What one step does after the tool is placed: cut, checks, feed limits,
// alarm evaluation and the step result. Stateless.
#include "simulation/step_processing_checks.h"

#include <cmath>
#include <mutex>
#include <new>
#include <string>

#include "host/check_modes.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/work_model_lock.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/head_interference.h"
#include "simulation/interference_report.h"
#include "simulation/layout_cutting.h"
#include "simulation/limit_report.h"
#include "simulation/run_report_files.h"
#include "simulation/simulation_worker.h"
#include "simulation/tool_machine_parts.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool flag(const std::atomic<int32_t>& value) { return value.load() != 0; }

void clear_removed_volume() {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  g_step_removed_volume = 0.0;
}

double removed_volume() {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  return g_step_removed_volume;
}

void cut_at_tool_pose() {
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  cut_work_at_tool_position(&g_work_models[0], tip, axis);
}

bool turning_step() {
  const MachineDefinition& m = g_machine_definition;
  const NcModalState& modal = g_nc_modal_state;
  return m.table1_type == kTableLathe || m.table2_type == kTableLathe || modal.lathe_modes[0] || modal.lathe_modes[1];
}

// The machine axis that spins the work while turning.
int spinning_axis() {
  const MachineDefinition& m = g_machine_definition;
  if (m.rotary_type == kRotaryMix) return kRotary2Index;
  if (m.table1_type == kTableLathe || g_nc_modal_state.lathe_modes[0]) return kRotary1Index;
  return kRotary2Index;
}

// Turning: the work turns once about the spinning axis under the tool, cut
// at m angles spaced by at most the move pitch at the tool's radius.
void cut_turning_step() {
  const int axis = spinning_axis();
  double machine[kAxisCount], program[kAxisCount], radii[2];
  get_machine_position(machine);
  get_program_position(program);
  rotary_axis_radii(machine, radii);
  const double radius = radii[axis - kRotary1Index];
  const int32_t m = turning_angle_count(radius, g_pitch_settings.move_pitch);
  const double kept_program = program[axis];
  for (int32_t i = 0; i < m; i++) {
    const double angle = static_cast<double>(i) * 360.0 / static_cast<double>(m);
    program[axis] = angle;
    machine[axis] = angle;
    set_program_position(program);
    set_machine_position(machine);
    refresh_rotary_angle_cache();
    double tip[3], tool_axis[3];
    forward_kinematics(machine, tip, tool_axis);
    set_tool_pose(tip, tool_axis);
    cut_work_at_tool_position(&g_work_models[0], tip, tool_axis);
  }
  program[axis] = kept_program;
  set_program_position(program);
  update_machine_position();
}

bool layout_step() {
  const int32_t pot = g_tool_table.current_pot.load();
  return is_layout_tool_pot(pot) || (pot == 0 && g_tool_layout.count >= 2);
}

// A rapid row of a canned cycle along the depth axis removes nothing by
// definition: its material flag is cleared.
void correct_rapid_cycle_row() {
  if (g_nc_modal_state.cycle_code != kNoCycle && g_nc_run_status.cycle_rapid && flag(g_alarm_flags.material_removed))
    g_alarm_flags.material_removed = 0;
}

void cut_dispatch(int32_t kind) {
  if (kind == kStepOfNurbs) {
    cut_at_tool_pose();
    return;
  }
  if (turning_step()) {
    cut_turning_step();
    return;
  }
  if (layout_step()) {
    cut_with_layout_tools();
    correct_rapid_cycle_row();
    return;
  }
  cut_at_tool_pose();
  correct_rapid_cycle_row();
  check_tool_and_holder_of_step();
  check_heads_of_step();
}

// The feed limit of the current pot. Returns 1 when a limit of mode LIMIT or
// LIMITS was exceeded (the run is to end), else 0.
int check_feed_limit(const StepMove& move, int32_t kind) {
  if (move.motion_type <= kMotionRapid || !flag(g_alarm_flags.material_removed)) return 0;
  const int32_t pot = g_tool_table.current_pot.load();
  if (pot < 0 || pot >= static_cast<int32_t>(g_tool_table.feed_limits.size())) return 0;
  const ToolFeedLimit& limit = g_tool_table.feed_limits[static_cast<size_t>(pot)];
  const double v = static_cast<double>(limit.limits[0]);
  if (limit.mode == kFeedLimitNone || !(v > 0.0) || !(move.step_length > 0.0)) return 0;
  const double area = removed_volume() / move.step_length;
  const bool by_rate = limit.mode == kFeedLimitS || limit.mode == kFeedLimitSP;
  const double value = by_rate ? g_nc_move.feed * area / 60.0 : area;
  if (!(value > v)) return 0;
  if (limit.mode == kFeedLimit || limit.mode == kFeedLimitS) {
    g_simulation_worker_state.alarm_snapshot_taken = 1;
    save_alarm_position_snapshot();
    return 1;
  }
  if (kind == kStepOfMove && (limit.mode == kFeedLimitP || limit.mode == kFeedLimitSP))
    write_limit_line(value, g_simulation_worker_state.limit_tag_selector);
  return 0;
}

bool spindle_condition() {
  const CheckModes& modes = g_check_modes;
  if (modes.spindle == kCheckOff || !flag(g_alarm_flags.material_removed)) return false;
  const NcModalState& modal = g_nc_modal_state;
  if (modal.spindle == 0) return true;
  if (!modes.spindle_speed_range_set || modal.spindle != 1) return false;
  const double speed = modal.spindle_speed_value;
  return speed < modes.spindle_minimum_speed || speed > modes.spindle_maximum_speed;
}

bool tool_flag_set() {
  const AlarmFlags& f = g_alarm_flags;
  return flag(f.arbor) || flag(f.taper) || flag(f.attachment) || flag(f.over_length) || flag(f.bottom);
}

void write_interference2_position(int32_t k, int32_t n) {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (!files.interference2_mode || !files.interference_log.file) return;
  if (log_interference2_line() != 1) return;
  try {
    std::string text = std::to_string(k) + "/" + std::to_string(n) + ":" + format_step_position_text() + "\n";
    write_report_text(files.interference_log.file, text);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

int cut_and_check_manual_placement() {
  clear_removed_volume();
  reset_alarm_flags();
  {
    WorkModelLock lock;
    if (layout_step()) {
      cut_with_layout_tools();
    } else {
      cut_at_tool_pose();
      check_tool_and_holder_of_step();
      check_heads_of_step();
    }
  }
  return flag(g_alarm_flags.material_removed) || tool_flag_set() || any_interference_flag() ? 1 : 0;
}

int32_t turning_angle_count(double radius, double move_pitch) {
  return move_step_count(2.0 * kPi * radius, move_pitch);
}

int is_layout_tool_pot(int32_t pot) { return pot >= 0 && pot < kLayoutPotCount && g_tool_layout.flags[pot] != 0; }

int cut_and_check_step(const StepMove& move, int32_t k, int32_t n, int32_t kind) {
  clear_removed_volume();
  reset_alarm_flags();
  {
    // A repaint in cut-and-show-result mode reads the work meanwhile.
    WorkModelLock lock;
    cut_dispatch(kind);
  }
  const int feed_limit_stop = check_feed_limit(move, kind);
  const bool removed = flag(g_alarm_flags.material_removed);
  const bool rapid_cut = removed && move.rapid_check_armed;
  // Only a rapid move's cut is kept as the alarm position; a feed at the rapid
  // feedrate is reported by the end of the run without one (code 6).
  const bool rapid_move_cut = rapid_cut && move.motion_type == kMotionRapid;
  const bool spindle = spindle_condition();
  const bool tool_hit = tool_flag_set();
  const bool interference = any_interference_flag() != 0;
  // A cut that would have passed a dexel's boundary limit was not made: the
  // step is an alarm whether or not it removed material elsewhere.
  const bool boundary_limit = flag(g_alarm_flags.boundary_limit);
  if (rapid_move_cut || spindle || tool_hit || interference || boundary_limit) {
    g_simulation_worker_state.alarm_snapshot_taken = 1;
    save_alarm_position_snapshot();
  }
  g_tool_output_measures.measures_valid = 1;
  int32_t state;
  if (!removed) {
    state = interference || boundary_limit
                ? kStepCutAlarm
                : (move.motion_type == kMotionRapid ? kStepCutIdle : kStepCutMovedWithoutCut);
  } else {
    // A structure hit is an alarm whether or not the step also cut.
    const bool alarm = rapid_cut || spindle || tool_hit || feed_limit_stop || interference || boundary_limit;
    state = alarm ? kStepCutAlarm : kStepCutRemoved;
  }
  g_step_cut_state = state;
  if (state != kStepCutAlarm) return kStepGoesOn;
  if (!g_simulation_output_files.interference_log.file) open_interference2_log();
  write_interference2_position(k, n);
  const int stop = classify_alarms();
  return stop || feed_limit_stop ? kStepEndsRun : kStepGoesOn;
}
