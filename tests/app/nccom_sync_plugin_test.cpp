// The NC-communication plug-in defining tools from NC lines and from the
// whole file, and the sync plug-in's GETNAME, GET and PUT, with the test
// plug-ins loaded from a temporary plug-in folder.
#include "app/nccom_plugin_link.h"
#include "app/plugin_startup.h"
#include "app/plugin_test_support.h"
#include "app/sync_plugin_link.h"
#include "host/machine_reader_services.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_standard_hooks.h"
#include "simulation/step_processing_fixture.h"

namespace {

// Runs NC programs whose comment lines, such as (ZD=8 ZK=1 ZS=2), are read by a loaded test
// plug-in, and checks the tool that ends up in the tool table and the current tool. A second
// fixture exchanges offset tables with the sync plug-in. Both judge the plug-in side by the calls
// it logged and the program side by the global records. Because those records outlive a test, each
// fixture resets what it touches before and after.
class NcComPluginTest : public StepProcessingTest, public PluginFolder {
 protected:
  // The flat tool of diameter 6 and length 50 differs from what the plug-in defines later, so a
  // change shows. No menu is passed, hence 0 items added.
  void SetUp() override {
    StepProcessingTest::SetUp();
    ASSERT_TRUE(folders_ok());
    define_tool("FLAT 6, 30 LENGTH 50");
    fill_standard_nc_hooks(&hooks_);
    install_nc_interpreter_hooks(&hooks_);
    install("tp_nccom", "zmnccom");
    ASSERT_EQ(load(), 1);
    ASSERT_EQ(init_plugins_and_add_menu_items(nullptr, kUiLanguageEnglish), 0);
    g_nccom_changed_tool_flag = 0;
    g_temporary_tool_flag = 0;
  }
  void TearDown() override {
    unload_plugins();
    g_nccom_changed_tool_flag = 0;
    g_temporary_tool_flag = 0;
    StepProcessingTest::TearDown();
  }
  // Handed over by address, so it lives as long as the fixture and not just for SetUp.
  NcInterpreterHooks hooks_{};
};

// ZS=2 on the first line ends the calls for this pass, so the later line with diameter 12 is never
// offered and the ball of diameter 8 stays.
TEST_F(NcComPluginTest, StatusTwoAppliesTheLineAndStopsTheCallsUntilTheNextPass) {
  const std::string program = "(ZD=8 ZK=1 ZS=2)\nG01 X10. F100.\n(ZD=12 ZK=2 ZS=1)\nX20.\nM30\n";
  run(program);
  EXPECT_EQ(count_calls("zmnccom.so TOOL"), 1);
  EXPECT_EQ(g_tool_table.current_pot.load(), 0);
  EXPECT_EQ(g_tool_table.shapes[0].code, kShapeBall);
  EXPECT_EQ(g_tool_table.shapes[0].corner_radius, 4.0f);  // derived from D 8
  EXPECT_EQ(g_current_tool.shape.diameter, 8.0f);
  EXPECT_EQ(g_tool_table.shapes[0].name, "nccom");
  EXPECT_EQ(g_nccom_changed_tool_flag.load(), 1);
  run(program);  // the reset of the next pass calls TOOL again
  EXPECT_EQ(count_calls("zmnccom.so TOOL"), 2);
}

// With ZS=1 both lines reach the plug-in, and the second replaces the ball of 8 by a flat tool of
// 12.
TEST_F(NcComPluginTest, StatusOneKeepsCallingAndTheLastToolWins) {
  run("(ZD=8 ZK=1 ZS=1)\nG01 X10. F100.\n(ZD=12 ZK=2 ZS=1)\nX20.\nM30\n");
  EXPECT_EQ(count_calls("zmnccom.so TOOL"), 2);
  EXPECT_EQ(g_current_tool.shape.code, kShapeFlat);
  EXPECT_EQ(g_current_tool.shape.diameter, 12.0f);
}

TEST_F(NcComPluginTest, TheToolBasePointIsAddedOnceToTheShiftThePluginGave) {
  g_define_settings.tool_base_point = kToolBasePointLengthTop;
  run("(ZD=8 ZK=2 ZS=1 ZL=55 ZS=1)\nG01 X10. F100.\n(ZL=55 ZS=1)\nX20.\nM30\n");
  EXPECT_EQ(g_tool_table.lengths[0].length, 55.0f);
  // The plug-in gave no shift (the marker counts as 0); not 110 after the
  // second length line.
  EXPECT_EQ(g_tool_table.shifts[0], 55.0f);
  EXPECT_EQ(g_current_tool.shift, 55.0f);
}

// The file pass asks for the shape and the length separately, once each, without a program run.
TEST_F(NcComPluginTest, WholeFileEntriesDefineTheToolAndTheEnableFlagStopsEverything) {
  g_file_names.nc_program = write("part.nc", "G00 X0\n(ZD=10 ZK=1 ZS=1)\n(ZL=70 ZS=1)\nM30\n");
  apply_nccom_plugin_to_file();
  EXPECT_EQ(count_calls("zmnccom.so TOOLF"), 1);
  EXPECT_EQ(count_calls("zmnccom.so TOOLLENF"), 1);
  EXPECT_EQ(g_current_tool.shape.diameter, 10.0f);
  EXPECT_EQ(g_current_tool.length.length, 70.0f);

  set_nccom_plugin_enabled(0);
  apply_nccom_plugin_to_file();
  run("(ZD=8 ZK=1 ZS=1)\nG01 X10. F100.\nM30\n");
  EXPECT_EQ(count_calls("zmnccom.so TOOLF"), 1);
  // Zero although TOOLF was logged: the two names are counted apart.
  EXPECT_EQ(count_calls("zmnccom.so TOOL"), 0);
  EXPECT_EQ(g_current_tool.shape.diameter, 10.0f);
}

class SyncPluginTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    reset_offset_memories();
  }
  void TearDown() override {
    reset_offset_memories();
    PluginTest::TearDown();
  }
};

