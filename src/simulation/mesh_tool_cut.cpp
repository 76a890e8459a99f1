// One placement of the mesh tool: the placed box against the work's box, the
// triangles moved into the work's frame and rasterised, the tidy and the
// subtraction through the three contexts; with the cutter's installation.
// This file owns the per-thread placement override.
#include "simulation/mesh_tool_cut.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "host/mesh_tool_buffers.h"
#include "host/settings_values.h"
#include "host/work_rotation.h"
#include "machine/forward_kinematics.h"
#include "machine/imported_tool_mesh.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "simulation/cutting_rows.h"
#include "simulation/cutting_sweep_dexel.h"
#include "simulation/mesh_tool_cut_dexels.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_files/stl/triangle_tests.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

// The placement the layout cut gives a pot's mesh tool on this thread.
thread_local bool t_placement_set = false;
thread_local double t_placement[5] = {};

// Takes the kernel mutex itself, so a caller that already holds it would deadlock. The result of a
// rebuild is not checked because cut_work_with_mesh_tool tests the fit again before it uses the
// buffers.
void buffers_for_current_work() {
  if (g_work_exists_flag.load() == 0) return;
  WorkModel& work = g_work_models[0];
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  if (work.nx != 0 && !mesh_tool_buffers_match(work)) make_mesh_tool_buffers(work);
}

constexpr MeshToolBufferServices kBufferServices = {buffers_for_current_work};

void placement_machine_position(double* machine) {
  if (t_placement_set) {
    for (int k = 0; k < 5; k++) machine[k] = t_placement[k];
    return;
  }
  get_machine_position(machine);
}

// Whether the mesh is only moved: no rotary angle and no turn of the work.
bool mesh_only_moved(const double* machine) {
  // The comparisons are exact: an angle of 0.001 already sends the points through the rotary
  // kinematics, since a plain shift would put them in the wrong place.
  return machine[3] == 0.0 && machine[4] == 0.0 && g_work_rotation_angle.load() == 0.0;
}

// Takes mesh point `v` (relative to the spindle gauge point) to the machine
// frame of the placement and then into the work's frame.
void place_mesh_point(const WorkModel& work, const double* machine, bool moved_only, const double* v, double* out) {
  if (moved_only) {
    for (int k = 0; k < 3; k++) out[k] = v[k] + machine[k];
  } else {
    double turned[3];
    // The turn goes to a separate array because `v` may point into the shared mesh, which later
    // placements read again.
    rotate_xy_by_angle(v, turned);
    const int32_t type = g_machine_definition.rotary_type;
    if (type == kRotaryHead) {
      tool_point_to_machine_frame_head2(machine, turned, out);
    } else if (type == kRotaryTable) {
      tool_point_to_work_frame_mixed(machine, turned, out);
    } else {
      tool_point_to_work_frame_table(machine, turned, out);
    }
  }
  apply_work_placement(work, out);
}

// The placed mesh's box in the work's frame.
void placed_box(const WorkModel& work, const double* machine, bool moved_only, double* box_min, double* box_max) {
  const StlMesh& mesh = g_imported_tool_mesh.mesh;
  double corners[8][3];
  for (int c = 0; c < 8; c++) {
    // Bits 0, 1 and 2 of `c` pick the maximum of X, Y and Z: c = 5 gives max X, min Y, max Z.
    // Eight corners are needed because after a turn any of them can become an extreme.
    const double v[3] = {(c & 1) ? mesh.max[0] : mesh.min[0], (c & 2) ? mesh.max[1] : mesh.min[1],
                         (c & 4) ? mesh.max[2] : mesh.min[2]};
    place_mesh_point(work, machine, moved_only, v, corners[c]);
  }
  points_box_bounds(&corners[0][0], 8, box_min, box_max);
}

// Grid-line index range along one axis of the values [lo, hi]; false when
// no grid line lies in it.
bool axis_index_range(const WorkModel& work, int axis, double lo, double hi, int32_t* low, int32_t* high) {
  const WorkArray<double>& grid = axis == 0 ? work.grid_x : axis == 1 ? work.grid_y : work.grid_z;
  const int32_t last = work.last_line[axis];
  const double g0 = grid[0];
  // Written as negated tests so that a NaN bound also counts as holding no grid line.
  if (!(hi >= g0) || !(lo <= grid[static_cast<size_t>(last)])) return false;
  const double l = std::ceil((lo - g0) / work.pitch), h = std::trunc((hi - g0) / work.pitch);
  *low = l <= 0.0 ? 0 : static_cast<int32_t>(std::min(l, static_cast<double>(last) + 1.0));
  *high = h >= static_cast<double>(last) ? last : static_cast<int32_t>(std::max(h, -1.0));
  return *high >= *low;
}

