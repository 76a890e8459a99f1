// The work's block lists: the triangles they issue close the work's volume
// (checked by admesh and a double-precision sum), blocks inside an uncut box
// draw nothing, and history levels keep their own list numbers.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "view_test_support.h"
#include "host/display_settings.h"
#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "view/work_block_pass.h"
#include "view/work_display_requests.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_history.h"

namespace {

class WorkDisplayLists : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_gl_context()) GTEST_SKIP() << "no offscreen OpenGL context";
    g_view_state.scale_divisor = 1.0;  // display units = millimetres
  }
  ViewStateGuard view_guard;
  ScopedModel work;
  WorkDisplayListIds ids;
};

TEST_F(WorkDisplayLists, AnUncutBoxIsClosedWithTheBoxVolume) {
  // 12 x 8 x 6 mm at pitch 0.5: 25 x 17 x 13 lines, several blocks per axis.
  ASSERT_EQ(make_surface_test_model(&work.model, 25, 17, 13, 0.5), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {12, 8, 6}}, {}), 1);
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 1);
  std::vector<double> t = record_block_triangles(&work.model, &ids);
  SoupStats stats = soup_stats(t);
  EXPECT_EQ(stats.open_edges, 0);
  EXPECT_NEAR(stats.volume, 12.0 * 8 * 6, 1e-6 * 576);
  // Blocks inside draw nothing and make no list; blocks on the surface do.
  const DisplayBlockGrid& grid = work.model.display_blocks;
  int inside = 0, outside = 0;
  for (int32_t bz = 0; bz < grid.blocks[2]; bz++)
    for (int32_t by = 0; by < grid.blocks[1]; by++)
      for (int32_t bx = 0; bx < grid.blocks[0]; bx++) {
        int32_t b = bx + grid.blocks[0] * (by + grid.blocks[1] * bz);
        bool on_surface = bx == 0 || by == 0 || bz == 0 || bx == grid.blocks[0] - 1 || by == grid.blocks[1] - 1 ||
                          bz == grid.blocks[2] - 1;
        int32_t state = work.model.block_states[static_cast<uint64_t>(b)];
        if (on_surface) {
          outside++;
          EXPECT_GT(state, 0) << b;
          EXPECT_TRUE(glIsList(static_cast<GLuint>(ids.ids[static_cast<size_t>(b)]))) << b;
        } else {
          inside++;
          EXPECT_EQ(state, 0) << b;
        }
      }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
  if (std::system("command -v admesh > /dev/null 2>&1") != 0) GTEST_SKIP() << "admesh is not on PATH";
  std::string path = view_artefact_path("uncut_box_blocks.stl");
  ASSERT_TRUE(write_soup_stl(path, t));
  std::string report = admesh_report(path);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(admesh_open_facets(report), 0) << report;
  EXPECT_EQ(admesh_value(report, "Number of parts"), 1) << report;
  EXPECT_NEAR(admesh_value(report, "Volume"), 576.0, 1e-6 * 576) << report;
}

