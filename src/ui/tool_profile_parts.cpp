// The imported profile, holder steps, gauge mark and numbers of the tool
// side view.
#include "ui/tool_profile_parts.h"

#include <algorithm>
#include <cmath>

#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "platform/printf_numbers.h"

namespace {

constexpr double kDegrees = 0.0174532925199433;

// Keeps a step count within 0 to kMaxArborSteps before it is used as an index into the step
// arrays.
int clamped_steps(const ArborRecord& a) { return std::clamp(a.count, 0, kMaxArborSteps); }

}  // namespace

void profile_arc_chord_points(const ToolProfileSegment& seg, double points[9][2]) {
  double sweep = seg.end_angle - seg.start_angle;
  // Turns the difference of the angles the segment's way round: clockwise from 10 to 350 degrees
  // is 340 - 360 = -20, counter-clockwise from 350 to 10 is -340 + 360 = 20.
  if (seg.kind == kProfileClockwiseArc && seg.end_angle > seg.start_angle) sweep -= 360.0;
  if (seg.kind == kProfileCounterClockwiseArc && seg.end_angle < seg.start_angle) sweep += 360.0;
  for (int j = 1; j <= 9; j++) {
    double t = (seg.start_angle + j * sweep / 10.0) * kDegrees;
    points[j - 1][0] = seg.centre_x + seg.radius * std::cos(t);
    points[j - 1][1] = seg.centre_y + seg.radius * std::sin(t);
  }
}

void draw_imported_profile(const ToolShape& shape, const ProfileFrame& f, DrawOps* ops) {
  // The stored count is limited to the array's size, so a larger count cannot read past the
  // segments.
  const int n = std::min<int>(shape.segment_count, static_cast<int>(shape.profile.size()));
  if (n <= 0) return;
  for (int side = 1; side >= -1; side -= 2) {
    // The pen is set again for each side, because the first pass may have ended in a shank or
    // holder colour.
    add_pen(ops, kWhitePen, 0);
    add_move(ops, frame_x(f, side * shape.profile[0].start_x), frame_y(f, shape.profile[0].start_y));
    for (int i = 0; i < n; i++) {
      const ToolProfileSegment& seg = shape.profile[i];
      if (i == shape.parts.first_shank) add_pen(ops, kGreyPen, 0);
      if (i == shape.parts.first_holder) {
        add_pen(ops, kLightGreyPen, 0);
        // Draws the holder's lower edge from the axis outwards. It ends at the segment's start, so
        // the segment itself joins on without another move.
        add_move(ops, f.origin.x, frame_y(f, seg.start_y));
        add_line(ops, frame_x(f, side * seg.start_x), frame_y(f, seg.start_y));
      }
      if (seg.kind == kProfileClockwiseArc || seg.kind == kProfileCounterClockwiseArc) {
        double pts[9][2];
        profile_arc_chord_points(seg, pts);
        for (const auto& p : pts) add_line(ops, frame_x(f, side * p[0]), frame_y(f, p[1]));
      }
      // Closes an arc with its tenth chord, or draws a straight segment whole, at the stored end
      // point so that rounding in the arc cannot open a gap.
      add_line(ops, frame_x(f, side * seg.end_x), frame_y(f, seg.end_y));
    }
  }
}

