// The fixture of the shell-logic tests: besides the settings records, the
// menu model, the published texts, the shell's records and the interpreter,
// machine and run records that the caption and status bar read, at their
// defaults before and after each test.
#pragma once

#include <cstring>

#include "app/menu_model.h"
#include "app/progress_display.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "app_test_support.h"
#include "host/batch_run_state.h"
#include "host/logged_alarm_kinds.h"
#include "host/shell_records.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "simulation/run_records.h"

inline void reset_every_shell_logic_record() {
  reset_every_shell_record();
  reset_shell_records();
  reset_shell_view_texts();
  reset_progress_display();
  reset_machine_definition();
  reset_controller_settings();
  reset_nc_records();
  reset_offset_memories();
  reset_simulation_run_state();
  g_radius_offset_alarm_flag = 0;
  g_logged_alarm_kinds.stop_kind = kStopKindNone;
  set_stop_kind_label("");
  g_batch_run_state.running = 0;
  g_batch_run_state.stop_pending = kBatchGoesOn;
  g_macro_status.finished = 0;
  g_view_display_flags.fixed_table = 0;
  g_view_display_flags.fixed_rotary_table = 0;
  build_main_menu(&g_main_menu);
}

class ShellLogicTest : public ShellRecordsTest {
 protected:
  void SetUp() override {
    ShellRecordsTest::SetUp();
    reset_every_shell_logic_record();
  }
  void TearDown() override {
    reset_every_shell_logic_record();
    ShellRecordsTest::TearDown();
  }
  static void set_machine_name(const char* name) {
    std::strncpy(g_machine_definition.machine_name, name, kMachineNameSize - 1);
  }
};
