// Whole runs through the test reader plug-in, loaded from a temporary
// plug-in folder: a reader's path records cut the same work as the NC
// program of the same moves, its line numbers 0 are counted by the system,
// and a PATHIJK reader's records count as plane 17 with tool centre point
// control and length compensation switched on.
#include "app/plugin_test_support.h"
#include "app/reader_plugin_link.h"
#include "machine/machine_position_update.h"
#include "nc/nc_plugin_source.h"
#include "nc/nc_standard_hooks.h"
#include "simulation/run_monitor.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/step_processing_fixture.h"

namespace {

void real_machine_position_update() { update_machine_position(); }
const SimulationWorkerCalls kRealKinematics = {&real_machine_position_update, nullptr};

// The moves of both forms: a rapid down to the pocket, a line, a clockwise
// and a counter-clockwise half circle joined by a line, the rapid up.
const char* const kProgram =
    "G90 G00 Z5.\nX40. Y40.\nG01 Z-3. F300.\nX60.\nG02 X80. Y40. I10. J0.\nG01 Y60.\n"
    "G03 X60. Y60. I-10. J0.\nG00 Z5.\nM30\n";
// P line motion x y z i j k cx cy cz plane feed; line 0: the system counts.
const char* const kRecords =
    "P 0 0 0 0 5 0 0 1 0 0 0 17 0\n"
    "P 0 0 40 40 5 0 0 1 0 0 0 17 0\n"
    "P 0 1 40 40 -3 0 0 1 0 0 0 17 300\n"
    "P 0 1 60 40 -3 0 0 1 0 0 0 17 300\n"
    "P 0 2 80 40 -3 0 0 1 70 40 -3 17 300\n"
    "P 0 1 80 60 -3 0 0 1 0 0 0 17 300\n"
    "P 0 3 60 60 -3 0 0 1 70 60 -3 17 300\n"
    "P 0 0 60 60 5 0 0 1 0 0 0 17 300\n";

// 201 x 201 Z dexels of 10 mm at pitch 0.5 (the box 100 x 100 x 10).
constexpr double kBoxVolume = 201.0 * 201.0 * 0.25 * 10.0;

class ReaderRunTest : public StepProcessingTest, public PluginFolder {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    ASSERT_TRUE(folders_ok());
    define_tool("FLAT 10, 30 LENGTH 50");
    g_pitch_settings.move_pitch = 0.5;
    install_simulation_worker_calls(&kRealKinematics);
  }
  void TearDown() override {
    select_reader_plugin(-1);
    unload_plugins();
    install_simulation_worker_calls(nullptr);
    g_file_names.nc_program.clear();
    StepProcessingTest::TearDown();
  }

  // Runs `name` (written with `text`) to its end on a fresh box and returns
  // the removed volume; -1 when the run did not end cleanly.
  double removed_volume_of_run(const std::string& name, const std::string& text) {
    make_box(0, 0, -10, 100, 100, 0, 0.5);
    g_file_names.nc_program = write(name, text);
    if (start_cutting_run(kRunModeCutAndShowResult) != 1) return -1;
    for (int ticks = 0; ticks < 6000 && run_monitor_wait_and_tick(100) == kRunMonitorRunning; ticks++) {
    }
    if (run_is_active() || g_run_monitor_state.last_alarm_code != 0) return -1;
    return kBoxVolume - z_material_volume();
  }

  // The material of the Z dexels, each standing for a pitch x pitch prism.
  double z_material_volume() {
    const WorkModel& work = g_work_models[0];
    const double pitch = work.grid_x[1] - work.grid_x[0];
    double volume = 0.0;
    for (uint64_t i = 0; i < work.grid_x.size(); i++) {
      for (uint64_t j = 0; j < work.grid_y.size(); j++) {
        const std::vector<double> values = z_dexel(work.grid_x[i], work.grid_y[j]);
        for (size_t k = 0; k + 1 < values.size(); k += 2) volume += (values[k + 1] - values[k]) * pitch * pitch;
      }
    }
    return volume;
  }
};

