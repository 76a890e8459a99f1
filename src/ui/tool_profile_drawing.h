// The side view of one tool scaled into a rectangle of the tool display
// panel: the cutting part, neck and shank as one chain of white lines, the
// holder steps as grey polygons, the gauge mark and three numbers, as
// drawing primitives in client pixels. The geometry comes from the caller's
// record of the pot (derived without making the pot current). Owns no state.
#pragma once

#include <cstdint>

#include "machine/current_tool.h"
#include "ui/tool_drawing_ops.h"

// Capacity of a profile point list.
inline constexpr int kMaxProfilePoints = 41;

// Integer points, x right of the tool axis, y up from the tip, in pixels.
struct ProfilePoints {
  int32_t count = 0;
  PixelPoint points[kMaxProfilePoints];
};

// One call's inputs: the rectangle, the pot's own records, its length shift
// and pen, and the geometry derived from them (derive_tool_geometry with
// the pitch 0).
struct ToolProfileInput {
  PixelRect rect;
  int32_t pot = 0;
  const ToolShape* shape = nullptr;
  const ToolLengthRecord* length = nullptr;
  const ArborRecord* arbor = nullptr;
  float shift = 0.0f;
  int32_t pen = 0;
  const CurrentToolGeometry* geometry = nullptr;
  int32_t display_mode = 0;      // the panel's mode 0, 1 or 2
  int32_t hide_pot_number = 0;   // a plug-in temporary tool is shown
};

// Draws the tool of `input` into *ops: nothing for an undefined shape, the
// mesh tool (999) or a tool without width (then only its texts); the chain
// of the profile, the holder, the gauge mark and the texts, clipped to the
// rectangle.
void draw_tool_profile(const ToolProfileInput& input, DrawOps* ops);

// A move to the first point and lines through the others, at
// (origin.x + x, origin.y - y); mirrored: from the last point back to the
// first at (origin.x - x, origin.y - y). Nothing for an empty list.
void draw_profile_points(DrawOps* ops, PixelPoint origin, const ProfilePoints& list);
void draw_profile_mirrored(DrawOps* ops, PixelPoint origin, const ProfilePoints& list);

// The point builders: each coordinate times `scale`, plus 0.5, truncated; a
// point equal to its predecessor is dropped.
// Corner arc of geometry g: type 9 a full circle in 40 steps, type 6 the
// oval tool's arc from asin((r1 - b) / a) to a quarter turn (none when a is
// 0), otherwise from the bottom angle to a quarter turn less the side angle
// in 10 steps (none when the start is not below the end).
void build_corner_arc_points(int type, const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                             ProfilePoints* list);
// The concave corner of a negative R: 11 points of 9 degrees.
void build_negative_corner_points(const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                                  ProfilePoints* list);
// The oval side of an oval tool: 11 points up to asin(r1 / E) when E > D/2,
// else a quarter turn.
void build_oval_side_points(const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                            ProfilePoints* list);
// The upper rounding of a T-slot cutter: 11 points of 9 degrees from
// (D/2, Th - Cu) to (D/2 - Cu, Th).
void build_neck_round_points(const ToolShape& shape, double scale, ProfilePoints* list);

// The rounding of the drawing: q x s + 0.5 truncated.
int32_t scale_to_pixels(double q, double scale);
