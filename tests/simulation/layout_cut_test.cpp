// Tests of the multi-tool layout cut: both tools of a layout cut through
// cut_with_layout_tools, the attachment status and flags, ARBOR CHECK CUT,
// checks off, pots sharing the current position with the step's removed
// volume, a layout mesh tool placed from its own spindle point, the layout
// alarm messages, and the hand-shake with the view from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "host/mesh_tool_buffers.h"
#include "host/run_log.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/imported_tool_mesh.h"
#include "machine/positions.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/layout_cut_handshake.h"
#include "simulation/layout_cutting.h"
#include "simulation/mesh_tool_cut.h"
#include "simulation/simulation_worker.h"
#include "tool_placement_cut_fixture.h"

namespace {

using namespace cutting_kernel_fixture;

std::string g_layout_log;

// Spins (yielding) until `condition` holds or ten seconds have passed; the
// limit only keeps a broken exclusion from hanging the test. Returns whether
// the condition holds.
template <typename Condition>
bool spin_until(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}
void record_layout_log(const char* text) { g_layout_log += text; }

// A cube of side 2h hanging from the spindle point, as an ASCII STL text.
std::string cube_stl(double h) {
  double p[8][3];
  for (int c = 0; c < 8; c++) {
    p[c][0] = (c & 1) ? h : -h;
    p[c][1] = (c & 2) ? h : -h;
    p[c][2] = (c & 4) ? 0.0 : -2.0 * h;
  }
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::string text = "solid cube\n";
  auto facet = [&](int a, int b, int c) {
    text += " facet normal 0 0 0\n  outer loop\n";
    for (int v : {a, b, c})
      text += "   vertex " + dxf_number(p[v][0]) + " " + dxf_number(p[v][1]) + " " + dxf_number(p[v][2]) + "\n";
    text += "  endloop\n endfacet\n";
  };
  for (const auto& q : quads) {
    facet(q[0], q[1], q[2]);
    facet(q[0], q[2], q[3]);
  }
  return text + "endsolid cube\n";
}

class LayoutCutTest : public CuttingKernelTest {
 protected:
  void SetUp() override {
    CuttingKernelTest::SetUp();
    reset_simulation_worker_state();
    reset_layout_pot_statuses();
    reset_tool_layout();
    reset_nc_records();
    g_tool_table.current_pot.store(1);
    g_simulation_run_state.run_mode.store(kRunModeRealCut);
    g_ui_language.store(kUiLanguageEnglish);
    g_layout_log.clear();
    install_run_log_writer(&record_layout_log);
    install_mesh_tool_cutter();
  }
  void TearDown() override {
    install_run_log_writer(nullptr);
    free_mesh_tool_dexel_buffers(nullptr);
    {
      std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
      g_mesh_tool_cutter = nullptr;
    }
    install_mesh_tool_buffer_services(nullptr);
    free_imported_tool_mesh();
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    reset_tool_layout();
    reset_layout_pot_statuses();
    prepare_dexel_direction_contexts(nullptr);
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    CuttingKernelTest::TearDown();
  }

