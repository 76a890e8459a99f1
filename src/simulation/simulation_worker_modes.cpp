// The worker's handling of the mode blocks. Stateless.
#include "simulation/simulation_worker_modes.h"

#include <cmath>

#include "host/panel_services.h"
#include "host/run_stop_flags.h"
#include "host/scene_dirty_flags.h"
#include "host/shell_status_services.h"
#include "machine/interpolation.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_finish_move.h"
#include "nc/nc_scan_state.h"
#include "simulation/g49_kept_state.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/simulation_worker_mode_positions.h"

namespace {

constexpr double kDegreesToRadians = 0.0174532925199433;

bool display_on() { return g_run_stop_flags.display_off.load() == 0; }

// The display test comes before the panel is opened, so each opening call is matched by its
// closing call.
void redraw_axis_labels(bool with_values) {
  if (!display_on()) return;
  begin_panel_drawing(nullptr);
  draw_axis_labels();
  if (with_values) draw_axis_value_cells(1);
  end_panel_drawing(nullptr);
}

void copy_axes(const double* from, double* to) {
  for (int axis = 0; axis < kAxisCount; axis++) to[axis] = from[axis];
}

// Other values of the list's state count as no active rotation, and a cancel block is then handled
// as a plane cancel.
bool rotation_active() { return g_coordinate_rotation_list.state == 2; }

bool cancel_block() {
  const ControllerSettings& c = g_controller_settings;
  return block_has_g_code(69) || (c.osp_dialect && block_has_g_code(126)) || block_has_g_code(255);
}

// Giving start and end the same machine position leaves no distance between them. The function is
// handed to resolve_g49_kept_state as a callback.
void machine_positions_of_move_stay() {
  SimulationWorkerState& w = g_simulation_worker_state;
  get_machine_position(w.move_start_machine);
  get_machine_position(w.move_end_machine);
}

// A cancel of a tilted plane without an active rotation: the move is rebuilt
// from where the machine stands, the tool length taken off along the tool
// direction and the length offset off the move.
void rebuild_after_plane_cancel() {
  rebuild_move_after_plane_cancel();
  // Clearing the frame flag also switches off the HEIDENHAIN rotary override, which requires it.
  g_tilted_plane_state.frame_flag = 0;
  mark_scene_display_list(kFramesDisplayList);
  redraw_axis_labels(false);
}

void apply_layout_shift() {
  SimulationWorkerState& w = g_simulation_worker_state;
  if (!w.layout_shift) return;
  // The shift is used up before the pots are checked, so a pot outside the layout drops it instead
  // of carrying it over to a later block.
  w.layout_shift = 0;
  const int32_t current = g_tool_table.current_pot.load();
  const int32_t previous = w.previous_layout_pot;
  if (current < 0 || current >= kLayoutPotCount || previous < 0 || previous >= kLayoutPotCount) return;
  // The start moves while the end stays. With the current pot at X 200 and the previous one at X
  // 50, the start shifts by 150 in X.
  g_nc_move.motion_type = kMotionRapid;
  for (int axis = 0; axis < 3; axis++)
    g_nc_move_finished.start[axis] += g_tool_layout.positions[current][axis] - g_tool_layout.positions[previous][axis];
}

// Tool centre point control switched on or off; returns true when the
// block is done.
bool handle_tcp_switch() {
  NcModalState& m = g_nc_modal_state;
  // Marker 2 needs a label redraw and nothing else, and the block goes on. Marker 1 needs the
  // position conversion below. Both are reset to 0 so that the next block does not repeat the
  // switch.
  if (m.tcp_change_marker == 2) {
    redraw_axis_labels(false);
    m.tcp_change_marker = 0;
    return false;
  }
  if (m.tcp_change_marker != 1) return false;
  // The table rotation is set and the table axes are zeroed before the program position is
  // recomputed from the tool pose, so the start copied below already belongs to the new mode.
  take_table_axes_out_at_tcp_on();
  worker_tool_tip_to_program_position();
  double program[kAxisCount];
  get_program_position(program);
  for (int axis = 0; axis < 3; axis++) g_nc_move_finished.start[axis] = program[axis];
  redraw_axis_labels(false);
  m.tcp_change_marker = 0;
  // A moving block goes on to its steps with a corrected XYZ start and its programmed end. Without
  // a move, start and end both become the recomputed position on all axes, and the block is done.
  if (g_nc_move.move_valid) return false;
  copy_axes(program, g_nc_move_finished.start);
  copy_axes(program, g_nc_move_finished.end);
  return true;
}

void polar_switched_on() {
  NcModalState& m = g_nc_modal_state;
  m.polar_change_code = 0;
  // The rotary value less the offset is the polar angle. A radius of 50 at 40 degrees with an
  // offset of 10 gives X 43.3 and Y 25. The radii are saved first because end[0] is overwritten
  // before end[1] is computed.
  const double angle = (g_nc_move.end[4] - g_polar_angle_offset) * kDegreesToRadians;
  const double r_move = g_nc_move.end[0];
  const double r_finished = g_nc_move_finished.end[0];
  g_nc_move.end[0] = r_move * std::cos(angle);
  g_nc_move.end[1] = r_move * std::sin(angle);
  g_nc_move_finished.end[0] = r_finished * std::cos(angle);
  g_nc_move_finished.end[1] = r_finished * std::sin(angle);
  // Start takes the converted end, so the switch itself leaves no distance to step through.
  copy_axes(g_nc_move.end, g_nc_move.start);
  copy_axes(g_nc_move_finished.end, g_nc_move_finished.start);
  set_program_position(g_nc_move_finished.end);
  redraw_axis_labels(true);
}

void polar_switched_off() {
  g_nc_modal_state.polar_change_code = 0;
  convert_move_at_polar_off();
  redraw_axis_labels(true);
}

// An axis outside 0 to 2 falls back to 1, which keeps the index within XYZ.
int32_t cylinder_surface_axis() {
  const int32_t axis = g_nc_modal_state.cylindrical_axis;
  return axis >= 0 && axis < 3 ? axis : 1;
}

// The same range rule applies here, with Z as the fallback.
int32_t plane_normal_axis() {
  const int32_t axis = g_nc_modal_state.normal_axis;
  return axis >= 0 && axis < 3 ? axis : 2;
}

void cylindrical_switched_on() {
  NcModalState& m = g_nc_modal_state;
  m.cylindrical_change_code = 0;
  const double k = m.cylindrical_factor;
  const int32_t normal = plane_normal_axis();
  const int32_t surface = cylinder_surface_axis();
  // Both values are saved before writing, since the normal or surface axis may be X itself. With a
  // factor of 0.5, a rotary value of 90 becomes 45 on the surface axis.
  for (double* end : {g_nc_move.end, g_nc_move_finished.end}) {
    const double x = end[0];
    const double c = end[4];
    end[normal] = x;
    end[surface] = c * k;
  }
  // The rotary value now lives on the surface axis, so it is cleared in all four records. This has
  // to follow the loop above, which still reads it.
  for (double* record : {g_nc_move.start, g_nc_move.end, g_nc_move_finished.start, g_nc_move_finished.end})
    record[4] = 0.0;
  set_program_position(g_nc_move_finished.start);
  redraw_axis_labels(true);
}

void cylindrical_switched_off() {
  NcModalState& m = g_nc_modal_state;
  m.cylindrical_change_code = 0;
  m.cylindrical_interpolation = 0;
  const double k = m.cylindrical_factor;
  const int32_t normal = plane_normal_axis();
  const int32_t surface = cylinder_surface_axis();
  // The inverse of switching on: the end in surface coordinates becomes the start in X and rotary
  // values. A surface value of 45 with a factor of 0.5 gives 90 again.
  for (int record = 0; record < 2; record++) {
    double* start = record == 0 ? g_nc_move.start : g_nc_move_finished.start;
    const double* end = record == 0 ? g_nc_move.end : g_nc_move_finished.end;
    const double surface_value = end[surface];
    start[0] = end[normal];
    start[1] = 0.0;
    // Without a positive factor there is nothing to divide by, and the start keeps its rotary
    // value.
    if (k > 0.0) start[4] = surface_value / k;
  }
  set_program_position(g_nc_move_finished.start);
  redraw_axis_labels(true);
  update_status_bar();
}

// A plane selection that also moves is not caught here and goes on to its steps.
bool plane_selection_only() {
  if (g_nc_move.move_valid) return false;
  return block_has_g_code(17) || block_has_g_code(18) || block_has_g_code(19);
}

}  // namespace

