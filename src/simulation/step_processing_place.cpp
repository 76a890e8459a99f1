// Placing the tool for one step through the kinematics, with the stroke
// check. Stateless.
#include "simulation/step_processing_place.h"

#include <mutex>

#include "host/position_update_inputs.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_motion_sequencer.h"
#include "nc/nc_reference_returns.h"
#include "nc/nc_run_status.h"
#include "host/logged_alarm_kinds.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/interference_report.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing_moves.h"

namespace {

// Copies the attribute under the current tool's lock and releases it on return, so the lock is not
// held while the surface attributes are built.
uint8_t current_pen_attribute() {
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  return g_current_tool.attribute;
}

// Brings the machine's shortest-route rotary angles into their windows.
void wrap_machine_rotary_angles() {
  const ControllerSettings& c = g_controller_settings;
  double machine[kAxisCount];
  get_machine_position(machine);
  bool changed = false;
  for (int rotary = 0; rotary < 2; rotary++) {
    // Both settings are needed: an axis without the shortest route keeps its angle, and one
    // without a given range has no window to wrap into.
    if (!c.rotary_shortest_route[rotary] || !c.rotary_range_given[rotary]) continue;
    // Rotary 0 and 1 sit at indices 3 and 4 of the five axes. The exact comparison is intended: it
    // only asks whether wrapping altered the value.
    const double before = machine[3 + rotary];
    wrap_degrees_into(&machine[3 + rotary], c.rotary_ranges[rotary][0], c.rotary_ranges[rotary][1]);
    changed = changed || machine[3 + rotary] != before;
  }
  // When no angle changed, the position and the angle cache are left alone; otherwise the cache is
  // refreshed after the new position has been stored.
  if (!changed) return;
  set_machine_position(machine);
  refresh_rotary_angle_cache();
}

// Returns 1 to go on and 0 for an axis over its stroke, the sense both placing functions pass on
// to their callers. With the stroke check off the position is not even read.
int stroke_check() {
  if (!g_machine_definition.strokes_on) return 1;
  double machine[kAxisCount];
  get_machine_position(machine);
  const int axis = find_axis_over_stroke(machine);
  if (axis < 0) return 1;
  SimulationWorkerState& w = g_simulation_worker_state;
  // Written only when an axis is over; clear_step_results has to reset it before the next step.
  w.over_stroke_axis = axis;
  w.alarm_snapshot_taken = 1;
  save_alarm_position_snapshot();
  return 0;
}

}  // namespace

void begin_move_position_inputs(const double* machine_start) {
  PositionUpdateInputs& inputs = g_position_update_inputs;
  inputs.reference_state = g_nc_reference_state.state;
  // Only the two rotary values go into the update inputs, while all five axes go into the consumer
  // positions.
  inputs.move_start_angles[0] = machine_start[3];
  inputs.move_start_angles[1] = machine_start[4];
  for (int axis = 0; axis < kAxisCount; axis++) g_nc_consumer_positions.move_start_machine[axis] = machine_start[axis];
}

void set_step_surface_attributes(int32_t motion_type) {
  g_new_surface_attributes = make_new_surface_attributes(current_pen_attribute(), motion_type,
                                                         g_nc_run_status.block_counter.load(), nc_corner_move_flag());
}

// The previous position is recorded in both places before the update runs. The order after that
// matters: the new program position gives the machine position, the rotary angles are wrapped, and
// only then are the strokes checked, so the check sees the wrapped angles.
int place_tool_at_program_position(const double* previous, const double* program) {
  SimulationWorkerState& w = g_simulation_worker_state;
  for (int axis = 0; axis < kAxisCount; axis++) {
    w.previous_program_position[axis] = previous[axis];
    g_nc_consumer_positions.previous_program[axis] = previous[axis];
  }
  set_program_position(program);
  update_machine_position();
  wrap_machine_rotary_angles();
  return stroke_check();
}

// Differs from the program version only in which position is set before the update; `previous` is
// still a program position, not a machine one.
int place_tool_at_machine_position(const double* previous, const double* machine) {
  SimulationWorkerState& w = g_simulation_worker_state;
  for (int axis = 0; axis < kAxisCount; axis++) {
    w.previous_program_position[axis] = previous[axis];
    g_nc_consumer_positions.previous_program[axis] = previous[axis];
  }
  set_machine_position(machine);
  update_machine_position();
  wrap_machine_rotary_angles();
  return stroke_check();
}

void clear_step_results() {
  SimulationWorkerState& w = g_simulation_worker_state;
  // Minus 1 stands for no axis, since 0 is a valid axis index.
  w.over_stroke_axis = -1;
  w.alarm_snapshot_taken = 0;
}

// An abort during the skip-mode frame or the hold returns at once, so a pending report is written
// only when both were passed.
int finish_move_pacing(int skip_mode_pacing) {
  if (skip_mode_pacing && pace_skip_mode_frame() < 0) return -1;
  if (hold_after_pause_mode_alarm() < 0) return -1;
  if (g_logged_alarm_kinds.stop_kind.load() == kStopKindPending) write_interference_report();
  return 1;
}

void begin_stepped_move(StepMove* move) {
  SimulationWorkerState& w = g_simulation_worker_state;
  g_last_step_move = LastStepMove{};
  double machine_start[kAxisCount], radii_now[2];
  get_machine_position(machine_start);
  // The radii are taken from the machine position before the first step moves it. They are kept as
  // the end radii in the worker state and also passed to begin_step_move, next to the start radii
  // already stored there.
  rotary_axis_radii(machine_start, radii_now);
  for (int r = 0; r < 2; r++) w.end_rotary_radii[r] = radii_now[r];
  begin_move_position_inputs(machine_start);
  begin_step_move(move, w.start_rotary_radii, radii_now);
}