  void define_pot(int32_t pot, const std::string& content) {
    g_tool_table.shapes[static_cast<size_t>(pot)] = ToolShape{};
    g_tool_table.shapes[static_cast<size_t>(pot)].defined = 1;
    std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, pot, nullptr), 1);
  }

  void define_mesh_pot(int32_t pot, double half_side) {
    ToolShape& s = g_tool_table.shapes[static_cast<size_t>(pot)];
    s = ToolShape{};
    s.defined = 1;
    s.code = kShapeStlMesh;
    s.named = 1;
    s.name = folder_.write("cube" + std::to_string(pot) + ".stl", cube_stl(half_side));
  }

  void add_layout_pot(int32_t pot, double x, double y, double z) {
    g_tool_layout.flags[pot] = 1;
    g_tool_layout.positions[pot][0] = x;
    g_tool_layout.positions[pot][1] = y;
    g_tool_layout.positions[pot][2] = z;
    g_tool_layout.list[++g_tool_layout.count] = pot;
  }

  // The work: a box in record 0, current.
  void make_work(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double box[6] = {x0, y0, z0, x1, y1, z1};
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 1.0), 1);
    ASSERT_EQ(prepare_dexel_direction_contexts(&g_work_models[0]), 1);
  }

  // Makes pot 1 current with its tip at (x, y, z): program position, machine
  // position (its spindle point) and tool pose, as a step would.
  void stand_current_tool_at(double x, double y, double z) {
    ASSERT_EQ(select_tool_geometry(g_tool_table.current_pot.load(), 1.0), 1);
    const double program[5] = {x, y, z, 0, 0};
    set_program_position(program);
    const double gauge = g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
    const double machine[5] = {x, y, z + gauge, 0, 0};
    set_machine_position(machine);
    const double tip[3] = {x, y, z}, axis[3] = {0, 0, 1};
    set_tool_pose(tip, axis);
  }

  // The Z dexel of record 0 at grid lines (a, b).
  std::vector<double> z_dexel(int32_t a, int32_t b) const {
    const WorkModel& work = g_work_models[0];
    std::vector<double> values(kMaxDexelBoundaries);
    int32_t n = load_dexel_values(*current_family(work, kFamilyZ), dexel_index(work, kFamilyZ, a, b), values.data());
    values.resize(n);
    return values;
  }

  // Counts the Z dexels of record 0 whose material differs from the box
  // [0, top] less, for every flat tool (x, y, radius, tip z), the part above
  // the tip within the radius.
  int mismatching_z_dexels(double top, const std::vector<std::vector<double>>& flats) const {
    const WorkModel& work = g_work_models[0];
    int mismatches = 0;
    for (int32_t b = 0; b < work.ny; b++)
      for (int32_t a = 0; a < work.nx; a++) {
        const double x = work.grid_x[a], y = work.grid_y[b];
        double low = top;
        for (const auto& f : flats)
          if (std::hypot(x - f[0], y - f[1]) < f[2]) low = std::min(low, f[3]);
        std::vector<double> want = {0.0, low};
        if (z_dexel(a, b) != want && ++mismatches <= 5)
          ADD_FAILURE() << "Z dexel at (" << x << ", " << y << ") holds " << z_dexel(a, b).size() << " values";
      }
    return mismatches;
  }

  // The removed volume of one plunge of pot `pot` at (x, y, z) on a fresh
  // work of the given box, by the single cut.
  double single_cut_volume(int32_t pot, double x, double y, double z) {
    EXPECT_EQ(select_tool_geometry(pot, 1.0), 1);
    g_step_removed_volume = 0.0;
    const double tip[3] = {x, y, z}, axis[3] = {0, 0, 1};
    cut_work_at_tool_position(&g_work_models[0], tip, axis);
    return g_step_removed_volume;
  }
};

TEST_F(LayoutCutTest, BothToolsOfALayoutCutAndTheOtherRaisesAttachment) {
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  make_work(0, 0, 0, 60, 20, 10);
  const double own_volume = single_cut_volume(1, 10.5, 10.5, 7);
  make_work(0, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  stand_current_tool_at(10.5, 10.5, 7);
  g_step_removed_volume = 0.0;
  EXPECT_EQ(cut_with_layout_tools(), kLayoutCutDone);
  EXPECT_EQ(mismatching_z_dexels(10, {{10.5, 10.5, 5, 7}, {40.5, 10.5, 3, 7}}), 0);
  // Pot 2 removed material with ARBOR CHECK on: attachment.
  EXPECT_EQ(g_layout_cut_state.pots[2].status, kLayoutStatusAttachment);
  EXPECT_EQ(g_layout_cut_state.pots[2].line, g_nc_run_status.line_counter.load());
  EXPECT_EQ(g_layout_cut_state.pots[1].status, kLayoutStatusNone);
  EXPECT_EQ(g_alarm_flags.attachment.load(), 1);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
  EXPECT_EQ(g_layout_cut_state.shared_position.load(), 0);
  // The step's volume is the current tool's own; pot 1 is current again.
  EXPECT_EQ(g_step_removed_volume, own_volume);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 10.0f);
  EXPECT_EQ(g_layout_cut_state.pots[2].machine_position[2], 7.0 + g_tool_solid_mesh.gauge_length);
}

