// Building the tool solid: the radius-height profile of the current tool
// from its tip to the top of its holder (the built-in shapes from their
// derived geometry, a DXF profile tool from its segments), the rings of 36
// points turned by the spindle tilt, the boxes of tool and holder, the top
// height and the gauge length. Stateless: the solid is `g_tool_solid_mesh`
// (tool_solid_mesh.h), which only these functions fill.
//
// Threads: a build runs under `g_current_tool_mutex` (current_tool.h).
#pragma once

#include <cstdint>

// Makes the three ring tables of the solid (49 x 36 x 3 doubles each) unless
// they exist; called by the tool table reader after each read.
// Returns 1; -1 when memory runs out (the tables are left empty).
int allocate_tool_mesh_tables();

// Releases the three ring tables. Never fails.
void free_tool_mesh_tables();

// Fills the solid from the current tool and its geometry with the work
// pitch: profile, counts, rings (turned by the machine's angle head), the
// boxes of the tool (rings 0 to tool_count inclusive, but never past the
// last ring) and of the holder (with their corners; the holder's only when
// there is a holder ring), top height and gauge length (tool holder offset
// plus top height); marks the head display lists.
// Returns 1; 0 when the current tool is not defined (gauge length 0, the
// rest left); -1 when the ring tables are not allocated (nothing changed).
int build_tool_solid_model();

// The profile of a DXF profile tool (shape 990) from the current tool's
// segments: point 0 at the tip, each line's end point, ten points per arc,
// and the three counts. A profile that would need more than 49 points is
// reduced: first every arc gets fewer inner points (the same number each,
// 8 down to 0); when even the end points alone are too many, the points
// beyond the 48th are dropped except the very last, which becomes point 48,
// so that the top height stays the profile's. Returns the point count.
int build_imported_tool_profile();
