// The drawing of the tool display panel as plain primitives in client
// pixels: moves, lines with a pen, filled polygons and rectangles, single
// pixels, texts and a clip rectangle, in the order they are drawn. The
// toolkit layer replays them with its painter; tests read them. Plain data
// and the few helpers that append to a list: this file owns no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/display_settings.h"

struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
};

enum DrawOpKind : int32_t {
  kDrawMove,        // current point := point
  kDrawLine,        // line from the current point to point (the end pixel left out), then current point := point
  kDrawPen,         // colour, dotted
  kDrawPolygon,     // filled with fill, outlined with the pen
  kDrawFillRect,    // rect filled with colour
  kDrawPixel,       // one pixel of colour at point
  kDrawText,        // text in colour inside rect, align
  kDrawClip,        // clip to rect
  kDrawUnclip,
  kDrawArc,         // arc of centre point and radius, from start_angle over span degrees, in colour
};

// Text alignments.
inline constexpr int32_t kTextCentre = 0;
inline constexpr int32_t kTextRight = 1;
inline constexpr int32_t kTextCentreTop = 2;

// The pens and brushes of the drawing.
inline constexpr uint32_t kWhitePen = make_colour(255, 255, 255);
inline constexpr uint32_t kGreyPen = make_colour(0x7F, 0x7F, 0x7F);
inline constexpr uint32_t kLightGreyPen = make_colour(0xBF, 0xBF, 0xBF);
inline constexpr uint32_t kGreyBrush = make_colour(128, 128, 128);
inline constexpr uint32_t kBlackColour = make_colour(0, 0, 0);

struct DrawOp {
  int32_t kind = kDrawMove;
  PixelPoint point;
  PixelRect rect;
  uint32_t colour = 0;   // 0x00BBGGRR
  uint32_t fill = 0;
  int32_t dotted = 0;
  int32_t align = kTextCentre;
  int32_t radius = 0;
  int32_t start_angle = 0;  // degrees, counter-clockwise from the right
  int32_t span = 0;
  std::vector<PixelPoint> polygon;
  std::string text;
};

using DrawOps = std::vector<DrawOp>;

// Appenders. Each adds one primitive to *ops.
void add_move(DrawOps* ops, int32_t x, int32_t y);
void add_line(DrawOps* ops, int32_t x, int32_t y);
void add_pen(DrawOps* ops, uint32_t colour, int32_t dotted);
void add_fill_rect(DrawOps* ops, const PixelRect& rect, uint32_t colour);
void add_pixel(DrawOps* ops, int32_t x, int32_t y, uint32_t colour);
// An arc of the circle of centre (x, y) and radius `radius` from `start`
// degrees counter-clockwise over `span` degrees (y down on the screen).
void add_arc(DrawOps* ops, int32_t x, int32_t y, int32_t radius, int32_t start, int32_t span, uint32_t colour);
void add_text(DrawOps* ops, const PixelRect& rect, const std::string& text, uint32_t colour, int32_t align);
// The one-pixel 3D edge of a cell inside `rect` (right and bottom
// exclusive): raised (1) lit at the top and left, sunken (0) lit at the
// bottom and right.
void add_cell_frame(DrawOps* ops, const PixelRect& rect, int32_t raised);
