// The work editing commands that change the work's placement or material
// through a dialog: rotate (32826), move (32827), offset (32788), the XYZ
// value cut (32906) and delete / ignore / enable (32905). They work on
// g_work_models[0] with the settings of g_work_edit_settings; no state of
// their own.
#include <cmath>

#include "app/command_handlers.h"
#include "app/command_helpers.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/menu_states.h"
#include "app/new_work_steps.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "app/work_command_records.h"
#include "app/app_settings.h"
#include "host/machine_reader_services.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "machine/machine_definition.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "simulation/tool_placement_cut.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/work_display_lists.h"
#include "work_files/dme_file.h"
#include "work_files/placement_files.h"
#include "work_model/box_cut.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/geometry.h"
#include "work_model/work_extents.h"
#include "work_model/work_history.h"
#include "work_model/work_model.h"
#include "work_model/work_offset.h"

namespace {

constexpr int32_t kRotateDialog = 280;
constexpr int32_t kMoveDialog = 224;
constexpr int32_t kOffsetDialog = 201;
constexpr int32_t kCutDialog = 216;
constexpr int32_t kWorkStateDialog = 281;

bool work_exists() { return g_work_models[0].nx > 0; }

// Without a display the move and rotate commands take their stored values
// without asking.
bool values_accepted(int32_t template_id) {
  // With no display the test ends before the dialog call, so the values already in
  // g_work_edit_settings are used as they stand.
  return g_startup_request.no_display != 0 || work_dialog_accepted(template_id);
}

void clear_basic_model_with_notice() {
  if (g_basic_model.nx > 0) clear_basic_model(1);
}

// The box of the whole grid under the placement, as the work's box and the
// next definition's corners.
void refresh_box_after_turn(WorkModel* work) {
  // A grid of n lines spans n - 1 pitches: 101 lines at pitch 0.5 from origin 0 end at 50. This
  // box is still unplaced; transform_work_box then replaces it with the box under the placement.
  for (int a = 0; a < 3; a++) {
    work->box_min[a] = work->origin[a];
    int32_t lines = a == 0 ? work->nx : a == 1 ? work->ny : work->nz;
    work->box_max[a] = work->origin[a] + (lines - 1) * work->pitch;
  }
  transform_work_box(*work, work->box_min, work->box_max);
}

// Turns the placement in place by multiplying the rotation from the left. The matrix is stored by
// columns of three and the fourth column is the translation, so the position turns too, about the
// zero point of the outer coordinates.
void turn_placement(Transform3x4* p, int32_t axis, double angle_degrees) {
  double theta = angle_degrees * 0.017453292519943295;
  double c = std::cos(theta), s = std::sin(theta);
  // The other two axes in cyclic order (X: Y, Z; Y: Z, X; Z: X, Y), which keeps a positive angle
  // right-handed for each axis. About Z by 90 degrees, the column (1, 0, 0) becomes (0, 1, 0).
  int u = axis == 0 ? 1 : axis == 1 ? 2 : 0;
  int v = axis == 0 ? 2 : axis == 1 ? 0 : 1;
  for (int column = 0; column < 4; column++) {
    double* m = p->m + 3 * column;
    // Both old values are needed by both results, so they are read before either is overwritten.
    double mu = m[u], mv = m[v];
    m[u] = c * mu - s * mv;
    m[v] = c * mv + s * mu;
  }
}

}  // namespace

int rotate_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (!work_exists() || !values_accepted(kRotateDialog)) return kCommandHandled;
  WorkModel& work = g_work_models[0];
  clear_basic_model_with_notice();
  bool about_work_origin = g_dme_data_shell_settings.rotation_coordinate == 1;
  // The translation column of the placement. Taking the program origin off before the turn and
  // adding it back after makes that origin the centre: with origin X 100 and translation X 130,
  // half a turn about Z gives 30, then -30, then 70.
  double* t = work.placement.m + 9;
  if (about_work_origin)
    for (int k = 0; k < 3; k++) t[k] -= g_program_origin.axes[k];
  turn_placement(&work.placement, g_work_edit_settings.rotate_axis, g_work_edit_settings.rotate_angle);
  if (about_work_origin)
    for (int k = 0; k < 3; k++) t[k] += g_program_origin.axes[k];
  clean_rotation_matrix(work.placement, &work.placement);
  update_placement_derived_fields(&work);
  // The turned box has to be in the work before copy_work_box_to_definition passes it on to the
  // definition's corners.
  refresh_box_after_turn(&work);
  fit_view_to_work();
  copy_work_box_to_definition(work);
  compute_view_rotation_centre();
  write_matrix_txt(work, nullptr);
  // A turn can change the extent on the screen, so the zoom goes back to the fitted value;
  // move_work_command leaves the zoom alone.
  g_view_state.zoom = g_view_state.fit_zoom;
  finish_work_edit(1);
  return kCommandHandled;
}

