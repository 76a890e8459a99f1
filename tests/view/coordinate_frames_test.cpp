// The table frame conversion worked by hand at a quarter turn of a MIX
// machine's table and with a table axis moved.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "machine/machine_definition.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "view_test_support.h"
#include "machine/positions.h"
#include "view/coordinate_frames.h"
#include "view/view_state.h"

namespace {

struct MachineGuard {
  ~MachineGuard() {
    reset_machine_definition();
    const double zero[5] = {0, 0, 0, 0, 0};
    set_machine_position(zero);
    g_rotary_angle_cache.rotary2_sin = 0.0;
    g_rotary_angle_cache.rotary2_cos = 1.0;
    g_view_state.fixed_table = 0;
    g_view_state.fixed_rotary_table = 0;
  }
};

TEST(TableFrame, AQuarterTurnOfAMixTableAndAMovedTableAxis) {
  MachineGuard guard;
  MachineDefinition& m = g_machine_definition;
  m.rotary_type = kRotaryMix;
  m.rotary2_axis = 2;
  m.rotary2_turned_axes[0] = 0;
  m.rotary2_turned_axes[1] = 1;
  m.table_position[0] = 10;  // the table turns about x = 10, y = 0
  m.table_moves_axis[1] = 1;
  const double position[5] = {5, 30, 7, 0, 90};
  set_machine_position(position);
  g_rotary_angle_cache.rotary2_sin = 1.0;
  g_rotary_angle_cache.rotary2_cos = 0.0;
  const double point[3] = {11, 0, 2};
  double out[3];
  // Turned by -90 degrees about (10, 0): (11, 0) -> (10, -1); then Y moves
  // the table by -30; X and Z move the head.
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], -31);
  EXPECT_EQ(out[2], 2);
  g_view_state.fixed_rotary_table = 1;
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[1], -30);
  g_view_state.fixed_table = 1;
  convert_point_to_table_frame(point, out);
  EXPECT_EQ(out[1], 0);
}

TEST(CoordinateFrames, ATiltedPlaneShowsItsOriginAndTheColumnsOfItsMatrix) {
  REQUIRE_GL_CONTEXT();
  ViewStateGuard view_guard;
  struct Restore {
    ~Restore() {
      g_tilted_plane_state = TiltedPlaneState{};
      g_program_origin = ProgramOrigin{};
    }
  } restore;
  g_view_state.scale_divisor = 1000.0;
  g_program_origin.axes[0] = 100;
  TiltedPlaneState& plane = g_tilted_plane_state;
  plane.frame_flag = 1;
  plane.origin[1] = 50;
  // A quarter turn about Z, stored by rows: its columns are +Y, -X and +Z.
  const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) plane.matrix[i] = quarter[i];
  build_coordinate_frames_list();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, 1000, 1000);
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glCallList(scene_list_number(kListFrames));
  GLint n = glRenderMode(GL_RENDER);
  // The lines that start at the plane's origin (100, 50, 0) mm, in window
  // coordinates of the identity projection (500 (x + 1), depth (z + 1) / 2).
  std::vector<std::vector<double>> ends;
  for (GLint k = 0; k + 6 < n; k += 7) {
    ASSERT_TRUE(buffer[static_cast<size_t>(k)] == GL_LINE_TOKEN || buffer[static_cast<size_t>(k)] == GL_LINE_RESET_TOKEN);
    const GLfloat* v = &buffer[static_cast<size_t>(k) + 1];
    if (std::abs(v[0] - 550) < 1e-3 && std::abs(v[1] - 525) < 1e-3) ends.push_back({v[3], v[4], v[5]});
  }
  ASSERT_EQ(ends.size(), 3u);
  const double expected[3][3] = {{550, 575, 0.5}, {500, 525, 0.5}, {550, 525, 0.55}};
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) EXPECT_NEAR(ends[static_cast<size_t>(k)][static_cast<size_t>(i)], expected[k][i], 1e-3) << k;
  glDeleteLists(scene_list_number(kListFrames), 1);
}

}  // namespace
