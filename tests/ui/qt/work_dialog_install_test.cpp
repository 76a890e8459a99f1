// The installed dialog seam on the offscreen platform: commands open the
// real dialogs (the control point dialog, the STL read settings before a
// load, the work file dialog); Cancel leaves every record as it was and OK
// writes through.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/app_settings.h"
#include "app/command_table.h"
#include "app/qt/qt_test_application.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "platform/temp_folder.h"
#include "ui/file_dialogs.h"
#include "ui/qt/file_dialog_back_end.h"
#include "ui/qt/work_dialog_install.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

// Sends menu commands through dispatch_command with the Qt dialogs installed, and plays the user
// from a zero timer. A command blocks while its modal dialog is open, so the timer has to be
// queued before the dispatch and must close the dialog itself. The outcome is then read from the
// global records for position, file names, import and export settings and work models. The fixture
// restores most of these on both sides of a test and removes the dialogs before the final restore.
class InstalledWorkDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    restore();
    install_qt_file_dialogs();
    install_work_dialogs();
  }
  void TearDown() override {
    uninstall_work_dialogs();
    install_file_dialog_back_end(nullptr);
    restore();
  }
  // Leaves g_work_models and the save file name alone, so a test that sets those has to clear them
  // itself. The preset request goes back to 0, which makes a load ask for its file.
  void restore() {
    g_ui_language.store(kUiLanguageEnglish);
    const double zero[5] = {0, 0, 0, 0, 0};
    set_program_position(zero);
    set_machine_position(zero);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    g_file_names.work_file.clear();
    g_preset_file_request = 0;
    g_stl_import_transform = StlImportTransform();
    g_work_file_settings = WorkFileSettings();
    reset_file_dialog_state();
  }
};

// Covers the first three of the five axes, as text with six decimals, so two positions can be
// compared in one expectation.
std::string capture_position() {
  double p[5];
  get_program_position(p);
  return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

// Once the modal dialog named `name` shows, hands it to `work`.
void when_shown(const QString& name, std::function<void(QWidget*)> work) {
  // The name and the callback are copied because the timer fires after when_shown has returned.
  // Locals that a callback captures by reference are still alive then, since the test is waiting
  // inside dispatch_command.
  QTimer::singleShot(0, [name, work] {
    // Returning from inside the loop ends the lambda at the first visible match, so the failure
    // below is reached when no window has the name.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == name) return work(w);
    ADD_FAILURE() << "no dialog " << name.toStdString() << " showed";
  });
}

// Types `text` over edit field `id` as a user would (the model follows).
void type_into(QWidget* dialog, int32_t id, const char* text) {
  // The field must exist in the dialog, as the pointer is used at once.
  auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
  edit->selectAll();
  edit->insert(text);
}

void click(QWidget* dialog, int32_t id) { dialog->findChild<QPushButton*>(QString::number(id))->click(); }

// The same edit is made twice, first closed with button 2 and then with button 1, so the
// difference in outcome comes from the button alone. After the first round X is still 1; after the
// second it is 40 and Y keeps its 2.
TEST_F(InstalledWorkDialogs, TheControlPointCommandOpensItsDialogCancelKeepsThePosition) {
  const double start[5] = {1, 2, 3, 0, 0};
  set_program_position(start);
  const std::string before = capture_position();
  std::string shown_caption;
  when_shown("155", [&](QWidget* dialog) {
    shown_caption = dialog->windowTitle().toStdString();
    type_into(dialog, 156, "40");
    click(dialog, 2);
  });
  EXPECT_EQ(dispatch_command(154, 0), kCommandHandled);
  EXPECT_EQ(shown_caption, "Control Point");
  EXPECT_EQ(capture_position(), before);

  // The first timer has fired and is spent, so the second dialog needs its own, queued before the
  // second dispatch.
  when_shown("155", [](QWidget* dialog) {
    type_into(dialog, 156, "40");
    click(dialog, 1);
  });
  EXPECT_EQ(dispatch_command(154, 0), kCommandHandled);
  double p[5];
  get_program_position(p);
  EXPECT_EQ(p[0], 40.0);
  EXPECT_EQ(p[1], 2.0);
}

// With a file name already set and the preset request at 1, the load goes past the file chooser to
// the STL settings. The named file is never created by the test: Cancel comes before any reading,
// and nx staying 0 shows that no model was built.
TEST_F(InstalledWorkDialogs, ALoadOpensTheStlReadSettingsAndCancelReadsNothing) {
  g_file_names.work_file = "part.STL";
  g_preset_file_request = 1;
  const int32_t import_before = g_work_file_settings.import_coordinate;
  bool shown = false;
  when_shown("282", [&](QWidget* dialog) {
    shown = true;
    // A setting is switched before Cancel, so the check of scale_on[0] below proves that the
    // change was dropped.
    dialog->findChild<QAbstractButton*>("1425")->click();  // the X scale
    click(dialog, 2);
  });
  EXPECT_EQ(dispatch_command(32784, 0), kCommandHandled);
  EXPECT_TRUE(shown);
  EXPECT_EQ(g_stl_import_transform.scale_on[0], 0);
  EXPECT_EQ(g_work_file_settings.import_coordinate, import_before);
  EXPECT_EQ(g_work_models[0].nx, 0);
}

// The same command as in the STL test, but with the preset request at 0 and no file name, so the
// file chooser comes up. Rejecting it must leave both the name and the model empty.
TEST_F(InstalledWorkDialogs, ALoadFromTheMenuOpensTheWorkFileDialog) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
        shown = true;
        dialog->reject();
      }
  });
  EXPECT_EQ(dispatch_command(32784, 0), kCommandHandled);
  EXPECT_TRUE(shown);
  EXPECT_EQ(g_work_models[0].nx, 0);
  EXPECT_TRUE(g_file_names.work_file.empty());
}

