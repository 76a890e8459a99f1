// The finished move. Stateless.
#include "nc/nc_finish_move.h"

#include <cmath>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_transforms.h"
#include "work_model/geometry.h"

namespace {

// Turns the programmed move into the finished one in a fixed order: copy the old end to the start,
// add the tool length, rotate, then mirror. Each stage works in place on the result of the one
// before, so swapping stages changes the geometry. A pending rotation cancel bypasses this path
// and instead writes the finished position back into the programmed move. Arc direction,
// compensation side and rotation state are shared with the G-code scanner and are changed here.
constexpr double kSnapBelow = 1e-6;

NcModalState& modal() { return g_nc_modal_state; }

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

bool length_applies() { return modal().length_state != 0 && modal().tcp_mode == 0; }

void end_cancelled_rotation() {
  NcModalState& m = modal();
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  const CoordinateRotation& first = rotations.entries[0];
  int32_t axes[3] = {0, 1, 2};
  int32_t count = 3;
  // Kind 0 turned two axes, so the third keeps its programmed end; other kinds may have moved all
  // three.
  if (first.plane_kind == 0) {
    axes[0] = first.axes[0];
    axes[1] = first.axes[1];
    count = 2;
  }
  for (int k = 0; k < count; k++) {
    int32_t axis = axes[k];
    double value = g_nc_move_finished.end[axis];
    // The finished end already contains the length, and the next block adds it again. With a
    // finished end of 150 and a length of 50, the programmed end becomes 100.
    if (length_applies() && axis == m.length_offset_axis) value -= m.length;
    g_nc_move.end[axis] = value;
    m.last_commanded_position[axis] = value;
  }
  rotations.count = 0;
  rotations.state = 0;
  for (CoordinateRotation& entry : rotations.entries) entry.plane_kind = 0;
  redraw_axis_labels_during_run();
}

void add_length(double* point) {
  if (g_controller_settings.automatic_tool_offset) {
    add_length_offset_to_point(point);
  } else if (length_applies()) {
    point[modal().length_offset_axis] += modal().length;
  }
}

// Directions turn without a centre, unlike points. With cosine 0 and sine 1, (1, 0) becomes (0,
// 1).
void turn_vector(double* v, const CoordinateRotation& entry) {
  int32_t u = entry.axes[0];
  int32_t w = entry.axes[1];
  double x = v[u];
  double y = v[w];
  v[u] = x * entry.cosine - y * entry.sine;
  v[w] = y * entry.cosine + x * entry.sine;
}

void rotate_finished_move(bool arc) {
  const CoordinateRotationList& rotations = g_coordinate_rotation_list;
  NcMove& move = g_nc_move;
  for (int32_t e = rotations.count - 1; e >= 0; e--) {
    const CoordinateRotation& entry = rotations.entries[e];
    double centre[3];
    get_scaled_rotation_centre(entry.axes, entry.centre, centre);
    rotate_point_in_plane(g_nc_move_finished.end, entry.axes, entry.cosine, entry.sine, centre);
    if (!arc) continue;
    rotate_point_in_plane(move.arc_centre, entry.axes, entry.cosine, entry.sine, centre);
    rotate_point_in_plane(g_nc_move_finished.arc_centre, entry.axes, entry.cosine, entry.sine, centre);
    turn_vector(move.start_unit_vector, entry);
    turn_vector(move.arc_axis, entry);
    // Rebuilt from the two turned vectors, so it has to come after both of them.
    vec3_cross(move.arc_axis, move.start_unit_vector, move.arc_binormal);
  }
}

// Mirroring both plane axes equals a half turn and keeps the arc's direction, so exactly one flag
// must be set.
bool mirrored_in_one_plane_axis() {
  const int32_t* flags = g_scaling_mirror_state.mirror_flags;
  return (flags[modal().first_axis] != 0) != (flags[modal().second_axis] != 0);
}

void mirror_finished_move(bool arc) {
  ScalingMirrorState& mirror = g_scaling_mirror_state;
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  for (int axis = 0; axis < 3; axis++) {
    if (!mirror.mirror_flags[axis]) continue;
    double centre = mirror.mirror_centres[axis];
    // Reflection about the centre: with centre 10, an end of 25 becomes -5.
    g_nc_move_finished.end[axis] = 2.0 * centre - g_nc_move_finished.end[axis];
    if (!arc) continue;
    move.start_unit_vector[axis] = -move.start_unit_vector[axis];
    move.arc_centre[axis] = 2.0 * centre - move.arc_centre[axis];
    g_nc_move_finished.arc_centre[axis] = 2.0 * centre - g_nc_move_finished.arc_centre[axis];
    m.ijk_words[axis] = -m.ijk_words[axis];
  }
  // The motion type outlives the block. Clearing the flag keeps a following block without its own
  // arc word from flipping the reversed type back.
  if (!g_nc_scan_state.arc_word_block || !mirrored_in_one_plane_axis()) return;
  g_nc_scan_state.arc_word_block = 0;
  if (is_arc(move.motion_type)) move.motion_type = 5 - move.motion_type;
  m.compensation_side = -m.compensation_side;
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  // The entry at index count is the one still being defined; a full list has no such slot.
  if (rotations.count < kMaxCoordinateRotations) rotations.entries[rotations.count].angle *= -1.0;
}

}  // namespace

void finish_block_position() {
  NcMove& move = g_nc_move;
  NcMoveFinished& finished = g_nc_move_finished;
  // Must run before the end is overwritten, since the old end is the new start.
  for (int axis = 0; axis < kAxisCount; axis++) finished.start[axis] = finished.end[axis];
  if (g_coordinate_rotation_list.state == 3) {
    end_cancelled_rotation();
    return;
  }
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (std::fabs(move.end[axis]) < kSnapBelow) move.end[axis] = 0.0;
    finished.end[axis] = move.end[axis];
  }
  add_length(finished.end);
  bool arc = is_arc(move.motion_type);
  if (arc) {
    // The length helper takes a full axis array, so the centre is padded with zeros for the
    // remaining axes.
    double centre[kAxisCount] = {move.arc_centre[0], move.arc_centre[1], move.arc_centre[2], 0.0, 0.0};
    add_length(centre);
    for (int k = 0; k < 3; k++) finished.arc_centre[k] = centre[k];
  }
  // In the defining block the axis words give the rotation centre, so that block is not turned.
  bool defining_block = block_has_g_code(68) || (g_controller_settings.product_code == kProductOsp && block_has_g_code(127));
  if (g_coordinate_rotation_list.state == 2 && !defining_block) rotate_finished_move(arc);
  if (g_scaling_mirror_state.mirror_on) mirror_finished_move(arc);
}
