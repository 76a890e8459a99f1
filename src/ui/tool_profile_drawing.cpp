// The side view of one tool: the extent and scale, the outline chain of the
// cutting part, neck and shank (right half up, across, left half down), and
// the calls of the holder, gauge mark and texts.
#include "ui/tool_profile_drawing.h"

#include <algorithm>
#include <cmath>

#include "ui/tool_profile_parts.h"

namespace {

// The chain's pen position in tool coordinates (r, z), drawn through the
// origin and scale of the call.
struct Chain {
  DrawOps* ops;
  ProfileFrame frame;
  // Unrounded pen position in tool units, negative r on the left side. Later steps read it as
  // "from here", for example to draw straight up at the present r.
  double r = 0.0, z = 0.0;

  void move(double rr, double zz) {
    r = rr, z = zz;
    add_move(ops, frame_x(frame, rr), frame_y(frame, zz));
  }
  void line(double rr, double zz) {
    r = rr, z = zz;
    add_line(ops, frame_x(frame, rr), frame_y(frame, zz));
  }
  // Restores the white outline pen after the one grey line, so callers can go on with line()
  // without setting a pen.
  void dotted(double rr, double zz) {
    add_pen(ops, kGreyPen, 1);
    line(rr, zz);
    add_pen(ops, kWhitePen, 0);
  }
  // After a point list: the pen stands at its last (or, mirrored, first) point.
  void points(const ProfilePoints& list, bool mirrored) {
    // An empty list leaves both the drawing and r, z as they were; reading its last point would
    // index -1.
    if (list.count == 0) return;
    if (mirrored) {
      draw_profile_mirrored(ops, frame.origin, list);
      // Dividing by the scale turns pixels back into tool units, so r, z now carry the pixel
      // rounding: at scale 10 a stored x of 12 gives r = -1.2. The scale is above 0 whenever a
      // chain is drawn.
      r = -list.points[0].x / frame.scale, z = list.points[0].y / frame.scale;
    } else {
      draw_profile_points(ops, frame.origin, list);
      r = list.points[list.count - 1].x / frame.scale, z = list.points[list.count - 1].y / frame.scale;
    }
  }
};

// The height of the corner circle at radius `radius`, q limited to at most
// 1 and, when `floor_zero`, at least 0.
double corner_height_at(const CurrentToolGeometry& g, double radius, bool floor_zero) {
  if (g.corner_radius == 0.0) return g.f_centre_height;
  // q is the sine of the angle measured from straight below the circle's centre. With centre
  // radius 3, corner radius 2 and centre height 2, radius 3 gives q = 0 and height 0, radius 5
  // gives q = 1 and height 2.
  double q = std::fmin(1.0, (radius - g.corner_centre_radius) / g.corner_radius);
  if (floor_zero) q = std::fmax(0.0, q);
  return g.f_centre_height - g.corner_radius * std::sqrt(std::fmax(0.0, 1.0 - q * q));
}

// What the right half drew and where, so that draw_left_half can retrace the same pieces in
// reverse order and meet the same heights.
struct ChainMarks {
  bool bottom = false;
  bool corner = false;
  bool side = false;
  double side_r = 0.0, side_z = 0.0;
  double bottom_z = 0.0;     // height of the bottom's end at r1
  double corner_start_z = 0.0;
};

// Goes outwards and upwards: bottom, corner, upper part of a T-slot cutter, then the sloped side.
// The pen is left at the top of the cutting part, where draw_neck_and_shank takes over.
void draw_right_half(const ToolProfileInput& in, Chain* c, ChainMarks* m) {
  const ToolShape& s = *in.shape;
  const CurrentToolGeometry& g = *in.geometry;
  const int code = s.code;
  const double D = s.diameter, R = s.corner_radius, E = s.flat_radius, F = s.corner_height;
  const double r1 = g.flat_edge_radius, r2 = g.corner_side_radius, rf = g.bottom_centre_radius;
  const double scale = c->frame.scale;
  ProfilePoints pts;
  if (code == kShapeRadius) {
    c->move(0.0, F);
  } else if (code == kShapeVertical) {
    // Starts at the inner edge of the ring, not on the axis. The left half stops at the mirrored
    // point, so the middle stays open.
    c->move(r1 - s.ring_width, 0.0);
  } else {
    c->move(0.0, 0.0);
  }
  if (code == kShapeRadius) c->line(E, F);
  if (code == kShapeOval) {
    build_oval_side_points(s, g, scale, &pts);
    c->points(pts, false);
    // Here the oval side stops at r1 and a second arc leads on to r2. Otherwise the oval side is a
    // full quarter and no arc follows.
    if (E > D / 2.0) {
      build_corner_arc_points(6, s, g, scale, &pts);
      c->points(pts, false);
      c->move(r2, g.f_centre_height);
    } else {
      double q = E != 0.0 ? r1 / E : 0.0;
      // Height of the ellipse at r1: with E = 10, F = 5 and r1 = 6, q is 0.6, the root 0.8 and the
      // height 5 - 4 = 1.
      c->move(r1, F - F * std::sqrt(std::fmax(0.0, 1.0 - q * q)));
    }
    m->corner = true;
  } else {
    m->bottom_z = c->z;
    if (r1 > 0.0) {
      m->bottom = true;
      if (rf > 0.0) c->line(rf, 0.0);
      // The bottom is flat out to rf and rises from there by the slope; with rf = 0 it rises
      // straight from the start point.
      c->line(r1, (r1 - rf) * g.bottom_slope);
      m->bottom_z = c->z;
    }
    if (r2 > 0.0 && r1 < r2 && R != 0.0) {
      m->corner = true;
      m->corner_start_z = corner_height_at(g, r1, true);
      if (R > 0.0) {
        build_corner_arc_points(code == kShapeRadius ? 9 : 0, s, g, scale, &pts);
        c->points(pts, false);
      } else {
        // The two heights are compared in pixels, so a step that would not show adds no line.
        if (frame_y(c->frame, m->corner_start_z) != frame_y(c->frame, m->bottom_z)) c->line(r1, m->corner_start_z);
        build_negative_corner_points(s, g, scale, &pts);
        c->points(pts, false);
      }
      // Puts the pen at the exact end of the corner, since points() left a rounded position. For
      // the full circle it is needed anyway, because that list ends back at the circle's lowest
      // point.
      c->move(r2, code == kShapeRadius ? g.f_centre_height : corner_height_at(g, r2, R > 0.0));
    }
    if (code == kShapeTSlot) {
      const double Th = s.thickness, Cu = s.second_corner_radius, Du = s.taper_end_diameter;
      m->corner = true;
      // A straight outer side exists only if the thickness exceeds both roundings: Th = 10, R = 1,
      // Cu = 2 draws it up to height 8. A second diameter Du makes it lean to Du / 2.
      if (Th - R - Cu > 0.0) {
        if (Du != 0.0f && Du != s.diameter) {
          c->line(Du / 2.0, Th - Cu);
        } else {
          c->line(c->r, Th - Cu);
        }
      }
      if (Cu > 0.0) {
        build_neck_round_points(s, scale, &pts);
        c->points(pts, false);
      }
      c->line(s.neck_diameter / 2.0, Th);
    }
  }
  const double ro = g.cutting_top_radius;
  if (r2 < ro) {
    m->side = true;
    // Keeps the foot of the side before the line moves the pen; the left half returns to its
    // mirror image.
    m->side_r = c->r, m->side_z = c->z;
    c->line(ro, g.side_cotangent * ro + g.side_apex_height);
  }
}

// Expects the pen at the left top of the cutting part and undoes the right half from the side down
// to the bottom. The point builders need the same arguments as there, or the halves would differ.
void draw_left_half(const ToolProfileInput& in, Chain* c, const ChainMarks& m) {
  const ToolShape& s = *in.shape;
  const CurrentToolGeometry& g = *in.geometry;
  const int code = s.code;
  const double D = s.diameter, R = s.corner_radius, E = s.flat_radius, F = s.corner_height;
  const double r1 = g.flat_edge_radius, rf = g.bottom_centre_radius;
  const double scale = c->frame.scale;
  ProfilePoints pts;
  if (m.side) c->line(-m.side_r, m.side_z);
  if (code == kShapeTSlot) {
    const double Th = s.thickness, Cu = s.second_corner_radius, Du = s.taper_end_diameter;
    c->line(Du != 0.0f && Du != s.diameter ? -Du / 2.0 : -(D / 2.0 - Cu), c->z);
    if (Cu > 0.0) {
      build_neck_round_points(s, scale, &pts);
      c->points(pts, true);
    }
    if (Th - R - Cu > 0.0) c->line(c->r, R);
  }
  if (m.corner) {
    if (code == kShapeOval) {
      if (E > D / 2.0) {
        build_corner_arc_points(6, s, g, scale, &pts);
        c->points(pts, true);
      }
      build_oval_side_points(s, g, scale, &pts);
      c->points(pts, true);
    } else {
      if (R > 0.0) {
        build_corner_arc_points(code == kShapeRadius ? 9 : 0, s, g, scale, &pts);
        c->points(pts, true);
      } else if (R < 0.0 && code != kShapeTSlot) {
        build_negative_corner_points(s, g, scale, &pts);
        c->points(pts, true);
      }
      // Goes from the rounded end of the mirrored list to the exact corner start, then drops to
      // the bottom's end if the two differ by a pixel or more.
      c->move(-r1, m.corner_start_z);
      if (R <= 0.0 && frame_y(c->frame, m.corner_start_z) != frame_y(c->frame, m.bottom_z)) c->line(-r1, m.bottom_z);
    }
  }
  if (m.bottom || code == kShapeRadius) {
    if (code == kShapeRadius) {
      c->line(0.0, F);
    } else if (code == kShapeVertical) {
      c->line(-(r1 - s.ring_width), 0.0);
    } else {
      if (rf > 0.0) c->line(-rf, 0.0);
      c->line(0.0, 0.0);
    }
  }
}

// The neck and shank from the chain's point by the length record's kind.
void draw_neck_and_shank(const ToolProfileInput& in, Chain* c) {
  const ToolLengthRecord& len = *in.length;
  const CurrentToolGeometry& g = *in.geometry;
  const ToolShape& s = *in.shape;
  const double ro = g.cutting_top_radius;
  const double rs = s.code == kShapeTSlot ? s.neck_diameter / 2.0 : ro;
  // Taken before the first line, as line() and move() overwrite c->r and c->z. Each branch below
  // must end at (-rs, zp), where draw_left_half goes on.
  const double rp = c->r, zp = c->z, rn = g.neck_radius, L = s.length, ht = len.length;
  const double Lu = len.a, Lt = len.b, ds = len.shank_diameter / 2.0, rt = g.first_taper_end_radius;
  const bool holder = in.arbor != nullptr && in.arbor->defined;
  const int kind = len.kind;
  if (kind == kLengthNone) {
    // Without a length the shank is drawn to six times the outer radius, the same height
    // tool_top_height reports, and its top stays open.
    c->line(rp, 6.0 * ro);
    c->move(-rs, 6.0 * ro);
    c->line(-rs, zp);
    return;
  }
  if (kind == kLengthPlain) {
    if (rn == rs) {
      // Above is compared in pixels: a larger height is a smaller y.
      if (frame_y(c->frame, zp) < frame_y(c->frame, ht)) {
        // The cutting part already reaches above the tool length, so there is no shank to draw and
        // the pen just crosses to the left.
        c->move(-rs, zp);
        return;
      }
      c->line(rp, ht);
      // A holder closes the top edge; without one the pen jumps across and the end stays open.
      if (holder) {
        c->line(-rs, ht);
      } else {
        c->move(-rs, ht);
      }
      c->line(-rs, zp);
    } else if (rn != 0.0) {
      c->line(rp, L), c->line(rn, L), c->line(rn, ht);
      c->move(-rn, ht);
      c->line(-rn, L), c->line(-rs, L), c->line(-rs, zp);
    } else {
      c->line(rp, L);
      // With a neck radius of 0 the stretch above L keeps the cutting part's width but is drawn
      // with the grey pen.
      c->dotted(rp, ht);
      c->move(-rs, ht);
      c->dotted(-rs, L);
      c->line(-rs, zp);
    }
    return;
  }
  const bool taper = kind == kLengthTaperNeck || kind == kLengthTaperNeckCut;
  // Height at which the second taper reaches the shank radius: Lu = 30, Lt = 10, ds = 8, rt = 5
  // and slope 2 give 40 + 3 x 2 = 46.
  const double zb = Lu + Lt + (ds - rt) * g.taper_slope;
  // The shank from the under-neck point up: the neck taper to Lu + Lt, then
  // for the taper kinds the second taper up to zb.
  auto shank_up = [&] {
    if (taper) {
      c->line(rt, Lu + Lt), c->line(ds, zb);
    } else {
      c->line(ds, Lu + Lt);
    }
    c->line(ds, ht);
  };
  // Mirrors shank_up in reverse order and adds the neck taper down to (-rs, Lu), from where the
  // three cases below continue.
  auto shank_down = [&] {
    if (taper) {
      c->line(-ds, zb), c->line(-rt, Lu + Lt);
    } else {
      c->line(-ds, Lu + Lt);
    }
    c->line(-rs, Lu);
  };
  if (rn == rs) {
    c->line(rp, Lu);
    shank_up();
    if (holder) {
      c->line(-ds, ht);
    } else {
      c->move(-ds, ht);
    }
    shank_down();
    c->line(-rs, zp);
  } else if (rn != 0.0) {
    c->line(rp, L), c->line(rn, L), c->line(rn, Lu), c->line(rs, Lu);
    shank_up();
    c->move(-ds, ht);
    shank_down();
    c->line(-rn, Lu), c->line(-rn, L), c->line(-rs, L), c->line(-rs, zp);
  } else {
    c->line(rp, L);
    c->dotted(rp, Lu);
    shank_up();
    c->move(-ds, ht);
    shank_down();
    c->dotted(-rs, L);
    c->line(-rs, zp);
  }
}

// The width and height of the drawing (step 2).
void drawing_extent(const ToolProfileInput& in, double* v, double* h) {
  const CurrentToolGeometry& g = *in.geometry;
  *v = 2.0 * std::max(g.cutting_top_radius, g.upper_radius);
  *h = 3.0 * *v;
  const bool has_length = in.length != nullptr && in.length->kind > kLengthNone;
  const double ht = has_length ? in.length->length : 0.0;
  if (in.display_mode == 1) {
    // This mode leaves the holder out of the extent, so holder steps above the tool can fall
    // outside the rectangle and are clipped.
    if (has_length) *h = std::max(ht, *v);
  } else if (in.display_mode == 2) {
    *h = *v;
  } else if (in.shape->code == kShapeDxfProfile) {
    *v = 2.0 * in.shape->profile_extent[0];
    *h = in.shape->profile_extent[1];
  } else if (has_length) {
    const ArborRecord* a = in.arbor;
    int last = a != nullptr && a->defined ? std::min(a->count, kMaxArborSteps) - 1 : -1;
    if (last >= 0) {
      *h = g.step_top_heights[last];
      double d = a->diameter[last];
      // A flagged last step widens or narrows to the next diameter entry at its top, as in
      // draw_holder_steps, so that entry sets the width here.
      if (a->kind == kArborFlagged && a->flag[last] != 0 && a->diameter[last + 1] > 0.0f) d = a->diameter[last + 1];
      *v = std::max(*v, d);
    } else {
      *h = std::max(ht, *v);
    }
  }
}

}  // namespace

