// The initial condition, optional block skip, tool parameter and panel
// behaviour dialogs.
#include "ui/settings_dialogs.h"

#include <cstdio>

#include "nc/config/controller_settings.h"

namespace {

struct FlagBox {
  int32_t id;
  const char* japanese;
  const char* english;
  int32_t WindowStartupSettings::*flag;
};

const FlagBox kStartupBoxes[] = {
    {209, "前回のウィンドウ位置とサイズを反映", "Position and Size", &WindowStartupSettings::display},
    {210, "コマンドメニューを表示", "Command Menu", &WindowStartupSettings::command_bar},
    {213, "工具表示ダイアログを表示", "Tool Dialog", &WindowStartupSettings::tool_panel},
    {211, "被切削材関連色", "Work Color", &WindowStartupSettings::save_work_colours},
    {214, "工具関連色", "Tool Color", &WindowStartupSettings::save_tool_colours},
    {216, "機械関連色", "Machine Color", &WindowStartupSettings::save_machine_colours},
    {215, "線表示関連色", "Line Color", &WindowStartupSettings::save_line_colours},
    {212, "背景色", "Background", &WindowStartupSettings::save_background},
};

struct ToolParameter {
  int32_t label;
  const char* japanese;
  const char* english;
  float SpecialToolWidths::*value;
};

const ToolParameter kToolParameters[] = {
    {1216, "溶接盛り高さ    [WELDING(HEIGHT)] (&Y)：", "Welding Height(&Y):", &SpecialToolWidths::welding_height},
    {1217, "溶接盛り幅       [WELDING(DEPTH)] (&U)：", "Welding Depth(&U):", &SpecialToolWidths::welding_width},
    {1218, "グラインダー深さ[GRINDER(DEPTH)] (&G)：", "Grinder Depth(&G):", &SpecialToolWidths::grinder_depth},
    {1219, "グラインダー幅   [GRINDER(WIDTH)] (&I)：", "Grinder Width(&I):", &SpecialToolWidths::grinder_width},
    {1220, "ペーパー深さ          [PAPER(DEPTH)] (&F)：", "Sander Depth(&F):", &SpecialToolWidths::paper_depth},
    {1221, "ペーパー幅            [PAPER(WIDTH)] (&E)：", "Sander Width(&E):", &SpecialToolWidths::paper_width},
    {1222, "ペンキ幅             [BRUSH(WIDTH)] (&K)：", "Brush Width(&K):", &SpecialToolWidths::brush_width},
    {1223, "へら幅                  [HERA(WIDTH)] (&R)：", "Hera Width(&R):", &SpecialToolWidths::hera_width},
};

void add_ok_cancel(DialogModel* model) {
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

}  // namespace

void InitialConditionDialogLogic::build_template(DialogModel* model) {
  model->template_id = kInitialConditionTemplate;
  model->caption = "起動時の状態設定";
  add_dialog_control(model, 1200, kControlGroup, "起動時のウィンドウの状態");
  for (int i = 0; i < 3; i++) add_dialog_control(model, kStartupBoxes[i].id, kControlCheckBox, kStartupBoxes[i].japanese);
  add_dialog_control(model, 1201, kControlGroup, "色設定の保存");
  for (int i = 3; i < 8; i++) add_dialog_control(model, kStartupBoxes[i].id, kControlCheckBox, kStartupBoxes[i].japanese);
  add_ok_cancel(model);
}

std::vector<ControlText> InitialConditionDialogLogic::english_texts() const {
  std::vector<ControlText> texts = {{1200, "Window"}, {1201, "Save Color"}};
  for (const FlagBox& box : kStartupBoxes) texts.push_back({box.id, box.english});
  return texts;
}

void InitialConditionDialogLogic::load(DialogModel* model) {
  working_ = g_window_startup_settings;
  for (const FlagBox& box : kStartupBoxes) set_control_checked(model, box.id, working_.*box.flag != 0 ? 1 : 0);
}

void InitialConditionDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (const FlagBox& box : kStartupBoxes) {
    if (box.id != id) continue;
    working_.*box.flag = working_.*box.flag != 0 ? 0 : 1;
    set_control_checked(model, id, working_.*box.flag);
  }
}

int32_t InitialConditionDialogLogic::accept(DialogModel*) {
  for (const FlagBox& box : kStartupBoxes) g_window_startup_settings.*box.flag = working_.*box.flag;
  return 1;
}

