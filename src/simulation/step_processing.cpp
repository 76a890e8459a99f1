// The step processing of one move: the tilted-plane definition blocks, the
// moves that make no steps, the split into steps and the step loop with its
// ending rules. Stateless beyond the records it writes (positions, worker
// state, step result, `g_last_step_move`).
#include "simulation/step_processing.h"

#include <cmath>
#include <mutex>

#include "host/position_update_inputs.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/interpolation.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/machine_position_update_frames.h"
#include "machine/positions.h"
#include "machine/tool_vector_angles.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_reference_returns.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing_checks.h"
#include "simulation/step_processing_moves.h"
#include "simulation/step_processing_nurbs.h"
#include "simulation/step_processing_place.h"
#include "work_model/automatic_pitch.h"

namespace {

// Sharing the value of kMovePlanned keeps it apart from the results that plan_stepped_move hands
// straight back to its caller.
constexpr int kGoOn = kMovePlanned;  // internal: the move goes on to its steps
constexpr int32_t kTiltedPlaneDefined = 1;
constexpr int32_t kTiltedPlaneCancel = -1;

bool aborted() { return g_simulation_run_state.abort_request.load() != 0; }

bool nc_error_reported() { return g_nc_run_status.nc_error.load() > 0; }

// In these dialects a plane definition also works out rotary angles and may go on to a stepped
// move; otherwise it just sets positions.
bool dialect_with_plane_angles() {
  const ControllerSettings& c = g_controller_settings;
  return c.heidenhain_dialect || c.siemens_dialect;
}

// The value is copied under the lock, which is released before the kinematics calls that follow in
// the caller.
double tool_shift() {
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  return static_cast<double>(g_current_tool.shift);
}

// The rotary angles that turn the tool onto `vector`, relative to the
// machine's current angles. Returns 1 with `angles` set, 0 when there is no
// solution (`angles` then the current ones).
int solve_rotary_angles(const double* vector, const double* machine, double* angles) {
  const MachineDefinition& m = g_machine_definition;
  const int32_t stroke_on[2] = {m.stroke_on[kRotary1Index], m.stroke_on[kRotary2Index]};
  // A local array receives the solver's output, so a failed attempt cannot leave partial values in
  // the caller's angles.
  double solved[2];
  if (tool_vector_to_rotary_angles(vector, machine + 3, stroke_on, m.stroke_range[kRotary1Index],
                                   m.stroke_range[kRotary2Index], solved) > 0) {
    angles[0] = solved[0];
    angles[1] = solved[1];
    return 1;
  }
  angles[0] = machine[3];
  angles[1] = machine[4];
  return 0;
}

bool is_g68_2_block() { return g_nc_modal_state.block_g_code == kBlockCodeG68_2; }
bool is_g254_block() { return block_has_g_code(254) != 0; }

// G68.2 and G254 define the tilted plane: the tool is placed on it and the
// program position is taken in its coordinates.
int tilted_plane_definition(StepMove* move) {
  const bool g68_2 = is_g68_2_block();
  if (!g68_2 && !is_g254_block()) return kGoOn;
  SimulationWorkerState& w = g_simulation_worker_state;
  double machine[kAxisCount], placed[kAxisCount];
  get_machine_position(machine);
  // The pose is worked out on a copy. The plane angles go into that copy, while the worker state
  // below records the machine where it really stands.
  for (int axis = 0; axis < kAxisCount; axis++) placed[axis] = machine[axis];
  double plane_angles[2] = {machine[3], machine[4]};
  if (dialect_with_plane_angles()) {
    double normal[3];
    tilted_plane_normal(normal);
    // The result can be ignored, because without a solution the angles are the machine's current
    // ones and the copy stays unchanged.
    solve_rotary_angles(normal, machine, plane_angles);
    placed[3] = plane_angles[0];
    placed[4] = plane_angles[1];
  }
  double tip[3], axis[3];
  forward_kinematics(placed, tip, axis);
  const double shift = tool_shift();
  // For G68.2 the shift is added along the tool axis before the conversion into plane coordinates.
  // For G254 it is added further down to the plane's Z, after the conversion, and only outside the
  // two dialects.
  if (g68_2)
    for (int k = 0; k < 3; k++) tip[k] += shift * axis[k];
  double plane[3];
  machine_to_plane_coordinates(tip, plane);
  double program[kAxisCount];
  get_program_position(program);
  for (int k = 0; k < 3; k++) program[k] = plane[k];
  for (int k = 0; k < kAxisCount; k++) w.move_start_machine[k] = w.move_end_machine[k] = machine[k];
  // Outside the two dialects the block ends here: the program position is now in plane coordinates
  // and no step is made.
  if (!dialect_with_plane_angles()) {
    if (!g68_2) program[2] += shift;
    set_program_position(program);
    return kMoveStepsNextBlock;
  }
  set_program_position(program);
  const NcModalState& modal = g_nc_modal_state;
  const bool axis_known = modal.length_offset_axis >= 0 && modal.length_offset_axis < 3;
  const int32_t length_axis = axis_known ? modal.length_offset_axis : 2;
  for (int k = 0; k < 3; k++) {
    move->end[k] = program[k];
    g_nc_move_finished.end[k] = program[k];
    g_nc_move.end[k] = program[k];
  }
  // The finished end contains the length offset and the unfinished one does not. A finished Z of
  // 150 with a length of 120 gives an unfinished Z of 30.
  if (modal.length_state != 0) g_nc_move.end[length_axis] -= modal.length;
  if (g_controller_settings.siemens_dialect) {
    for (int rotary = 0; rotary < 2; rotary++) {
      // Program values are machine angles minus the origin, so a plane angle of 45 with an origin
      // of 5 ends at 40.
      const double end = plane_angles[rotary] - g_program_origin.axes[3 + rotary];
      move->end[3 + rotary] = end;
      g_nc_move_finished.end[3 + rotary] = end;
      g_nc_move.end[3 + rotary] = end;
    }
    g_position_update_inputs.tilted_plane_rotary_override = 1;
  }
  // The ends were replaced above, so the deltas must be formed again. Rotary deltas go through
  // routed_rotary_delta instead of a plain difference.
  for (int k = 0; k < 3; k++) move->delta[k] = move->end[k] - move->start[k];
  for (int rotary = 0; rotary < 2; rotary++)
    move->delta[3 + rotary] = routed_rotary_delta(rotary, move->start[3 + rotary], move->end[3 + rotary]);
  if (!g_nc_move.move_valid) return kMoveStepsNextBlock;
  return kGoOn;
}

bool machine_coordinate_move() {
  const NcModalState& modal = g_nc_modal_state;
  return modal.machine_coordinate_block || modal.block_g_code == kBlockCodeG53_1 ||
         g_nc_reference_state.state == kReferenceMoveInMachineCoordinates;
}

bool tilted_plane_active() { return g_tilted_plane_state.state == kTiltedPlaneDefined; }

// On a wire machine the tool vector can change while no axis moves, and such a block still needs
// its steps.
bool wire_taper_vector_change() {
  const double* d = g_nc_move.tool_vector_delta;
  return g_controller_settings.wire && (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0);
}

// Either state marks a return in progress, which exempts the move from the test for zero deltas.
bool reference_move() { return g_nc_modal_state.return_state != 0 || g_nc_reference_state.state != 0; }

// The end machine position of a machine-coordinate move starting at
// `start`: the named axes take the interpreter's machine target; G53.1 turns
// the tool onto the tilted plane's normal.
void machine_move_end(const double* start, double* end) {
  const NcModalState& modal = g_nc_modal_state;
  for (int axis = 0; axis < kAxisCount; axis++) end[axis] = start[axis];
  // A machine-coordinate block takes precedence over G53.1 and uses the named axes below. For
  // G53.1 without a solution, the rotary ends equal the start and the move has no rotation.
  if (modal.block_g_code == kBlockCodeG53_1 && !modal.machine_coordinate_block) {
    double normal[3], angles[2];
    tilted_plane_normal(normal);
    solve_rotary_angles(normal, start, angles);
    end[3] = angles[0];
    end[4] = angles[1];
    return;
  }
  // Which axes count as named depends on the move: the G29 point for kind 2 of a reference move,
  // the intermediate point for its other kinds, and otherwise the axis words seen in the block.
  const int32_t* named = g_nc_reference_state.state == kReferenceMoveInMachineCoordinates
                             ? (g_nc_reference_state.kind == 2 ? modal.g29_point_given : modal.intermediate_point_given)
                             : g_nc_scan_state.axis_word_seen;
  // An axis not named keeps its start value, so a block naming just Z leaves X, Y and the rotary
  // axes standing.
  for (int axis = 0; axis < kAxisCount; axis++)
    if (named[axis]) end[axis] = modal.machine_coordinate_target[axis];
}

// The comparison with zero is exact. Very short moves pass here and are sorted out by too_short
// once the length is known.
bool any_delta(const StepMove& move) {
  for (int axis = 0; axis < kAxisCount; axis++)
    if (move.delta[axis] != 0.0) return true;
  return false;
}

// The moves that make no steps, as far as that is known before the length.
// Returns kMoveStepsNextBlock for a move without steps, else kGoOn.
int move_without_steps(const StepMove& move) {
  const NcModalState& modal = g_nc_modal_state;
  const bool g53_1 = modal.block_g_code == kBlockCodeG53_1;
  const bool arc_with_length = move.arc && step_move_length(move) > 0.0;
  if (!tilted_plane_active() && !move.machine_move && !g53_1) {
    // Arcs are left out of the delta test because a full circle ends where it starts: its deltas
    // are zero although its length is not.
    if (!move.arc && !reference_move() && !wire_taper_vector_change() && !any_delta(move)) return kMoveStepsNextBlock;
  }
  // Under an active plane a block without a valid move still makes steps if it is an arc with
  // length, a G53.1, or a cycle with a distance in X, Y or Z.
  if (tilted_plane_active() && !g_nc_move.move_valid && !arc_with_length && !g53_1) {
    const bool xyz_delta = move.delta[0] != 0.0 || move.delta[1] != 0.0 || move.delta[2] != 0.0;
    if (modal.cycle_code == kNoCycle || !xyz_delta) return kMoveStepsNextBlock;
  }
  // An arc that gets this far without a length has nothing to divide into steps, unless it was
  // turned into a machine move.
  if (move.arc && !move.machine_move && !arc_with_length) return kMoveStepsNextBlock;
  return kGoOn;
}

// A rapid move under "IGNORE G00": the tool goes to the end without cutting.
int skip_ignored_rapid() {
  SimulationWorkerState& w = g_simulation_worker_state;
  // The planning has already set the program position to the move's end, so this call places the
  // machine there. Start and end are then both read from the new position, and cut_and_check_step
  // does not run for the move.
  update_machine_position();
  get_machine_position(w.move_start_machine);
  get_machine_position(w.move_end_machine);
  return kMoveStepsNextBlock;
}

bool too_short(const StepMove& move) {
  // The path length says too little about these moves, which may consist of rotation or a vector
  // change alone, so they are stepped whatever their length.
  if (tilted_plane_active() || move.machine_move || wire_taper_vector_change()) return false;
  // With a tolerance of 0.001 a move of 0.0005 is dropped, while one of exactly 0.001 is stepped.
  // The program position already stands at the dropped move's end, so the next block starts from
  // there.
  return move.length < g_controller_settings.rounding_tolerance;
}

// Needs the increments from plan_move_steps. The flag makes pace_step_frame show frames during the
// move and pace_skip_mode_frame stand back; a rapid inside a cycle does not count as a real rapid.
void set_step_display(const StepMove& move) {
  const DefineSettings& d = g_define_settings;
  const bool rotates = move.increment[3] != 0.0 || move.increment[4] != 0.0;
  const bool real_rapid = d.real_rapid && move.motion_type == kMotionRapid && g_nc_modal_state.cycle_code == kNoCycle;
  g_simulation_run_state.step_display = (d.real_rotation && rotates) || real_rapid ? 1 : 0;
}

// Tool centre point mode 2 with a tool vector: the per-step vector increment
// and turning angle, and the direction of a line.
void plan_tool_vector(StepMove* move) {
  const ControllerSettings& c = g_controller_settings;
  ToolVectorInterpolation& tv = g_tool_vector_interpolation;
  const bool turning = tv.turning_start_angle != 0.0 || tv.turning_total_angle != 0.0;
  // Reset before the early return, so a move without a tool vector does not keep the angle of an
  // earlier one.
  g_simulation_run_state.tool_rotation_angle = 0.0;
  if (g_nc_modal_state.tcp_mode != 2 || (!c.tcl_vector_interpolation && !turning)) return;
  move->tool_vector_mode = 1;
  const double n = static_cast<double>(move->step_count);
  // The vector change is spread evenly: a delta of 0.1 over 10 steps adds 0.01 per step.
  for (int k = 0; k < 3; k++) tv.step_increment[k] = g_nc_move.tool_vector_delta[k] / n;
  move->tool_vector_angle_step = tv.turning_total_angle / n;
  // Requiring a distance in X or Y also rules out a zero length in the division below. A line
  // along Z alone leaves the direction as it was.
  if (!move->arc && (move->delta[0] != 0.0 || move->delta[1] != 0.0)) {
    const double* d = move->delta;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; k++) move->move_direction[k] = d[k] / length;
  }
}

