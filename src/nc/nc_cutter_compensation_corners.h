// The corners of cutter radius compensation between the previous offset
// element and the next: the inside-corner intersection, the tangent points
// or G39 arc of an outside corner, and the connecting move with the
// radius-offset alarm where they cannot be joined. Stateless; the rows go to
// the cycle and corner queue, the elements are the snapshots.
#pragma once

#include <cstdint>

#include "nc/nc_cutter_compensation_intersections.h"

// An outside corner from `from` (the previous offset end) to `to` (the next
// offset start) about `centre` (the programmed corner point) at `radius`
// (not negative), turning clockwise (direction 2) or counter-clockwise (3).
struct TangentCorner {
  int32_t direction = 2;
  double from[3] = {};
  double to[3] = {};
  double centre[3] = {};
  double radius = 0.0;
};

// Appends linear corner rows to the cycle and corner queue that take the
// tool round the outside corner `corner` in the plane `axes`: `to` alone when
// the ends nearly coincide or the turn is none, one point where the two end
// tangents meet for a turn up to 90 degrees, two points one radius along
// them for a larger turn, then `to`.
// Returns the rows appended, or -1 when the queue filled up (the rows before
// stay queued).
int32_t append_arc_tangent_points(const TangentCorner& corner, const PlaneAxes& axes);

// Joins the previous offset element (C-offset, already set as `g_nc_move`
// for return) to the next one (B), by the corner side of the programmed
// elements (C and A): an inside corner trims both to their crossing (the
// move's end and B's start; of two crossings, the one nearest the end of
// the previous element), or else queues a straight row to B's start and,
// for a mismatch above 0.01 with "CHECK RADIUS OFFSET" on outside the NC
// check run, writes the radius-offset alarm; an outside corner queues the G39
// arc (clearing the request) or the tangent points, whose rows take
// `queued_depth` on the normal axis when `depth_queued` is set. A pending G39
// request is cleared at every corner. Never fails: a full queue drops rows.
void join_offset_elements(int32_t depth_queued, double queued_depth);
