// The single tool's list: the translucent segment after the cutting part and
// the blending it leaves, and the colour of the top cap, read back from the
// GL state that calling the list leaves behind (the last material set and
// the blending switch).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "host/display_settings.h"
#include "machine/current_tool.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "view/machine_display_lists.h"
#include "view/scene_lists.h"
#include "view/view_images.h"
#include "view_test_support.h"

namespace {

struct ToolListCase {
  const char* name;
  int32_t rings;        // rings of the solid; segments = rings - 1
  int32_t cutting;      // rings of the cutting part
  double neck_radius;
  int32_t tool_display; // "TOOL DISPLAY"
  double gauge_length;  // of the solid; the tool's length is 50
  int32_t tool_number;
  // Expected after the list ran:
  bool blending;
  int entry;            // colour entry of the last material
  float alpha;
};

constexpr float kSideAlpha = 0.8f;

// Ring i of a cylinder of radius 5 at height 10 i.
void make_cylinder_solid(int32_t rings, int32_t cutting) {
  ToolSolidMesh& t = g_tool_solid_mesh;
  t.ring_points.assign(kToolRingTableSize, 0.0);
  for (int32_t i = 0; i < rings; i++)
    for (int32_t j = 0; j < kToolRingPointCount; j++) {
      double a = j * 10.0 * M_PI / 180.0;
      double* p = &t.ring_points[static_cast<size_t>(3 * (kToolRingPointCount * i + j))];
      p[0] = 5 * std::cos(a);
      p[1] = 5 * std::sin(a);
      p[2] = 10.0 * i;
    }
  t.full_count = rings;
  t.tool_count = rings;
  t.cutting_count = cutting;
}

class ToolList : public ::testing::TestWithParam<ToolListCase> {
 protected:
  void SetUp() override {
    if (!test_gl_context()) GTEST_SKIP() << "no offscreen OpenGL context";
    saved_colours_ = g_gl_colour_table;
    saved_pot_ = g_tool_table.current_pot.load();
    saved_layout_ = g_tool_layout;
    g_tool_layout = ToolLayout{};  // the single tool, not the layout list
    g_view_state.scale_divisor = 1000.0;
    const GlColour side{0.1f, 0.2f, 0.3f, kSideAlpha}, top{0.9f, 0.8f, 0.7f, 1.0f}, arbor{0.4f, 0.4f, 0.4f, 1.0f};
    g_gl_colour_table.records[kColourToolSide] = side;
    g_gl_colour_table.records[kColourToolTop] = top;
    g_gl_colour_table.records[kColourArbor] = arbor;
    g_gl_colour_table.records[kColourBackground] = GlColour{0.0f, 0.0f, 0.5f, 1.0f};
    g_colour_table.tool_top_colour_mode = 1;  // SPECIFIED: TOOL-TOP
    g_current_tool = CurrentTool{};
    g_current_tool_geometry = CurrentToolGeometry{};  // no neck
  }
  void TearDown() override {
    glDeleteLists(scene_list_number(kListTool), 1);
    glDisable(GL_BLEND);
    g_tool_list_tool_number = -1;
    g_tool_table.current_pot.store(saved_pot_);
    g_tool_layout = saved_layout_;
    g_gl_colour_table = saved_colours_;
    g_current_tool = CurrentTool{};
    g_current_tool_geometry = CurrentToolGeometry{};
    reset_tool_solid_mesh();
    reset_display_settings_to_defaults();
  }
  GlColourTable saved_colours_;
  int32_t saved_pot_ = 0;
  ToolLayout saved_layout_;
  ViewStateGuard view_guard;
};

TEST_P(ToolList, LeavesTheBlendingAndTheMaterialOfItsLastPart) {
  const ToolListCase& c = GetParam();
  make_cylinder_solid(c.rings, c.cutting);
  g_tool_solid_mesh.gauge_length = c.gauge_length;
  g_current_tool.length.length = 50.0f;
  g_current_tool_geometry.neck_radius = c.neck_radius;
  g_display_switches.tool = c.tool_display;
  g_tool_table.current_pot.store(c.tool_number);
  build_tool_list();
  ASSERT_TRUE(glIsList(scene_list_number(kListTool)));
  glDisable(GL_BLEND);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
  glCallList(scene_list_number(kListTool));
  EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
  float diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  const GlColour& e = g_gl_colour_table.records[c.entry];
  EXPECT_FLOAT_EQ(diffuse[0], e.red);
  EXPECT_FLOAT_EQ(diffuse[1], e.green);
  EXPECT_FLOAT_EQ(diffuse[2], e.blue);
  EXPECT_FLOAT_EQ(diffuse[3], c.alpha);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Segment 1 joins the last cutting ring (1) to the next; segment 2 follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolList,
    ::testing::Values(
        // The joining segment is the last: half alpha, blending left on.
        ToolListCase{"JoinIsLastOpaqueHalfAlpha", 3, 2, 0.0, kShownOpaque, 40.0, 1, true, kColourToolSide, 0.5f},
        ToolListCase{"JoinIsLastTranslucentHalfToolAlpha", 3, 2, 0.0, kShownTranslucent, 40.0, 1, true,
                     kColourToolSide, kSideAlpha * 0.5f},
        // The next segment is TOOL-SIDE again and ends the blending of an
        // opaque tool only.
        ToolListCase{"NextSegmentOpaqueBlendingOff", 4, 2, 0.0, kShownOpaque, 40.0, 1, false, kColourToolSide,
                     kSideAlpha},
        ToolListCase{"NextSegmentTranslucentBlendingOn", 4, 2, 0.0, kShownTranslucent, 40.0, 1, true,
                     kColourToolSide, kSideAlpha},
        // A necked tool has no translucent segment.
        ToolListCase{"NeckedToolOpaque", 3, 2, 2.0, kShownOpaque, 40.0, 1, false, kColourToolSide, kSideAlpha},
        // The cap takes the top colour again when the solid ends at the
        // gauge point, the background colour for tool 0.
        ToolListCase{"CapAtGaugePointInTopColour", 4, 2, 0.0, kShownOpaque, 50.0, 1, false, kColourToolTop, 1.0f},
        ToolListCase{"ToolZeroCapInBackground", 4, 2, 0.0, kShownOpaque, 40.0, 0, false, kColourBackground, 1.0f}),
    [](const ::testing::TestParamInfo<ToolListCase>& info) { return std::string(info.param.name); });

// Seen from the side over a white plate: the segment after the cutting part
// lets the plate show through, the shank does not. The picture is kept as
// view_artefacts/tool_translucent_segment.png.
TEST_F(ToolList, TheTranslucentSegmentShowsWhatLiesBehindIt) {
  make_cylinder_solid(6, 3);  // segments 0, 1 cutting, 2 translucent, 3, 4 shank
  g_tool_solid_mesh.gauge_length = 60.0;
  g_current_tool.length.length = 50.0f;
  g_display_switches.tool = kShownOpaque;
  g_tool_table.current_pot.store(1);
  build_tool_list();
  const int width = kTestViewWidth, height = kTestViewHeight;
  // The state this picture needs, whatever other tests left behind.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_COLOR_LOGIC_OP);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  for (int light = 1; light < 8; light++) glDisable(GL_LIGHT0 + light);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.02, 0.02, -0.065, -0.005, -1, 1);  // the tip 60 mm below the gauge point
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(1, 1, 1);
  glRectd(-0.02, -0.065, 0.02, -0.005);
  glDisable(GL_COLOR_MATERIAL);
  const float light_position[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
  const float model_ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glRotated(-90, 1, 0, 0);  // the tool's axis up the picture
  glCallList(scene_list_number(kListTool));
  glFinish();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPopAttrib();
  glLoadIdentity();
  EXPECT_EQ(write_png_image(view_artefact_path("tool_translucent_segment.png").c_str(), pixels.data(), 3 * width,
                            width, height),
            1);
  // Rows of the segments' middles, 25 mm (translucent) and 35 mm (shank)
  // above the tip.
  auto red_at = [&](double z_mm) {
    int row = static_cast<int>((z_mm / 1000.0 + 0.005) / 0.06 * height);
    return static_cast<int>(pixels[static_cast<size_t>(3 * (row * width + width / 2))]);
  };
  // The shank is TOOL-SIDE (red 0.1, lit) alone; the translucent segment
  // mixes it with the white plate.
  // (Without depth test the band's back faces blend in too.)
  EXPECT_LT(red_at(35), 60);
  EXPECT_GT(red_at(25), red_at(35) + 20);
  EXPECT_LT(red_at(25), 200);
}

}  // namespace
