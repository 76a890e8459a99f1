// The toolkit-free picture of an open dialog: its caption and its controls
// (id, kind, text, check state, enabled state), which the dialog logic reads
// and writes and the Qt layer mirrors into widgets. One DialogModel per open
// dialog, owned by whoever opened it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The standard buttons' ids.
inline constexpr int32_t kDialogOk = 1;
inline constexpr int32_t kDialogCancel = 2;

// Control kinds of the templates.
inline constexpr int32_t kControlStatic = 0;    // a label
inline constexpr int32_t kControlGroup = 1;     // a group box
inline constexpr int32_t kControlButton = 2;    // a push button
inline constexpr int32_t kControlRadio = 3;     // an automatic radio button
inline constexpr int32_t kControlCheckBox = 4;  // an automatic check box
inline constexpr int32_t kControlEdit = 5;      // an edit field

struct DialogControl {
  int32_t id = 0;
  int32_t kind = kControlStatic;
  int32_t radio_group = 0;  // radios of one group share it
  std::string text;         // label, or an edit field's contents
  int32_t checked = 0;
  int32_t enabled = 1;
  int32_t visible = 1;
};

struct DialogModel {
  int32_t template_id = 0;
  std::string caption;
  std::vector<DialogControl> controls;  // in the template's order
};

// An English text of one control, as a dialog lists them.
struct ControlText {
  int32_t id;
  const char* english;
};

// Appends a control to `model` with the template's (Japanese) text. Returns
// the control, valid until the next control is added.
DialogControl* add_dialog_control(DialogModel* model, int32_t id, int32_t kind, std::string_view text,
                                  int32_t radio_group = 0);

// The control `id` of `model`, or nullptr when the template lacks it.
DialogControl* find_dialog_control(DialogModel* model, int32_t id);
const DialogControl* find_dialog_control(const DialogModel* model, int32_t id);

// Sets the text of control `id`; no effect when the template lacks it.
void set_control_text(DialogModel* model, int32_t id, std::string_view text);

// The text of control `id`, "" when the template lacks it.
std::string control_text(const DialogModel* model, int32_t id);

// Sets the check state of control `id` (0 or 1); no effect without it.
void set_control_checked(DialogModel* model, int32_t id, int32_t checked);

// 1 when control `id` exists and is checked, else 0.
int32_t control_checked(const DialogModel* model, int32_t id);

// Checks radio `id` and clears the other radios of its group: exactly one
// per group is checked. No effect when the template lacks it.
void check_radio_button(DialogModel* model, int32_t id);

// Enables (1) or disables (0) control `id`; no effect without it.
void set_control_enabled(DialogModel* model, int32_t id, int32_t enabled);

// Writes `value` into edit field `id` with the printf-style `format`
// ("%8.3f"); no effect when the template lacks the field.
void write_field_number(DialogModel* model, int32_t id, std::string_view format, double value);

// Reads edit field `id` as a number field (see number_fields.h); 0 when the
// template lacks it.
double read_field_number(const DialogModel* model, int32_t id);

// Reads edit field `id` as an integer field; 0 when the template lacks it.
int32_t read_field_integer(const DialogModel* model, int32_t id);

// The language step of every opening: while the interface is English, sets
// `english_caption` (when not null) and the listed texts; controls not
// listed keep the template's text. With Japanese nothing changes. Never
// fails.
void apply_english_texts(DialogModel* model, const char* english_caption, const ControlText* texts,
                         int32_t count);
