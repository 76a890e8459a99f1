// The motion sequencer: the one entry through which a consumer obtains the
// next elementary move of the NC program, serving the move queues before it
// reads another line, the reference returns in two legs, the start and end
// character, and the seams of compensation, canned cycles and the rapid
// profile. This file owns the corner flag of the served move; the run
// status, the queues and the reference state have their own owners.
//
// A consumer's pass: reset_interpreter_state; with "RUN TYPE" MEMORY
// load_nc_program_text; open the main source; call next_nc_motion until the
// end state is 2 or an NC error is set, reading `NcMove` after each call and
// finishing it with finish_block_position; when the end is reached without
// the start code, NC error 3; close the source.
#pragma once

#include <cstdint>

// Fills `g_nc_move` with the next move, or leaves move-valid 0 (no move this
// call; the end state may still be below 2: call again). In this order: the
// tool-change route; the per-call values cleared; the rapid-split, point,
// tool-vector and cycle queues; the second leg of a reference return; the
// completion of the end (state 1 to 2); otherwise the next line is read:
// start and end lines, then the block is scanned and its first move served
// (a split rapid, a reference return's first leg, a cycle's first row). The
// consumer reads the NC error, the end state, move-valid, the motion type
// and the points after the call. Never fails: NC errors are recorded in the
// run status and the sequencer goes on returning what it has.
void next_nc_motion();

// Reads and scans lines until a block moves (its end differs from its start
// in X, Y or Z, or its motion type is an arc or a point list). Returns 1
// when such a block was scanned, 0 when no line could be read.
int32_t step_to_next_moving_block();

// 1 when the move served last came from the cycle and corner queue while
// compensation was on (its faces take the negated block id).
int32_t nc_corner_move_flag();
