// The information panel tests' fixture: the panel installed with a counting
// repaint request, and every record it reads put back before and after.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "host/info_panel_modes.h"
#include "host/measure_display.h"
#include "host/nc_cell_display.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "ui/info_panel.h"
#include "ui/info_panel_cells.h"
#include "work_model/work_model.h"

inline std::atomic<int> g_panel_repaints{0};

inline void count_panel_repaint() { g_panel_repaints++; }

class InfoPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restore();
    lay_out_info_panel_cells();
    install_info_panel(count_panel_repaint);
  }
  void TearDown() override {
    uninstall_info_panel();
    restore();
  }
  static void restore() {
    reset_info_panel_snapshot();
    reset_info_panel_modes();
    restore_controller_settings_defaults();
    reset_nc_records();
    install_measure_display_reader(nullptr);
    g_ui_language.store(kUiLanguageJapanese);
    g_simulation_run_state.run_mode = kRunModeIdle;
    g_simulation_run_state.waiting_at_stop = 0;
    g_simulation_run_state.blink_phase = 0;
    g_nc_cell_display.state = kNcCellIdle;
    g_nc_cell_display.line_number = 0;
    g_nc_cell_display.picked_block = 0;
    publish_nc_cell_line(0, "", 0);
    g_nc_cell_display.state = kNcCellIdle;
    g_nc_input_stack.call_depth = 0;
    const double zero[5] = {};
    set_program_position(zero);
    set_machine_position(zero);
    set_tool_pose(zero, zero);
    free_work_model(&g_work_models[0]);
    g_work_models[0].nx = 0;  // the record is empty
    g_panel_repaints = 0;
  }

  // The panel's cells as painted now.
  static std::vector<PanelCell> painted() {
    std::vector<PanelCell> cells;
    paint_info_panel(&cells);
    return cells;
  }

  // The last cell painted at `rect` (later cells draw over earlier ones).
  static const PanelCell* cell_at(const std::vector<PanelCell>& cells, const PanelRect& rect) {
    const PanelCell* found = nullptr;
    for (const PanelCell& c : cells)
      if (c.rect == rect) found = &c;
    return found;
  }

  static std::string text_at(const std::vector<PanelCell>& cells, const PanelRect& rect) {
    const PanelCell* c = cell_at(cells, rect);
    return c != nullptr ? c->text : "<no cell>";
  }
};
