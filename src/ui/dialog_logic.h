// What every dialog shares, without the toolkit: the interface each dialog's
// logic implements (the template's controls, what opening loads, what each
// control changes, what OK checks and writes) and the opening and click
// order that runs it. A dialog's logic holds its working copies; one
// instance per opening, owned by whoever opens the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog_model.h"

// Scroll codes of a scroll bar control.
inline constexpr int32_t kScrollLineLeft = 0;
inline constexpr int32_t kScrollLineRight = 1;
inline constexpr int32_t kScrollPageLeft = 2;
inline constexpr int32_t kScrollPageRight = 3;
inline constexpr int32_t kScrollThumbPosition = 4;  // the end of a thumb drag, at `position`

// click_dialog_control's result while the dialog stays open.
inline constexpr int32_t kDialogStillOpen = -1;

class DialogLogic {
 public:
  virtual ~DialogLogic() = default;

  // Fills `model` with the template: its id, the Japanese caption and every
  // control with the template's text, in the template's order.
  virtual void build_template(DialogModel* model) = 0;

  // The English caption (nullptr keeps the template's) and the English texts
  // of the controls that change with the language.
  virtual const char* english_caption() const { return nullptr; }
  virtual std::vector<ControlText> english_texts() const { return {}; }

  // Whether the dialog is made top-most when it opens.
  virtual bool top_most() const { return false; }

  // Loads the working copies from the settings and shows them: the radios
  // and check boxes, the numbers with the dialog's formats, the controls
  // that do not apply disabled.
  virtual void load(DialogModel* model) = 0;

  // A click on control `id` (a radio, a check box or a push button other
  // than OK and Cancel): changes the working copies and what is shown.
  virtual void clicked(DialogModel* model, int32_t id) = 0;

  // Edit field `id` reports a change (its new text is already in `model`):
  // a dialog whose fields follow one another updates them here. Default:
  // nothing.
  virtual void edited(DialogModel* model, int32_t id) { (void)model, (void)id; }

  // OK: reads the fields, checks them and copies the working values back.
  // Returns 1 to close the dialog, or 0 to keep it open (after a message)
  // with the working values as they are.
  virtual int32_t accept(DialogModel* model) = 0;

  // Whether a click on `id` changes the settings at once (such a control's
  // effect survives Cancel). Default: none does.
  virtual bool acts_at_once(int32_t id) const { (void)id; return false; }

  // A tab control above the controls: the number of its pages (default 0:
  // none), the label of page `page`, and the change to page `page`.
  virtual int32_t page_count() const { return 0; }
  virtual std::string page_label(int32_t page) const { (void)page; return ""; }
  virtual void select_page(DialogModel* model, int32_t page) { (void)model, (void)page; }

  // The cell of control `id` in the dialog's table of rows and columns, for
  // a dialog laid out as a table (row and column from 0). Returns false for
  // a control outside the table (the default for every control).
  virtual bool grid_cell(int32_t id, int32_t* row, int32_t* column) const {
    (void)id, (void)row, (void)column;
    return false;
  }

  // Edit field `id` lost the keyboard focus. Default: nothing.
  virtual void field_left(DialogModel* model, int32_t id) { (void)model, (void)id; }

  // A timer while the dialog is open: its period in milliseconds (default
  // 0: none) and its tick.
  virtual int32_t timer_period_ms() const { return 0; }
  virtual void tick(DialogModel* model) { (void)model; }

  // Whether control `id` is a horizontal scroll bar (its text the position
  // as a whole number) and its range. Default: no control is.
  virtual bool scroll_bar_range(int32_t id, int32_t* minimum, int32_t* maximum) const {
    (void)id, (void)minimum, (void)maximum;
    return false;
  }
  // Scroll bar `bar` was moved (a kScroll... code, and the position for
  // kScrollThumbPosition). Default: nothing.
  virtual void scroll(DialogModel* model, int32_t bar, int32_t code, int32_t position) {
    (void)model, (void)bar, (void)code, (void)position;
  }
};

// Opens the dialog: the template, then the English texts while the
// interface is English, then `load`. `model` is replaced. Never fails.
void open_dialog_logic(DialogLogic* logic, DialogModel* model);

// Routes a click on control `id`: OK (1) runs `accept` and returns 1 when it
// closes the dialog; Cancel (2) returns 0 and changes nothing; any other
// control goes to `clicked`. Returns kDialogStillOpen while the dialog stays
// open. A click on a disabled or absent control does nothing.
int32_t click_dialog_control(DialogLogic* logic, DialogModel* model, int32_t id);
