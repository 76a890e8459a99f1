// The caption and status-bar parts 3 to 9 (see window_texts.h).
#include "app/window_texts.h"

#include <cstdio>

#include "app/menu_model.h"
#include "app/progress_display.h"
#include "app/shell_view.h"
#include "app/text_encoding.h"
#include "host/batch_run_state.h"
#include "host/check_modes.h"
#include "host/display_settings.h"
#include "host/logged_alarm_kinds.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "work_model/work_model.h"

ViewDisplayFlags g_view_display_flags;

namespace {
// Guards the label, since a std::string must not be read on one thread while another assigns it.
std::mutex g_stop_label_mutex;
std::string g_stop_label;
}  // namespace

void set_stop_kind_label(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_stop_label_mutex);
  g_stop_label = text;
}

std::string stop_kind_label_text() {
  std::lock_guard<std::mutex> lock(g_stop_label_mutex);
  // The returned copy is made while the lock is still held, so the caller's text cannot change
  // under it.
  return g_stop_label;
}

namespace {

// Takes English first, the reverse of ui_text, which takes Japanese first. Any language other than
// Japanese gets the English text.
std::string lang(const char* english, const char* japanese) {
  return g_ui_language != kUiLanguageJapanese ? english : japanese;
}

// `format` must hold exactly one int conversion; a result over 63 bytes is cut.
std::string number_text(const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Turns a check mode into its letter by position; a mode outside the list shows as S. With "NY"
// and a count of 2, mode 1 gives Y and mode 2 gives S.
char check_letter(int32_t mode, const char* letters, int32_t count) {
  return mode >= 0 && mode < count ? letters[mode] : 'S';
}

std::string work_system_text() {
  int32_t n = g_work_offset_table.index_in_use;
  if (n == 0) return lang("No Workpiece", "座標系なし");
  // A nonzero product code shows the bare index. Otherwise indexes 1 to 6 read as G54 to G59 (1 +
  // 3 gives the 4 of G54), and from 7 on they count as P1, P2 and so on.
  if (g_controller_settings.product_code != 0) return number_text(lang("Workpiece%d", "座標系%d").c_str(), n);
  if (n < 7) return number_text(lang("Workpiece(G5%d)", "座標系(G5%d)").c_str(), n + 3);
  return number_text(lang("Workpiece(P%d)", "座標系(P%d)").c_str(), n - 6);
}

// Several modes can be active at once but the part has room for one, so the order of the tests is
// the priority: tool centre point control, tilted plane, coordinate rotation, polar, then
// cylindrical interpolation. Moving a test changes which mode is shown.
std::string coordinate_mode_text() {
  const NcModalState& modal = g_nc_modal_state;
  bool siemens = g_controller_settings.siemens_dialect != 0;
  bool osp = g_controller_settings.osp_dialect != 0;
  if (modal.tcp_mode == 1) return siemens ? lang("TCL(AXIS-ROT)", "先端点制御(AXIS-ROT)") : lang("TCL TYPE1", "先端点制御タイプ1");
  if (modal.tcp_mode == 2) {
    if (!siemens) return lang("TCL TYPE2", "先端点制御タイプ2");
    const double* v = modal.siemens_orientation_vector;
    // A nonzero orientation vector takes precedence; the angle convention is looked at only when
    // all three components are 0.
    if (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0) return lang("TCL(VECTOR)", "先端点制御(VECTOR)");
    switch (modal.siemens_angle_convention) {
      case 1: return lang("TCL(RPY)", "先端点制御(RPY)");
      case 2: return lang("TCL(RPY2)", "先端点制御(RPY2)");
      default: return lang("TCL(EULER)", "先端点制御(EULER)");
    }
  }
  if (g_tilted_plane_state.frame_flag != 0) return lang("Work Plane", "傾斜面加工");
  if (g_coordinate_rotation_list.state != 0)
    return lang("Coordinate Rotation", osp ? "傾斜加工(G127)" : "3次元座標変換");
  if (modal.polar_interpolation != 0) return lang("Polar Coordinate", osp ? "座標変換(G137)" : "極座標補間");
  if (modal.cylindrical_interpolation != 0) {
    // The plane code may carry a sign, so both 18 and -18 count as the Z-C plane.
    bool zc = modal.plane_code == 18 || modal.plane_code == -18;
    if (g_ui_language != kUiLanguageJapanese) return zc ? "Cylindrical(Z-C)" : "Cylindrical(C-Z)";
    if (osp) return zc ? "側面創成加工(内面選択)" : "側面創成加工(外面選択)";
    return zc ? "円筒補間(ZC)" : "円筒補間(CZ)";
  }
  return lang("Normal", "通常加工モード");
}

// Builds three marks after the word: the linear table, the projection and the rotary side. A bar
// means the switch has no bearing on this machine, because no linear axis moves the table or the
// rotary axes are in the head. With a moving table held fixed, perspective on and a rotary table
// not held fixed, the text is "Disp[◎ ".
std::string display_marks_text() {
  const MachineDefinition& m = g_machine_definition;
  bool table_linear = m.table_moves_axis[0] || m.table_moves_axis[1] || m.table_moves_axis[2];
  std::string text = lang("Disp", "描画");
  text += !table_linear ? "|" : (g_view_display_flags.fixed_table ? "[" : " ");
  text += g_view_setting_values.perspective ? "◎" : "○";
  text += m.rotary_type == kRotaryHead ? "|" : (g_view_display_flags.fixed_rotary_table ? "]" : " ");
  return text;
}

}  // namespace

void status_bar_part_edges(int32_t width, int32_t edges[10]) {
  edges[0] = 140;
  edges[1] = 190;
  // For a width of 990 the 800 right of part 1 give steps of 100: part 2 ends at 290, part 8 at
  // 890, and part 9 takes the rest.
  for (int k = 2; k <= 8; ++k)
    edges[k] = 190 - static_cast<int32_t>(static_cast<double>(width - 190) * -(k - 1) * 0.125);
  edges[9] = -1;
}

std::string path_file_name(const std::string& path, int32_t with_extension) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is sought after the folder has been removed, so dots in folder names do not count.
  // Only the last extension goes: "a.b.nc" becomes "a.b".
  if (!with_extension) {
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
  }
  return name;
}

