// The expand rate dialog and the basis point panel.
#include "ui/view_value_dialogs.h"

#include "host/display_settings.h"
#include "nc/config/nc_records.h"
#include "host/ui_language.h"

// Fills the models of two small windows from global settings: build_template adds the controls,
// then load writes the current values into them. The expand rate dialog edits one number, and
// g_view_setting_values changes only in its accept. The basis point panel just displays
// g_program_origin, read once at load.
void ExpandRateDialogLogic::build_template(DialogModel* model) {
  model->template_id = kExpandRateTemplate;
  model->caption = "拡大／縮小率の設定";
  add_dialog_control(model, 1198, kControlStatic, "拡大／縮小率  EXPAND RATE (&R)：");
  add_dialog_control(model, kExpandRateField, kControlEdit, "");
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

void ExpandRateDialogLogic::load(DialogModel* model) {
  write_field_number(model, kExpandRateField, "%4.2f", g_view_setting_values.expand_rate);
}

int32_t ExpandRateDialogLogic::accept(DialogModel* model) {
  g_view_setting_values.expand_rate = read_field_number(model, kExpandRateField);
  return 1;
}

void BasisPointPanelLogic::build_template(DialogModel* model) {
  model->template_id = kBasisPointTemplate;
  model->caption = "";
  add_dialog_control(model, 1192, kControlStatic, "現在の制御座標系の原点位置は、");
  add_dialog_control(model, kBasisPointSentence, kControlStatic, "機械座標系と同一です。");
  const char* axes[3] = {"Ｘ値＝", "Ｙ値＝", "Ｚ値＝"};
  for (int a = 0; a < 3; a++) {
    // Labels take ids 1189 to 1191, which english_texts names one by one; the two lists must stay
    // in step.
    add_dialog_control(model, 1189 + a, kControlStatic, axes[a]);
    add_dialog_control(model, kBasisPointValues[a], kControlStatic, "");
  }
  add_dialog_control(model, 1193, kControlStatic, "※機械座標系での位置");
}

std::vector<ControlText> BasisPointPanelLogic::english_texts() const {
  return {{1192, "Control Basis Point is"}, {kBasisPointSentence, "same as Machine Basis Point."},
          {1189, "X :"}, {1190, "Y :"}, {1191, "Z :"}, {1193, "in Machine Coordinate."}};
}

void BasisPointPanelLogic::load(DialogModel* model) {
  bool shifted = false;
  for (int a = 0; a < 3; a++) {
    write_field_number(model, kBasisPointValues[a], "%9.3f", g_program_origin.axes[a]);
    // Compares exactly, not as displayed: an origin of 0.0002 shows as 0.000 yet counts as
    // shifted.
    if (g_program_origin.axes[a] != 0.0) shifted = true;
  }
  // The template already holds the "same" sentence, so an unshifted origin needs no write. The
  // language is tested here because english_texts carries just that unshifted sentence.
  if (shifted)
    set_control_text(model, kBasisPointSentence,
                     g_ui_language.load() != kUiLanguageJapanese ? "different from Machine One." : "下記のようにズレがあります");
}
