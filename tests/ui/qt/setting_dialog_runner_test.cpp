// The settings commands open their dialogs through the runner installed at
// start-up: each command opens the dialog of its template (the D and H
// offset tables share one, with their own captions), Cancel writes nothing,
// OK writes the dialog's settings, the offset tables open no dialog during
// a run, an axis key held in the work coordinate dialog is seen, and the
// view's basis point box shows the panel's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/app_settings.h"
#include "app/command_table.h"
#include "app/qt/main_window.h"
#include "app/qt/view_widget.h"
#include "app/qt/qt_test_application.h"
#include "app/settings_dialog_seam.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "simulation/run_records.h"
#include "ui/dialog_templates.h"
#include "ui/qt/setting_dialog_runner.h"
#include "ui/view_value_dialogs.h"
#include "view/view_input_state.h"

namespace {

// Sends settings commands through dispatch_command and operates the dialogs they open from inside
// the dialogs' own modal loops. run_command queues a callback that notes the open dialog's
// template and caption, then lets the test act on it and end it. The fixture installs the dialogs
// before each test, and afterwards removes the runner and the basis box maker and resets the
// settings and the run state. The basis point test uses no command and sends mouse events straight
// to the view.
class SettingDialogRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    g_ui_language.store(kUiLanguageJapanese);
    install_setting_dialogs();
  }
  void TearDown() override {
    install_settings_dialog_runner(nullptr);
    install_basis_box_maker(nullptr);
    reset_app_settings_to_defaults();
    reset_simulation_run_state();
  }
};

// What the dialog that command `id` opened showed: its template (object
// name) and caption, before `act` ended it; "" when none opened.
struct Opened {
  QString template_id;
  QString caption;
};

// The timer is queued first because dispatch_command blocks while a modal dialog is open. `act`
// must end the dialog, or the command does not return.
Opened run_command(int32_t id, const std::function<void(QDialog*)>& act) {
  Opened opened;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // With no dialog open both fields stay empty, which is what the test of the offset tables
    // during a run looks for.
    if (dialog == nullptr) return;
    // Noted before `act`, while the dialog is sure to be still there.
    opened = {dialog->objectName(), dialog->windowTitle()};
    act(dialog);
  });
  // The command has to count as handled even when it opens no dialog.
  EXPECT_EQ(dispatch_command(id, 0), kCommandHandled) << id;
  // Lets the timer fire when no modal loop ran. Its callback refers to this function's locals, so
  // it must not be left pending after the return.
  QCoreApplication::processEvents();
  return opened;
}

void cancel(QDialog* dialog) { dialog->reject(); }

TEST_F(SettingDialogRunnerTest, EachSettingsCommandOpensTheDialogOfItsTemplate) {
  struct Case {
    int32_t command;
    int32_t template_id;
    const char* caption;  // nullptr: the template's own
  };
  const Case cases[] = {
      {104, 103, nullptr},   {122, 127, nullptr},   {128, 137, nullptr},
      {208, 207, nullptr},   {32779, 218, nullptr}, {32812, 162, nullptr},
      {32819, 217, nullptr}, {32841, 234, nullptr}, {32842, 234, kHCodeTableJapaneseCaption},
      {32852, 236, nullptr}, {32884, 263, nullptr}, {32894, 272, nullptr},
      {32900, 279, nullptr}, {32907, 284, nullptr}, {32912, 287, nullptr},
  };
  for (const Case& c : cases) {
    Opened opened = run_command(c.command, cancel);
    EXPECT_EQ(opened.template_id, QString::number(c.template_id)) << c.command;
    // A null entry is compared with the template's own caption. Commands 32841 and 32842 both open
    // template 234, so only the caption tells them apart.
    const char* caption = c.caption != nullptr ? c.caption : dialog_template_caption(c.template_id);
    EXPECT_EQ(opened.caption, QString::fromUtf8(caption)) << c.command;
  }
}

