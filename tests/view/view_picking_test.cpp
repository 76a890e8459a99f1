// Picking: the screen projection against Mesa GLU's gluProject (matrices
// built here in double precision from the camera's call sequence, and the
// matrices read back from Mesa), the red mark of the picked point in a
// rendered frame, the front face over the back face, the locks and the vice
// vertices with Shift.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <random>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "view/axis_orientation.h"
#include "view/render_scene.h"
#include "view/view_input_state.h"
#include "view/view_navigation.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view_test_support.h"
#include "work_model/disused_part_removal.h"

namespace {

// 4x4 matrices by columns, as GL keeps them.
struct Matrix {
  // Column c, row r lies at 4 * c + r, so a translation occupies elements 12 to 14.
  double m[16];
};

Matrix identity() {
  Matrix r{};
  // The diagonal of a 4x4 matrix lies at 0, 5, 10 and 15.
  for (int i = 0; i < 4; i++) r.m[5 * i] = 1;
  return r;
}

// The product applies b to a point first and then a, as successive GL calls do. The result must
// start at zero because the loop adds into it.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; c++)
    for (int row = 0; row < 4; row++)
      for (int k = 0; k < 4; k++) r.m[4 * c + row] += a.m[4 * k + row] * b.m[4 * c + k];
  return r;
}

Matrix translation(double x, double y, double z) {
  Matrix r = identity();
  r.m[12] = x, r.m[13] = y, r.m[14] = z;
  return r;
}

Matrix scaling(double s) {
  Matrix r = identity();
  r.m[0] = r.m[5] = r.m[10] = s;
  return r;
}

// glRotated about a coordinate axis.
Matrix rotation(double degrees, int axis) {
  double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  Matrix r = identity();
  // The two axes that turn, taken in cyclic order so that the sign of the sine is right for each
  // axis. For axis 2 they are 0 and 1, and a positive angle turns x towards y.
  int i = (axis + 1) % 3, j = (axis + 2) % 3;
  r.m[4 * i + i] = c, r.m[4 * j + j] = c;
  r.m[4 * i + j] = s, r.m[4 * j + i] = -s;
  return r;
}

// The camera of apply_view_transform, step by step.
Matrix model_view_of(const ViewState& v, int32_t code) {
  const double* c = v.rotation_centre;
  // Each factor is multiplied on the right, so the last one acts on a point first. The rotation
  // centre c becomes 0, stays 0 through the turns, then goes to c, to zoom × c, and ends at (0, 0,
  // camera_distance): it stays on the line of sight at any zoom.
  Matrix m = translation(-v.zoom * c[0], -v.zoom * c[1], v.camera_distance - v.zoom * c[2]);
  m = multiply(m, scaling(v.zoom));
  m = multiply(m, translation(c[0], c[1], c[2]));
  m = multiply(m, rotation(-v.elevation, 0));
  m = multiply(m, rotation(v.azimuth, 2));
  double rows[9];
  axis_orientation_matrix(code, rows);
  Matrix o = identity();
  // axis_orientation_matrix fills its array row by row, so the entries change places to fit the
  // column order.
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) o.m[4 * k + r] = rows[3 * r + k];
  m = multiply(m, o);
  return multiply(m, translation(-c[0], -c[1], -c[2]));
}

// The projection of set_view_projection (gluPerspective or glOrtho).
Matrix projection_of(const ViewState& v) {
  // The cast keeps the division from dropping the fraction: 320 / 240 in integers would be 1.
  double aspect = static_cast<double>(v.width) / v.height, n = 0.01, f = 15.0;
  Matrix p{};
  if (v.perspective) {
    double cot = 1.0 / std::tan(v.field_of_view / 2 * M_PI / 180);
    // The -1 in element 11 puts the negated eye depth into w, which gives the perspective
    // division; element 15 stays 0 for the same reason.
    p.m[0] = cot / aspect, p.m[5] = cot, p.m[10] = -(f + n) / (f - n), p.m[11] = -1, p.m[14] = -2 * f * n / (f - n);
  } else {
    // The parallel view shows heights from -1 to 1 and widths from -aspect to aspect.
    p.m[0] = 1 / aspect, p.m[5] = 1, p.m[10] = -2 / (f - n), p.m[14] = -(f + n) / (f - n), p.m[15] = 1;
  }
  return p;
}

