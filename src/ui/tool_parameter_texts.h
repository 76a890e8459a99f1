// The texts of the tool display panel beside the tool area: the parameter
// lines of the current tool (label of 4 characters and "=%6.2f"), the
// holder's steps and the panel's caption (the type names are the
// machine's, machine/tool_type_names.h). Owns no state.
#pragma once

#include <string>

#include "machine/current_tool.h"
#include "machine/tool_type_names.h"
#include "ui/tool_drawing_ops.h"

// The parameter lines right of `tool_area` (15 pixels a line, column 1 from
// right + 5 to + 85, the holder in column 2 from + 85 to + 156), as texts.
void draw_tool_parameter_texts(const PixelRect& tool_area, const ToolShape& shape, const ToolLengthRecord& length,
                               const ArborRecord& arbor, DrawOps* ops);

// The panel's caption for the tool `shape` with holder `arbor`:
// type name, "(Arbor Exists)" or "(None Arbor)", " in " and the tool table
// path (not for a temporary tool), " Move Pitch=%2.2f", then " *" while the
// NC-communication plug-in is loaded.
std::string tool_panel_caption(const ToolShape& shape, const ArborRecord& arbor, bool temporary_tool);
