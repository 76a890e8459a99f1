// The display-block partition record: how a model's cells are divided into at
// most 999 boxes of whole cells, and which blocks every grid line belongs to.
// Part of the WorkModel record; filled by display_blocks.cpp.
#pragma once

#include <cstdint>

#include "work_model/work_arrays.h"

constexpr int32_t kMaxDisplayBlocks = 999;
// Block states kept per history level (the first `block_total` are in use).
constexpr int32_t kBlockStatesPerLevel = 1000;

struct DisplayBlockGrid {
  int32_t block_total = 0;
  int32_t blocks[3] = {0, 0, 0};  // per axis X, Y, Z
  int32_t last_block[3] = {0, 0, 0};
  int32_t block_size[3] = {0, 0, 0};
  int32_t last_block_size[3] = {0, 0, 0};
  // Per grid line of the axis: the lower and the higher block it belongs to.
  WorkArray<int32_t> line_low_x, line_high_x;
  WorkArray<int32_t> line_low_y, line_high_y;
  WorkArray<int32_t> line_low_z, line_high_z;
};