TEST_F(WorkDisplayLists, AFlatEndSlotLeavesTheBoxLessTheSlot) {
  ASSERT_EQ(make_surface_test_model(&work.model, 25, 17, 13, 0.5), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {12, 8, 6}}, {}), 1);
  // A straight flat-end slot 2 mm wide and 1.5 mm deep along X through the top.
  ASSERT_EQ(cut_pocket(&work.model, {{-1, 3, 4.5}, {13, 5, 7}}, 0x30), 1);
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 1);
  std::vector<double> t = record_block_triangles(&work.model, &ids);
  double expected = 576.0 - 12.0 * 2 * 1.5;
  // The same work through the STL export's triangles, for its tolerance.
  SurfaceTriangleArrays arrays;
  SurfaceExportRequest request;
  request.arrays = &arrays;
  ASSERT_EQ(export_work_triangles(work.model, &request), 1);
  std::vector<double> exported;
  for (const SurfaceTriangle& e : arrays.triangles)
    for (const auto& vertex : e.vertices) exported.insert(exported.end(), vertex, vertex + 3);
  double export_error = std::abs(soup_stats(exported).volume - expected);
  // The view draws what the export writes: the same error, and a little more.
  double tolerance = export_error * 1.01 + 1e-6 * expected;
  std::printf("slot: export volume error %.6f\n", export_error);
  EXPECT_NEAR(soup_stats(t).volume, expected, tolerance);
  if (std::system("command -v admesh > /dev/null 2>&1") != 0) GTEST_SKIP() << "admesh is not on PATH";
  std::string path = view_artefact_path("slot_blocks.stl");
  ASSERT_TRUE(write_soup_stl(path, t));
  // The block lists are not welded (a large rectangle meets the cell
  // triangles beside it at T-junctions), so admesh only reads the volume.
  std::string report = admesh_report(path, "-e");
  ASSERT_FALSE(report.empty());
  std::printf("slot: %zu triangles, admesh volume %.6f, expected %.6f\n", t.size() / 9,
              admesh_value(report, "Volume"), expected);
  // admesh sums the volume in single precision.
  EXPECT_NEAR(admesh_value(report, "Volume"), expected, std::max(tolerance, 1e-5 * expected)) << report;
}

// Keeps the thread setting of the block passes for one test.
struct DisplayThreadsGuard {
  int32_t saved = g_work_display_threads.load();
  ~DisplayThreadsGuard() { g_work_display_threads = saved; }
};

TEST_F(WorkDisplayLists, BlocksDrawnAloneOrOnSeveralThreadsIssueTheSameTriangles) {
  DisplayThreadsGuard threads_guard;
  // A box with an inner void, a painted slot and a pen-5 slot, not aligned to
  // the pitch, over many blocks.
  ASSERT_EQ(make_surface_test_model(&work.model, 61, 45, 33, 0.25), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0.3, 0, 0}, {15, 11, 8}}, {{{3, 3, 5}, {9, 7, 9}}}, 0x10), 1);
  ASSERT_EQ(cut_pocket(&work.model, {{-1, 3.1, 6.1}, {16, 5.3, 9}}, 0x30 | kPaintMark), 1);
  ASSERT_EQ(cut_pocket(&work.model, {{10.1, -1, 2.1}, {11.3, 12, 9}}, 0x50), 1);
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 8);
  int32_t blocks = work.model.display_blocks.block_total;
  // One block per pass on the calling thread, block after block.
  g_work_display_threads = 1;
  std::vector<double> alone;
  g_work_triangle_recorder = &alone;
  for (int32_t b = 0; b < blocks; b++) {
    work.model.changed_blocks[static_cast<uint64_t>(b)] = 1;
    ASSERT_EQ(rebuild_dirty_work_block_lists(&work.model, &ids, kWorkDrawFilled), 1);
  }
  g_work_triangle_recorder = nullptr;
  std::vector<int32_t> states;
  for (int32_t b = 0; b < blocks; b++) states.push_back(work.model.block_states[static_cast<uint64_t>(b)]);
  for (int32_t threads : {1, 3, 8}) {
    g_work_display_threads = threads;
    std::vector<double> all = record_block_triangles(&work.model, &ids);
    EXPECT_EQ(all.size(), alone.size()) << threads;
    EXPECT_TRUE(all == alone) << threads;
    for (int32_t b = 0; b < blocks; b++) EXPECT_EQ(work.model.block_states[static_cast<uint64_t>(b)], states[b]) << b;
  }
  EXPECT_GT(alone.size(), 9u * 1000);
  // Two blocks cut into many chunks each.
  std::vector<double> two[2];
  for (int k = 0; k < 2; k++) {
    g_work_display_threads = k == 0 ? 1 : 8;
    work.model.changed_blocks[1] = work.model.changed_blocks[static_cast<uint64_t>(blocks) / 2] = 1;
    g_work_triangle_recorder = &two[k];
    ASSERT_EQ(rebuild_dirty_work_block_lists(&work.model, &ids, kWorkDrawFilled), 1);
    g_work_triangle_recorder = nullptr;
  }
  EXPECT_GT(two[0].size(), 0u);
  EXPECT_TRUE(two[0] == two[1]);
}

