// The structure checks in whole runs through the headless run monitor: a
// flat tool milling along X into a vice, with the TOOL-VICE check off, set to
// stop and set to pause. Off: the run goes to the end; stop: it ends at the
// first step whose cutting part reaches the vice, with that pair's alarm;
// pause: it holds before the next block after each hit and, resumed, goes to
// the end.
#include <gtest/gtest.h>

#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "simulation/run_monitor.h"
#include "simulation/step_processing_fixture.h"
#include "machine/part_mesh_test_support.h"

namespace {

class CheckModesRunTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_tool("FLAT 10, 30 LENGTH 50");
    make_box(0, 0, -10, 100, 100, 0, 0.5);
    g_pitch_settings.move_pitch = 0.5;
    // The vice's face at X 100: the cutting part (radius 5) reaches it with
    // the tool at X 95.
    const double lo[3] = {100, 40, -10}, hi[3] = {120, 60, 20};
    PartMesh vice;
    vice.triangles = part_mesh_test::box_faces(lo, hi);
    for (int axis = 0; axis < 3; axis++) vice.box_min[axis] = lo[axis], vice.box_max[axis] = hi[axis];
    ASSERT_EQ(prepare_part_mesh(&vice), 1);
    g_machine_part_models.vice_meshes[0] = vice;
  }
  void TearDown() override {
    reset_machine_part_models();
    StepProcessingTest::TearDown();
  }

  // Runs `program` to its end, resuming every stop; returns the stops shown.
  int run_resuming(const std::string& program) {
    g_file_names.nc_program = write("main.nc", program);
    EXPECT_EQ(start_cutting_run(kRunModeCutAndShowResult), 1);
    int stops = 0;
    for (int ticks = 0; ticks < 6000; ticks++) {
      if (run_monitor_wait_and_tick(100) != kRunMonitorRunning) return stops;
      if (g_simulation_run_state.waiting_at_stop.load()) {
        stops++;
        resume_cutting();
      }
    }
    ADD_FAILURE() << "the run did not end";
    request_run_abort();
    while (run_monitor_wait_and_tick(100) == kRunMonitorRunning) {
    }
    return stops;
  }
};

TEST_F(CheckModesRunTest, OffStopAndPauseDecideHowTheRunGoesOn) {
  const std::string program = "G00 X80. Y50. Z5.\nG01 Z-2. F100.\nX97.\nX80.\nG00 Z5.\nM30\n";
  struct Case {
    int32_t mode;
    int stops;
    int32_t alarm;
    double edge_top;  // the material left at the box's edge X 100, Y 50
  };
  // The edge dexel is cut only by a tool beyond X 95 (at X 95 it lies exactly
  // at the tool radius). A pause holds after each block that touched the
  // vice: the move to X 97 and the move back from it.
  const Case cases[] = {
      {kCheckOff, 0, 0, -2.0},
      {kStructurePairCheckStop, 0, kToolVsVice, 0.0},
      {kStructurePairCheckPause, 2, 0, -2.0},
  };
  for (const Case& c : cases) {
    make_box(0, 0, -10, 100, 100, 0, 0.5);
    g_check_modes.structure_pairs[kToolVsVice] = c.mode;
    update_stop_on_interference_flag();
    EXPECT_EQ(run_resuming(program), c.stops) << c.mode;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, c.alarm) << c.mode;
    EXPECT_EQ(z_dexel(100, 50), (std::vector<double>{-10.0, c.edge_top})) << c.mode;
  }
}

}  // namespace
