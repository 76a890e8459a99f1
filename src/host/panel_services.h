// The information-panel drawing services that the interpreter and the run ask
// of the dialogs and panels: the shared drawing context, the cell redraws and
// the axis label table. This file owns the installed service record; the
// panels install theirs at start-up, and until then every call does nothing.
#pragma once

#include <cstdint>

// The panels' side of the services. Every member may be null: a null member
// does nothing. `window` is the shell's handle of the main window.
struct PanelServices {
  void (*begin_panel_drawing)(void* window);
  void (*end_panel_drawing)(void* window);
  void (*draw_nc_status_cell)();
  void (*draw_axis_labels)();
  void (*draw_axis_value_cells)(int32_t force);
  void (*draw_picked_point_cells)();
  void (*draw_work_extent_cells)();
  void (*build_axis_label_table)();
};

// Makes `services` the panel services; nullptr restores the defaults (every
// call does nothing). The record is used in place, not copied: it must stay
// alive and unchanged while installed.
void install_panel_services(const PanelServices* services);

// Takes the one shared drawing context of the information panel of `window`.
// Every panel drawing call stands between this and end_panel_drawing.
// Default: nothing. Never fails.
void begin_panel_drawing(void* window);

// Releases the drawing context taken by begin_panel_drawing. Default:
// nothing. Never fails.
void end_panel_drawing(void* window);

// Draws the NC cell by the panel state (state 2: the stored line number and
// text). Default: nothing. Never fails.
void draw_nc_status_cell();

// Redraws the axis label cells in the open drawing context, by the panel's
// coordinate display mode or the interpreter's state. Default: nothing.
// Never fails.
void draw_axis_labels();

// Draws the current axis values; with `force` 0 only those that changed.
// Default: nothing. Never fails.
void draw_axis_value_cells(int32_t force);

// Redraws the picked-point cells in the open drawing context. Default:
// nothing. Never fails.
void draw_picked_point_cells();

// Redraws the work-extent cells in the open drawing context. Default:
// nothing. Never fails.
void draw_work_extent_cells();

// Rebuilds the panel's axis label texts from the controller's axis letters;
// called after each machine definition read. Default: nothing. Never fails.
void build_axis_label_table();
