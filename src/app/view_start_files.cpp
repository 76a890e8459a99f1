// The command line's files in the view (see view_start_files.h).
#include "app/view_start_files.h"

#include <algorithm>
#include <string>

#include "host/display_settings.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "simulation/tool_placement_cut.h"
#include "view/picked_block_lookup.h"
#include "view/scene_lists.h"
#include "view/tool_path_display.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "view/work_display_lists.h"
#include "view/work_display_requests.h"
#include "work_files/work_file_loading.h"
#include "work_model/work_model.h"

namespace {

// The divisor makes the work's largest side one display unit.
void fit_view_to_loaded_work() {
  const WorkModel& work = g_work_models[0];
  // Starts at 0, so a box without extent gives no positive side and the old divisor stays instead
  // of becoming 0. A box of 200 x 100 x 50 sets the divisor to 200.
  double largest = 0;
  for (int i = 0; i < 3; i++) largest = std::max(largest, work.box_max[i] - work.box_min[i]);
  if (largest > 0) g_view_state.scale_divisor = largest;
  g_view_state.zoom = g_view_state.fit_zoom = 1.0;
  choose_view_rotation_centre();
}

}  // namespace

int show_command_line_files() {
  int result = 0;
  if (g_startup_request.work_given && !g_file_names.work_file.empty()) {
    WorkLoadRequest request;
    // A positive pitch from the command line wins; zero or a negative one falls back to the pitch
    // in the settings.
    request.pitch = g_startup_request.work_pitch > 0 ? g_startup_request.work_pitch : g_pitch_setting_values.work_pitch;
    if (load_work_file(&g_work_models[0], g_file_names.work_file.c_str(), request) == 1) {
      // The work counts as existing only after a successful load, and the view is fitted
      // afterwards because the fit reads the box of the loaded model.
      g_work_exists_flag = 1;
      prepare_dexel_direction_contexts(&g_work_models[0]);
      fit_view_to_loaded_work();
      g_block_lookup_enabled = 1;
      result = 1;
    } else {
      // A failed load does not end the function: the NC program below is still selected, and the
      // -1 is kept for the caller.
      std::string text = std::string(ui_text("ワークファイルが読めません: ", "Cannot read the work file: ")) +
                         g_file_names.work_file;
      show_message(text.c_str(), "ZELMORVEGA");
      result = -1;
    }
  }
  if (g_startup_request.nc_given && !g_file_names.nc_program.empty()) {
    // Paths kept from an earlier program are dropped before the new one is marked as selected and
    // its path is switched on. The selection state above 0 is also what makes the window title
    // show the program's name.
    forget_tool_paths();
    g_nc_selection_state = 1;
    g_block_lookup_enabled = 1;
    switch_tool_path_display(kToolPathInterpolated, 0);
  }
  return result;
}

void attach_work_to_view_context() {
  // The context's marks made the picked point's state 1 (shown): its list is new.
  if (g_scene_dirty_flags.lists[kPickedPointDisplayList].load() > 0) g_scene_dirty_flags.lists[kPickedPointDisplayList] = 2;
  WorkModel& work = g_work_models[0];
  // Without a work grid or a base number for the lists there is nothing to attach.
  if (work.nx <= 0 || g_scene_list_base == 0) return;
  // The order matters: the blocks get their list numbers first, the requests are then sized for
  // the work's levels, and only then is the whole display requested. A negative result stops
  // before any request is made.
  if (assign_work_display_list_ids(work, 0, &g_work_display_list_ids) < 0) return;
  size_work_display_requests(effective_level_count(work));
  request_work_display_everywhere();
}
