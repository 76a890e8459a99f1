// The entry of the cutting kernel: one call removes from the current work
// what the current tool occupies at one placement, then sweeps or searches
// its body and holder. This file owns the three `g_dexel_direction_contexts`,
// `g_tool_placement_landmarks`, `g_step_removed_volume` and
// `g_cutting_kernel_mutex`; the sweeps read and update them during a call.
#pragma once

#include <cstdint>
#include <mutex>

#include "work_model/dexel_family.h"

struct WorkModel;

// One dexel family of the current work seen in its own frame: grid axis 1,
// grid axis 2 and the dexel axis. Dexel (i, j) is entry i + j line_count_1 of
// the family and the line (grid_1[i], grid_2[j], s). Points, landmarks and the
// axis are stored permuted into that order.
struct DexelDirectionContext {
  WorkModel* work = nullptr;
  int32_t grid_axis_1 = 0, grid_axis_2 = 0, dexel_axis = 0;
  int32_t line_count_1 = 0, line_count_2 = 0;
  int32_t last_line_1 = 0, last_line_2 = 0;
  int32_t line_count_d = 0;
  double pitch = 0.0;
  const double* grid_1 = nullptr;
  const double* grid_2 = nullptr;
  const double* grid_d = nullptr;
  int32_t inline_capacity = 0;
  // The family of the work's current history level (its counts and slots;
  // dexels are loaded and stored through the work model's list functions).
  DexelFamily* family = nullptr;
  const int32_t* block_low_1 = nullptr;
  const int32_t* block_high_1 = nullptr;
  const int32_t* block_low_2 = nullptr;
  const int32_t* block_high_2 = nullptr;
  // Grid-line index range of the dexels the current solid can reach, clamped.
  int32_t range_low_1 = 0, range_high_1 = -1, range_low_2 = 0, range_high_2 = -1;
  int32_t surface = 0;     // body surface 0-2, or holder step index
  double base[3] = {};     // tip, or base of the current body or holder segment
  double landmark[5][3] = {};
  double axis[3] = {};
  double removed_volume = 0.0;  // mm^3 removed through this family in the current sweep
};

// The placement in the work frame. (The height above the tip plane of the
// dexel being cut is kept by each cutting thread, cutting_rows.h.)
struct ToolPlacementLandmarks {
  double tip[3] = {};
  double landmark[5][3] = {};  // tip + h a; [0] is each body and holder segment's base while they run
  double axis[3] = {};         // snapped tool axis
  double range_radius = 0.0;
  double range_radius_squared = 0.0;
  double axis_plane[3] = {};   // the axis by axis number
  double tip_plane_offset = 0.0;  // -(a.T)
  double axis_length = 0.0;
  double cut_length = 0.0;     // cutting length times |a|
  double axis_length_squared = 0.0;
  double segment_length = 0.0;
  double segment_low_radius = 0.0;
  double segment_top_radius = 0.0;
  int32_t index_range[6] = {};  // unclamped low, high grid line along X, Y, Z
};

// Family order of the contexts.
inline constexpr int kContextX = 0;
inline constexpr int kContextY = 1;
inline constexpr int kContextZ = 2;

extern DexelDirectionContext g_dexel_direction_contexts[3];
extern ToolPlacementLandmarks g_tool_placement_landmarks;
// Volume removed by the current step, mm^3. The worker sets it to 0 before a
// step; a placement assigns the cutting part's volume and adds the body's and
// the holder's.
extern double g_step_removed_volume;

// Held by every call that reads or writes the records above (placements from
// the worker and from the user-interface thread, context preparation), so
// that two placements never overlap. While a placement holds it, its sweeps
// hand dexel rows to the run's cutting threads (cutting_rows.h), which only
// read these records. Callers of the sweeps outside
// cut_work_at_tool_position must hold it themselves.
extern std::mutex g_cutting_kernel_mutex;

// Snaps `vector` (three doubles) in place: components with 0 < |c| < 0.00025
// become 0 and, when any did, the rest are rescaled: with two components 0
// the third becomes +1 or -1 by its sign (Z becomes -1 when all three are 0);
// with one 0 the other two are divided by their 2-D length. A vector with no
// such component stays as it is, unnormalised. Never fails.
void snap_axis_components(double* vector);

// Fills the placement-independent fields of the three contexts from `work`
// (axis numbers, line counts, pitch, grid lines, the current level's
// families, the display-block line tables). Call whenever the work is
// created, loaded, replaced or changes history level.
// Returns 1, or 0 when `work` holds no grid (the contexts are then emptied so
// that no placement cuts).
int prepare_dexel_direction_contexts(WorkModel* work);

// Cuts `work` (the current work) with the current tool placed at `tip` with
// axis `axis` (machine frame): the cutting part, then the body and holder as
// the arbor check and the length kind ask, setting `g_step_removed_volume`,
// the alarm flags and the searched lengths. Does nothing when cutting is off
// in the interpreter, no work exists, the work is disabled, or the current
// tool is undefined. Contexts prepared for another work or level are refilled
// first. Never fails; a dexel whose list would exceed 10000 boundaries is
// left as it was.
void cut_work_at_tool_position(WorkModel* work, const double* tip, const double* axis);

// The cutter of shape 999 (an STL mesh tool). Null: such a tool's cutting part
// removes nothing (its body and holder are still swept). Installed by the
// owner of mesh-tool cutting; called with the kernel mutex held.
using MeshToolCutter = void (*)(WorkModel* work);
extern MeshToolCutter g_mesh_tool_cutter;
