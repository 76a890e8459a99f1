// The per-dexel steps shared by the sweeps: area, height, faces, the cut with
// its marks and measure, and the store, on the calling thread's working
// state. No state of its own.
#include "simulation/cutting_sweep_dexel.h"

#include <cmath>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/cutting_sweep.h"
#include "simulation/run_records.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// The accessors hand out references into the calling thread's one state, so a later load, cut or
// trial on the same thread overwrites what an earlier caller still refers to.
BoundaryBuffer& sweep_working_copy() { return sweep_thread_state().working_copy; }
BoundaryBuffer& sweep_trial_copy() { return sweep_thread_state().trial_copy; }
RemovedPieces& sweep_trial_pieces() { return sweep_thread_state().trial_pieces; }
const RemovedPieces& last_removed_pieces() { return sweep_thread_state().removed_pieces; }

bool begin_swept_dexel(DexelDirectionContext* context, int32_t i, int32_t j, SweptDexel* dexel) {
  // The first grid direction varies fastest: with line_count_1 = 100, dexel (3, 2) has index 203.
  // The casts come before the multiplication so that the product is formed in 64 bits.
  int64_t index = static_cast<int64_t>(i) + static_cast<int64_t>(j) * context->line_count_1;
  if (dexel_boundary_count(*context->family, index) == 0) return false;
  // A dexel on the border stands for half a cell, a corner one for a quarter: with pitch 0.2 the
  // areas are 0.04 inside, 0.02 on an edge and 0.01 in a corner.
  double first = context->pitch, second = context->pitch;
  if (j == 0 || j == context->last_line_2) first *= 0.5;
  if (i == 0 || i == context->last_line_1) second *= 0.5;
  double u = context->grid_1[i], v = context->grid_2[j];
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  SweepThreadState* thread = &sweep_thread_state();
  thread->dexel_height =
      p.axis_plane[context->grid_axis_1] * u + p.axis_plane[context->grid_axis_2] * v + p.tip_plane_offset;
  *dexel = SweptDexel{context, thread, i, j, index, DexelLine{u, v}, first * second, false, false, 0.0};
  return true;
}

// Only the high four bits are kept: 0x35 gives 0x30.
uint8_t current_pen_code() { return static_cast<uint8_t>(g_new_surface_attributes.attributes[0] & 0xF0); }

NewSurfaceAttributes cutting_faces(int dexel_axis, double lo, double hi) {
  NewSurfaceAttributes faces = g_new_surface_attributes;
  if (g_nc_move.motion_type == kMotionRapid) return faces;
  double pair[2] = {lo, hi};
  test_piece_against_plane(dexel_axis, pair, faces.attributes);
  return faces;
}

// Takes the tool values from the global placement but the height from the thread state, so
// begin_swept_dexel must already have run for this dexel. The maxima go in by pointer and
// therefore stay in the thread state.
CutMeasureInputs current_cut_measure_inputs() {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  CutMeasureInputs inputs{};
  for (int k = 0; k < 3; k++) {
    inputs.axis[k] = p.axis[k];
    inputs.axis_plane[k] = p.axis_plane[k];
    inputs.tip[k] = p.tip[k];
  }
  inputs.axis_length = p.axis_length;
  SweepThreadState& state = sweep_thread_state();
  inputs.dexel_height = state.dexel_height;
  inputs.maxima = &state.maxima;
  inputs.cut_length = p.cut_length;
  inputs.outer_cutting_radius = g_current_tool_geometry.cutting_top_radius;
  inputs.centre_radius_square = g_current_tool_geometry.inner_radius_square;
  return inputs;
}

// Loads at most once per dexel, so that several cuts add up in one copy. A second load would bring
// back the stored list and lose the cuts made so far.
static void load_swept_dexel(SweptDexel* dexel) {
  if (dexel->loaded) return;
  load_dexel_into_buffer(*dexel->context->family, dexel->index, &dexel->thread->working_copy);
  dexel->loaded = true;
}

bool swept_dexel_overlaps(SweptDexel* dexel, double lo, double hi) {
  // Written as a negation so that a NaN end is refused as well as an empty or reversed interval.
  if (!(lo < hi)) return false;
  load_swept_dexel(dexel);
  const BoundaryBuffer& list = dexel->thread->working_copy;
  // Boundaries come in ascending pairs, so the first segment starting at or above hi ends the
  // search. Touching is no overlap: {0, 10, 20, 30} against [10, 20] gives false, against [5, 20]
  // true.
  for (int32_t k = 0; k + 1 < list.count; k += 2) {
    if (list.values[k] >= hi) return false;
    if (list.values[k + 1] > lo) return true;
  }
  return false;
}

int cut_dexel_list(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed) {
  const int result = cut_interval_from_dexel_with_volume(list, cut, removed);
  if (result == kDexelTooManyBoundaries) g_alarm_flags.boundary_limit.store(1);
  return result;
}

int cut_swept_dexel(SweptDexel* dexel, double lo, double hi, const NewSurfaceAttributes& faces) {
  SweepThreadState& state = *dexel->thread;
  RemovedPieces& pieces = state.removed_pieces;
  // Emptied before the early returns, so that last_removed_pieces never shows the pieces of an
  // earlier cut after a call that cut nothing.
  pieces.count = 0;
  if (!(lo < hi)) return 0;
  DexelDirectionContext* context = dexel->context;
  load_swept_dexel(dexel);
  if (state.working_copy.count == 0) return 0;
  DexelCut cut{lo, hi, context->pitch, context->grid_d[0], dexel->area, faces};
  pieces.volume = 0.0;
  int result = cut_dexel_list(&state.working_copy, cut, &pieces);
  // Both other results leave `changed` as it was, so a dexel that lost nothing is not stored on
  // account of this call.
  if (result != 1) return result;
  dexel->changed = true;
  // Volumes add up over all cuts of the dexel until finish_swept_dexel books them together.
  dexel->volume += pieces.volume;
  mark_swept_pieces(*context, dexel->i, dexel->j, pieces.values, pieces.count);
  if (g_check_modes.height > kCheckOff) {
    measure_axial_depth(current_cut_measure_inputs(), context->dexel_axis, pieces.values, pieces.count);
  }
  return 1;
}

int finish_swept_dexel(SweptDexel* dexel) {
  if (!dexel->changed) return 0;
  // Cleared before the store, so after a failed store a second call returns 0 and does not try
  // again.
  dexel->changed = false;
  if (store_swept_dexel(dexel->context->family, dexel->index, dexel->thread->working_copy, dexel->volume) != 1)
    return -1;
  dexel->volume = 0.0;
  return 1;
}

SolidPlacement solid_at(const DexelDirectionContext& context, const double* point, bool reversed) {
  SolidPlacement solid;
  // Reversing negates the axis only; the base point stays, so the solid extends from the same
  // point to the other side.
  for (int k = 0; k < 3; k++) {
    solid.base[k] = point[k];
    solid.axis[k] = reversed ? -context.axis[k] : context.axis[k];
  }
  return solid;
}