void rasterise_triangle(const WorkModel& work, const double* triangle) {
  double min[3], max[3];
  compute_triangle_bounds(triangle, min, max);
  int32_t low[3], high[3];
  bool present[3];
  for (int k = 0; k < 3; k++) present[k] = axis_index_range(work, k, min[k], max[k], &low[k], &high[k]);
  double plane[4] = {0, 0, 0, 0};
  bool plane_known = false;
  for (int f = 0; f < 3; f++) {
    const DexelDirectionContext& context = g_dexel_direction_contexts[f];
    // A family needs lines on its two grid axes only: a flat triangle between two Z grid lines
    // still crosses the Z dexels. The range of an absent axis may be unset, so this test must
    // precede its use.
    if (!present[context.grid_axis_1] || !present[context.grid_axis_2]) continue;
    rasterise_triangle_into_dexels(triangle, plane, &plane_known, context, low, high,
                                   &g_mesh_tool_dexel_buffers.families[f]);
  }
}

}  // namespace

void install_mesh_tool_cutter() {
  {
    std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
    // The kernel calls the cutter with this mutex held, so the pointer cannot change in the middle
    // of a cut.
    g_mesh_tool_cutter = cut_work_with_mesh_tool;
  }
  install_mesh_tool_buffer_services(&kBufferServices);
}

int allocate_mesh_tool_dexel_buffers(WorkModel* work) {
  if (!work) return 0;
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  return make_mesh_tool_buffers(*work);
}

void free_mesh_tool_dexel_overflow(WorkModel*) {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  // The arrays stay allocated and still match the work, so the next cut can fill them without a
  // rebuild.
  empty_mesh_tool_buffers();
}

void free_mesh_tool_dexel_buffers(WorkModel*) {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  release_mesh_tool_buffers();
}

void set_mesh_tool_placement(const double* machine_position) {
  // Null only clears the flag. An override stays in force for later cuts on this thread until it
  // is cleared, and a cut on another thread does not see it.
  t_placement_set = machine_position != nullptr;
  if (!machine_position) return;
  for (int k = 0; k < 5; k++) t_placement[k] = machine_position[k];
}

namespace {

// Cuts the tidied pairs of temporary dexel `d` from the work dexel.
void subtract_mesh_tool_dexel(DexelDirectionContext* context, const MeshToolDexelFamily* family, int64_t d) {
  // Covers dexels emptied by the tidy (0) and overflowed ones (-1), which hold no values to read.
  const int32_t n = family->counts[static_cast<size_t>(d)];
  if (n <= 0) return;
  // Undoes the index i + j * line_count_1 used when rasterising: with 100 lines, d = 250 is i =
  // 50, j = 2.
  const int32_t i = static_cast<int32_t>(d % context->line_count_1);
  const int32_t j = static_cast<int32_t>(d / context->line_count_1);
  SweptDexel dexel;
  if (!begin_swept_dexel(context, i, j, &dexel)) return;
  BoundaryBuffer& list = sweep_working_copy();
  RemovedPieces& pieces = sweep_trial_pieces();
  const double* v = mesh_tool_dexel_values(family, d);
  // Crossings 1, 4, 9 become the single cut 1 to 9. With five values the loop below uses two pairs
  // and leaves the last value unused; a lone value forms no pair.
  double three[2] = {v[0], n == 3 ? v[2] : v[1]};
  const double* pairs = n == 3 ? three : v;
  const int32_t pair_values = n == 3 ? 2 : n;
  // The pairs are cut one after another from this copy, so each sees what the earlier ones left,
  // and the work dexel is written at most once.
  load_dexel_into_buffer(*context->family, d, &list);
  bool changed = false;
  double volume = 0.0;
  for (int32_t k = 0; k + 1 < pair_values && list.count > 0; k += 2) {
    const double lo = pairs[k], hi = pairs[k + 1];
    // A pair wholly below the remaining material is passed over because a later one may reach it;
    // a pair wholly above ends the loop, which relies on the ascending order made by
    // sort_mesh_tool_dexels.
    if (list.values[0] > hi) continue;
    if (lo > list.values[list.count - 1]) break;
    if (!(lo < hi)) continue;
    const DexelCut cut{lo, hi, context->pitch, context->grid_d[0], dexel.area, g_new_surface_attributes};
    // Reset for each pair, because the volume is added and the pieces are marked per pair;
    // leftovers would count twice.
    pieces.count = 0;
    pieces.volume = 0.0;
    if (cut_dexel_list(&list, cut, &pieces) != 1) continue;
    changed = true;
    volume += pieces.volume;
    mark_swept_pieces(*context, i, j, pieces.values, pieces.count);
  }
  if (changed) store_swept_dexel(context->family, d, list, volume);
}

// Row j of a family's subtraction: its touched dexels (the list is sorted).
int subtract_mesh_tool_row(DexelDirectionContext* context, int32_t j, const void* shared) {
  const MeshToolDexelFamily* family = static_cast<const MeshToolDexelFamily*>(shared);
  const int64_t row_start = static_cast<int64_t>(j) * context->line_count_1;
  const int64_t row_end = row_start + context->line_count_1;
  // The binary search needs `touched` in ascending order. Each dexel belongs to one row, so
  // different rows work on different dexels.
  auto d = std::lower_bound(family->touched.begin(), family->touched.end(), row_start);
  for (; d != family->touched.end() && *d < row_end; ++d) subtract_mesh_tool_dexel(context, family, *d);
  return 0;
}

// Adds the rows of `family`'s touched dexels (sorted here) to `sweep`.
void add_mesh_tool_family(DexelRowSweep* sweep, DexelDirectionContext* context, MeshToolDexelFamily* family) {
  // Rasterising lists dexels in the order they were first hit, so they must be sorted before the
  // row search and before front() and back() are taken as the extremes below.
  std::sort(family->touched.begin(), family->touched.end());
  add_swept_family(sweep, context, family);
  const int32_t slot = sweep->family_count - 1;
  // A low of 0 with a high of -1 is an empty row range, kept when the family was not touched.
  // Otherwise, with 100 lines per row, first dexel 250 and last 730 give rows 2 to 7.
  sweep->row_low[slot] = 0;
  sweep->row_high[slot] = -1;
  if (family->touched.empty() || context->line_count_1 <= 0) return;
  sweep->row_low[slot] = static_cast<int32_t>(family->touched.front() / context->line_count_1);
  sweep->row_high[slot] = static_cast<int32_t>(family->touched.back() / context->line_count_1);
}

}  // namespace

