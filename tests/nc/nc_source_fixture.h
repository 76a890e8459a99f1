// The fixture of the NC program source tests: a unique temporary folder for
// the programs, the interpreter's records reset before and after each test,
// and fake editor and progress services that log every call. Owned by the
// test that uses it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/editor_link.h"
#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_subprogram_calls.h"
#include "platform/temp_folder.h"

// The calls the fakes saw, one text per call, e.g. "move 3", "jump 5 0",
// "progress 7", "sub-begin memory", "sub-begin /tmp/x/O12", "sub-add 4",
// "sub-end".
inline std::vector<std::string> g_service_log;

inline void log_call(const std::string& text) { g_service_log.push_back(text); }

inline const EditorServices kLoggingEditor = {
    [](int32_t, int32_t line) { log_call("move " + std::to_string(line)); },
    [](int32_t, int32_t line, int32_t flags) { log_call("jump " + std::to_string(line) + " " + std::to_string(flags)); },
};

inline const ProgressServices kLoggingProgress = {
    nullptr,
    [](int64_t n) { log_call("progress " + std::to_string(n)); },
    nullptr,
    nullptr,
    [](const char* path) { log_call(std::string("sub-begin ") + (path ? path : "memory")); },
    [](int64_t n) { log_call("sub-add " + std::to_string(n)); },
    nullptr,
    []() { log_call("sub-end"); },
    nullptr,
};

class NcSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    reset_records();
    install_editor_services(&kLoggingEditor);
    install_progress_services(&kLoggingProgress);
  }

  void TearDown() override {
    close_nc_program_source();
    reset_records();
    install_editor_services(nullptr);
    install_progress_services(nullptr);
  }

  static void reset_records() {
    install_reader_plugin(kBuiltInNcReading, nullptr);
    close_nc_program_source();
    restore_controller_settings_defaults();
    free_nc_text_replacements();
    free_nc_memory_programs();
    begin_progress(kNcProgressBytes, 1, nullptr, 1.0, nullptr, nullptr);  // the reader counts bytes
    clear_nc_run_status();
    reset_nc_records();
    g_simulation_run_state.run_mode = kRunModeIdle;
    g_simulation_run_state.block_held = 0;
    g_editor_link.linked = 0;
    g_editor_link.follows_jumps = 0;
    g_file_names.nc_program.clear();
    g_service_log.clear();
  }

  // Writes the main program and makes it the NC program.
  void use_program(const std::string& bytes, const std::string& name = "main.nc") {
    g_file_names.nc_program = folder.write(name, bytes);
  }

  // Opens the main program; fails the test when it cannot.
  void open_main() { ASSERT_EQ(open_nc_main_source(), 1); }

  // The next delivered line, or "<none>" when read_nc_line returns 0.
  static std::string next_line() { return read_nc_line() == 1 ? std::string(g_nc_run_status.line) : "<none>"; }

  // Every line up to the end of the main source.
  static std::vector<std::string> all_lines() {
    std::vector<std::string> lines;
    while (read_nc_line() == 1) lines.push_back(g_nc_run_status.line);
    return lines;
  }

  static void start_linked_run() {
    g_simulation_run_state.run_mode = kRunModeRealCut;
    g_editor_link.linked = 1;
    g_editor_link.follows_jumps = 1;
  }

  TempFolder folder;
};