int move_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (!work_exists() || !values_accepted(kMoveDialog)) return kCommandHandled;
  double vector[3];
  // The vector is copied because it may be turned below; the stored setting must keep the values
  // as they were entered.
  for (int k = 0; k < 3; k++) vector[k] = g_work_edit_settings.move_vector[k];
  if (vector[0] == 0 && vector[1] == 0 && vector[2] == 0) return kCommandHandled;
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  // Values entered in work coordinates are turned into machine directions. Only the rotation is
  // applied, since a displacement does not depend on where the frame's origin lies.
  if (g_dme_data_settings.input_coordinate == kInputCoordinateWork && frames.current.rotated)
    mat3_apply(frames.current.rotation, vector, vector);
  WorkModel& work = g_work_models[0];
  clear_basic_model_with_notice();
  move_work_model(&work, vector);
  copy_work_box_to_definition(work);
  compute_view_rotation_centre();
  update_placement_derived_fields(&work);
  write_matrix_txt(work, nullptr);
  finish_work_edit(0);
  return kCommandHandled;
}

int offset_work_command(int32_t, int64_t parameter) {
  if (command_run_active()) return kCommandRefused;
  if (!work_exists()) return kCommandHandled;
  // A positive parameter skips the dialog and takes the stored offset value.
  if (parameter <= 0 && !work_dialog_accepted(kOffsetDialog)) return kCommandHandled;
  double distance = g_define_settings.offset_value;
  if (distance == 0) return kCommandHandled;
  WorkModel& work = g_work_models[0];
  // The new model is built first; when that does not succeed, the command ends with the basic
  // model and the display lists still in place.
  if (build_offset_margin_model(work, distance, g_work_edit_settings.offset_mode) != 1) return kCommandHandled;
  clear_basic_model_with_notice();
  // The lists are counted from the old work's highest level, 1000 per level (level 2 gives 3000),
  // so they must go before the new model is adopted. The ids are reset afterwards because they
  // refer to deleted lists.
  if (g_scene_list_base != 0)
    delete_view_display_lists(g_scene_list_base + kListWorkBlocks, (work.highest_level + 1) * 1000);
  adopt_offset_margin_model(&work);
  g_work_display_list_ids = WorkDisplayListIds();
  finish_new_work(0);
  finish_work_edit(1);
  return kCommandHandled;
}

int cut_work_by_box_command(int32_t, int64_t parameter) {
  if (command_run_active()) return kCommandRefused;
  if (parameter > 0 || !work_exists()) return kCommandHandled;
  WorkModel& work = g_work_models[0];
  // A reference to the shared record: the turn states, frame and extent written here are what the
  // cut dialog starts from, and the same record then goes to the cut.
  BoxCutRequest& request = g_work_edit_settings.cut_request;
  int32_t moved = 0;
  query_work_rotation_state(work, &request.work_turned, &moved);
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  int32_t second = 0;
  query_table_axis_state(g_machine_definition.rotary_type, frames.current.offset + 3, &request.table_turned,
                         &second);
  for (int k = 0; k < 9; k++) request.frame.rotation[k] = frames.current.rotation[k];
  for (int k = 0; k < 3; k++) request.frame.origin[k] = frames.current.origin[k];
  compute_work_extent_machine(work, request.box_min, request.box_max);
  if (run_work_dialog(kCutDialog) != 1) return kCommandHandled;
  clear_basic_model_with_notice();
  // A history step is pushed only when the work keeps more than one level, and before the cut
  // changes it. The display list row follows only when the push succeeded.
  if (effective_level_count(work) > 1 && push_work_history(&work) == 1)
    copy_previous_display_list_row(work, &g_work_display_list_ids);
  prepare_dexel_direction_contexts(&work);
  cut_work_by_box(&work, request);
  finish_work_edit(0);
  return kCommandHandled;
}

int work_enable_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (run_work_dialog(kWorkStateDialog) != 1) return kCommandHandled;
  g_work_enable_state = g_work_edit_settings.chosen_work_state;
  // The delete request is carried out only when there is a work, but the state still passes
  // through the repaint and returns to enabled below, so a request never stays pending.
  if (g_work_enable_state == kWorkDeleteRequested && work_exists()) {
    WorkModel& work = g_work_models[0];
    discard_work_model();
    g_view_state.fit_zoom = 1.0;
    g_work_exists_flag = 0;
    // With this name empty, a preset load request makes the initial work instead of reading a
    // file.
    g_file_names.work_file.clear();
    prepare_dexel_direction_contexts(&work);
    clear_basic_model(0);
  }
  repaint_view_area();
  if (g_work_enable_state == kWorkDeleteRequested) {
    g_work_enable_state = kWorkEnabled;
    enable_work_menu_items(1);
  }
  return kCommandHandled;
}