// What the pump saw at each call during a pass.
struct PumpRecord {
  int calls = 0;
  int with_open_list = 0;      // a list was being compiled
  int without_busy_state = 0;  // model commands were not refused
  int nested_rebuilds_refused = 0;
  WorkModel* work = nullptr;
  WorkDisplayListIds* ids = nullptr;
};
PumpRecord g_pump_record;

void record_pump() {
  PumpRecord& r = g_pump_record;
  r.calls++;
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  if (list != 0) r.with_open_list++;
  if (model_operation_in_progress() != 1) r.without_busy_state++;
  // A frame drawn from the pumped message: its rebuild leaves the pass alone.
  auto changed = [&r] {
    std::vector<uint8_t> flags;
    for (int32_t b = 0; b < r.work->display_blocks.block_total; b++)
      flags.push_back(r.work->changed_blocks[static_cast<uint64_t>(b)]);
    return flags;
  };
  std::vector<uint8_t> before = changed();
  if (rebuild_dirty_work_block_lists(r.work, r.ids, kWorkDrawFilled) == 1 && changed() == before)
    r.nested_rebuilds_refused++;
}

TEST_F(WorkDisplayLists, APassPumpsMessagesBetweenBlocksWithModelCommandsRefused) {
  DisplayThreadsGuard threads_guard;
  ASSERT_EQ(make_surface_test_model(&work.model, 41, 33, 25, 0.25), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0.3, 0, 0}, {10, 8, 6}}, {}, 0x10), 1);
  ASSERT_EQ(cut_pocket(&work.model, {{2.1, 2.1, 3.1}, {7.3, 6.2, 9}}, 0x30), 1);
  ASSERT_GT(assign_work_display_list_ids(work.model, 0, &ids), 4);
  std::vector<double> quiet = record_block_triangles(&work.model, &ids);
  // A pass draws every block but those without material on an X edge.
  int drawn = 0;
  for (int32_t b = 0; b < work.model.display_blocks.block_total; b++)
    drawn += work.model.block_states[static_cast<uint64_t>(b)] >= 0;
  ProgressServices services{};
  services.pump_messages = &record_pump;
  install_progress_services(&services);
  g_long_work_pump_enabled = 1;
  g_pump_record = PumpRecord{};
  g_pump_record.work = &work.model;
  g_pump_record.ids = &ids;
  std::vector<double> pumped;
  for (int32_t threads : {1, 4}) {
    g_work_display_threads = threads;
    pumped = record_block_triangles(&work.model, &ids);
    EXPECT_TRUE(pumped == quiet) << threads;
  }
  g_long_work_pump_enabled = 0;
  install_progress_services(nullptr);
  const PumpRecord& r = g_pump_record;
  EXPECT_EQ(r.calls, 2 * drawn);
  EXPECT_GT(drawn, 4);
  EXPECT_EQ(r.with_open_list, 0);
  EXPECT_EQ(r.without_busy_state, 0);
  EXPECT_EQ(r.nested_rebuilds_refused, r.calls);
  EXPECT_EQ(model_operation_in_progress(), 0);
}

