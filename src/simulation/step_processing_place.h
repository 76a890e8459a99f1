// Placing the tool for one step: the inputs of the machine position update
// for a move, the face attributes of a step, the program or machine position
// of the step through the kinematics with the rotary range windows, and the
// stroke check. Stateless; writes the positions, the position update inputs,
// the consumer positions, `g_new_surface_attributes` and the worker state's
// previous program position, over-stroke axis and snapshot flag; and the
// pacing and reports at the end of a move.
#pragma once

#include <cstdint>

struct StepMove;

// Fills the machine position update's inputs for the move that starts at
// `machine_start` (five axes): the reference state of the motion sequencer
// and the rotary angles at the start; also the consumer's move start.
// Never fails.
void begin_move_position_inputs(const double* machine_start);

// The start of every stepped move: the last step record cleared, the rotary
// radii of the current machine position made the move's end radii, the
// position update's inputs filled, and `move` begun from the finished move
// with the radii of the previous move's start. Never fails.
void begin_stepped_move(StepMove* move);

// Sets `g_new_surface_attributes` for a step of a move of `motion_type`:
// the current tool's pen attribute (with the paint bit for a rapid move),
// the block id of the served block, negated for a corner move. Never fails.
void set_step_surface_attributes(int32_t motion_type);

// Makes `program` (five axes) the program position after recording
// `previous` as the previous program position, updates the machine position
// and brings each shortest-route rotary angle with a range window into it.
// Returns 1, or 0 when the stroke check is on and an axis is over its stroke
// (the worker state's over-stroke axis and snapshot flag are then set and
// the snapshot taken).
int place_tool_at_program_position(const double* previous, const double* program);

// The same for a move in machine coordinates: `machine` (five axes) becomes
// the machine position, and the update derives the program position from
// it. Same results.
int place_tool_at_machine_position(const double* previous, const double* machine);

// After the steps of a move that does not end the run: the skip-mode frame
// when `skip_mode_pacing` is not 0, the hold after a logged pause-mode alarm,
// and the interference report when a stop kind is pending. Returns 1 to go
// on, -1 on an abort request.
int finish_move_pacing(int skip_mode_pacing);

// Clears the over-stroke axis and the snapshot flag of the worker state
// before a step is evaluated. Never fails.
void clear_step_results();
