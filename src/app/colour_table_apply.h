// Applying the working colour set to the colour table: each entry that
// differs is stored, its float record remade with its group's alpha, and
// exactly the display lists that draw it are marked for rebuild. The colour
// dialog's OK and a dropped colour file use it. Stateless; user-interface
// thread.
#pragma once

#include <cstdint>

// The alpha of entry `entry`'s group: "WORK ALPHA" for the work, the pens
// and paint, "BASE ALPHA" for the basic shape, "TOOL ALPHA" for tool top,
// tool side and arbor, "MACHINE ALPHA" for the heads, tables, vice and basic
// models, 1 for the paths, construction points and background.
float colour_entry_alpha(int32_t entry);

// Marks every display block of the current work and its current history
// level for rebuild; nothing without a work. Never fails.
void mark_work_display_for_rebuild();

// For every entry of g_dialog_colour_set that differs from g_colour_table:
// stores it, remakes its record of g_gl_colour_table and marks what draws
// it: the work's blocks and its current level (work, pens, paint), list 33
// (basic shape), list 31 or 32 while its path display is on (paths; the
// construction points both), list 4 while the tool is shown (tool top, side,
// arbor), and while the machine is shown lists 11 to 17 (head, head(*),
// head(**)), 18 (head 1), 19 (head 2), 21 to 24 (table, table(*)), 25
// (table 1), 26 (table 2), 27 (vice), 3 (basic models). The background marks
// nothing (the view clears with the table's colour). Returns the number of
// entries changed.
int32_t apply_colour_table();
