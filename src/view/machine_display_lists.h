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

// The tool number (current pot) that list 4 was last built for, -1 before
// the first build; the scene rebuilds list 4 when the current tool differs.
// Owned by build_tool_list.
extern int32_t g_tool_list_tool_number;

// Installs the builders above as the scene's list builders.
void install_machine_list_builders();
