// The definition-file watcher on the sample definition files: a tool table
// given an old time by touch is announced and read once; a removed machine
// definition is announced as changed (its reader then reports it), then as
// not found once, then no more; the watcher keeps still outside the start
// folder, while disarmed, during a run (and catches up after it) and for an
// activation with a preset file name; two changed files give two messages
// in the watcher's order with the reads of their commands.
#include "app/definition_file_watcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/definition_file_commands.h"
#include "app/settings_file.h"
#include "host/ui_language.h"
#include "machine/arbor_file.h"
#include "machine/machine_definition.h"
#include "machine/tool_table.h"
#include "nc/config/controller_definition.h"
#include "nc/config/controller_file_state.h"
#include "recording_definition_readers.h"
#include "simulation/run_monitor.h"
#include "work_commands_test_support.h"

namespace {

void forget_file_states() {
  reset_controller_file_state();
  g_machine_file_state = MachineFileState();
  g_arbor_file_state = ArborFileState();
  g_tool_table.file_state = kToolTableNotRead;
  g_tool_table.file_time = 0;
  reset_definition_file_watcher();
}

class DefinitionFileWatcher : public WorkCommandTest {
 protected:
  void SetUp() override {
    WorkCommandTest::SetUp();
    forget_file_states();
    const std::string data = app_test_source_folder() + "/../../data/";
    for (const char* name : {"sample.ttl", "sample.ctl", "sample.mtl"})
      std::filesystem::copy_file(data + name, folder_ / name);
    g_file_names.tool_table = "sample.ttl";
    g_file_names.controller_definition = "sample.ctl";
    g_file_names.machine_definition = "sample.mtl";
    g_file_names.start_folder = current_folder();
    g_ui_language.store(kUiLanguageEnglish);
    ASSERT_EQ(alloc_tool_table(), 1);
    ASSERT_EQ(read_controller_definition(), 1);
    ASSERT_EQ(read_machine_definition(1), 1);
    ASSERT_EQ(read_tool_table(), 1);
    g_main_window_layout.watcher_armed = 1;
    messages_.clear();
  }
  void TearDown() override {
    g_run_monitor_state.active = 0;
    forget_file_states();
    WorkCommandTest::TearDown();
  }
  static void touch_old(const char* name) {
    ASSERT_EQ(std::system((std::string("touch -m -d '2001-01-01 00:00' ") + name).c_str()), 0);
  }
  // The texts shown since the last call.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages_) texts.push_back(m.text);
    messages_.clear();
    return texts;
  }
  using Texts = std::vector<std::string>;
};

TEST_F(DefinitionFileWatcher, ATouchedToolTableIsAnnouncedAndReadOnce) {
  EXPECT_EQ(reload_changed_definition_files(), 0);
  touch_old("sample.ttl");
  int64_t old_time = 0;
  ASSERT_EQ(query_file_write_time("sample.ttl", &old_time), 1);
  EXPECT_NE(g_tool_table.file_time, old_time);

  EXPECT_EQ(reload_changed_definition_files(), 1);
  EXPECT_EQ(shown(), Texts{"Because the TTL-file has been update, it reads."});
  EXPECT_EQ(messages_.size(), 0u);
  EXPECT_EQ(g_tool_table.file_time, old_time);  // read again
  EXPECT_EQ(g_main_window_layout.watcher_armed, 1);
  EXPECT_EQ(reload_changed_definition_files(), 0);
  EXPECT_EQ(shown(), Texts{});
}

TEST_F(DefinitionFileWatcher, ARemovedMachineFileIsAnnouncedChangedThenMissingOnceThenNoMore) {
  std::filesystem::remove(folder_ / "sample.mtl");
  reload_changed_definition_files();
  Texts first = shown();
  ASSERT_GE(first.size(), 1u);  // the watcher's message; what follows is the reader's own
  EXPECT_EQ(first[0], "Because the MTL-file has been update, it reads.");
  EXPECT_EQ(g_machine_file_state.file_state, kMachineFileMissing);

  EXPECT_EQ(reload_changed_definition_files(), 1);
  EXPECT_EQ(shown(), Texts{"The MTL-file is not found."});
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(reload_changed_definition_files(), 0);
    EXPECT_EQ(shown(), Texts{});
  }
}

TEST_F(DefinitionFileWatcher, KeepsStillOutsideTheStartFolderWhileDisarmedAndForAPresetActivation) {
  touch_old("sample.ttl");
  std::filesystem::create_directory(folder_ / "elsewhere");
  std::filesystem::current_path(folder_ / "elsewhere");
  EXPECT_EQ(reload_changed_definition_files(), 0);
  std::filesystem::current_path(folder_.path());

  for (int32_t armed : {0, 2}) {
    g_main_window_layout.watcher_armed = armed;
    EXPECT_EQ(reload_changed_definition_files(), 0) << armed;
    EXPECT_EQ(g_main_window_layout.watcher_armed, armed);
  }
  g_main_window_layout.watcher_armed = 1;
  g_preset_file_request = 1;
  watch_definition_files_on(kWatchOnActivation);
  EXPECT_EQ(shown(), Texts{});
  watch_definition_files_on(kWatchOnPaint);  // a paint does not ask
  EXPECT_EQ(shown(), Texts{"Because the TTL-file has been update, it reads."});
  g_preset_file_request = 0;
}

TEST_F(DefinitionFileWatcher, AChangeDuringARunIsReadAfterTheRun) {
  touch_old("sample.ttl");
  g_run_monitor_state.active = 1;
  EXPECT_EQ(reload_changed_definition_files(), 0);
  EXPECT_EQ(shown(), Texts{});
  g_run_monitor_state.active = 0;
  reload_definition_files_after_run();
  EXPECT_EQ(shown(), Texts{"Because the TTL-file has been update, it reads."});
  reload_definition_files_after_run();  // nothing was deferred any more
  EXPECT_EQ(shown(), Texts{});
}

TEST_F(DefinitionFileWatcher, TwoChangedFilesGiveTwoMessagesInOrderWithTheirCommandsReads) {
  install_definition_file_readers(&kRecordingReaders);
  g_reads.clear();
  touch_old("sample.mtl");
  touch_old("sample.ttl");
  EXPECT_EQ(reload_changed_definition_files(), 2);
  EXPECT_EQ(shown(), (Texts{"Because the TTL-file has been update, it reads.",
                            "Because the MTL-file has been update, it reads."}));
  EXPECT_EQ(g_reads, "TCM1ST");  // the tool table's own read, then the machine's reads
}

TEST_F(DefinitionFileWatcher, AVeryLongStartFolderStillWatches) {
  std::string deep = folder_.path();
  while (deep.size() < 300) {
    deep += "/a_rather_long_folder_name";
    std::filesystem::create_directory(deep);
  }
  for (const char* name : {"sample.ttl", "sample.ctl", "sample.mtl"})
    std::filesystem::copy_file(folder_ / name, deep + "/" + name);
  std::filesystem::current_path(deep);
  g_file_names.start_folder = current_folder();
  ASSERT_EQ(read_controller_definition(), 1);
  ASSERT_EQ(read_machine_definition(1), 1);
  ASSERT_EQ(read_tool_table(), 1);
  touch_old("sample.ttl");
  EXPECT_EQ(reload_changed_definition_files(), 1);
  EXPECT_EQ(shown(), Texts{"Because the TTL-file has been update, it reads."});
  std::filesystem::current_path(folder_.path());
}

}  // namespace
