// The machine position update, its path-display twins and the inverse of the
// tool centre point case. Stateless.
#include "machine/machine_position_update.h"

#include <cmath>
#include <mutex>

#include "host/position_update_inputs.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/interpolation.h"
#include "machine/inverse_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/machine_position_update_frames.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_vector_angles.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

namespace {

constexpr double kUnitZ[3] = {0.0, 0.0, 1.0};
constexpr int32_t kTclCoordinateTable = 0;
constexpr int32_t kTiltedPlaneActive = 1;
constexpr int32_t kTiltedPlaneAnglesGiven = 2;

enum class PositionCase { kReferenceMove, kToolCentrePoint, kMachineBlock, kTiltedPlane, kPlain };

struct ToolLengths {
  double gauge;         // G
  double shift;         // S
  double compensation;  // L, 0 while the compensation is off
};

ToolLengths tool_lengths() {
  ToolLengths lengths;
  lengths.gauge = g_tool_solid_mesh.gauge_length;
  {
    std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
    lengths.shift = static_cast<double>(g_current_tool.shift);
  }
  const NcModalState& modal = g_nc_modal_state;
  lengths.compensation = modal.length_state != 0 ? modal.length : 0.0;
  return lengths;
}

// The axis the length compensation acts on, kept inside X, Y, Z.
int32_t length_axis_index() {
  int32_t axis = g_nc_modal_state.length_offset_axis;
  return axis >= 0 && axis < 3 ? axis : 2;
}

bool table_machine() { return g_machine_definition.rotary_type == kRotaryTable; }

PositionCase position_case() {
  const NcModalState& modal = g_nc_modal_state;
  if (g_position_update_inputs.reference_state == kReferenceMoveInMachineCoordinates)
    return PositionCase::kReferenceMove;
  if (modal.tcp_mode == 1 || modal.tcp_mode == 2) return PositionCase::kToolCentrePoint;
  if (modal.machine_coordinate_block || modal.block_g_code == kBlockCodeG53_1) return PositionCase::kMachineBlock;
  if (g_tilted_plane_state.state == kTiltedPlaneActive) return PositionCase::kTiltedPlane;
  return PositionCase::kPlain;
}

// The direction in which the kinematics measure the tool's length below the
// head pivot: on TABLE machines the tool axis (d0 carried through both
// axes), on all others Z carried through both axes.
void length_direction(const double* angles, double* out) {
  if (table_machine()) {
    kinematics_axis_to_machine(angles, out);
  } else {
    kinematics_point_to_machine(angles, kUnitZ, out);
  }
}

// Under "TCL COORDINATE" TABLE or a turned origin, the programmed point is
// turned with the table when the machine's angles differ from the program's.
bool turns_with_table(const double* program, const double* machine) {
  const double* origin = g_program_origin.axes;
  bool turned_frame = g_controller_settings.tcl_coordinate == kTclCoordinateTable || origin[3] != 0.0 ||
                      origin[4] != 0.0;
  if (!turned_frame) return false;
  int32_t kind = g_machine_definition.rotary_type;
  if (kind == kRotaryTable) return machine[3] != program[3] || machine[4] != program[4];
  if (kind == kRotaryMix) return machine[4] != program[4];
  return false;
}

// Case 2: P is the tool tip. As in plain operation the gauge point stands
// G - S above the programmed point, here along the direction in which the
// kinematics measure the tool's length; the gauge point is then found with
// the compensation L in place of that length, and the tip lies where the
// machine axes put the tool: P + O + (L - S) along the tool, which is what
// forward_kinematics gives.
void tool_centre_point_position(const double* program, double* machine, double* tip, double* axis) {
  const double* origin = g_program_origin.axes;
  ToolLengths l = tool_lengths();
  machine[3] = program[3] + origin[3] + g_tcp_rotary_base.angles[0];
  machine[4] = program[4] + origin[4] + g_tcp_rotary_base.angles[1];
  double t[3];
  for (int i = 0; i < 3; i++) t[i] = program[i] + origin[i];
  if (turns_with_table(program, machine)) rotate_point_about_table_axes(t);
  double along[3];
  length_direction(machine + 3, along);
  if (!table_machine()) {
    for (int i = 0; i < 3; i++) t[i] += (l.gauge - l.shift) * along[i];
  }
  kinematics_machine_to_work(t, machine + 3, l.compensation, l.shift, machine);
  kinematics_axis_to_machine(machine + 3, axis);
  if (table_machine()) {
    if (l.compensation != l.shift) {
      for (int i = 0; i < 3; i++) t[i] -= axis[i] * (l.shift - l.compensation);
    }
  } else if (l.compensation != l.gauge) {
    for (int i = 0; i < 3; i++) t[i] -= along[i] * (l.gauge - l.compensation);
  }
  tip[0] = t[0], tip[1] = t[1], tip[2] = t[2];
}

// Case 4: P is a point of the tilted plane.
void tilted_plane_position(const double* program, double* machine, double* tip, double* axis) {
  const TiltedPlaneState& plane = g_tilted_plane_state;
  const MachineDefinition& m = g_machine_definition;
  ToolLengths l = tool_lengths();
  double t[3];
  plane_to_machine_coordinates(program, t);
  double direction[3] = {m.tool_direction[0], m.tool_direction[1], m.tool_direction[2]};
  double angles[2] = {0.0, 0.0};
  if (plane.frame_flag) {
    tilted_plane_normal(direction);
    if (plane.kind == kTiltedPlaneAnglesGiven) {
      angles[0] = plane.spatial_angles[0];
      angles[1] = plane.spatial_angles[1];
    } else {
      const int32_t stroke_on[2] = {m.stroke_on[kRotary1Index], m.stroke_on[kRotary2Index]};
      tool_vector_to_rotary_angles(direction, g_position_update_inputs.move_start_angles, stroke_on,
                                   m.stroke_range[kRotary1Index], m.stroke_range[kRotary2Index], angles);
    }
  }
  for (int i = 0; i < 3; i++) t[i] -= l.shift * direction[i];
  machine[3] = angles[0];
  machine[4] = angles[1];
  inverse_kinematics(t, angles, machine);
  if (g_position_update_inputs.tilted_plane_rotary_override) {
    machine[3] = program[3] + g_program_origin.axes[3];
    machine[4] = program[4] + g_program_origin.axes[4];
  }
  forward_kinematics(machine, tip, axis);
}

// Case 5: polar, cylindrical or plain. `machine[4]` comes in as the previous
// rotary-2 angle.
void plain_position(const double* program, double* machine, double* tip, double* axis) {
  const NcModalState& modal = g_nc_modal_state;
  const MachineDefinition& m = g_machine_definition;
  const double* origin = g_program_origin.axes;
  ToolLengths l = tool_lengths();
  if (modal.polar_interpolation) {
    polar_to_radius_angle(program, 1, machine);
    for (int i = 0; i < kAxisCount; i++) machine[i] += origin[i];
  } else if (modal.cylindrical_interpolation) {
    int32_t normal = modal.normal_axis >= 0 && modal.normal_axis < 3 ? modal.normal_axis : 0;
    int32_t surface = modal.cylindrical_axis == 1 ? 1 : 0;
    double factor = modal.cylindrical_factor;
    double previous_rotary2 = machine[4];
    double surface_value = program[surface];
    machine[0] = program[normal] + origin[0];
    machine[1] = origin[1];
    machine[2] = program[2] + origin[2];
    machine[3] = program[3] + origin[3];
    // Without a usable factor rotary 2 stays where it is.
    machine[4] = factor > 0.0 && std::isfinite(factor) ? surface_value / factor + origin[4] : previous_rotary2;
  } else {
    for (int i = 0; i < kAxisCount; i++) machine[i] = program[i] + origin[i];
  }
  if (m.angle_head) {
    for (int i = 0; i < 3; i++) machine[i] += (l.gauge - l.shift) * m.tool_direction[i];
  } else {
    machine[2] += l.gauge - l.shift;
  }
  forward_kinematics(machine, tip, axis);
}

// Cases 2, 4 and 5 on explicit records.
void position_from_program(PositionCase which, const double* program, double* machine, double* tip,
                           double* axis) {
  if (which == PositionCase::kToolCentrePoint) {
    tool_centre_point_position(program, machine, tip, axis);
  } else if (which == PositionCase::kTiltedPlane) {
    tilted_plane_position(program, machine, tip, axis);
  } else {
    plain_position(program, machine, tip, axis);
  }
}

// The program's end of the move less the gauge length: along d0 with an
// angle head, else along Z.
void remove_gauge_length(double* point, const ToolLengths& l) {
  const MachineDefinition& m = g_machine_definition;
  if (m.angle_head) {
    for (int i = 0; i < 3; i++) point[i] -= (l.gauge - l.shift) * m.tool_direction[i];
  } else {
    point[2] -= l.gauge - l.shift;
  }
}

// Case 1: the move goes to a reference point in machine coordinates.
void reference_move_position(const double* machine, double* program) {
  const NcModalState& modal = g_nc_modal_state;
  ToolLengths l = tool_lengths();
  subtract_work_offsets(machine, program);
  NcMove& move = g_nc_move;
  double* finished = g_nc_move_finished.end;
  for (int i = 0; i < kAxisCount; i++) finished[i] = program[i];
  move.end[1] = program[1];
  move.end[3] = program[3];
  move.end[4] = program[4];
  if (g_controller_settings.automatic_tool_offset) {
    move.end[0] = program[0] - modal.length_offset_vector[0];
    move.end[2] = program[2] - modal.length_offset_vector[2];
  } else {
    move.end[0] = program[0];
    move.end[2] = program[2];
    if (modal.length_state != 0) move.end[length_axis_index()] -= l.compensation;
  }
  remove_gauge_length(finished, l);
  remove_gauge_length(move.end, l);
}

// Case 3: a block in machine coordinates (G53 and its dialect forms, G53.1).
void machine_block_position(const double* machine, const double* tip, double* program) {
  const NcModalState& modal = g_nc_modal_state;
  ToolLengths l = tool_lengths();
  NcMove& move = g_nc_move;
  double* finished = g_nc_move_finished.end;
  bool tilted = g_tilted_plane_state.state == kTiltedPlaneActive;
  bool flagged = modal.machine_coordinate_block != 0;
  bool g53_1 = modal.block_g_code == kBlockCodeG53_1;
  if (tilted && ((g53_1 && !flagged) || (g_controller_settings.heidenhain_dialect && flagged))) {
    machine_to_plane_coordinates(tip, program);
    move.end[2] = program[2] + l.shift;
  } else {
    subtract_work_offsets(machine, program);
    program[2] -= l.gauge - l.shift;
    move.end[2] = program[2];
    if (g_controller_settings.automatic_tool_offset) {
      move.end[0] = program[0] - modal.length_offset_vector[0];
      move.end[2] = program[2] - modal.length_offset_vector[2];
      for (int i = 0; i < kAxisCount; i++) finished[i] = program[i];
      move.end[1] = program[1];
      move.end[3] = program[3];
      move.end[4] = program[4];
      return;
    }
  }
  program[2] = move.end[2];
  for (int i = 0; i < kAxisCount; i++) finished[i] = program[i];
  move.end[0] = program[0];
  move.end[1] = program[1];
  move.end[3] = program[3];
  move.end[4] = program[4];
  if (modal.length_state != 0) move.end[length_axis_index()] -= l.compensation;
}

// The twins: the machine-coordinate cases take the caller's machine position.
void twin_position(const double* program, double* machine, double* tip, double* axis, bool store) {
  PositionCase which = position_case();
  if (which == PositionCase::kReferenceMove || which == PositionCase::kMachineBlock) {
    forward_kinematics(machine, tip, axis);
    return;
  }
  position_from_program(which, program, machine, tip, axis);
  if (!store) return;
  set_machine_position(machine);
  refresh_rotary_angle_cache();
}

}  // namespace