struct PickGuard {
  ViewState view = g_view_state;
  ViewInputState input = g_view_input_state;
  PickedPoint picked = g_picked_point;
  DisplaySwitches switches = g_display_switches;
  GlColourTable colours = g_gl_colour_table;
  int32_t axis_direction = g_machine_definition.axis_direction;
  // Locals are destroyed in reverse order, so a guard declared before a BoxWork restores the state
  // last.
  ~PickGuard() {
    g_view_state = view;
    g_view_input_state = input;
    g_picked_point = picked;
    g_display_switches = switches;
    g_gl_colour_table = colours;
    g_machine_definition.axis_direction = axis_direction;
    g_scene_dirty_flags.lists[kPickedPointDisplayList].store(0);
    // Takes out the builder that the red dot test installs, so later frames no longer call it.
    g_scene_list_builders[kListPickedPoint] = nullptr;
  }
};

TEST(ScreenProjection, AgreesWithGluProjectOverRandomCameras) {
  REQUIRE_GL_CONTEXT();
  PickGuard guard;
  const int32_t codes[] = {0, 1, 2, 3, 10, 11, 13, 21, 32, 43};
  // The fixed seed makes a failing round come up again in the next run.
  std::mt19937 random(20261227);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int checked = 0;
  for (int round = 0; round < 400; round++) {
    ViewState& v = g_view_state;
    v.width = kTestViewWidth;
    v.height = kTestViewHeight;
    v.zoom = 0.3 + 4 * unit(random);
    v.scale_divisor = 50 + 500 * unit(random);
    for (double& c : v.rotation_centre) c = unit(random) - 0.5;
    v.azimuth = 360 * unit(random);
    v.elevation = 360 * unit(random);
    // Every tenth round uses exact right angles, where sines are 0 or 1. Round 50 gives azimuth 90
    // × (5 % 4) = 90 and elevation 90 × (1 % 4) = 90; the 40 such rounds go through all 16 pairs.
    if (round % 10 == 0) v.azimuth = 90.0 * (round / 10 % 4), v.elevation = 90.0 * (round / 40 % 4);
    v.perspective = round % 2;
    int32_t code = codes[round % 10];
    g_machine_definition.axis_direction = code;
    compute_view_angle_sines();
    double point[3];
    // The point is in millimetres, up to one display unit from the origin on each axis.
    for (double& p : point) p = (unit(random) - 0.5) * 2 * v.scale_divisor;
    double depth, screen[2];
    // The depth is relative to the rotation centre. Adding camera_distance gives the eye depth,
    // negative in front of the viewer; the near plane is at -0.01, and the test below keeps a
    // margin to it.
    project_point_to_screen(point, &depth, screen);
    // Only points in front of the near plane.
    if (depth + v.camera_distance > -0.02) continue;
    const double display[3] = {point[0] / v.scale_divisor, point[1] / v.scale_divisor, point[2] / v.scale_divisor};
    Matrix model = model_view_of(v, code), projection = projection_of(v);
    const GLint viewport[4] = {0, 0, v.width, v.height};
    double x, y, z;
    ASSERT_EQ(gluProject(display[0], display[1], display[2], model.m, projection.m, viewport, &x, &y, &z), GL_TRUE);
    // Both sides are worked in double precision here, hence the much tighter limit than against
    // Mesa's matrices further down.
    EXPECT_NEAR(screen[0], x, 1e-6) << "round " << round;
    EXPECT_NEAR(screen[1], v.height - y, 1e-6) << "round " << round;
    // Mesa's own matrices, kept in single precision.
    set_view_projection();
    glLoadIdentity();
    apply_view_transform();
    double mesa_model[16], mesa_projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mesa_model);
    glGetDoublev(GL_PROJECTION_MATRIX, mesa_projection);
    gluProject(display[0], display[1], display[2], mesa_model, mesa_projection, viewport, &x, &y, &z);
    EXPECT_NEAR(screen[0], x, 0.01) << "round " << round;
    EXPECT_NEAR(screen[1], v.height - y, 0.01) << "round " << round;
    checked++;
  }
  // Rounds behind the near plane are skipped, so this makes sure the comparison did not pass by
  // checking next to nothing.
  EXPECT_GT(checked, 100);
}

