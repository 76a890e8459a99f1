// The tool side view against geometry worked by hand: a bull end mill of
// D 10, R 2 in a 110 x 310 rectangle has the scale 10, the tip at (55, 305)
// and its corner circle at (85, 285) with radius 20 px; a ball end mill's
// arc has the radius D/2; imported arcs' chord points lie on their circles;
// holder steps are rectangles of the step diameters and heights.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine/current_tool.h"
#include "ui/tool_profile_drawing.h"
#include "ui/tool_profile_parts.h"

namespace {

struct Drawn {
  DrawOps ops;
  ToolShape shape;
  ToolLengthRecord length;
  ArborRecord arbor;
  CurrentToolGeometry geometry;
};

void draw(Drawn* d, PixelRect rect, int mode) {
  CurrentTool copy;
  copy.shape = d->shape;
  copy.length = d->length;
  copy.arbor = d->arbor;
  derive_tool_geometry(&copy, 0.0, &d->geometry);
  ToolProfileInput in;
  in.rect = rect;
  in.pot = 3;
  in.shape = &d->shape;
  in.length = &d->length;
  in.arbor = &d->arbor;
  in.geometry = &d->geometry;
  in.display_mode = mode;
  draw_tool_profile(in, &d->ops);
}

ToolShape cutter(int code, float D, float R) {
  ToolShape s;
  s.defined = 1;
  s.code = code;
  s.diameter = D;
  s.corner_radius = R;
  return s;
}

// The moves and lines of the outline chain (before the gauge mark).
std::vector<DrawOp> chain_of(const DrawOps& ops) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if (op.kind == kDrawPixel || op.kind == kDrawPolygon) break;
    if (op.kind == kDrawMove || op.kind == kDrawLine) out.push_back(op);
  }
  return out;
}

bool same(const DrawOp& op, int kind, int x, int y) { return op.kind == kind && op.point.x == x && op.point.y == y; }

TEST(ToolProfileDrawing, BullEndMillIsBottomQuarterArcSideAndMirror) {
  Drawn d;
  d.shape = cutter(kShapeBull, 10.0f, 2.0f);
  draw(&d, {0, 0, 110, 310}, 0);
  std::vector<DrawOp> c = chain_of(d.ops);
  ASSERT_GE(c.size(), 12u);
  EXPECT_TRUE(same(c[0], kDrawMove, 55, 305));
  EXPECT_TRUE(same(c[1], kDrawLine, 85, 305));  // bottom to radius 3
  // The right arc: from the bottom's end to (105, 285) on the circle of
  // centre (85, 285) and radius 20.
  size_t i = 2;
  EXPECT_TRUE(same(c[i], kDrawMove, 85, 305));
  std::vector<PixelPoint> right;
  for (; i < c.size() && !(c[i].kind == kDrawMove && i > 2); i++) right.push_back(c[i].point);
  ASSERT_GE(right.size(), 9u);
  for (const PixelPoint& p : right) EXPECT_LE(std::fabs(std::hypot(p.x - 85.0, p.y - 285.0) - 20.0), 0.71);
  EXPECT_EQ(right.back().x, 105);
  EXPECT_EQ(right.back().y, 285);
  // The side up to six times the outer radius, nothing across the top.
  EXPECT_TRUE(same(c[i], kDrawMove, 105, 285));
  EXPECT_TRUE(same(c[i + 1], kDrawLine, 105, 5));
  EXPECT_TRUE(same(c[i + 2], kDrawMove, 5, 5));
  EXPECT_TRUE(same(c[i + 3], kDrawLine, 5, 285));
  // The left arc is the right one mirrored about x = 55, from its top down.
  i += 4;
  std::vector<PixelPoint> left;
  for (; i < c.size() && !(c[i].kind == kDrawMove && !left.empty()); i++) left.push_back(c[i].point);
  ASSERT_EQ(left.size(), right.size());
  for (size_t k = 0; k < left.size(); k++) {
    EXPECT_EQ(left[k].x, 110 - right[right.size() - 1 - k].x);
    EXPECT_EQ(left[k].y, right[right.size() - 1 - k].y);
  }
  ASSERT_EQ(c.size(), i + 2);
  EXPECT_TRUE(same(c[i], kDrawMove, 25, 305));
  EXPECT_TRUE(same(c[i + 1], kDrawLine, 55, 305));
}

TEST(ToolProfileDrawing, BallEndMillArcHasHalfTheDiameter) {
  Drawn d;
  d.shape = cutter(kShapeBall, 10.0f, 5.0f);
  draw(&d, {0, 0, 110, 310}, 0);
  std::vector<DrawOp> c = chain_of(d.ops);
  ASSERT_GE(c.size(), 10u);
  EXPECT_TRUE(same(c[0], kDrawMove, 55, 305));
  EXPECT_TRUE(same(c[1], kDrawMove, 55, 305));  // no bottom: the arc starts at the tip
  size_t i = 1;
  for (; i < c.size() && !(c[i].kind == kDrawMove && i > 1); i++) {
    EXPECT_LE(std::fabs(std::hypot(c[i].point.x - 55.0, c[i].point.y - 255.0) - 50.0), 0.71);
  }
  EXPECT_TRUE(same(c[i - 1], kDrawLine, 105, 255));
  EXPECT_TRUE(same(c[i], kDrawMove, 105, 255));
  EXPECT_TRUE(same(c.back(), kDrawMove, 55, 305));  // back at the tip, no bottom line
}

