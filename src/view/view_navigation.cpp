// Camera drags, pan, zoom steps and the rotation centre (see view_navigation.h).
#include "view/view_navigation.h"

#include <cmath>
#include <cstdlib>

#include "host/display_settings.h"
#include "host/machine_reader_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_meshes.h"
#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "view/axis_orientation.h"
#include "view/coordinate_frames.h"
#include "view/view_input_state.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "work_model/work_model.h"

namespace {

constexpr double kAngleStep = 2.5;   // degrees per rotation step
constexpr double kZoomStep = 1.1;

// Brings any finite angle into 0 up to but not including 360: 365 becomes 5 and -10 becomes 350.
double wrapped_azimuth(double a) {
  while (a >= 360.0) a -= 360.0;
  while (a < 0.0) a += 360.0;
  return a;
}

// Turns about one axis per call, the one with the larger movement, with a tie going to elevation.
// Half the view width is 72 steps or 180 degrees, half the height 36 steps or 90 degrees. In a
// view 800 wide, 10 pixels give 1.8, rounded to 2 steps or 5 degrees.
void drag_rotate(int32_t x, int32_t y, int32_t dx, int32_t dy, ViewInputState& in) {
  ViewState& v = g_view_state;
  int32_t adx = std::abs(dx), ady = std::abs(dy);
  if (adx > ady) {
    int32_t steps = static_cast<int32_t>(std::floor(adx * 72.0 / view_half_width() + 0.5));
    // Too short for a step: the origin stays, so that slow movements add up until they make one.
    if (steps == 0) return;
    if (dx < 0) steps = -steps;
    turn_view_azimuth(steps * kAngleStep);
    in.spin_direction = 1;
    in.spin_step = steps;
  } else {
    int32_t steps = static_cast<int32_t>(std::floor(ady * 36.0 / view_half_height() + 0.5));
    if (steps == 0) return;
    // Client y grows downwards, so dragging down lowers the elevation.
    if (dy > 0) steps = -steps;
    double before = v.elevation;
    turn_view_elevation(steps * kAngleStep);
    in.spin_step = steps;
    // The angle can come back to its old value, as when 144 steps make a full turn from 10
    // degrees. The movement is then used up without a redraw.
    if (v.elevation == before) {
      in.drag_origin[0] = x;
      in.drag_origin[1] = y;
      return;
    }
    in.spin_direction = 2;
  }
  compute_view_angle_sines();
  mark_scene_display_list(1);
  in.redraw_request = 1;
  in.drag_origin[0] = x;
  in.drag_origin[1] = y;
}

// The larger movement sets an exponential factor, so equal drags there and back cancel out. Right
// or down enlarges; 40 pixels with a half size of 400 give 1.1 squared, or 1.21.
void drag_zoom(int32_t dx, int32_t dy) {
  bool horizontal = std::abs(dx) > std::abs(dy);
  double d = horizontal ? dx : dy;
  double half = horizontal ? view_half_width() : view_half_height();
  double f = std::pow(kZoomStep, 20.0 * std::fabs(d) / half);
  if (d > 0) g_view_state.zoom *= f;
  else g_view_state.zoom /= f;
}

}  // namespace

double view_half_width() { return g_view_state.width / 2.0; }
double view_half_height() { return g_view_state.height / 2.0; }
// The distance at which half the view height spans 15 degrees, a full angle of 30; a height of 600
// gives about 1120 pixels.
double view_perspective_factor() { return view_half_height() / std::tan(15.0 * M_PI / 180.0); }

void turn_view_azimuth(double degrees) {
  ViewState& v = g_view_state;
  // Above 180 degrees of elevation the sign is reversed: from 350, a turn of 20 gives 10 at
  // elevation 90 but 330 at elevation 200.
  v.azimuth = wrapped_azimuth(v.elevation <= 180.0 ? v.azimuth + degrees : v.azimuth - degrees);
}

void turn_view_elevation(double degrees) {
  ViewState& v = g_view_state;
  v.elevation += degrees;
  // One correction is enough for turns of up to 360 degrees; exactly 360 is kept as it is.
  if (v.elevation > 360.0) v.elevation -= 360.0;
  if (v.elevation < 0.0) v.elevation += 360.0;
}

void drag_view(int32_t x, int32_t y, uint32_t tick) {
  ViewInputState& in = g_view_input_state;
  in.last_drag_tick = tick;
  int32_t dx = x - in.drag_origin[0], dy = y - in.drag_origin[1];
  // Below 3 pixels the origin stays, so small movements accumulate, though the tick is already
  // recorded.
  if (std::abs(dx) + std::abs(dy) < 3) return;
  if (in.mouse_mode == kMouseRotate) {
    drag_rotate(x, y, dx, dy, in);
    return;
  }
  if (in.mouse_mode == kMouseZoom) {
    drag_zoom(dx, dy);
  } else if (in.mouse_mode == kMousePan) {
    // The centre moves against the pointer, so the scene appears to follow it.
    pan_view(-dx, dy, g_view_state.rotation_centre);
  }
  // Zoom and pan steps clear the tick so that view_left_release does not take them for a flick.
  in.last_drag_tick = 0;
  in.redraw_request = 1;
  in.drag_origin[0] = x;
  in.drag_origin[1] = y;
}

