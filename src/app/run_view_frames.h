// The view's side of a run as the shell shows it: the frame the run monitor
// answers a frame request with, the frame after a stop hold and after an
// aborted run, each followed by a movie frame when one is being recorded.
// No state; user-interface thread only.
#pragma once

// When a work exists its current history level's display is marked
// changed; the view is repainted at once; then, unless the main window is
// minimised, write_movie_frame. Never fails.
void show_run_view_frame();