void draw_holder_steps(const ToolProfileInput& in, const ProfileFrame& f, DrawOps* ops) {
  if (in.arbor == nullptr || !in.arbor->defined) return;
  const ArborRecord& a = *in.arbor;
  const CurrentToolGeometry& g = *in.geometry;
  const int count = clamped_steps(a);
  const double ht = in.length != nullptr ? in.length->length : 0.0;
  add_pen(ops, kLightGreyPen, 0);
  for (int i = 0; i < count; i++) {
    // The first step stands on the tool's length, each further one on the top of the step below.
    double zb = i == 0 ? ht : g.step_top_heights[i - 1];
    double zt = g.step_top_heights[i];
    double wt = a.diameter[i] / 2.0, wb = wt;
    if (a.kind == kArborCones) {
      if (i > 0) {
        // A cone starts as wide as the step below it. The first one takes the tool's width: the
        // cutting part for a plain length, otherwise the shank.
        wb = a.diameter[i - 1] / 2.0;
      } else {
        bool plain = in.length != nullptr && in.length->kind == kLengthPlain;
        wb = plain ? g.cutting_top_radius : (in.length != nullptr ? in.length->shank_diameter / 2.0 : 0.0);
      }
    }
    // With diameters 40 and 50 and the flag set, the step is 20 wide at the bottom and 25 at the
    // top, measured from the axis.
    if (a.kind == kArborFlagged && a.flag[i] != 0 && a.diameter[i + 1] > 0.0f) wt = a.diameter[i + 1] / 2.0;
    DrawOp op;
    op.kind = kDrawPolygon;
    op.colour = kLightGreyPen;
    op.fill = kGreyBrush;
    op.polygon = {{frame_x(f, -wb), frame_y(f, zb)}, {frame_x(f, wb), frame_y(f, zb)},
                  {frame_x(f, wt), frame_y(f, zt)}, {frame_x(f, -wt), frame_y(f, zt)}};
    ops->push_back(std::move(op));
  }
  // An unflagged last step with a further diameter gets a flat shoulder at its top, from its own
  // radius to that one. This reads one entry past the last step, so the diameter array must be
  // longer than the step count.
  if (a.kind == kArborFlagged && count > 0 && a.flag[count - 1] == 0 && a.diameter[count] > 0.0f) {
    double z = g.step_top_heights[count - 1], w = a.diameter[count - 1] / 2.0, wf = a.diameter[count] / 2.0;
    add_move(ops, frame_x(f, w), frame_y(f, z));
    add_line(ops, frame_x(f, wf), frame_y(f, z));
    add_move(ops, frame_x(f, -w), frame_y(f, z));
    add_line(ops, frame_x(f, -wf), frame_y(f, z));
  }
}

void draw_gauge_mark(const ToolProfileInput& in, const ProfileFrame& f, DrawOps* ops) {
  if (g_define_settings.tool_base_point == kToolBasePointArborTop && g_machine_definition.tool_holder_offset > 0.0) {
    return;
  }
  const int pen = std::clamp(in.pen, 0, 15);
  // Pen 0 takes the work colour; pens 1 to 15 take consecutive entries from kColourPen1, so pen 3
  // is kColourPen1 + 2.
  const uint32_t colour = g_colour_table.colours[pen == 0 ? kColourWork : kColourPen1 + pen - 1];
  // A positive shift raises the mark. The cast drops the fraction without the 0.5 that frame_y
  // adds: shift 2.5 at scale 3 gives 7 pixels.
  const int32_t x = f.origin.x, y = f.origin.y - static_cast<int32_t>(in.shift * f.scale);
  add_pixel(ops, x, y, colour);
  for (int d = 1; d <= 2; d++) {
    add_pixel(ops, x - d, y - d, colour);
    add_pixel(ops, x + d, y - d, colour);
    add_pixel(ops, x - d, y + d, colour);
    add_pixel(ops, x + d, y + d, colour);
  }
}

double tool_top_height(const ToolProfileInput& in) {
  const CurrentToolGeometry& g = *in.geometry;
  // The count test keeps the index below from becoming -1 for a holder without steps, which falls
  // through to the length.
  if (in.arbor != nullptr && in.arbor->defined && in.arbor->count > 0) {
    return g.step_top_heights[clamped_steps(*in.arbor) - 1];
  }
  if (in.length != nullptr && in.length->kind > kLengthNone) return in.length->length;
  return 6.0 * g.cutting_top_radius;
}

void draw_profile_texts(const ToolProfileInput& in, DrawOps* ops) {
  const PixelRect& r = in.rect;
  const ToolShape& s = *in.shape;
  // For the taper ball the first number is the corner radius, not the diameter.
  double d = s.code == kShapeTaperBall ? s.corner_radius : s.diameter;
  add_text(ops, r, format_printf_numbers("%5.2f", {d}), make_colour(255, 255, 0), kTextCentreTop);
  // Widened by 10 pixels on both sides, so the centre stays under the first number, and moved down
  // 11 pixels.
  PixelRect lower{r.left - 10, r.top + 11, r.right + 10, r.bottom + 11};
  add_text(ops, lower, format_printf_numbers("%5.2f", {tool_top_height(in)}), make_colour(255, 0, 255),
           kTextCentreTop);
  if (!in.hide_pot_number) {
    PixelRect cell{r.right - 21, r.bottom - 11, r.right, r.bottom};
    add_text(ops, cell, format_printf_numbers("%02d", {static_cast<double>(in.pot)}), make_colour(0, 255, 255),
             kTextRight);
  }
}
