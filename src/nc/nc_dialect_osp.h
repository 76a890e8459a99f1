// The OSP statements: CALL O (sub-program call), CALL OO88 (a work
// coordinate system turned through the rotary table), and the B angle of a
// G127 block. Stateless; they write the work offset table, the program
// origin (through the origin operations), the coordinate rotations and the
// call stack (through its owner's functions).
#pragma once

#include <cstdint>

// CALL (position on the C), then blanks: OO88 runs parse_call_oo88 on the
// rest of the line; O calls the sub-program (by its O number with "RUN
// TYPE" MEMORY, else the file named by the rest of the line) and ends the
// scan. Returns 1 when taken, 0 otherwise (nothing changed).
int32_t scan_osp_call_statement(const char* line, int32_t* position);

// The parameters of CALL OO88 from `position`: PA, PB, PC rotation angles
// of the rotary letters, PCA, PCB, PCC increments, PH the source work
// coordinate system, PP the target (both default to the system in use; a
// number outside 0 to 200 is ignored), PX, PY, PZ a shift. The target entry
// becomes the source's X, Y, Z plus the shift turned back through the
// rotary table at those angles, with the source's rotary values; the target
// becomes the system in use and the origin (the common offset not added),
// the tool keeping its machine position. Never fails.
void parse_call_oo88(const char* line, int32_t position);

// B in a G127 block (position after the B): the angle, as written, of the
// rotation being defined. Returns 1 (the word is read also when no rotation
// is being defined; it then changes nothing).
int32_t scan_osp_rotation_angle(const char* line, int32_t* position);