void update_machine_position() {
  double program[kAxisCount], machine[kAxisCount], tip[3], axis[3];
  get_program_position(program);
  get_machine_position(machine);
  PositionCase which = position_case();
  if (which == PositionCase::kReferenceMove) {
    forward_kinematics(machine, tip, axis);
    reference_move_position(machine, program);
    set_program_position(program);
  } else if (which == PositionCase::kMachineBlock) {
    forward_kinematics(machine, tip, axis);
    machine_block_position(machine, tip, program);
    set_program_position(program);
  } else {
    position_from_program(which, program, machine, tip, axis);
    set_machine_position(machine);
  }
  set_tool_pose(tip, axis);
  refresh_rotary_angle_cache();
}

void program_point_to_tool_position_store(const double* program, double* machine, double* tip, double* axis) {
  twin_position(program, machine, tip, axis, true);
}

void program_point_to_tool_position(const double* program, double* machine, double* tip, double* axis) {
  twin_position(program, machine, tip, axis, false);
}

void tool_tip_to_program_position(const double* tip, const double* axis) {
  const double* origin = g_program_origin.axes;
  ToolLengths l = tool_lengths();
  double machine[kAxisCount];
  get_machine_position(machine);
  double program[kAxisCount];
  program[3] = machine[3] - origin[3] - g_tcp_rotary_base.angles[0];
  program[4] = machine[4] - origin[4] - g_tcp_rotary_base.angles[1];
  double p[3] = {tip[0], tip[1], tip[2]};
  if (table_machine()) {
    if (l.compensation != l.shift) {
      for (int i = 0; i < 3; i++) p[i] += (l.shift - l.compensation) * axis[i];
    }
  } else {
    double along[3];
    length_direction(machine + 3, along);
    // Back to the point before the gauge length went along the tool.
    for (int i = 0; i < 3; i++) p[i] += (l.gauge - l.compensation) * along[i] - (l.gauge - l.shift) * along[i];
  }
  if (turns_with_table(program, machine)) rotate_point_about_table_axes_inverse(p);
  for (int i = 0; i < 3; i++) program[i] = p[i] - origin[i];
  set_program_position(program);
}