// The rotary values of step k under tool centre point mode 2: from the tool
// vector of the step through the angle solver.
void tool_vector_step_angles(StepMove* move, int32_t k, double* program) {
  double vector[3], machine[kAxisCount], angles[2];
  // This call comes first because it supplies the step's vector and because the turning angle is
  // read after it.
  tool_frame_at_point(program, move->tool_vector_angle_step, k, move->move_direction, vector);
  const ToolVectorInterpolation& tv = g_tool_vector_interpolation;
  if (tv.turning_start_angle != 0.0 || tv.turning_total_angle != 0.0)
    g_simulation_run_state.tool_rotation_angle = tv.current_turning_angle * 180.0 / M_PI;
  get_machine_position(machine);
  // The solver gets the machine's current angles. Without a solution it returns them, so the tool
  // keeps its rotary position for this step.
  solve_rotary_angles(vector, machine, angles);
  // The solved angles are machine values; the program position needs them relative to the origin,
  // so 95 with an origin of 5 gives 90.
  program[3] = angles[0] - g_program_origin.axes[3];
  program[4] = angles[1] - g_program_origin.axes[4];
}

// The steps of the move. Returns 1 when the run goes on, 0 when it ends.
int run_steps(StepMove* move) {
  const int32_t n = move->step_count;
  g_last_step_move.steps_done = 0;
  for (int32_t k = 1; k <= n; k++) {
    // Results are cleared before the tool is placed, so what the checks find belongs to this step
    // alone.
    clear_step_results();
    set_step_surface_attributes(move->motion_type);
    double previous[kAxisCount];
    // The planning has already set the program position to the move's end, so the first step must
    // take its previous point from the move record. Later steps read the position reached by the
    // step before.
    if (k == 1) {
      for (int axis = 0; axis < kAxisCount; axis++) previous[axis] = move->start[axis];
    } else {
      get_program_position(previous);
    }
    int placed;
    // A machine move interpolates machine axes; the others interpolate program values, whose
    // rotary part the tool vector may replace before the tool is placed.
    if (move->machine_move) {
      double machine[kAxisCount];
      step_machine_position(*move, k, machine);
      placed = place_tool_at_machine_position(previous, machine);
    } else {
      double program[kAxisCount], spindle;
      step_program_position(*move, k, program, &spindle);
      if (move->tool_vector_mode) tool_vector_step_angles(move, k, program);
      placed = place_tool_at_program_position(previous, program);
    }
    // Counted before the checks, so a step that ends the run is included in the number done.
    g_last_step_move.steps_done = k;
    // A failed placement, a check that ends the run and an abort during pacing all leave by the
    // same 0, and the remaining steps are dropped.
    if (!placed) return 0;
    if (cut_and_check_step(*move, k, n, kStepOfMove) == kStepEndsRun) return 0;
    if (pace_step_frame(k, n) < 0) return 0;
  }
  return 1;
}

}  // namespace