std::string path_drive_and_dir(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string build_window_title() {
  std::string t = text_to_utf8(g_machine_definition.machine_name);
  t += " - ";
  if (g_nc_selection_state > 0) t += text_to_utf8(path_file_name(g_file_names.nc_program, 1));
  else t += lang("Not Selected", "NCデータ未選択");
  if (!g_file_names.work_file.empty()) t += "/" + text_to_utf8(path_file_name(g_file_names.work_file, 1));
  t += "(" + text_to_utf8(path_file_name(g_file_names.tool_table, 0)) + "," +
       text_to_utf8(path_file_name(g_file_names.controller_definition, 0)) + "," +
       text_to_utf8(path_file_name(g_file_names.machine_definition, 0)) + ")";
  // Read once, so the branches below agree on one mode even if the run changes it meanwhile.
  int32_t mode = g_simulation_run_state.run_mode;
  if (mode != kRunModeIdle) {
    t += " - ";
    if (mode == kRunModeRealCut) t += lang("Cutting : Real:", "加工 : 実切削:") + std::to_string(g_simulation_run_state.steps_per_frame.load());
    else if (mode == kRunModeSkipCut) t += lang("Cutting : Skip:", "加工 : スキップ:") + std::to_string(g_simulation_run_state.blocks_per_frame.load());
    else t += lang("Cutting : Result", "加工 : 結果表示");
  } else {
    std::string suffix = progress_title_suffix();
    if (!suffix.empty()) t += " - " + suffix;
  }
  // The four letters stand in a fixed order, and each has its own letter list. Modes 1, 2, 0 and 5
  // give "YCNS", the last because 5 lies outside its list.
  t += lang("Check-", " 干渉チェック-");
  t += check_letter(g_check_modes.rapid, "NY", 2);
  t += check_letter(g_check_modes.arbor, "NOCY", 4);
  t += check_letter(g_check_modes.height, "NOY", 3);
  t += check_letter(g_check_modes.chip_width, "NOY", 3);
  return t;
}

void refresh_window_title() {
  if (main_window_minimised() && g_simulation_run_state.run_mode != kRunModeIdle) return;
  set_shell_caption(build_window_title());
}

void update_status_bar_parts() {
  const SimulationRunState& run = g_simulation_run_state;
  if (run.block_held) {
    std::string label;
    // The radius offset alarm hides the stop kind's label, and plain STOP remains for a hold with
    // neither.
    if (g_radius_offset_alarm_flag) label = "OFFSET ALARM";
    else if (g_logged_alarm_kinds.stop_kind != kStopKindNone) label = stop_kind_label_text();
    else label = lang("STOP", "停止");
    set_status_part(3, label);
    // The key hint is present in one blink phase and empty otherwise, so repeated calls make it
    // flash.
    set_status_part(4, run.blink_phase == 1 ? "G or ESC" : "");
  } else {
    // Parts 5 and 6 are filled again below; part 9 stays empty unless one of the macro states that
    // follow writes it.
    for (int part : {2, 3, 4, 5, 6, 9}) set_status_part(part, "");
  }
  if (g_batch_run_state.running) {
    set_status_part(9, lang("Runnning MAC:", "マクロ実行中:") + batch_macro_name());
  } else if (g_batch_run_state.stop_pending > 0 && !main_window_minimised()) {
    // A one-time notice: the flag is cleared once the text is set. While the window is minimised
    // the flag is kept, so the notice waits for the first update after the window is restored. The
    // completion notice below works the same way.
    set_status_part(9, lang("Break Macro:", "マクロ中断:") + batch_macro_name());
    g_batch_run_state.stop_pending = 0;
  } else if (g_batch_run_state.finished && !main_window_minimised()) {
    set_status_part(9, lang("Complete Macro", "マクロ正常終了"));
    g_batch_run_state.finished = 0;
  }
  std::string title = text_to_utf8(g_file_names.basic_model_title);
  set_status_part(7, lang("Basic:", "基準:") + (title.empty() ? std::string("NONE") : title));
  set_status_part(8, display_marks_text());
  set_status_part(5, work_system_text());
  set_status_part(6, coordinate_mode_text());
}

// Frees each model before a fresh WorkModel replaces it, so the record holds no trace of the
// released storage.
void clear_basic_model(int32_t notice) {
  free_work_model(&g_difference_basic_model);
  g_difference_basic_model = WorkModel();
  free_work_model(&g_basic_model);
  g_basic_model = WorkModel();
  g_scene_dirty_flags.lists[33] = 0;
  set_menu_item_greyed(&g_main_menu, 32893, 1);
  notify_menu_changed();
  // The notice uses the model's file name as its caption, so the names may be emptied only after
  // it. The status bar comes last, so that part 7 then reads NONE.
  if (notice)
    show_message(lang("When you use function of [Paint Difference]. Please respecify Basic Model.",
                      "差分塗り機能使用時は、基準形状を再指定して下さい。").c_str(),
                 g_file_names.basic_model.c_str());
  g_file_names.basic_model.clear();
  g_file_names.basic_model_title.clear();
  update_status_bar_parts();
}
