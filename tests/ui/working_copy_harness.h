// The working-copy rules that every dialog keeps, run on a dialog's logic
// without widgets: open it, change every control, and Cancel leaves the
// settings (and the next opening) as they were; change every control and OK
// writes them, so the next opening shows what was entered. Every dialog
// test calls expect_working_copy_rules with its logic and a capture of the
// settings the dialog edits.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_logic.h"
#include "ui/number_fields.h"

using DialogLogicFactory = std::function<std::unique_ptr<DialogLogic>()>;

// What a dialog shows of one control, as the harness compares it.
struct ShownControl {
  int32_t id;
  int32_t checked;
  double number;  // an edit field's text read as a number field
  bool operator==(const ShownControl&) const = default;
};

inline std::vector<ShownControl> shown_controls(const DialogModel& model, const DialogLogic& logic) {
  std::vector<ShownControl> shown;
  for (const DialogControl& c : model.controls) {
    if (logic.acts_at_once(c.id)) continue;
    if (c.kind == kControlRadio || c.kind == kControlCheckBox) shown.push_back({c.id, c.checked, 0.0});
    if (c.kind == kControlEdit) shown.push_back({c.id, 0, read_number_field(c.text)});
  }
  return shown;
}

inline void PrintTo(const ShownControl& c, std::ostream* out) {
  *out << "{id " << c.id << ", checked " << c.checked << ", number " << c.number << "}";
}

// The text the harness types into edit field `id`, which shows `shown`; a
// dialog whose fields take only some values passes its own.
using FieldTextChoice = std::function<std::string(int32_t id, double shown)>;

// Works every enabled control that does not act at once: in the template's
// order each check box is clicked and, per radio group, the last radio not
// checked; then each edit field gets `field_text`'s text or, without it, a
// whole number of its own (3 + its position, or 100 more when it shows that
// already).
inline void change_every_control(DialogLogic* logic, DialogModel* model, const FieldTextChoice& field_text = {}) {
  auto workable = [&](const DialogControl& c) {
    return !logic->acts_at_once(c.id) && c.id != kDialogOk && c.id != kDialogCancel;
  };
  std::vector<std::pair<int32_t, int32_t>> last_unchecked;  // radio group, radio id
  for (const DialogControl& c : model->controls) {
    if (c.kind != kControlRadio || c.checked != 0 || !workable(c)) continue;
    bool found = false;
    for (auto& entry : last_unchecked)
      if (entry.first == c.radio_group) entry.second = c.id, found = true;
    if (!found) last_unchecked.push_back({c.radio_group, c.id});
  }
  std::vector<int32_t> clicks;
  for (const DialogControl& c : model->controls) {
    if (!workable(c)) continue;
    if (c.kind == kControlCheckBox) clicks.push_back(c.id);
    for (const auto& entry : last_unchecked)
      if (c.kind == kControlRadio && entry.second == c.id) clicks.push_back(c.id);
  }
  for (int32_t id : clicks) click_dialog_control(logic, model, id);
  int32_t position = 0;
  for (DialogControl& c : model->controls) {
    position++;
    if (c.kind != kControlEdit || c.enabled == 0 || logic->acts_at_once(c.id)) continue;
    if (field_text) {
      c.text = field_text(c.id, read_number_field(c.text));
      continue;
    }
    double value = 3 + position;
    if (read_number_field(c.text) == value) value += 100;
    c.text = std::to_string(static_cast<int>(value));
  }
}

// Runs the rules on the dialog that `make` creates (one logic per opening);
// `capture` returns every setting the dialog edits, in any stable form;
// `field_text` as for change_every_control.
inline void expect_working_copy_rules(const DialogLogicFactory& make, const std::function<std::string()>& capture,
                                      const FieldTextChoice& field_text = {}) {
  const std::string before = capture();
  DialogModel model;
  std::unique_ptr<DialogLogic> first = make();
  open_dialog_logic(first.get(), &model);
  const std::vector<ShownControl> shown_at_first = shown_controls(model, *first);
  change_every_control(first.get(), &model, field_text);
  EXPECT_EQ(click_dialog_control(first.get(), &model, kDialogCancel), 0);
  EXPECT_EQ(capture(), before) << "Cancel changed the settings";

  std::unique_ptr<DialogLogic> second = make();
  open_dialog_logic(second.get(), &model);
  EXPECT_EQ(shown_controls(model, *second), shown_at_first) << "a cancelled use survived into the next opening";
  change_every_control(second.get(), &model, field_text);
  const std::vector<ShownControl> entered = shown_controls(model, *second);
  EXPECT_EQ(click_dialog_control(second.get(), &model, kDialogOk), 1) << "OK did not close the dialog";
  EXPECT_NE(capture(), before) << "OK wrote nothing";

  std::unique_ptr<DialogLogic> third = make();
  open_dialog_logic(third.get(), &model);
  EXPECT_EQ(shown_controls(model, *third), entered) << "OK did not write what the controls showed";
}
