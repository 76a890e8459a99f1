// What a run asks of the movie recorder: opening the movie when the run
// starts and closing it when the run ends (the frames are written by the
// shell after its repaints). This file owns the installed service record;
// the view installs the recorder at start-up, and until then both calls do
// nothing.
#pragma once

// The recorder's side. Either member may be null: that call does nothing.
struct MovieServices {
  void (*open_movie_file)();
  void (*close_movie_file)();
};

// Makes `services` the movie services; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged
// while installed.
void install_movie_services(const MovieServices* services);

// At the start of a run: opens a new movie when recording is on (the sum of
// the movie timing flags is above 0) and the run has a display
// (`display_off` 0). Default: nothing. Never fails (a movie that cannot be
// made leaves the run without one).
void open_run_movie();

// At the end of a run, normal or aborted: closes the movie when one is open,
// even when the display went off during the run. Default: nothing. Never
// fails.
void close_run_movie();
