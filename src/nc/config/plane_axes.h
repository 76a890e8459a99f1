// The plane axes of the interpreter: the axis mapping that the controller's
// letters give (which program plane lies in which machine plane, and the
// machine plane that carries the program's X and Y), and the machine plane
// and axes of the programmed plane. Stateless; the results are fields of
// `g_nc_modal_state`.
#pragma once

// From the block scanner's letters of internal axes 0, 1 and 2, the "CHAR(X)"
// to "CHAR(Z)" letters and the reversed flags of "X-CODE" to "Z-CODE" of the
// controller settings, sets the G17, G18 and G19 mapping codes (the signed
// program plane lying in the machine planes XY, ZX and YZ), and, when one of
// the three machine planes carries the program's X and Y letters, the machine
// axis triple and the default length axis (else both keep their values).
// Reads and writes nothing else. Never fails.
void derive_plane_axis_mapping();

// Takes the programmed plane 17, 18 or 19 from the plane code (a negative
// code counts as its absolute value; any other value as 17) and sets the plane
// code to the machine plane that the mapping puts it in, signed by the
// mapping, with that plane's first, second and normal axis: XY (0, 1, 2), ZX
// (2, 0, 1) or YZ (1, 2, 0). Never fails.
void update_plane_axes();
