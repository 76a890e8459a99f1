// The definition-file commands (tool table 32781, controller 32782, machine
// 32783) with their reading orders and refreshes, and the settings dialogs
// with what follows their OK. Owns the installed reader record.
#include "app/definition_file_commands.h"

#include <string>

#include "app/app_settings.h"
#include "app/command_handlers.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/floating_panels.h"
#include "app/settings_dialog_seam.h"
#include "app/sound_effect_files.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "host/display_settings.h"
#include "host/messages.h"
#include "host/panel_sounds.h"
#include "host/panel_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "app/plugin_commands.h"
#include "host/shell_records.h"
#include "host/tool_display_panel.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_meshes.h"
#include "machine/machine_position_update.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_definition.h"
#include "view/work_display_requests.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

namespace {

// Loads definition files and runs settings dialogs, then refreshes what depends on them.
// load_definition_file_command settles the file name, by dialog or from a preset, and
// read_definition_files calls the readers through g_readers in an order that depends on the
// command. The dialog commands act on the result of the dialog: some redraws follow a cancel too,
// the rest only an OK. Names, pitch and preset request are globals shared with the rest of the
// program.
const DefinitionFileReaders kRealReaders = {read_tool_table, read_controller_definition, read_machine_definition,
                                            build_tool_solid_model};
const DefinitionFileReaders* g_readers = &kRealReaders;

// `name` is a pointer to member, so one command function can read and replace whichever file name
// belongs to the id.
struct DefinitionFileKind {
  int32_t id;
  int32_t dialog_kind;
  std::string FileNames::*name;
};

const DefinitionFileKind kDefinitionFiles[] = {
    {32781, kOpenToolTable, &FileNames::tool_table},
    {32782, kOpenController, &FileNames::controller_definition},
    {32783, kOpenMachine, &FileNames::machine_definition},
};

// The tool list is marked only while the tool is shown; `heads` adds the other lists whatever the
// tool display is.
void mark_head_and_tool_lists(bool heads) {
  if (heads)
    for (int list : {19, 18, 11, 12, 13, 14, 15, 16, 17}) mark_scene_display_list(list);
  if (g_display_switches.tool != kShownOff) mark_scene_display_list(kToolDisplayList);
}

}  // namespace

void repaint_tool_panel() {
  if (!g_window_startup_settings.tool_panel) return;
  // The request is recorded before the repaint is asked for, so the panel finds it when it draws.
  g_tool_display_panel.repaint_request = kToolPanelRepaintWanted;
  request_tool_panel_repaint();
}

const DefinitionFileReaders& definition_file_readers() { return *g_readers; }

// Each branch ends its reading with the tool table, after any controller and machine definitions.
// Any id other than 32781 and 32782 takes the machine branch, so callers must pass one of the
// three.
void read_definition_files(int32_t id) {
  const DefinitionFileReaders& r = *g_readers;
  if (id == 32781) {
    r.read_tool_table();
    update_machine_position();
    mark_head_and_tool_lists(true);
  } else if (id == 32782) {
    r.read_controller_definition();
    update_status_bar_parts();
    r.read_machine_definition(0);
    r.read_tool_table();
  } else {
    r.read_controller_definition();
    r.read_machine_definition(1);
    r.build_tool_solid_model();
    r.read_tool_table();
    mark_head_and_tool_lists(false);
  }
}

namespace {

// The settings dialogs: command, template.
struct SettingsDialog {
  int32_t id;
  int32_t template_id;
};

// 32841 and 32842 share template 234; the dialog also receives the command id, which tells them
// apart. No template may be 0, since that means "not found" below.
const SettingsDialog kSettingsDialogs[] = {
    {104, 103},   {122, 127},   {128, 137},   {208, 207},   {32779, 218}, {32812, 162}, {32819, 217}, {32841, 234},
    {32842, 234}, {32852, 236}, {32884, 263}, {32894, 272}, {32900, 279}, {32907, 284}, {32912, 287},
};

void redraw_work_view() {
  request_work_display(g_work_models[0].current_level);
  set_busy_cursor();
  repaint_view_area();
  set_mouse_cursor(kCursorArrow);
  play_wave_sound("workset.wav", 0);
}

}  // namespace

