// The placement entry of the cutting kernel: guards, the work frame, the
// snapped axis, the landmarks, the index ranges and the cutting-part sweep.
// This file owns the contexts, the landmarks, the step's removed volume and
// the kernel mutex.
#include "simulation/tool_placement_cut.h"

#include <algorithm>
#include <cmath>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/imported_tool_mesh.h"
#include "machine/tool_shapes.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/cutting_sweep.h"
#include "simulation/tool_placement_cut_ranges.h"
#include "work_model/work_model.h"

// Index 0, 1 and 2 is the X, Y and Z family, the row order of kFamilyAxes. prepare_contexts fills
// the fields that depend on the work; place_tool and set_solid_index_ranges refresh the rest for
// each placement.
DexelDirectionContext g_dexel_direction_contexts[3];
ToolPlacementLandmarks g_tool_placement_landmarks;
double g_step_removed_volume = 0.0;
std::mutex g_cutting_kernel_mutex;
MeshToolCutter g_mesh_tool_cutter = nullptr;

namespace {

// Compared with single components; on a unit axis it is a tilt of about 0.014 degrees.
constexpr double kSnapLimit = 0.00025;
// How far the cutting part's index ranges reach up the tool axis, mm.
constexpr double kAxisReach = 10000.0;

// Grid axes (1, 2, dexel) of the X, Y and Z family.
constexpr int kFamilyAxes[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};

int32_t line_count_of(const WorkModel& work, int axis) { return axis == 0 ? work.nx : axis == 1 ? work.ny : work.nz; }

const double* grid_of(const WorkModel& work, int axis) {
  return axis == 0 ? work.grid_x.get() : axis == 1 ? work.grid_y.get() : work.grid_z.get();
}

const int32_t* block_low_of(const WorkModel& work, int axis) {
  const DisplayBlockGrid& b = work.display_blocks;
  return axis == 0 ? b.line_low_x.get() : axis == 1 ? b.line_low_y.get() : b.line_low_z.get();
}

const int32_t* block_high_of(const WorkModel& work, int axis) {
  const DisplayBlockGrid& b = work.display_blocks;
  return axis == 0 ? b.line_high_x.get() : axis == 1 ? b.line_high_y.get() : b.line_high_z.get();
}

// Reorders a point from X, Y, Z into the family's own order. For the Y family (axes 2, 0, 1) the
// point (10, 20, 30) becomes (30, 10, 20).
void permute(const DexelDirectionContext& c, const double* point, double* out) {
  out[0] = point[c.grid_axis_1];
  out[1] = point[c.grid_axis_2];
  out[2] = point[c.dexel_axis];
}

// True when the contexts still describe `work` at its current level.
bool contexts_match(const WorkModel& work) {
  // Compares stored pointers and sizes with what the work gives now, so a change of history level
  // or reallocated grid tables show up as a mismatch and the caller refills the contexts.
  for (int f = 0; f < 3; f++) {
    const DexelDirectionContext& c = g_dexel_direction_contexts[f];
    const DexelFamily* family = current_family(work, f);
    if (c.work != &work || c.family != family || !family || c.grid_1 != grid_of(work, c.grid_axis_1) ||
        c.line_count_1 != line_count_of(work, c.grid_axis_1) || c.line_count_2 != line_count_of(work, c.grid_axis_2) ||
        c.pitch != work.pitch || c.block_low_1 != block_low_of(work, c.grid_axis_1) ||
        family->counts.get() == nullptr) {
      return false;
    }
  }
  return true;
}

// Takes no lock itself, because cut_work_at_tool_position calls it with the mutex already held.
// Each context is reset first, so an empty work leaves no pointers to an earlier one.
int prepare_contexts(WorkModel* work) {
  for (int f = 0; f < 3; f++) {
    DexelDirectionContext& c = g_dexel_direction_contexts[f];
    c = DexelDirectionContext{};
    if (!work || work->nx == 0) continue;
    c.grid_axis_1 = kFamilyAxes[f][0];
    c.grid_axis_2 = kFamilyAxes[f][1];
    c.dexel_axis = kFamilyAxes[f][2];
    c.family = current_family(work, f);
    if (!c.family) continue;
    c.work = work;
    c.line_count_1 = line_count_of(*work, c.grid_axis_1);
    c.line_count_2 = line_count_of(*work, c.grid_axis_2);
    c.last_line_1 = c.line_count_1 - 1;
    c.last_line_2 = c.line_count_2 - 1;
    c.line_count_d = line_count_of(*work, c.dexel_axis);
    c.pitch = work->pitch;
    c.grid_1 = grid_of(*work, c.grid_axis_1);
    c.grid_2 = grid_of(*work, c.grid_axis_2);
    c.grid_d = grid_of(*work, c.dexel_axis);
    c.inline_capacity = work->inline_capacity[f];
    c.block_low_1 = block_low_of(*work, c.grid_axis_1);
    c.block_high_1 = block_high_of(*work, c.grid_axis_1);
    c.block_low_2 = block_low_of(*work, c.grid_axis_2);
    c.block_high_2 = block_high_of(*work, c.grid_axis_2);
  }
  return work && work->nx != 0 ? 1 : 0;
}

bool tool_corner_negative() { return g_current_tool.shape.corner_radius < 0.0f; }

// Steps 1 to 4: work frame, snapped axis, plane values, landmarks.
void place_tool(const WorkModel& work, const double* tip, const double* axis) {
  ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  double t[3], a[3];
  // The grid lies in the work frame, so tip and axis are brought there first. The tip is shifted
  // and then turned; the axis is a direction and is only turned.
  if (work.not_identity) {
    const double* m = work.inverse_rotation;
    double shifted[3] = {tip[0] + work.negated_translation[0], tip[1] + work.negated_translation[1],
                         tip[2] + work.negated_translation[2]};
    for (int r = 0; r < 3; r++) {
      t[r] = m[r] * shifted[0] + m[3 + r] * shifted[1] + m[6 + r] * shifted[2];
      a[r] = m[r] * axis[0] + m[3 + r] * axis[1] + m[6 + r] * axis[2];
    }
  } else {
    for (int k = 0; k < 3; k++) {
      t[k] = tip[k];
      a[k] = axis[k];
    }
  }
  // Snapping follows the turn, which can itself leave tiny components, and precedes the plane and
  // landmarks, which must all use the same snapped axis.
  snap_axis_components(a);
  for (int k = 0; k < 3; k++) {
    p.tip[k] = t[k];
    p.axis[k] = a[k];
    p.axis_plane[k] = a[k];
  }
  // With this offset, a.x + offset is the height of x above the tip plane, times |a|. For a tip at
  // Z 50 and axis (0, 0, 1) the offset is -50, so a point at Z 60 gives 10.
  p.tip_plane_offset = -(a[0] * t[0] + a[1] * t[1] + a[2] * t[2]);
  p.axis_length_squared = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  p.axis_length = std::sqrt(p.axis_length_squared);
  const ToolShape& shape = g_current_tool.shape;
  const CurrentToolGeometry& g = g_current_tool_geometry;
  double cutting_length = shape.code == kShapeTSlot ? shape.thickness : shape.length;
  // Scaled by |a| to be comparable with a.x + offset, since an axis that needed no snapping may
  // not have unit length.
  p.cut_length = cutting_length * p.axis_length;

  const bool negative = tool_corner_negative();
  const double Hc = g.f_centre_height, R = g.corner_radius;
  // Heights above the tip along the axis, turned into landmarks below. A negative corner radius
  // takes entries 2 and 3 from the centre height and the radius instead of the stored side
  // heights.
  double h[5] = {Hc, Hc - R, negative ? Hc - 2.0 * R : g.corner_side_height, negative ? Hc - R : g.side_top_height,
                 shape.length};
  if (shape.code == kShapeTSlot) {
    // Heights of the upper corner, measured down from the top of the slot cutter: thickness 10
    // with second corner radius 2 gives 6 and 8.
    h[1] = shape.thickness - 2.0 * shape.second_corner_radius;
    h[2] = shape.thickness - shape.second_corner_radius;
  } else if (shape.code == kShapeRadius) {
    h[1] = g_check_modes.chip_width == kChipWidthCheckOutput ? g_tool_output_measures.centre_height
                                                             : static_cast<double>(shape.corner_height);
  }
  for (int k = 0; k < 5; k++) {
    // Without the neck flag landmark 4 keeps its value from an earlier placement, so it means
    // something only while the flag is set.
    if (k == 4 && !g.neck_flag) continue;
    point_on_axis(h[k], p.landmark[k]);
  }
  for (int f = 0; f < 3; f++) {
    DexelDirectionContext& c = g_dexel_direction_contexts[f];
    permute(c, p.tip, c.base);
    permute(c, p.axis, c.axis);
    for (int k = 0; k < 5; k++) permute(c, p.landmark[k], c.landmark[k]);
  }
}

// Half-width given to the index ranges. A mesh tool gives the larger full side of its box, not
// half of it: 20 by 30 gives 30. A T-slot cutter whose taper end is wider than its diameter uses
// that wider end.
double cutting_range_radius() {
  const ToolShape& shape = g_current_tool.shape;
  if (shape.code == kShapeStlMesh) {
    const StlMesh& mesh = g_imported_tool_mesh.mesh;
    return std::max(mesh.max[0] - mesh.min[0], mesh.max[1] - mesh.min[1]);
  }
  if (shape.code == kShapeTSlot && shape.diameter < shape.taper_end_diameter) return shape.taper_end_diameter / 2.0;
  return g_current_tool_geometry.cutting_top_radius;
}

// Steps 5 to 7: the cutting part.
void cut_cutting_part(WorkModel* work) {
  ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  const double r = cutting_range_radius();
  const double* centre = tool_corner_negative() ? p.tip : p.landmark[0];
  // When the cutting part misses the grid, this returns before the volumes are touched, so
  // g_step_removed_volume keeps the value it had.
  if (!set_solid_index_ranges(*work, centre, r, g_current_tool.length.length, true)) return;
  p.range_radius = r;
  p.range_radius_squared = r * r;
  for (DexelDirectionContext& c : g_dexel_direction_contexts) c.removed_volume = 0.0;
  if (g_current_tool.shape.code == kShapeStlMesh) {
    if (g_mesh_tool_cutter) g_mesh_tool_cutter(work);
  } else {
    DexelDirectionContext* contexts[3] = {&g_dexel_direction_contexts[kContextX], &g_dexel_direction_contexts[kContextY],
                                          &g_dexel_direction_contexts[kContextZ]};
    sweep_cutting_part_of_families(contexts, 3);
  }
  double removed = 0.0;
  // The three families measure the same removal along different directions, so the largest is
  // taken; a sum would count the material more than once. Volumes 12.1, 0 and 12.3 give 12.3.
  for (const DexelDirectionContext& c : g_dexel_direction_contexts) removed = std::max(removed, c.removed_volume);
  g_step_removed_volume = removed;
  if (removed > 0.0) g_alarm_flags.material_removed.store(1);
}

// One axis of the index ranges, in doubles; NaN-free inputs assumed.
void axis_range(double c, double a, double r, double length, bool reach_up, double p, double* low, double* high) {
  *low = std::ceil((c - r) / p);
  *high = std::trunc((c + r) / p);
  if (a < 0.0) {
    *low = std::ceil((c + length * a - r) / p);
    // Upward reach extends the low side to at least 10000 mm below the centre when the axis points
    // down; min keeps the tool's own extent if that is longer.
    if (reach_up) *low = std::min(*low, std::ceil((c - kAxisReach) / p));
  } else if (a > 0.0) {
    // The far end of the tool is shifted by length * a. With c = 10, r = 5, length 50, a = 1 and
    // pitch 1, this gives 65.
    double top = std::trunc((c + length * a + r) / p);
    *high = reach_up ? std::max(std::trunc((c + kAxisReach) / p), top) : top;
  }
}

// A grid-line index held in int32 whatever the coordinate.
int32_t saturated_index(double value) {
  // Converting a double outside the int32 range is undefined in C++, so the value is clamped
  // first; 1e9 fits in int32.
  constexpr double kLimit = 1.0e9;
  return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

void snap_axis_components(double* vector) {
  int zeroed = 0;
  for (int k = 0; k < 3; k++) {
    // Components that are already exactly 0 are not counted, so (0, 0.6, 0.9) passes unchanged,
    // while (0.0001, 0.6, 0.9) is snapped and rescaled.
    if (vector[k] != 0.0 && std::fabs(vector[k]) < kSnapLimit) {
      vector[k] = 0.0;
      zeroed++;
    }
  }
  if (zeroed == 0) return;
  int zeros = 0, last_nonzero = -1;
  for (int k = 0; k < 3; k++) {
    if (vector[k] == 0.0) {
      zeros++;
    } else {
      last_nonzero = k;
    }
  }
  if (zeros >= 2) {
    // At most one component is nonzero here, so last_nonzero is that one; (0.0002, 0, -0.9999)
    // becomes (0, 0, -1).
    int k = last_nonzero >= 0 ? last_nonzero : 2;
    for (int m = 0; m < 3; m++)
      if (m != k) vector[m] = 0.0;
    vector[k] = vector[k] > 0.0 ? 1.0 : -1.0;
    return;
  }
  // Exactly one component is 0 here, and these lines pick the other two: Y and Z when X is 0, X
  // and Z when Y is 0, X and Y when Z is 0.
  int first = vector[0] != 0.0 ? 0 : 1;
  int second = vector[2] != 0.0 ? 2 : 1;
  double length = std::sqrt(vector[first] * vector[first] + vector[second] * vector[second]);
  vector[first] /= length;
  vector[second] /= length;
}

bool set_solid_index_ranges(const WorkModel& work, const double* centre, double radius, double length, bool reach_up) {
  ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  int32_t low[3], high[3];
  bool reaches = true;
  for (int k = 0; k < 3; k++) {
    double lo = 0.0, hi = 0.0;
    axis_range(centre[k] - work.origin[k], p.axis[k], radius, length, reach_up, work.pitch, &lo, &hi);
    // NaN fails every comparison and cannot be converted to an index, so it is replaced by the
    // empty range 1 to -1, which fails the reach test.
    if (std::isnan(lo) || std::isnan(hi)) {
      lo = 1.0;
      hi = -1.0;
    }
    low[k] = saturated_index(lo);
    high[k] = saturated_index(hi);
    p.index_range[2 * k] = low[k];
    p.index_range[2 * k + 1] = high[k];
    // One axis without overlap is enough to miss the grid. With 100 lines, a range starting at 100
    // or ending at -1 misses. The loop still goes on, so index_range is filled for all axes.
    if (low[k] >= line_count_of(work, k) || high[k] < 0 || low[k] > high[k]) reaches = false;
  }
  if (!reaches) return false;
  for (int k = 0; k < 3; k++) {
    int32_t last = line_count_of(work, k) - 1;
    low[k] = std::max(0, std::min(low[k], last));
    high[k] = std::min(std::max(high[k], 0), last);
  }
  // Each family keeps the ranges of its two grid axes only; the range along its dexel axis counts
  // just for the reach test.
  for (DexelDirectionContext& c : g_dexel_direction_contexts) {
    c.range_low_1 = low[c.grid_axis_1];
    c.range_high_1 = high[c.grid_axis_1];
    c.range_low_2 = low[c.grid_axis_2];
    c.range_high_2 = high[c.grid_axis_2];
  }
  return true;
}

void point_on_axis(double h, double* out) {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  for (int k = 0; k < 3; k++) out[k] = p.tip[k] + h * p.axis[k];
}

// Overwrites landmark 0 and zeroes the family volumes, so the cutting part's volumes must be read
// before the first segment begins. The contexts take the point as their base; their own copies of
// landmark 0 stay as they were.
void begin_segment(const double* point, int32_t surface) {
  ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  for (int k = 0; k < 3; k++) p.landmark[0][k] = point[k];
  for (DexelDirectionContext& c : g_dexel_direction_contexts) {
    permute(c, point, c.base);
    c.removed_volume = 0.0;
    c.surface = surface;
  }
}

// The mutex is not recursive, so code that already holds it must not call this.
int prepare_dexel_direction_contexts(WorkModel* work) {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  return prepare_contexts(work);
}

void cut_work_at_tool_position(WorkModel* work, const double* tip, const double* axis) {
  if (!work || !tip || !axis) return;
  // Held until the end of the placement, so the checks, the contexts and the landmarks all belong
  // to one placement.
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  if (g_nc_modal_state.cutting_state == 0) return;
  if (g_work_exists_flag.load() == 0 || work->nx == 0) return;
  if (g_work_enable_state.load() > kWorkEnabled) return;
  if (!g_current_tool.shape.defined) return;
  for (int k = 0; k < 3; k++)
    if (!std::isfinite(tip[k]) || !std::isfinite(axis[k])) return;
  // Must come before place_tool, which uses the contexts' axis numbers to permute the tip, axis
  // and landmarks.
  if (!contexts_match(*work) && prepare_contexts(work) != 1) return;
  place_tool(*work, tip, axis);
  cut_cutting_part(work);
  // Runs even when the cutting part missed the grid, and comes last because the cutting part still
  // needs landmark 0 as place_tool set it.
  sweep_body_and_holder(work);
}
