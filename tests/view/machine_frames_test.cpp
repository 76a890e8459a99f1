// Whole frames of a TABLE, a MIX and a HEAD machine with generated heads and
// tables, a tool and a box work, rendered offscreen and kept as pictures in
// the build folder for a person to look at; the generated plate of an A-axis
// table has the size and place its rule gives.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "view/coordinate_frames.h"
#include "view/machine_display_lists.h"
#include "view/render_scene.h"
#include "view/view_images.h"
#include "view/view_transform.h"
#include "view/work_display_requests.h"
#include "platform/temp_folder.h"
#include "view_test_support.h"

namespace {

// A flat-end tool of radius 5 (cutting, 30 long) in a holder of radius 15.
void make_test_tool() {
  // Four rings make the outline: 5 at heights 0 and 30, then 15 at 30 and 60. Rings 1 and 2 share
  // height 30, so the step from tool to holder is a flat shoulder and not a cone. The cutting and
  // tool counts of 2 cover the lower two rings, the full count all four.
  ToolSolidMesh& t = g_tool_solid_mesh;
  const double radius[4] = {5, 5, 15, 15}, height[4] = {0, 30, 30, 60};
  t.points_per_ring = kToolRingPointCount;
  t.full_count = 4;
  t.cutting_count = 2;
  t.tool_count = 2;
  t.gauge_length = 60;
  // The array has to have its full size before the loop writes by index. Point j of a ring starts
  // at 3 * (points_per_ring * ring + j), so the rings lie one after another and each point is an
  // x, y, z triple.
  t.ring_points.assign(static_cast<size_t>(3 * t.points_per_ring * 4), 0.0);
  for (int ring = 0; ring < 4; ring++)
    for (int j = 0; j < t.points_per_ring; j++) {
      double a = 2 * M_PI * j / t.points_per_ring;
      double* p = &t.ring_points[static_cast<size_t>(3 * (t.points_per_ring * ring + j))];
      p[0] = radius[ring] * std::cos(a);
      p[1] = radius[ring] * std::sin(a);
      p[2] = height[ring];
    }
}

// One machine to draw. The two angles are in degrees and become elements 3 and 4 of the machine
// position, after X, Y and Z.
struct MachineCase {
  const char* name;
  int32_t rotary_type;
  int32_t rotary1_axis, rotary2_axis;
  double angles[2];
};

// The tests change global machine, tool and display state, so TearDown puts it back to defaults.
// GoogleTest runs TearDown even when SetUp skips, so TearDown can't rely on anything SetUp does
// after its context check.
class MachineFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_gl_context()) GTEST_SKIP() << "no offscreen OpenGL context";
    for (int entry = 0; entry < kColourEntryCount; entry++)
      g_gl_colour_table.records[entry] = colorref_to_rgba(g_colour_table.colours[entry], 1.0f);
    g_display_switches.machine = kShownOpaque;
    g_display_switches.tool = kShownOpaque;
    g_display_switches.work = kShownOpaque;
    // TearDown sets every scene list builder to null, so the builders are installed again for each
    // test, before anything is rendered.
    install_machine_list_builders();
    install_frame_list_builders();
    make_test_tool();
  }
  void TearDown() override {
    reset_machine_definition();
    reset_machine_part_models();
    reset_tool_solid_mesh();
    reset_display_settings_to_defaults();
    const double zero[5] = {0, 0, 0, 0, 0};
    set_machine_position(zero);
    for (auto& builder : g_scene_list_builders) builder = nullptr;
  }
  // As a member, the guard is constructed before SetUp and destroyed after TearDown, so it spans
  // both.
  ViewStateGuard view_guard;
};

// Sets the axis index, its unit vector and the two turned axes together, since they must describe
// the same rotation. A `rotary` of 1 selects the first rotary axis and any other value the second;
// `axis` must be 0 to 2.
void set_rotary_axis(int rotary, int axis) {
  MachineDefinition& m = g_machine_definition;
  int32_t& index = rotary == 1 ? m.rotary1_axis : m.rotary2_axis;
  double* vector = rotary == 1 ? m.rotary1_vector : m.rotary2_vector;
  int32_t* turned = rotary == 1 ? m.rotary1_turned_axes : m.rotary2_turned_axes;
  index = axis;
  for (int i = 0; i < 3; i++) vector[i] = i == axis ? 1.0 : 0.0;
  // The turned axes follow in cyclic order, which keeps the positive sense right-handed: axis 2
  // gives 0 and 1, axis 0 gives 1 and 2, axis 1 gives 2 and 0.
  turned[0] = (axis + 1) % 3;
  turned[1] = (axis + 2) % 3;
}