TEST_F(WorkDisplayLists, ABackedUpLevelKeepsItsListsWhenTheNewLevelIsCut) {
  ASSERT_EQ(make_test_model(&work.model, 13, 9, 7, 1.0, 2), 1);
  ASSERT_EQ(write_box_dexels(&work.model, {{0, 0, 0}, {12, 8, 6}}, {}), 1);
  ASSERT_EQ(assign_work_display_list_ids(work.model, 0, &ids), work.model.display_blocks.block_total);
  record_block_triangles(&work.model, &ids);
  std::vector<int32_t> first_row(ids.ids.begin(), ids.ids.begin() + kBlockStatesPerLevel);
  ASSERT_EQ(push_work_history(&work.model), 1);
  copy_previous_display_list_row(work.model, &ids);
  int32_t level = work.model.current_level;
  ASSERT_EQ(level, 1);
  for (int32_t b = 0; b < work.model.display_blocks.block_total; b++)
    EXPECT_EQ(ids.ids[kBlockStatesPerLevel + static_cast<size_t>(b)], first_row[static_cast<size_t>(b)]);
  // Rebuilding block 0 at the new level takes a number level 0 does not hold.
  work.model.changed_blocks[0] = 1;
  ASSERT_EQ(rebuild_dirty_work_block_lists(&work.model, &ids, kWorkDrawFilled), 1);
  EXPECT_NE(ids.ids[kBlockStatesPerLevel], first_row[0]);
  EXPECT_EQ(ids.ids[kBlockStatesPerLevel], first_row[0] + 1000);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(first_row[0])));
  EXPECT_EQ(ids.ids[0], first_row[0]);
}

}  // namespace

namespace {

// The line segments of list `number` drawn in feedback mode with identity
// matrices, as (x, y) window pixel pairs.
std::vector<GLfloat> feedback_lines(uint32_t number) {
  std::vector<GLfloat> buffer(4096), lines;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, 1000, 1000);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glCallList(number);
  GLint n = glRenderMode(GL_RENDER);
  for (GLint k = 0; k + 4 < n; k += 5) {
    EXPECT_TRUE(buffer[static_cast<size_t>(k)] == GL_LINE_TOKEN || buffer[static_cast<size_t>(k)] == GL_LINE_RESET_TOKEN);
    lines.insert(lines.end(), &buffer[static_cast<size_t>(k) + 1], &buffer[static_cast<size_t>(k) + 5]);
  }
  return lines;
}

TEST_F(WorkDisplayLists, MeshModeSixDrawsTheFixedDiagnosticDexelsAsLines) {
  // build_work_display draws work record 0.
  struct Restore {
    DisplaySwitches switches = g_display_switches;
    ~Restore() {
      g_display_switches = switches;
      free_work_model(&g_work_models[0]);
    }
  } restore;
  g_view_state.scale_divisor = 1000.0;
  // 159 x 29 x 14 mm: the Z dexels at X lines 154, 155 and Y lines 22, 23
  // exist, the X and Y ones of the set lie outside the grid.
  ASSERT_EQ(make_surface_test_model(&g_work_models[0], 160, 30, 15, 1.0), 1);
  ASSERT_EQ(write_box_dexels(&g_work_models[0], {{0, 0, 0}, {159, 29, 14}}, {}), 1);
  ASSERT_EQ(size_work_display_requests(1), 1);
  request_work_display(0);
  g_display_switches.work = kShownOpaque;
  g_display_switches.mesh_mode = 6;
  build_work_display();
  std::vector<GLfloat> lines = feedback_lines(work_single_list_number(g_work_models[0]));
  // Four segments along Z, seen end-on: each starts and ends at the pixel of
  // its X, Y line (x = 500 + 500 X / 1000).
  ASSERT_EQ(lines.size(), 16u);
  const double expected[4][2] = {{154, 22}, {155, 22}, {154, 23}, {155, 23}};
  for (int k = 0; k < 4; k++)
    for (int end = 0; end < 2; end++) {
      EXPECT_NEAR(lines[static_cast<size_t>(4 * k + 2 * end)], 500 + expected[k][0] / 2, 1e-3) << k;
      EXPECT_NEAR(lines[static_cast<size_t>(4 * k + 2 * end + 1)], 500 + expected[k][1] / 2, 1e-3) << k;
    }
}

}  // namespace
