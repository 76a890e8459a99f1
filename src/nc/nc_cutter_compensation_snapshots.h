// The element snapshots of cutter radius compensation: the current element
// as programmed and offset (A, B), the previous one (C, C-offset), the
// scratch offset (D) and the outside-corner flag, with the moves between
// them and the move. This file owns `g_lookahead_snapshots`; only the one
// driver of the interpreter touches it, through the functions below.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

// A copy of the move variables of `NcMove` for one element.
struct ElementSnapshot {
  int32_t motion_type = kMotionRapid;
  double start[kAxisCount] = {};
  double end[kAxisCount] = {};
  double arc_centre[3] = {};
  double start_radius = 0.0;
  double end_radius = 0.0;
  double start_unit_vector[3] = {};
  double end_unit_vector[3] = {};
  double arc_axis[3] = {};
  double arc_binormal[3] = {};
  double helix_height = 0.0;
  double sweep = 0.0;
  double arc_length = 0.0;
  double feed = 0.0;
  double tool_vector_start[3] = {};  // the taper vectors (TYPE WIRE)
  double tool_vector_end[3] = {};
  double tool_vector_delta[3] = {};
  double wire_taper_angle = 0.0;  // radians
  int32_t cutting_state = 1;      // the CUT flag
  int32_t line_number = 0;        // the block's line (main or sub-program level)
};

struct LookaheadSnapshots {
  ElementSnapshot current;                // A
  ElementSnapshot current_offset;         // B
  ElementSnapshot previous;               // C
  ElementSnapshot previous_offset;        // C-offset
  ElementSnapshot offset_result;          // D
  int32_t outside_corner = 0;             // 1: the corner from C to A is outside
};

extern LookaheadSnapshots g_lookahead_snapshots;

// Puts every snapshot back to its start value (no element before the first
// block of a run). Every interpreter reset calls it. Never fails.
void clear_lookahead_snapshots();

// The line number of the block being read: the main line counter, or inside
// a sub-program the current level's line counter.
int32_t compensation_line_number();

// The snapshot of the current `g_nc_move` (with the modal CUT flag, the taper
// angle and the current line number). Never fails.
ElementSnapshot snapshot_of_current_move();

// Shifts A into C and B into C-offset, copies the current move (with the
// current line number) into A and D into B. Never fails.
void save_block_state();

// Sets the move from A (the modal CUT flag too). Never fails.
void restore_saved_block_state();

// Sets the move from A with B's offset points, radii, unit vectors, sweep,
// arc length and feed. Never fails.
void restore_previous_block_state();

// Sets the move from C with C-offset's offset points, radii, unit vectors,
// sweep, arc length and feed. Never fails.
void restore_block_state_before_offset();
