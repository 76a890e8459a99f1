// The colour chooser on the offscreen platform: Qt's non-native colour
// dialog opens on the entry's colour with the program's custom colours (all
// 0 at start), gives back the chosen colour on OK and nothing on Cancel, and
// keeps the custom colours for the next opening.
#include <gtest/gtest.h>

#include <QColorDialog>

#include "app/qt/qt_test_application.h"
#include "host/display_settings.h"
#include "ui/colour_settings_dialog.h"
#include "ui/qt/colour_chooser.h"

namespace {

TEST(QtColourChooser, OpensOnTheColourAndKeepsTheCustomColours) {
  application();
  for (uint32_t c : g_custom_colours) EXPECT_EQ(c, 0u);
  std::unique_ptr<QColorDialog> dialog = make_qt_colour_dialog(make_colour(10, 20, 30), nullptr);
  EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->currentColor(), QColor(10, 20, 30));
  EXPECT_EQ(QColorDialog::customColor(15), QColor(0, 0, 0));
  QColorDialog::setCustomColor(3, QColor(1, 2, 3));
  dialog->setCurrentColor(QColor(200, 100, 50));
  dialog->accept();
  uint32_t chosen = 0;
  EXPECT_EQ(read_qt_colour_dialog(dialog.get(), QDialog::Accepted, &chosen), 1);
  EXPECT_EQ(chosen, make_colour(200, 100, 50));
  EXPECT_EQ(g_custom_colours[3], make_colour(1, 2, 3));
  chosen = 7;
  EXPECT_EQ(read_qt_colour_dialog(dialog.get(), QDialog::Rejected, &chosen), 0);
  EXPECT_EQ(chosen, 7u);
  for (uint32_t& c : g_custom_colours) c = 0;
}

}  // namespace
