// The check marks and greyed states of the main menu that follow the
// settings, the work and the run. Stateless; works on g_main_menu and tells
// the window through shell_view.h.
#pragma once

#include <cstdint>

// Sets every check mark from the settings (construction points, the two
// path displays, the three tool centre point control modes, the five stop
// modes, real rotation, real rapid, the command bar, the tool panel, the
// coordinate frames, perspective, the sound). Never fails.
void refresh_menu_checks();

// Greys (1) or enables (0) the work editing commands; 32893 only when a
// basic model's file name is set. Never fails.
void enable_work_menu_items(int32_t greyed);

// Greys the menu groups that must not be used during a run (by their
// positions in the menu), and command 32907. Never fails.
void disable_menus_during_run();

// Enables the same groups again. Never fails.
void enable_run_menus();