TEST_F(LayoutCutTest, CheckModesDecideWhetherTheOtherToolsCutAndRaise) {
  struct Case {
    int32_t arbor;
    int32_t vice;
    bool other_cuts;
    int32_t status;
  } cases[] = {
      {kCheckOff, kCheckOff, false, kLayoutStatusNone},        // only the current tool cuts
      {kArborCheckCut, kCheckOff, true, kLayoutStatusNone},    // cuts, no attachment
      {kArborCheckOutput, kCheckOff, true, kLayoutStatusAttachment},
      {kCheckOff, kStructurePairCheckStop, true, kLayoutStatusAttachment},  // a TOOL pair on walks the pots
  };
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.arbor) + " / " + std::to_string(c.vice));
    make_work(0, 0, 0, 60, 20, 10);
    reset_alarm_flags();
    reset_layout_pot_statuses();
    g_check_modes.arbor = c.arbor;
    g_check_modes.structure_pairs[kToolVsVice] = c.vice;
    stand_current_tool_at(10.5, 10.5, 7);
    cut_with_layout_tools();
    std::vector<std::vector<double>> flats = {{10.5, 10.5, 5, 7}};
    if (c.other_cuts) flats.push_back({40.5, 10.5, 3, 7});
    EXPECT_EQ(mismatching_z_dexels(10, flats), 0);
    EXPECT_EQ(g_layout_cut_state.pots[2].status, c.status);
    EXPECT_EQ(g_alarm_flags.attachment.load(), c.status == kLayoutStatusAttachment ? 1 : 0);
  }
}

