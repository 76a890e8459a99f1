// BasicModelGridOffsets: where the work's grid lies within the basic model's
// grid. This file owns `g_basic_model_grid_offsets`; the basic-model loader
// writes it whenever it loads a basic model, difference painting reads it.
#pragma once

#include <cstdint>

// line[axis] (0 X, 1 Y, 2 Z) is the index, in the basic model's grid, of the
// work's grid line 0 of that axis: the work's line i is the basic model's
// line i + line[axis].
struct BasicModelGridOffsets {
  int32_t line[3] = {0, 0, 0};
};

extern BasicModelGridOffsets g_basic_model_grid_offsets;