// Adds a screen offset, with dy upwards, to `point`, which must already hold a position. Pixels
// are divided by the scale, then rotated back through the stored view angles, so the sines must be
// current. Without perspective, at height 600 and zoom 1, 150 pixels are 0.5 units.
void pan_view(double dx, double dy, double* point) {
  const ViewState& v = g_view_state;
  double s = v.zoom * (v.perspective ? view_perspective_factor() / 4.0 : view_half_height());
  double u = dx / s, w = dy / s;
  double a = v.elevation_cos * w, z = v.elevation_sin * w;
  double x = v.azimuth_cos * u + v.azimuth_sin * a;
  double y = v.azimuth_cos * a - v.azimuth_sin * u;
  if (g_machine_definition.axis_direction > 0) apply_axis_orientation(&x, &y, &z);
  point[0] += x;
  point[1] += y;
  point[2] += z;
}

void zoom_view_by_steps(int32_t n) {
  // Three steps multiply the zoom by 1.331 and minus three divide by the same; 0 leaves it
  // unchanged. The repaint is left to the caller.
  if (n > 0) g_view_state.zoom *= std::pow(kZoomStep, n);
  else g_view_state.zoom /= std::pow(kZoomStep, -static_cast<double>(n));
  g_view_input_state.redraw_request = 1;
}

// The first source that applies wins, and the sources are not mixed: controller settings, machine
// definition, view settings, the middle of the work's box, then the work offsets.
void choose_view_rotation_centre() {
  double centre[3] = {0, 0, 0};
  const WorkModel& work = g_work_models[0];
  if (g_controller_settings.view_centre_given) {
    for (int i = 0; i < 3; i++) centre[i] = g_controller_settings.view_centre[i];
  } else if (g_machine_definition.view_center_given) {
    for (int i = 0; i < 3; i++) centre[i] = g_machine_definition.view_center[i];
  } else if (g_view_setting_values.fixed_centre) {
    for (int i = 0; i < 3; i++) centre[i] = g_view_setting_values.centre[i];
  } else if (g_work_exists_flag && work.nx > 0 && work.box_max && work.box_min) {
    for (int i = 0; i < 3; i++) centre[i] = (work.box_max[i] + work.box_min[i]) / 2.0;
  } else {
    const WorkOffsetTable& t = g_work_offset_table;
    int32_t entry = t.index_in_use;
    for (int i = 0; i < 3; i++) {
      centre[i] = t.entries[0][i];
      // Entry 0 is the base for the others, so an index of 0 must not add it twice. With 10 in
      // entry 0 and 5 in the entry in use, the centre is 15.
      if (entry > 0 && entry < kWorkOffsetCount) centre[i] += t.entries[entry][i];
    }
  }
  convert_point_to_table_frame(centre, centre);
  for (int i = 0; i < 3; i++) g_view_state.rotation_centre[i] = centre[i] / g_view_state.scale_divisor;
}

void install_view_navigation_services() {
  MachineReaderServices services{};
  services.compute_view_rotation_centre = choose_view_rotation_centre;
  install_part_model_reader_services(&services);
  install_view_angle_sines_update([] {
    // Both angles go back to their configured values before the sines are computed from them.
    g_view_state.azimuth = g_view_setting_values.angle_a;
    g_view_state.elevation = g_view_setting_values.angle_b;
    compute_view_angle_sines();
  });
}

int pick_point_under_cursor(int32_t pan_allowed, double* point) {
  const int32_t* c = g_view_input_state.cursor;
  if (c[0] < 0 || c[1] < 0 || c[0] > g_view_state.width || c[1] > g_view_state.height) return 0;
  return pick_or_pan_at(c, pan_allowed, point);
}

// Returns 1 when a surface point replaces `point`, 2 when a miss moves it by the cursor's offset
// from the view centre, and 0 when it is left alone. In an 800 by 600 view, a miss at (600, 150)
// pans by (200, 150).
int pick_or_pan_at(const int32_t* cursor, int32_t pan_allowed, double* point) {
  double surface[3];
  if (pick_nearest_work_surface(cursor, surface, nullptr)) {
    convert_point_to_table_frame(surface, surface);
    for (int i = 0; i < 3; i++) point[i] = surface[i] / g_view_state.scale_divisor;
    return 1;
  }
  if (!pan_allowed) return 0;
  pan_view(cursor[0] - view_half_width(), view_half_height() - cursor[1], point);
  return 2;
}
