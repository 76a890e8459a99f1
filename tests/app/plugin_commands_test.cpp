// The commands with loaded test plug-ins: the reader choice by suffix (a
// command-line name a reader lists is taken without a file), a work-loader
// plug-in's file leaving the work alone, and a save mode of a saver slot
// calling its parameter entry.
#include <string>

#include "app/command_table.h"
#include "app/plugin_commands.h"
#include "app/shell_records_reset.h"
#include "host/reader_plugin.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "plugin_test_support.h"
#include "shell_test_support.h"
#include "work_model/work_model.h"

namespace {

class PluginCommands : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    reset_every_shell_record();
    install("tp_reader", "zmread");
    install("tp_load", "zmload");
    install("tp_save", "zmsave");
    ASSERT_GT(load(), 0);
  }
  void TearDown() override {
    reset_work_command_state();
    reset_every_shell_record();
    reset_shell_records();
    PluginTest::TearDown();
  }
};

TEST_F(PluginCommands, TheReaderIsChosenByItsSuffixList) {
  EXPECT_EQ(choose_nc_reader_for_file("part.tap"), 0);
  EXPECT_EQ(g_plugin_tables.active_reader, 0);
  EXPECT_EQ(choose_nc_reader_for_file("part.doc"), -1);
  EXPECT_EQ(g_plugin_tables.active_reader, kNoActiveReader);
  g_file_names.nc_program = work / "nowhere.TAP";
  g_startup_request.nc_given = 1;
  ASSERT_EQ(dispatch_command(32771, 0), kCommandHandled);
  EXPECT_EQ(g_nc_selection_state.load(), 1);
  EXPECT_EQ(g_plugin_tables.active_reader, 0);
}

TEST_F(PluginCommands, ALoaderPluginsFileBuildsNoModel) {
  EXPECT_EQ(work_loader_slot_for_file("a.WK"), 0);
  g_file_names.work_file = work / "part.wk";
  g_preset_file_request = 1;
  ASSERT_EQ(dispatch_command(32784, 0), kCommandHandled);
  EXPECT_EQ(g_work_models[0].nx, 0);
  EXPECT_EQ(g_preset_file_request.load(), 0);
}

TEST_F(PluginCommands, SaveModeFiveCallsTheFirstSaversParameterEntry) {
  clear_calls();
  SaveParameterRecord record;
  EXPECT_EQ(hand_save_record_to_saver_plugin(0, &record), 1);
  EXPECT_EQ(record.words[0], 7);
  EXPECT_EQ(hand_save_record_to_saver_plugin(1, &record), 0);  // no second saver
  ASSERT_EQ(dispatch_command(32786, 5), kCommandHandled);
  int parameters = 0;
  for (const std::string& line : calls()) parameters += line.find("PARAMETER") != std::string::npos;
  EXPECT_EQ(parameters, 2);
}

}  // namespace
