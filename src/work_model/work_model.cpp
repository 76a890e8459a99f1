// The work model instances, grid set-up, allocation of the history levels,
// release and memory measure.
#include "work_model/work_model.h"

#include <climits>
#include <cmath>
#include <new>

#include "work_model/display_blocks.h"
#include "work_model/work_memory_budget.h"
#include "work_model/work_history.h"

// Holds the model records and takes each through its life: grid set-up derives counts and block
// tables from the line numbers and pitch, allocation builds the levels and line coordinates from
// those counts, and release drops them again. Set-up must come before allocation, which trusts the
// dexel counts without testing them. The family, box and side-flag pointers in a model are views
// into its levels, so they are cleared whenever the levels go and set again once allocation has
// succeeded.
WorkModel g_work_models[kWorkModelCount];
WorkModel g_basic_model;
WorkModel g_offset_margin_model;
WorkModel g_difference_basic_model;

static int setup_grid(WorkModel* model, int32_t start_x, int32_t start_y, int32_t start_z, bool single_block) {
  if (model->nx < 2 || model->ny < 2 || model->nz < 2) return kWorkGridInvalid;
  if (!std::isfinite(model->pitch) || model->pitch <= 0) return kWorkGridInvalid;
  // The products are formed in 64 bits because two int32 counts can exceed int32: 50000 x 50000
  // lines give 2.5e9 dexels, above 2147483647.
  int64_t z_dexels = static_cast<int64_t>(model->nx) * model->ny;
  int64_t x_dexels = static_cast<int64_t>(model->ny) * model->nz;
  int64_t y_dexels = static_cast<int64_t>(model->nx) * model->nz;
  if (z_dexels > INT32_MAX) return kAllocZCounts;
  if (x_dexels > INT32_MAX) return kAllocXCounts;
  if (y_dexels > INT32_MAX) return kAllocYCounts;
  // Runs before the block partition, the one step here that allocates, so a refused grid leaves
  // nothing to release.
  int budget = check_work_memory_budget(*model, model->nx, model->ny, model->nz);
  if (budget != 1) return budget;
  model->last_line[0] = model->nx - 1;
  model->last_line[1] = model->ny - 1;
  model->last_line[2] = model->nz - 1;
  model->pitch_squared = model->pitch * model->pitch;
  for (int f = 0; f < 3; f++) model->inline_capacity[f] = kInlineBoundaryCapacity;
  model->dexel_count[0] = static_cast<int32_t>(z_dexels);
  model->dexel_count[1] = static_cast<int32_t>(x_dexels);
  model->dexel_count[2] = static_cast<int32_t>(y_dexels);
  // The starting block size is the whole line count on each axis, so the zeros passed by the
  // single-block caller are not used.
  if (single_block) return partition_work_blocks(model, model->nx, model->ny, model->nz);
  return partition_work_blocks(model, start_x, start_y, start_z);
}

int init_work_grid(WorkModel* model) { return setup_grid(model, 5, 5, 5, false); }

int init_work_grid_single_block(WorkModel* model) { return setup_grid(model, 0, 0, 0, true); }

static void fill_grid_lines(const WorkArray<double>& lines, int32_t count, double pitch, double origin) {
  for (int32_t i = 0; i < count; i++) lines[i] = i * pitch + origin;
}

static void release_levels(WorkModel* model) {
  model->levels.clear();
  // The views pointed into the levels just destroyed; null marks that no level is selected.
  model->z_family = model->x_family = model->y_family = nullptr;
  model->box_max = model->box_min = nullptr;
  model->side_flags = nullptr;
}

