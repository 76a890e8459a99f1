// The parts of the tool side view besides the outline chain: the imported
// DXF profile, the holder steps, the gauge mark and the three numbers, with
// the pixel frame they share. Owns no state.
#pragma once

#include <cstdint>

#include "ui/tool_profile_drawing.h"

// The origin (the tip on the axis) and the scale of one drawing.
struct ProfileFrame {
  PixelPoint origin;
  double scale = 0.0;
};

// A point (r, z) of the tool in pixels: origin.x + n(r), origin.y - n(z).
inline int32_t frame_x(const ProfileFrame& f, double r) {
  return r < 0.0 ? f.origin.x - scale_to_pixels(-r, f.scale) : f.origin.x + scale_to_pixels(r, f.scale);
}
inline int32_t frame_y(const ProfileFrame& f, double z) { return f.origin.y - scale_to_pixels(z, f.scale); }

// The nine inner chord points of an arc segment (kinds 2 and 3) in tool
// coordinates: angles start + j x sweep / 10, j = 1 to 9, with the sweep
// turned the segment's way round.
void profile_arc_chord_points(const ToolProfileSegment& segment, double points[9][2]);

// The profile segments of a shape 990 tool, right and then mirrored left.
void draw_imported_profile(const ToolShape& shape, const ProfileFrame& frame, DrawOps* ops);

// The holder steps as filled polygons (nothing without a defined holder).
void draw_holder_steps(const ToolProfileInput& in, const ProfileFrame& frame, DrawOps* ops);

// The X of the gauge point in the pen's colour, unless the base point is
// the arbor top with a positive tool holder offset.
void draw_gauge_mark(const ToolProfileInput& in, const ProfileFrame& frame, DrawOps* ops);

// The diameter (yellow), the top height (magenta) and the pot number (cyan,
// not while a temporary tool is shown).
void draw_profile_texts(const ToolProfileInput& in, DrawOps* ops);

// The top of the tool: the holder's last step top, else the length, else
// six times the outer radius.
double tool_top_height(const ToolProfileInput& in);
