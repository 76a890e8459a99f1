// Where a frame places the machine's lists, worked by hand at quarter turns:
// each list is replaced by a marker (a pass-through token and a point at its
// origin) and a frame is drawn in feedback mode with a camera whose
// model-view is a plain shift, so that each marker's window position gives
// the machine point at which the frame put that list's origin.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <map>
#include <vector>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "host/simulation_run_state.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "view/machine_display_lists.h"
#include "view/render_scene.h"
#include "view/scene_animation.h"
#include "view_test_support.h"

namespace {

constexpr double kDivisor = 1000.0;  // display units are metres

// A marker at the list's origin, or 10 mm along X (`kOffsetAxis` 0) or Y (1)
// from it.
template <int kList, int kOffsetAxis = -1>
void build_marker() {
  take_scene_display_list_mark(kList);
  begin_scene_list(scene_list_number(kList));
  glPassThrough(static_cast<GLfloat>(kList));
  glBegin(GL_POINTS);
  glVertex3d(kOffsetAxis == 0 ? 10 / kDivisor : 0, kOffsetAxis == 1 ? 10 / kDivisor : 0, 0);
  glEnd();
  glEndList();
}

using Placements = std::map<int, std::vector<double>>;  // list -> machine point in mm

// Draws one frame in feedback mode and reads back every marker's point. With
// the XY view, zoom 1 and the rotation centre at 0, the model-view is a
// shift by the camera distance and the projection the orthographic box.
Placements draw_and_place(int fixed_table = 0, int fixed_rotary_table = 0) {
  ViewState& v = g_view_state;
  v = ViewState{};
  v.fixed_table = fixed_table;
  v.fixed_rotary_table = fixed_rotary_table;
  v.scale_divisor = kDivisor;
  v.perspective = 0;
  v.azimuth = 0;
  v.elevation = 0;
  compute_view_angle_sines();
  v.width = kTestViewWidth;
  v.height = kTestViewHeight;
  for (int list = 0; list < kSceneDisplayListCount; list++) mark_scene_display_list(list);
  set_view_projection();
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  WorkDisplayListIds ids;
  render_scene(nullptr, &ids);
  GLint n = glRenderMode(GL_RENDER);
  double aspect = static_cast<double>(v.width) / v.height;
  const double near_plane = 0.01, far_plane = 15.0;
  Placements placed;
  int list = 0;
  for (GLint k = 0; k < n;) {
    GLfloat token = buffer[static_cast<size_t>(k)];
    if (token == GL_PASS_THROUGH_TOKEN) {
      list = static_cast<int>(buffer[static_cast<size_t>(k) + 1]);
      k += 2;
    } else if (token == GL_POINT_TOKEN) {
      const GLfloat* w = &buffer[static_cast<size_t>(k) + 1];
      double x = (2.0 * w[0] / v.width - 1.0) * aspect;
      double y = 2.0 * w[1] / v.height - 1.0;
      double z_ndc = 2.0 * w[2] - 1.0;
      double z_eye = -(z_ndc + (far_plane + near_plane) / (far_plane - near_plane)) * (far_plane - near_plane) / 2.0;
      double z = z_eye - v.camera_distance;
      placed[list] = {x * kDivisor, y * kDivisor, z * kDivisor};
      k += 4;
    } else {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
  }
  return placed;
}

class ScenePlacements : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_gl_context()) GTEST_SKIP() << "no offscreen OpenGL context";
    for (auto& builder : g_scene_list_builders) builder = nullptr;
    // Lists that other tests left in the context would draw too.
    glDeleteLists(scene_list_number(1), kListBasicModel);
    g_scene_list_builders[kListTool] = &build_marker<kListTool>;
    g_scene_list_builders[kListHeadBase] = [] {
      build_marker<11>();
      build_marker<12>();
      build_marker<13>();
      build_marker<14>();
      build_marker<15>();
      build_marker<16>();
      build_marker<17>();
    };
    g_scene_list_builders[kListHead1] = &build_marker<kListHead1>;
    g_scene_list_builders[kListHead2] = &build_marker<kListHead2>;
    g_scene_list_builders[kListTableBase] = [] {
      build_marker<21>();
      build_marker<22>();
      build_marker<23>();
      build_marker<24>();
    };
    g_scene_list_builders[kListTable1] = &build_marker<kListTable1>;
    g_scene_list_builders[kListTable2] = &build_marker<kListTable2>;
    g_scene_list_builders[kListVice] = &build_marker<kListVice>;
    g_display_switches.machine = kShownOpaque;
    g_display_switches.tool = kShownOpaque;
    g_display_switches.work = kShownOff;
    g_display_switches.basic_axis = 0;
    g_display_switches.rotation_centre = 0;
    // A TABLE machine: A about X at (0, 0, 100), C about Z at (0, 50, 100);
    // X and Y move the table, Z the head.
    MachineDefinition& m = g_machine_definition;
    m.rotary_type = kRotaryTable;
    m.rotary1_axis = 0;
    m.rotary2_axis = 2;
    const double a[3] = {1, 0, 0}, c[3] = {0, 0, 1};
    for (int i = 0; i < 3; i++) {
      m.rotary1_vector[i] = a[i];
      m.rotary2_vector[i] = c[i];
    }
    m.table_position[2] = 100;
    m.rotary2_table_centre[1] = 50;
    m.rotary2_table_centre[2] = 100;
    m.table_moves_axis[0] = m.table_moves_axis[1] = 1;
    MachinePartModels& parts = g_machine_part_models;
    parts.slide_model_files[kSlideTableX] = "table_x.stl";
    parts.slide_model_files[kSlideTableY] = "table_y.stl";
    parts.slide_model_files[kSlideHeadZ] = "head_z.stl";
    parts.slide_model_files[kSlideHeadZX] = "head_zx.stl";
  }
  void TearDown() override {
    reset_machine_definition();
    reset_machine_part_models();
    reset_display_settings_to_defaults();
    const double zero[5] = {0, 0, 0, 0, 0};
    set_machine_position(zero);
    g_scene_animation.counter = 0;
    g_simulation_run_state.tool_rotation_angle = 0.0;
    for (auto& builder : g_scene_list_builders) builder = nullptr;
    glLoadIdentity();
  }
  ViewStateGuard view_guard;
};