// Stops at the first family that fails and leaves the families already allocated in place; the
// caller releases all levels together. Each family gets its own four codes, so the result names
// the array that failed.
static int allocate_level(WorkModel* model, WorkHistoryLevel* level) {
  int code = allocate_dexel_family(&level->z_family, model->dexel_count[0],
                                   {kAllocZCounts, kAllocZValues, kAllocZAttributes, kAllocZIds});
  if (code != 1) return code;
  code = allocate_dexel_family(&level->x_family, model->dexel_count[1],
                               {kAllocXCounts, kAllocXValues, kAllocXAttributes, kAllocXIds});
  if (code != 1) return code;
  return allocate_dexel_family(&level->y_family, model->dexel_count[2],
                               {kAllocYCounts, kAllocYValues, kAllocYAttributes, kAllocYIds});
}

int allocate_work_model(WorkModel* model) {
  int32_t level_total = effective_level_count(*model);
  release_levels(model);
  try {
    // The vector gets its full size once, before any view is taken, so its elements do not move
    // while the model points into them.
    model->levels.resize(level_total);
  } catch (const std::bad_alloc&) {
    return kAllocZCounts;
  }
  model->current_level = 0;
  model->highest_level = 0;
  for (int32_t l = 0; l < level_total; l++) {
    int code = allocate_level(model, &model->levels[l]);
    if (code != 1) {
      release_levels(model);
      return code;
    }
  }
  int code = 1;
  // The chain stops at the first failure, so the code names that array and the later ones are not
  // attempted. The clean-up below resets all three regardless of how far it came.
  if (!model->grid_z.allocate(model->nz)) code = kAllocGridZ;
  else if (!model->grid_y.allocate(model->ny)) code = kAllocGridY;
  else if (!model->grid_x.allocate(model->nx)) code = kAllocGridX;
  if (code != 1) {
    model->grid_z.reset();
    model->grid_y.reset();
    model->grid_x.reset();
    release_levels(model);
    return code;
  }
  fill_grid_lines(model->grid_z, model->nz, model->pitch, model->origin[2]);
  fill_grid_lines(model->grid_y, model->ny, model->pitch, model->origin[1]);
  fill_grid_lines(model->grid_x, model->nx, model->pitch, model->origin[0]);
  // Comes last, so the views are set only on a model whose arrays all exist.
  select_work_history_level(model);
  return 1;
}

void free_work_model(WorkModel* model) {
  free_display_blocks(model);
  model->grid_x.reset();
  model->grid_y.reset();
  model->grid_z.reset();
  release_levels(model);
}

uint64_t measure_work_model_memory(const WorkModel& model) {
  if (model.nx == 0) return 0;
  uint64_t levels = static_cast<uint64_t>(effective_level_count(model));
  // The same 174 bytes per level that the budget counts for the level record. Heap lists are added
  // further down from the real levels, so the result can exceed the budget's estimate.
  uint64_t bytes = 120 * levels + 6 * levels + 48 * levels;
  // dexel_count runs Z, X, Y; inline_capacity runs X, Y, Z.
  const int capacity_of_count[3] = {2, 0, 1};
  for (int f = 0; f < 3; f++) {
    uint64_t cap = static_cast<uint64_t>(model.inline_capacity[capacity_of_count[f]]);
    bytes += levels * (13 * cap + 4) * static_cast<uint64_t>(model.dexel_count[f]);
  }
  for (const WorkHistoryLevel& level : model.levels) {
    bytes += measure_heap_lists(level.z_family) + measure_heap_lists(level.x_family) +
             measure_heap_lists(level.y_family);
  }
  bytes += 8 * (static_cast<uint64_t>(model.nx) + model.ny + model.nz);
  return bytes;
}

// A number other than X or Y gives the Z family. The result belongs to the level selected now:
// fetch it again after a push or step back, and expect null before allocation or after release.
DexelFamily* current_family(WorkModel* model, int family) {
  if (family == kFamilyX) return model->x_family;
  if (family == kFamilyY) return model->y_family;
  return model->z_family;
}

const DexelFamily* current_family(const WorkModel& model, int family) {
  if (family == kFamilyX) return model.x_family;
  if (family == kFamilyY) return model.y_family;
  return model.z_family;
}

