// The Qt back-end of the file dialogs (see file_dialog_back_end.h).
// Stateless.
#include "ui/qt/file_dialog_back_end.h"

#include <memory>

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QStringList>

namespace {

// Builds a Qt file dialog from a request, runs it modally and copies the user's choice into the
// answer. show_qt_file_dialog drives the sequence: make_qt_file_dialog, exec, then
// read_qt_file_dialog only after acceptance, so Cancel leaves the answer untouched. Making and
// reading find the check box by its object name alone.
QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QFileDialog* make_qt_file_dialog(const FileDialogRequest& request) {
  auto* dialog = new QFileDialog(static_cast<QWidget*>(request.owner));
  // The check box below needs a dialog made of Qt widgets: a native one would not show anything
  // added to its layout.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setObjectName(request.save ? "SaveFileDialog" : "OpenFileDialog");
  if (!request.title.empty()) dialog->setWindowTitle(text_of(request.title));
  dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const FileFilter& f : request.filters) filters << text_of(qt_filter_text(f));
  dialog->setNameFilters(filters);
  // The request counts filters from 1: 2 selects filters[1], while 0 becomes -1 and leaves Qt's
  // default choice.
  int index = request.filter_index - 1;
  if (index >= 0 && index < filters.size()) dialog->selectNameFilter(filters[index]);
  if (!request.folder.empty()) dialog->setDirectory(text_of(request.folder));
  if (!request.file_name.empty()) dialog->selectFile(text_of(request.file_name));
  if (!request.ok_label.empty()) dialog->setLabelText(QFileDialog::Accept, text_of(request.ok_label));
  if (request.has_check_box) {
    auto* box = new QCheckBox(text_of(request.check_box_text), dialog);
    box->setObjectName(QString::number(kWorkCoordinatesBox));
    box->setChecked(request.check_box_checked != 0);
    // rowCount() is the first row past the standard controls, and the column span of -1 stretches
    // the box to the right edge.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);
  }
  return dialog;
}

void read_qt_file_dialog(QFileDialog* dialog, FileDialogAnswer* answer) {
  QStringList chosen = dialog->selectedFiles();
  answer->path = chosen.isEmpty() ? std::string() : chosen.first().toStdString();
  // indexOf gives -1 for a filter that is not in the list, so the answer is 0 then and otherwise
  // counts from 1, as the request does.
  answer->filter_index = static_cast<int32_t>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1;
  auto* box = dialog->findChild<QCheckBox*>(QString::number(kWorkCoordinatesBox));
  answer->check_box_checked = box != nullptr && box->isChecked() ? 1 : 0;
}

int32_t show_qt_file_dialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  // Deletes the dialog on both return paths instead of leaving it to the owner window.
  std::unique_ptr<QFileDialog> dialog(make_qt_file_dialog(request));
  if (dialog->exec() != QDialog::Accepted) return 0;
  read_qt_file_dialog(dialog.get(), answer);
  return 1;
}

void install_qt_file_dialogs() { install_file_dialog_back_end(show_qt_file_dialog); }
