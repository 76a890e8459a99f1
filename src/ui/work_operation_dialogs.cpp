// The move, rotate, offset and work state dialogs' logic: each keeps its
// radio choices as working copies and reads its fields on OK.
#include "ui/work_operation_dialogs.h"

#include "app/app_settings.h"
#include "app/work_command_records.h"
#include "host/settings_values.h"
#include "ui/coordinate_choice.h"

namespace {

// Edits the parameters of four work operations without touching the work itself. In each dialog,
// load copies the stored radio choices into members and writes the numbers into the fields,
// clicked changes only those members and redraws the radios, and accept copies members and field
// contents back to the global settings. Cancelling therefore needs no undo, because nothing global
// changes before accept. Numbers have no member of their own: between load and accept they live
// only as text in the fields.
constexpr int32_t kMoveFields[3] = {1045, 1046, 1047};
constexpr int32_t kAxisRadios[3] = {1141, 1142, 1143};
constexpr int32_t kAngleField = 1148;
constexpr int32_t kOffsetField = 206;
// Indexed directly by the stored direction, which counts from 1. Entry 0 is a filler, so code that
// uses this table must first check for 1 to 3.
constexpr int32_t kDirectionRadios[4] = {0, 204, 205, 207};  // by direction 1 to 3
// The ids run against the states: state 0 is radio 1398 and state 2 is radio 1396. Go through this
// table rather than computing an id from a state.
constexpr int32_t kStateRadios[3] = {1398, 1397, 1396};      // by state 0 to 2
// Fields show three decimals and accept reads them back, so a stored 1.23456 appears as 1.235 and
// becomes 1.235 on OK even if the user typed nothing.
constexpr const char* kNumberFormat = "%8.3f";

}  // namespace

void MoveWorkDialogLogic::build_template(DialogModel* model) {
  model->template_id = kMoveWorkTemplate;
  model->caption = "移動";
  const char* labels[3] = {"Ｘ軸移動量", "Ｙ軸移動量", "Ｚ軸移動量"};
  for (int a = 0; a < 3; a++) {
    add_dialog_control(model, 1224 + a, kControlStatic, labels[a]);
    add_dialog_control(model, kMoveFields[a], kControlEdit, "");
  }
  add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
  add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> MoveWorkDialogLogic::english_texts() const {
  return {{1224, "X-Move"}, {1225, "Y-Move"}, {1226, "Z-Move"},
          {kMachineCoordinateRadio, "Machine Coordinate"}, {kWorkpieceCoordinateRadio, "Workpiece Coordinate"}};
}

// The coordinate choice comes from the input coordinate setting, which the XYZ cut dialog also
// loads and stores, so a choice confirmed in one appears in the other.
void MoveWorkDialogLogic::load(DialogModel* model) {
  coordinate_ = g_dme_data_settings.input_coordinate;
  for (int a = 0; a < 3; a++)
    write_field_number(model, kMoveFields[a], kNumberFormat, g_work_edit_settings.move_vector[a]);
  show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate_,
                         work_offset_frame_is_rotated());
}

// Ids other than the two radios leave the choice as it is. The pair is redrawn after any click,
// with the frame's rotation asked again, so that checks and greying match the current state.
void MoveWorkDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kMachineCoordinateRadio) coordinate_ = kCoordinateChoiceMachine;
  if (id == kWorkpieceCoordinateRadio) coordinate_ = kCoordinateChoiceWork;
  show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate_,
                         work_offset_frame_is_rotated());
}

// The move vector is stored as typed, together with the coordinate choice that says which frame it
// is meant in. The command needs both to read the amounts correctly.
int32_t MoveWorkDialogLogic::accept(DialogModel* model) {
  for (int a = 0; a < 3; a++) g_work_edit_settings.move_vector[a] = read_field_number(model, kMoveFields[a]);
  g_dme_data_settings.input_coordinate = coordinate_;
  return 1;
}

