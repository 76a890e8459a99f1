// The dialog model's controls: lookup, texts, check states and number
// fields (see dialog_model.h). Stateless apart from the models it is given.
#include "ui/dialog_model.h"

#include "host/ui_language.h"
#include "ui/number_fields.h"

// Stores a dialog's controls in a plain vector and reaches them by id. The setters and readers all
// go through find_dialog_control and accept an id that is absent: setters do nothing, readers
// return an empty or zero value. Flags are stored as 0 or 1, whatever nonzero value is passed.
DialogControl* add_dialog_control(DialogModel* model, int32_t id, int32_t kind, std::string_view text,
                                  int32_t radio_group) {
  DialogControl control;
  control.id = id;
  control.kind = kind;
  control.radio_group = radio_group;
  control.text = std::string(text);
  model->controls.push_back(control);
  return &model->controls.back();
}

// A linear search in template order; if two controls share an id, the first one is found.
DialogControl* find_dialog_control(DialogModel* model, int32_t id) {
  for (DialogControl& c : model->controls)
    if (c.id == id) return &c;
  return nullptr;
}

const DialogControl* find_dialog_control(const DialogModel* model, int32_t id) {
  for (const DialogControl& c : model->controls)
    if (c.id == id) return &c;
  return nullptr;
}

void set_control_text(DialogModel* model, int32_t id, std::string_view text) {
  DialogControl* c = find_dialog_control(model, id);
  if (c != nullptr) c->text = std::string(text);
}

std::string control_text(const DialogModel* model, int32_t id) {
  const DialogControl* c = find_dialog_control(model, id);
  return c != nullptr ? c->text : std::string();
}

void set_control_checked(DialogModel* model, int32_t id, int32_t checked) {
  DialogControl* c = find_dialog_control(model, id);
  if (c != nullptr) c->checked = checked != 0 ? 1 : 0;
}

int32_t control_checked(const DialogModel* model, int32_t id) {
  const DialogControl* c = find_dialog_control(model, id);
  return c != nullptr && c->checked != 0 ? 1 : 0;
}

void check_radio_button(DialogModel* model, int32_t id) {
  DialogControl* chosen = find_dialog_control(model, id);
  if (chosen == nullptr) return;
  // The loop clears the chosen radio as well, so it must be checked after the loop. Controls of
  // other kinds keep their state even if their group number matches.
  for (DialogControl& c : model->controls)
    if (c.kind == kControlRadio && c.radio_group == chosen->radio_group) c.checked = 0;
  chosen->checked = 1;
}

void set_control_enabled(DialogModel* model, int32_t id, int32_t enabled) {
  DialogControl* c = find_dialog_control(model, id);
  if (c != nullptr) c->enabled = enabled != 0 ? 1 : 0;
}

void write_field_number(DialogModel* model, int32_t id, std::string_view format, double value) {
  DialogControl* c = find_dialog_control(model, id);
  if (c != nullptr) c->text = write_number_field(format, value);
}

// A missing field reads as 0.0, which the caller cannot tell from a typed zero.
double read_field_number(const DialogModel* model, int32_t id) {
  const DialogControl* c = find_dialog_control(model, id);
  return c != nullptr ? read_number_field(c->text) : 0.0;
}

int32_t read_field_integer(const DialogModel* model, int32_t id) {
  const DialogControl* c = find_dialog_control(model, id);
  return c != nullptr ? read_integer_field(c->text) : 0;
}

void apply_english_texts(DialogModel* model, const char* english_caption, const ControlText* texts,
                         int32_t count) {
  // Tests for Japanese, so any other language value gets the English texts.
  if (g_ui_language.load() == kUiLanguageJapanese) return;
  if (english_caption != nullptr) model->caption = english_caption;
  // Only replaces texts of controls already in the model, so the template must be built first.
  // With a count of 0, texts is not read and may be null.
  for (int32_t i = 0; i < count; ++i) set_control_text(model, texts[i].id, texts[i].english);
}