TEST(PickedPointMark, TheRedDotLiesAtTheProjectedPixel) {
  REQUIRE_GL_CONTEXT();
  PickGuard guard;
  g_display_switches = DisplaySwitches{};
  g_display_switches.machine = kShownOff;
  g_display_switches.tool = kShownOff;
  g_display_switches.work = kShownOff;
  g_display_switches.basic_axis = 0;
  g_display_switches.rotation_centre = 0;
  // On black, with machine, tool and work hidden, the dot is the only strong red outside the axis
  // corner.
  g_gl_colour_table.records[kColourBackground] = colorref_to_rgba(make_colour(0, 0, 0), 1.0f);
  install_picked_point_list_builder();
  const double points[][3] = {{12, -30, 5}, {-40, 25, 60}, {3, 3, 3}};
  for (const auto& point : points) {
    ViewState& v = g_view_state;
    v.width = kTestViewWidth;
    v.height = kTestViewHeight;
    v.scale_divisor = 100;
    v.zoom = 1.3;
    v.azimuth = 315;
    v.elevation = 60;
    v.perspective = 1;
    compute_view_angle_sines();
    for (int i = 0; i < 3; i++) g_picked_point.point[i] = point[i];
    // 2 asks the next frame to build the list again; 1 afterwards shows that it was built.
    g_scene_dirty_flags.lists[kPickedPointDisplayList].store(2);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(render_and_read(nullptr, nullptr, &pixels));
    EXPECT_EQ(g_scene_dirty_flags.lists[kPickedPointDisplayList].load(), 1);
    double sx = 0, sy = 0;
    int n = 0;
    // Rows are addressed by the buffer's stride, which need not be three bytes times the width.
    const int32_t stride = g_view_capture_buffer.stride;
    for (int32_t y = 0; y < v.height; y++)
      for (int32_t x = 0; x < v.width; x++) {
        if (x < 90 && y < 90) continue;  // the axis indicator's corner
        const uint8_t* p = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
        // Keeps pixels with red of at least 200 and the other two channels at most 60.
        if (p[0] < 200 || p[1] > 60 || p[2] > 60) continue;
        sx += x + 0.5;
        // The buffer's rows run from the bottom, the projection's from the top. The added 0.5
        // takes the middle of the pixel, so row 0 counts as height - 0.5.
        sy += (v.height - 1 - y) + 0.5;
        n++;
      }
    ASSERT_GT(n, 0);
    double depth, screen[2];
    project_point_to_screen(point, &depth, screen);
    // The mean over all red pixels is the middle of the dot, whatever its size.
    EXPECT_NEAR(sx / n, screen[0], 1.0);
    EXPECT_NEAR(sy / n, screen[1], 1.0);
  }
}