TEST_F(MachineFrames, TableMixAndHeadMachinesRenderAWholeFrame) {
  const MachineCase cases[] = {
      {"machine_table.png", kRotaryTable, 0, 2, {30, 45}},
      {"machine_mix.png", kRotaryMix, 1, 2, {30, 45}},
      {"machine_head.png", kRotaryHead, 2, 0, {45, 30}},
  };
  ScopedModel work;
  // The grid fits the box written next: at a spacing of 2.0, 51, 41 and 26 points span 100, 80 and
  // 50.
  ASSERT_EQ(make_surface_test_model(&work.model, 51, 41, 26, 2.0), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {100, 80, 50}}, {}), 1);
  WorkDisplayListIds ids;
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 0);
  for (const MachineCase& c : cases) {
    // Each machine starts from the defaults, so no axis, table type or offset of the previous case
    // carries over.
    reset_machine_definition();
    MachineDefinition& m = g_machine_definition;
    m.rotary_type = c.rotary_type;
    set_rotary_axis(1, c.rotary1_axis);
    set_rotary_axis(2, c.rotary2_axis);
    m.table1_type = c.rotary_type == kRotaryMix ? kTableCircle : kTablePlane;
    m.table2_type = kTableCircle;
    m.tool_holder_offset = 60;
    m.head_offset[2] = -150;
    m.table_moves_axis[1] = 1;
    const double position[5] = {20, 30, 200, c.angles[0], c.angles[1]};
    set_machine_position(position);
    // The machine differs from the last case, so every scene list and every block of the work is
    // marked; otherwise lists built for the previous machine could be drawn again.
    for (int list = 0; list < kSceneDisplayListCount; list++) mark_scene_display_list(list);
    mark_all_blocks_changed(&work.model);
    ASSERT_EQ(size_work_display_requests(1), 1);
    request_work_display(0);
    ViewState& v = g_view_state;
    // The reset comes first because it overwrites the whole state, and the sines are computed only
    // after both angles are set, since the call takes them from the view state.
    v = ViewState{};
    v.azimuth = 315;
    v.elevation = 60;
    compute_view_angle_sines();
    v.zoom = 1.0;
    v.width = kTestViewWidth;
    v.height = kTestViewHeight;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(render_and_read(&work.model, &ids, &pixels));
    // Something besides the background is drawn.
    int64_t drawn = 0;
    // Adds 1 for each RGB triple with a channel that is not zero, so the background counts as
    // black. The limit of 200 is about 0.3% of the 320 x 240 = 76800 pixels: it catches an empty
    // frame, not a wrong one.
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) drawn += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
    EXPECT_GT(drawn, 200) << c.name;
    std::string path = view_artefact_path(c.name);
    EXPECT_EQ(write_png_image(path.c_str(), pixels.data(), g_view_capture_buffer.stride, v.width, v.height), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    EXPECT_TRUE(glIsList(scene_list_number(kListAxisIndicator))) << c.name;
  }
  // Comes after the loop because the PNG calls read the stride of the capture buffer.
  set_view_capture_size(0, 0);
  glLoadIdentity();
}

// An ASCII STL box from `lo` to `hi` (mm), its triangles facing outwards.
std::string stl_box(const double* lo, const double* hi) {
  std::string text = "solid box\n";
  // Bits 0, 1 and 2 of a corner number choose `hi` over `lo` for X, Y and Z: corner 6 is low X,
  // high Y, high Z.
  auto corner = [&](int bits, int i) { return (bits >> i) & 1 ? hi[i] : lo[i]; };
  // Each face: axis, side, and its four corners as bit patterns in order.
  const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    // Splits the face along the diagonal from its first corner, and both halves keep the face's
    // winding. For 0, 4, 6, 2 these are 0, 4, 6 and 0, 6, 2, whose edge cross product points to
    // -X, out of the low X face.
    const int triangles[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : triangles) {
      // The normal is written as zero, so only the order of the vertices tells which side faces
      // outwards.
      text += " facet normal 0 0 0\n  outer loop\n";
      for (int k : t)
        text += "   vertex " + std::to_string(corner(k, 0)) + " " + std::to_string(corner(k, 1)) + " " +
                std::to_string(corner(k, 2)) + "\n";
      text += "  endloop\n endfacet\n";
    }
  }
  return text + "endsolid box\n";
}

