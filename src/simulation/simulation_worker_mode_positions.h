// The position arithmetic of the worker's mode blocks: the move rebuilt from
// the machine position after a tilted plane or rotation is cancelled, the
// table axes taken out of the program when tool centre point control is
// switched on, the move converted back when polar interpolation is switched
// off, and the rotary override of a tilted frame under HEIDENHAIN.
// Stateless; writes the interpreter's move records, the program position and
// the position update inputs on the worker thread.
#pragma once

// The cancel of a tilted plane or rotation (G69, OSP G126, G255) without an
// active coordinate rotation: P = machine position - program origin on every
// axis; the end loses the tool's gauge length minus its SHIFT along the
// machine's tool direction with an angle head, else along Z. The finished
// move's start and end become P; the move's start and end become P less the
// length offset as the interpreter adds it (with "AUTOMATIC TOOL OFFSET" the
// offset vector's X and Z, otherwise, while a length compensation applies,
// the length on the length axis). The program position becomes P. Never
// fails.
void rebuild_move_after_plane_cancel();

// Tool centre point control switched on: sets the table rotation held while
// it stays on from the program position (start_tool_centre_point_rotation).
// With "TCL COORDINATE" TABLE on a TABLE machine rotary 1 and 2, on a MIX
// machine rotary 2, then restart from 0: in the start and end of the move
// and of the finished move, in the program position and in the last
// commanded values. Nothing else changes. Never fails.
void take_table_axes_out_at_tcp_on();

// Polar interpolation switched off: the move's end turned into radius and
// angle (polar_to_radius_angle) becomes the move's start and end; the
// finished move's start and end and the program position take the same plus
// the automatic tool offset values on X and Z (with "AUTOMATIC TOOL OFFSET"),
// as the interpreter adds them to every finished move. Never fails.
void convert_move_at_polar_off();

// HEIDENHAIN, a tilted frame active (state 1 with the frame flag), a block
// that moves, is not G68.2 and not in machine coordinates: when both machine
// rotary axes stand at the plane's angles (within 1e-9 degrees) and the block
// programs neither rotary axis, clears the tilted-plane rotary override flag
// of the position update; otherwise sets it and gives each rotary axis the
// block does not program the plane's angle minus the origin as the end of the
// move and of the finished move and as its last commanded value. The plane's
// angles are those stored with the plane when it gives them, else the solver's
// for the plane normal from the current machine angles (the current angles
// when there is no solution). Returns 1 when the rule applied, 0 when the
// block is not one it is for (nothing changed).
int apply_heidenhain_plane_rotary_override();
