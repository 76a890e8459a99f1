// The peel and difference painting dialogs' logic: the pen flags with their
// "Check All" box, and the difference settings with the pen number checked
// only while a pen colour is chosen.
#include "ui/paint_dialogs.h"

#include <string>

#include "app/work_command_records.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"

namespace {

// Per pen 1 to 15: its check box and its colour swatch.
constexpr int32_t kPenBoxes[16] = {0,    1020, 1021, 1022, 1047, 1044, 1045, 1046,
                                   1068, 1070, 1072, 1074, 1076, 1078, 1080, 1084};
// Runs parallel to kPenBoxes: the same index is the same pen, so index 4 pairs box 1047 with
// swatch 1040. Slot 0 is a filler that lets the pen number index both tables directly; loops must
// start at 1.
constexpr int32_t kPenSwatches[16] = {0,    1030, 1031, 1032, 1040, 1041, 1042, 1043,
                                      1069, 1071, 1073, 1075, 1077, 1079, 1081, 1085};
constexpr int32_t kCheckAllBox = 1024;

constexpr int32_t kPlusRadio = 1322;
constexpr int32_t kMinusRadio = 1323;
constexpr int32_t kMarginField = 1324;
constexpr int32_t kPaintRadio = 1359;
constexpr int32_t kPenRadio = 1360;
constexpr int32_t kPenField = 1361;
constexpr int32_t kKeepBox = 1419;
constexpr int32_t kWidthField = 1420;

}  // namespace

void PeelPensDialogLogic::build_template(DialogModel* model) {
  model->template_id = kPeelPensTemplate;
  model->caption = "はがすペンの色を指定";
  for (int pen = 1; pen <= 15; pen++) {
    std::string text = "ペン" + std::to_string(pen);
    // Only one-digit pens get a keyboard mnemonic, since a mnemonic is a single character: pen 9
    // ends in "(&9)", pen 10 has none.
    if (pen <= 9) text += "(&" + std::to_string(pen) + ")";
    add_dialog_control(model, kPenBoxes[pen], kControlCheckBox, text);
    add_dialog_control(model, kPenSwatches[pen], kControlButton, "");
  }
  add_dialog_control(model, kCheckAllBox, kControlCheckBox, "全て(&A)");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> PeelPensDialogLogic::english_texts() const {
  // Indexed by pen number like the id tables, with an empty slot 0. Pens 10 to 15 use the letters
  // A to F as mnemonics here.
  static const char* const kNames[16] = {"",          "Pen1(&1)",  "Pen2(&2)",  "Pen3(&3)",  "Pen4(&4)",
                                         "Pen5(&5)",  "Pen6(&6)",  "Pen7(&7)",  "Pen8(&8)",  "Pen9(&9)",
                                         "Pen10(&A)", "Pen11(&B)", "Pen12(&C)", "Pen13(&D)", "Pen14(&E)",
                                         "Pen15(&F)"};
  std::vector<ControlText> texts;
  for (int pen = 1; pen <= 15; pen++) texts.push_back({kPenBoxes[pen], kNames[pen]});
  texts.push_back({kCheckAllBox, "Check All(&A)"});
  return texts;
}

// Redraws all boxes from flags_ and check_all_, which hold the real state; load and clicked change
// those first and then call this.
void PeelPensDialogLogic::show_flags(DialogModel* model) {
  for (int pen = 1; pen <= 15; pen++) set_control_checked(model, kPenBoxes[pen], flags_[pen]);
  set_control_checked(model, kCheckAllBox, check_all_);
}

void PeelPensDialogLogic::load(DialogModel* model) {
  for (int32_t& flag : flags_) flag = 0;
  check_all_ = 0;
  show_flags(model);
}

// A pen's box and its swatch do the same thing: id 1047 or 1040 flips pen 4. The flags hold only 0
// or 1, which is what makes 1 - flag a toggle.
void PeelPensDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int pen = 1; pen <= 15; pen++)
    if (id == kPenBoxes[pen] || id == kPenSwatches[pen]) flags_[pen] = 1 - flags_[pen];
  if (id == kCheckAllBox) {
    check_all_ = 1 - check_all_;
    // Overwrites the individual choices in both directions: ticking sets all fifteen pens,
    // unticking clears them, whatever was picked before.
    for (int pen = 1; pen <= 15; pen++) flags_[pen] = check_all_;
  }
  show_flags(model);
}

int32_t PeelPensDialogLogic::accept(DialogModel*) {
  WorkEditSettings& s = g_work_edit_settings;
  // Worked out from the pens themselves and not from check_all_, so ticking all fifteen one by one
  // also counts as all. The AND works because each flag is 0 or 1; a single 0 makes the result 0
  // for good.
  int32_t all = 1;
  for (int pen = 1; pen <= 15; pen++) {
    s.peel_pen_flags[pen] = flags_[pen];
    all &= flags_[pen];
  }
  s.peel_pen = all ? kPeelAllPens : 0;
  return 1;
}

