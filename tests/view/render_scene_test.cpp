// A whole frame offscreen: an uncut box in the XY view at a known zoom and
// centre, read back, written as PNG and checked by pngcheck and PIL; the
// picture's non-background pixels match the analytic projection of the box.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "view/render_scene.h"
#include "view/view_images.h"
#include "view/view_transform.h"
#include "view/work_display_requests.h"
#include "view_test_support.h"

namespace {

// Sends a small box model through the drawing path and measures the pixels that come back, then
// feeds hand-made rows to the PNG writer. The work is given list ids, marked as changed and
// requested before render_and_read() draws it. DisplayGuard copies the shared switches and colours
// when it is made and writes them back in its destructor, so an ASSERT that leaves the test early
// restores them too. The checks by outside programs run only where those programs are installed.
struct DisplayGuard {
  DisplaySwitches switches = g_display_switches;
  GlColourTable colours = g_gl_colour_table;
  ~DisplayGuard() {
    g_display_switches = switches;
    g_gl_colour_table = colours;
  }
};

TEST(RenderScene, AnUncutBoxInTheXyViewCoversItsAnalyticProjection) {
  REQUIRE_GL_CONTEXT();
  ViewStateGuard view_guard;
  DisplayGuard display_guard;
  // The other parts of the scene are off, since their pixels would count towards the measured
  // extent.
  g_display_switches.machine = kShownOff;
  g_display_switches.tool = kShownOff;
  g_display_switches.basic_axis = 0;
  g_display_switches.rotation_centre = 0;
  g_display_switches.work = kShownOpaque;
  g_display_switches.mesh_mode = 0;
  g_gl_colour_table.records[kColourBackground] = colorref_to_rgba(make_colour(10, 20, 30), 1.0f);
  g_gl_colour_table.records[kColourWork] = colorref_to_rgba(make_colour(200, 200, 255), 1.0f);
  ScopedModel work;
  // (25 - 1) × 0.5 = 12, (17 - 1) × 0.5 = 8 and (13 - 1) × 0.5 = 6, the size in mm of the box
  // written next.
  ASSERT_EQ(make_surface_test_model(&work.model, 25, 17, 13, 0.5), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {12, 8, 6}}, {}), 1);
  WorkDisplayListIds ids;
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 0);
  mark_all_blocks_changed(&work.model);
  ASSERT_EQ(size_work_display_requests(1), 1);
  request_work_display(0);
  // XY view: azimuth 0, elevation 0, orthographic, zoom 2 about (6, 4, 3) mm.
  ViewState& v = g_view_state;
  v.scale_divisor = 20.0;
  v.zoom = 2.0;
  v.azimuth = 0;
  v.elevation = 0;
  v.perspective = 0;
  // Display units are mm divided by scale_divisor, so the box's middle (6, 4, 3) becomes (0.3,
  // 0.2, 0.15).
  v.rotation_centre[0] = 6.0 / 20;
  v.rotation_centre[1] = 4.0 / 20;
  v.rotation_centre[2] = 3.0 / 20;
  v.width = kTestViewWidth;
  v.height = kTestViewHeight;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(render_and_read(&work.model, &ids, &pixels));
  // Analytic: eye x = zoom × (x - cx), NDC x = eye x / aspect, pixel edges.
  double aspect = static_cast<double>(v.width) / v.height;
  auto pixel_x = [&](double mm) { return ((v.zoom * (mm - 6.0) / 20 / aspect) + 1) / 2 * v.width; };
  // At zoom 2 the edge at 0 mm gives 2 × (0 - 4) / 20 = -0.4, which is 0.3 of the height, and the
  // edge at 8 mm gives 0.7.
  auto pixel_y = [&](double mm) { return ((v.zoom * (mm - 4.0) / 20) + 1) / 2 * v.height; };
  // The limits start crossed, so the first box pixel sets all four; with no such pixel they stay
  // crossed and the checks fail.
  int32_t min_x = v.width, max_x = -1, min_y = v.height, max_y = -1;
  const GlColour& bg = g_gl_colour_table.records[kColourBackground];
  const uint8_t background[3] = {static_cast<uint8_t>(std::lround(bg.red * 255)),
                                 static_cast<uint8_t>(std::lround(bg.green * 255)),
                                 static_cast<uint8_t>(std::lround(bg.blue * 255))};
  const int32_t stride = g_view_capture_buffer.stride;
  for (int32_t y = 0; y < v.height; y++)
    for (int32_t x = 0; x < v.width; x++) {
      if (x < 90 && y < 90) continue;  // the axis indicator's corner
      const uint8_t* p = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
      if (p[0] == background[0] && p[1] == background[1] && p[2] == background[2]) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  // A pixel is covered when its centre lies inside: first = ceil(edge - 0.5).
  EXPECT_NEAR(min_x, pixel_x(0), 1.0);
  // max_x is the last covered column, so the edge lies one further.
  EXPECT_NEAR(max_x + 1, pixel_x(12), 1.0);
  EXPECT_NEAR(min_y, pixel_y(0), 1.0);
  EXPECT_NEAR(max_y + 1, pixel_y(8), 1.0);
  std::string path = view_artefact_path("uncut_box_xy.png");
  ASSERT_EQ(write_png_image(path.c_str(), pixels.data(), stride, v.width, v.height), 1);
  if (std::system("command -v pngcheck > /dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("pngcheck -q '" + path + "' > /dev/null").c_str()), 0);
  }
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0) {
    // PIL counts from the top left, a corner that the box and the axis indicator leave free, so
    // the background colour is due there.
    std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                          "'); assert im.mode == 'RGB' and im.size == (" + std::to_string(v.width) + ", " +
                          std::to_string(v.height) + "); assert im.getpixel((0, 0)) == (10, 20, 30), im.getpixel((0, 0))\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  glLoadIdentity();
}

// A row of 401 pixels takes 1203 bytes and is padded to 1204, the next multiple of 4; the writer
// is told this stride and must skip the last byte of each row.
TEST(ViewImages, RowsArePaddedInTheCaptureAndDroppedInThePng) {
  set_view_capture_size(401, 3);
  EXPECT_EQ(g_view_capture_buffer.stride, 1204);
  EXPECT_EQ(g_view_capture_buffer.image_size, 1204 * 3);
  // Bottom row red, top row blue: the PNG holds the top row first.
  std::vector<uint8_t> pixels(1204 * 3, 0xEE);
  for (int32_t row = 0; row < 3; row++)
    for (int32_t x = 0; x < 401; x++) {
      uint8_t* p = &pixels[static_cast<size_t>(row) * 1204 + static_cast<size_t>(x) * 3];
      p[0] = row == 0 ? 255 : 0;
      p[1] = row == 1 ? 255 : 0;
      p[2] = row == 2 ? 255 : 0;
    }
  std::string path = view_artefact_path("rows.png");
  ASSERT_EQ(write_png_image(path.c_str(), pixels.data(), 1204, 401, 3), 1);
  EXPECT_EQ(write_png_image("/nonexistent-folder/x.png", pixels.data(), 1204, 401, 3), 0);
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no PIL";
  // Pixel (400, 0) is the last of the top row and must be blue; (0, 2) starts the bottom row, red
  // in the buffer's row 0.
  std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                        "'); assert im.size == (401, 3); assert im.getpixel((400, 0)) == (0, 0, 255); "
                        "assert im.getpixel((0, 2)) == (255, 0, 0)\"";
  EXPECT_EQ(std::system(command.c_str()), 0);
  set_view_capture_size(0, 0);
}

}  // namespace