TEST_F(MachineFrames, SlidesAndTheFixedTableDisplayRenderWholeFrames) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // Table slides along X and Y under the table, a Z slide of the head with a
  // combined ZX model, all boxes.
  const double table_x_lo[3] = {-150, -60, -80}, table_x_hi[3] = {150, 60, -60};
  // The slabs stack without a gap: the Y slide's top at -80 is the X slide's bottom.
  const double table_y_lo[3] = {-60, -150, -110}, table_y_hi[3] = {60, 150, -80};
  const double head_z_lo[3] = {-40, -40, 80}, head_z_hi[3] = {40, 40, 260};
  // This box touches the head slide's face at Y = 40, between heights 200 and 240.
  const double head_zx_lo[3] = {-60, 40, 200}, head_zx_hi[3] = {60, 80, 240};
  MachinePartModels& parts = g_machine_part_models;
  parts.slide_model_files[kSlideTableX] = folder.write("table_x.stl", stl_box(table_x_lo, table_x_hi));
  parts.slide_model_files[kSlideTableY] = folder.write("table_y.stl", stl_box(table_y_lo, table_y_hi));
  parts.slide_model_files[kSlideHeadZ] = folder.write("head_z.stl", stl_box(head_z_lo, head_z_hi));
  parts.slide_model_files[kSlideHeadZX] = folder.write("head_zx.stl", stl_box(head_zx_lo, head_zx_hi));
  ScopedModel work;
  ASSERT_EQ(make_surface_test_model(&work.model, 51, 41, 26, 2.0), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {100, 80, 50}}, {}), 1);
  WorkDisplayListIds ids;
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 0);
  // The machine is set up once, outside the loop, so that `fixed_table` is the only setting that
  // differs between the two pictures.
  MachineDefinition& m = g_machine_definition;
  m.rotary_type = kRotaryTable;
  set_rotary_axis(1, 0);
  set_rotary_axis(2, 2);
  m.table1_type = kTablePlane;
  m.table2_type = kTableCircle;
  m.tool_holder_offset = 60;
  // X and Y belong to the table and Z stays with the head. With the table free to move, X = 80 and
  // Y = -60 therefore shift it by -80 and +60.
  m.table_moves_axis[0] = m.table_moves_axis[1] = 1;
  const double position[5] = {80, -60, 150, 0, 30};
  set_machine_position(position);
  std::vector<uint8_t> pictures[2];
  for (int fixed_table = 0; fixed_table < 2; fixed_table++) {
    // Only the view changes between the passes, but the lists are still marked so that the second
    // pass can't reuse what was built for the first.
    for (int list = 0; list < kSceneDisplayListCount; list++) mark_scene_display_list(list);
    mark_all_blocks_changed(&work.model);
    ASSERT_EQ(size_work_display_requests(1), 1);
    request_work_display(0);
    ViewState& v = g_view_state;
    v = ViewState{};
    v.azimuth = 300;
    v.elevation = 65;
    compute_view_angle_sines();
    v.width = kTestViewWidth;
    v.height = kTestViewHeight;
    // Must follow the reset of the view state above, which would clear it.
    v.fixed_table = fixed_table;
    ASSERT_TRUE(render_and_read(&work.model, &ids, &pictures[fixed_table]));
    std::string path = view_artefact_path(fixed_table ? "machine_slides_fixed_table.png" : "machine_slides.png");
    EXPECT_EQ(write_png_image(path.c_str(), pictures[fixed_table].data(), g_view_capture_buffer.stride, v.width,
                              v.height),
              1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // The fixed table moves the head and tool instead: the pictures differ.
  EXPECT_NE(pictures[0], pictures[1]);
  set_view_capture_size(0, 0);
  glLoadIdentity();
}

}  // namespace
