// The HEIDENHAIN cycle statements: CYCL DEF (datum shift 7, datum setting
// 247, the drilling cycles 200 to 209), CYCL CALL and M99, the Q parameter
// assignments and the cycle's Q and numbered P words. Stateless; they write
// the canned-cycle words and the Q table of the modal state, the work
// offset table and the program origin.
//
// Each scan function takes the NC `line` and *position as the block scanner
// offers it and returns 1 when it took the word (and moved *position past
// it), 0 when the text is not its word (nothing changed).
#pragma once

#include <cstdint>

// CYCL DEF and CYCL CALL (position on the C). CYCL DEF skips the rest of
// the line.
int32_t scan_heidenhain_cycle_statement(const char* line, int32_t* position);

// The text after CYCL DEF and its blanks, from `position`: 7.0 nothing; 7.1
// # n selects datum n (0 to 200; others ignored) as the work coordinate
// system with the origin entry 0 + entry n; 7.1, 7.2, 7.3 with a coordinate
// v shift X, Y or Z: entry 1's axis becomes v and the origin's axis entry
// 0's + v; 247 with Q339 = n on the line selects datum n as 7.1 # n; 200 to
// 209 become the cycle number; anything else does nothing. The tool keeps
// its machine position when the origin changes. Never fails.
void parse_cycl_def(const char* line, int32_t position);

// The cycle call of CYCL CALL and M99: the cycle code becomes the cycle
// number, repeat count 1, cycle request set, M code 0, the initial level
// the start's normal-axis coordinate, the feed the numbered P feed. Never
// fails.
void call_heidenhain_cycle();

// Q (position after the Q): "n=value" while the cycle number is 200 or more
// and no cycle is active sets Q parameter n (n above 999 is read and not
// stored; Q202, Q206, Q211 also set the numbered P value 3, the P feed and
// the dwell value). While a cycle is active the absolute value of the word
// is the peck depth. Otherwise 0: the scanner reads the peck depth.
int32_t scan_heidenhain_q_word(const char* line, int32_t* position);

// P1 to P5, also written P01 to P05 (position after the P): the numbered P
// values by the cycle number (73 and 83 have their own order). PA and PR of
// a polar block and PLANE are taken as their own words (the scanner offers
// every P here once a cycle number is set). Any other P gives 0.
int32_t scan_heidenhain_numbered_p_word(const char* line, int32_t* position);
