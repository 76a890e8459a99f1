// The interpreter's coordinate operations. Stateless.
#include "nc/nc_transforms.h"

#include <cmath>

#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_scan_state.h"

namespace {

// Turns, scales and mirrors points for the interpreter and recomputes its position records. The
// functions that take a point change it in place and only read the rotation, scaling, mirror and
// modal records. For control points, a rotation entry's centre is scaled first, the point is
// turned about it, and the mirror image comes last. reset_positions_to_start_point is the one that
// writes shared state: it derives one start position from machine coordinates and spreads it over
// the move records.
constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// Turns (a, b) by (cos, sin) as the rotation entries do.
void turn_pair(double* a, double* b, double cos, double sin) {
  // Both inputs are copied because the first assignment overwrites *a while the second still needs
  // its old value.
  double x = *a;
  double y = *b;
  *a = x * cos - y * sin;
  *b = y * cos + x * sin;
}

// The range test stands before the array read, so an axis outside 0 to 2 gives false.
// apply_scaling_to_axis tests neither the scaling switch nor G92, so a caller that depends on them
// must ask here first.
bool scaling_applies_to_axis(int32_t axis) {
  const ScalingMirrorState& scaling = g_scaling_mirror_state;
  return scaling.scaling_on && !block_has_g_code(92) && axis >= 0 && axis < 3 && scaling.scale_effect[axis];
}

// Lowers `point` (a machine position) by the tool's gauge length less its
// shift along the spindle direction.
void lower_by_gauge_length(double* point) {
  // With a gauge length of 120 and a shift of 20, g is 100, and without an angle head a point at Z
  // 300 goes to 200.
  double g = g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
  const MachineDefinition& machine = g_machine_definition;
  if (!machine.angle_head) {
    point[2] -= g;
    return;
  }
  for (int axis = 0; axis < 3; axis++) point[axis] -= g * machine.tool_direction[axis];
}

}  // namespace

void exact_sin_cos(double degrees, double* sin, double* cos) { rotary_angle_sin_cos(degrees, 1.0, sin, cos); }

void rotate_vector_about_axis(int32_t axis, double c, double s, double* v) {
  if (axis < 0 || axis > 2) return;
  // The cyclic order X, Y, Z, X keeps the turn right-handed: axis 1 gives first = 2 and second =
  // 0, so the pair is (z, x).
  int32_t first = (axis + 1) % 3;
  int32_t second = (axis + 2) % 3;
  double a = v[first];
  double b = v[second];
  v[first] = c * a - s * b;
  v[second] = s * a + c * b;
}

void apply_scaling_to_axis(int32_t axis, double* value) {
  const ScalingMirrorState& scaling = g_scaling_mirror_state;
  if (axis < 0 || axis > 2 || !scaling.scale_effect[axis]) return;
  double factor = scaling.uniform ? scaling.uniform_factor : scaling.axis_factors[axis];
  double centre = scaling.scaling_centres[axis];
  *value = (*value - centre) * factor + centre;
}

void get_scaled_rotation_centre(const int32_t* axes, const double* centre, double* out) {
  for (int k = 0; k < 2; k++) {
    out[k] = centre[axes[k]];
    if (scaling_applies_to_axis(axes[k])) apply_scaling_to_axis(axes[k], &out[k]);
  }
  out[2] = centre[axes[2]];
}

void rotate_point_in_plane(double* point, const int32_t* axes, double cos, double sin, const double* centre) {
  int32_t u = axes[0];
  int32_t v = axes[1];
  int32_t w = axes[2];
  // Entry 0 is read even when a later entry is being applied, so its plane kind governs the whole
  // list. For point (3, 0), centre (1, 0) and a 90 degree turn, kind 0 gives (1, 2) and any other
  // kind (1, 3).
  if (g_coordinate_rotation_list.entries[0].plane_kind == 0) {
    double a = point[u] - centre[0];
    double b = point[v] - centre[1];
    turn_pair(&a, &b, cos, sin);
    point[u] = a + centre[0];
    point[v] = b + centre[1];
    return;
  }
  turn_pair(&point[u], &point[v], cos, sin);
  point[u] += centre[0];
  point[v] += centre[1];
  point[w] += centre[2];
}

