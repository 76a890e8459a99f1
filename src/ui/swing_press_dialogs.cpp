// The swing and press dialogs' logic: the axis radios grey the centre along
// the axis; the values are kept at single precision; the keep boxes follow
// the file kind of the open dialog's filter.
#include "ui/swing_press_dialogs.h"

#include "app/work_command_records.h"
#include "ui/file_dialogs.h"

namespace {

constexpr int32_t kAxisRadios[3] = {1141, 1142, 1143};
constexpr int32_t kCentreLabels[3] = {1213, 1214, 1215};
constexpr int32_t kCentreFields[3] = {1146, 1147, 1149};
constexpr int32_t kAngleLabel = 1211;
constexpr int32_t kAngleField = 1148;
constexpr const char* kNumberFormat = "%8.3f";
constexpr int32_t kDirectionRadios[2] = {161, 162};
constexpr int32_t kKeepBoxes[3] = {1330, 1331, 1332};

// The file kind the open dialog's work filter stands for (1 .DME, 2 .DMF,
// 3 STL, 4 every work file, then the further filters).
int32_t chosen_file_kind() { return g_file_dialog_state.work_format; }

double single_precision(double value) { return static_cast<float>(value); }

}  // namespace

void SwingDialogLogic::build_template(DialogModel* model) {
  model->template_id = kSwingDialogTemplate;
  model->caption = "振り指定";
  add_dialog_control(model, 1209, kControlGroup, "軸指定(&A)");
  const char* axes[3] = {"Ｘ軸", "Ｙ軸", "Z軸"};
  for (int a = 0; a < 3; a++) add_dialog_control(model, kAxisRadios[a], kControlRadio, axes[a], 1);
  add_dialog_control(model, 1210, kControlGroup, "軸中心");
  const char* centres[3] = {"Ｘ値(&X)：", "Ｙ値(&Y)：", "Ｚ値(&Z)："};
  for (int a = 0; a < 3; a++) {
    add_dialog_control(model, kCentreLabels[a], kControlStatic, centres[a]);
    add_dialog_control(model, kCentreFields[a], kControlEdit, "");
  }
  add_dialog_control(model, kAngleLabel, kControlStatic, "振り角(&D)：");
  add_dialog_control(model, kAngleField, kControlEdit, "");
  add_dialog_control(model, 1212, kControlStatic, "度");
  add_dialog_control(model, kDialogOk, kControlButton, "実行(&G)");
}

std::vector<ControlText> SwingDialogLogic::english_texts() const {
  return {{1209, "Axis(&A)"},       {kAxisRadios[0], "X"},   {kAxisRadios[1], "Y"},     {kAxisRadios[2], "Z"},
          {1210, "Center"},         {kCentreLabels[0], "X :"}, {kCentreLabels[1], "Y :"}, {kCentreLabels[2], "Z :"},
          {kAngleLabel, "Angle(&D)"}, {1212, "Deg)"},        {kDialogOk, "GO(&O)"}};
}

void SwingDialogLogic::show_axis(DialogModel* model) {
  check_radio_button(model, kAxisRadios[axis_]);
  for (int a = 0; a < 3; a++) set_control_enabled(model, kCentreFields[a], a != axis_ ? 1 : 0);
}

void SwingDialogLogic::load(DialogModel* model) {
  const WorkEditSettings& s = g_work_edit_settings;
  axis_ = s.rotate_axis >= 0 && s.rotate_axis <= 2 ? s.rotate_axis : 0;
  const int32_t kind = chosen_file_kind();
  if (kind == 1 || kind > 5) {
    if (DialogControl* z = find_dialog_control(model, kAxisRadios[2])) z->visible = 0, z->enabled = 0;
    if (axis_ == 2) axis_ = 0;
  }
  for (int a = 0; a < 3; a++) write_field_number(model, kCentreFields[a], kNumberFormat, s.swing_centre[a]);
  write_field_number(model, kAngleField, kNumberFormat, s.rotate_angle);
  show_axis(model);
}

void SwingDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int a = 0; a < 3; a++)
    if (id == kAxisRadios[a]) axis_ = a;
  show_axis(model);
}

int32_t SwingDialogLogic::accept(DialogModel* model) {
  WorkEditSettings& s = g_work_edit_settings;
  s.rotate_axis = axis_;
  for (int a = 0; a < 3; a++) s.swing_centre[a] = single_precision(read_field_number(model, kCentreFields[a]));
  s.rotate_angle = single_precision(read_field_number(model, kAngleField));
  return 1;
}

void PressDialogLogic::build_template(DialogModel* model) {
  model->template_id = kPressDialogTemplate;
  model->caption = "反転（プレス）設定";
  add_dialog_control(model, 160, kControlGroup, "方向");
  add_dialog_control(model, kDirectionRadios[0], kControlRadio, "Ｘ方向(&X)", 1);
  add_dialog_control(model, kDirectionRadios[1], kControlRadio, "Ｙ方向(&Y)", 1);
  add_dialog_control(model, kKeepBoxes[0], kControlCheckBox, "ペンキ部を残す");
  add_dialog_control(model, kKeepBoxes[1], kControlCheckBox, "ペン番号色を残す");
  add_dialog_control(model, kKeepBoxes[2], kControlCheckBox, "切削方向色を残す");
  add_dialog_control(model, kDialogOk, kControlButton, "実行(&G)");
}

std::vector<ControlText> PressDialogLogic::english_texts() const {
  return {{160, "Direction"},
          {kDirectionRadios[0], "X(&X)"},
          {kDirectionRadios[1], "Y(&Y)"},
          {kKeepBoxes[0], "Keep penki"},
          {kKeepBoxes[1], "Keep pen color"},
          {kKeepBoxes[2], "Keep cut-direction"},
          {kDialogOk, "GO(&G)"}};
}

void PressDialogLogic::load(DialogModel* model) {
  const WorkEditSettings& s = g_work_edit_settings;
  direction_ = s.press_direction == 2 ? 2 : 1;
  keep_[0] = s.press_keep_paint;
  keep_[1] = s.press_keep_pen_colour;
  keep_[2] = s.press_keep_cut_direction_colour;
  check_radio_button(model, kDirectionRadios[direction_ - 1]);
  const int32_t enabled = chosen_file_kind() == 2 ? 0 : 1;
  for (int k = 0; k < 3; k++) {
    set_control_checked(model, kKeepBoxes[k], keep_[k] ? 1 : 0);
    set_control_enabled(model, kKeepBoxes[k], enabled);
  }
}

void PressDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kDirectionRadios[0]) direction_ = 1;
  if (id == kDirectionRadios[1]) direction_ = 2;
  for (int k = 0; k < 3; k++)
    if (id == kKeepBoxes[k]) keep_[k] = 1 - (keep_[k] ? 1 : 0);
  check_radio_button(model, kDirectionRadios[direction_ - 1]);
  for (int k = 0; k < 3; k++) set_control_checked(model, kKeepBoxes[k], keep_[k]);
}

int32_t PressDialogLogic::accept(DialogModel*) {
  WorkEditSettings& s = g_work_edit_settings;
  s.press_direction = direction_;
  s.press_keep_paint = keep_[0];
  s.press_keep_pen_colour = keep_[1];
  s.press_keep_cut_direction_colour = keep_[2];
  return 1;
}
