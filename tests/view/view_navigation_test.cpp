// The orbit camera's drags, zoom steps and pan, and the choice of the
// rotation centre: turns worked by hand from the step rules, pans checked by
// projecting the moved point through Mesa's own matrices.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "host/display_settings.h"
#include "host/machine_reader_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "view/view_input_state.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view_test_support.h"

namespace {

// Keeps the camera, the input state and the settings the centre reads.
struct NavigationGuard {
  // The copies are taken before the constructor body runs, so they hold the state from before the
  // test camera is set.
  ViewState view = g_view_state;
  ViewInputState input = g_view_input_state;
  ViewSettingValues settings = g_view_setting_values;
  int32_t controller_given = g_controller_settings.view_centre_given;
  int32_t machine_given = g_machine_definition.view_center_given;
  int32_t axis_direction = g_machine_definition.axis_direction;
  WorkOffsetTable offsets = g_work_offset_table;
  NavigationGuard() {
    // These sizes give the half width 160 and half height 120 that the worked numbers below rest
    // on.
    g_view_state.width = 320;
    g_view_state.height = 240;
    g_view_state.azimuth = 90;
    g_view_state.elevation = 45;
    compute_view_angle_sines();
    reset_view_input_state();
  }
  // Runs on an early return from a failed ASSERT too, so the next test still finds the old camera.
  // Work models and installed services are not covered; a test that changes those must undo it
  // itself.
  ~NavigationGuard() {
    g_view_state = view;
    g_view_input_state = input;
    g_view_setting_values = settings;
    g_controller_settings.view_centre_given = controller_given;
    g_machine_definition.view_center_given = machine_given;
    g_machine_definition.axis_direction = axis_direction;
    g_work_offset_table = offsets;
    g_scene_dirty_flags.lists[1].store(0);
  }
};

// A drag from (100, 100) to `to` in `mode`.
void drag(int32_t mode, int32_t to_x, int32_t to_y, uint32_t tick = 1000) {
  g_view_input_state.mouse_mode = mode;
  // The start is written straight into the input state, so a drag can be tested without a press
  // event.
  g_view_input_state.drag_origin[0] = 100;
  g_view_input_state.drag_origin[1] = 100;
  drag_view(to_x, to_y, tick);
}

TEST(ViewDrag, TurnsInWholeStepsByTheHalfSizes) {
  struct Case {
    const char* what;
    double elevation;
    int32_t dx, dy;
    // Half the width is 72 steps of 2.5 degrees, or 180, and to the left 90 - 180 wraps to 270.
    // Half the height is 90 degrees, so 45 - 90 wraps to 315. The single pixel sideways in the
    // fourth row is 72 / 160 = 0.45, which rounds to no step. Upside down, 20 pixels are 9 steps
    // and 90 - 22.5 = 67.5.
    double azimuth_after, elevation_after;
  };
  // Half width 160, half height 120.
  const Case cases[] = {
      {"half the width to the right turns 180 degrees", 45, 160, 0, 270, 45},
      {"to the left the other way", 45, -160, 0, 270, 45},
      {"half the height down lowers the elevation 90 degrees", 45, 0, 120, 90, 315},
      {"up raises it", 45, 1, -120, 90, 135},
      {"upside down a drag to the right turns back", 200, 20, 0, 67.5, 200},
  };
  for (const Case& c : cases) {
    // Built inside the loop, so each case starts from azimuth 90 and not from where the last one
    // ended.
    NavigationGuard guard;
    g_view_state.elevation = c.elevation;
    compute_view_angle_sines();
    drag(kMouseRotate, 100 + c.dx, 100 + c.dy);
    EXPECT_DOUBLE_EQ(g_view_state.azimuth, c.azimuth_after) << c.what;
    EXPECT_DOUBLE_EQ(g_view_state.elevation, c.elevation_after) << c.what;
    // The origin follows the mouse once a movement has been applied, so the next one is measured
    // from here.
    EXPECT_EQ(g_view_input_state.drag_origin[0], 100 + c.dx) << c.what;
    EXPECT_EQ(g_view_input_state.redraw_request, 1) << c.what;
    EXPECT_EQ(g_scene_dirty_flags.lists[1].load(), 1) << c.what;
  }
}

TEST(ViewDrag, UpsideDownPastZeroWrapsIntoTheCircle) {
  NavigationGuard guard;
  g_view_state.azimuth = 0;
  g_view_state.elevation = 200;
  compute_view_angle_sines();
  drag(kMouseRotate, 103, 100);  // 3 × 72 / 160 → 1 step, subtracted upside down
  // 0 - 2.5 is brought back into the circle as 357.5.
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 357.5);
  EXPECT_EQ(g_view_input_state.spin_step, 1);
  // The step count and direction stay behind for a spin after the drag. The direction is 1 here
  // although the azimuth went down.
  EXPECT_EQ(g_view_input_state.spin_direction, 1);
}

