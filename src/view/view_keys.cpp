// The view's key map (see view_keys.h).
#include "view/view_keys.h"

#include "host/alarm_position_snapshot.h"
#include "host/batch_run_state.h"
#include "host/display_settings.h"
#include "host/messages.h"
#include "host/panel_services.h"
#include "host/run_shell_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/shell_status_services.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "simulation/run_monitor.h"
#include "simulation/tool_placement_cut.h"
#include "view/measuring.h"
#include "view/view_images.h"
#include "view/view_input_state.h"
#include "view/view_mouse.h"
#include "view/view_navigation.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "view/view_window_services.h"
#include "view/work_display_lists.h"
#include "view/work_display_requests.h"
#include "work_model/disused_part_removal.h"
#include "work_model/work_history.h"
#include "work_model/work_model.h"

namespace {

// Maps key codes to camera, display, run and work actions. handle_view_key filters keys by the
// band, drag and pen state, then offers them to early_row, to the keys that change the work or
// swap poses, and last to late_row, which tries camera_key before its own switch. The handlers
// leave their results in shared state: g_view_state, the marks of the scene lists and
// redraw_request, which finish_late_row turns into a repaint. While a run is active, B, Delete, I,
// J and C without Ctrl are refused with a status text.
bool run_active() { return g_simulation_run_state.run_mode.load() != kRunModeIdle; }
bool work_exists() { return g_work_exists_flag && g_work_models[0].nx > 0; }
ViewInputState& input() { return g_view_input_state; }

int refuse_during_run() {
  set_status_text(view_key_refused_text());
  return kViewKeyRefused;
}

// Camera keys first move the rotation centre to the model point under the
// cursor, unless the key came from the command bar or a macro batch runs.
void centre_under_cursor(const ViewKeyModifiers& m, int32_t pan_allowed) {
  if (m.from_command_bar || g_batch_run_state.running.load()) return;
  pick_point_under_cursor(pan_allowed, g_view_state.rotation_centre);
}

void angles_changed() {
  // The sines are derived from the angles and must be computed anew after every change. List 1,
  // the axis indicator, turns with the view and is rebuilt as well.
  compute_view_angle_sines();
  mark_scene_display_list(1);
  input().redraw_request = 1;
}

void fit_if_ctrl() {
  if (!input().ctrl_flag) return;
  // The flag is used up here, so one press of Ctrl refits the zoom for one camera key only.
  input().ctrl_flag = 0;
  g_view_state.zoom = g_view_state.fit_zoom;
}

void set_azimuth(double azimuth) {
  g_view_state.azimuth = azimuth;
  angles_changed();
}

// 8, 9 and 0: set only when the view differs or Ctrl was pressed before.
void set_preset_view(double azimuth, double elevation) {
  ViewState& v = g_view_state;
  // This test needs the Ctrl flag still set, so it has to run before fit_if_ctrl clears it.
  if (v.azimuth == azimuth && v.elevation == elevation && !input().ctrl_flag) return;
  v.azimuth = azimuth;
  v.elevation = elevation;
  angles_changed();
}

double wrap_full_turn(double a) {
  // One correction is enough for steps of up to a full turn from a value in range: 350 + 15 gives
  // 5, and 0 - 15 gives 345.
  if (a >= 360.0) a -= 360.0;
  if (a < 0.0) a += 360.0;
  return a;
}

bool camera_key(int32_t key, const ViewKeyModifiers& m) {
  ViewState& v = g_view_state;
  // Above 180 degrees of elevation the turning direction of 5 and 6 is reversed. From azimuth 10,
  // key 5 leads to 355 at elevation 90 but to 25 at elevation 270.
  bool upright = v.elevation <= 180.0;
  switch (key) {
    case '1': set_azimuth(225); break;
    case '2': set_azimuth(135); break;
    case '3': set_azimuth(45); break;
    case '4': set_azimuth(315); break;
    case '5': set_azimuth(wrap_full_turn(v.azimuth + (upright ? -15.0 : 15.0))); break;
    case '6': set_azimuth(wrap_full_turn(v.azimuth + (upright ? 15.0 : -15.0))); break;
    case '7':
      v.azimuth = wrap_full_turn(v.azimuth + 180.0);
      if (m.shift) v.elevation = wrap_full_turn(v.elevation + 180.0);
      angles_changed();
      break;
    case '8': set_preset_view(0, 90); break;
    case '9': set_preset_view(270, 90); break;
    case '0': set_preset_view(0, 0); break;
    case 'D':
      v.elevation += 10.0;
      // Exactly 360 is kept here, unlike in wrap_full_turn: 350 becomes 360, and the next press
      // gives 10.
      if (v.elevation > 360.0) v.elevation -= 360.0;
      angles_changed();
      break;
    case 'U':
      v.elevation -= 10.0;
      if (v.elevation < 0.0) v.elevation += 360.0;
      angles_changed();
      break;
    // Returning here skips fit_if_ctrl, so a key that is no camera key leaves the Ctrl flag set.
    default: return false;
  }
  fit_if_ctrl();
  return true;
}

void step_display(int32_t* value, float alpha, int32_t tool) {
  *value = next_display_state(*value, alpha, tool);
  // The tool's list is rebuilt only when the new state shows the tool.
  if (tool && *value > 0) mark_scene_display_list(kToolDisplayList);
  update_menu_checks();
}

// I and J: the program and machine positions, the program origin and the
// tool pose exchanged with the record's copies; the tool stays.
struct PoseCopy {
  double program[5], machine[5], origin[3], tip[3], axis[3];
};

PoseCopy current_pose() {
  PoseCopy c;
  get_program_position(c.program);
  get_machine_position(c.machine);
  for (int i = 0; i < 3; i++) c.origin[i] = g_program_origin.axes[i];
  get_tool_pose(c.tip, c.axis);
  return c;
}

void install_pose(const PoseCopy& c) {
  set_program_position(c.program);
  set_machine_position(c.machine);
  for (int i = 0; i < 3; i++) g_program_origin.axes[i] = c.origin[i];
  set_tool_pose(c.tip, c.axis);
  // The cached rotary angles depend on the positions set above, so they are refreshed before the
  // cells and the view are drawn.
  refresh_rotary_angle_cache();
  draw_axis_value_cells(1);
  repaint_view_now();
}

// Swaps the current pose with the one stored in `r` (the run-start record or
// the alarm snapshot: both keep the pose under the same field names).
template <typename StoredPose>
void swap_pose_with(StoredPose& r) {
  // Both poses are read completely before either is written. The record then holds the pose just
  // left, so pressing the key again returns to it.
  PoseCopy now = current_pose(), stored;
  for (int i = 0; i < 5; i++) stored.program[i] = r.program_position[i], stored.machine[i] = r.machine_position[i];
  for (int i = 0; i < 3; i++)
    stored.origin[i] = r.program_origin[i], stored.tip[i] = r.tool_tip[i], stored.axis[i] = r.tool_axis[i];
  for (int i = 0; i < 5; i++) r.program_position[i] = now.program[i], r.machine_position[i] = now.machine[i];
  for (int i = 0; i < 3; i++) r.program_origin[i] = now.origin[i], r.tool_tip[i] = now.tip[i], r.tool_axis[i] = now.axis[i];
  install_pose(stored);
}

void swap_with_run_start() { swap_pose_with(g_run_start_positions); }

void swap_with_alarm_snapshot() { swap_pose_with(g_alarm_position_snapshot); }

int back_up_work() {
  WorkModel& work = g_work_models[0];
  if (g_define_settings.undo < 1 || !work_exists()) return kViewKeyHandled;
  set_status_text(ui_text("バックアップ中(C-Key=UNDO)", "Backup(C-Key=UNDO)"));
  // The new history level gets its display lists and direction contexts only when the push
  // succeeded; otherwise the work stays as it is.
  if (push_work_history(&work) == 1) {
    copy_previous_display_list_row(work, &g_work_display_list_ids);
    prepare_dexel_direction_contexts(&work);
  }
  repaint_view_now();
  set_status_text("");
  return kViewKeyHandled;
}

int undo_work() {
  WorkModel& work = g_work_models[0];
  // Undo needs a level to go back to, so a work with a single level is left alone and the key
  // still counts as handled.
  if (!work_exists() || effective_level_count(work) < 2) return kViewKeyHandled;
  step_back_work_history(&work);
  // The contexts must be prepared again because the current level has changed.
  prepare_dexel_direction_contexts(&work);
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(0);
  request_view_repaint();
  draw_work_extent_cells();
  return kViewKeyHandled;
}

void remove_disused_part_under_cursor(int32_t shift) {
  double point[3];
  PieceStart seed{};
  const int32_t* c = input().cursor;
  if (pick_nearest_work_surface(c, point, &seed)) {
    // The hit point replaces the user's picked point just for this one repaint, and the kept one
    // is back before the removal starts.
    PickedPoint kept = g_picked_point;
    for (int i = 0; i < 3; i++) g_picked_point.point[i] = point[i];
    g_scene_dirty_flags.lists[kPickedPointDisplayList].store(2);
    repaint_view_now();
    g_picked_point = kept;
    // Shift keeps the piece under the cursor, otherwise that piece is deleted. The work is
    // displayed anew only when a piece was found.
    if (remove_disused_part(&g_work_models[0], seed, shift ? kKeepPickedPiece : kDeletePickedPiece) == kPieceFound)
      request_work_display(g_work_models[0].current_level);
  }
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(0);
}

void step_run_pacing(int32_t delta) {
  SimulationRunState& r = g_simulation_run_state;
  // Real cutting is paced by steps per frame and skip cutting by blocks per frame; other modes
  // ignore the arrow keys.
  int32_t mode = r.run_mode.load();
  std::atomic<int32_t>* value = mode == kRunModeRealCut ? &r.steps_per_frame
                                : mode == kRunModeSkipCut ? &r.blocks_per_frame
                                                          : nullptr;
  if (!value) return;
  // The value does not fall below 1: the left key turns 2 into 1 and then has no effect.
  if (delta > 0 || value->load() > 1) value->store(value->load() + delta);
  update_window_title();
}

void step_run_mode(int32_t shift) {
  if (g_nc_selection_state.load() <= 0) return;
  SimulationRunState& r = g_simulation_run_state;
  int32_t mode = r.run_mode.load();
  // This relies on real cut, skip cut and cut-and-show-result having consecutive values. Tab moves
  // up and Shift+Tab down, both stop at the ends, and an idle run stays idle.
  if (shift && (mode == kRunModeSkipCut || mode == kRunModeCutAndShowResult)) r.run_mode = mode - 1;
  else if (!shift && (mode == kRunModeRealCut || mode == kRunModeSkipCut)) r.run_mode = mode + 1;
  update_window_title();
}

void abort_run_by_key() {
  if (!run_active() || g_main_window_layout.created == 0) return;
  g_simulation_run_state.blink_phase = 0;
  request_run_abort();
}

// The rows before B: no wait cursor, no repaint rule.
bool early_row(int32_t key, const ViewKeyModifiers& m) {
  if (key == 'Z') {
    // From here on handle_view_key ignores keys until the band is no longer active.
    input().band_active = 1;
    show_floating_panels(0);
    set_view_cursor(kViewCursorZoom);
  } else if (key >= kViewKeyF1 && key <= kViewKeyF1 + 3) {
    stop_view_spin();
    open_view_key_file(key, m.ctrl);
  } else if (key >= kViewKeyF1 + 4 && key <= kViewKeyF1 + 6) {
    // The three keys map to consecutive commands: kViewKeyF1 + 5 posts 32777, the interpolated
    // tool path, and kViewKeyF1 + 6 posts 32778, the chord path.
    if (g_nc_selection_state.load() > 0) post_view_command(32776 + key - (kViewKeyF1 + 4), m.shift);
  } else if (key == kViewKeyRight || key == kViewKeyLeft) {
    step_run_pacing(key == kViewKeyRight ? 1 : -1);
  } else if (key == kViewKeyTab) {
    step_run_mode(m.shift);
  } else if (key == 'G') {
    // Without a held block or a waiting stop G does nothing, yet it still counts as handled.
    if (g_simulation_run_state.block_held.load() || g_simulation_run_state.waiting_at_stop.load()) resume_cutting();
  } else if (key == g_define_settings.escape_key) {
    abort_run_by_key();
  } else if (key == 'E') {
    post_view_command(32813, 0);
  } else if (key == 'H') {
    post_view_command(32872, 0);
  } else if (key == 'X') {
    start_view_program_copy();
  } else {
    return false;
  }
  return true;
}

// The rows from F on that end with the shared repaint rule. Returns false
// for a key of no row.
bool late_row(int32_t key, const ViewKeyModifiers& m) {
  ViewState& v = g_view_state;
  const ColourTable& colours = g_colour_table;
  DisplaySwitches& s = g_display_switches;
  if (camera_key(key, m)) {
    return true;
  }
  switch (key) {
    case 'F':
      choose_view_rotation_centre();
      v.zoom = v.fit_zoom;
      break;
    case 'R':
      v.azimuth = g_view_setting_values.angle_a_reset;
      v.elevation = g_view_setting_values.angle_b_reset;
      compute_view_angle_sines();
      choose_view_rotation_centre();
      mark_scene_display_list(1);
      v.zoom = v.fit_zoom;
      break;
    case 'W':
    case 'S':
      // The centre moves before the zoom changes, so the scaling acts around the point under the
      // cursor. W and S undo each other's factor: at rate 1.25 a zoom of 100 goes to 125 and back.
      centre_under_cursor(m, 1);
      if (key == 'W') v.zoom *= g_view_setting_values.expand_rate;
      else v.zoom /= g_view_setting_values.expand_rate;
      break;
    case 'M': pick_point_under_cursor(1, v.rotation_centre); break;
    case kViewKeyOpenBracket:
      v.fixed_table = v.fixed_table ? 0 : 1;
      // Fixing or freeing the table changes what the view turns about, so the centre is chosen
      // again.
      choose_view_rotation_centre();
      update_status_bar();
      break;
    case kViewKeyCloseBracket:
      v.fixed_rotary_table = v.fixed_rotary_table ? 0 : 1;
      choose_view_rotation_centre();
      update_status_bar();
      break;
    case 'T': step_display(&s.tool, colours.tool_alpha, 1); break;
    case 'Q': step_display(&s.machine, colours.machine_alpha, 0); break;
    case 'A':
      // Without a work the state does not change, but the key still gets the shared repaint.
      if (work_exists()) step_display(&s.work, colours.work_alpha, 0);
      break;
    case kViewKeyCaret:
      if (g_basic_model.nx > 0) step_display(&s.base, colours.base_alpha, 0);
      break;
    case kViewKeyAt:
      g_view_setting_values.perspective = g_view_setting_values.perspective ? 0 : 1;
      // The setting is the master value and the view's flag its copy, so both must change
      // together.
      v.perspective = g_view_setting_values.perspective;
      update_status_bar();
      update_menu_checks();
      break;
    case 'P':
      // Ctrl+P ends with the saved picture; when saving fails, or without Ctrl, the work at its
      // current level is displayed anew.
      if (!(m.ctrl && save_view_as_tmp_png())) request_work_display(g_work_models[0].current_level);
      break;
    default: return false;
  }
  return true;
}

void finish_late_row() {
  ViewInputState& in = input();
  if (in.redraw_request) {
    g_simulation_run_state.repaint_once = 1;
    // During a run that is not held no repaint happens here; only repaint_once is left set.
    if (g_simulation_run_state.block_held.load() || !run_active()) repaint_view_now();
    in.redraw_request = 0;
  }
  set_status_text("");
}

}  // namespace