TEST_F(SyncPluginTest, GetNameGetAndPutExchangeTheTables) {
  install("tp_sync", "zmsync");
  ASSERT_EQ(load(), 1);
  send_machine_name_to_sync_plugin("MILL-1");
  EXPECT_EQ(count_calls("zmsync.so GETNAME MILL-1"), 1);
  EXPECT_EQ(sync_plugin_cells_enabled(), 1);

  WorkOffsetTable& table = g_work_offset_table;
  table.entries[2][0] = 7.0;   // G55 X
  table.entries[3][0] = 0.1;   // G56 X: no float holds it
  // GET fills D 1, H 2 and the first work offset. Writing every value back through a float would
  // turn 0.1 into about 0.1000000015 and fail the exact comparison below.
  ASSERT_EQ(sync_plugin_get(), 1);
  EXPECT_EQ(g_tool_offset_memory.d[1], 2.5f);
  EXPECT_EQ(g_tool_offset_memory.h[2], 100.25f);
  EXPECT_EQ(table.entries[1][0], 10.0);
  EXPECT_EQ(table.entries[1][2], 30.0);
  EXPECT_EQ(table.entries[2][0], 7.0);
  EXPECT_EQ(table.entries[3][0], 0.1);  // unchanged values keep their double

  ASSERT_EQ(sync_plugin_put(), 1);
  // The 10 came in through GET and the 7 was set above, so PUT sends the merged table.
  EXPECT_EQ(count_calls("zmsync.so PUT 10.000 7.000"), 1);
}

TEST_F(SyncPluginTest, WithoutTheSyncPluginNothingIsExchanged) {
  EXPECT_EQ(load(), 0);
  send_machine_name_to_sync_plugin("MILL-1");
  EXPECT_EQ(sync_plugin_cells_enabled(), 0);
  EXPECT_EQ(sync_plugin_get(), 0);
  EXPECT_EQ(sync_plugin_put(), 0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