void OptionalBlockSkipDialogLogic::build_template(DialogModel* model) {
  model->template_id = kOptionalBlockSkipTemplate;
  model->caption = "オプショナルブロックスキップ";
  add_dialog_control(model, kFirstBlockSkipBox, kControlCheckBox, "/");
  for (int i = 1; i <= 9; i++) {
    char text[8];
    std::snprintf(text, sizeof text, "/%d", i);
    add_dialog_control(model, kFirstBlockSkipBox + i, kControlCheckBox, text);
  }
  add_ok_cancel(model);
}

void OptionalBlockSkipDialogLogic::load(DialogModel* model) {
  for (int i = 0; i < 10; i++) {
    working_[i] = g_controller_settings.optional_block_skip[i];
    set_control_checked(model, kFirstBlockSkipBox + i, working_[i] != 0 ? 1 : 0);
  }
}

void OptionalBlockSkipDialogLogic::clicked(DialogModel* model, int32_t id) {
  const int32_t i = id - kFirstBlockSkipBox;
  if (i < 0 || i >= 10) return;
  working_[i] = working_[i] != 0 ? 0 : 1;
  set_control_checked(model, id, working_[i]);
}

int32_t OptionalBlockSkipDialogLogic::accept(DialogModel*) {
  uint8_t any = 0;
  for (int i = 0; i < 10; i++) {
    g_controller_settings.optional_block_skip[i] = working_[i];
    if (working_[i] != 0) any = 1;
  }
  g_controller_settings.any_block_skip = any;
  return 1;
}

void ToolParameterDialogLogic::build_template(DialogModel* model) {
  model->template_id = kToolParameterTemplate;
  model->caption = "各パラメータの設定";
  for (int i = 0; i < 8; i++) {
    add_dialog_control(model, kToolParameters[i].label, kControlStatic, kToolParameters[i].japanese);
    add_dialog_control(model, kFirstToolParameterField + i, kControlEdit, "");
  }
  add_ok_cancel(model);
}

std::vector<ControlText> ToolParameterDialogLogic::english_texts() const {
  std::vector<ControlText> texts;
  for (const ToolParameter& p : kToolParameters) texts.push_back({p.label, p.english});
  return texts;
}

void ToolParameterDialogLogic::load(DialogModel* model) {
  for (int i = 0; i < 8; i++)
    write_field_number(model, kFirstToolParameterField + i, "%4.2f", g_special_tool_widths.*kToolParameters[i].value);
}

int32_t ToolParameterDialogLogic::accept(DialogModel* model) {
  for (int i = 0; i < 8; i++)
    g_special_tool_widths.*kToolParameters[i].value =
        static_cast<float>(read_field_number(model, kFirstToolParameterField + i));
  return 1;
}

void ResizeBehaviourDialogLogic::build_template(DialogModel* model) {
  model->template_id = kResizeBehaviourTemplate;
  model->caption = "画面サイズ変更/移動時の設定";
  add_dialog_control(model, 123, kControlGroup, "画面サイズ変更時の被切削材描画サイズ調整");
  add_dialog_control(model, 126, kControlRadio, "する", 1);
  add_dialog_control(model, 124, kControlRadio, "しない", 1);
  add_dialog_control(model, 125, kControlGroup, "画面サイズ変更時の他パネルの移動");
  add_dialog_control(model, 127, kControlRadio, "する", 2);
  add_dialog_control(model, 128, kControlRadio, "しない", 2);
  add_dialog_control(model, 129, kControlGroup, "画面移動時の他パネルの移動");
  add_dialog_control(model, 130, kControlRadio, "する", 3);
  add_dialog_control(model, 131, kControlRadio, "しない", 3);
  add_ok_cancel(model);
}

std::vector<ControlText> ResizeBehaviourDialogLogic::english_texts() const {
  return {{123, "Auto Resize Work"}, {126, "Yes"}, {124, "No"}, {127, "Yes"},
          {128, "No"},               {130, "Yes"}, {131, "No"}};
}

void ResizeBehaviourDialogLogic::show(DialogModel* model) const {
  check_radio_button(model, working_.auto_resize_work ? 126 : 124);
  check_radio_button(model, working_.follow_resize ? 127 : 128);
  check_radio_button(model, working_.follow_move ? 130 : 131);
}

void ResizeBehaviourDialogLogic::load(DialogModel* model) {
  working_ = g_panel_follow_settings;
  show(model);
}

void ResizeBehaviourDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == 126 || id == 124) working_.auto_resize_work = id == 126 ? 1 : 0;
  if (id == 127 || id == 128) working_.follow_resize = id == 127 ? 1 : 0;
  if (id == 130 || id == 131) working_.follow_move = id == 130 ? 1 : 0;
  show(model);
}

int32_t ResizeBehaviourDialogLogic::accept(DialogModel*) {
  g_panel_follow_settings = working_;
  return 1;
}
