// The HEIDENHAIN tilted working plane and tool centre point words: PLANE
// SPATIAL and PLANE RESET with the steps after the scan, M128 and M129.
// Stateless; they write `g_tilted_plane_state`, the modal state, the move
// and the program origin.
#pragma once

#include <cstdint>

// PLANE (position after the P, "LANE" following): SPATIAL reads SPA, SPB,
// SPC (searched in that order, each after the previous; a missing one reads
// 0) and SEQ +/-, and makes the block a PLANE SPATIAL definition (block code
// 682, tilted kind 5); RESET cancels the tilted plane (block code 69, the
// origin's X, Y, Z entry 0's, spatial angles and rotary values 0, state and
// kind 0). Every PLANE statement ends the scan. Returns 1; 0 when "LANE"
// does not follow (nothing changed).
int32_t scan_heidenhain_plane_statement(const char* line, int32_t* position);

// The steps after the scan of a PLANE SPATIAL block: the plane matrix, the
// rotary end values from the program position, the frames marked, tilted
// state and frame flag 1, length state 1 with the length from the tool base
// point, the axis labels and the status bar during a run. Returns 1.
int32_t finish_heidenhain_plane_spatial();

// M128 (TCP on) and M129 (TCP off) by the block's M code; other codes give
// 0. Returns 1 when it acted.
int32_t apply_heidenhain_tcp_code();