// A 10 x 6 x 4 mm box on a 1 mm grid as the work, seen along -Z.
struct BoxWork {
  ViewState view = g_view_state;
  BoxWork() {
    WorkModel& work = g_work_models[0];
    // 11 x 7 x 5 points at 1 mm spacing span 10 x 6 x 4 mm. EXPECT is used because a constructor
    // cannot contain the ASSERT macros, which return.
    EXPECT_EQ(make_surface_test_model(&work, 11, 7, 5, 1.0), 1);
    EXPECT_EQ(write_box_dexels(&work, {{0, 0, 0}, {10, 6, 4}}, {}), 1);
    g_work_exists_flag = 1;
    ViewState& v = g_view_state;
    v.width = 320;
    v.height = 240;
    // With 10 mm to the display unit, the centre (0.5, 0.3, 0.2) is the middle of the box. At zoom
    // 1 one unit is 120 pixels, so 1 mm is 12 pixels and the box covers x from 100 to 220 and y
    // from 84 to 156.
    v.scale_divisor = 10;
    v.zoom = 1.0;
    v.rotation_centre[0] = 0.5, v.rotation_centre[1] = 0.3, v.rotation_centre[2] = 0.2;
    v.azimuth = 0;
    v.elevation = 0;
    v.perspective = 0;
    compute_view_angle_sines();
  }
  ~BoxWork() {
    g_work_exists_flag = 0;
    free_work_model(&g_work_models[0]);
    g_work_models[0].nx = 0;
    g_view_state = view;
  }
};

// The client pixel of a point in mm.
void pixel_of(const double* point, int32_t* cursor) {
  double depth, screen[2];
  project_point_to_screen(point, &depth, screen);
  // Rounding is off by half a pixel at most, about 0.04 mm at this scale, so the intended grid
  // point stays the nearest.
  cursor[0] = static_cast<int32_t>(std::lround(screen[0]));
  cursor[1] = static_cast<int32_t>(std::lround(screen[1]));
}

TEST(WorkPick, TheFrontFaceWinsOverTheBackFace) {
  PickGuard guard;
  BoxWork box;
  // Seen along -Z the top and bottom points share one pixel, here (148, 120), so only depth can
  // tell them apart.
  const double grid_point[3] = {4, 3, 0};
  int32_t cursor[2];
  pixel_of(grid_point, cursor);
  double point[3];
  PieceStart seed{};
  ASSERT_EQ(pick_nearest_work_surface(cursor, point, &seed), 1);
  EXPECT_EQ(point[0], 4.0);
  EXPECT_EQ(point[1], 3.0);
  EXPECT_EQ(point[2], 4.0) << "the top face, nearer the viewer, not the bottom at 0";
  EXPECT_EQ(seed.family, 2);
  EXPECT_EQ(seed.a, 4);
  EXPECT_EQ(seed.b, 3);
  EXPECT_EQ(seed.segment, 0) << "boundary 1 of the dexel, halved";
  // Seen from below the bottom face wins.
  g_view_state.elevation = 180;
  compute_view_angle_sines();
  pixel_of(grid_point, cursor);
  ASSERT_EQ(pick_nearest_work_surface(cursor, point, nullptr), 1);
  EXPECT_EQ(point[2], 0.0);
  // Well outside the pixels the box covers, so nothing is hit and the pick returns 0.
  const int32_t background[2] = {5, 5};
  EXPECT_EQ(pick_nearest_work_surface(background, point, nullptr), 0);
}

TEST(WorkPick, TheXLockKeepsThePickedX) {
  PickGuard guard;
  BoxWork box;
  g_view_input_state.mouse_mode = kMouseMeasure;
  const double first[3] = {4, 3, 4};
  int32_t cursor[2];
  pixel_of(first, cursor);
  ASSERT_EQ(pick_nearest_path_point(cursor, 0), 1);
  EXPECT_EQ(g_picked_point.point[0], 4.0);
  EXPECT_EQ(g_scene_dirty_flags.lists[kPickedPointDisplayList].load(), 2);
  // From here on a pick may only take candidates whose x equals the 4 already held.
  g_picked_point.locks[0] = 1;
  const double elsewhere[3] = {7, 2, 4};
  pixel_of(elsewhere, cursor);
  // The result is not checked; what matters is that the held point is unchanged. x = 4 is 36
  // pixels away from this cursor.
  pick_nearest_path_point(cursor, 0);
  EXPECT_EQ(g_picked_point.point[0], 4.0) << "no candidate there has x = 4: the point stays";
  // This point shares x = 4, so the lock admits it and y moves from 3 to 1.
  const double along_y[3] = {4, 1, 4};
  pixel_of(along_y, cursor);
  ASSERT_EQ(pick_nearest_path_point(cursor, 0), 1);
  EXPECT_EQ(g_picked_point.point[0], 4.0);
  EXPECT_EQ(g_picked_point.point[1], 1.0);
}

