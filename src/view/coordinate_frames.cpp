// The table frame conversion, the axis indicator and the frame lines.
#include "view/coordinate_frames.h"

#include <GL/gl.h>

#include <cmath>

#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "view/axis_orientation.h"
#include "view/render_scene.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/view_transform.h"

namespace {

// Maps machine points onto the moved table and records two display lists of coloured line arrows.
// The point conversion undoes the rotary turns and then adds the table travel, reading the machine
// definition, the angle cache and the view's display switches. The indicator is worked out in
// device coordinates, so its vertices hold the view size and angles of the moment it was built;
// the frame list divides millimetres by the view's scale divisor. Both builders take their list's
// mark, open the list, emit their lines inside one glBegin/glEnd pair and close it.
constexpr double kArrowPixels = 30.0;
constexpr double kIndicatorOriginPixels = 40.0;
constexpr double kIndicatorDepth = -1.0;  // device coordinates, the near plane
constexpr double kTiltedFrameArrowLength = 0.1;  // display units

// The angle's cosine and sine, exact at quarter turns within 0.1 degree.
void snapped(double angle, double stored_cos, double stored_sin, double* c, double* s) {
  *c = stored_cos;
  *s = stored_sin;
  // A computed cosine at a quarter turn is tiny but not zero, which would defeat the exact end-on
  // test in build_axis_indicator_list. An angle of 89.95 gives exactly (0, 1); 89.8 keeps the
  // stored pair, as does an angle outside -0.1 to 360.1.
  const double quarter[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int k = 0; k < 5; k++)
    if (std::fabs(angle - 90.0 * k) <= 0.1) {
      *c = quarter[k][0];
      *s = quarter[k][1];
    }
}

// Emits two vertices only, so the caller must have glBegin(GL_LINES) open. `direction` is not
// normalised: `length` multiplies it as it stands.
void line(const double* from, const double* direction, double length, float r, float g, float b) {
  glColor3f(r, g, b);
  glVertex3dv(from);
  glVertex3d(from[0] + direction[0] * length, from[1] + direction[1] * length, from[2] + direction[2] * length);
}

// Column-stored 3x3 `m` times `v`.
void turn_by_columns(const double* m, const double* v, double* out) {
  for (int i = 0; i < 3; i++) out[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
}

// The tilted working plane: its origin and the columns of its matrix, taken
// through the current frame when that frame is rotated.
void draw_tilted_plane_frame(const WorkOffsetFrame& current, double divisor) {
  const TiltedPlaneState& plane = g_tilted_plane_state;
  double origin[3];
  // In a rotated frame the plane's origin is a vector of that frame, so it is turned before the
  // frame's origin is added. Otherwise the program origin is added axis by axis.
  if (current.rotated) {
    turn_by_columns(current.rotation, plane.origin, origin);
    for (int i = 0; i < 3; i++) origin[i] += current.origin[i];
  } else {
    for (int i = 0; i < 3; i++) origin[i] = g_program_origin.axes[i] + plane.origin[i];
  }
  // Only the origin is a position in millimetres. The columns below are directions and the arrow
  // length is already in display units, so neither is divided.
  for (double& c : origin) c /= divisor;
  const float colours[3][3] = {{1, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 1}};
  for (int k = 0; k < 3; k++) {
    // Column k of the row-stored plane matrix.
    double column[3] = {plane.matrix[k], plane.matrix[3 + k], plane.matrix[6 + k]};
    if (current.rotated) {
      double turned[3];
      turn_by_columns(current.rotation, column, turned);
      for (int i = 0; i < 3; i++) column[i] = turned[i];
    }
    line(origin, column, kTiltedFrameArrowLength, colours[k][0], colours[k][1], colours[k][2]);
  }
}

}  // namespace

void convert_point_to_table_frame(const double* point, double* out) {
  const MachineDefinition& m = g_machine_definition;
  double sin1, cos1, sin2, cos2;
  get_rotary_angle_cache(&sin1, &cos1, &sin2, &cos2);
  // Working on a copy is what lets `out` be `point`.
  double q[3] = {point[0], point[1], point[2]};
  bool turned1 = sin1 != 0 || cos1 != 1, turned2 = sin2 != 0 || cos2 != 1;
  // Negated sines with unchanged cosines give the inverse turns. The second axis is undone first,
  // about its own centre, then the first about the table position; swapping them gives another
  // point as soon as both angles are non-zero.
  if (m.rotary_type == kRotaryTable && (turned1 || turned2) && !g_view_state.fixed_rotary_table) {
    double t[3];
    for (int i = 0; i < 3; i++) t[i] = q[i] - m.rotary2_table_centre[i];
    rotate_by_rotary_axis(1, t, -sin2, cos2, q);
    // Adds the second centre back and goes over to coordinates about the first centre in one step.
    for (int i = 0; i < 3; i++) t[i] = q[i] + m.rotary2_table_centre[i] - m.table_position[i];
    rotate_by_rotary_axis(0, t, -sin1, cos1, q);
    for (int i = 0; i < 3; i++) q[i] += m.table_position[i];
  } else if (m.rotary_type == kRotaryMix && turned2 && !g_view_state.fixed_rotary_table) {
    double t[3];
    for (int i = 0; i < 3; i++) t[i] = q[i] - m.table_position[i];
    rotate_by_rotary_axis(1, t, -sin2, cos2, q);
    for (int i = 0; i < 3; i++) q[i] += m.table_position[i];
  }
  if (!g_view_state.fixed_table) {
    // The offsets are shared state, refreshed right before they are read. They are added after the
    // turns, so they run along the fixed machine axes.
    update_table_axis_offsets();
    for (int i = 0; i < 3; i++) q[i] += g_scene_axis_offsets.table_mm[i];
  }
  for (int i = 0; i < 3; i++) out[i] = q[i];
}

void build_axis_indicator_list() {
  take_scene_display_list_mark(kListAxisIndicator);
  begin_scene_list(scene_list_number(kListAxisIndicator));
  const ViewState& v = g_view_state;
  double ca, sa, ce, se;
  snapped(v.azimuth, v.azimuth_cos, v.azimuth_sin, &ca, &sa);
  snapped(v.elevation, v.elevation_cos, v.elevation_sin, &ce, &se);
  // Device units per pixel, as the view spans 2 units. At a width of 800 `sx` is 0.0025, so the
  // origin lies at x = -0.9 and a full-length arrow to the right ends at -0.825. A size of 0
  // counts as 1 to avoid dividing by zero.
  double sx = 2.0 / (v.width > 0 ? v.width : 1), sy = 2.0 / (v.height > 0 ? v.height : 1);
  double ox = -1 + kIndicatorOriginPixels * sx, oy = -1 + kIndicatorOriginPixels * sy;
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glBegin(GL_LINES);
  for (int axis = 0; axis < 3; axis++) {
    double p[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    permute_axes_for_orientation(&p[0], &p[1], &p[2]);
    // Rz(azimuth), then Rx(-elevation).
    double x = ca * p[0] - sa * p[1], y = sa * p[0] + ca * p[1], z = p[2];
    double screen_x = x, screen_y = ce * y + se * z;
    // Besides hiding an end-on axis, this keeps `length` below from being a zero divisor. With the
    // identity orientation and both angles 0, the Z axis is skipped here.
    if (screen_x == 0 && screen_y == 0) continue;
    glColor3fv(colours[axis]);
    double tx = ox + screen_x * kArrowPixels * sx, ty = oy + screen_y * kArrowPixels * sy;
    glVertex3d(ox, oy, kIndicatorDepth);
    glVertex3d(tx, ty, kIndicatorDepth);
    // The letter, 5 pixels beyond the tip, strokes within about 4 pixels.
    double length = std::hypot(screen_x, screen_y);
    // The letter's centre lies 5 * 1.6 = 8 pixels past the tip along the arrow, which leaves room
    // for strokes reaching 3 pixels sideways and 4 up or down.
    double cx = tx + screen_x / length * 5 * sx * 1.6, cy = ty + screen_y / length * 5 * sy * 1.6;
    double dx = 3 * sx, dy = 4 * sy;
    if (axis == 0) {
      const double strokes[4][2] = {{-dx, -dy}, {dx, dy}, {-dx, dy}, {dx, -dy}};
      for (const auto& s : strokes) glVertex3d(cx + s[0], cy + s[1], kIndicatorDepth);
    } else if (axis == 1) {
      const double strokes[6][2] = {{0, -dy}, {0, 0}, {0, 0}, {-dx, dy}, {0, 0}, {dx, dy}};
      for (const auto& s : strokes) glVertex3d(cx + s[0], cy + s[1], kIndicatorDepth);
    } else {
      const double strokes[6][2] = {{-dx, dy}, {dx, dy}, {dx, dy}, {-dx, -dy}, {-dx, -dy}, {dx, -dy}};
      for (const auto& s : strokes) glVertex3d(cx + s[0], cy + s[1], kIndicatorDepth);
    }
  }
  glEnd();
  glEndList();
}

void build_coordinate_frames_list() {
  take_scene_display_list_mark(kListFrames);
  begin_scene_list(scene_list_number(kListFrames));
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  const double divisor = g_view_state.scale_divisor;
  const double origin[3] = {0, 0, 0};
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glBegin(GL_LINES);
  line(origin, axes[0], 1.5, 1, 0, 0);
  line(origin, axes[1], 1.5, 0, 1, 0);
  line(origin, axes[2], 1.5, 0, 0, 1);
  const WorkOffsetFrame& common = frames.common;
  bool common_set = false;
  for (double value : common.offset) common_set = common_set || value != 0;
  if (common_set) {
    const double at[3] = {common.offset[0] / divisor, common.offset[1] / divisor, common.offset[2] / divisor};
    line(at, axes[0], kCommonFrameArrowLength, 1, 0.5f, 0.5f);
    line(at, axes[1], kCommonFrameArrowLength, 0.5f, 1, 0.5f);
    line(at, axes[2], kCommonFrameArrowLength, 0.5f, 0.5f, 1);
  }
  const WorkOffsetFrame& current = frames.current;
  if (g_tilted_plane_state.frame_flag) draw_tilted_plane_frame(current, divisor);
  bool current_set = false;
  for (double value : current.offset) current_set = current_set || value != 0;
  bool other_entry = false;
  // Compares values, not entry numbers: a current offset equal to the common one in all five
  // components adds no second set of arrows.
  for (int i = 0; i < 5; i++) other_entry = other_entry || current.offset[i] != common.offset[i];
  if (current_set && other_entry) {
    const double at[3] = {current.origin[0] / divisor, current.origin[1] / divisor, current.origin[2] / divisor};
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; k++) line(at, &current.arrows[3 * k], 1.0, colours[k][0], colours[k][1], colours[k][2]);
  }
  glEnd();
  glEndList();
}

void install_frame_list_builders() {
  g_scene_list_builders[kListAxisIndicator] = &build_axis_indicator_list;
  g_scene_list_builders[kListFrames] = &build_coordinate_frames_list;
}