void expect_at(const Placements& placed, int list, double x, double y, double z) {
  auto found = placed.find(list);
  ASSERT_NE(found, placed.end()) << "list " << list << " not drawn";
  const std::vector<double>& p = found->second;
  // Feedback coordinates are single precision window coordinates.
  EXPECT_NEAR(p[0], x, 0.02) << "list " << list;
  EXPECT_NEAR(p[1], y, 0.02) << "list " << list;
  EXPECT_NEAR(p[2], z, 0.05) << "list " << list;
}

TEST_F(ScenePlacements, TableAndHeadChainsAtQuarterTurns) {
  const double position[5] = {100, 200, 300, 90, 90};
  set_machine_position(position);
  Placements placed = draw_and_place();
  // Table offset (-100, -200, 0): the X slide moves along X only, the Y slide
  // along Y only, the base with both; the unnamed Z slide is not drawn.
  expect_at(placed, 22, -100, 0, 0);
  expect_at(placed, 23, 0, -200, 0);
  EXPECT_EQ(placed.count(24), 0u);
  expect_at(placed, 21, -100, -200, 0);
  // Table 1 turned by -90 about X through (0, 0, 100): the origin goes to
  // (0, -100, 100), then with the table offset.
  expect_at(placed, 25, -100, -300, 100);
  // Table 2 and the vices also turned by -90 about Z through (0, 50, 100).
  expect_at(placed, 26, -150, -300, 50);
  expect_at(placed, 27, -150, -300, 50);
  // Head offset (0, 0, 300): the Z slide carries the ZX model at X's head
  // offset (0); the one-axis X and Y slides are not named.
  expect_at(placed, 14, 0, 0, 300);
  expect_at(placed, 17, 0, 0, 300);
  EXPECT_EQ(placed.count(12), 0u);
  EXPECT_EQ(placed.count(13), 0u);
  expect_at(placed, 11, 0, 0, 300);
  expect_at(placed, 18, 0, 0, 300);
  expect_at(placed, kListTool, 0, 0, 300);
}