void RotateWorkDialogLogic::build_template(DialogModel* model) {
  model->template_id = kRotateWorkTemplate;
  model->caption = "回転";
  add_dialog_control(model, 1209, kControlGroup, "軸指定(&A)");
  const char* axes[3] = {"X軸", "Y軸", "Z軸"};
  // The axis radios carry 2 as their last argument and the coordinate radios below carry 1, which
  // keeps the two choices apart.
  for (int a = 0; a < 3; a++) add_dialog_control(model, kAxisRadios[a], kControlRadio, axes[a], 2);
  add_dialog_control(model, 1211, kControlStatic, "振り角(&D)：");
  add_dialog_control(model, kAngleField, kControlEdit, "");
  add_dialog_control(model, 1212, kControlStatic, "度");
  add_dialog_control(model, kMachineCoordinateRadioAlt, kControlRadio, "機械座標系", 1);
  add_dialog_control(model, kWorkpieceCoordinateRadioAlt, kControlRadio, "ワーク座標系", 1);
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> RotateWorkDialogLogic::english_texts() const {
  return {{1209, "Axis(&A)"}, {1141, "X"}, {1142, "Y"}, {1143, "Z"}, {1211, "Angle(&D)"}, {1212, "Deg)"},
          {kMachineCoordinateRadioAlt, "Machine Coordinate"}, {kWorkpieceCoordinateRadioAlt, "Workpiece Coordinate"},
          {kDialogOk, "GO(&O)"}};
}

// Brings both radio sets in line with the members, for load and clicked alike. An axis outside 0
// to 2 checks no axis radio, which also keeps the table index in range. A coordinate value other
// than the work choice is shown as machine coordinates.
void RotateWorkDialogLogic::show_choices(DialogModel* model) {
  if (axis_ >= 0 && axis_ < 3) check_radio_button(model, kAxisRadios[axis_]);
  check_radio_button(model, coordinate_ == kCoordinateChoiceWork ? kWorkpieceCoordinateRadioAlt
                                                                 : kMachineCoordinateRadioAlt);
}

void RotateWorkDialogLogic::load(DialogModel* model) {
  axis_ = g_work_edit_settings.rotate_axis;
  // Rotation remembers its frame in a setting of its own, so changing it here does not affect the
  // move and XYZ cut dialogs.
  coordinate_ = g_dme_data_shell_settings.rotation_coordinate;
  write_field_number(model, kAngleField, kNumberFormat, g_work_edit_settings.rotate_angle);
  show_choices(model);
}

void RotateWorkDialogLogic::clicked(DialogModel* model, int32_t id) {
  // The loop index is itself the stored axis value: radio 1142 is entry 1 and gives axis 1, the Y
  // axis.
  for (int a = 0; a < 3; a++)
    if (id == kAxisRadios[a]) axis_ = a;
  if (id == kMachineCoordinateRadioAlt) coordinate_ = kCoordinateChoiceMachine;
  if (id == kWorkpieceCoordinateRadioAlt) coordinate_ = kCoordinateChoiceWork;
  show_choices(model);
}

int32_t RotateWorkDialogLogic::accept(DialogModel* model) {
  g_dme_data_shell_settings.rotation_coordinate = coordinate_;
  g_work_edit_settings.rotate_axis = axis_;
  // The setting holds a float, so the double read from the field is narrowed explicitly. An angle
  // such as 0.1 is then kept only to about seven significant digits.
  g_work_edit_settings.rotate_angle = static_cast<float>(read_field_number(model, kAngleField));
  return 1;
}

void OffsetWorkDialogLogic::build_template(DialogModel* model) {
  model->template_id = kOffsetWorkTemplate;
  model->caption = "ワークのオフセット";
  add_dialog_control(model, 1230, kControlStatic, "オフセット値 :");
  add_dialog_control(model, kOffsetField, kControlEdit, "");
  add_dialog_control(model, 203, kControlGroup, "オフセットの方向");
  add_dialog_control(model, kDirectionRadios[1], kControlRadio, "法線方向(&N)", 1);
  add_dialog_control(model, kDirectionRadios[2], kControlRadio, "Z軸方向(&Z)", 1);
  add_dialog_control(model, kDirectionRadios[3], kControlRadio, "水平方向(&H)", 1);
  add_dialog_control(model, 1443, kControlStatic, "（※ロジック調整中）");
  add_dialog_control(model, kDialogOk, kControlButton, "実行(&G)");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> OffsetWorkDialogLogic::english_texts() const {
  return {{1230, "Offset Value:"}, {203, "Offset Direction"}, {204, "Normal(&N)"}, {205, "Z(&Z)"},
          {207, "Horizon(&H)"},    {1443, "(*temporary logic)"}, {kDialogOk, "GO(&G)"}};
}

void OffsetWorkDialogLogic::load(DialogModel* model) {
  direction_ = g_work_edit_settings.offset_mode;
  write_field_number(model, kOffsetField, kNumberFormat, g_define_settings.offset_value);
  // A stored direction outside 1 to 3 leaves the radios unchecked, and the member keeps that value
  // until a direction radio is clicked.
  if (direction_ >= 1 && direction_ <= 3) check_radio_button(model, kDirectionRadios[direction_]);
}

void OffsetWorkDialogLogic::clicked(DialogModel* model, int32_t id) {
  // The loop starts at 1 to pass over the filler entry, so an id of 0 can never select a
  // direction.
  for (int d = 1; d <= 3; d++)
    if (id == kDirectionRadios[d]) direction_ = d;
  if (direction_ >= 1 && direction_ <= 3) check_radio_button(model, kDirectionRadios[direction_]);
}

// The direction and the distance go to two different settings records. Code that prepares or reads
// an offset has to use both.
int32_t OffsetWorkDialogLogic::accept(DialogModel* model) {
  g_work_edit_settings.offset_mode = direction_;
  g_define_settings.offset_value = read_field_number(model, kOffsetField);
  return 1;
}

void WorkEnableDialogLogic::build_template(DialogModel* model) {
  model->template_id = kWorkEnableTemplate;
  model->caption = "被切削材の削除/無効化/有効化";
  add_dialog_control(model, kStateRadios[2], kControlRadio, "削除する", 1);
  add_dialog_control(model, kStateRadios[1], kControlRadio, "無効化", 1);
  add_dialog_control(model, kStateRadios[0], kControlRadio, "有効化", 1);
  add_dialog_control(model, 1444, kControlStatic, "※無効化すると、工具が通過しても加工されません。");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> WorkEnableDialogLogic::english_texts() const {
  return {{1396, "Delete"}, {1397, "Ignore"}, {1398, "Available"}, {1444, "Note: Ignore = None Cut"}};
}

void WorkEnableDialogLogic::load(DialogModel* model) {
  // The state is read once on opening. Later changes to the global state do not reach the open
  // dialog.
  state_ = g_work_enable_state.load();
  if (state_ >= 0 && state_ <= 2) check_radio_button(model, kStateRadios[state_]);
}

void WorkEnableDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int s = 0; s < 3; s++)
    if (id == kStateRadios[s]) state_ = s;
  // The fallback to entry 0 keeps the table index in range when the member holds no valid state.
  check_radio_button(model, kStateRadios[state_ >= 0 && state_ <= 2 ? state_ : 0]);
}

// The choice goes to the request field and not to the state that load read, so reopening the
// dialog shows the new choice only once that state itself has been changed. There are no number
// fields, hence the unused model.
int32_t WorkEnableDialogLogic::accept(DialogModel*) {
  g_work_edit_settings.chosen_work_state = state_;
  return 1;
}