TEST(ToolProfileDrawing, ImportedArcChordPointsLieOnTheirCircles) {
  struct Case {
    int kind;
    double start, end, sweep;
  };
  const Case cases[] = {{kProfileCounterClockwiseArc, 0.0, 90.0, 90.0},
                        {kProfileCounterClockwiseArc, 300.0, 30.0, 90.0},
                        {kProfileClockwiseArc, 0.0, 90.0, -270.0},
                        {kProfileClockwiseArc, 90.0, 0.0, -90.0}};
  for (const Case& k : cases) {
    ToolProfileSegment seg;
    seg.kind = k.kind;
    seg.centre_x = 3.0, seg.centre_y = 4.0, seg.radius = 2.5;
    seg.start_angle = k.start, seg.end_angle = k.end;
    double pts[9][2];
    profile_arc_chord_points(seg, pts);
    for (int j = 0; j < 9; j++) {
      EXPECT_NEAR(std::hypot(pts[j][0] - 3.0, pts[j][1] - 4.0), 2.5, 1e-9);
      double t = (k.start + (j + 1) * k.sweep / 10.0) * 0.0174532925199433;
      EXPECT_NEAR(pts[j][0], 3.0 + 2.5 * std::cos(t), 1e-9);
    }
  }
}

TEST(ToolProfileDrawing, HolderStepsAreRectanglesOfTheirDiametersAndHeights) {
  Drawn d;
  d.shape = cutter(kShapeFlat, 10.0f, 0.0f);
  d.length.kind = kLengthPlain;
  d.length.length = 30.0f;
  d.arbor.defined = 1;
  d.arbor.count = 2;
  d.arbor.diameter[0] = 20.0f, d.arbor.height[0] = 10.0f;
  d.arbor.diameter[1] = 30.0f, d.arbor.height[1] = 20.0f;
  // Height 60, width 30: scale min(300 / 60, 150 / 30) = 5, tip at (80, 305).
  draw(&d, {0, 0, 160, 310}, 0);
  std::vector<std::vector<PixelPoint>> polygons;
  for (const DrawOp& op : d.ops) {
    if (op.kind == kDrawPolygon) {
      polygons.push_back(op.polygon);
      EXPECT_EQ(op.fill, kGreyBrush);
    }
  }
  ASSERT_EQ(polygons.size(), 2u);
  const int expected[2][8] = {{30, 155, 130, 155, 130, 105, 30, 105}, {5, 105, 155, 105, 155, 5, 5, 5}};
  for (int s = 0; s < 2; s++) {
    ASSERT_EQ(polygons[s].size(), 4u);
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(polygons[s][k].x, expected[s][2 * k]);
      EXPECT_EQ(polygons[s][k].y, expected[s][2 * k + 1]);
    }
  }
  // With the holder the shank's top edge is drawn at the length.
  std::vector<DrawOp> c = chain_of(d.ops);
  bool top_edge = false;
  for (size_t k = 1; k < c.size(); k++) {
    top_edge |= same(c[k - 1], kDrawLine, 105, 155) && same(c[k], kDrawLine, 55, 155);
  }
  EXPECT_TRUE(top_edge);
}

TEST(ToolProfileDrawing, MeshToolDrawsNothingAndZeroWidthOnlyTexts) {
  Drawn mesh;
  mesh.shape = cutter(kShapeStlMesh, 10.0f, 0.0f);
  draw(&mesh, {0, 0, 110, 310}, 0);
  EXPECT_TRUE(mesh.ops.empty());
  Drawn thin;
  thin.shape = cutter(kShapeFlat, 0.0f, 0.0f);
  draw(&thin, {0, 0, 110, 310}, 0);
  int texts = 0;
  for (const DrawOp& op : thin.ops) {
    EXPECT_TRUE(op.kind == kDrawText || op.kind == kDrawClip || op.kind == kDrawUnclip);
    texts += op.kind == kDrawText;
  }
  EXPECT_EQ(texts, 3);
}

TEST(ToolProfileDrawing, SquareModeScalesToTheWidth) {
  Drawn d;
  d.shape = cutter(kShapeFlat, 10.0f, 0.0f);
  draw(&d, {0, 0, 110, 310}, 2);
  // Height = width = 10: scale min(30, 10) = 10 as before; the side runs to
  // 6 x 5 = 30 mm, 300 px up, clipped by the rectangle.
  std::vector<DrawOp> c = chain_of(d.ops);
  ASSERT_GE(c.size(), 3u);
  EXPECT_TRUE(same(c[1], kDrawLine, 105, 305));
  EXPECT_TRUE(same(c[2], kDrawLine, 105, 5));
  EXPECT_EQ(d.ops.front().kind, kDrawClip);
}

}  // namespace