TEST(ViewDrag, SmallMovementsAddUpAndRoundedZeroStepsTurnNothing) {
  NavigationGuard guard;
  g_view_state.width = 1000;  // 72 / 500 per pixel: 3 pixels round to 0 steps
  g_view_input_state.mouse_mode = kMouseRotate;
  g_view_input_state.drag_origin[0] = 100;
  g_view_input_state.drag_origin[1] = 100;
  drag_view(102, 100, 1);
  EXPECT_EQ(g_view_input_state.drag_origin[0], 100) << "2 pixels are not applied";
  // Each position is measured from the unmoved origin at 100, not from the previous call. At 103
  // that is 3 × 72 / 500 = 0.432, still no step.
  drag_view(101, 100, 2);
  drag_view(102, 100, 3);
  drag_view(103, 100, 4);
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 90.0) << "3 pixels round to 0 steps";
  EXPECT_EQ(g_view_input_state.drag_origin[0], 100) << "the position stays for later movements";
  drag_view(104, 100, 5);  // 4 × 72 / 500 = 0.576 → 1 step
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 92.5);
  // The tick kept is that of the movement that turned the view.
  EXPECT_EQ(g_view_input_state.last_drag_tick, 5u);
}

TEST(ViewDrag, ZoomDragOfHalfTheWidthScalesByElevenTenthsToTheTwentieth) {
  NavigationGuard guard;
  g_view_state.zoom = 1.0;
  // 160 pixels, half the width, are 20 zoom steps, a factor of about 6.73.
  drag(kMouseZoom, 260, 100, 77);
  EXPECT_NEAR(g_view_state.zoom, std::pow(1.1, 20), 1e-12);
  // Tick 77 was passed in but is not kept, unlike after a turn.
  EXPECT_EQ(g_view_input_state.last_drag_tick, 0u) << "no flick after a zoom";
  // The helper puts the origin back at 100, so -60 is 160 pixels to the left and undoes the 20
  // steps.
  drag(kMouseZoom, -60, 100);
  EXPECT_NEAR(g_view_state.zoom, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 90.0);
}

TEST(ViewZoom, StepsMultiplyAndDivide) {
  NavigationGuard guard;
  g_view_state.zoom = 2.0;
  zoom_view_by_steps(3);
  // Three steps are 1.1 × 1.1 × 1.1 = 1.331.
  EXPECT_NEAR(g_view_state.zoom, 2.0 * 1.331, 1e-12);
  zoom_view_by_steps(-3);
  EXPECT_NEAR(g_view_state.zoom, 2.0, 1e-12);
  EXPECT_EQ(g_view_input_state.redraw_request, 1);
}

