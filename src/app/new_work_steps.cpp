// The new-work steps and the defining commands' shared sequence (see
// new_work_steps.h).
#include "app/new_work_steps.h"

#include <cmath>
#include <string>

#include "app/app_settings.h"
#include "app/menu_states.h"
#include "app/sound_effect_files.h"
#include "app/profile_file.h"
#include "app/settings_file.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "host/display_settings.h"
#include "host/machine_reader_services.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "machine/current_tool.h"
#include "machine/imported_tool_mesh.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/program_origin.h"
#include "simulation/mesh_tool_cut.h"
#include "simulation/tool_placement_cut.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/work_display_lists.h"
#include "view/work_display_requests.h"
#include "work_files/placement_files.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

// Takes g_work_models[0] from the discarded old work to the displayed new one, working through
// shared global records. A defining command uses prepare_work_definition and begin_new_work_model,
// builds the model itself, then hands its result to install_defined_work, which goes through
// finish_new_work and place_control_point_on_new_work. Later steps read what earlier ones left
// behind, so the box and placement must be final before the view is fitted and the control point
// placed. Edits of an installed work end in finish_work_edit instead.
WorkViewFit g_work_view_fit;

namespace {

const char* const kControlPointWords[3] = {"BOX-TOP", "CURRENT", "SPECIFY"};

// Loads the settings afresh, changes one key and saves the whole profile. The word indexes
// kControlPointWords, so 2 is stored as SPECIFY. An empty path, a word outside 0 to 2 or a failed
// load ends it silently; a failed save is reported on stderr.
void write_defined_point_setting(int32_t word) {
  const std::string& path = g_file_names.settings_path;
  if (path.empty() || word < 0 || word > 2) return;
  ProfileFile profile;
  if (load_profile_file(&profile, path) < 0) return;
  if (set_profile_value(&profile, kSectionDefine, "NEW CONTROL POINT", kControlPointWords[word]) != 1) return;
  std::string error;
  if (save_profile_file(profile, path, &error) != 1) write_message_line_to_stderr(error.c_str(), path.c_str());
}

double tool_shift() { return static_cast<double>(g_current_tool.shift); }

bool imported_tool_mesh_loaded() { return !g_imported_tool_mesh.mesh.facets.empty(); }

// The machine's rotary tables as the turn of a new work needs them.
RotaryTableState rotary_table_state() {
  RotaryTableState table;
  const MachineDefinition& m = g_machine_definition;
  table.rotary_type = m.rotary_type;
  table.angle[0] = g_program_origin.axes[3];
  table.angle[1] = g_program_origin.axes[4];
  table.direction[0] = static_cast<int32_t>(rotary_direction_sign(0));
  table.direction[1] = static_cast<int32_t>(rotary_direction_sign(1));
  for (int k = 0; k < 3; k++) {
    table.centre[0][k] = m.table_position[k];
    // On a kRotaryMix machine both rotations share table_position as centre; on other types the
    // second has its own.
    table.centre[1][k] = m.rotary_type == kRotaryMix ? m.table_position[k] : m.rotary2_table_centre[k];
  }
  table.turn[0] = rotate_about_first_rotary_axis;
  table.turn[1] = rotate_about_second_rotary_axis;
  return table;
}

}  // namespace

void mark_every_work_block_changed(WorkModel* work) {
  for (uint64_t i = 0; i < work->changed_blocks.size(); i++) work->changed_blocks[i] = 1;
}

void copy_work_box_to_definition(const WorkModel& work) {
  for (int k = 0; k < 3; k++) {
    g_initial_work_definition.box_min[k] = work.box_min[k];
    g_initial_work_definition.box_max[k] = work.box_max[k];
  }
}

void mark_work_placement_lists() {
  for (int list : {2, 25, 26, 21, 22, 23, 24, 19, 18, 11, 12, 13, 14, 15, 16, 17, 27, 3})
    mark_scene_display_list(list);
}

