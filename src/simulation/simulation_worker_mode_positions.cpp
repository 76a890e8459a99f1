// The position arithmetic of the worker's mode blocks. Stateless.
#include "simulation/simulation_worker_mode_positions.h"

#include <cmath>
#include <mutex>

#include "host/position_update_inputs.h"
#include "machine/current_tool.h"
#include "machine/interpolation.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update_frames.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_vector_angles.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

namespace {

constexpr int32_t kTclCoordinateTable = 0;
constexpr int32_t kTiltedPlaneActive = 1;
constexpr int32_t kTiltedPlaneAnglesGiven = 2;
// Rounding in solved angles must not count as a difference: 30.0000000001 against 30 still passes
// as the same angle.
constexpr double kSameAngleTolerance = 1e-9;  // degrees

// The current tool's lock is held across both reads and released on return. A gauge length of 120
// with a shift of 20 gives 100.
double gauge_minus_shift() {
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  return g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
}

// The result indexes the axis arrays, so a setting outside 0 to 2 falls back to 2, the Z axis.
int32_t length_axis() {
  const int32_t axis = g_nc_modal_state.length_offset_axis;
  return axis >= 0 && axis < 3 ? axis : 2;
}

// The finished point `finished` without the length offset the interpreter
// adds to every finished move outside polar and cylindrical interpolation.
void remove_length_offset(const double* finished, double* move) {
  const NcModalState& m = g_nc_modal_state;
  for (int axis = 0; axis < kAxisCount; axis++) move[axis] = finished[axis];
  // The two offsets exclude each other: with the automatic offset the length state is not looked
  // at. Otherwise the length comes off only while a length state is set and tcp_mode is 0.
  if (g_controller_settings.automatic_tool_offset) {
    move[0] -= m.length_offset_vector[0];
    move[2] -= m.length_offset_vector[2];
  } else if (m.length_state != 0 && m.tcp_mode == 0) {
    move[length_axis()] -= m.length;
  }
}

// Start and end receive the same point, so both records describe a move of zero length standing
// there.
void set_move_records(const double* move, const double* finished) {
  for (int axis = 0; axis < kAxisCount; axis++) {
    g_nc_move.start[axis] = g_nc_move.end[axis] = move[axis];
    g_nc_move_finished.start[axis] = g_nc_move_finished.end[axis] = finished[axis];
  }
}

// The plane's rotary angles: given with the plane, or solved for its normal.
void plane_rotary_angles(const double* machine, double* angles) {
  const TiltedPlaneState& plane = g_tilted_plane_state;
  if (plane.kind == kTiltedPlaneAnglesGiven) {
    angles[0] = plane.spatial_angles[0];
    angles[1] = plane.spatial_angles[1];
    return;
  }
  const MachineDefinition& m = g_machine_definition;
  const int32_t stroke_on[2] = {m.stroke_on[kRotary1Index], m.stroke_on[kRotary2Index]};
  double normal[3];
  tilted_plane_normal(normal);
  // The solver gets the current angles from machine[3] and machine[4], and a result of 0 or less
  // means no solution. Falling back to the current angles makes the caller's comparison see the
  // machine as already standing at the plane.
  if (tool_vector_to_rotary_angles(normal, machine + 3, stroke_on, m.stroke_range[kRotary1Index],
                                   m.stroke_range[kRotary2Index], angles) > 0)
    return;
  angles[0] = machine[3];
  angles[1] = machine[4];
}

bool heidenhain_tilted_frame_move() {
  const NcModalState& modal = g_nc_modal_state;
  const TiltedPlaneState& plane = g_tilted_plane_state;
  if (!g_controller_settings.heidenhain_dialect) return false;
  if (plane.state != kTiltedPlaneActive || !plane.frame_flag) return false;
  if (modal.block_g_code == kBlockCodeG68_2 || modal.machine_coordinate_block) return false;
  return g_nc_move.move_valid != 0;
}

}  // namespace

void rebuild_move_after_plane_cancel() {
  const MachineDefinition& m = g_machine_definition;
  double machine[kAxisCount];
  get_machine_position(machine);
  double finished[kAxisCount];
  // With machine Z at 300, origin Z at 100 and a tool length of 100, Z becomes 200 here and 100
  // once the length is taken off. If a length offset of 100 applies on Z, the unfinished move then
  // stands at 0.
  for (int axis = 0; axis < kAxisCount; axis++) finished[axis] = machine[axis] - g_program_origin.axes[axis];
  const double length = gauge_minus_shift();
  if (m.angle_head) {
    for (int axis = 0; axis < 3; axis++) finished[axis] -= length * m.tool_direction[axis];
  } else {
    finished[2] -= length;
  }
  double move[kAxisCount];
  remove_length_offset(finished, move);
  set_move_records(move, finished);
  set_program_position(finished);
}

void take_table_axes_out_at_tcp_on() {
  double program[kAxisCount];
  get_program_position(program);
  // The held rotation is taken from the program position while it still contains the table angles;
  // zeroing them first would lose the rotation.
  start_tool_centre_point_rotation(program);
  const int32_t kind = g_machine_definition.rotary_type;
  if (g_controller_settings.tcl_coordinate != kTclCoordinateTable) return;
  if (kind != kRotaryTable && kind != kRotaryMix) return;
  // Index 3 is rotary 1 and index 4 rotary 2. On a mixed machine the loop starts at 4, so the
  // value of rotary 1 is kept.
  const int first = kind == kRotaryTable ? 3 : 4;
  for (int axis = first; axis < kAxisCount; axis++) {
    g_nc_move.start[axis] = g_nc_move.end[axis] = 0.0;
    g_nc_move_finished.start[axis] = g_nc_move_finished.end[axis] = 0.0;
    g_nc_modal_state.last_commanded_position[axis] = 0.0;
    program[axis] = 0.0;
  }
  set_program_position(program);
}

void convert_move_at_polar_off() {
  double move[kAxisCount], finished[kAxisCount];
  // Both conversions read the same move end, so they go into local arrays first; set_move_records
  // then overwrites that end.
  polar_to_radius_angle(g_nc_move.end, 0, move);
  polar_to_radius_angle(g_nc_move.end, 1, finished);
  set_move_records(move, finished);
  set_program_position(finished);
}

int apply_heidenhain_plane_rotary_override() {
  if (!heidenhain_tilted_frame_move()) return 0;
  double machine[kAxisCount];
  get_machine_position(machine);
  double angles[2];
  plane_rotary_angles(machine, angles);
  const bool programmed[2] = {g_nc_move.rotary_moved[0] != 0, g_nc_move.rotary_moved[1] != 0};
  // Both axes must match. One axis off its plane angle is enough to set the override below.
  const bool at_plane = std::fabs(machine[3] - angles[0]) <= kSameAngleTolerance &&
                        std::fabs(machine[4] - angles[1]) <= kSameAngleTolerance;
  if (at_plane && !programmed[0] && !programmed[1]) {
    g_position_update_inputs.tilted_plane_rotary_override = 0;
    return 1;
  }
  g_position_update_inputs.tilted_plane_rotary_override = 1;
  // A programmed axis keeps its own end; the others are sent to the plane. A plane angle of 30
  // with an origin of 10 gives an end of 20, since program values are machine values minus the
  // origin.
  for (int rotary = 0; rotary < 2; rotary++) {
    if (programmed[rotary]) continue;
    const int axis = 3 + rotary;
    const double end = angles[rotary] - g_program_origin.axes[axis];
    g_nc_move.end[axis] = end;
    g_nc_move_finished.end[axis] = end;
    g_nc_modal_state.last_commanded_position[axis] = end;
  }
  return 1;
}