// Where Mesa puts `point` (display units) with the camera of g_view_state,
// y from the top.
void mesa_pixel(const double* point, double* x, double* y) {
  // glLoadIdentity clears whichever matrix is current, so this relies on set_view_projection
  // leaving the model view matrix selected.
  set_view_projection();
  glLoadIdentity();
  apply_view_transform();
  double model[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const GLint viewport[4] = {0, 0, g_view_state.width, g_view_state.height};
  double z;
  gluProject(point[0], point[1], point[2], model, projection, viewport, x, y, &z);
  *y = g_view_state.height - *y;
}

TEST(ViewPan, MovesThePointUnderTheScreenDisplacement) {
  REQUIRE_GL_CONTEXT();
  struct Case {
    double azimuth, elevation;
    int32_t perspective, axis_direction;
  };
  // The rows mix parallel and perspective views, an upside down camera at elevation 250 and three
  // axis direction codes, since the pan has to undo all of these to find the direction on the
  // screen.
  const Case cases[] = {{0, 0, 0, 0}, {315, 45, 1, 0}, {130, 250, 1, 0}, {45, 45, 0, 11}, {200, 30, 1, 32}};
  for (const Case& c : cases) {
    NavigationGuard guard;
    ViewState& v = g_view_state;
    v.azimuth = c.azimuth;
    v.elevation = c.elevation;
    v.perspective = c.perspective;
    v.zoom = 1.7;
    v.rotation_centre[0] = 0.1;
    v.rotation_centre[1] = -0.2;
    v.rotation_centre[2] = 0.05;
    g_machine_definition.axis_direction = c.axis_direction;
    compute_view_angle_sines();
    // A copy of the rotation centre, which projects to the middle of the view at (160, 120).
    // pan_view moves this copy.
    double point[3] = {v.rotation_centre[0], v.rotation_centre[1], v.rotation_centre[2]};
    pan_view(30, -12, point);  // 30 right, 12 down
    double x, y;
    mesa_pixel(point, &x, &y);
    EXPECT_NEAR(x, 160 + 30, 0.01) << c.azimuth << " " << c.elevation;
    // The pan counts upwards as positive while the pixel row counts downwards, so -12 ends up 12
    // rows below the middle.
    EXPECT_NEAR(y, 120 + 12, 0.01) << c.azimuth << " " << c.elevation;
  }
}

TEST(ViewPan, APanDragMovesTheSceneWithTheMouse) {
  REQUIRE_GL_CONTEXT();
  NavigationGuard guard;
  ViewState& v = g_view_state;
  v.perspective = 1;
  // Taken before the drag, this stands for a point of the scene that itself stays put. The drag
  // moves the rotation centre, and that shifts where the point appears.
  double fixed[3] = {v.rotation_centre[0], v.rotation_centre[1], v.rotation_centre[2]};
  drag(kMousePan, 140, 90);  // 40 right, 10 up
  double x, y;
  mesa_pixel(fixed, &x, &y);
  EXPECT_NEAR(x, 160 + 40, 0.01);
  EXPECT_NEAR(y, 120 - 10, 0.01);
  EXPECT_EQ(g_view_input_state.last_drag_tick, 0u);
}

TEST(RotationCentre, TheFirstSourceThatIsSetWins) {
  NavigationGuard guard;
  // Centres are kept in display units, millimetres divided by this value; the lambda below
  // multiplies by 10 to compare in millimetres.
  g_view_state.scale_divisor = 10.0;
  g_work_offset_table.index_in_use = 2;
  g_work_offset_table.entries[0][0] = 1;
  g_work_offset_table.entries[2][0] = 10;
  g_work_offset_table.entries[2][2] = -30;
  auto centre = [] {
    choose_view_rotation_centre();
    const double* c = g_view_state.rotation_centre;
    return std::vector<double>{c[0] * 10, c[1] * 10, c[2] * 10};
  };
  // The sources are switched on from the weakest to the strongest and the earlier ones stay set,
  // so each check shows that the new one wins. Here the common offset and entry 2 add up: 1 + 10 =
  // 11.
  EXPECT_EQ(centre(), (std::vector<double>{11, 0, -30})) << "the offset in use, with the common offset";
  g_work_offset_table.index_in_use = 0;
  // Index 0 is the common offset itself, and it must not be added twice, which would give 2.
  EXPECT_EQ(centre(), (std::vector<double>{1, 0, 0})) << "the common offset alone";
  WorkModel& work = g_work_models[0];
  ASSERT_EQ(make_surface_test_model(&work, 5, 5, 5, 1.0), 1);
  work.box_min[0] = 0, work.box_min[1] = 0, work.box_min[2] = 0;
  work.box_max[0] = 40, work.box_max[1] = 20, work.box_max[2] = 10;
  // The model counts only once this flag is set. Its centre is the middle of the box: (0 + 40) / 2
  // = 20.
  g_work_exists_flag = 1;
  EXPECT_EQ(centre(), (std::vector<double>{20, 10, 5})) << "the work's box";
  g_view_setting_values.fixed_centre = 1;
  g_view_setting_values.centre[0] = 7;
  g_view_setting_values.centre[1] = 8;
  g_view_setting_values.centre[2] = 9;
  EXPECT_EQ(centre(), (std::vector<double>{7, 8, 9})) << "the settings file";
  g_machine_definition.view_center_given = 1;
  const double machine[3] = {-5, 6, 70};
  for (int i = 0; i < 3; i++) g_machine_definition.view_center[i] = machine[i];
  EXPECT_EQ(centre(), (std::vector<double>{-5, 6, 70})) << "the machine definition";
  g_controller_settings.view_centre_given = 1;
  const double controller[3] = {100, 200, 300};
  for (int i = 0; i < 3; i++) g_controller_settings.view_centre[i] = controller[i];
  EXPECT_EQ(centre(), (std::vector<double>{100, 200, 300})) << "the controller definition";
  install_view_navigation_services();
  // Dropping the strongest source brings the machine's centre back: 70 / 10 = 7 in z.
  g_controller_settings.view_centre_given = 0;
  compute_view_rotation_centre();
  EXPECT_DOUBLE_EQ(g_view_state.rotation_centre[2], 7.0) << "through the machine reader's service";
  install_machine_reader_services(nullptr);
  g_view_setting_values.angle_a = 90;
  g_view_setting_values.angle_b = 180;
  // angle_a reaches the azimuth and angle_b the elevation: the sine of 90 degrees is 1 and the
  // cosine of 180 is -1.
  update_view_angle_sines();
  EXPECT_EQ(g_view_state.azimuth_sin, 1.0) << "the settings reader's angles reach the camera";
  EXPECT_EQ(g_view_state.elevation_cos, -1.0);
  install_view_angle_sines_update(nullptr);
  // The guard does not keep the work model, so the test clears the flag and frees the model
  // itself.
  g_work_exists_flag = 0;
  free_work_model(&work);
  work.nx = 0;
}

}  // namespace
