// The display-block partition of a model's cells, the per-block changed flags
// and drawing states, and the marking of the blocks that a cut touched.
#pragma once

#include <cstdint>

struct WorkModel;

// Partitions the cells into at most 999 blocks, growing the block sizes from
// the start sizes until the total fits, then allocates `changed_blocks` (all
// 0), `block_states` (max(1, level_count) rows of 1000, all 0) and the six
// grid-line block arrays and fills them. Needs nx, ny, nz (at least 2 each),
// last_line and level_count.
// Returns 1, or kAllocBlockTables when a table cannot be had (then none of
// them stays allocated).
int partition_work_blocks(WorkModel* model, int32_t start_x, int32_t start_y, int32_t start_z);

// Releases the tables made by partition_work_blocks.
void free_display_blocks(WorkModel* model);

// Sets the changed flag of every block touched by the removed pieces of one
// dexel: `pieces` holds n values (pairs of start and end along the dexel's
// axis, ascending); the block range along that axis runs from the block of
// the first value's grid line to that of the last value's. The other two
// ranges are the low and high block indices of the dexel's two grid lines.
// _x: a dexel of the X family (ranges in Y and Z), _y: Y family (Z and X),
// _z: Z family (X and Y). n below 2 marks nothing.
void mark_changed_display_blocks_x(WorkModel* model, int32_t low_y, int32_t high_y, int32_t low_z,
                                   int32_t high_z, const double* pieces, int32_t n);
void mark_changed_display_blocks_y(WorkModel* model, int32_t low_z, int32_t high_z, int32_t low_x,
                                   int32_t high_x, const double* pieces, int32_t n);
void mark_changed_display_blocks_z(WorkModel* model, int32_t low_x, int32_t high_x, int32_t low_y,
                                   int32_t high_y, const double* pieces, int32_t n);

// The marking of the three functions above into `flags` (one byte per block,
// indexed as the model's changed flags) instead of the model's own flags:
// `low` and `high` hold, by axis number, the block ranges of the dexel's two
// grid lines (the entry of `dexel_axis` is not read). Lets each cutting
// thread collect its marks apart. n below 2 marks nothing.
void mark_removed_pieces_blocks(const WorkModel& model, uint8_t* flags, int dexel_axis, const int32_t* low,
                                const int32_t* high, const double* pieces, int32_t n);

// Sets the model's changed flag of every block whose byte in `flags` is set,
// and clears `flags` (the model's block_total bytes). Never fails.
void merge_changed_display_blocks(WorkModel* model, uint8_t* flags);
