// The XYZ value cut of the work by a box in machine or work-offset
// coordinates (inside or outside kept; by planes when the work or table is
// turned), the cut dialog's queries, and the cell offset of a model within
// its own grid. Keeps no state: the models belong to the callers, and the
// rotary type and the work offset's frame come in as arguments.
#pragma once

#include <cstdint>

struct WorkModel;

// Returns the rotation code of the work's placement (classify_work_rotation)
// and writes turned = 1 when that code is not 1 (the identity), moved = 1
// when any of the translation m9, m10, m11 is not 0 (each else 0).
int query_work_rotation_state(const WorkModel& model, int32_t* turned, int32_t* moved);

// Writes table_turned = 1 when `rotary_type`, the machine definition's code
// (1 HEAD, 2 TABLE, 3 MIX), is TABLE and either of the work offset's two
// rotary values `rotary` is not 0, or MIX and the second is not 0; 0
// otherwise (HEAD or anything else). `second` is always 0.
void query_table_axis_state(int32_t rotary_type, const double* rotary, int32_t* table_turned, int32_t* second);

// The frame of the work offset in use as the view keeps it: its rotation W
// (nine doubles stored by columns) and its origin O (machine frame).
struct CutWorkOffsetFrame {
  double rotation[9];
  double origin[3];
};

// A cut plane a·x + b·y + c·z + d = 0 in the model frame of the work.
struct CutPlane {
  double normal[3];
  double d;
};

// Writes the six planes of the box [box_min, box_max] into the model frame
// of `model`: planes 0 and 1 with normal +X through the minimum corner and
// through (X max, Y min, Z min), 2 and 3 with +Y through the minimum corner
// and (X min, Y max, Z min), 4 and 5 with +Z through the minimum corner and
// (X min, Y min, Z max). Each normal N and point P are taken as N' =
// R⁻¹·(W·N) and P' = R⁻¹·(W·P + O - t), R⁻¹ the work's inverse rotation, t
// its translation; a null `frame` stands for W = identity and O = 0. The
// plane is (N', -N'·P').
void build_cut_box_planes(const WorkModel& model, const double* box_min, const double* box_max,
                          const CutWorkOffsetFrame* frame, CutPlane planes[6]);

// Face flags of the cut box, in the dialog's order.
constexpr int kFaceXMax = 0, kFaceXMin = 1, kFaceYMax = 2, kFaceYMin = 3, kFaceZMax = 4, kFaceZMin = 5;

// What the XYZ cut dialog hands over, with the shell's flags.
struct BoxCutRequest {
  double box_min[3];
  double box_max[3];
  int32_t face_flags[6];  // 1: the face cuts into the work (kFace order)
  int32_t keep_outside;   // 0 keeps the inside, 1 the outside
  int32_t work_turned;    // from query_work_rotation_state before the dialog
  int32_t table_turned;   // from query_table_axis_state before the dialog
  CutWorkOffsetFrame frame;
};

// Cuts the current level of `model` by the box, in the frame that the
// setting "INPUT COORDINATE" (g_dme_data_settings) names. With MACHINE the
// box is in machine coordinates, with WORK in those of the work offset's
// frame. A turned work is cut by the six planes (built with the frame for
// WORK, without it for MACHINE), except with WORK and a turned table whose
// planes come out axis-aligned in the model frame: then the box is read off
// the planes and cut axis-aligned. A work that is not turned is cut
// axis-aligned (by the planes with WORK and a turned table), the box moved by
// the work offset's origin for WORK and by minus the work's translation. The
// plane cut treats an axis only when one of its two faces is flagged.
// Boundaries the cut makes get attribute 0 and id 0; untouched dexels keep
// their lists. The caller pushes a history level first.
// Returns 1; 0 when the model holds nothing; -1 when a heap list cannot be
// had or -2 when a list would pass 10000 boundaries (the dexels cut so far
// stay cut; the pushed level undoes them).
int cut_work_by_box(WorkModel* model, const BoxCutRequest& request);

// The cell offset: grows (r > 0, as the offset's normal mode) or shrinks
// (r <= 0) the material of `source` into `target`, which holds a copy of the
// source on the same grid (copy_work_into_margin_grid with margin 0), reaching
// n cells; after every union the list is kept within the target's first grid
// line - 0.1 and last grid line + 0.1 of its axis. Ends with
// merge_close_dexel_runs; every boundary written has attribute 0 and id 0.
// Marks a model operation as in progress while it runs.
// Returns 1; kOffsetRequestInvalid (work_offset.h) when a model holds
// nothing, n is below 0, r is not finite or the grids differ (nothing done);
// kOffsetMemory or kOffsetTooManyBoundaries (the target must be discarded).
int offset_work_model_cells(const WorkModel& source, int32_t n, double distance, WorkModel* target);