void install_definition_file_readers(const DefinitionFileReaders* readers) {
  // Only the pointer is kept, so an installed record must live until it is replaced; null brings
  // back the real readers.
  g_readers = readers == nullptr ? &kRealReaders : readers;
}

int load_definition_file_command(int32_t id, int64_t) {
  if (command_run_active()) return kCommandRefused;
  const DefinitionFileKind* kind = nullptr;
  for (const DefinitionFileKind& k : kDefinitionFiles)
    if (k.id == id) kind = &k;
  if (kind == nullptr) return kCommandRefused;
  std::string& name = g_file_names.*(kind->name);
  // 0 asks the user for a file, 1 reads the name already stored, and any other value ends the
  // command without reading.
  int32_t preset = g_preset_file_request;
  if (preset == 0) {
    // The dialog works on a copy, so a cancel leaves the stored name as it was.
    std::string path = name;
    if (choose_file_to_open(kind->dialog_kind, &path) != 1) {
      repaint_view_area();
      return kCommandHandled;
    }
    name = path;
  } else if (preset != 1) {
    g_preset_file_request = 0;
    return kCommandHandled;
  }
  read_definition_files(id);
  if (id == 32783 && sync_plugin_is_loaded()) draw_axis_value_cells(1);
  // A preset serves one command; back at 0, the next one opens the dialog again.
  g_preset_file_request = 0;
  refresh_window_title();
  play_wave_sound(id == 32781 ? "toolchg.wav" : "workset.wav", 0);
  repaint_tool_panel();
  repaint_view_area();
  return kCommandHandled;
}

int settings_dialog_command(int32_t id, int64_t) {
  int32_t template_id = 0;
  for (const SettingsDialog& d : kSettingsDialogs)
    if (d.id == id) template_id = d.template_id;
  if (template_id == 0) return kCommandRefused;
  // Of the dialogs handled here only the movie settings are refused during a run.
  if (id == 32907 && command_run_active()) return kCommandRefused;
  int32_t ok = run_settings_dialog(id, template_id) == 1;
  // Redrawn after a cancel as well, as are the axis labels below.
  if (id == 32841 || id == 32842) draw_axis_value_cells(1);
  if (id == 32884) {
    if (ok) {
      update_machine_position();
      repaint_view_area();
    }
    draw_axis_labels();
  }
  // Everything after this line follows an OK only.
  if (!ok) return kCommandHandled;
  if (id == 32779 || id == 32819 || id == 32900) {
    redraw_work_view();
    if (g_define_settings.sound != 0) play_sound_file("workset.wav");
  }
  if (id == 32894) refresh_window_title();
  if (id == 32912) {
    set_busy_cursor();
    load_machine_part_models();
    set_mouse_cursor(kCursorArrow);
  }
  return kCommandHandled;
}

int pitch_dialog_command(int32_t, int64_t) {
  if (run_work_dialog(139) != 1) return kCommandHandled;
  PitchSettings& p = g_pitch_settings;
  // nx above 0 means a work exists. It keeps its pitch, and the new value waits in
  // work_pitch_setting until the work is defined again.
  if (g_work_models[0].nx > 0) {
    if (p.work_pitch_setting != p.work_pitch)
      show_message(ui_text("被切削材の精度は、再定義時に反映されます。", "Work pitch is reflected, When redefining work."),
                   "ZELMORVEGA");
    return kCommandHandled;
  }
  p.work_pitch = p.work_pitch_setting;
  // The cell area must follow the pitch: 0.5 gives 0.25. The current tool's geometry is then
  // selected for the new pitch.
  p.cell_area = p.work_pitch * p.work_pitch;
  select_tool_geometry(g_tool_table.current_pot, p.work_pitch);
  return kCommandHandled;
}

int control_point_dialog_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (run_work_dialog(155) == 1) {
    set_mouse_cursor(kCursorArrow);
    repaint_view_area();
  }
  // The labels are drawn again whether the dialog ended with OK or not; the view is repainted only
  // after OK.
  draw_axis_labels();
  return kCommandHandled;
}
