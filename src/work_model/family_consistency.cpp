// Filling one dexel family from neighbouring pairs of another, and joining
// close runs, on the current level of a model. Keeps no state.
#include "work_model/family_consistency.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/grid_axes.h"
#include "work_model/run_lists.h"
#include "work_model/work_model.h"

namespace {

// Working storage of one synchronisation step.
struct SyncBuffers {
  std::unique_ptr<BoundaryBuffer> list;
  std::vector<double> before;
  std::vector<uint8_t> held_below, held_above;  // per line of the source axis
  std::vector<std::vector<double>> pieces;      // per line of the source axis
};

int allocate_sync_buffers(SyncBuffers* buffers, int32_t source_lines) {
  try {
    buffers->list = std::make_unique<BoundaryBuffer>();
    buffers->before.reserve(16);
    buffers->held_below.assign(source_lines, 0);
    buffers->held_above.assign(source_lines, 0);
    buffers->pieces.assign(source_lines, std::vector<double>());
  } catch (const std::bad_alloc&) {
    return kConsistencyMemory;
  }
  return 1;
}

// Marks in `held` every line of `lines` at which the list of `n` values
// holds material (a run's ends included).
void mark_held_lines(const double* values, int32_t n, const double* lines, int32_t line_count,
                     std::vector<uint8_t>* held) {
  std::fill(held->begin(), held->end(), 0);
  for (int32_t i = 0; i + 1 < n; i += 2) {
    int32_t first, last;
    if (!grid_lines_within(lines, line_count, values[i], values[i + 1], &first, &last)) continue;
    for (int32_t k = first; k <= last; k++) (*held)[k] = 1;
  }
}

// Unions the gathered pieces into dexel `d` of `family`; stores the list with
// zero attributes and ids when its values changed.
int apply_union(WorkModel* model, int family, int64_t d, const std::vector<double>& pieces, SyncBuffers* buffers) {
  DexelFamily* dexels = current_family(model, family);
  BoundaryBuffer* list = buffers->list.get();
  list->count = load_dexel_values(*dexels, d, list->values);
  try {
    buffers->before.assign(list->values, list->values + list->count);
  } catch (const std::bad_alloc&) {
    return kConsistencyMemory;
  }
  for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
    if (add_interval_to_list(list->values, &list->count, pieces[k], pieces[k + 1]) == kDexelTooManyBoundaries)
      return kConsistencyTooManyBoundaries;
  }
  bool changed = static_cast<size_t>(list->count) != buffers->before.size();
  for (int32_t i = 0; !changed && i < list->count; i++) changed = list->values[i] != buffers->before[i];
  if (!changed) return 1;
  if (store_dexel(dexels, d, list->values, kZeroBoundaryAttributes, kZeroBoundaryIds, list->count) != 1)
    return kConsistencyMemory;
  return 1;
}

// One step: for every line of the third axis and every cell of the target
// axis, where the source dexels on both lines of the cell hold material at a
// line of the source axis, the cell is unioned into the target dexel on that
// line. The source family is read only.
int sync_step(WorkModel* model, int source_family, int target_family) {
  const int source_axis = source_family, target_axis = target_family;
  const int third_axis = 3 - source_axis - target_axis;
  const int32_t source_lines = grid_line_count(*model, source_axis);
  const int32_t target_lines = grid_line_count(*model, target_axis);
  const int32_t planes = grid_line_count(*model, third_axis);
  const double* source_coordinates = grid_line_coordinates(*model, source_axis);
  const double* target_coordinates = grid_line_coordinates(*model, target_axis);
  SyncBuffers buffers;
  if (allocate_sync_buffers(&buffers, source_lines) != 1) return kConsistencyMemory;
  const DexelFamily& sources = *current_family(*model, source_family);
  std::vector<double> values;
  try {
    values.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return kConsistencyMemory;
  }
  int32_t line[3];
  for (int32_t plane = 0; plane < planes; plane++) {
    line[third_axis] = plane;
    for (std::vector<double>& pieces : buffers.pieces) pieces.clear();
    for (int32_t j = 0; j < target_lines; j++) {
      line[target_axis] = j;
      int32_t n = load_dexel_values(sources, dexel_through(*model, source_family, line), values.data());
      std::swap(buffers.held_below, buffers.held_above);
      mark_held_lines(values.data(), n, source_coordinates, source_lines, &buffers.held_above);
      if (j == 0) continue;
      for (int32_t i = 0; i < source_lines; i++) {
        if (!buffers.held_below[i] || !buffers.held_above[i]) continue;
        if (add_run(&buffers.pieces[i], target_coordinates[j - 1], target_coordinates[j]) < 0)
          return kConsistencyMemory;
      }
    }
    for (int32_t i = 0; i < source_lines; i++) {
      if (buffers.pieces[i].empty()) continue;
      line[source_axis] = i;
      int code = apply_union(model, target_family, dexel_through(*model, target_family, line), buffers.pieces[i],
                             &buffers);
      if (code != 1) return code;
    }
  }
  return 1;
}

bool is_whole(double value) { return value == std::trunc(value); }

// Pass 1 (zero-length runs next to a grid line) or pass 2 (no grid line
// strictly between two runs) over the `*n` values, in place.
void merge_pass(double* values, int32_t* n, double origin, double pitch, int pass) {
  int32_t kept = 2;
  for (int32_t i = 2; i + 1 < *n; i += 2) {
    double e = values[i], l = values[i + 1];
    double h = values[kept - 1];
    double line_of_end = (h - origin) / pitch;
    double d = std::trunc(line_of_end);
    double g = (e - origin) / pitch;
    bool join;
    if (pass == 1)
      join = is_whole(line_of_end) && g == d + 1 && (values[kept - 2] == h || e == l);
    else
      join = is_whole(g) ? g == d + 1 : std::trunc(g) == d;
    if (join) {
      values[kept - 1] = l;
      continue;
    }
    values[kept] = e;
    values[kept + 1] = l;
    kept += 2;
  }
  *n = kept;
}

}  // namespace

int sync_cross_dexels_from_xz_neighbours(WorkModel* model) {
  if (model->nx == 0) return 0;
  int code = sync_step(model, kFamilyX, kFamilyZ);
  if (code != 1) return code;
  return sync_step(model, kFamilyY, kFamilyZ);
}

int sync_cross_dexels_from_z_neighbours(WorkModel* model) {
  if (model->nx == 0) return 0;
  int code = sync_step(model, kFamilyZ, kFamilyX);
  if (code != 1) return code;
  return sync_step(model, kFamilyZ, kFamilyY);
}

int merge_close_dexel_runs(WorkModel* model) {
  if (model->nx == 0) return 0;
  std::unique_ptr<BoundaryBuffer> list;
  try {
    list = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kConsistencyMemory;
  }
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int family : order) {
    DexelFamily* dexels = current_family(model, family);
    double origin = model->origin[family];
    for (int64_t d = 0; d < dexels->dexel_count; d++) {
      int32_t count = dexel_boundary_count(*dexels, d);
      if (count < 4) continue;
      list->count = load_dexel_values(*dexels, d, list->values);
      merge_pass(list->values, &list->count, origin, model->pitch, 1);
      merge_pass(list->values, &list->count, origin, model->pitch, 2);
      if (list->count == count) continue;
      if (store_dexel(dexels, d, list->values, kZeroBoundaryAttributes, kZeroBoundaryIds, list->count) != 1)
        return kConsistencyMemory;
    }
  }
  return 1;
}
