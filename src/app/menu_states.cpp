// Check marks and greyed states of the main menu (see menu_states.h).
#include "app/menu_states.h"

#include "app/app_settings.h"
#include "app/menu_model.h"
#include "app/nccom_plugin_link.h"
#include "app/shell_view.h"
#include "host/display_settings.h"
#include "host/settings_values.h"
#include "nc/config/controller_settings.h"

namespace {

// Brings the check marks and greyed states of g_main_menu into line with the current settings and
// with whether a run is going on. The marks are recomputed from the settings each time, so
// refresh_menu_checks is to be called after a setting changes. Greying instead follows the
// caller's argument, where 1 greys and 0 enables. Each public function ends by announcing the
// change once, after all its edits.
void check(int32_t id, bool on) { set_menu_item_checked(&g_main_menu, id, on ? 1 : 0); }

void grey_run_groups(int32_t greyed) {
  MenuModel* m = &g_main_menu;
  for (int p = 0; p <= 2; ++p) set_menu_position_greyed(m, kMenuNcData, p, greyed);
  // Guards the direct indexing of popups below; the position setter checks its own indexes.
  if (m->popups.size() == kMenuPopupCount) {
    int work_count = static_cast<int>(m->popups[kMenuWork].items.size());
    // Position 5 is the separator in the built-in work menu.
    for (int p = 0; p < work_count; ++p)
      if (p != 5) set_menu_position_greyed(m, kMenuWork, p, greyed);
    int settings_count = static_cast<int>(m->popups[kMenuSettingsFiles].items.size());
    for (int p = 0; p < settings_count; ++p) set_menu_position_greyed(m, kMenuSettingsFiles, p, greyed);
  }
  // In the built-in layout these are the three cutting commands and the two path displays; the
  // entries between them stay usable during a run.
  for (int p : {0, 1, 2, 6, 7}) set_menu_position_greyed(m, kMenuMachining, p, greyed);
  set_menu_position_greyed(m, kMenuDisplay, 5, greyed);
  set_menu_item_greyed(m, 32907, greyed);
  notify_menu_changed();
}

}  // namespace

void refresh_menu_checks() {
  check(32800, g_display_switches.construction_points != 0);
  check(32777, g_display_switches.tool_path != 0);
  check(32778, g_display_switches.tool_path_without_rotary != 0);
  int32_t tcp = g_controller_settings.tool_centre_control;
  // The ids follow the setting's values, so exactly one of the three is checked for values 0 to 2
  // and none for any other value.
  for (int i = 0; i < 3; ++i) check(32897 + i, tcp == i);
  int32_t stop = g_controller_settings.stop_mode;
  // Ids follow the value, not the menu order: stop mode 0 checks 32853, which is shown last, and
  // mode 1 checks 32854.
  for (int i = 0; i < 5; ++i) check(32853 + i, stop == i);
  check(32902, g_define_settings.real_rotation != 0);
  check(32908, g_define_settings.real_rapid != 0);
  // This id is not in the built-in layout; while no such item exists, the call changes nothing.
  check(32931, nccom_plugin_loaded() && !nccom_plugin_enabled());
  check(213, g_window_startup_settings.command_bar != 0);
  check(32816, g_window_startup_settings.tool_panel != 0);
  check(32828, g_display_switches.basic_axis != 0);
  check(32901, g_view_setting_values.perspective != 0);
  check(32794, g_define_settings.sound != 0);
  notify_menu_changed();
}

void enable_work_menu_items(int32_t greyed) {
  for (int32_t id : {32905, 32786, 32826, 32827, 32788, 32906, 32789, 32790, 32820, 32851})
    set_menu_item_greyed(&g_main_menu, id, greyed);
  // Without a basic model file name this item keeps the state it had, whatever the argument.
  if (!g_file_names.basic_model.empty()) set_menu_item_greyed(&g_main_menu, 32893, greyed);
  notify_menu_changed();
}

void disable_menus_during_run() { grey_run_groups(1); }

void enable_run_menus() { grey_run_groups(0); }