// The save dialog's filter picks the form and its check box the export
// coordinate of the saved work.
TEST_F(InstalledWorkDialogs, TheSaveDialogsFilterAndCheckBoxReachTheSave) {
  // A work has to exist before the save command, or there would be nothing to write.
  const double box[6] = {0, 0, 0, 10, 10, 10};
  ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 1.0), 1);
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string file = folder / "out.STL";
  int32_t filters = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      filters = static_cast<int32_t>(dialog->nameFilters().size());
      // The list counts from 0 and save_format from 1, so entry 2 is expected back as format 3.
      // value() gives an empty string when the list is too short, and the count is checked after
      // the dialog has closed.
      dialog->selectNameFilter(dialog->nameFilters().value(2));  // the third form
      dialog->findChild<QCheckBox*>("1430")->click();
      dialog->selectFile(QString::fromStdString(file));
      // accept is protected in QFileDialog but public in QDialog; through the base pointer the
      // call compiles and, being virtual, still runs the file dialog's own version.
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  EXPECT_EQ(dispatch_command(32786, 0), kCommandHandled);
  EXPECT_GE(filters, 3);
  EXPECT_EQ(g_file_dialog_state.save_format, 3);
  EXPECT_EQ(g_work_file_settings.export_coordinate, kCoordinateWork);
  // The third form is binary STL: 80 bytes of header, a count, 50 bytes a facet.
  ASSERT_TRUE(std::filesystem::exists(file));
  // 84 is the header plus the four-byte count. Twelve facets, for example, would make 684 bytes,
  // and 600 divides by 50 without remainder.
  EXPECT_EQ((std::filesystem::file_size(file) - 84) % 50, 0u);
  // The model is freed before it is overwritten with an empty one, otherwise its memory could no
  // longer be reached. The fixture does not reset these, so the next test would see them.
  free_work_model(&g_work_models[0]);
  g_work_models[0] = WorkModel{};
  g_file_names.save_file.clear();
}

}  // namespace
