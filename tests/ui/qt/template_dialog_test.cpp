// The Qt face of a template dialog, offscreen: widgets named by control id
// that show the model, clicks that reach the logic, OK that writes and
// Cancel that does not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/qt/qt_test_application.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "ui/qt/template_dialog.h"
#include "ui/sample_dialog.h"

namespace {

// Runs a TemplateDialog over SampleDialogLogic and drives it through its Qt widgets, which the
// tests look up by control number as object name. Clicks and typed text go in through the widgets,
// and the results are read back from the widgets and from g_sample_settings. The settings, the
// language and the program origin are globals, so the fixture restores them before and after a
// test. A test that needs other values sets them before it builds the dialog.
class TemplateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    restore();
  }
  void TearDown() override { restore(); }
  void restore() {
    g_sample_settings = SampleSettings();
    g_ui_language.store(kUiLanguageJapanese);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
  }
};

template <typename W>
W* control(QWidget* dialog, int32_t id) {
  W* w = dialog->findChild<W*>(QString::number(id));
  // A missing control is reported here but does not stop the test, so the null still reaches the
  // caller; the first test therefore asserts its four pointers before using them.
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

TEST_F(TemplateDialogTest, WidgetsFollowTheLogicAndOkWrites) {
  g_program_origin.axes[1] = 5.0;
  g_ui_language.store(kUiLanguageEnglish);
  SampleDialogLogic logic;
  TemplateDialog dialog(&logic, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Sample");
  EXPECT_EQ(dialog.objectName(), "900");
  auto* machine = control<QRadioButton>(&dialog, kMachineCoordinateRadio);
  auto* work = control<QRadioButton>(&dialog, kWorkpieceCoordinateRadio);
  auto* flag = control<QCheckBox>(&dialog, kSampleFlagBox);
  auto* length = control<QLineEdit>(&dialog, kSampleLengthField);
  ASSERT_TRUE(machine && work && flag && length);
  EXPECT_TRUE(machine->isChecked());
  EXPECT_TRUE(work->isEnabled());
  // 12.5 through "%8.3f" has six characters, hence the two leading spaces.
  EXPECT_EQ(length->text(), "  12.500");
  EXPECT_EQ(length->maxLength(), 24);
  work->click();
  EXPECT_TRUE(work->isChecked());
  EXPECT_FALSE(machine->isChecked());
  flag->click();
  EXPECT_TRUE(flag->isChecked());
  length->setFocus();
  // Selecting first makes insert replace "  12.500" instead of adding to it.
  length->selectAll();
  length->insert("3.25");  // as typed: reaches the model
  EXPECT_EQ(g_sample_settings.length, 12.5) << "nothing is written before OK";
  control<QPushButton>(&dialog, kDialogOk)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(g_sample_settings.choice, kCoordinateChoiceWork);
  EXPECT_EQ(g_sample_settings.flag, 1);
  EXPECT_EQ(g_sample_settings.length, 3.25);
}

TEST_F(TemplateDialogTest, CancelOfTheModalDialogChangesNothing) {
  const std::string before = capture_sample_settings();
  SampleDialogLogic logic;
  int32_t result = -1;
  // Queued before the call below, because run_template_dialog blocks until the dialog closes; the
  // timer fires inside its event loop.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "900" || !w->isVisible()) continue;
      // The flag is changed first so that Cancel has something to discard.
      w->findChild<QCheckBox*>(QString::number(kSampleFlagBox))->click();
      w->findChild<QPushButton*>(QString::number(kDialogCancel))->click();
    }
  });
  result = run_template_dialog(&logic, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(capture_sample_settings(), before);
}

}  // namespace
