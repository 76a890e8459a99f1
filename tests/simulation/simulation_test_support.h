// Shared fixture of the simulation tests: puts every record the alarm
// evaluation and the catalogue read back to a known state, and records what
// the message box and run log services were asked to show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_flags.h"

// The recording functions append what they are given to two inline globals, messages as text and
// caption pairs in call order and run log pieces joined into one string. The fixture empties both
// globals and installs the recorders before each test, then takes the recorders out afterwards. A
// test built on it triggers alarm code and compares the globals with what it expects. Both are
// shared by every file that includes this header in one test program, so they hold the output of
// one test at a time.
struct ShownMessage {
  std::string text;
  std::string caption;
};

inline std::vector<ShownMessage> g_shown_messages;
inline std::string g_run_log_text;

inline void record_message(const char* text, const char* caption) { g_shown_messages.push_back({text, caption}); }
// Pieces are joined without a separator, so a test compares against everything written since
// SetUp, not against single calls.
inline void record_run_log(const char* text) { g_run_log_text += text; }

inline const MessageServices kRecordingMessageServices = {nullptr, &record_message};

class AlarmStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_alarm_flags();
    reset_check_modes_to_defaults();
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    g_define_settings = DefineSettings{};
    g_work_exists_flag.store(1);
    g_work_enable_state.store(kWorkEnabled);
    reset_nc_records();
    g_nc_move.motion_type = kMotionLinear;
    g_nc_move.feed = 100.0;
    g_nc_modal_state.spindle = 1;
    g_nc_modal_state.spindle_speed_value = 1000.0;
    clear_nc_run_status();
    g_step_cut_state.store(kStepCutAlarm);
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    g_ui_language.store(kUiLanguageEnglish);
    reset_run_watch_flags();
    g_shown_messages.clear();
    g_run_log_text.clear();
    install_message_services(&kRecordingMessageServices);
    install_run_log_writer(&record_run_log);
  }
  void TearDown() override {
    // Without this, output of later tests from other fixtures would still land in the recorders.
    // The language goes to Japanese, not to the English that SetUp chose.
    install_message_services(nullptr);
    install_run_log_writer(nullptr);
    g_ui_language.store(kUiLanguageJapanese);
    g_simulation_run_state.run_mode.store(kRunModeIdle);
    reset_run_watch_flags();
  }
};