TEST_F(ScenePlacements, ALaidOutCurrentPotMovesTheHeadsByItsLayoutPosition) {
  struct Restore {
    ~Restore() {
      reset_tool_layout();
      g_tool_table.current_pot.store(1);
    }
  } restore;
  g_tool_layout.flags[2] = 1;
  g_tool_layout.positions[2][0] = 10;
  g_tool_layout.positions[2][1] = 20;
  g_tool_table.current_pot.store(2);
  const double position[5] = {100, 200, 300, 0, 0};
  set_machine_position(position);
  Placements placed = draw_and_place();
  expect_at(placed, 11, -10, -20, 300);
  expect_at(placed, kListTool, -10, -20, 300);
  expect_at(placed, 21, -100, -200, 0);
}

TEST_F(ScenePlacements, AFixedTableStaysAndTheHeadMovesInstead) {
  const double position[5] = {100, 200, 300, 0, 0};
  set_machine_position(position);
  Placements placed = draw_and_place(1, 0);
  expect_at(placed, 21, 0, 0, 0);
  expect_at(placed, 25, 0, 0, 0);
  expect_at(placed, 11, 100, 200, 300);
  expect_at(placed, kListTool, 100, 200, 300);
}

TEST_F(ScenePlacements, AFixedRotaryTableShowsTheWorkUnturnedAndTheHeadTurned) {
  const double position[5] = {0, 0, 300, 90, 90};
  set_machine_position(position);
  Placements placed = draw_and_place(0, 1);
  // The vices (and the work drawn with them) at their zero-angle place.
  expect_at(placed, 27, 0, 0, 0);
  // The head point (0, 0, 300) turned by +90 about X through (0, 0, 100),
  // giving (0, -200, 100), then by +90 about Z through (0, 50, 100).
  expect_at(placed, 18, 250, 50, 100);
}

TEST_F(ScenePlacements, ATurningLatheTableAddsTenDegreesPerAnimationStep) {
  g_machine_definition.table1_type = kTableLathe;
  const double position[5] = {100, 200, 300, 0, 90};
  set_machine_position(position);
  g_scene_animation.counter = 9;  // 90 degrees on the spinning A axis
  Placements placed = draw_and_place();
  expect_at(placed, 25, -100, -300, 100);
  expect_at(placed, 27, -150, -300, 50);
  // The counter at 0 adds nothing.
  g_scene_animation.counter = 0;
  placed = draw_and_place();
  expect_at(placed, 25, -100, -200, 0);
}

TEST_F(ScenePlacements, TheToolTurnsByItsOwnAngleAboutToolDirection) {
  const double position[5] = {100, 200, 300, 0, 0};
  set_machine_position(position);
  struct Case {
    void (*marker)();
    double direction[3];
    double angle;
    double shift[3];  // of the marker from the list's placement, mm
  };
  const Case cases[] = {
      {&build_marker<kListTool, 0>, {0, 0, 1}, 0, {10, 0, 0}},
      {&build_marker<kListTool, 0>, {0, 0, 1}, 90, {0, 10, 0}},
      {&build_marker<kListTool, 0>, {0, 0, 1}, -90, {0, -10, 0}},
      {&build_marker<kListTool, 1>, {1, 0, 0}, 90, {0, 0, 10}},
      {&build_marker<kListTool, 1>, {1, 0, 0}, 180, {0, -10, 0}},
  };
  for (const Case& c : cases) {
    g_scene_list_builders[kListTool] = c.marker;
    for (int i = 0; i < 3; i++) g_machine_definition.tool_direction[i] = c.direction[i];
    g_simulation_run_state.tool_rotation_angle = c.angle;
    Placements placed = draw_and_place();
    SCOPED_TRACE(c.angle);
    expect_at(placed, kListTool, c.shift[0], c.shift[1], 300 + c.shift[2]);
  }
}

}  // namespace
