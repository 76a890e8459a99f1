// The file dialogs' Qt back-end on the offscreen platform: the non-native
// dialog shows the request (title, filters in Qt's form with the remembered
// one selected, folder, OK label, the work-coordinates box) and gives back
// the chosen file, filter and box; Cancel gives 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "app/qt/qt_test_application.h"
#include "ui/qt/file_dialog_back_end.h"

namespace {

// Turns a sample request into a Qt file dialog, compares what the dialog shows with the request
// and reads the answer back. One test holds the dialog itself, changes the choices and accepts it
// by code; the other goes through the blocking call and rejects the dialog from a timer.
FileDialogRequest work_request(const std::string& folder) {
  FileDialogRequest r;
  r.title = "Work";
  r.filters = {{"DME(*.DME)", "*.DME"}, {"DMF(*.DMF)", "*.DMF"}, {"Work(*.DME;*.DMF;*.STL)", "*.DME;*.DMF;*.STL"}};
  // Filters count from 1: 3 is the "Work" entry, and choosing DMF later answers 2.
  r.filter_index = 3;
  r.folder = folder;
  r.ok_label = "&GO";
  r.has_check_box = 1;
  r.check_box_text = "Workpiece Coordinate";
  r.check_box_checked = 1;
  return r;
}

std::string temporary_folder() {
  // mkdtemp writes the folder's name over the X characters, so the pattern has to be a writable
  // array and not a string literal.
  char pattern[] = "/tmp/zelmor_file_dialog_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? made : "/tmp";
}

TEST(QtFileDialog, ShowsTheRequestAndReadsTheChoice) {
  application();
  const std::string folder = temporary_folder();
  const std::string file = folder + "/part.DMF";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  QFileDialog* dialog = make_qt_file_dialog(work_request(folder));
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->windowTitle(), "Work");
  EXPECT_EQ(dialog->nameFilters(),
            (QStringList{"DME (*.DME)", "DMF (*.DMF)", "Work (*.DME *.DMF *.STL)"}));
  EXPECT_EQ(dialog->selectedNameFilter(), "Work (*.DME *.DMF *.STL)");
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "&GO");
  EXPECT_EQ(QDir(dialog->directory()).absolutePath().toStdString(), folder);
  // The box carries its control id as its object name.
  auto* box = dialog->findChild<QCheckBox*>("1430");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(box->text(), "Workpiece Coordinate");
  dialog->show();
  // The request had the box ticked, so the 0 expected below can only come from the dialog's own
  // state.
  box->click();
  dialog->selectNameFilter("DMF (*.DMF)");
  dialog->selectFile(QString::fromStdString(file));
  // accept is protected in QFileDialog but public in QDialog, hence the cast; the call is virtual
  // and still runs QFileDialog's version.
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the file
  FileDialogAnswer answer;
  read_qt_file_dialog(dialog, &answer);
  EXPECT_EQ(answer.path, file);
  EXPECT_EQ(answer.filter_index, 2);
  EXPECT_EQ(answer.check_box_checked, 0);
  delete dialog;
  // The file goes first, since a folder that still has an entry cannot be removed.
  std::remove(file.c_str());
  std::remove(folder.c_str());
}

TEST(QtFileDialog, CancelAnswersZero) {
  application();
  // Queued before the dialog opens, because show_qt_file_dialog returns only once the dialog has
  // ended. The timer fires inside the dialog's event loop and finds it among the top-level
  // widgets, as the test has no pointer to it.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w)) d->reject();
  });
  FileDialogRequest request = work_request("/tmp");
  request.has_check_box = 0;
  FileDialogAnswer answer;
  EXPECT_EQ(show_qt_file_dialog(request, &answer), 0);
}

}  // namespace
