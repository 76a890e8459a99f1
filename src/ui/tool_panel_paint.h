// The painting of the tool display panel as drawing primitives: the tool
// area with the current tool and its parameter texts, the 11 pot slots
// (greyed with "TMP" while a plug-in temporary tool is shown), and the arcs
// round the ready slot; the paint permission during a run. Each pot's
// geometry is derived into a record of the call: painting never selects a
// tool. Owns no state.
#pragma once

#include <cstdint>

#include "machine/current_tool.h"
#include "ui/tool_drawing_ops.h"

// Paint parts.
inline constexpr int32_t kPaintToolArea = 1;
inline constexpr int32_t kPaintSlots = 2;
inline constexpr int32_t kPaintBoth = 3;

// One pot's copies and the geometry derived from them without the clearance.
struct PotDrawing {
  CurrentTool copy;
  CurrentToolGeometry geometry;
};

// Fills *out for pot `pot`; returns 1 when the pot is a pot of the table
// with a defined shape, else 0 (*out untouched).
int derive_pot_drawing(int32_t pot, PotDrawing* out);

// Appends the primitives of part `part` (kPaintToolArea, kPaintSlots,
// kPaintBoth) of the panel with the layout of `g_tool_magazine`.
void paint_tool_display(int32_t part, DrawOps* ops);

// The paint permission: while no run is active 1; during a run 1 only when
// the run sent its repaint (the request then clears), else the paint is
// held back (the request is set to wanted) and 0.
int tool_panel_paint_allowed();
