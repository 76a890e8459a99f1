// The recording job services of the start-up job and macro tests: every
// command, key, window command, wait, sleep and end of the program becomes
// one line of `g_job_calls`, nothing runs; a test may hook a command id to
// act as the real command would (set a failure flag, leave a stop pending).
// The fixture installs them over the shell-logic fixture and removes them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/batch_log.h"
#include "app/command_outcome.h"
#include "app/command_table.h"
#include "app/job_services.h"
#include "app/main_window_keys.h"
#include "app/startup_job.h"
#include "host/batch_run_state.h"
#include "host/check_modes.h"
#include "host/ui_language.h"
#include "nc/nc_run_status.h"
#include "shell_test_support.h"
#include "simulation/run_monitor.h"

inline std::vector<std::string> g_job_calls;
inline std::map<int32_t, std::function<void(int64_t)>> g_job_hooks;

inline const JobServices kRecordingJob = {
    [](int32_t id, int64_t parameter) {
      g_job_calls.push_back("cmd " + std::to_string(id) + " " + std::to_string(parameter));
      auto hook = g_job_hooks.find(id);
      if (hook != g_job_hooks.end()) hook->second(parameter);
      return kCommandHandled;
    },
    [](int32_t key) { g_job_calls.push_back("main key " + std::to_string(key)); },
    [](int32_t key) { g_job_calls.push_back("view key " + std::to_string(key)); },
    [](int32_t command) { g_job_calls.push_back("window " + std::to_string(command)); },
    [] { g_job_calls.push_back("end"); },
    [] { g_job_calls.push_back("wait"); },
    [](int32_t ms) { g_job_calls.push_back("sleep " + std::to_string(ms)); },
    nullptr,
    nullptr,  // EXEC starts the program
};

class JobTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    clear_job_records();
    install_job_services(&kRecordingJob);
  }
  void TearDown() override {
    install_job_services(nullptr);
    clear_job_records();
    ShellLogicTest::TearDown();
  }
  static void clear_job_records() {
    g_job_calls.clear();
    g_job_hooks.clear();
    clear_command_outcome();
    reset_batch_run_state();
    reset_startup_job();
    reset_main_window_keys();
    close_batch_log();
    g_nc_run_status.nc_error = 0;
    g_run_monitor_state.last_alarm_code = 0;
    g_run_monitor_state.last_run_aborted = 0;
    g_run_monitor_state.last_run_missing_nc = 0;
    g_check_modes = CheckModes{};
    update_stop_on_interference_flag();
    set_main_window_minimised(0);  // as with a window on the screen
    g_ui_language = kUiLanguageEnglish;
  }
  using Calls = std::vector<std::string>;
};
