// The opening and click order of every dialog (see dialog_logic.h).
// Stateless.
#include "ui/dialog_logic.h"

// Runs a dialog's virtual methods in a fixed order: the template creates the controls, the English
// texts replace labels by id, and load then fills in values, which the texts therefore cannot
// overwrite.
void open_dialog_logic(DialogLogic* logic, DialogModel* model) {
  *model = DialogModel();
  logic->build_template(model);
  std::vector<ControlText> texts = logic->english_texts();
  apply_english_texts(model, logic->english_caption(), texts.data(), static_cast<int32_t>(texts.size()));
  logic->load(model);
}

int32_t click_dialog_control(DialogLogic* logic, DialogModel* model, int32_t id) {
  if (id == kDialogCancel) return 0;
  // OK and Cancel are handled before the lookup, so their enabled state is not tested.
  if (id == kDialogOk) return logic->accept(model) == 1 ? 1 : kDialogStillOpen;
  const DialogControl* control = find_dialog_control(model, id);
  if (control == nullptr || control->enabled == 0) return kDialogStillOpen;
  logic->clicked(model, id);
  return kDialogStillOpen;
}