const char* view_key_refused_text() {
  return ui_text("切削中はこのキーは使えません", "This key cannot be used while cutting");
}

int32_t next_display_state(int32_t value, float alpha, int32_t tool) {
  // The states run 0, 2, 1, 0 for an alpha of 0.5. With alpha 1 state 2 is skipped, which gives 0,
  // 1, 0. A tool with alpha 0 that is at 0 stays at 0.
  value -= 1;
  if (value < 0) value = 2;
  if (value == 2 && tool && alpha == 0.0f) return 0;
  if (value == 2 && (alpha == 0.0f || alpha == 1.0f)) return 1;
  return value;
}

int handle_view_key(int32_t key, const ViewKeyModifiers& m) {
  ViewInputState& in = input();
  // Number pad codes become digit characters before any other test, so 0x65 acts as '5'.
  if (key >= 0x60 && key <= 0x69) key = '0' + key - 0x60;
  if (in.band_active) return kViewKeyIgnored;
  if (key == kViewKeyCtrl && in.mouse_mode != kMousePen) {
    in.ctrl_flag = 1;
    // Pressing Ctrl in the middle of a rotation turns the same drag into a zoom.
    if (in.drag_active && in.mouse_mode == kMouseRotate) {
      in.mouse_mode = kMouseZoom;
      set_view_cursor(kViewCursorZoom);
    }
    // During a run Ctrl goes on to the rows below, where it can still match the configured escape
    // key.
    if (!run_active()) return kViewKeyHandled;
  }
  if (in.drag_active || in.pen_latch) return kViewKeyIgnored;
  focus_view();
  // These keys return before the wait cursor and the redraw request are set.
  if (early_row(key, m)) return kViewKeyHandled;
  in.redraw_request = 1;
  set_view_cursor(kViewCursorWait);
  int result = kViewKeyHandled;
  // Ctrl+C is left out because copying the view is allowed during a run.
  bool work_key = key == 'B' || key == kViewKeyDelete || key == 'I' || key == 'J' || (key == 'C' && !m.ctrl);
  if (work_key && run_active()) {
    result = refuse_during_run();
  } else if (key == 'B') {
    result = back_up_work();
  } else if (key == 'C') {
    // Ctrl+C falls back to undo when the copy fails, so the run has to be tested again here.
    if (!(m.ctrl && copy_view_to_clipboard())) result = run_active() ? refuse_during_run() : undo_work();
  } else if (key == 'I') {
    if (g_display_switches.tool != kShownOff) swap_with_run_start();
  } else if (key == 'J') {
    // A negative pot marks a snapshot that must not be installed.
    if (g_display_switches.tool != kShownOff && g_alarm_position_snapshot.pot.load() >= 0) swap_with_alarm_snapshot();
  } else if (key == kViewKeyDelete) {
    if (work_exists()) remove_disused_part_under_cursor(m.shift);
  } else if (late_row(key, m)) {
    finish_late_row();
  } else {
    // The key matched no row, so the repaint requested above is withdrawn.
    in.redraw_request = 0;
    result = kViewKeyIgnored;
  }
  // Every path that set the wait cursor ends here and gets back the cursor of the current mouse
  // mode.
  set_view_cursor(view_mode_cursor());
  return result;
}