// Handles one family and neither tidies nor empties it: the caller must run sort_mesh_tool_dexels
// before and reset the buffers after.
void subtract_mesh_tool_dexels_direction(DexelDirectionContext* context, MeshToolDexelFamily* family) {
  DexelRowSweep sweep;
  sweep.sweep_row = subtract_mesh_tool_row;
  add_mesh_tool_family(&sweep, context, family);
  sweep_dexel_rows(sweep);
}

void cut_work_with_mesh_tool(WorkModel* work) {
  const StlMesh& mesh = g_imported_tool_mesh.mesh;
  if (mesh.facets.empty() || !work || work->nx == 0) return;
  if (g_work_enable_state.load() > kWorkEnabled) return;
  // Rasterising and subtracting reach the grid and the dexels through the contexts, so these must
  // be bound to this same work.
  for (int f = 0; f < 3; f++)
    if (g_dexel_direction_contexts[f].work != work || !g_dexel_direction_contexts[f].family) return;
  // Calls make_mesh_tool_buffers directly because the caller holds the mutex that
  // allocate_mesh_tool_dexel_buffers would lock again.
  if (!mesh_tool_buffers_match(*work)) {
    if (make_mesh_tool_buffers(*work) != 1) return;
  }
  double machine[5];
  placement_machine_position(machine);
  const bool moved_only = mesh_only_moved(machine);
  double tool_min[3], tool_max[3];
  placed_box(*work, machine, moved_only, tool_min, tool_max);
  // Leaving here needs no emptying, since no crossing has been stored yet.
  if (!work->box_min || !work->box_max || !boxes_overlap(tool_min, tool_max, work->box_min, work->box_max)) return;
  for (const StlFacet& facet : mesh.facets) {
    double triangle[9];
    for (int v = 0; v < 3; v++) place_mesh_point(*work, machine, moved_only, facet.vertices + 3 * v, triangle + 3 * v);
    rasterise_triangle(*work, triangle);
  }
  // Tidying waits until every facet is rasterised, because in/out pairs can only be formed from a
  // dexel's complete set of crossings.
  for (int f = 0; f < 3; f++)
    sort_mesh_tool_dexels(*g_dexel_direction_contexts[f].family, &g_mesh_tool_dexel_buffers.families[f]);
  DexelRowSweep sweep;
  sweep.sweep_row = subtract_mesh_tool_row;
  for (int f = 0; f < 3; f++)
    add_mesh_tool_family(&sweep, &g_dexel_direction_contexts[f], &g_mesh_tool_dexel_buffers.families[f]);
  // The work is changed only now, so rasterising tested every triangle against the same uncut
  // material.
  sweep_dexel_rows(sweep);
  // Counts left over would mix this placement's crossings with those of the next one.
  empty_mesh_tool_buffers();
}
