// The rotary angles that turn the spindle onto a wanted tool vector: the
// candidates of each axis pairing, plain or with an inclined axis, the choice
// between two solutions relative to the previous angles, and the
// interpreter's variant without a previous position. This file owns
// `g_rotary_solver_memory`; only the solvers here and its reset write it.
//
// The solvers agree with forward_kinematics: the tool axis is RF(RO(e_Z)),
// F the axis applied last (rotary 1 on HEAD machines, rotary 2 on all
// others) and O the other. Every solution they report reproduces the wanted
// vector through kinematics_axis_to_machine.
#pragma once

#include <cstdint>

// The number of valid solutions (0, 1 or 2) of the previous call of
// tool_vector_to_rotary_angles, whoever made it.
struct RotarySolverMemory {
  int32_t solution_count = 0;
};

extern RotarySolverMemory g_rotary_solver_memory;

// Code of the solvers for a machine whose axis pairing has no solution rule:
// both axes turn about the same machine axis, or, with plain axes, the axis
// nearer the spindle (O) turns about Z, so that it cannot move the spindle
// direction (0, 0, 1).
inline constexpr int kRotaryPairingRefused = -1;

// Sets the solver memory back to 0 solutions (with the interpreter reset).
void reset_rotary_solver_memory();

// Writes into `angles` (degrees) the rotary angles that turn (0, 0, 1) onto
// `vector`, chosen relative to `previous` (degrees; the angles at the start of
// the move) within the travel of each axis whose `stroke_on` is set (`range1`,
// `range2` minimum and maximum in degrees). Of two valid solutions the one
// moving the primary axis least wins (then the secondary, then the smaller
// reduced angles). With an inclined axis the work is done by
// tool_vector_to_rotary_angles_inclined. Stores the solution count in
// g_rotary_solver_memory and may write the long rotary move warning.
// Returns the number of valid solutions, 1 or 2; 0 when none is valid or
// kRotaryPairingRefused for a pairing without a rule; in both cases `angles`
// is (0, 0).
int tool_vector_to_rotary_angles(const double* vector, const double* previous, const int32_t* stroke_on,
                                 const double* range1, const double* range2, double* angles);

// The same for a machine whose inner axis is inclined: the vector is
// normalised (a zero vector reuses the last one normalised here), the
// inclined axis' two angles are solved from the component that the plain
// axis keeps, then the plain axis' angle in its plane. Same results.
int tool_vector_to_rotary_angles_inclined(const double* vector, const double* previous, const int32_t* stroke_on,
                                          const double* range1, const double* range2, double* angles);

// The interpreter's variant: no previous position; a vector along the outer
// axis gives the candidates 0 and a half turn; each candidate must pass
// rotary_within_travel (and the rotation-sequence sign with the HEIDENHAIN
// dialect); the one with the smallest |angle 1| + |angle 2| wins.
// Returns 1 with `angles` set (degrees); 0 when no candidate is accepted or
// kRotaryPairingRefused, `angles` then (0, 0). Leaves the solver memory.
int tool_vector_to_rotary_angles_for_interpreter(const double* vector, double* angles);