void DifferencePaintDialogLogic::build_template(DialogModel* model) {
  model->template_id = kDifferencePaintTemplate;
  model->caption = "差分塗り";
  add_dialog_control(model, 1327, kControlGroup, "塗る場所");
  // The last argument is the radio group: 1 holds the two areas, 2 the two colour kinds, so a
  // choice in one group leaves the other alone.
  add_dialog_control(model, kPlusRadio, kControlRadio, "プラス側", 1);
  add_dialog_control(model, kMinusRadio, kControlRadio, "マイナス側", 1);
  add_dialog_control(model, 1328, kControlStatic, "指定値を越える差分を対象");
  add_dialog_control(model, kMarginField, kControlEdit, "");
  add_dialog_control(model, 1330, kControlGroup, "色");
  add_dialog_control(model, kPaintRadio, kControlRadio, "ペンキ", 2);
  add_dialog_control(model, kPenRadio, kControlRadio, "ペン", 2);
  // Controls with id -1 are fixed punctuation around the pen field; no other method here refers to
  // them.
  add_dialog_control(model, -1, kControlStatic, " : No(");
  add_dialog_control(model, kPenField, kControlEdit, "");
  add_dialog_control(model, -1, kControlStatic, ")");
  add_dialog_control(model, kKeepBox, kControlCheckBox, "元の同色部分は維持");
  add_dialog_control(model, 1421, kControlStatic, "強調範囲:");
  add_dialog_control(model, kWidthField, kControlEdit, "");
  add_dialog_control(model, kDialogOk, kControlButton, "OK(&O)");
  add_dialog_control(model, kDialogCancel, kControlButton, "CANCEL(&C)");
}

std::vector<ControlText> DifferencePaintDialogLogic::english_texts() const {
  return {{1327, "Area"},  {kPlusRadio, "Plus"},  {kMinusRadio, "Minus"},          {1328, "Difference Margin"},
          {1330, "Color"}, {kPaintRadio, "Penki"}, {kPenRadio, "Pen"},              {kKeepBox, "Keep Original Color"},
          {1421, "Width : "}};
}

// Shows the choice members without touching the three edit fields' texts, so numbers already typed
// survive a click. An area other than minus is shown as plus.
void DifferencePaintDialogLogic::show_choices(DialogModel* model) {
  check_radio_button(model, area_ == kDifferenceAreaMinus ? kMinusRadio : kPlusRadio);
  check_radio_button(model, pen_kind_ ? kPenRadio : kPaintRadio);
  set_control_enabled(model, kPenField, pen_kind_);
  set_control_checked(model, kKeepBox, keep_);
}

void DifferencePaintDialogLogic::load(DialogModel* model) {
  const DifferenceSettings& d = g_difference_settings;
  area_ = d.area;
  // One stored value carries both choices: colour is either kDifferenceColourPaint or the pen
  // number itself. It is split here into the kind and, below, the number.
  pen_kind_ = d.colour != kDifferenceColourPaint ? 1 : 0;
  keep_ = d.keep_same_colour;
  // With a pen colour of 5 the field shows 5; with paint it shows the remembered dialog_pen, so
  // switching to pen starts from that number.
  write_field_number(model, kPenField, "%d", d.colour != kDifferenceColourPaint ? d.colour : d.dialog_pen);
  write_field_number(model, kMarginField, "%8.4f", d.margin);
  write_field_number(model, kWidthField, "%8.3f", d.emphasis);
  show_choices(model);
}

void DifferencePaintDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kPlusRadio) area_ = kDifferenceAreaPlus;
  if (id == kMinusRadio) area_ = kDifferenceAreaMinus;
  if (id == kPaintRadio) pen_kind_ = 0;
  if (id == kPenRadio) pen_kind_ = 1;
  if (id == kKeepBox) keep_ = 1 - keep_;
  show_choices(model);
}

// The pen check comes before the first write, so a refused OK returns 0 with g_difference_settings
// unchanged. Pens 1 and 15 pass, 0 and 16 are refused; with paint chosen the number is not
// checked.
int32_t DifferencePaintDialogLogic::accept(DialogModel* model) {
  int32_t pen = read_field_integer(model, kPenField);
  if (pen_kind_ && (pen < 1 || pen > 15)) {
    show_message("Pen No = 1-15", "Warning");
    return 0;
  }
  DifferenceSettings& d = g_difference_settings;
  d.area = area_;
  d.margin = read_field_number(model, kMarginField);
  d.colour = pen_kind_ ? pen : kDifferenceColourPaint;
  // Kept even when paint is chosen, because colour then holds no pen number and load needs this
  // one to fill the field.
  d.dialog_pen = pen;
  d.emphasis = read_field_number(model, kWidthField);
  d.keep_same_colour = keep_;
  return 1;
}
