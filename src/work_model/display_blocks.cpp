// The display-block partition: block sizes, the blocks of every grid line, the
// changed flags and the per-level drawing states, and the marks a cut sets.
#include "work_model/display_blocks.h"

#include <algorithm>
#include <cstring>

#include "work_model/work_model.h"

// Fills the low and high block of every grid line of an axis of `cells`
// cells cut into `blocks` blocks of `size` cells.
static void fill_line_blocks(const WorkArray<int32_t>& low, const WorkArray<int32_t>& high, int32_t cells,
                             int32_t size, int32_t blocks) {
  for (int32_t i = 0; i <= cells; i++) {
    int32_t a = i / size;
    if (a == 0) {
      low[i] = high[i] = 0;
    } else if (a == blocks) {
      low[i] = high[i] = blocks - 1;
    } else if (i == a * size) {
      low[i] = a - 1;
      high[i] = a;
    } else {
      low[i] = high[i] = a;
    }
  }
}

int partition_work_blocks(WorkModel* model, int32_t start_x, int32_t start_y, int32_t start_z) {
  DisplayBlockGrid& grid = model->display_blocks;
  const int32_t cells[3] = {model->nx - 1, model->ny - 1, model->nz - 1};
  // Start sizes below 1 are raised to 1, which keeps the divisions below from dividing by zero as
  // long as each axis has at least one cell.
  int64_t start[3] = {std::max(1, start_x), std::max(1, start_y), std::max(1, start_z)};
  int64_t size[3], blocks[3], total;
  do {
    total = 1;
    for (int axis = 0; axis < 3; axis++) {
      size[axis] = std::min<int64_t>(start[axis], cells[axis]);
      // Rounds up, so a remainder of cells gets a block of its own.
      blocks[axis] = (cells[axis] + size[axis] - 1) / size[axis];
      total *= blocks[axis];
      // The next pass tries one cell more on each axis, and the min above holds an axis at its
      // full length. The loop therefore ends at the latest with a single block. For 100 cells per
      // axis and start size 10, sizes 10 and 11 both give 10 × 10 × 10 = 1000 blocks, one too
      // many, and size 12 gives 9 × 9 × 9 = 729.
      start[axis] = size[axis] + 1;
    }
  } while (total > kMaxDisplayBlocks);
  grid.block_total = static_cast<int32_t>(total);
  for (int axis = 0; axis < 3; axis++) {
    grid.blocks[axis] = static_cast<int32_t>(blocks[axis]);
    grid.last_block[axis] = grid.blocks[axis] - 1;
    grid.block_size[axis] = static_cast<int32_t>(size[axis]);
    // The last block takes what the full blocks leave: 100 cells in 9 blocks of 12 leave 100 - 96
    // = 4.
    grid.last_block_size[axis] = static_cast<int32_t>(cells[axis] - size[axis] * (blocks[axis] - 1));
  }

  uint64_t rows = static_cast<uint64_t>(effective_level_count(*model));
  bool ok = model->changed_blocks.allocate(grid.block_total) &&
            model->block_states.allocate(rows * kBlockStatesPerLevel) &&
            grid.line_low_x.allocate(model->nx) && grid.line_high_x.allocate(model->nx) &&
            grid.line_low_y.allocate(model->ny) && grid.line_high_y.allocate(model->ny) &&
            grid.line_low_z.allocate(model->nz) && grid.line_high_z.allocate(model->nz);
  // The chain stops at the first table that fails, so those already allocated are released here
  // together with the rest.
  if (!ok) {
    free_display_blocks(model);
    return kAllocBlockTables;
  }
  std::memset(model->changed_blocks.get(), 0, grid.block_total);
  std::memset(model->block_states.get(), 0, rows * kBlockStatesPerLevel * sizeof(int32_t));
  fill_line_blocks(grid.line_low_x, grid.line_high_x, cells[0], grid.block_size[0], grid.blocks[0]);
  fill_line_blocks(grid.line_low_y, grid.line_high_y, cells[1], grid.block_size[1], grid.blocks[1]);
  fill_line_blocks(grid.line_low_z, grid.line_high_z, cells[2], grid.block_size[2], grid.blocks[2]);
  return 1;
}

void free_display_blocks(WorkModel* model) {
  DisplayBlockGrid& grid = model->display_blocks;
  grid.line_low_x.reset();
  grid.line_high_x.reset();
  grid.line_low_y.reset();
  grid.line_high_y.reset();
  grid.line_low_z.reset();
  grid.line_high_z.reset();
  model->changed_blocks.reset();
  model->block_states.reset();
}