void discard_work_model() {
  WorkModel& work = g_work_models[0];
  if (work.nx <= 0) return;
  // The display lists go first because their number comes from highest_level, which the reset
  // below wipes: a highest level of 2 gives 3 * 1000 = 3000 lists.
  if (g_scene_list_base != 0)
    delete_view_display_lists(g_scene_list_base + kListWorkBlocks, (work.highest_level + 1) * 1000);
  if (imported_tool_mesh_loaded()) free_mesh_tool_dexel_buffers(&work);
  free_work_model(&work);
  work = WorkModel();
  g_work_display_list_ids = WorkDisplayListIds();
  if (g_basic_model.nx > 0) clear_basic_model(0);
}

void finish_new_work(int32_t with_tool_list) {
  WorkModel& work = g_work_models[0];
  assign_work_display_list_ids(work, 0, &g_work_display_list_ids);
  if (imported_tool_mesh_loaded()) allocate_mesh_tool_dexel_buffers(&work);
  prepare_dexel_direction_contexts(&work);
  fit_view_to_work();
  g_work_exists_flag = 1;
  mark_every_work_block_changed(&work);
  mark_work_placement_lists();
  size_work_display_requests(effective_level_count(work));
  request_work_display(work.current_level);
  if (with_tool_list && g_display_switches.tool != kShownOff) mark_scene_display_list(kToolDisplayList);
  if (g_display_switches.tool_path) mark_scene_display_list(kListToolPath);
  if (g_display_switches.tool_path_without_rotary) mark_scene_display_list(kListToolPathChord);
}

void fit_view_to_work() {
  const WorkModel& work = g_work_models[0];
  ViewState& view = g_view_state;
  // Cleared ahead of the early return, so without a work the divisor is 0 while the half sizes and
  // fit zoom keep their last values.
  view.scale_divisor = 0;
  if (work.nx <= 0 || work.box_min == nullptr) return;
  double* h = g_work_view_fit.half_size;
  for (int a = 0; a < 3; a++) {
    double size = static_cast<float>(work.box_max[a] - work.box_min[a]);
    // Takes the largest of the length, the placement entry and the distance of either face from
    // zero. A box from 50 to 80 is 30 long but gets 80 if its placement entry is no larger, so its
    // offset from the origin counts too.
    h[a] = std::fmax(std::fmax(size, work.placement.m[9 + a]),
                     std::fmax(std::fabs(work.box_min[a]), std::fabs(work.box_max[a])));
    if (h[a] > view.scale_divisor) view.scale_divisor = h[a];
  }
  if (g_view_setting_values.full_view_work == 0) {
    // The zoom becomes half the largest size over the smallest positive one, but not less than 1.
    // Sizes 100, 80 and 20 give s = 50 and ratios 0.5, 0.625 and 2.5, so fit_zoom ends at 2.5.
    double s = 0.5 * view.scale_divisor;
    view.fit_zoom = 1.0;
    for (int a = 0; a < 3; a++)
      if (h[a] > 0 && s / h[a] > view.fit_zoom) view.fit_zoom = s / h[a];
  }
  g_work_view_fit.table_size = std::sqrt(h[0] * h[0] + h[1] * h[1]) * 0.25;
}