void transform_nurbs_control_points(double (*points)[3], int32_t count) {
  const CoordinateRotationList& rotations = g_coordinate_rotation_list;
  const ScalingMirrorState& mirror = g_scaling_mirror_state;
  for (int32_t i = 0; i < count; i++) {
    if (rotations.state == 2) {
      for (int32_t e = rotations.count - 1; e >= 0; e--) {
        const CoordinateRotation& entry = rotations.entries[e];
        double centre[3];
        get_scaled_rotation_centre(entry.axes, entry.centre, centre);
        rotate_point_in_plane(points[i], entry.axes, entry.cosine, entry.sine, centre);
      }
    }
    if (!mirror.mirror_on) continue;
    for (int axis = 0; axis < 3; axis++) {
      if (mirror.mirror_flags[axis]) points[i][axis] = 2.0 * mirror.mirror_centres[axis] - points[i][axis];
    }
  }
}

void to_polar(double x, double y, double* radius, double* angle) {
  double r = std::sqrt(x * x + y * y);
  *radius = r;
  if (r == 0.0) {
    *angle = 0.0;
    return;
  }
  double c = x / r;
  // Rounding can leave the quotient just beyond 1 or -1, where acos would return NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  // acos covers only 0 to 180 degrees, so the sign of y picks the half: (0, -1) gives 90 and then
  // 270.
  double a = std::acos(c) * kRadiansToDegrees;
  *angle = y < 0.0 ? 360.0 - a : a;
}

void add_length_offset_to_point(double* point) {
  const NcModalState& modal = g_nc_modal_state;
  bool no_return = modal.return_state == 0;
  const double* vector = modal.length_offset_vector;
  if (modal.polar_interpolation && no_return) return;
  // Change code 1 falls through to the rotation test and the plain X and Z offset below.
  if (modal.cylindrical_interpolation && no_return && modal.cylindrical_change_code != 1) {
    point[modal.normal_axis] += vector[0];
    point[2] += vector[2];
    return;
  }
  if (g_coordinate_rotation_list.state != 0) {
    point[modal.length_offset_axis] += modal.length;
    return;
  }
  point[0] += vector[0];
  point[2] += vector[2];
}

void reset_positions_to_start_point() {
  const ControllerSettings& settings = g_controller_settings;
  NcConsumerPositions& consumer = g_nc_consumer_positions;
  bool heidenhain_or_siemens = settings.heidenhain_dialect || settings.siemens_dialect;
  double start[kAxisCount];
  if (!heidenhain_or_siemens) {
    double lowered[kAxisCount];
    for (int axis = 0; axis < kAxisCount; axis++) lowered[axis] = consumer.move_start_machine[axis];
    lower_by_gauge_length(lowered);
    subtract_work_offsets(lowered, start);
    double machine[kAxisCount];
    get_machine_position(machine);
    // The start was computed from the old value above, so the stored machine start may be replaced
    // only now.
    consumer.move_start_machine[2] = machine[2];
    if (g_machine_definition.angle_head) {
      consumer.move_start_machine[0] = machine[0];
      consumer.move_start_machine[1] = machine[1];
    }
  } else {
    double base[kAxisCount];
    if (consumer.check_run) {
      get_machine_position(base);
    } else {
      for (int axis = 0; axis < kAxisCount; axis++) base[axis] = consumer.move_start_machine[axis];
    }
    subtract_work_offsets(base, start);
  }
  NcModalState& modal = g_nc_modal_state;
  double program[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) {
    g_nc_move_finished.start[axis] = start[axis];
    g_nc_move_finished.end[axis] = start[axis];
    g_nc_move.start[axis] = start[axis];
    g_nc_move.end[axis] = start[axis];
    modal.last_commanded_position[axis] = start[axis];
    program[axis] = start[axis];
  }
  if (heidenhain_or_siemens) {
    // The finished record, filled in the loop above, keeps the start without this subtraction.
    int32_t axis = modal.length_offset_axis;
    g_nc_move.start[axis] -= modal.length;
    g_nc_move.end[axis] -= modal.length;
    modal.last_commanded_position[axis] -= modal.length;
    program[axis] -= modal.length;
  }
  set_program_position(program);
}
