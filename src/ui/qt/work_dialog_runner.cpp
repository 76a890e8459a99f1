// Opens a work dialog by template number with the template dialog widget.
#include "ui/qt/work_dialog_runner.h"

#include <QApplication>

#include "app/dialog_services.h"
#include "ui/qt/template_dialog.h"
#include "ui/work_dialogs.h"

int32_t run_work_dialog_with_qt(int32_t template_id) {
  std::unique_ptr<DialogLogic> logic = make_work_dialog_logic(template_id);
  if (logic == nullptr) return kDialogNotShown;
  return run_template_dialog(logic.get(), QApplication::activeWindow());
}
