// The pitch dialog's logic: which fields apply under which automatic mode,
// the move pitch that follows the work pitch, and the checks of OK.
#include "ui/pitch_dialog.h"

#include "host/messages.h"
#include "host/panel_services.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

namespace {

// Edits g_pitch_settings in two ways. The automatic modes are flipped in the settings as soon as
// their boxes are clicked, while the numbers live in the edit fields until accept checks and
// stores them. With the automatic move pitch on, the move pitch field is recomputed from the work
// pitch and ratio fields. After the dialog, apply_detail_pitch_result can turn the stored setting
// into the pitch in use.
constexpr int32_t kWorkPitchField = 140;
constexpr int32_t kMovePitchField = 141;
constexpr int32_t kMinimumPitchField = 142;
constexpr int32_t kAutoWorkPitchBox = 1171;
constexpr int32_t kBudgetField = 1172;
constexpr int32_t kAutoMovePitchBox = 1173;
constexpr int32_t kRatioField = 1174;
constexpr int32_t kWorkProvisionalLabel = 1175;
constexpr int32_t kMoveProvisionalLabel = 1176;

const char* provisional_text() { return g_ui_language == kUiLanguageJapanese ? "(仮)" : ""; }

// Works from the fields and not from the settings, since typed numbers are not stored before OK. A
// work pitch of 0.500 and a ratio of 0.800 show a move pitch of 0.400.
void recompute_move_pitch(DialogModel* model) {
  double move = read_field_number(model, kWorkPitchField) * read_field_number(model, kRatioField);
  write_field_number(model, kMovePitchField, "%5.3f", move);
}

// Enables the fields and fills the provisional labels by the two modes.
void show_modes(DialogModel* model) {
  const PitchSettings& p = g_pitch_settings;
  set_control_checked(model, kAutoWorkPitchBox, p.auto_work_pitch);
  set_control_checked(model, kAutoMovePitchBox, p.auto_move_pitch);
  // Each mode swaps which inputs can be typed: a manual work pitch, or the budget and minimum for
  // the automatic one; likewise a manual move pitch or its ratio.
  set_control_enabled(model, kWorkPitchField, p.auto_work_pitch == 0);
  set_control_enabled(model, kBudgetField, p.auto_work_pitch != 0);
  set_control_enabled(model, kMinimumPitchField, p.auto_work_pitch != 0);
  set_control_enabled(model, kMovePitchField, p.auto_move_pitch == 0);
  set_control_enabled(model, kRatioField, p.auto_move_pitch != 0);
  set_control_text(model, kWorkProvisionalLabel, p.auto_work_pitch ? provisional_text() : "");
  // The move pitch is provisional only when it follows a work pitch that is itself automatic; a
  // ratio applied to a typed work pitch gives a definite value.
  set_control_text(model, kMoveProvisionalLabel,
                   p.auto_work_pitch && p.auto_move_pitch ? provisional_text() : "");
}

}  // namespace