int plan_stepped_move(StepMove* move) {
  // Read before anything is planned, because a machine-coordinate move measures its deltas from
  // this position.
  double machine_start[kAxisCount];
  get_machine_position(machine_start);
  begin_stepped_move(move);
  // The definition may replace the ends and deltas of the move, so it runs on a record that has
  // already been begun. Its other results leave the planning at once.
  const int plane = tilted_plane_definition(move);
  if (plane != kGoOn) return plane;

  // From here on the program position is the move's end, even if the move turns out to make no
  // steps. The first step therefore uses move->start.
  set_program_position(move->end);
  if (nc_error_reported()) return kMoveStepsEndRun;

  // The machine deltas must be in place before the next test, which decides from the deltas and
  // the machine-move mark whether steps are needed.
  if (machine_coordinate_move()) {
    double machine_end[kAxisCount];
    machine_move_end(machine_start, machine_end);
    use_machine_coordinate_deltas(move, machine_start, machine_end);
  }
  if (move_without_steps(*move) != kGoOn) return kMoveStepsNextBlock;
  if (g_define_settings.ignore_g00 && move->motion_type == kMotionRapid) return skip_ignored_rapid();

  // Length, step count and increments come from this call; the length test, the display flag and
  // the tool vector below depend on them.
  plan_move_steps(move, g_pitch_settings.move_pitch);
  if (too_short(*move)) return kMoveStepsNextBlock;
  // A cancelled plane returns to state 0 here, so the cancel state lasts through blocks that make
  // no steps until a move really gets them.
  if (g_tilted_plane_state.state == kTiltedPlaneCancel) g_tilted_plane_state.state = 0;
  set_step_display(*move);
  plan_tool_vector(move);
  g_last_step_move.length = move->length;
  g_last_step_move.step_count = move->step_count;
  g_last_step_move.step_length = move->step_length;
  return kMovePlanned;
}

int run_planned_move(StepMove* move) {
  SimulationWorkerState& w = g_simulation_worker_state;
  // The result is kept rather than acted on at once, so the machine position reached is recorded
  // even when the run ends partway.
  const int goes_on = run_steps(move);
  get_machine_position(w.move_start_machine);
  get_machine_position(w.move_end_machine);
  // A stroke limit exceeded ends the run after the position is recorded, even if the loop itself
  // ran to its end.
  if (!goes_on || aborted() || w.over_stroke_axis.load() >= 0) return kMoveStepsEndRun;
  return finish_move_pacing(1) < 0 ? kMoveStepsEndRun : kMoveStepsNextBlock;
}

int process_move_steps() {
  // Point-list moves have their own path and skip the planning below, so no StepMove is built for
  // them here.
  if (g_nc_move.motion_type == kMotionPointList) return process_nurbs_move();
  StepMove move;
  const int planned = plan_stepped_move(&move);
  // Results other than kMovePlanned already say whether to take the next block or end the run, and
  // go back unchanged.
  return planned == kMovePlanned ? run_planned_move(&move) : planned;
}
