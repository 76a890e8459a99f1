// The offset command's model work: the margin copy, the offset proper with
// its consistency and merge steps, the set-up of the margin model and its
// hand-over to the work.
#include "work_model/work_offset.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "work_model/dexel_lists.h"
#include "work_model/family_consistency.h"
#include "work_model/grid_axes.h"
#include "work_model/work_model.h"

namespace {

// The progress caption of the offset: Japanese, then English.
const char* const kOffsetCaption[2] = {"オフセット中", "Offset"};

// Grows or shrinks the work in a second model, g_offset_margin_model, which then takes the work's
// place. The build step drops an earlier margin model, sizes a new grid, copies the work's dexels
// into it, runs the offset kernels with their follow-up steps, and fills the box and placement
// fields last. A failure after the set-up has begun empties the margin model again, so its nx
// tells the hand-over whether a result is waiting. The work is only read until the hand-over,
// which releases it before filling its record anew.
bool grid_holds_margin(const WorkModel& source, int32_t margin, const WorkModel& target) {
  for (int axis = 0; axis < 3; axis++) {
    int64_t needed = static_cast<int64_t>(grid_line_count(source, axis)) + 2 * static_cast<int64_t>(margin);
    if (grid_line_count(target, axis) < needed) return false;
  }
  return true;
}

// Stricter than grid_holds_margin: 10 source lines with margin 3 need exactly 16 target lines
// here, while the copy also accepts 17. The pitch is compared exactly, which holds because the
// set-up assigns the work's value unchanged.
bool grid_is_margin_layout(const WorkModel& source, int32_t margin, const WorkModel& target) {
  if (source.pitch != target.pitch) return false;
  for (int axis = 0; axis < 3; axis++) {
    int64_t expected = static_cast<int64_t>(grid_line_count(source, axis)) + 2 * static_cast<int64_t>(margin);
    if (grid_line_count(target, axis) != expected) return false;
  }
  return true;
}

// Releases the margin model and marks it empty; returns `code`.
int abandon_margin_model(int code) {
  free_work_model(&g_offset_margin_model);
  g_offset_margin_model = WorkModel();
  return code;
}

// The margin in cells for a distance, or -1 when it does not fit a grid.
int32_t margin_cells(double distance, double pitch) {
  // A part of a cell counts as a whole one: distance -1.2 at pitch 0.5 gives 2.4 and so 3 cells.
  double cells = std::ceil(std::fabs(distance) / pitch);
  // Written as a negated test so that NaN fails too. The upper limit is checked before the cast,
  // which would be undefined for a value outside int32_t, and it keeps 2 * n within 32 bits.
  if (!(cells >= 0) || cells > static_cast<double>(INT32_MAX / 4)) return -1;
  return static_cast<int32_t>(cells);
}

int set_up_margin_model(const WorkModel& work, int32_t n, bool grow) {
  WorkModel& margin = g_offset_margin_model;
  int32_t widen = grow ? n : 0;
  int64_t lines[3];
  for (int axis = 0; axis < 3; axis++) {
    // Summed in 64 bits so that a grid that is too large is refused below and not wrapped: 101
    // lines widened by 3 give 107.
    lines[axis] = static_cast<int64_t>(grid_line_count(work, axis)) + 2 * static_cast<int64_t>(widen);
    if (lines[axis] > INT32_MAX) return kWorkGridInvalid;
  }
  margin.level_count = 1;
  margin.nx = static_cast<int32_t>(lines[0]);
  margin.ny = static_cast<int32_t>(lines[1]);
  margin.nz = static_cast<int32_t>(lines[2]);
  margin.pitch = work.pitch;
  int code = init_work_grid(&margin);
  if (code != 1) return code;
  margin.placement = work.placement;
  // Moving the origin back by the margin keeps absolute positions: source line a is target line a
  // + n, and (origin - n * pitch) + (a + n) * pitch is again origin + a * pitch.
  for (int axis = 0; axis < 3; axis++) margin.origin[axis] = work.origin[axis] - widen * work.pitch;
  return allocate_work_model(&margin);
}

// Needs an allocated margin model, because it writes through side_flags; the build calls it only
// after the offset has succeeded.
void finish_margin_model(const WorkModel& work) {
  WorkModel& margin = g_offset_margin_model;
  for (int axis = 0; axis < 3; axis++) {
    margin.box_min[axis] = margin.origin[axis];
    // N lines enclose N - 1 cells, so 107 lines at pitch 0.5 span 53.
    margin.box_max[axis] = margin.origin[axis] + (grid_line_count(margin, axis) - 1) * margin.pitch;
  }
  for (uint8_t& side : margin.side_flags->side) side = 0;
  for (int i = 0; i < 9; i++) margin.inverse_rotation[i] = work.inverse_rotation[i];
  for (int i = 0; i < 3; i++) margin.negated_translation[i] = work.negated_translation[i];
  margin.not_identity = work.not_identity;
}

// Makes `copy` the margin model's grid, placement and material with
// `levels` history levels (level 0 current). Returns 1 or a failure code
// (the caller then releases `copy`).
int copy_margin_model_with_levels(int32_t levels, WorkModel* copy) {
  const WorkModel& margin = g_offset_margin_model;
  copy->level_count = levels;
  copy->nx = margin.nx;
  copy->ny = margin.ny;
  copy->nz = margin.nz;
  copy->pitch = margin.pitch;
  int code = init_work_grid(copy);
  if (code != 1) return code;
  copy->placement = margin.placement;
  for (int axis = 0; axis < 3; axis++) copy->origin[axis] = margin.origin[axis];
  code = allocate_work_model(copy);
  if (code != 1) return code;
  // Margin 0 fits because both grids have the same line counts; each dexel keeps its indices.
  code = copy_work_into_margin_grid(margin, 0, copy);
  if (code != 1) return code;
  // The side flags are copied by value into the record the copy already has. Copying the pointer
  // would leave both models with one record, and the margin model is released after the hand-over.
  for (int axis = 0; axis < 3; axis++) {
    copy->box_min[axis] = margin.box_min[axis];
    copy->box_max[axis] = margin.box_max[axis];
  }
  *copy->side_flags = *margin.side_flags;
  for (int i = 0; i < 9; i++) copy->inverse_rotation[i] = margin.inverse_rotation[i];
  for (int i = 0; i < 3; i++) copy->negated_translation[i] = margin.negated_translation[i];
  copy->not_identity = margin.not_identity;
  return 1;
}

}  // namespace