TEST_F(ReaderRunTest, ReaderPathRecordsCutTheWorkTheNcProgramCuts) {
  const double from_program = removed_volume_of_run("main.nc", kProgram);
  ASSERT_GT(from_program, 2000.0);  // about 100 mm of a 10 mm wide, 3 mm deep slot

  install("tp_reader", "zmread");
  ASSERT_EQ(load(), 1);
  ASSERT_EQ(select_reader_plugin_for_file("/any/part.TAP"), 0);
  const double from_reader = removed_volume_of_run("part.tap", kRecords);
  EXPECT_NEAR(from_reader, from_program, 1e-9 * from_program);
}

TEST_F(ReaderRunTest, PathIjkReaderRecordsCountAsPlane17WithToolCentreControlOn) {
  NcInterpreterHooks hooks{};
  fill_standard_nc_hooks(&hooks);
  install_nc_interpreter_hooks(&hooks);
  g_tool_solid_mesh.gauge_length = 80.0;
  install("tp_reader_ijk", "zmread");
  ASSERT_EQ(load(), 1);
  ASSERT_EQ(select_reader_plugin_for_file("/w/a.ijk"), 0);
  g_file_names.nc_program = write("a.ijk",
                                  "P 0 1 10 0 -1 0 0 1 5 5 5 19 200\n"
                                  "P 0 1 20 0 -1 0 0 1 5 5 5 19 200\n"
                                  "P 0 1 30 0 -1 0 0 1 5 5 5 19 200\n");
  reset_interpreter_state();
  ASSERT_EQ(open_plugin_nc_source(), 1);
  for (int line = 1; line <= 3; line++) {
    next_nc_motion();
    EXPECT_EQ(g_nc_run_status.line_counter.load(), line);  // line number 0: the system counts
    EXPECT_EQ(g_nc_move.end[0], 10.0 * line);
  }
  EXPECT_EQ(g_nc_move.feed, 200.0);
  EXPECT_EQ(g_nc_modal_state.plane_code, 17);  // the record's plane 19 is not read
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 2);
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
  EXPECT_EQ(g_nc_modal_state.length, 80.0);
  close_nc_program_source();
}

TEST_F(ReaderRunTest, TheReaderToolBecomesTheTemporaryToolAndArborNeedsToolLength) {
  install("tp_reader_notoollen", "zmread");
  install("tp_reader", "zmread1");
  ASSERT_EQ(load(), 2);
  // T kind D r0..r5 E F side0 side1 shape0 shape1 length shift pen name
  const std::string tool = "T 7 20 2 1.5 0 0 0 0 0 0 0 0 3 8 30 -0.0123 2 TSLOT\nA 1 0 1 30 40 0\n";
  for (int32_t slot : {0, 1}) {
    SCOPED_TRACE(slot);
    clear_calls();
    ASSERT_EQ(select_reader_plugin(slot), slot);
    g_file_names.nc_program = write("t.nc", tool);
    reset_interpreter_state();
    ASSERT_EQ(open_plugin_nc_source(), 1);
    close_nc_program_source();
    const std::string name = slot == 0 ? "zmread.so" : "zmread1.so";
    EXPECT_EQ(count_calls(name + " TOOL"), 1);
    EXPECT_EQ(count_calls(name + " ARBOR"), slot == 0 ? 0 : 1);  // no TOOLLEN: no ARBOR
    EXPECT_EQ(g_tool_table.current_pot.load(), 0);
    EXPECT_EQ(g_current_tool.shape.code, kShapeTSlot);
    EXPECT_EQ(g_current_tool.shape.second_corner_radius, 1.5f);
    EXPECT_EQ(g_current_tool.shape.thickness, 3.0f);
    EXPECT_EQ(g_current_tool.shape.neck_diameter, 8.0f);
    EXPECT_EQ(g_tool_table.shapes[0].name, "TSLOT");
  }
}

}  // namespace
