// The point builders and the two polyline operations of the tool side view:
// corner arcs, the concave corner, the oval side and the upper rounding of a
// T-slot cutter, as integer pixel points right of the tool axis.
#include <cmath>

#include "ui/tool_profile_drawing.h"

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;
constexpr double kNineDegrees = 0.15707963267948966;

// Compares after rounding, so steps shorter than a pixel collapse into one point. Points beyond
// the capacity are dropped; the full circle's 41 points just fit.
void add_point(ProfilePoints* list, double x, double z, double scale) {
  PixelPoint p{scale_to_pixels(x, scale), scale_to_pixels(z, scale)};
  if (list->count > 0) {
    const PixelPoint& last = list->points[list->count - 1];
    if (last.x == p.x && last.y == p.y) return;
  }
  if (list->count < kMaxProfilePoints) list->points[list->count++] = p;
}

// Points x = sin t a + b, z = hc - cos t a for `steps` equal steps of t from
// `start` to `end`, the last exactly at `end`.
void add_corner_points(ProfilePoints* list, const CurrentToolGeometry& g, double start, double end, int steps,
                       double scale) {
  // The angle t counts from straight down: t = 0 gives the lowest point (b, hc - a), a quarter
  // turn gives the outermost point (b + a, hc).
  const double a = g.corner_radius, b = g.corner_centre_radius, hc = g.f_centre_height;
  for (int i = 0; i <= steps; i++) {
    double t = i == steps ? end : start + (end - start) * i / steps;
    add_point(list, std::sin(t) * a + b, hc - std::cos(t) * a, scale);
  }
}

}  // namespace

int32_t scale_to_pixels(double q, double scale) { return static_cast<int32_t>(q * scale + 0.5); }

void build_corner_arc_points(int type, const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                             ProfilePoints* list) {
  // Emptied first, so callers can reuse one list for several builders and an early return leaves
  // no old points behind.
  list->count = 0;
  if (type == 9) {
    add_corner_points(list, g, 0.0, 2.0 * kHalfTurn, 40, scale);
  } else if (type == 6) {
    if (g.corner_radius == 0.0) return;
    // Sine of the angle at which the arc passes radius r1. It is clamped to -1 to 1 because asin
    // gives NaN outside that range.
    double q = (g.flat_edge_radius - g.corner_centre_radius) / g.corner_radius;
    add_corner_points(list, g, std::asin(std::fmax(-1.0, std::fmin(1.0, q))), kHalfTurn / 2.0, 10, scale);
  } else {
    double start = shape.bottom_angle * kToolDegreesToRadians;
    double end = kHalfTurn / 2.0 - shape.side_angle * kToolDegreesToRadians;
    // With a bottom angle of 50 and a side angle of 45 degrees the end is 45, below the start, so
    // the list stays empty. The negated test also stops on NaN.
    if (!(start < end)) return;
    add_corner_points(list, g, start, end, 10, scale);
  }
}

void build_negative_corner_points(const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                                  ProfilePoints* list) {
  list->count = 0;
  // The circle's centre lies outside the corner at (b + c, hc - c), which makes the arc hollow: b
  // = 4, c = 1, hc = 1 runs from (4, 0) through about (4.29, 0.71) to (5, 1).
  const double c = -shape.corner_radius, b = g.corner_centre_radius, hc = g.f_centre_height;
  for (int i = 0; i <= 10; i++) {
    double t = i * kNineDegrees;
    add_point(list, b + c - std::cos(t) * c, hc - c + std::sin(t) * c, scale);
  }
}

void build_oval_side_points(const ToolShape& shape, const CurrentToolGeometry& g, double scale,
                            ProfilePoints* list) {
  list->count = 0;
  const double E = shape.flat_radius, F = shape.corner_height;
  double e = kHalfTurn / 2.0;
  // Stops the ellipse at r1: with E = 10 and r1 = 5 the end angle is 30 degrees, in steps of 3.
  if (E > shape.diameter / 2.0) e = std::asin(std::fmax(-1.0, std::fmin(1.0, g.flat_edge_radius / E)));
  for (int i = 0; i <= 10; i++) {
    double t = i * e / 10.0;
    add_point(list, std::sin(t) * E, F - std::cos(t) * F, scale);
  }
}

void build_neck_round_points(const ToolShape& shape, double scale, ProfilePoints* list) {
  list->count = 0;
  const double Cu = shape.second_corner_radius, D = shape.diameter, Th = shape.thickness;
  for (int i = 0; i <= 10; i++) {
    double t = i * kNineDegrees;
    add_point(list, D / 2.0 - Cu + std::cos(t) * Cu, Th - Cu + std::sin(t) * Cu, scale);
  }
}

void draw_profile_points(DrawOps* ops, PixelPoint origin, const ProfilePoints& list) {
  for (int i = 0; i < list.count; i++) {
    int32_t x = origin.x + list.points[i].x, y = origin.y - list.points[i].y;
    if (i == 0) {
      add_move(ops, x, y);
    } else {
      add_line(ops, x, y);
    }
  }
}

// Runs backwards so that the left outline continues downwards to the tip, as the chain needs.
void draw_profile_mirrored(DrawOps* ops, PixelPoint origin, const ProfilePoints& list) {
  for (int i = list.count - 1; i >= 0; i--) {
    int32_t x = origin.x - list.points[i].x, y = origin.y - list.points[i].y;
    if (i == list.count - 1) {
      add_move(ops, x, y);
    } else {
      add_line(ops, x, y);
    }
  }
}
