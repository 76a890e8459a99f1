// The paint permission of the tool display panel during a run.
#include <gtest/gtest.h>

#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/ui_language.h"
#include "ui/tool_panel_paint.h"

namespace {

class ToolPanelPaintTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    g_tool_display_panel.repaint_request.store(kToolPanelRepaintNone);
    g_ui_language.store(kUiLanguageJapanese);
  }
};

TEST_F(ToolPanelPaintTest, DuringARunOnlyTheRunsRepaintPaints) {
  EXPECT_EQ(tool_panel_paint_allowed(), 1);  // idle
  g_simulation_run_state.run_mode.store(kRunModeRealCut);
  EXPECT_EQ(tool_panel_paint_allowed(), 0);  // an exposure: held back, the worker is to send one
  EXPECT_EQ(g_tool_display_panel.repaint_request.load(), kToolPanelRepaintWanted);
  g_tool_display_panel.repaint_request.store(kToolPanelRepaintSent);
  EXPECT_EQ(tool_panel_paint_allowed(), 1);
  EXPECT_EQ(g_tool_display_panel.repaint_request.load(), kToolPanelRepaintNone);
}

}  // namespace
