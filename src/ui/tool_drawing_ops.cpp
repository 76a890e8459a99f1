// Appenders of the drawing primitives.
#include "ui/tool_drawing_ops.h"

void add_move(DrawOps* ops, int32_t x, int32_t y) {
  DrawOp op;
  op.kind = kDrawMove;
  op.point = {x, y};
  ops->push_back(std::move(op));
}

void add_line(DrawOps* ops, int32_t x, int32_t y) {
  DrawOp op;
  op.kind = kDrawLine;
  op.point = {x, y};
  ops->push_back(std::move(op));
}

void add_pen(DrawOps* ops, uint32_t colour, int32_t dotted) {
  DrawOp op;
  op.kind = kDrawPen;
  op.colour = colour;
  op.dotted = dotted;
  ops->push_back(std::move(op));
}

void add_fill_rect(DrawOps* ops, const PixelRect& rect, uint32_t colour) {
  DrawOp op;
  op.kind = kDrawFillRect;
  op.rect = rect;
  op.colour = colour;
  ops->push_back(std::move(op));
}

void add_cell_frame(DrawOps* ops, const PixelRect& rect, int32_t raised) {
  const int32_t right = rect.right - 1, bottom = rect.bottom - 1;
  add_pen(ops, raised ? kWhitePen : kGreyPen, 0);
  add_move(ops, rect.left, bottom);
  add_line(ops, rect.left, rect.top);
  add_line(ops, right, rect.top);
  add_pen(ops, raised ? kGreyPen : kWhitePen, 0);
  add_move(ops, right, rect.top);
  add_line(ops, right, bottom);
  add_line(ops, rect.left, bottom);
}

void add_pixel(DrawOps* ops, int32_t x, int32_t y, uint32_t colour) {
  DrawOp op;
  op.kind = kDrawPixel;
  op.point = {x, y};
  op.colour = colour;
  ops->push_back(std::move(op));
}

void add_text(DrawOps* ops, const PixelRect& rect, const std::string& text, uint32_t colour, int32_t align) {
  DrawOp op;
  op.kind = kDrawText;
  op.rect = rect;
  op.text = text;
  op.colour = colour;
  op.align = align;
  ops->push_back(std::move(op));
}

void add_arc(DrawOps* ops, int32_t x, int32_t y, int32_t radius, int32_t start, int32_t span, uint32_t colour) {
  DrawOp op;
  op.kind = kDrawArc;
  op.point = {x, y};
  op.radius = radius;
  op.start_angle = start;
  op.span = span;
  op.colour = colour;
  ops->push_back(std::move(op));
}
