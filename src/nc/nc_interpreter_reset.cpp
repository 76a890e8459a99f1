// The interpreter reset. Stateless.
#include "nc/nc_interpreter_reset.h"

#include "host/nccom_plugin.h"
#include "host/reader_plugin.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/plane_axes.h"
#include "nc/config/program_origin.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_reference_returns.h"
#include "nc/nc_rotary_route.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_word_readers.h"

namespace {

const ControllerSettings& settings() { return g_controller_settings; }

void set_identity(double* m) {
  // Indices 0, 4 and 8 are the multiples of 4 below 9, which are the diagonal of a 3 by 3 matrix
  // stored as nine consecutive doubles.
  for (int k = 0; k < 9; k++) m[k] = (k % 4 == 0) ? 1.0 : 0.0;
}

void reset_plane() {
  NcModalState& m = g_nc_modal_state;
  m.plane_code = settings().initial_plane;
  empty_nc_input_stack();
  m.block_g_code = 0;
  if (settings().heidenhain_dialect) set_rotary_shortest_path(0);
  update_plane_axes();
}

// Besides setting the count to 0 this wipes every rotation entry, so no angle or centre of an
// earlier pass is left behind the empty list.
void reset_transformations() {
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  rotations.count = 0;
  rotations.state = 0;
  for (CoordinateRotation& entry : rotations.entries) {
    entry.angle = 0.0;
    entry.plane_kind = 0;
    for (double& centre : entry.centre) centre = 0.0;
  }
  ScalingMirrorState& scaling = g_scaling_mirror_state;
  scaling.scaling_on = 0;
  scaling.uniform = 0;
  scaling.mirror_on = 0;
  for (int axis = 0; axis < 3; axis++) {
    scaling.mirror_flags[axis] = 0;
    scaling.mirror_centres[axis] = 0.0;
  }
  TiltedPlaneState& plane = g_tilted_plane_state;
  plane.state = 0;
  plane.kind = 0;
  plane.frame_flag = 0;
  for (int k = 0; k < 3; k++) {
    plane.origin[k] = 0.0;
    plane.euler_angles[k] = 0.0;
    plane.spatial_angles[k] = 0.0;
  }
  plane.sequence_sign = 0;
  plane.osp_plane_code = 0;
  // Both matrices become the identity together, which keeps one the inverse of the other while no
  // plane is tilted.
  set_identity(plane.matrix);
  set_identity(plane.inverse);
  g_nc_modal_state.tcp_change_marker = 0;
  mark_frames_display_list();
}

void reset_modes() {
  NcModalState& m = g_nc_modal_state;
  m.polar_interpolation = 0;
  m.polar_change_code = 0;
  m.cylindrical_interpolation = 0;
  m.cylindrical_change_code = 0;
  m.osp_coordinate_conversion = 0;
  m.lathe_modes[0] = 0;
  for (int k = 0; k < 3; k++) {
    m.siemens_orientation_angles[k] = 0.0;
    m.siemens_orientation_vector[k] = 0.0;
  }
  m.wire_taper_angle = 0.0;
  m.previous_wire_taper_angle = 0.0;
  m.spindle_control_value = 0.0;
  m.spindle_control_last_absolute = 0.0;
  m.spindle_control_previous = 0.0;
  m.tool_call_length_delta = 0.0;
  m.tool_call_radius_delta = 0.0;
}

// Runs before reset_positions, which fills the start and end points of the same g_nc_move record;
// here only its motion type, flags and feed are put at rest.
void reset_block_state() {
  NcModalState& m = g_nc_modal_state;
  NcMove& move = g_nc_move;
  move.motion_type = kMotionRapid;
  move.move_valid = 0;
  move.rotary_moved[0] = 0;
  move.rotary_moved[1] = 0;
  move.heidenhain_rotary_moved = 0;
  move.feed = 0.0;
  m.modal_feed = 0.0;
  m.spindle = 0;
  m.spindle_speed_value = 0.0;
  m.incremental_mode = 0;
  m.length_state = 0;
  m.length = 0.0;
  m.g49_kept_state = 0;
  m.vector_length_flag = 0;
  m.compensation_state = 0;
  m.compensation_side = 0;
  m.signed_radius = 0.0;
  m.corner_arc_request = 0;
  m.cycle_code = kNoCycle;
  m.cycle_number = kNoCycle;
  m.cycle_request = 0;
  m.dwell_flag = 0;
  m.no_cycle = 0;
  m.osp_return_level_given = 0;
  // The return level starts from the controller setting, not from 0 like the flags around it.
  m.return_level = settings().return_level;
  m.return_state = 0;
  m.g30_point_index = 0;
  for (int axis = 0; axis < kAxisCount; axis++) {
    m.intermediate_point[axis] = 0.0;
    m.intermediate_point_given[axis] = 0;
    m.g29_point_given[axis] = 0;
  }
  m.machine_coordinate_block = 0;
  m.machine_coordinate_variant = 0;
  m.g52_block = 0;
  m.g92_seen = 0;
  m.g10_data_block = 0;
  m.g10_l_value = 0;
  m.ijk_seen = 0;
  m.rigid_tapping = 0;
  m.selected_tool = -1;
  // M0 is a real code, so "no M code" has to be -1.
  m.m_code = -1;
  m.t_word = 0;
}

// The G52 and G92 shifts are zeroed before the program origin is derived, and the copies are taken
// last, so that the run-start copy of the origin holds the newly derived one. The work offset
// entries themselves are only read.
void reset_offsets() {
  WorkOffsetTable& table = g_work_offset_table;
  for (int entry = 0; entry < kWorkOffsetCount; entry++) {
    for (int axis = 0; axis < kAxisCount; axis++) table.g52_shifts[entry][axis] = 0.0;
  }
  for (double& shift : table.g92_shift) shift = 0.0;
  set_program_origin_from_work_offset();
  table.saved_index = table.index_in_use;
  for (int entry = 0; entry < kWorkOffsetCount; entry++) {
    for (int axis = 0; axis < kAxisCount; axis++) table.run_start_copy[entry][axis] = table.entries[entry][axis];
  }
  for (int axis = 0; axis < kAxisCount; axis++) g_program_origin.run_start_copy[axis] = g_program_origin.axes[axis];
}

void reset_temporary_tool() {
  ToolTable& tools = g_tool_table;
  // Entry 0 of the tool arrays stands for the temporary tool; with no pots nothing is written to
  // them.
  if (tools.pot_count > 0) {
    tools.shapes[0].code = -1;
    tools.pens[0] = -1;
    tools.shifts[0] = kTemporaryToolShiftMarker;
    tools.arbors[0].defined = 0;
    tools.lengths[0].kind = kLengthNone;
  }
  // When g_nccom_changed_tool_flag is set the temporary tool flag survives the reset, although the
  // data of entry 0 has been cleared above.
  if (!g_nccom_changed_tool_flag) g_temporary_tool_flag = 0;
}

// Needs the program origin from reset_offsets. All move ends and remembered positions get the same
// program position, so the first move starts from rest with no leftover distance.
void reset_positions() {
  NcModalState& m = g_nc_modal_state;
  double program[kAxisCount];
  get_program_position(program);
  NcConsumerPositions& consumer = g_nc_consumer_positions;
  for (int axis = 0; axis < kAxisCount; axis++) {
    g_nc_move.start[axis] = program[axis];
    g_nc_move.end[axis] = program[axis];
    g_nc_move_finished.start[axis] = program[axis];
    g_nc_move_finished.end[axis] = program[axis];
    m.last_commanded_position[axis] = program[axis];
    m.home_point[axis] = program[axis];
    consumer.previous_program[axis] = program[axis];
    m.machine_coordinate_target[axis] = g_program_origin.axes[axis] + program[axis];
  }
  // Height of the tool's reference above the programmed point. With origin Z 100, program Z 50,
  // gauge length 120 and shift 20, g is 100 and the machine target becomes Z 250.
  double g = g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
  const MachineDefinition& machine = g_machine_definition;
  if (machine.angle_head) {
    // An angle head carries the tool along its own direction, so the length is spread over the
    // three linear axes: with direction (1, 0, 0) and g 100, X grows by 100 and Z stays unchanged.
    for (int k = 0; k < 3; k++) m.machine_coordinate_target[k] += g * machine.tool_direction[k];
  } else {
    m.machine_coordinate_target[2] += g;
  }
  // The target must be complete, tool length included, before it is handed on as the machine
  // position; the rotary angle cache is refreshed only after that.
  set_machine_position(m.machine_coordinate_target);
  refresh_rotary_angle_cache();
  for (int axis = 0; axis < kAxisCount; axis++) consumer.move_start_machine[axis] = m.machine_coordinate_target[axis];
  for (int k = 0; k < 3; k++) {
    m.ijk_accumulators[k] = 0.0;
    g_nc_move.tool_vector_start[k] = 0.0;
  }
  if (settings().wire) m.wire_taper_marker = 0;
}

// Runs after reset_positions because it overwrites two of the values set there. The base point is
// updated for either setting, but the positions are corrected only with the automatic tool offset.
void reset_tool_offsets() {
  NcModalState& m = g_nc_modal_state;
  const ControllerSettings& s = settings();
  if (s.auto_length_offset || s.automatic_tool_offset) update_tool_base_point_offset();
  if (!s.automatic_tool_offset) return;
  double program[kAxisCount];
  get_program_position(program);
  // The length offset vector is brought up to date for the current B value before the loop below
  // subtracts it.
  if ((s.lathe_machine || s.mazak_dialect) && s.rotary_letters[0] == 'B') update_length_offset_vector(program[3]);
  // Only X and Z (indices 0 and 2) are corrected: a program X of 50 with an offset of 8 gives 42.
  // The start of the move keeps the uncorrected position.
  for (int axis : {0, 2}) {
    double value = program[axis] - m.length_offset_vector[axis];
    m.last_commanded_position[axis] = value;
    g_nc_move.end[axis] = value;
  }
}

// Type B follows the normal of the active plane, so reset_plane has to come first; type C stays on
// index 2, the Z axis, whatever the plane, and every other type takes the default axis.
void reset_length_axis() {
  NcModalState& m = g_nc_modal_state;
  int32_t type = settings().length_offset_type;
  if (type == kLengthOffsetFanucB) {
    m.length_offset_axis = m.normal_axis;
  } else if (type == kLengthOffsetFanucC) {
    m.length_offset_axis = 2;
  } else {
    m.length_offset_axis = m.default_length_axis;
  }
}

}  // namespace