TEST_F(SettingDialogRunnerTest, OkWritesTheDialogsSettingsAndCancelDoesNot) {
  g_window_startup_settings.command_bar = 0;
  // Controls are found by their ids as object names: "210" is the command bar box and "1" the
  // button that accepts. The click flips the box, so the result depends on the setting it opened
  // with.
  auto tick_command_bar_box = [](QDialog* dialog, bool ok) {
    auto* box = dialog->findChild<QCheckBox*>("210");
    ASSERT_NE(box, nullptr);
    box->click();
    if (ok) dialog->findChild<QPushButton*>("1")->click();
    else dialog->reject();
  };
  // Cancel goes first: the setting is still 0 when the second dialog opens, so its click ticks the
  // box and OK writes 1.
  run_command(208, [&](QDialog* d) { tick_command_bar_box(d, false); });
  EXPECT_EQ(g_window_startup_settings.command_bar, 0);
  run_command(208, [&](QDialog* d) { tick_command_bar_box(d, true); });
  EXPECT_EQ(g_window_startup_settings.command_bar, 1);
}

TEST_F(SettingDialogRunnerTest, OffsetTablesOpenNoDialogDuringARun) {
  g_simulation_run_state.run_mode.store(kRunModeRealCut);
  for (int32_t id : {32841, 32842, 32884}) EXPECT_EQ(run_command(id, cancel).template_id, QString()) << id;
  // Command 128 still opens its dialog in the same run mode, so the run holds back the offset
  // tables and not the settings dialogs as a whole.
  EXPECT_EQ(run_command(128, cancel).template_id, "137");
}

TEST_F(SettingDialogRunnerTest, AnAxisKeyCountsAsHeldWhileTheDialogIsOpen) {
  // Starts at -1, a value none of the checks expects, so the test fails if the dialog never opens
  // and nothing is read.
  int32_t held[3] = {-1, -1, -1};
  run_command(32884, [&](QDialog* dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
    // sendEvent delivers the key before it returns, so the held state can be read on the next
    // line. X is read too, to show that pressing Y does not count for another axis.
    QCoreApplication::sendEvent(dialog, &press);
    held[0] = held_axis_key('X');
    held[1] = held_axis_key('Y');
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, "y");
    QCoreApplication::sendEvent(dialog, &release);
    held[2] = held_axis_key('Y');
    dialog->reject();
  });
  EXPECT_EQ(held[0], 0);
  EXPECT_EQ(held[1], 1);
  EXPECT_EQ(held[2], 0);
}

TEST_F(SettingDialogRunnerTest, RightClickAtTheViewsCornerShowsTheBasisPointBox) {
  struct Case {
    double z;
    const char* sentence;
  };
  // A Z origin of exactly 0 gives the sentence that the system equals the machine's; a shift of
  // only 0.001 already gives the one that announces an offset.
  const Case cases[] = {{0.0, "機械座標系と同一です。"}, {0.001, "下記のようにズレがあります"}};
  for (const Case& c : cases) {
    // Set before the right click, as the box's sentence depends on it.
    g_program_origin.axes[2] = c.z;
    MainWindow window;
    window.resize(800, 600);
    window.show();
    QWidget* view = window.findChild<QWidget*>("Picture");
    ASSERT_NE(view, nullptr);
    // Five pixels in from the top left, inside the corner where a right click opens the box.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    // The button state is NoButton here, because Qt leaves the released button out of a release
    // event's state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    QWidget* box = view->findChild<QWidget*>("BasisPointBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    auto* sentence = box->findChild<QLabel*>(QString::number(kBasisPointSentence));
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(sentence->text(), QString::fromUtf8(c.sentence)) << c.z;
    QMouseEvent left(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &left);  // the next press closes it
    EXPECT_FALSE(box->isVisible());
  }
  // The fixture's TearDown does not name the origin or the view's input state, so the test puts
  // both back itself.
  g_program_origin.axes[2] = 0.0;
  reset_view_input_state();
}

}  // namespace
