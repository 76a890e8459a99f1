// The SIEMENS words: TRAORI and TRAFOOF, T="name" and T=n, the orientation
// words A2= to C5=, ORIEULER, ORIRPY and ORIRPY2, SUPA. Stateless; they
// write the modal state.
//
// Each function takes the NC `line` and *position as the block scanner
// offers it and returns 1 when it took the word (and moved *position past
// it), 0 when the text is not its word (nothing changed).
#pragma once

#include <cstdint>

// TRAORI, TRAFOOF and T= (position after the T). T= takes the pot of the
// quoted tool name (0 when no pot has it) or the number, selects it as a T
// word does and ends the scan.
int32_t scan_siemens_tool_word(const char* line, int32_t* position);

// A2=, B2=, C2= (orientation angles), A3=, B3=, C3= (orientation vector),
// A4= to C5= (read and not used); position on the letter.
int32_t scan_siemens_orientation_statement(const char* line, int32_t* position);

// ORIEULER, ORIRPY, ORIRPY2: the angle convention 0, 1, 2 (position after
// the O).
int32_t scan_siemens_angle_convention(const char* line, int32_t* position);

// SUPA: a machine-coordinate block, block code 53 (position after the S).
int32_t scan_siemens_supa(const char* line, int32_t* position);
