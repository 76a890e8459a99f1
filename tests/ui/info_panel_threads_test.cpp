// The information panel during a run: a worker thread moves the positions,
// publishes NC lines and draws through the host's panel services while this
// thread, the user-interface thread, paints from the snapshot. Under
// ThreadSanitizer (tools/test.sh runs this program in build/tsan) any access
// of both threads to one value without order is reported.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/panel_services.h"
#include "info_panel_fixture.h"

namespace {

TEST_F(InfoPanelTest, WorkerPublishesWhileThePanelPaints) {
  const InfoPanelCells& c = g_info_panel_cells;
  g_simulation_run_state.run_mode = kRunModeRealCut;
  std::atomic<bool> done{false};
  constexpr int kSteps = 2000;
  std::thread worker([&] {
    for (int step = 1; step <= kSteps; ++step) {
      const double program[5] = {step * 1.0, step * 2.0, step * 3.0, 0, 0};
      set_program_position(program);
      set_machine_position(program);
      g_nc_modal_state.plane_code = step % 2 == 0 ? 17 : 18;  // the worker's own records
      g_nc_move_finished.end[0] = step;
      std::string line = "G01 X" + std::to_string(step) + ".";
      publish_nc_cell_line(step, line.c_str(), static_cast<int32_t>(line.size()));
      begin_panel_drawing(nullptr);
      draw_nc_status_cell();
      draw_axis_labels();
      draw_axis_value_cells(step % 10 == 0 ? 1 : 0);
      draw_work_extent_cells();
      draw_picked_point_cells();
      end_panel_drawing(nullptr);
    }
    done = true;
  });
  int paints = 0;
  double last_x = 0.0;
  while (!done.load() || paints == 0) {
    std::vector<PanelCell> cells = painted();
    paints++;
    // The shown X only grows: each paint sees one whole capture.
    std::string x = text_at(cells, c.axis_value[0]);
    double shown = std::stod(x.substr(2));
    EXPECT_GE(shown, last_x);
    last_x = shown;
  }
  worker.join();
  std::vector<PanelCell> cells = painted();
  EXPECT_EQ(text_at(cells, c.axis_value[0]), "\t\t 2000.000");
  EXPECT_EQ(text_at(cells, c.nc_text), "G01 X2000.");
  EXPECT_GT(paints, 0);
}

}  // namespace
