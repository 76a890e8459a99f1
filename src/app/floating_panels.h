// The two floating panels beside the main window, the command menu bar
// ("VIEW_P") and the tool display panel ("VIEW_T"): where they go at the
// main window's lower right, and the hooks through which the commands and
// the run reach them. This file owns the installed hooks; the main window
// installs the one that shows, hides and places the panels, the panels'
// own start-up installs the tool panel's repaint. Without them nothing
// happens.
#pragma once

#include <cstdint>

// Top-left corners (screen pixels) of the panels.
struct FloatingPanelPlaces {
  int32_t command_bar[2] = {};
  int32_t tool_panel[2] = {};
};

// The places at the lower right of a main window whose frame has its right
// edge at `frame_right` and its bottom at `frame_bottom` (both exclusive),
// from g_main_window_layout's half border, frame deltas, status bar height
// and panel sizes: the bar in the corner just above the status bar, the
// tool panel left of the bar's width. Never fails.
FloatingPanelPlaces floating_panel_places(int32_t frame_right, int32_t frame_bottom);

// The main window's side: shows or hides each panel as its setting says and
// places it. Any thread may call floating_panels_changed; the hook queues
// its work to the user-interface thread.
void install_floating_panels_hook(void (*panels_changed)());
void floating_panels_changed();

// The tool display panel's repaint (queued from any thread).
void install_tool_panel_repaint_hook(void (*repaint)());
// Asks the tool display panel for a repaint; the panel paints only while it
// is shown and its paint permission allows. Never fails.
void request_tool_panel_repaint();
