// The machine position update: from the program position to the machine axes
// and the tool pose (or, for moves given in machine coordinates, from the
// machine position back to the program position), case by case: reference
// point move, tool centre point control, machine-coordinate block, tilted
// plane, polar and cylindrical interpolation, plain. With its two twins for
// the path display and the inverse of the tool centre point case. Stateless:
// it writes the position records (positions.h) and, in the two
// machine-coordinate cases, the ends of the interpreter's current move.
//
// Lengths: G the tool solid's gauge length, S the current tool's length
// shift, L the tool length compensation in effect (0 while it is off), d0 the
// spindle direction, O the program origin, P the program position.
//
// Tool centre point control: the programmed point is where the tool tip goes.
// The tip reaches it exactly when the compensation L equals the tool's length
// shift S (in particular with neither), on every machine kind and at every
// angle, as in plain operation; otherwise it lies (L - S) along the tool axis
// from it. On HEAD and MIX machines the gauge length enters along the tool
// axis, so that the pose always equals forward_kinematics of the machine axes.
#pragma once

// Brings the machine position and the tool pose up to date with the program
// position (the first matching case wins):
// 1. reference state 2 (host record): the caller has set the machine
//    position; the pose follows from it, P = M - O, and the ends of the
//    interpreter's move take P less the length compensation and G - S;
// 2. tool centre point control: P is the tip;
// 3. machine-coordinate block (G53, M91, M92, SUPA, or G53.1): the caller has
//    set the machine position; P and the move's ends follow from it;
// 4. tilted plane: P is a point of the plane; the rotary angles come from the
//    plane (or the solver), or from the program under the rotary override;
// 5. polar, cylindrical or plain: M = P + O (polar: radius and angle;
//    cylindrical: the surface axis over the factor into rotary 2) plus G - S
//    along d0 (along Z without an angle head).
// In every case the pose is what forward_kinematics gives for the resulting
// machine position, and the rotary angle cache is refreshed last.
// Never fails.
void update_machine_position();

// The same case analysis for the path display on explicit records:
// `program` (five axes) in, `machine` (five axes) in and out, the tool `tip`
// and `axis` (three doubles each) out. In the reference and
// machine-coordinate cases `machine` is the caller's and only the pose is
// computed; nothing of the interpreter is written. This variant also stores
// `machine` into the machine position (and refreshes the rotary angle cache)
// in the other cases. Never fails.
void program_point_to_tool_position_store(const double* program, double* machine, double* tip, double* axis);

// The same without storing anything. Never fails.
void program_point_to_tool_position(const double* program, double* machine, double* tip, double* axis);

// The inverse of the tool centre point case: writes into the program position
// the program point whose update puts the tool tip at `tip` with the tool
// axis `axis` at the rotary angles of the current machine position. Never
// fails.
void tool_tip_to_program_position(const double* tip, const double* axis);
