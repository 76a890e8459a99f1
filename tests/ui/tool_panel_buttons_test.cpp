// The Change button of the tool display panel: refused with a temporary tool
// shown or during a run (no dialog is shown), and a cancelled dialog keeps
// the tool table.
#include <gtest/gtest.h>

#include <string>

#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/tool_plugin_flags.h"
#include "ui/file_dialogs.h"
#include "ui/tool_panel_buttons.h"

namespace {

int32_t g_dialogs_shown = 0;

int32_t counting_back_end(const FileDialogRequest&, FileDialogAnswer*) {
  g_dialogs_shown++;
  return 0;
}

class ToolPanelButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_dialogs_shown = 0;
    install_file_dialog_back_end(counting_back_end);
  }
  void TearDown() override {
    install_file_dialog_back_end(nullptr);
    g_temporary_tool_flag.store(0);
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    g_file_names.tool_table = saved_;
  }
  std::string saved_ = g_file_names.tool_table;
};

TEST_F(ToolPanelButtonsTest, ChangeIsRefusedWithATemporaryToolOrARun) {
  g_temporary_tool_flag.store(1);
  EXPECT_EQ(tool_panel_change_button(nullptr), 0);
  EXPECT_EQ(tool_panel_editor_button(), 0);
  g_temporary_tool_flag.store(0);
  g_simulation_run_state.run_mode.store(kRunModeRealCut);
  EXPECT_EQ(tool_panel_change_button(nullptr), 0);
  EXPECT_EQ(g_dialogs_shown, 0);
  g_simulation_run_state.run_mode.store(kRunModeIdle);
  EXPECT_EQ(tool_panel_change_button(nullptr), 0);  // the dialog was cancelled
  EXPECT_EQ(g_dialogs_shown, 1);
  EXPECT_EQ(g_file_names.tool_table, saved_);
}

}  // namespace