void draw_tool_profile(const ToolProfileInput& in, DrawOps* ops) {
  if (in.shape == nullptr || in.geometry == nullptr || !in.shape->defined) return;
  if (in.shape->code == kShapeStlMesh) return;
  double v = 0.0, h = 0.0;
  drawing_extent(in, &v, &h);
  const PixelRect& r = in.rect;
  ProfileFrame frame;
  frame.origin = {(r.left + r.right) / 2, r.bottom - 5};
  const bool drawable = v > 0.0 && h > 0.0 && std::isfinite(v) && std::isfinite(h);
  // The smaller ratio makes both directions fit with 5 pixels of margin: a rectangle 60 wide and
  // 110 high with v = 10 and h = 50 gives min(100 / 50, 50 / 10) = 2. A rectangle under 10 pixels
  // gives a negative scale, which the test below rejects.
  frame.scale = drawable ? std::min((r.bottom - r.top - 10) / h, (r.right - r.left - 10) / v) : 0.0;
  DrawOp clip;
  clip.kind = kDrawClip;
  clip.rect = r;
  // The early returns all come before this point, so each clip is matched by the unclip at the
  // end, even if only the texts are drawn.
  ops->push_back(clip);
  if (drawable && frame.scale > 0.0) {
    add_pen(ops, kWhitePen, 0);
    if (in.shape->code == kShapeDxfProfile) {
      draw_imported_profile(*in.shape, frame, ops);
    } else {
      ToolLengthRecord none;
      ToolProfileInput chain_input = in;
      // draw_neck_and_shank reads the length without a null test, so a default record is put in
      // its place for the chain.
      if (chain_input.length == nullptr) chain_input.length = &none;
      Chain chain{ops, frame};
      ChainMarks marks;
      // The three calls share one pen and must run in this order: each starts where the one before
      // stopped, and the left half needs the finished marks.
      draw_right_half(chain_input, &chain, &marks);
      draw_neck_and_shank(chain_input, &chain);
      draw_left_half(chain_input, &chain, marks);
    }
    draw_holder_steps(in, frame, ops);
    draw_gauge_mark(in, frame, ops);
  }
  draw_profile_texts(in, ops);
  DrawOp unclip;
  unclip.kind = kDrawUnclip;
  ops->push_back(unclip);
}
