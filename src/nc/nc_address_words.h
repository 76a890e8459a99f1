// What the block scanner does with every address word other than G: the
// axis words with their incremental, rotary and machine-coordinate forms,
// the arc-centre and vector words I, J, K, and the words R, P, Q, L, K, D, H,
// F, S, T, M, N, O, W and the spindle control word. Stateless; the effects
// are on the interpreter records, the scan state, the offset memories, the
// move queues and the call stack.
//
// Every handler takes the NC `line` (NUL-terminated) and *position on the
// first character after the word's letter, and leaves *position after the
// word's value (a handler that reads with an implicit reader leaves it, and
// the scanner steps over the digits). A word that ends the scan sets the
// scan state's `scan_ended`. No word reports an error: a value that does not
// parse reads 0, and an index outside its table makes the word do nothing.
#pragma once

#include <cstdint>

// X, Y, Z of internal axis `axis` (0 to 2).
void scan_axis_word(const char* line, int32_t* position, int32_t axis);

// The incremental letters INC-X, INC-Y, INC-Z of internal axis `axis`.
void scan_incremental_axis_word(const char* line, int32_t* position, int32_t axis);

// The ROTARY1 (`rotary` 0) and ROTARY2 (`rotary` 1) letters.
void scan_rotary_word(const char* line, int32_t* position, int32_t rotary);

// INC-ROTARY1 and INC-ROTARY2.
void scan_incremental_rotary_word(const char* line, int32_t* position, int32_t rotary);

// The I, J, K letters of internal axis `axis`.
void scan_arc_centre_word(const char* line, int32_t* position, int32_t axis);

// INC-I, INC-J, INC-K of internal axis `axis`.
void scan_incremental_arc_centre_word(const char* line, int32_t* position, int32_t axis);

// K while a canned cycle is active and tool centre point control is off.
void scan_cycle_k_word(const char* line, int32_t* position);

// The spindle control letter.
void scan_spindle_control_word(const char* line, int32_t* position);

// R: the G68 angle (by "UNIT(DEG)"), the G10 value, OSP RTS (a return), the
// arc radius, or the R level of an active cycle.
void scan_r_word(const char* line, int32_t* position);
// P: the G51 factor, OSP G469 P1, MAZAK P1, the G10 number, the G30 point
// (1 to 4), the M98 and M198 calls, or a dwell time. Under product code 0 the
// M98 P call runs the program as often as the block's L word says (none for
// L0, once without L).
void scan_p_word(const char* line, int32_t* position);
// Q: the G68.2 target entry, the taper side and angle under TCP type 2, or
// the peck depth.
void scan_q_word(const char* line, int32_t* position);
// L: the OSP lathe arc radius, the call count of an M98 block under product
// code 0 (read with the P word, nothing here), the G10 L value, or the repeat
// count.
void scan_l_word(const char* line, int32_t* position);
// D: the radius offset number (1000 and more read 0, negative ignored) and
// the signed radius.
void scan_d_word(const char* line, int32_t* position);
// H: the OSP G15 and G16 work coordinate system, or the length offset number
// (1000 and more read 0, negative ignored) and the length.
void scan_h_word(const char* line, int32_t* position);
// F: the feed (from the F table under INDIRECT, AUTO1, AUTO2; a number
// outside the table ignores the word) or the rigid tapping feed.
void scan_f_word(const char* line, int32_t* position);
// S: the spindle speed, or the rigid tapping speed after M29.
void scan_s_word(const char* line, int32_t* position);
// T: the selected tool (the split form also the H number and the length) and
// the first step of a due tool change.
void scan_t_word(const char* line, int32_t* position);
// M: the M code and its effects (spindle, tool change, memory-run end,
// sub-program call and return, the OSP return levels and HEIDENHAIN codes).
void scan_m_word(const char* line, int32_t* position);
// N: the sequence number (OSP NCYL: the no-cycle flag).
void scan_n_word(const char* line, int32_t* position);
// O: the program number (read and not used further).
void scan_o_word(const char* line, int32_t* position);
// W: the table work offset number of G8110.
void scan_w_word(const char* line, int32_t* position);

// The tool length of offset number `h_number` for the length state `state`
// (1 or -1): (H value + H wear) x state, plus the tool holder offset under
// the "ARBOR-TOP" tool base point. 0 for a number outside 0 to 999.
double tool_length_for_state(int32_t h_number, int32_t state);

// The machine-coordinate form of axis `axis` (0 to 4) with machine value
// `value` (G53, HEIDENHAIN M91 and M92, SIEMENS SUPA): sets the
// machine-coordinate target (raised by the tool's gauge length on Z), the
// program position, the end and the last commanded value of the axis.
void apply_machine_coordinate_word(int32_t axis, double value);
