// The view's frames of a run (see run_view_frames.h).
#include "app/run_view_frames.h"

#include "app/shell_view.h"
#include "host/settings_values.h"
#include "view/movie_recorder.h"
#include "view/view_window_services.h"
#include "view/work_display_requests.h"
#include "work_model/work_model.h"

// Marks the level's display as changed before the repaint, so that the movie frame, written last,
// follows the newly drawn picture.
void show_run_view_frame() {
  if (g_work_exists_flag.load()) request_work_display(g_work_models[0].current_level);
  repaint_view_now();
  if (!main_window_minimised()) (void)write_movie_frame();
}
