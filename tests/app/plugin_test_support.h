// The fixture of the plug-in tests: a temporary plug-in folder into which a
// test copies the built test plug-ins under the names it tests, a call log
// that the plug-ins write (ZELMOR_TEST_PLUGIN_LOG), and the plug-in tables,
// the run log writer and the menu model put back after each test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "app/plugin_loader.h"
#include "app/plugin_tables.h"
#include "host/run_log.h"
#include "platform/temp_folder.h"

inline std::string g_plugin_test_run_log;

// The built test plug-in `built` (e.g. "tp_reader").
inline std::string built_test_plugin(const std::string& built) {
  return std::string(ZELMOR_TEST_PLUGIN_DIR) + "/" + built + ".so";
}

// Copies test plug-in `built` into `folder` as `name`.so. A copy, not a
// link: the loader shares one library per file.
inline void copy_test_plugin(const std::string& built, const TempFolder& folder, const std::string& name) {
  std::filesystem::copy_file(built_test_plugin(built), folder / (name + ".so"),
                             std::filesystem::copy_options::overwrite_existing);
}

// A temporary plug-in folder and the call log the test plug-ins write; the
// plug-ins are unloaded when it is made and when it goes. Owned by the test.
class PluginFolder {
 public:
  PluginFolder() {
    unload_plugins();
    log_path = work / "calls.log";
    setenv("ZELMOR_TEST_PLUGIN_LOG", log_path.c_str(), 1);
  }
  ~PluginFolder() {
    unload_plugins();
    unsetenv("ZELMOR_TEST_PLUGIN_LOG");
  }
  PluginFolder(const PluginFolder&) = delete;
  PluginFolder& operator=(const PluginFolder&) = delete;

  bool folders_ok() const { return plugins.ok() && work.ok(); }

  void install(const std::string& built, const std::string& name) { copy_test_plugin(built, plugins, name); }

  int load() { return load_plugins(plugins.path()); }

  // The lines of the call log so far.
  std::vector<std::string> calls() const {
    std::istringstream text(TempFolder::read(log_path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // How often `line` stands in the call log.
  int count_calls(const std::string& line) const {
    int count = 0;
    for (const std::string& call : calls()) count += call == line;
    return count;
  }

  void clear_calls() const { std::filesystem::remove(log_path); }

  // 1 when the plug-in file `name`.so of the folder is the library of `slot`.
  bool slot_holds(const PluginSlot& slot, const std::string& name) const {
    void* handle = dlopen((plugins / (name + ".so")).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return handle == slot.library;
  }

  TempFolder plugins;
  TempFolder work;
  std::string log_path;
};

// The plug-in manager tests: a plug-in folder, the run log captured and the
// menu model rebuilt around each test.
class PluginTest : public ::testing::Test, public PluginFolder {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folders_ok());
    g_plugin_test_run_log.clear();
    install_run_log_writer([](const char* text) { g_plugin_test_run_log += text; });
    ASSERT_EQ(build_main_menu(&g_main_menu), 1);
  }

  void TearDown() override {
    unload_plugins();
    install_run_log_writer(nullptr);
    build_main_menu(&g_main_menu);
  }
};
