// The geometry that follows the word loop of a block: the table work
// offset, the completion of a coordinate rotation entry, the tool vector of
// tool centre point control, the arc with its radius check, polar end
// points, the G10 data, the OSP G16 carry, G92, G52, the tilted planes and
// the zero-feed check. Stateless; the block scanner calls it.
#pragma once

// Runs the post-scan steps of the current block, in this order: table work
// offset (which ends the block), rotation entry, tool vector, HEIDENHAIN
// centre, arc, polar line, HEIDENHAIN line length, G10 data, OSP G16, G92,
// G52, tilted planes, zero-feed check. NC errors 1 (arc radii) and 2 (zero
// feed) are recorded in the run status; the move is still formed. Never
// fails otherwise.
void run_block_geometry();

// Measures the arc of `g_nc_move` whose centre is already set (its normal
// coordinate is made the start's): the start and end radius and unit
// vectors, NC error 1 when the radii differ by "R-TOLERANCE" or more, the
// sweep (2 pi for a full circle) and the arc length. Used for reader
// plug-in arcs and for corner arcs. Never fails otherwise.
void measure_arc_with_centre();

// Completes the rotation entry being defined in a G68 (or OSP G127) block:
// the angle ("ROTATION ANGLE" for 0 about the active plane), the axes of its
// plane kind, the exact sine and cosine, count + 1 and state active; a
// rotation about the active plane replaces one about a fixed plane, and an
// angle of 0 about the active plane removes the rotation. Does nothing when
// two entries exist. Never fails.
void complete_rotation_entry();