int copy_work_into_margin_grid(const WorkModel& source, int32_t margin, WorkModel* target) {
  if (source.nx == 0 || target->nx == 0 || margin < 0 || !grid_holds_margin(source, margin, *target))
    return kOffsetRequestInvalid;
  std::unique_ptr<BoundaryBuffer> list;
  try {
    // One buffer serves every dexel in turn; a failed allocation becomes a return code, so no
    // exception leaves the function.
    list = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kOffsetMemory;
  }
  for (int family = 0; family < 3; family++) {
    const DexelFamily& from = *current_family(source, family);
    DexelFamily* to = current_family(target, family);
    int32_t lines_a = grid_line_count(source, family_axis_a(family));
    int32_t lines_b = grid_line_count(source, family_axis_b(family));
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(source, family, a, b);
        // An empty dexel is skipped and not stored, so whatever the target holds at that place
        // stays. The target's current level must therefore start out empty.
        if (dexel_boundary_count(from, d) == 0) continue;
        load_dexel_into_buffer(from, d, list.get());
        int64_t target_d = dexel_index(*target, family, a + margin, b + margin);
        if (store_dexel(to, target_d, list->values, list->attributes, list->ids, list->count) != 1)
          return kOffsetMemory;
      }
    }
  }
  return 1;
}

int offset_work_model(const WorkModel& source, int32_t n, int32_t mode, double distance, WorkModel* target) {
  bool grow = distance > 0;
  if (source.nx == 0 || target->nx == 0 || n < 0 || !std::isfinite(distance)) return kOffsetRequestInvalid;
  if (grow && (mode < kOffsetModeNormal || mode > kOffsetModeHorizontal)) return kOffsetRequestInvalid;
  // A shrink needs no room outside the work, so its target has the source's own line counts; n
  // still goes to the kernels as the reach.
  if (!grid_is_margin_layout(source, grow ? n : 0, *target)) return kOffsetRequestInvalid;
  ModelOperationScope busy;
  OffsetKernelRequest request{&source, target, grow ? n : 0, n, distance, mode, 0};
  int code = run_offset_kernels(request);
  if (code != 1) return code;
  // The mode selects a consistency step only for a growth. After a shrink, or in normal mode, code
  // is still 1 here and the merge follows directly.
  if (grow && mode == kOffsetModeZ) code = sync_cross_dexels_from_z_neighbours(target);
  if (grow && mode == kOffsetModeHorizontal) code = sync_cross_dexels_from_xz_neighbours(target);
  if (code != 1) return code;
  return merge_close_dexel_runs(target);
}

int build_offset_margin_model(const WorkModel& work, double distance, int32_t mode) {
  if (work.nx == 0 || distance == 0) return 0;
  if (!std::isfinite(distance) || (distance > 0 && (mode < kOffsetModeNormal || mode > kOffsetModeHorizontal)))
    return kOffsetRequestInvalid;
  ModelOperationScope busy;
  // A result left by an earlier build is released first, since the set-up writes straight into the
  // same global record.
  abandon_margin_model(0);
  int32_t n = margin_cells(distance, work.pitch);
  if (n < 0) return abandon_margin_model(kWorkGridInvalid);
  bool grow = distance > 0;
  int code = set_up_margin_model(work, n, grow);
  if (code != 1) return abandon_margin_model(code);
  code = copy_work_into_margin_grid(work, grow ? n : 0, &g_offset_margin_model);
  if (code != 1) return abandon_margin_model(code);
  int64_t dexels = static_cast<int64_t>(work.dexel_count[0]) + work.dexel_count[1] + work.dexel_count[2];
  begin_progress(1, 3 * dexels, nullptr, 1.0, kOffsetCaption[0], kOffsetCaption[1]);
  code = offset_work_model(work, n, mode, distance, &g_offset_margin_model);
  // Ended before the code is looked at, so a failed offset does not leave the progress open.
  end_progress();
  if (code != 1) return abandon_margin_model(code);
  finish_margin_model(work);
  return 1;
}

int adopt_offset_margin_model(WorkModel* work) {
  if (g_offset_margin_model.nx == 0) return 0;
  // Read before the release, because the reset record no longer knows the work's history depth.
  int32_t levels = effective_level_count(*work);
  free_work_model(work);
  *work = WorkModel();
  if (levels > 1 && copy_margin_model_with_levels(levels, work) != 1) {
    free_work_model(work);
    *work = WorkModel();
  }
  // nx is 0 here if one level was enough or the copy with more levels failed; in both cases the
  // margin model is moved. Otherwise the copy stands and the margin model is released.
  if (work->nx == 0) *work = std::move(g_offset_margin_model);
  else free_work_model(&g_offset_margin_model);
  g_offset_margin_model = WorkModel();
  return 1;
}
