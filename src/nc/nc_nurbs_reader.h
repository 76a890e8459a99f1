// The point list reader of G6.2 and G132 blocks: one control point, weight
// and knot per line, then lines of knots only, read into the current NURBS
// curve. Stateless; it writes `g_nurbs_buffers`, `g_nc_move` and the run
// status (lines read, NC error).
#pragma once

#include <cstdint>

#include "nc/nc_run_status.h"  // kNcErrorNurbsCapacity

// Reads the curve that starts at `*position` of `line` (the current NC line,
// after the G code) and continues over the following lines, read with
// read_nc_line, until it is complete or no line is left. `knot_letter` is
// 'K' for G6.2 and 'Q' for G132. Per line: the knot letter gives the row's
// knot, the controller's X, Y and Z letters a control point coordinate (as
// a coordinate word: reversed by X-CODE and its kin, added to the last
// commanded position under G91, scaled), R the weight; on the first line P
// the order and F the feed. A missing coordinate repeats the previous row's
// (the current position on the first), a missing weight is 1, a missing
// knot repeats the previous one (0 on the first). The first line without
// coordinates and weight ends the points; the curve is complete when point
// count + order knots are read.
// Leaves move-valid 1, the feed, and the end of `g_nc_move` at the last
// control point; the start stays the curve's start. *position is left at
// the end of the first line.
// Failures: a curve beyond the capacities records kNcErrorNurbsCapacity and
// stops reading at the offending line; the curve is then left empty (no
// points, no knots) and the move's end unchanged. The NC error already
// recorded by read_nc_line (character check) stops the reading likewise.
void read_nc_point_list(const char* line, int32_t* position, char knot_letter);
