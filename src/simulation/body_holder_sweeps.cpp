// The body and holder sweeps and their interval cut. This file owns
// `g_holder_colour_group`.
#include "simulation/body_holder_sweeps.h"

#include <cmath>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/cutting_rows.h"
#include "simulation/cutting_sweep_dexel.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"
#include "simulation/tool_surface_intersections.h"
#include "work_model/dexel_lists.h"

// Holder sweeps copy this pair once before their rows start, while body sweeps read it again for
// each dexel they cut, so it must not change while a sweep runs.
HolderColourGroup g_holder_colour_group;

namespace {

// The attribute pair of a body cut: the holder colour group for LENGTH2 and
// LENGTH3, else the cutting faces of the new-surface pair.
NewSurfaceAttributes body_faces(int dexel_axis, double lo, double hi) {
  if (g_current_tool.length.kind < 11) {
    // Starting from a full copy keeps the other fields of the new-surface attributes; only the
    // pair is replaced.
    NewSurfaceAttributes faces = g_new_surface_attributes;
    faces.attributes[0] = g_holder_colour_group.attributes[0];
    faces.attributes[1] = g_holder_colour_group.attributes[1];
    return faces;
  }
  return cutting_faces(dexel_axis, lo, hi);
}

NewSurfaceAttributes holder_faces() {
  NewSurfaceAttributes faces = g_new_surface_attributes;
  faces.attributes[0] = g_holder_colour_group.attributes[0];
  faces.attributes[1] = g_holder_colour_group.attributes[1];
  return faces;
}

// Cuts [lo, hi] from the dexel's copy. In the output form returns 1 when
// material would be removed (nothing stored); otherwise stores, marks and
// returns 0.
int cut_body_piece(SweptDexel* dexel, const DexelCrossings& c, const NewSurfaceAttributes& faces, bool output,
                   bool measure_height) {
  DexelDirectionContext* context = dexel->context;
  // The cut is tried on a copy, and the family's own dexel changes only through
  // store_swept_dexel(). That is why the output form and a refused split can return without
  // undoing anything.
  BoundaryBuffer& copy = sweep_working_copy();
  load_dexel_into_buffer(*context->family, dexel->index, &copy);
  DexelCut cut{c.s[0], c.s[1], context->pitch, context->grid_d[0], dexel->area, faces};
  // The piece storage is reused from dexel to dexel, so count and volume are cleared first;
  // otherwise pieces of an earlier cut could be marked and measured again.
  RemovedPieces& removed = sweep_trial_pieces();
  removed.count = 0;
  removed.volume = 0.0;
  // Written as a negation so that a NaN crossing is turned away together with an empty or reversed
  // interval.
  if (!(cut.lo < cut.hi)) return 0;
  const int result = subtract_body_interval_from_dexel(&copy, cut, &removed);
  // A piece that would pass the boundary limit still touches material.
  if (output) return result == 0 ? 0 : 1;
  // A split that does not fit leaves the dexel as it was and raises the boundary limit flag. The
  // return value is still 0, so the sweep goes on with the next dexel, and the run is ended later
  // through any_stopping_alarm().
  if (result != 1) {
    if (result == kDexelTooManyBoundaries) g_alarm_flags.boundary_limit.store(1);
    return 0;
  }
  // Marking and measuring wait for a successful store, so they cover only material that has really
  // left the work.
  if (store_swept_dexel(context->family, dexel->index, copy, removed.volume) != 1) return 0;
  mark_swept_pieces(*context, dexel->i, dexel->j, removed.values, removed.count);
  if (measure_height) {
    measure_axial_depth(current_cut_measure_inputs(), context->dexel_axis, removed.values, removed.count);
  }
  return 0;
}

// Crossings of body surface `surface` with the dexel.
void intersect_body_surface(const DexelDirectionContext& context, DexelLine line, DexelCrossings* c) {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  const double Rcut = g_current_tool_geometry.upper_radius_copy;
  const double L = p.segment_length, Rt = p.segment_top_radius, Rl = p.segment_low_radius;
  SolidPlacement solid = solid_at(context, context.base);
  c->count = 0;
  // The slopes below divide by L. With no usable length the count stays 0 and the row passes over
  // the dexel.
  if (!(L > 0.0)) return;
  if (context.surface == 0) {
    // The neck starts at the cutting part's radius Rcut and reaches Rt at height L. With Rcut 5,
    // Rt 8 and L 10 the radius grows by 0.3 per unit of height; with Rt 3 the slope is -0.2 and
    // the shrinking form is used. Equal radii make a cylinder.
    if (Rt > Rcut) {
      intersect_dexel_cone_growing(&solid, Rcut, (Rt - Rcut) / L, L, line, c);
    } else if (Rt < Rcut) {
      intersect_dexel_cone_shrinking(&solid, Rcut, (Rt - Rcut) / L, L, line, c);
    } else {
      intersect_dexel_shank_cylinder(&solid, Rcut, L, line, c);
    }
  } else if (context.surface == 1) {
    intersect_dexel_cone_growing(&solid, Rl, (Rt - Rl) / L, L, line, c);
  } else {
    intersect_dexel_cylinder(&solid, g_current_tool_geometry.upper_radius, L, line, c);
  }
}

// Crossings of holder step `step`; false when the step is not in the holder.
bool intersect_holder_step(const DexelDirectionContext& context, int32_t step, DexelLine line, DexelCrossings* c) {
  const ArborRecord& arbor = g_current_tool.arbor;
  c->count = 0;
  // This test must come before the arrays are indexed. False means that the step does not exist,
  // while true with a count of 0 means that the step exists but the line has no usable crossings.
  if (step < 0 || step >= arbor.count || step >= kMaxArborSteps) return false;
  const double h = arbor.height[step];
  const double d = arbor.diameter[step] / 2.0;
  SolidPlacement solid = solid_at(context, context.base);
  bool frustum = arbor.kind == kArborCones || (arbor.kind == kArborFlagged && arbor.flag[step] != 0);
  if (!frustum) {
    intersect_dexel_cylinder(&solid, d, h, line, c);
    return true;
  }
  if (!(h > 0.0)) return true;
  double r0 = d, r1 = arbor.diameter[step + 1] / 2.0;
  // A flagged step runs from its own diameter to that of the next step, whereas in the cones kind
  // a step runs from the previous diameter to its own, the first one starting at the tool's upper
  // radius. For cones with diameters 20 and 30, step 1 goes from radius 10 to 15; over a height of
  // 10 the growth is 0.5.
  if (arbor.kind == kArborCones) {
    r0 = step == 0 ? g_current_tool_geometry.upper_radius : arbor.diameter[step - 1] / 2.0;
    r1 = d;
  }
  double growth = (r1 - r0) / h;
  if (growth >= 0.0) {
    intersect_dexel_cone_growing(&solid, r0, growth, h, line, c);
  } else {
    intersect_dexel_cone_shrinking(&solid, r0, growth, h, line, c);
  }
  return true;
}

}  // namespace