TEST(WorkPick, ShiftPicksOnlyViceVerticesWhereBothLie) {
  PickGuard guard;
  BoxWork box;
  PartMesh& vice = g_machine_part_models.vice_meshes[0];
  // The normal, then three corners. The first projects to x = 150.4 and the work's grid point (4,
  // 3, 4) to 148, so both are close to the cursor; the other two corners are far off.
  StlFacet facet{{0, 0, 1}, {4.2, 3, 4, 20, 3, 4, 4.2, 20, 4}};
  vice.triangles.assign(1, facet);
  vice.triangle_count = 1;
  g_view_input_state.mouse_mode = kMouseMeasure;
  const double corner[3] = {4.2, 3, 4};
  int32_t cursor[2];
  pixel_of(corner, cursor);
  ASSERT_EQ(pick_nearest_path_point(cursor, 0), 1);
  EXPECT_NE(g_picked_point.point[0], 4.2) << "without Shift the work";
  ASSERT_EQ(pick_nearest_path_point(cursor, 1), 1);
  EXPECT_EQ(g_picked_point.point[0], 4.2) << "with Shift the vice vertex";
  EXPECT_EQ(g_picked_point.block_id, 0);
  // The guard does not keep the vice meshes, so the triangle is removed here.
  vice = PartMesh{};
}

TEST(PickOrPan, TheSurfaceBecomesTheCentreAndTheBackgroundComesToTheMiddle) {
  PickGuard guard;
  BoxWork box;
  const double corner[3] = {8, 5, 4};
  int32_t cursor[2];
  pixel_of(corner, cursor);
  double centre[3] = {0, 0, 0};
  EXPECT_EQ(pick_or_pan_at(cursor, 1, centre), 1);
  // The surface point comes back in display units: 8 mm / 10 = 0.8.
  EXPECT_DOUBLE_EQ(centre[0], 0.8);
  EXPECT_DOUBLE_EQ(centre[1], 0.5);
  EXPECT_DOUBLE_EQ(centre[2], 0.4);
  // Empty background at (300, 40): without panning nothing; with it the spot
  // under the cursor comes to the middle of the view.
  const int32_t empty[2] = {300, 40};
  // This points into the camera itself, so the calls below move the live rotation centre.
  double* c = g_view_state.rotation_centre;
  EXPECT_EQ(pick_or_pan_at(empty, 0, c), 0);
  // The results are told apart: 1 for a surface, 2 for a pan, 0 for nothing done.
  EXPECT_EQ(pick_or_pan_at(empty, 1, c), 2);
  double depth, screen[2];
  // Copied in millimetres before the old centre is put back. (300 - 160) / 120 = 1.167 to the
  // right and (120 - 40) / 120 = 0.667 up give a new centre near (1.667, 0.967), which seen
  // through the old camera must lie under the cursor.
  const double spot[3] = {c[0] * 10, c[1] * 10, c[2] * 10};
  g_view_state.rotation_centre[0] = 0.5, g_view_state.rotation_centre[1] = 0.3, g_view_state.rotation_centre[2] = 0.2;
  project_point_to_screen(spot, &depth, screen);
  EXPECT_NEAR(screen[0], 300, 1e-9);
  EXPECT_NEAR(screen[1], 40, 1e-9);
}

}  // namespace
