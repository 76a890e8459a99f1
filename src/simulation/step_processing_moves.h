// The geometry of one stepped move: its deltas, rotary factors, length, step
// count and per-step increments (`StepMove`), and the position of step k of
// n. This file owns `g_last_step_move`, the summary of the move the step
// processing handled last; the step processing writes it on the worker
// thread, tests and diagnostics read it between moves.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

// The move as the step loop walks it. Filled by begin_step_move and
// plan_move_steps; read by step_program_position and step_machine_position.
struct StepMove {
  double start[kAxisCount] = {};  // finished start (program coordinates)
  double end[kAxisCount] = {};    // finished end; rotary ends as reached by the route
  double delta[kAxisCount] = {};  // X, Y, Z, rotary 1, rotary 2
  double spindle_start = 0.0;     // spindle-control axis value
  double spindle_delta = 0.0;
  double rotary_factor[2] = {};   // (r0 + r1) x pi / 360 per rotary axis
  double length = 0.0;            // L
  int32_t step_count = 0;         // n, at least 1 once planned
  double step_length = 0.0;       // L / n
  double increment[kAxisCount] = {};  // per-step X, Y, Z (lines), rotary, or the five machine axes
  double angle_step = 0.0;        // arcs: sweep / n, negated for G02
  double helix_step = 0.0;        // arcs: normal-axis delta / n
  double helix_height = 0.0;      // arcs: the helix height in effect
  double spindle_step = 0.0;
  int32_t motion_type = kMotionRapid;
  int32_t arc = 0;                // 1 for motion types 2 and 3
  int32_t rotated_arc = 0;        // 1 while a coordinate rotation is active (point_on_helix)
  int32_t machine_move = 0;       // 1 for G53, G53.1 and reference state 2
  double machine_start[kAxisCount] = {};
  double machine_end[kAxisCount] = {};
  int32_t tool_vector_mode = 0;   // 1: tool centre point mode 2 with a tool vector
  double tool_vector_angle_step = 0.0;
  double move_direction[3] = {};  // unit (dX, dY, dZ) for a line with an X or Y delta
  int32_t rapid_check_armed = 0;
};

// Summary of the last move handed to the step loop.
struct LastStepMove {
  double length = 0.0;
  int32_t step_count = 0;      // n; 0 when the move made no steps
  int32_t steps_done = 0;      // steps that ran (the loop may end early)
  double step_length = 0.0;
};

extern LastStepMove g_last_step_move;

// The change of rotary axis `rotary` (0 or 1) from `start` to `end`:
// rotary_angle_difference when the axis takes the shortest route, else
// end - start. Pure on the controller settings; never fails.
double routed_rotary_delta(int rotary, double start, double end);

// The rotary value `start` + `delta` of rotary axis `rotary` (0 or 1),
// brought into the controller's range window of that axis when the axis
// takes the shortest route and a window is given; else start + delta. Pure
// on the controller settings; never fails.
double routed_rotary_value(int rotary, double start, double delta);

// Fills the deltas of `move` from the finished move: X, Y, Z end minus start,
// each rotary axis by rotary_angle_difference when it takes the shortest
// route, else end minus start, the spindle-control delta, and the rotary
// factors from `radii_before` (the radii at the previous move's start) and
// `radii_now` (at this move's start). Sets the motion type, the arc flags,
// the ends reached by the route and the rapid-check arming. Never fails.
void begin_step_move(StepMove* move, const double* radii_before, const double* radii_now);

// For moves in machine coordinates: replaces the deltas by those of
// `machine_end` - `machine_start` (rotary deltas as begin_step_move makes
// them) and the rotary factors by the radii of these two positions. Sets
// machine_move. Never fails.
void use_machine_coordinate_deltas(StepMove* move, const double* machine_start, const double* machine_end);

// The length L of `move`: lines and rapid moves sqrt(dX^2 + dY^2 + dZ^2 +
// (dA kA)^2 + (dB kB)^2); arcs sqrt(a^2 + h^2) with a the interpreter's arc
// length and h the helix height in effect. Pure; never fails.
double step_move_length(const StepMove& move);

// Sets L, n = move_step_count(L, `move_pitch`), the step length and the
// increments of `move`. Never fails.
void plan_move_steps(StepMove* move, double move_pitch);

// Writes the program position of step `k` (1 to n) of `move` into
// `program` (five axes) and the spindle-control value into `*spindle`: at
// k = n exactly the move's end; before it lines start + k x increment, arcs
// the point at angle k x angle step on the radius interpolated between the
// start and end radii (point_on_helix while a coordinate rotation is
// active), rotary start + k x increment. The rotary values of tool centre
// point mode 2 are left to the caller. Never fails.
void step_program_position(const StepMove& move, int32_t k, double* program, double* spindle);

// The machine position of step `k` of a machine-coordinate move: start + k x
// increments, exactly the end at k = n. Never fails.
void step_machine_position(const StepMove& move, int32_t k, double* machine);