int subtract_body_interval_from_dexel(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed) {
  return cut_interval_from_dexel_with_volume(list, cut, removed);
}

namespace {

// What the rows of a body or holder sweep share.
struct BodySweepPrepared {
  bool holder;  // holder step `surface`, else body surface `surface`
  bool output;
  bool measure_height;
  NewSurfaceAttributes holder_faces;
};

int sweep_body_row(DexelDirectionContext* context, int32_t j, const void* shared) {
  const BodySweepPrepared& prepared = *static_cast<const BodySweepPrepared*>(shared);
  for (int32_t i = context->range_low_1; i <= context->range_high_1; i++) {
    SweptDexel dexel;
    if (!begin_swept_dexel(context, i, j, &dexel)) continue;
    DexelCrossings c;
    if (prepared.holder) {
      // The result can be ignored: for a step outside the holder the count is 0, so the dexel is
      // skipped below.
      intersect_holder_step(*context, context->surface, dexel.line, &c);
    } else {
      intersect_body_surface(*context, dexel.line, &c);
    }
    // Only an entry and an exit together bound an interval to remove; with any other count the
    // dexel is left alone.
    if (c.count != 2) continue;
    // Holder faces are the same for the whole sweep, but body faces can depend on where the
    // interval lies, so they are chosen for each dexel.
    const NewSurfaceAttributes faces =
        prepared.holder ? prepared.holder_faces : body_faces(context->dexel_axis, c.s[0], c.s[1]);
    // A 1 can come only from the output form, where the first touch settles the answer and the
    // rest of the row is not needed.
    if (cut_body_piece(&dexel, c, faces, prepared.output, prepared.measure_height) == 1) return 1;
  }
  return 0;
}

// Runs the rows of the usable contexts among the `count` given.
int sweep_families(const BodySweepPrepared& prepared, DexelDirectionContext* const* contexts, int32_t count) {
  DexelRowSweep sweep;
  sweep.sweep_row = sweep_body_row;
  // `prepared` is handed over by address and belongs to the caller, so the rows must be finished
  // before this function returns.
  for (int32_t k = 0; k < count && k < 3; k++)
    if (contexts[k]->family && contexts[k]->work) add_swept_family(&sweep, contexts[k], &prepared);
  return sweep_dexel_rows(sweep);
}

}  // namespace

int sweep_tool_body_of_families(DexelDirectionContext* const* contexts, int32_t count) {
  const int32_t kind = g_current_tool.length.kind;
  // Length kind 10 falls between the two conditions: its body is cut even when the arbor check is
  // set to output, and no heights are measured. body_faces() still gives it the holder colours, as
  // it does all kinds below 11.
  const BodySweepPrepared prepared{false, g_check_modes.arbor == kArborCheckOutput && kind < 10,
                                   g_check_modes.height > kCheckOff && kind > 10, g_new_surface_attributes};
  return sweep_families(prepared, contexts, count) == 1 && prepared.output ? 1 : 0;
}

int sweep_arbor_steps_of_families(DexelDirectionContext* const* contexts, int32_t count) {
  if (count < 1) return 0;
  DexelCrossings unused;
  // The crossings of this dummy line are thrown away; the call only finds out whether the step
  // exists, so that no threads are started for a missing one. The first context answers for all,
  // which expects them to name the same step.
  if (!intersect_holder_step(*contexts[0], contexts[0]->surface, DexelLine{0.0, 0.0}, &unused)) return 0;
  const BodySweepPrepared prepared{true, g_check_modes.arbor == kArborCheckOutput, false, holder_faces()};
  return sweep_families(prepared, contexts, count) == 1 && prepared.output ? 1 : 0;
}

int sweep_dexels_tool_body(DexelDirectionContext* context) {
  DexelDirectionContext* contexts[1] = {context};
  return sweep_tool_body_of_families(contexts, 1);
}

int sweep_dexels_arbor_steps(DexelDirectionContext* context) {
  DexelDirectionContext* contexts[1] = {context};
  return sweep_arbor_steps_of_families(contexts, 1);
}
