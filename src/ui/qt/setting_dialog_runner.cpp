// Opens a settings command's dialog with the template dialog widget.
#include "ui/qt/setting_dialog_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/dialog_services.h"
#include "app/qt/view_widget.h"
#include "app/settings_dialog_seam.h"
#include "ui/qt/basis_point_box.h"
#include "ui/qt/colour_chooser.h"
#include "ui/qt/template_dialog.h"
#include "ui/settings_dialog_table.h"

namespace {

// The X, Y and Z keys held while a settings dialog is open.
int32_t g_held_axis_keys[3] = {};

// Application-wide filter that records the axis keys whichever widget has the focus. It returns
// false throughout, so the keys still reach the edit fields.
class AxisKeyWatch : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeat sends extra releases and presses while a key stays down, which would make the
    // record flicker. The three key codes are consecutive, so Key_Y gives index 1.
    if (!key->isAutoRepeat() && key->key() >= Qt::Key_X && key->key() <= Qt::Key_Z)
      g_held_axis_keys[key->key() - Qt::Key_X] = press ? 1 : 0;
    return false;
  }
};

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
  tools.held_key = held_axis_key;
  int32_t refused = 0;
  std::unique_ptr<DialogLogic> logic = make_settings_dialog_logic(command_id, tools, &refused);
  // Tested before the null logic, so that a refusal reports 0, like Cancel, and not
  // kDialogNotShown.
  if (refused) return 0;
  if (logic == nullptr) return kDialogNotShown;
  AxisKeyWatch watch;
  // Releases after the filter's removal go unseen, so a key held when the last dialog closed would
  // still count as held.
  for (int32_t& held : g_held_axis_keys) held = 0;
  qApp->installEventFilter(&watch);
  const int32_t result = run_template_dialog(logic.get(), QApplication::activeWindow());
  qApp->removeEventFilter(&watch);
  return result;
}

int32_t held_axis_key(char letter) {
  // Keeps the index within 0 to 2; a lower-case letter also gives 0.
  if (letter < 'X' || letter > 'Z') return 0;
  return g_held_axis_keys[letter - 'X'];
}

void install_setting_dialogs() {
  install_settings_dialog_runner(run_setting_dialog_with_qt);
  install_basis_box_maker(make_basis_point_box);
}
