// The work commands' records (see work_command_records.h).
#include "app/work_command_records.h"

WorkEditSettings g_work_edit_settings;
WorkCommandNames g_work_command_names;

void reset_work_command_records() {
  g_work_edit_settings = WorkEditSettings();
  g_work_command_names = WorkCommandNames();
}
