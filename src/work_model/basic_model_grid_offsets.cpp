// The grid offsets of the basic model, kept between a load of the basic
// model and the difference painting that reads them. This file owns them.
#include "work_model/basic_model_grid_offsets.h"

BasicModelGridOffsets g_basic_model_grid_offsets;
