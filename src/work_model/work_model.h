// The WorkModel record: the tri-dexel solid of a work or model on one regular
// grid, with its history levels and display-block partition; the fixed
// instances (the work table, the basic model, the temporary models); grid
// set-up, allocation, release and memory measure. This file owns the instances.
#pragma once

#include <cstdint>
#include <vector>

#include "work_model/dexel_family.h"
#include "work_model/display_block_grid.h"
#include "work_model/geometry.h"

// One byte per boundary: high four bits the pen 1-15 (0 none), bit 0 paint.
using BoundaryAttribute = uint8_t;
// The NC block whose cut made the face; 0 for created or loaded faces.
using BoundaryId = int32_t;

constexpr int kFamilyX = 0;
constexpr int kFamilyY = 1;
constexpr int kFamilyZ = 2;

// Six bytes: X min, X max, Y min, Y max, Z min, Z max.
struct WorkSideFlags {
  uint8_t side[6];
};

// Everything of a model that exists once per history level.
struct WorkHistoryLevel {
  DexelFamily z_family, x_family, y_family;
  double box_max[3];
  double box_min[3];
  WorkSideFlags side_flags;
};

struct WorkModel {
  Transform3x4 placement{};           // model frame to machine frame
  int32_t inline_capacity[3] = {kInlineBoundaryCapacity, kInlineBoundaryCapacity, kInlineBoundaryCapacity};
  int32_t nx = 0, ny = 0, nz = 0;     // grid lines; nx 0: the record holds nothing
  double pitch = 0;
  double origin[3] = {0, 0, 0};       // coordinates of grid line 0
  int32_t dexel_count[3] = {0, 0, 0}; // Z family (nx·ny), X family (ny·nz), Y family (nx·nz)
  int32_t last_line[3] = {0, 0, 0};   // nx-1, ny-1, nz-1
  double pitch_squared = 0;
  WorkArray<double> grid_z, grid_y, grid_x;  // coordinate of every grid line
  // Views of the current history level.
  DexelFamily* z_family = nullptr;
  DexelFamily* x_family = nullptr;
  DexelFamily* y_family = nullptr;
  double inverse_rotation[9] = {0};
  double negated_translation[3] = {0};
  int32_t not_identity = 0;
  double* box_max = nullptr;
  double* box_min = nullptr;
  WorkSideFlags* side_flags = nullptr;
  int32_t level_count = 1;
  int32_t current_level = 0;
  int32_t highest_level = 0;
  std::vector<WorkHistoryLevel> levels;
  WorkArray<uint8_t> changed_blocks;  // one per display block
  WorkArray<int32_t> block_states;    // kBlockStatesPerLevel per history level
  DisplayBlockGrid display_blocks;
};

// Capacity of the work table; record 0 is the work.
constexpr int kWorkModelCount = 20;
extern WorkModel g_work_models[kWorkModelCount];
extern WorkModel g_basic_model;            // nx 0: no basic model loaded
extern WorkModel g_offset_margin_model;    // temporary model of the offset command
extern WorkModel g_difference_basic_model; // grown or shrunk basic model; nx 0: not built

// Allocation failure codes: the array that could not be had.
constexpr int kAllocZCounts = -1, kAllocZValues = -2, kAllocZAttributes = -3, kAllocZIds = -4;
constexpr int kAllocXCounts = -5, kAllocXValues = -6, kAllocXAttributes = -7, kAllocXIds = -8;
constexpr int kAllocYCounts = -9, kAllocYValues = -10, kAllocYAttributes = -11, kAllocYIds = -12;
constexpr int kAllocGridZ = -10001, kAllocGridY = -10002, kAllocGridX = -10003;
// The display-block tables (changed flags, block states, grid-line blocks).
constexpr int kAllocBlockTables = -10004;
// Refused grid: fewer than 2 grid lines on an axis, or a pitch that is not a
// positive finite number.
constexpr int kWorkGridInvalid = -10005;

// Sets up the grid of `model` from nx, ny, nz, pitch and level_count: last
// lines, pitch², inline capacities, dexel counts, and the display-block
// partition from blocks of 5 cells (which allocates the block tables).
// Returns 1; kWorkGridInvalid for a grid the model cannot hold; the Z, X or Y
// count code (-1, -5, -9) when that family's dexel count does not fit int32;
// kWorkOverMemoryBudget (work_memory_budget.h) when the dexel storage of the
// grid and its levels would exceed the work-memory budget; kAllocBlockTables
// when the block tables cannot be had. On failure nothing
// of the call stays allocated. The record must hold no arrays before.
int init_work_grid(WorkModel* model);

// The same, with the whole grid as one display block (the basic model).
int init_work_grid_single_block(WorkModel* model);

// Allocates every history level (max(1, level_count)) and the grid-line
// coordinates, empties every dexel and selects level 0. Needs the grid set up.
// Returns 1, or the code of the first array that cannot be had (see above);
// then nothing allocated by this call is kept.
int allocate_work_model(WorkModel* model);

// Releases everything the grid set-up and the allocation created, heap lists
// included. Leaves nx as it is; the owner sets nx to 0 to mark the record empty.
void free_work_model(WorkModel* model);

// Bytes held by the model's levels and grid-line coordinates (display-block
// tables not counted); 0 when nx is 0.
uint64_t measure_work_model_memory(const WorkModel& model);

// The current level's family by number (0 X, 1 Y, 2 Z).
DexelFamily* current_family(WorkModel* model, int family);
const DexelFamily* current_family(const WorkModel& model, int family);

// Index of dexel (a, b) of a family: X a + b·ny, Y a + b·nz, Z a + b·nx.
// Inline: the cell walks compute it a dozen times per cell.
inline int64_t dexel_index(const WorkModel& model, int family, int32_t a, int32_t b) {
  if (family == kFamilyX) return a + static_cast<int64_t>(b) * model.ny;
  if (family == kFamilyY) return a + static_cast<int64_t>(b) * model.nz;
  return a + static_cast<int64_t>(b) * model.nx;
}

// Number of levels a model really has: level_count, at least 1.
inline int32_t effective_level_count(const WorkModel& model) {
  return model.level_count < 1 ? 1 : model.level_count;
}
