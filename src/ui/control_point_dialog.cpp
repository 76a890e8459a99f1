// The control point dialog's logic: the working frame follows the panel's
// coordinate display, the radios convert the typed axes by the program
// origin, OK places the tool and reports what the placement hit.
#include "ui/control_point_dialog.h"

#include "app/colour_table_apply.h"
#include "app/manual_tool_placement.h"
#include "app/view_area_services.h"
#include "host/info_panel_modes.h"
#include "host/run_shell_services.h"
#include "host/settings_values.h"
#include "host/sound_effects.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/interference_report.h"

namespace {

// Holds five axis values in position_ together with in_machine_, the flag that says which frame
// they are in; the two must change together. Axis a uses the label kFirstLabel + a and the field
// kFirstField + a. Between events the typed text in the fields is the current value, so both a
// frame change and OK read the fields again before using position_.
constexpr int32_t kFirstLabel = 1189;
constexpr int32_t kFirstField = 156;
constexpr int32_t kWorkRadio = 1399;
constexpr int32_t kMachineRadio = 1400;
constexpr const char* kFieldFormat = "%9.3f";
constexpr const char* kCutAlarmSound = "pokin.wav";

void play_alarm_sounds() {
  if (g_define_settings.sound == 0) return;
  play_system_sound(kAlarmSoundName);
  play_sound_effect(kCutAlarmSound);
}

}  // namespace

void ControlPointDialogLogic::build_template(DialogModel* model) {
  model->template_id = kControlPointDialogTemplate;
  model->caption = "制御点座標値の設定";
  for (int a = 0; a < kAxisCount; a++) {
    add_dialog_control(model, kFirstLabel + a, kControlStatic, "");
    add_dialog_control(model, kFirstField + a, kControlEdit, "");
  }
  // Both radios are in group 1, which lets check_radio_button clear one when it checks the other.
  add_dialog_control(model, kWorkRadio, kControlRadio, "ワーク座標系", 1);
  add_dialog_control(model, kMachineRadio, kControlRadio, "機械座標系", 1);
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> ControlPointDialogLogic::english_texts() const {
  return {{kWorkRadio, "Workpiece Coordinate"}, {kMachineRadio, "Machine Coordinate"}};
}

void ControlPointDialogLogic::show_position(DialogModel* model) {
  for (int a = 0; a < kAxisCount; a++) write_field_number(model, kFirstField + a, kFieldFormat, position_[a]);
  check_radio_button(model, in_machine_ ? kMachineRadio : kWorkRadio);
}

void ControlPointDialogLogic::load(DialogModel* model) {
  const int32_t mode = g_info_panel_modes.coordinate_display_mode.load();
  // Both machine displays of the panel select the machine frame; any other mode selects the
  // program frame.
  in_machine_ = mode == kPanelShowsMachineControlPoint || mode == kPanelShowsMachineToolTip ? 1 : 0;
  if (in_machine_) get_machine_position(position_);
  else get_program_position(position_);
  const ControllerSettings& c = g_controller_settings;
  // Three linear letters, then two rotary ones, in the same order as position_.
  const char letters[kAxisCount] = {c.axis_letters[0], c.axis_letters[1], c.axis_letters[2], c.rotary_letters[0],
                                    c.rotary_letters[1]};
  for (int a = 0; a < kAxisCount; a++) {
    const char label[4] = {letters[a], ' ', ':', 0};
    set_control_text(model, kFirstLabel + a, label);
  }
  show_position(model);
}

void ControlPointDialogLogic::clicked(DialogModel* model, int32_t id) {
  const int32_t to_machine = id == kMachineRadio ? 1 : id == kWorkRadio ? 0 : -1;
  // A click on the frame already in use must not convert, or the origin would be added or
  // subtracted a second time.
  if (to_machine < 0 || to_machine == in_machine_) {
    check_radio_button(model, in_machine_ ? kMachineRadio : kWorkRadio);
    return;
  }
  // Machine equals program plus origin. With an origin of 100, a program value of 25 becomes 125,
  // and switching back gives 25.
  const double sign = to_machine ? 1.0 : -1.0;
  for (int a = 0; a < kAxisCount; a++)
    position_[a] = read_field_number(model, kFirstField + a) + sign * g_program_origin.axes[a];
  in_machine_ = to_machine;
  show_position(model);
}

int32_t ControlPointDialogLogic::accept(DialogModel* model) {
  for (int a = 0; a < kAxisCount; a++) position_[a] = read_field_number(model, kFirstField + a);
  if (in_machine_) {
    set_machine_position(position_);
    double program[kAxisCount];
    // The typed values are in the machine frame here, so the origin is taken off to get the
    // program position.
    for (int a = 0; a < kAxisCount; a++) program[a] = position_[a] - g_program_origin.axes[a];
    set_program_position(program);
  } else {
    set_program_position(position_);
  }
  // The placement takes no arguments, so the position must be stored before this call.
  const int placed = place_tool_by_hand();
  if (placed == kPlacementOverStroke) {
    repaint_view_area();
    play_alarm_sounds();
    show_alarm(0, g_file_names.nc_program.c_str(), kAlarmOverStroke);
    return 0;
  }
  if (placed == kPlacementAlarm) {
    // Marked before the repaint, so that the repaint already knows the work display is out of
    // date.
    mark_work_display_for_rebuild();
    repaint_view_area();
    play_alarm_sounds();
    show_first_alarm();
  }
  return 1;
}
