// The step processing of a NURBS move, knot span by knot span. Stateless
// beyond the records it writes.
#include "simulation/step_processing_nurbs.h"

#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/simulation_run_state.h"
#include "machine/forward_kinematics.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_finish_move.h"
#include "nc/nc_nurbs_curve.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing.h"
#include "simulation/step_processing_checks.h"
#include "simulation/step_processing_moves.h"
#include "simulation/step_processing_place.h"
#include "work_model/automatic_pitch.h"

namespace {

constexpr int32_t kStopModeEverySpan = 2;
constexpr int32_t kStopModeEveryBlock = 3;

bool aborted() { return g_simulation_run_state.abort_request.load() != 0; }

// Redraws the axis value cells for the point just reached. With the display switched off it
// returns before drawing begins, so the begin and end calls stay paired.
void draw_point_values() {
  if (g_run_stop_flags.display_off.load()) return;
  begin_panel_drawing(nullptr);
  draw_axis_value_cells(0);
  end_panel_drawing(nullptr);
}

// Moves the interpreter's move to point `step` of `steps` of knot span
// `span` and finishes it. Returns 1, or 0 when the point cannot be
// evaluated (the move is then left).
int advance_to_curve_point(int32_t span, int32_t step, int32_t steps) {
  double point[kAxisCount];
  // Seeded with the current end, so an axis the evaluation does not write keeps its value instead
  // of being undefined.
  for (int axis = 0; axis < kAxisCount; axis++) point[axis] = g_nc_move.end[axis];
  if (nurbs_span_step_point(span, step, steps, point) != 1) return 0;
  // Runs only after the evaluation succeeded. A failed point leaves start and end as they were,
  // and the next good point continues from the last one reached.
  for (int axis = 0; axis < kAxisCount; axis++) {
    g_nc_move.start[axis] = g_nc_move.end[axis];
    g_nc_move.end[axis] = point[axis];
  }
  finish_block_position();
  return 1;
}

// Results of walk_span.
constexpr int kSpanDone = 1;
constexpr int kSpanEndsMove = 0;

int walk_span(StepMove* move, int32_t span, bool* first_point, const double* curve_start) {
  const int32_t steps = nurbs_span_step_count(span, g_pitch_settings.move_pitch);
  // A span without steps counts as done, so the walk goes on with the next span and the division
  // below never sees zero.
  if (steps <= 0) return kSpanDone;
  move->step_count = steps;
  // Count and step length belong to this span and replace those of the span before; a span of
  // length 10 in 4 steps gives 2.5.
  move->step_length = measure_nurbs_span(span) / static_cast<double>(steps);
  for (int32_t step = 1; step <= steps; step++) {
    if (aborted()) return kSpanEndsMove;
    // Must come before the placement: process_nurbs_move reads the over-stroke axis after the
    // walk, and a value left from an earlier step would end the run.
    clear_step_results();
    set_step_surface_attributes(kMotionPointList);
    double previous[kAxisCount];
    // Until a point has been placed, the step begins at the start of the curve; after that it
    // begins at the program position left by the previous point. The flag belongs to the caller,
    // so it carries over from span to span.
    if (*first_point) {
      for (int axis = 0; axis < kAxisCount; axis++) previous[axis] = curve_start[axis];
    } else {
      get_program_position(previous);
    }
    // A point that cannot be evaluated is passed over without being counted, and first_point keeps
    // its value, so the next good point still starts at the right place.
    if (!advance_to_curve_point(span, step, steps)) continue;
    *first_point = false;
    draw_point_values();
    if (!place_tool_at_program_position(previous, g_nc_move_finished.end)) return kSpanEndsMove;
    // Counted after the placement and before the cut: a step over its stroke is not counted, one
    // whose cut ends the run is.
    g_last_step_move.steps_done++;
    if (cut_and_check_step(*move, step, steps, kStepOfNurbs) == kStepEndsRun) return kSpanEndsMove;
  }
  return kSpanDone;
}

}  // namespace

int process_nurbs_move() {
  SimulationRunState& run = g_simulation_run_state;
  SimulationWorkerState& w = g_simulation_worker_state;
  run.step_display = 0;
  run.block_held = 0;
  StepMove move;
  begin_stepped_move(&move);
  double curve_start[kAxisCount];
  // Copied before the walk, because every point moves the interpreter's move on.
  for (int axis = 0; axis < kAxisCount; axis++) curve_start[axis] = g_nc_move_finished.start[axis];

  bool first_point = true;
  bool ends_run = false;
  for (int32_t span = first_nurbs_span(); span <= last_nurbs_span(); span++) {
    if (!nurbs_span_is_open(span)) continue;
    if (walk_span(&move, span, &first_point, curve_start) == kSpanEndsMove) {
      ends_run = true;
      break;
    }
    if (g_controller_settings.stop_mode == kStopModeEverySpan && wait_for_frame() < 0) {
      ends_run = true;
      break;
    }
  }
  // Start and end both become the position reached, whether the walk was completed or broken off.
  get_machine_position(w.move_start_machine);
  get_machine_position(w.move_end_machine);
  g_nc_move.motion_type = kMotionRapid;
  // The abort request is tested again because it can arrive after the last step, when the walk
  // itself reported no end. These tests come before the frame and the pacing, so a run that ends
  // does not wait there.
  if (ends_run || aborted() || w.over_stroke_axis.load() >= 0) return kMoveStepsEndRun;
  if (g_controller_settings.stop_mode == kStopModeEveryBlock && wait_for_frame() < 0) return kMoveStepsEndRun;
  return finish_move_pacing(0) < 0 ? kMoveStepsEndRun : kMoveStepsNextBlock;
}
