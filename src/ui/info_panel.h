// The information panel's drawing services: every draw call captures the
// values its cells show into the panel's snapshot and asks the
// user-interface thread to repaint; only that thread paints, from the
// snapshot. This file owns the installed repaint request, the record of the
// user-interface thread, the first-paint flag and the tool-change sound
// player; it installs the host's panel services while the panel exists.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/info_panel_paint.h"

// Installs the panel: the host's panel services and the settings reader's
// default-cells layout, with the calling thread as the user-interface
// thread, and `request_repaint` (called on any thread, at most once until
// the next paint) to ask for a paint. Lays out the cells when they were not
// yet and builds the axis label table. Never called without a display, so
// that nothing of the panel is drawn then. Never fails.
void install_info_panel(void (*request_repaint)());

// Removes the services and the repaint request: later draw calls do
// nothing. Never fails.
void uninstall_info_panel();

// The draw calls of the panel. Each captures its values (see
// info_panel_snapshot.h for which a thread may read) and requests a paint;
// they are the host's panel services while the panel is installed.
void info_panel_begin_drawing(void* window);
void info_panel_end_drawing(void* window);
void info_panel_draw_nc_status_cell();
void info_panel_draw_coordinate_mode_title();
void info_panel_draw_axis_labels();
void info_panel_draw_axis_value_cells(int32_t force);
void info_panel_draw_stop_mode_cells();
void info_panel_draw_measure_axis_labels();
void info_panel_draw_picked_point_cells();
void info_panel_draw_measure_value_cells();
void info_panel_draw_extent_labels();
void info_panel_draw_work_extent_cells();
void info_panel_build_axis_label_table();

// The paint's cell list, on the user-interface thread: while no run is
// active every value is captured first; during a run the worker's snapshot
// is used as it stands. Appends to `cells` (see build_info_panel_cells).
// Never fails.
void paint_info_panel(std::vector<PanelCell>* cells);

// True once per process: at the first paint, when "SOUND" is on, the panel
// plays "toolchg.wav" through the installed player. Called by the window's
// paint. Never fails.
void play_first_paint_sound();

// Makes `play` the player of the tool-change sound (by wave file name, from
// memory, waiting until it ends); nullptr: silence. Never fails.
void set_tool_change_sound_player(void (*play)(const char* name));

// Test hook: forgets the first paint, so that the next one plays again.
void reset_first_paint_sound();
