// What every sweep of the cutting kernel does to one dexel: its cell area and
// height above the tip plane, the face attributes of a cut (the paint rule),
// the cut itself with its block marks and height measure, and the store. The
// working buffers are the calling thread's (cutting_rows.h); every function
// here runs inside a row of a sweep, under `g_cutting_kernel_mutex`.
#pragma once

#include <cstdint>

#include "simulation/cut_measures.h"
#include "simulation/cutting_rows.h"
#include "simulation/tool_placement_cut.h"
#include "simulation/tool_surface_intersections.h"
#include "work_model/dexel_intervals.h"

// One dexel being swept. `loaded` is set once its list is in the working
// copy; `changed` once a cut removed something from the copy; `volume` is the
// removed volume not yet handed to the context; `thread` the working state of
// the thread that sweeps it.
struct SweptDexel {
  DexelDirectionContext* context;
  SweepThreadState* thread;
  int32_t i, j;
  int64_t index;
  DexelLine line;
  double area;
  bool loaded;
  bool changed;
  double volume;
};

// Starts dexel (i, j) of `context`: its index, line and cell area (pitch^2,
// each factor halved on the first and last grid line), and sets the calling
// thread's dexel height (the height above the tip plane of the dexel's point
// at coordinate 0). Returns false when the dexel is
// empty (nothing else to do for it).
bool begin_swept_dexel(DexelDirectionContext* context, int32_t i, int32_t j, SweptDexel* dexel);

// The pen code of the next cut: the pen bits (high four) of
// `g_new_surface_attributes`.
uint8_t current_pen_code();

// The faces of a cut of [lo, hi] by the cutting part: the worker's pair for a
// rapid move; for any other move both bytes the pen code with the paint bit
// on each end beyond the cutting length. Ids are those of
// `g_new_surface_attributes`.
NewSurfaceAttributes cutting_faces(int dexel_axis, double lo, double hi);

// The interval cut of every cutting sweep: cut_interval_from_dexel_with_volume
// on a working list, which raises the boundary-limit flag of `g_alarm_flags`
// when the cut would pass the most boundaries a dexel may hold (the list, the
// pieces and the volume are then unchanged). Same returns as the interval
// cut.
int cut_dexel_list(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed);

// Cuts [lo, hi] (ignored unless lo < hi) from the working copy of `dexel`,
// loading it first, with cut_dexel_list. When pieces were removed marks their
// display blocks and, with "HEIGHT CHECK" on, runs the height measure on
// them. Returns 1 when material was removed, 0 when not (also once the copy
// is empty), or kDexelTooManyBoundaries when the split does not fit (the copy
// unchanged, the boundary-limit flag raised).
int cut_swept_dexel(SweptDexel* dexel, double lo, double hi, const NewSurfaceAttributes& faces);

// Whether cutting [lo, hi] would remove anything from the dexel's working
// copy (loading it first): some material segment reaches into the open
// interval. Lets a sweep skip the faces and the cut of a dexel already cut.
bool swept_dexel_overlaps(SweptDexel* dexel, double lo, double hi);

// The pieces the last cut_swept_dexel removed (valid until the next cut).
const RemovedPieces& last_removed_pieces();

// Stores the working copy when a cut changed it and books its volume for the
// context (store_swept_dexel). Returns 1 stored, 0 nothing to store, -1 when
// the store failed (the dexel is left as it was and no volume is booked).
int finish_swept_dexel(SweptDexel* dexel);

// The measure inputs of the current placement and dexel.
CutMeasureInputs current_cut_measure_inputs();

// The solid placement at `point` (permuted) along the context's axis, or
// along its reverse when `reversed`.
SolidPlacement solid_at(const DexelDirectionContext& context, const double* point, bool reversed = false);

// The calling thread's working copy of a dexel list, a second one for trial
// cuts that are never stored, and the pieces of such trial cuts.
BoundaryBuffer& sweep_working_copy();
BoundaryBuffer& sweep_trial_copy();
RemovedPieces& sweep_trial_pieces();
