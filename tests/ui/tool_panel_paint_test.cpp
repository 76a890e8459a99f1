// The paint permission of the tool display panel during a run, and the
// type names of the tools.
#include <gtest/gtest.h>

#include <string>

#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/ui_language.h"
#include "ui/tool_panel_paint.h"
#include "ui/tool_parameter_texts.h"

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

TEST_F(ToolPanelPaintTest, TypeNames) {
  g_ui_language.store(kUiLanguageEnglish);
  struct Case {
    int defined, code;
    float D, E;
    const char* expected;
  };
  const Case cases[] = {{0, kShapeBall, 10, 0, "No Tool"},       {1, kShapeBall, 10, 0, "Ball End mill"},
                        {1, kShapeOval, 10, 6, "Oval-R Mill"},   {1, kShapeOval, 10, 5, "Oval Mill"},
                        {1, kShapeTSlot, 10, 0, "T-Throw"},      {1, 42, 10, 0, "Other Tool"},
                        {1, kShapeStlMesh, 0, 0, "Import Tool"}};
  for (const Case& c : cases) {
    ToolShape s;
    s.defined = c.defined, s.code = c.code, s.diameter = c.D, s.flat_radius = c.E;
    std::string name;
    format_tool_type_name(s, &name);
    EXPECT_EQ(name, c.expected);
  }
  ToolShape named;
  named.defined = 1, named.named = 1, named.name = "MY TOOL";
  std::string name;
  format_tool_type_name(named, &name);
  EXPECT_EQ(name, "MY TOOL");
}

}  // namespace
