// Replays the panel's drawing primitives with a QPainter: lines with the
// current pen from the current point, filled polygons and rectangles,
// pixels, texts without antialiasing and the clip rectangle.
#pragma once

#include "ui/tool_drawing_ops.h"

class QPainter;

// Draws `ops` in order with `painter` (its font is used for the texts).
// The painter's state is restored afterwards.
void paint_draw_ops(QPainter* painter, const DrawOps& ops);