TEST_F(LayoutCutTest, PotsAtTheCurrentPositionCutWithItAndAddTheirVolume) {
  // Pot 3 stands where pot 1 does: it cuts in the current tool's pass, has
  // no status record, and the step's volume is what both removed (the wider
  // tool's plunge), not pot 2's.
  define_pot(1, "FLAT 6, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  define_pot(3, "FLAT 12, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  add_layout_pot(3, 0, 0, 0);
  make_work(0, 0, 0, 60, 20, 10);
  const double wide_volume = single_cut_volume(3, 10.5, 10.5, 7);
  make_work(0, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  g_layout_cut_state.pots[3].status = kLayoutStatusVice;  // left from an earlier step
  stand_current_tool_at(10.5, 10.5, 7);
  cut_with_layout_tools();
  EXPECT_EQ(g_layout_cut_state.shared_position.load(), 1);
  EXPECT_EQ(mismatching_z_dexels(10, {{10.5, 10.5, 6, 7}, {40.5, 10.5, 3, 7}}), 0);
  EXPECT_NEAR(g_step_removed_volume, wide_volume, 1e-9 * wide_volume);
  // Pot 3 was not checked in this step: its old status raises nothing.
  EXPECT_EQ(g_alarm_flags.structure_pairs[kToolVsVice].load(), 0);
  EXPECT_EQ(g_alarm_flags.attachment.load(), 1);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 6.0f);
}

TEST_F(LayoutCutTest, AStepWhoseCurrentToolMissesTheWorkKeepsNoOldVolume) {
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  make_work(20, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  // The current tool stands beyond the work (its ranges miss the grid) while
  // pot 2 cuts: the step removed nothing with the current tool.
  stand_current_tool_at(-5.5, 10.5, 7);
  g_step_removed_volume = 12345.0;
  cut_with_layout_tools();
  EXPECT_EQ(mismatching_z_dexels(10, {{24.5, 10.5, 3, 7}}), 0);
  EXPECT_EQ(g_layout_cut_state.pots[2].status, kLayoutStatusAttachment);
  EXPECT_EQ(g_step_removed_volume, 0.0);
}

TEST_F(LayoutCutTest, ALayoutMeshToolIsPlacedFromItsOwnSpindlePoint) {
  // Pot 2 is a cube of side 4 at layout offset (20.37, 0.11); the current
  // flat tool of radius 1 stands where the cube would cut if it were placed
  // at the current machine position.
  define_pot(1, "FLAT 2, 30 LENGTH 50");
  define_mesh_pot(2, 2.0);
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 20.37, 0.11, 0);
  make_work(0, 0, 0, 40, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  stand_current_tool_at(10.5, 10.5, 7.23);
  cut_with_layout_tools();
  const WorkModel& work = g_work_models[0];
  int wrong = 0;
  for (int32_t b = 0; b < work.ny; b++)
    for (int32_t a = 0; a < work.nx; a++) {
      const double x = work.grid_x[a], y = work.grid_y[b];
      double low = 10.0;
      if (std::hypot(x - 10.5, y - 10.5) < 1.0) low = 7.23;
      if (std::fabs(x - 30.87) < 2.0 && std::fabs(y - 10.61) < 2.0) low = 7.23;
      std::vector<double> got = z_dexel(a, b);
      if (got.size() != 2 || got[0] != 0.0 || std::fabs(got[1] - low) > 1e-9) wrong++;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(g_layout_cut_state.pots[2].status, kLayoutStatusAttachment);
}

TEST_F(LayoutCutTest, AlarmsOfALayoutPotCarryItsLayoutMessage) {
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  make_work(0, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  stand_current_tool_at(10.5, 10.5, 7);
  cut_with_layout_tools();
  ASSERT_EQ(g_layout_cut_state.pots[2].status, kLayoutStatusAttachment);
  tool_test_messages().clear();
  EXPECT_EQ(show_alarm(kMessageToBox, "prog.nc", kAlarmAttachment), 1);
  ASSERT_EQ(tool_test_messages().size(), 1u);
  EXPECT_EQ(tool_test_messages()[0], "KUSHIHA interfered | T02 interference during cutting by T01.\n");
  g_nc_run_status.line_counter.store(12);
  EXPECT_EQ(show_alarm(kMessageToRunLog, "prog.nc", kAlarmAttachment), 1);
  EXPECT_EQ(g_layout_log, "(12) - KUSHIHA interfered");

  // The texts of each situation, the hitting pot being the first with a status.
  struct Case {
    int32_t run_mode, current, tool_change, code;
    const char *english, *japanese, *caption;
  } cases[] = {
      {kRunModeRealCut, 1, 0, kToolVsVice, "T02 interference during cutting by T01.\n", "T01による加工動作中にT02が干渉\n",
       "KUSHIHA and VICE interfered"},
      {kRunModeRealCut, 1, 1, kToolVsTable2, "T02 interference during tool change(T03→T01).\n",
       "工具交換(T03→T01)中にT02が干渉\n", "KUSHIHA and TABLE2 interfered"},
      {kRunModeIdle, 0, 0, kToolVsTable1, "T02 interference when tool isn't chosen.\n", "工具未選択状態でT02が干渉\n",
       "KUSHIHA and TABLE1 interfered"},
      {kRunModeIdle, 1, 0, kToolVsTable, "T02 interference in selecting T01\n", "T01選択状態でT02が干渉\n",
       "KUSHIHA and TABLE interfered"},
  };
  g_simulation_worker_state.previous_layout_pot = 3;
  for (const Case& c : cases) {
    g_simulation_run_state.run_mode.store(c.run_mode);
    g_tool_table.current_pot.store(c.current);
    g_layout_cut_state.pots[2].tool_change = c.tool_change;
    EXPECT_EQ(uses_comb_blade_alarm(c.code), 1);
    std::string en, ja, caption_en, caption_ja;
    ASSERT_EQ(comb_blade_alarm_texts(c.code, &en, &ja, &caption_en, &caption_ja), 1);
    EXPECT_EQ(en, c.english);
    EXPECT_EQ(ja, c.japanese);
    EXPECT_EQ(caption_en, c.caption);
  }
  // Pots at a shared position, or no status at all: the plain messages.
  g_tool_table.current_pot.store(1);
  g_layout_cut_state.shared_position.store(1);
  EXPECT_EQ(uses_comb_blade_alarm(kToolVsVice), 0);
  EXPECT_EQ(uses_comb_blade_alarm(kAlarmArbor), 0);
  g_layout_cut_state.shared_position.store(0);
  g_layout_cut_state.pots[2].status = kLayoutStatusNone;
  EXPECT_EQ(show_comb_blade_alarm(kMessageToBox, kToolVsVice), 0);
}

TEST_F(LayoutCutTest, ToolAlarmsDuringALayoutToolChangeNameThePots) {
  g_tool_table.current_pot.store(4);
  g_simulation_worker_state.previous_layout_pot = 2;
  std::string en, ja;
  ASSERT_EQ(alarm_message_texts(kAlarmArbor, kMessageToBox, &en, &ja), 1);
  EXPECT_EQ(ja, "工具保持具が干渉しました。");
  g_simulation_worker_state.layout_shift = 1;
  struct Case {
    int32_t code, log_mode;
    const char* japanese;
  } cases[] = {
      {kAlarmArbor, kMessageToBox, "工具交換(T02→T04)中にT04の工具保持具が干渉しました"},
      {kAlarmBottom, kMessageToRunLog, "工具交換(T02→T04)中にT04の内径無効部分で切削しました"},
      {kAlarmTaper, kMessageToBox, "工具交換(T02→T04)中にT04の工具側テーパー部が干渉しました"},
      {kAlarmToolDamaged, kMessageToRunLog, "工具交換(T02→T04)中にT04が干渉\n"},
      {kAlarmToolDamaged, kMessageToBox, "工具交換(T02→T04)中にT04が干渉\n --- Jキーで干渉位置と往復"},
      {kAlarmOverLength, kMessageToBox, "工具長の無効部分で切削しました。"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(alarm_message_texts(c.code, c.log_mode, &en, &ja), 1);
    EXPECT_EQ(ja, c.japanese) << c.code;
  }
  ASSERT_EQ(alarm_message_texts(kAlarmArbor, kMessageToBox, &en, &ja), 1);
  EXPECT_EQ(en, "Arbor interfered.");
}

TEST_F(LayoutCutTest, TheViewsLayoutDrawingHoldsOffTheLayoutCut) {
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  make_work(0, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  stand_current_tool_at(10.5, 10.5, 7);

  begin_layout_tool_drawing();
  EXPECT_EQ(g_simulation_run_state.layout_drawing.load(), 1);
  std::thread worker([] { cut_with_layout_tools(); });
  // The worker has found the layout tools held and waits for them.
  const bool waiting = spin_until([] { return g_layout_cut_handshake.worker_waiting.load() != 0; });
  EXPECT_TRUE(waiting);
  EXPECT_EQ(g_layout_cut_handshake.busy.load(), 0);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 10.0f);
  EXPECT_EQ(z_dexel(40, 10), (std::vector<double>{0, 10}));
  end_layout_tool_drawing();
  worker.join();
  EXPECT_EQ(g_simulation_run_state.layout_drawing.load(), 0);
  EXPECT_EQ(z_dexel(40, 10), (std::vector<double>{0, 7}));
  EXPECT_EQ(g_layout_cut_handshake.worker_waiting.load(), 0);
}

TEST_F(LayoutCutTest, TheLayoutCutHoldsOffTheViewsLayoutDrawing) {
  define_pot(1, "FLAT 10, 30 LENGTH 50");
  define_pot(2, "FLAT 6, 30 LENGTH 50");
  add_layout_pot(1, 0, 0, 0);
  add_layout_pot(2, 30, 0, 0);
  make_work(0, 0, 0, 60, 20, 10);
  g_check_modes.arbor = kArborCheckStop;
  stand_current_tool_at(10.5, 10.5, 7);

  // Holding the kernel keeps the worker inside the layout cut, at its first
  // placement, with pot 2 made current.
  std::unique_lock<std::mutex> kernel(g_cutting_kernel_mutex);
  std::thread worker([] { cut_with_layout_tools(); });
  EXPECT_TRUE(spin_until([] { return g_layout_cut_handshake.busy.load() != 0; }));
  EXPECT_EQ(try_begin_layout_tool_drawing(), 0);
  EXPECT_EQ(g_simulation_run_state.layout_drawing.load(), 0);
  kernel.unlock();
  worker.join();
  EXPECT_EQ(g_layout_cut_handshake.busy.load(), 0);
  ASSERT_EQ(try_begin_layout_tool_drawing(), 1);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 10.0f);
  end_layout_tool_drawing();
}

}  // namespace