// The first matching case wins, so the order of the tests matters. Cases above
// finish_block_position return without that call, while the mode switches below it work on the
// finished records.
int apply_worker_mode_blocks() {
  NcModalState& m = g_nc_modal_state;
  SimulationWorkerState& w = g_simulation_worker_state;
  const ControllerSettings& c = g_controller_settings;

  if (block_has_g_code(92)) {
    set_program_position(g_nc_move_finished.start);
    worker_update_machine_position();
    return kModeBlockNextBlock;
  }
  if (block_has_g_code(68) || (c.osp_dialect && block_has_g_code(127))) return kModeBlockNextBlock;
  // An active rotation drops straight blocks without a valid move and arcs of zero length. Blocks
  // belonging to a return (return_state not 0) are exempt and continue.
  if (rotation_active() && m.return_state == 0) {
    const int32_t type = g_nc_move.motion_type;
    const bool straight = type == kMotionRapid || type == kMotionLinear;
    const bool arc = type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc;
    if ((straight && !g_nc_move.move_valid) || (arc && g_nc_move.arc_length == 0.0)) return kModeBlockNextBlock;
  }
  if (resolve_g49_kept_state(&machine_positions_of_move_stay)) return kModeBlockNextBlock;
  // This must come before new end radii are worked out, since the last end is the new start.
  // Blocks that returned above leave both pairs unchanged.
  w.start_rotary_radii[0] = w.end_rotary_radii[0];
  w.start_rotary_radii[1] = w.end_rotary_radii[1];
  // While a rotation is active, a cancel block is not rebuilt here but takes the ordinary path
  // below.
  if (cancel_block() && !rotation_active()) {
    rebuild_after_plane_cancel();
    return kModeBlockNextBlock;
  }
  finish_block_position();
  // The shift is added to the finished start, so it has to follow the call that finishes the
  // block.
  apply_layout_shift();
  if (handle_tcp_switch()) return kModeBlockNextBlock;
  if (m.polar_change_code == 1) {
    polar_switched_on();
    return kModeBlockNextBlock;
  }
  if (m.polar_change_code == 2) {
    polar_switched_off();
    return kModeBlockNextBlock;
  }
  if (m.cylindrical_change_code == 1) {
    cylindrical_switched_on();
    return kModeBlockNextBlock;
  }
  if (m.cylindrical_change_code == 2) {
    cylindrical_switched_off();
    return kModeBlockNextBlock;
  }
  const bool interpolating = m.polar_interpolation || m.cylindrical_interpolation;
  if ((interpolating && !g_nc_move.move_valid) || plane_selection_only()) return kModeBlockNextBlock;
  // The result is not needed: the block goes to the step processing whether or not the override
  // applied.
  apply_heidenhain_plane_rotary_override();
  return kModeBlockSteps;
}
