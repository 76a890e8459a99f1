// The fixture of the shell-logic tests: besides the settings records, the
// menu model, the published texts, the shell's records and the interpreter,
// machine and run records that the caption and status bar read, at their
// defaults before and after each test.
#pragma once

#include <cstring>

#include "app/definition_file_commands.h"
#include "app/dialog_services.h"
#include "app/display_commands.h"
#include "app/menu_model.h"
#include "app/new_work_steps.h"
#include "app/view_area_services.h"
#include "app/work_command_records.h"
#include "host/document_opener.h"
#include "host/messages.h"
#include "host/reader_plugin.h"
#include "nc/nc_run_status.h"
#include "simulation/check_run_figures.h"
#include "view/view_state.h"
#include "view/work_display_lists.h"
#include "work_model/work_model.h"
#include "app/progress_display.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "app_test_support.h"
#include "host/batch_run_state.h"
#include "host/logged_alarm_kinds.h"
#include "app/command_outcome.h"
#include "host/shell_records.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "simulation/run_records.h"

// Every work model empty, the work flags, the view, the work commands'
// records and their installed services at their defaults.
inline void reset_work_command_state() {
  for (WorkModel* model : {&g_work_models[0], &g_basic_model, &g_difference_basic_model, &g_offset_margin_model}) {
    free_work_model(model);
    *model = WorkModel();
  }
  g_work_exists_flag = 0;
  g_work_enable_state = kWorkEnabled;
  g_work_display_list_ids = WorkDisplayListIds();
  reset_view_state();
  reset_work_view_fit();
  reset_work_command_records();
  reset_display_command_state();
  reset_check_run_figures(0);
  clear_nc_run_status();
  clear_command_outcome();
  install_dialog_services(nullptr);
  install_view_area_services(nullptr);
  install_definition_file_readers(nullptr);
  install_message_services(nullptr);
  install_question_asker(nullptr);
  install_document_opener(nullptr);
  install_reader_plugin(kBuiltInNcReading, nullptr);
}

inline void reset_every_shell_logic_record() {
  reset_work_command_state();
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
  reset_batch_run_state();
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
