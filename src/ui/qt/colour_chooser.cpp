// Qt's colour dialog as the colour settings dialog's chooser.
#include "ui/qt/colour_chooser.h"

#include <QApplication>
#include <QColorDialog>

#include "host/display_settings.h"
#include "ui/colour_settings_dialog.h"

namespace {

// Carries colours between the program and Qt's dialog. Red sits in the lowest byte, so 0x000080FF
// becomes red 255, green 128, blue 0. Qt keeps custom colours for the whole application, so they
// are loaded before the dialog is made and collected after it ends.
QColor to_qcolor(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

uint32_t from_qcolor(const QColor& colour) {
  return make_colour(static_cast<uint32_t>(colour.red()), static_cast<uint32_t>(colour.green()),
                     static_cast<uint32_t>(colour.blue()));
}

}  // namespace

std::unique_ptr<QColorDialog> make_qt_colour_dialog(uint32_t initial, QWidget* owner) {
  for (int i = 0; i < kCustomColourCount; i++) QColorDialog::setCustomColor(i, to_qcolor(g_custom_colours[i]));
  auto dialog = std::make_unique<QColorDialog>(to_qcolor(initial), owner);
  dialog->setOption(QColorDialog::DontUseNativeDialog, true);
  return dialog;
}

int32_t read_qt_colour_dialog(const QColorDialog* dialog, int result, uint32_t* chosen) {
  // Done before the result is looked at, so custom colours changed in a cancelled dialog are kept
  // too; *chosen is then left untouched.
  for (int i = 0; i < kCustomColourCount; i++) g_custom_colours[i] = from_qcolor(QColorDialog::customColor(i));
  if (result != QDialog::Accepted) return 0;
  *chosen = from_qcolor(dialog->selectedColor());
  return 1;
}

int32_t choose_colour_with_qt(uint32_t initial, uint32_t* chosen) {
  std::unique_ptr<QColorDialog> dialog = make_qt_colour_dialog(initial, QApplication::activeModalWidget());
  const int result = dialog->exec();
  return read_qt_colour_dialog(dialog.get(), result, chosen);
}
