// The positions that the interpreter's consumers keep and the interpreter
// reads or resets: the machine position at the start of the move (the angle
// solver's reference and the base of the positions when tool centre point
// control ends), the previous program position of the simulation, and the
// check-run mark. This file owns `g_nc_consumer_positions`; the consumer
// driving the interpreter writes it, the interpreter reset sets it.
//
// Threads: written and read by the one driver of the interpreter only.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

struct NcConsumerPositions {
  double move_start_machine[kAxisCount] = {};
  double previous_program[kAxisCount] = {};
  int32_t check_run = 0;  // 1 while the NC check run drives the interpreter
};

extern NcConsumerPositions g_nc_consumer_positions;
