// Opens a settings command's dialog with the template dialog widget.
#include "ui/qt/setting_dialog_runner.h"

#include <QApplication>
#include <QWidget>

#include "app/dialog_services.h"
#include "app/settings_dialog_seam.h"
#include "ui/qt/colour_chooser.h"
#include "ui/qt/template_dialog.h"
#include "ui/settings_dialog_table.h"

namespace {

int32_t count_shown_windows() {
  int32_t count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++count;
  return count;
}

}  // namespace

int32_t run_setting_dialog_with_qt(int32_t command_id) {
  SettingsDialogTools tools;
  tools.choose_colour = choose_colour_with_qt;
  tools.count_windows = count_shown_windows;
  int32_t refused = 0;
  std::unique_ptr<DialogLogic> logic = make_settings_dialog_logic(command_id, tools, &refused);
  if (refused) return 0;
  if (logic == nullptr) return kDialogNotShown;
  return run_template_dialog(logic.get(), QApplication::activeWindow());
}

void install_setting_dialogs() { install_settings_dialog_runner(run_setting_dialog_with_qt); }
