// The shell's own settings records and their reset. This file owns every
// global it defines; the defaults are the member initialisers.
#include "app/app_settings.h"

#include <new>

DmeDataShellSettings g_dme_data_shell_settings;
WindowStartupSettings g_window_startup_settings;
WorkPlacementSettings g_work_placement_settings;
SpecialToolWidths g_special_tool_widths;
ShellOptions g_shell_options;

int reset_app_settings_to_defaults() {
  g_dme_data_shell_settings = DmeDataShellSettings{};
  g_window_startup_settings = WindowStartupSettings{};
  g_work_placement_settings = WorkPlacementSettings{};
  g_special_tool_widths = SpecialToolWidths{};
  try {
    g_shell_options = ShellOptions{};
  } catch (const std::bad_alloc&) {
    g_shell_options.progress_name.clear();
    g_shell_options.history_level_flags.clear();
    return -1;
  }
  return 1;
}
