// The display refreshes that the interpreter asks for after changing a state
// the shell or the panels show: the status bar and the axis labels during a
// run, the frames display list, the cells that depend on the work
// coordinate system. Stateless; the services are the host's.
#pragma once

// update_status_bar while a run is active (run mode above 0). Never fails.
void refresh_status_bar_during_run();

// draw_axis_labels in the main window's panel context while a run is active
// and the display is not off. Never fails.
void redraw_axis_labels_during_run();

// Marks the coordinate-frames display list for rebuild. Never fails.
void mark_frames_display_list();

// After a change of the work coordinate system: the status bar during a run,
// the picked-point and work-extent cells in the main window's panel context
// (the panels draw only the displays that are on), the frames list marked.
// Never fails.
void refresh_after_work_coordinate_change();