void PitchDialogLogic::build_template(DialogModel* model) {
  model->template_id = kPitchDialogTemplate;
  model->caption = "ピッチの設定";
  add_dialog_control(model, 1236, kControlStatic, "被切削材の精度   [PITCH(WORK)] (&D)：");
  add_dialog_control(model, kWorkPitchField, kControlEdit, "");
  add_dialog_control(model, kAutoWorkPitchBox, kControlCheckBox, "精度の自動設定(&W)");
  add_dialog_control(model, 1238, kControlStatic, "（　全格子点数(&N)：");
  add_dialog_control(model, kBudgetField, kControlEdit, "");
  add_dialog_control(model, 1240, kControlStatic, "以下　、");
  add_dialog_control(model, 1241, kControlStatic, "最小精度[MINIMUM PITCH(WORK)] (&E)：");
  add_dialog_control(model, kMinimumPitchField, kControlEdit, "");
  add_dialog_control(model, kWorkProvisionalLabel, kControlStatic, "");
  add_dialog_control(model, 1237, kControlStatic, "工具の移動ピッチ[PITCH(MOVE)] (&T)：");
  add_dialog_control(model, kMovePitchField, kControlEdit, "");
  add_dialog_control(model, kAutoMovePitchBox, kControlCheckBox, "移動ピッチの自動設定(&M)");
  add_dialog_control(model, 1239, kControlStatic, "（　被切削材精度との比率(&R)：");
  add_dialog_control(model, kRatioField, kControlEdit, "");
  add_dialog_control(model, kMoveProvisionalLabel, kControlStatic, "");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

const char* PitchDialogLogic::english_caption() const { return "Setting of Pitch"; }

std::vector<ControlText> PitchDialogLogic::english_texts() const {
  return {{1236, "Work Pitch(&D) :"},          {1237, "Moving Pitch(&T) :"},
          {kAutoWorkPitchBox, "Auto Setting(&W)"}, {1238, "( Maximum(&N) :"},
          {1240, "Under ,"},                     {1241, "Minimum Pitch(&E) :"},
          {kAutoMovePitchBox, "Auto Setting(&M)"}, {1239, "( Rate per Work Pitch(&R) :"}};
}

void PitchDialogLogic::load(DialogModel* model) {
  const PitchSettings& p = g_pitch_settings;
  // Shows the pitch chosen for the next work, work_pitch_setting, and not work_pitch, which is the
  // one in use.
  write_field_number(model, kWorkPitchField, "%5.3f", p.work_pitch_setting);
  write_field_number(model, kMinimumPitchField, "%5.3f", p.minimum_work_pitch);
  write_field_number(model, kMovePitchField, "%5.3f", p.move_pitch);
  write_field_number(model, kRatioField, "%5.3f", p.move_pitch_factor);
  write_field_number(model, kBudgetField, "%10d", p.boundary_budget);
  show_modes(model);
}

void PitchDialogLogic::clicked(DialogModel* model, int32_t id) {
  PitchSettings& p = g_pitch_settings;
  // Written straight to the settings with no saved copy, so cancelling does not bring the old mode
  // back.
  if (id == kAutoWorkPitchBox) p.auto_work_pitch = p.auto_work_pitch ? 0 : 1;
  if (id == kAutoMovePitchBox) {
    p.auto_move_pitch = p.auto_move_pitch ? 0 : 1;
    // Switching on replaces the move pitch shown at once; switching off leaves the last computed
    // number as the start for manual editing.
    if (p.auto_move_pitch) recompute_move_pitch(model);
  }
  show_modes(model);
}

void PitchDialogLogic::edited(DialogModel* model, int32_t id) {
  // The move pitch field is left out on purpose: recomputing writes that field, and reacting to it
  // would feed back into itself.
  if ((id == kWorkPitchField || id == kRatioField) && g_pitch_settings.auto_move_pitch)
    recompute_move_pitch(model);
}

bool PitchDialogLogic::acts_at_once(int32_t id) const {
  return id == kAutoWorkPitchBox || id == kAutoMovePitchBox;
}

int32_t PitchDialogLogic::accept(DialogModel* model) {
  int32_t budget = read_field_integer(model, kBudgetField);
  double work = read_field_number(model, kWorkPitchField);
  double minimum = read_field_number(model, kMinimumPitchField);
  double move = read_field_number(model, kMovePitchField);
  double ratio = read_field_number(model, kRatioField);
  // Refused before anything is stored. A work pitch of 0 fails, a move pitch of 0 passes, and the
  // negated comparisons would also reject a NaN.
  if (!(work > 0.0) || !(move >= 0.0)) {
    show_pitch_refused_message();
    return 0;
  }
  PitchSettings& p = g_pitch_settings;
  p.boundary_budget = budget;
  p.work_pitch_setting = work;
  p.minimum_work_pitch = minimum;
  p.move_pitch = move;
  p.move_pitch_factor = static_cast<float>(ratio);
  return 1;
}

void apply_detail_pitch_result(int32_t result) {
  PitchSettings& p = g_pitch_settings;
  // An nx of 0 or less means there is no work yet. An existing work keeps its pitch, and the new
  // setting stays in work_pitch_setting.
  if (result == 1 && g_work_models[0].nx <= 0) {
    p.work_pitch = p.work_pitch_setting;
    // The area must change together with the pitch: 0.5 gives 0.25. The tool geometry follows
    // last, as it takes the new pitch.
    p.cell_area = p.work_pitch * p.work_pitch;
    select_tool_geometry(g_tool_table.current_pot, p.work_pitch);
  }
  // Also runs when the dialog was cancelled, since the automatic modes may have changed by then.
  draw_work_extent_cells();
}

void show_pitch_refused_message() {
  show_message(ui_text("ピッチが0.0以下になっています。", "The pitch is 0.0 or less."), ui_text("警告", "Warning"));
}
