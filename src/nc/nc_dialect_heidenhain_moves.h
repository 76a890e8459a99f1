// The HEIDENHAIN path words: the statements L, LP, CC, C and CP, the polar
// words PA and PR with their incremental forms, the incremental axis words
// IX, IY, IZ, the direction DR+ and DR-, the radius words RL, RR, R0 and R,
// and FMAX. Stateless; the words write the modal state and the move.
//
// Every function takes the NC `line` and *position as the block scanner
// offers it (on the statement's first letter for the statements, after the
// word's letter for the others). It returns 1 when it took the word (and
// moved *position past it), 0 when the text is not its word (nothing
// changed).
#pragma once

#include <cstdint>

// L (straight line; M91 or M92 later in the line makes it a
// machine-coordinate block), LP (polar line), CC (circle centre), C
// followed by a blank, a tab, X, Y or Z (circle) and CP (polar circle).
int32_t scan_heidenhain_path_statement(const char* line, int32_t* position);

// PA and PR after LP or CP (position after the P).
int32_t scan_heidenhain_polar_word(const char* line, int32_t* position);

// IPA and IPR after LP or CP, IX, IY and IZ (position after the I): the
// end of the axis is the previous end plus the coordinate (also the last
// commanded value). The polar words set move valid.
int32_t scan_heidenhain_incremental_word(const char* line, int32_t* position);

// DR+ and DR- in a block whose motion type is 2 (position after the D).
int32_t scan_heidenhain_direction_word(const char* line, int32_t* position);

// RL, RR, R0, and any other R (the arc radius in an arc block, else read
// and ignored); always taken (position after the R).
int32_t scan_heidenhain_radius_word(const char* line, int32_t* position);

// FMAX and F MAX: motion type 0 (position after the F).
int32_t scan_heidenhain_feed_word(const char* line, int32_t* position);
