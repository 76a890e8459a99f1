// The command table, its handlers and the dispatcher (see command_table.h).
#include "app/command_table.h"

#include <cstdio>
#include <string>

#include "app/app_settings.h"
#include "app/command_handlers.h"
#include "app/cursors.h"
#include "app/floating_panels.h"
#include "app/menu_states.h"
#include "app/run_control.h"
#include "app/shell_view.h"
#include "app/sound_effect_files.h"
#include "app/window_texts.h"
#include "host/display_settings.h"
#include "host/model_operation_busy.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "nc/config/controller_settings.h"
#include "view/tool_path_display.h"
#include "view/view_mouse.h"
#include "view/view_window_services.h"

namespace {

// Maps a command id to the function that carries it out. dispatch_command finds the id's entry in
// kTable, refuses it when it replaces the model while a model operation runs, and otherwise calls
// its handler with the id, so one handler can serve several commands. An entry without a handler
// goes to report_not_there, which keeps the id in g_last_unavailable. The small handlers here
// change a setting or mode first and then refresh the menu checks, status bar or cursor that show
// it.
int32_t g_last_unavailable = 0;

// Any mode other than idle counts as a run.
bool run_active() { return g_simulation_run_state.run_mode != kRunModeIdle; }

// Every non-zero value becomes 0, so the result is always 0 or 1.
void flip(int32_t* value) { *value = *value ? 0 : 1; }

int exit_program(int32_t, int64_t) {
  // Only asks the window to close; the command itself counts as handled at once.
  request_main_window_close();
  return kCommandHandled;
}

// Each case picks the switch that belongs to the id, and the refreshes after the switch statement
// are shared. The refused cases return before them, with nothing changed.
int toggle_setting(int32_t id, int64_t) {
  switch (id) {
    case 32902: flip(&g_define_settings.real_rotation); break;
    case 32908: flip(&g_define_settings.real_rapid); break;
    case 32828: flip(&g_display_switches.basic_axis); break;
    case 32901: flip(&g_view_setting_values.perspective); break;
    case 213: flip(&g_window_startup_settings.command_bar); break;
    case 32816: flip(&g_window_startup_settings.tool_panel); break;
    case 32794:
      flip(&g_define_settings.sound);
      // Tests the value after the flip: sound just switched on loads the effects, sound just
      // switched off stops what is playing.
      if (g_define_settings.sound) load_sound_effects();
      else stop_wave_sounds();
      break;
    case 32800:
      // The construction points are the one switch here that cannot be changed during a run.
      if (run_active()) return kCommandRefused;
      flip(&g_display_switches.construction_points);
      break;
    // Reached only if the table sends an id here that has no case above; a new toggle needs both.
    default: return kCommandRefused;
  }
  // Only the command bar and the tool panel are floating panels, so the other switches skip this
  // step.
  if (id == 213 || id == 32816) floating_panels_changed();
  refresh_menu_checks();
  update_status_bar_parts();
  return kCommandHandled;
}

int set_stop_mode(int32_t id, int64_t) {
  // The ids 32853 to 32857 give the modes 0 to 4, for instance 32855 gives 2. The table entry must
  // keep exactly this range.
  g_controller_settings.stop_mode = id - 32853;
  refresh_menu_checks();
  return kCommandHandled;
}

// The simulation plug-ins' items 32901 + i: i = 1 is the real rotation
// switch (its own id), i = 2 does nothing.
int plugin_item(int32_t, int64_t) { return kCommandHandled; }

int set_mouse_mode(int32_t id, int64_t) {
  // 248 and 249 give modes 8 and 9, 250 to 256 give 1 to 7 (253 gives 4), 257 gives 11 and 261
  // gives 14. These are the ids the table sends here, so 0 is not stored through the dispatcher.
  int32_t mode = 0;
  if (id == 248) mode = 8;
  else if (id == 249) mode = 9;
  else if (id >= 250 && id <= 256) mode = id - 249;
  else if (id == 257) mode = 11;
  else if (id == 261) mode = 14;
  // Stored before set_busy_cursor, which reads the mode to choose the cursor while the view spins.
  g_cursor_state.mouse_mode = mode;
  view_mouse_mode_command(id, 0);
  set_busy_cursor();
  // Covers ids 248 to 256; modes 11 and 14 leave the cells as they are.
  if (id <= 256) draw_picked_point_cells();
  return kCommandHandled;
}

// 32777 (with rotary interpolation) and 32778 (chords); bit 0 of the
// parameter says Shift was held.
int switch_tool_path(int32_t id, int64_t parameter) {
  int32_t variant = id == 32778 ? kToolPathChord : kToolPathInterpolated;
  // The wait cursor stands while the display is switched; set_busy_cursor below replaces it with
  // the one the mouse state calls for.
  set_mouse_cursor(kCursorWait);
  switch_tool_path_display(variant, static_cast<int32_t>(parameter & 1));
  request_view_repaint();
  set_busy_cursor();
  refresh_menu_checks();
  return kCommandHandled;
}

// Columns: first id, last id, name for messages, handler, and whether the command is refused
// during a model operation. The rows are not sorted by id, and their ranges must not overlap,
// because the first match is taken. A null handler marks a command that is only reported.
const CommandEntry kTable[] = {
    {32771, 32771, "select the NC program", select_nc_program_command, 1},
    {32772, 32772, "select the NC program and define the optimum work", select_nc_program_command, 1},
    {32773, 32773, "NC check and verify report", verify_report_command, 0},
    {32813, 32813, "open the NC program in the editor", open_editor_command, 0},
    {105, 105, "exit", exit_program, 0},
    {32784, 32784, "load a work file", load_work_command, 1},
    {32787, 32787, "define a box work by two corners", define_two_point_work_command, 1},
    {32911, 32911, "define a box work from the work origin", define_origin_work_command, 1},
    {32896, 32896, "define a cylinder work", define_cylinder_work_command, 1},
    {32905, 32905, "delete, ignore or enable the work", work_enable_command, 1},
    {32786, 32786, "save the work", save_work_command, 0},
    {32826, 32826, "rotate the work", rotate_work_command, 1},
    {32827, 32827, "move the work", move_work_command, 1},
    {32788, 32788, "offset the work", offset_work_command, 1},
    {32906, 32906, "cut the work by a box", cut_work_by_box_command, 1},
    {32789, 32789, "paint the whole work", paint_work_command, 1},
    {32790, 32790, "strip the paint", paint_work_command, 1},
    {32820, 32820, "peel pen colours", peel_pens_command, 1},
    {32851, 32851, "load the basic model", load_basic_model_command, 1},
    {32893, 32893, "paint the difference", difference_paint_command, 1},
    {32904, 32904, "load a vice model", load_vice_model_command, 1},
    {32774, 32776, "cut (real, skip, with result)", cut_command, 1},
    {32902, 32902, "switch REAL ROTATION", toggle_setting, 0},
    {32908, 32908, "switch REAL RAPID", toggle_setting, 0},
    {32777, 32778, "tool path display", switch_tool_path, 0},
    {32852, 32852, "optional block skip settings", settings_dialog_command, 0},
    {32853, 32857, "stop mode", set_stop_mode, 0},
    {32894, 32894, "cutting interference check settings", settings_dialog_command, 0},
    {32912, 32912, "machine structure interference settings", settings_dialog_command, 0},
    {32897, 32899, "tool centre point control mode", tool_centre_control_command, 0},
    {154, 154, "set the control point", control_point_dialog_command, 0},
    {32841, 32842, "tool radius and length offsets", settings_dialog_command, 0},
    {32884, 32884, "work coordinate systems", settings_dialog_command, 0},
    {32907, 32907, "movie settings", settings_dialog_command, 0},
    {32781, 32783, "load a definition file", load_definition_file_command, 1},
    {213, 213, "show or hide the command menu bar", toggle_setting, 0},
    {32816, 32816, "show or hide the tool display panel", toggle_setting, 0},
    {32800, 32800, "switch CONSTRUCTION POINT", toggle_setting, 0},
    {32828, 32828, "switch BASIC AXIS", toggle_setting, 0},
    {32779, 32779, "colour settings", settings_dialog_command, 0},
    {32900, 32900, "display on, off, semi-transparent", settings_dialog_command, 0},
    {32901, 32901, "switch PERSPECTIVE", toggle_setting, 0},
    {138, 138, "pitch settings", pitch_dialog_command, 0},
    {208, 208, "initial condition settings", settings_dialog_command, 0},
    {801, 801, "help", open_help_command, 0},
    {32821, 32821, "home page", open_help_command, 0},
    {104, 104, "version and environment information", settings_dialog_command, 0},
    {32794, 32794, "switch SOUND", toggle_setting, 0},
    {122, 122, "window resize behaviour", settings_dialog_command, 0},
    {128, 128, "tool parameters", settings_dialog_command, 0},
    {32812, 32812, "expand rate", settings_dialog_command, 0},
    {32819, 32819, "discolouration regions", settings_dialog_command, 0},
    {32872, 32872, "step MESH MODE", display_toggle_command, 0},
    {32879, 32879, "switch OPTIMIZE DRAWING", display_toggle_command, 0},
    {32883, 32883, "tool display cycle", nullptr, 0},
    {32889, 32889, "save the view as PNG", save_image_command, 0},
    {32931, 32931, "NC-communication tool data", nccom_data_command, 0},
    {248, 257, "mouse mode", set_mouse_mode, 0},
    {261, 261, "mouse mode 14", set_mouse_mode, 0},
    {32903, 32903, "third simulation plug-in item", plugin_item, 0},
    {32951, 32953, "work-modifier plug-in items", plugin_item, 0},
};

const CommandEntry* find_entry(int32_t id) {
  // A linear search over inclusive ranges: 32775 matches the row 32774 to 32776. The pointer
  // returned stays valid because the table is static.
  for (const CommandEntry& e : kTable)
    if (id >= e.first_id && id <= e.last_id) return &e;
  return nullptr;
}

int report_not_there(const CommandEntry& e, int32_t id) {
  // Overwritten by each report and not reset by commands that succeed.
  g_last_unavailable = id;
  std::string text = std::string(ui_text("未実装のコマンドです: ", "Not available yet: ")) + e.name;
  // The same text goes to stderr and to the first status bar part; the entry's name is not
  // translated.
  std::fprintf(stderr, "command %d: %s\n", id, text.c_str());
  set_status_part(0, text);
  return kCommandNotThereYet;
}

}  // namespace

const CommandEntry* command_table(int* count) {
  *count = static_cast<int>(sizeof kTable / sizeof kTable[0]);
  return kTable;
}

int dispatch_command(int32_t id, int64_t parameter) {
  const CommandEntry* e = find_entry(id);
  // Tested first, since the checks below read the entry.
  if (e == nullptr) return kCommandDefault;
  // Comes before the handler is called, so entries marked 1 need no such check of their own.
  // Entries marked 0 pass even during a model operation.
  if (e->replaces_model && model_operation_in_progress()) return kCommandRefused;
  if (e->handler == nullptr) return report_not_there(*e, id);
  // The handler gets the id itself, not its place in the range, and its result is returned
  // unchanged.
  return e->handler(id, parameter);
}

int32_t last_unavailable_command() { return g_last_unavailable; }
