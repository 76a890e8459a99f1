// The layout tool display: every layout pot's solid at its layout position
// (seen in a rendered picture), the current pot current again afterwards,
// and the build waiting while the worker cuts with the layout pots.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host/scene_dirty_flags.h"
#include "host/simulation_run_state.h"
#include "machine/tool_test_support.h"
#include "simulation/layout_cut_handshake.h"
#include "view/machine_display_lists.h"
#include "view_test_support.h"

namespace {

class ToolLayoutList : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (!test_gl_context()) GTEST_SKIP() << "no offscreen OpenGL context";
    g_view_state.scale_divisor = 1000.0;
    // Pot 1 at the spindle, pot 2 laid out 200 mm along X; pot 3 not laid out.
    write_tool_table(
        "MAGAZINE 1 FLAT 10, 30 LENGTH 50 LAYOUT1 0, 0, 0\n"
        "MAGAZINE 2 FLAT 6, 30 LENGTH 50 LAYOUT1 200, 0, 0\n"
        "MAGAZINE 3 FLAT 8, 30 LENGTH 50\n");
    ASSERT_EQ(read_tool_table(), 1);
    ASSERT_EQ(g_tool_layout.count, 2);
  }
  void TearDown() override {
    glDeleteLists(scene_list_number(kListTool), 1);
    g_tool_list_tool_number = -1;
    g_tool_layout = ToolLayout{};
    ToolTest::TearDown();
  }
  ViewStateGuard view_guard;
};

// The X coordinates (mm, to about 2 mm) of the pixel columns in which list 4
// draws anything, seen from above unlit in an orthographic box 600 mm wide
// centred on the origin.
std::vector<double> tool_list_columns() {
  const int width = kTestViewWidth, height = kTestViewHeight;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.3, 0.3, -0.3 * height / width, 0.3 * height / width, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  glCallList(scene_list_number(kListTool));
  glFinish();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<double> columns;
  for (int x = 0; x < width; x++) {
    bool drawn = false;
    for (int y = 0; y < height && !drawn; y++) drawn = pixels[static_cast<size_t>(4 * (y * width + x))] != 0;
    if (drawn) columns.push_back(((x + 0.5) / width * 0.6 - 0.3) * 1000.0);
  }
  return columns;
}

TEST_F(ToolLayoutList, EveryLayoutPotIsDrawnAtItsPositionAndTheCurrentPotStays) {
  g_tool_table.current_pot.store(1);
  ASSERT_EQ(select_tool_geometry(1, 1.0), 1);
  build_tool_list();  // the current pot is laid out: the layout list
  std::vector<double> xs = tool_list_columns();
  ASSERT_FALSE(xs.empty());
  int near_first = 0, near_second = 0, elsewhere = 0;
  for (double x : xs) {
    if (std::abs(x) <= 5 + 2) near_first++;
    else if (std::abs(x - 200) <= 3 + 2) near_second++;
    else elsewhere++;
  }
  EXPECT_GT(near_first, 0);
  EXPECT_GT(near_second, 0);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
  EXPECT_EQ(g_tool_list_tool_number, 1);
  EXPECT_EQ(g_scene_dirty_flags.lists[kListTool].load(), 0);
  EXPECT_EQ(g_simulation_run_state.layout_drawing.load(), 0);
  // A pot that is not laid out shows alone.
  g_tool_table.current_pot.store(3);
  ASSERT_EQ(select_tool_geometry(3, 1.0), 1);
  build_tool_list();
  std::vector<double> alone = tool_list_columns();
  EXPECT_FALSE(alone.empty());
  for (double x : alone) EXPECT_LE(std::abs(x), 4 + 2);
}

TEST_F(ToolLayoutList, TheBuildWaitsWhileTheWorkerCutsWithTheLayoutPots) {
  g_tool_table.current_pot.store(1);
  ASSERT_EQ(select_tool_geometry(1, 1.0), 1);
  std::atomic<int> cutting{0};
  std::atomic<int> cut_done{0};
  std::thread worker([&] {
    begin_layout_cut();
    cutting.store(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cut_done.store(1);
    end_layout_cut();
  });
  while (!cutting.load()) std::this_thread::yield();
  build_tool_layout_list();
  // The build could only begin after the cut had ended.
  EXPECT_EQ(cut_done.load(), 1);
  worker.join();
  EXPECT_FALSE(tool_list_columns().empty());
}

}  // namespace