// The order of the calls matters: the plane precedes the length axis, the offsets precede the
// positions, and the positions precede the tool offsets that adjust them.
void reset_interpreter_state() {
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  if (hooks.reset_consumer_values) hooks.reset_consumer_values();
  reset_nccom_plugin_statuses();
  reset_plane();
  NcModalState& m = g_nc_modal_state;
  m.tcp_mode = settings().tool_centre_control;
  // Only a lathe has the diameter mode forced on; for other machines this function does not assign
  // it.
  if (settings().lathe_machine) m.diameter_mode = 1;
  m.cutting_state = settings().cutting_state_at_reset;
  reset_transformations();
  reset_modes();
  reset_block_state();
  clear_nc_run_status();
  clear_nc_move_queues();
  clear_lookahead_snapshots();
  clear_nurbs_curve();
  clear_nc_reference_state();
  reset_nc_scan_state();
  reset_offsets();
  reset_temporary_tool();
  set_nc_coordinate_form(settings().decimal_point_mode);
  bool plugin = active_reader_plugin_index() != kBuiltInNcReading;
  // With a blank EOR or a reader plug-in is_nc_start_end_line returns 0 for every line, so no
  // start line could ever be recognised and the start counts as seen at once. The flag is set
  // after clear_nc_run_status so that the clearing cannot undo it.
  g_nc_run_status.start_seen = (settings().eor == ' ' || plugin) ? 1 : 0;
  reset_positions();
  reset_tool_offsets();
  reset_length_axis();
  refresh_status_bar_during_run();
}