void place_control_point_on_new_work(int32_t kind) {
  const WorkModel& work = g_work_models[0];
  const WorkPlacementSettings& w = g_work_placement_settings;
  double position[5];
  get_program_position(position);
  double top = (work.box_max == nullptr ? 0.0 : work.box_max[2]) + tool_shift();
  int32_t word = kind == kNewWorkDefined ? w.defined_work_point : w.loaded_work_point;
  // For a loaded work, a start position given at startup wins over the setting. It does so once:
  // the flag is cleared below, so a later load follows the setting again.
  bool act = kind == kNewWorkDefined || g_startup_request.start_position_given == 0;
  if (act && work.box_min != nullptr) {
    const double* specified = kind == kNewWorkDefined ? w.defined_specified_point : w.loaded_specified_point;
    if (word == kControlPointBoxTop) {
      position[0] = work.box_min[0];
      position[1] = work.box_min[1];
      position[2] = top;
    } else if (word == kControlPointSpecify) {
      for (int k = 0; k < 3; k++) position[k] = specified[k];
    } else if (kind == kNewWorkDefined && position[2] < top) {
      // For a defined work with any other word, X and Y stay and Z is only raised to the top. With
      // a box top of 20 and a tool shift of 5, Z 10 becomes 25 and Z 40 stays.
      position[2] = top;
    }
  }
  if (kind == kNewWorkDefined) write_defined_point_setting(word);
  else g_startup_request.start_position_given = 0;
  set_program_position(position);
  // In these two modes the tool pose must move along with the program position; the axis is read
  // first so that it is kept.
  if (g_nc_modal_state.tcp_mode == 1 || g_nc_modal_state.tcp_mode == 2) {
    double tip[3], axis[3];
    get_tool_pose(tip, axis);
    for (int k = 0; k < 3; k++) tip[k] = position[k];
    set_tool_pose(tip, axis);
  }
  update_machine_position();
  get_program_position(g_initial_control_point.program);
  get_machine_position(g_initial_control_point.machine);
}

void save_run_start_positions() {
  RunStartPositions& r = g_run_start_positions;
  get_program_position(r.program_position);
  get_machine_position(r.machine_position);
  for (int k = 0; k < 3; k++) r.program_origin[k] = g_program_origin.axes[k];
  get_tool_pose(r.tool_tip, r.tool_axis);
  r.work_coordinate_system = g_work_offset_table.index_in_use;
}

void prepare_work_definition() {
  enable_work_menu_items(0);
  // The origin is set before the program position is read, and the rotary cache is refreshed
  // before the machine position is updated. The start positions are saved last, so they record the
  // settled state.
  set_program_origin_from_work_offset();
  double position[5];
  get_program_position(position);
  set_machine_position(position);
  refresh_rotary_angle_cache();
  update_machine_position();
  save_run_start_positions();
}

double begin_new_work_model(int32_t clear_name) {
  if (clear_name) g_file_names.work_file.clear();
  g_view_state.zoom = g_view_state.fit_zoom;
  discard_work_model();
  // Set after the discard, which resets the whole record, level_count included. An undo count of 5
  // gives 6 levels.
  g_work_models[0].level_count = g_define_settings.undo + 1;
  choose_work_pitch();
  PitchSettings& p = g_pitch_settings;
  p.work_pitch = p.work_pitch_setting;
  p.cell_area = p.work_pitch * p.work_pitch;
  return p.work_pitch;
}

int install_defined_work(int result, int32_t onto_rotary_table) {
  WorkModel& work = g_work_models[0];
  // A negative result and an empty grid both count as failure. The previous work is not restored,
  // so the exists flag is cleared.
  if (result < 0 || work.nx <= 0) {
    show_message(kMemoryOverText, kMemoryOverCaption);
    g_work_exists_flag = 0;
    repaint_view_area();
    return 0;
  }
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  // The turn comes before finish_new_work, so that the view fit and the display request already
  // see the turned work.
  if (onto_rotary_table && g_dme_data_settings.input_coordinate == kInputCoordinateWork && frames.current.rotated) {
    place_work_on_rotary_table(&work, rotary_table_state());
    work.not_identity = 1;
  }
  finish_new_work(1);
  place_control_point_on_new_work(kNewWorkDefined);
  fit_view_to_work();
  compute_view_rotation_centre();
  repaint_view_area();
  play_wave_sound("workset.wav", 0);
  refresh_menu_checks();
  refresh_window_title();
  return 1;
}

// Unlike finish_new_work, this leaves the list ids, mesh-tool buffers and view fit alone, so it
// suits changes to a model already installed.
void finish_work_edit(int32_t placement_changed) {
  WorkModel& work = g_work_models[0];
  mark_every_work_block_changed(&work);
  request_work_display(work.current_level);
  if (placement_changed) mark_work_placement_lists();
  repaint_view_area();
}

void reset_work_view_fit() { g_work_view_fit = WorkViewFit(); }
