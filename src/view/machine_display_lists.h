// The machine's, the vices' and the tool's display lists: each builder
// replaces its fixed list with the STL model file the machine definition
// names for the part, or with a generated shape of boxes and cylinders sized
// by the machine definition, the tool and the work. GL thread only.
#pragma once

#include <cstdint>

// Primitives, in millimetres (divided by the display scale divisor inside).
void draw_solid_box(const double* min_corner, const double* max_corner);
void draw_solid_cylinder(const double* base, double radius, int axis, double length, int segments);

// The builders of lists 3, 11 to 17, 18, 19, 21 to 24, 25, 26, 27 and 4.
void build_basic_model_stl_list();
void build_head_slide_lists();
void build_head_list();
void build_second_head_list();
void build_table_slide_lists();
void build_table_list();
void build_second_table_list();
void build_vice_list();
void build_tool_list();

// List 4 with every layout pot (LAYOUT1) at its layout position, each made
// current in turn to build its solid, the current pot made current again at
// the end. Waits while the worker cuts with the layout pots and keeps the
// worker's layout cut waiting while it draws. build_tool_list builds this
// list instead of the single tool when layout pots exist and the current pot
// is 0 or one of them.
void build_tool_layout_list();

// The tool number (current pot) that list 4 was last built for, -1 before
// the first build; the scene rebuilds list 4 when the current tool differs.
// Owned by build_tool_list.
extern int32_t g_tool_list_tool_number;

// Installs the builders above as the scene's list builders.
void install_machine_list_builders();
