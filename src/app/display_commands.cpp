// The display commands: "MESH MODE" and "OPTIMIZE DRAWING", the tool centre
// point control modes, the NC-communication tool data switch, help and the
// home page, the editor command and SAVE_IMAGE. Owns the optimize-drawing
// switch (g_display_command_state).
#include "app/display_commands.h"

#include <cctype>
#include <string>
#include <vector>

#include "app/command_handlers.h"
#include "app/command_outcome.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/floating_panels.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/new_work_steps.h"
#include "app/nccom_plugin_link.h"
#include "app/shell_view.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "app/work_command_records.h"
#include "app/app_settings.h"
#include "host/display_settings.h"
#include "host/document_opener.h"
#include "host/messages.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "app/plugin_commands.h"
#include "host/shell_records.h"
#include "host/tool_display_panel.h"
#include "machine/machine_position_update.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "view/view_images.h"
#include "view/work_display_requests.h"
#include "work_files/work_file_records.h"
#include "work_model/work_model.h"

// Carries out the display commands: a handler changes its switch or setting first, then refreshes
// the menu checks, status bar, panel or view that shows it. The handlers tell their commands apart
// by id where several share one function, and report the result through the command return codes.
// SAVE_IMAGE works from a preset file name and records a failed write in the shared command
// outcome.
DisplayCommandState g_display_command_state;

namespace {

constexpr int32_t kMeshModeCount = 6;

// Names under four characters are refused first, because the subtraction for the tail would wrap
// around below zero.
bool ends_in_png(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".PNG";
}

// The blocks are marked before the request so that the display is rebuilt for the whole work, not
// just for blocks that cutting changed.
void redraw_whole_work() {
  mark_every_work_block_changed(&g_work_models[0]);
  request_work_display(g_work_models[0].current_level);
}

}  // namespace

std::string image_file_name(const std::string& base) { return ends_in_png(base) ? base : base + ".PNG"; }

int display_toggle_command(int32_t id, int64_t) {
  if (id == 32872) {
    // Steps through the modes 0 to 5 and wraps: from 5, (5 + 1) % 6 gives 0.
    g_display_switches.mesh_mode = (g_display_switches.mesh_mode + 1) % kMeshModeCount;
    // With nx at 0 there is nothing to redraw; the new mode is kept all the same.
    if (g_work_models[0].nx > 0) {
      redraw_whole_work();
      repaint_view_area();
    }
  } else if (id == 32879) {
    g_display_command_state.optimize_drawing = g_display_command_state.optimize_drawing ? 0 : 1;
    if (g_work_models[0].nx > 0) {
      set_busy_cursor();
      // Unlike the mesh mode, this switch requests the display without marking the blocks as
      // changed.
      request_work_display(g_work_models[0].current_level);
      repaint_view_area();
      set_mouse_cursor(kCursorArrow);
    }
  }
  refresh_menu_checks();
  return kCommandHandled;
}

int tool_centre_control_command(int32_t id, int64_t) {
  // The command ids are consecutive, so the distance from 32897 is the mode: 32897 gives 0, 32899
  // gives 2.
  int32_t mode = id - 32897;
  // The modal state and the controller setting must hold the same mode, and both are set before
  // the position is updated.
  g_nc_modal_state.tcp_mode = mode;
  g_controller_settings.tool_centre_control = mode;
  update_machine_position();
  update_status_bar_parts();
  refresh_menu_checks();
  repaint_view_area();
  return kCommandHandled;
}

int nccom_data_command(int32_t, int64_t) {
  // Refused during a run, since either direction of the switch replaces tool data.
  if (command_run_active()) return kCommandRefused;
  int32_t on = nccom_plugin_enabled() ? 0 : 1;
  set_nccom_plugin_enabled(on);
  if (on) {
    apply_nccom_tool_data_to_file();
  } else {
    // Switching off goes back to the data of the tool table file; the preset request is cleared
    // after that read, before the title is refreshed.
    read_tool_table();
    g_preset_file_request = 0;
    refresh_window_title();
  }
  if (g_window_startup_settings.tool_panel) {
    g_tool_display_panel.repaint_request = kToolPanelRepaintWanted;
    request_tool_panel_repaint();
  }
  refresh_menu_checks();
  return kCommandHandled;
}

int open_help_command(int32_t id, int64_t) {
  if (id == 801) {
    if (!g_file_names.help_path.empty()) open_document_in_shell(g_file_names.help_path.c_str());
  } else {
    open_document_in_shell(kHomePageAddress);
  }
  return kCommandHandled;
}

int open_editor_command(int32_t, int64_t) {
  // The built-in reading must be active and a program selected; otherwise the command does nothing
  // but still counts as handled.
  if (g_nc_selection_state > 0 && active_reader_plugin_index() == kBuiltInNcReading)
    open_nc_program_in_external_editor();
  return kCommandHandled;
}

int save_image_command(int32_t, int64_t) {
  if (g_preset_file_request != 1) return kCommandHandled;
  set_busy_cursor();
  std::vector<uint8_t> pixels;
  int32_t stride = 0, width = 0, height = 0;
  // The floating panels are hidden for the capture and brought back whether or not it succeeded.
  show_floating_panels(0);
  int32_t captured = capture_view_picture(&pixels, &stride, &width, &height);
  show_floating_panels(1);
  std::string name = image_file_name(g_work_command_names.image_base_name);
  // The name is stored back with its extension; a repeated save finds ".PNG" there and adds no
  // second one.
  g_work_command_names.image_base_name = name;
  // The tests run left to right, so a failed or empty capture never reaches the writer.
  if (captured != 1 || pixels.empty() || write_png_image(name.c_str(), pixels.data(), stride, width, height) != 1) {
    g_command_outcome.output_not_written = 1;
    show_message(name.c_str(), kSaveErrorCaption);
  }
  set_mouse_cursor(kCursorArrow);
  // The request is used up after a failed save too, so the next call does not repeat it by itself.
  g_preset_file_request = 0;
  return kCommandHandled;
}

void reset_display_command_state() { g_display_command_state = DisplayCommandState(); }