// The grid line at or below `value` on an axis, kept inside the grid.
static int32_t grid_line_below(double value, double origin, double pitch, int32_t last_line) {
  double line = (value - origin) / pitch;
  if (!(line > 0)) return 0;
  if (line >= last_line) return last_line;
  return static_cast<int32_t>(line);
}

// Marks blocks low[axis] .. high[axis] on all three axes in `flags`.
static void mark_block_box(const WorkModel& model, uint8_t* flags, const int32_t low[3], const int32_t high[3]) {
  const DisplayBlockGrid& grid = model.display_blocks;
  // X runs fastest in the flat index, then Y, then Z. With 9 blocks per axis, block (2, 1, 3) is 2
  // + 9 * (1 + 9 * 3) = 254. Both ends of each range are included.
  for (int32_t bz = low[2]; bz <= high[2]; bz++)
    for (int32_t by = low[1]; by <= high[1]; by++)
      for (int32_t bx = low[0]; bx <= high[0]; bx++) flags[bx + grid.blocks[0] * (by + grid.blocks[1] * bz)] = 1;
}

// Fills low[axis] and high[axis] for the dexel axis from the removed pieces.
static void dexel_axis_block_range(const WorkModel& model, int axis, const double* pieces, int32_t n,
                                   int32_t* low, int32_t* high) {
  const DisplayBlockGrid& grid = model.display_blocks;
  const WorkArray<int32_t>* low_lines[3] = {&grid.line_low_x, &grid.line_low_y, &grid.line_low_z};
  const WorkArray<int32_t>* high_lines[3] = {&grid.line_high_x, &grid.line_high_y, &grid.line_high_z};
  // The pieces ascend, so the first and last values bound them all, and blocks lying only in a gap
  // between pieces are marked too. Taking the low block of the first line and the high block of
  // the last means that a piece ending on a block border marks the blocks on both sides of it.
  int32_t first = grid_line_below(pieces[0], model.origin[axis], model.pitch, model.last_line[axis]);
  int32_t last = grid_line_below(pieces[n - 1], model.origin[axis], model.pitch, model.last_line[axis]);
  low[axis] = (*low_lines[axis])[first];
  high[axis] = (*high_lines[axis])[last];
}

void mark_removed_pieces_blocks(const WorkModel& model, uint8_t* flags, int dexel_axis, const int32_t* low,
                                const int32_t* high, const double* pieces, int32_t n) {
  if (n < 2 || dexel_axis < 0 || dexel_axis > 2) return;
  // Works on copies because the caller's ranges are read-only and the entry of the dexel axis has
  // to be filled in from the pieces.
  int32_t box_low[3] = {low[0], low[1], low[2]}, box_high[3] = {high[0], high[1], high[2]};
  dexel_axis_block_range(model, dexel_axis, pieces, n, box_low, box_high);
  mark_block_box(model, flags, box_low, box_high);
}

void merge_changed_display_blocks(WorkModel* model, uint8_t* flags) {
  const int32_t total = model->display_blocks.block_total;
  // Flags are only ever added to the model, so several buffers can be merged one after another in
  // any order. Each buffer comes back zeroed for its next use.
  for (int32_t b = 0; b < total; b++) {
    if (flags[b]) model->changed_blocks[b] = 1;
    flags[b] = 0;
  }
}

void mark_changed_display_blocks_x(WorkModel* model, int32_t low_y, int32_t high_y, int32_t low_z,
                                   int32_t high_z, const double* pieces, int32_t n) {
  // The 0 in the dexel axis entry is a placeholder that dexel_axis_block_range overwrites; the
  // same holds for the Y and Z versions.
  const int32_t low[3] = {0, low_y, low_z}, high[3] = {0, high_y, high_z};
  mark_removed_pieces_blocks(*model, model->changed_blocks.get(), 0, low, high, pieces, n);
}

void mark_changed_display_blocks_y(WorkModel* model, int32_t low_z, int32_t high_z, int32_t low_x,
                                   int32_t high_x, const double* pieces, int32_t n) {
  // The parameters arrive as Z then X, the Y family's own order, and are put into X, Y, Z order
  // here.
  const int32_t low[3] = {low_x, 0, low_z}, high[3] = {high_x, 0, high_z};
  mark_removed_pieces_blocks(*model, model->changed_blocks.get(), 1, low, high, pieces, n);
}

void mark_changed_display_blocks_z(WorkModel* model, int32_t low_x, int32_t high_x, int32_t low_y,
                                   int32_t high_y, const double* pieces, int32_t n) {
  const int32_t low[3] = {low_x, low_y, 0}, high[3] = {high_x, high_y, 0};
  mark_removed_pieces_blocks(*model, model->changed_blocks.get(), 2, low, high, pieces, n);
}
