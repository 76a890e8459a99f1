// The file dialogs' back-end on Qt: a non-native QFileDialog with the
// request's title, filters, folder, file name and OK label, and the
// work-coordinates check box (object name "1430") below the standard
// controls. Runs on the user-interface thread.
#pragma once

#include "ui/file_dialogs.h"

class QFileDialog;

// Shows `request` modally; returns 1 with `answer` when a file was chosen,
// 0 for Cancel.
int32_t show_qt_file_dialog(const FileDialogRequest& request, FileDialogAnswer* answer);

// Installs show_qt_file_dialog as the file dialogs' back-end. Call after
// the QApplication exists. Never fails.
void install_qt_file_dialogs();

// Builds the dialog of `request` without showing it (tests and
// show_qt_file_dialog). The caller owns the dialog.
QFileDialog* make_qt_file_dialog(const FileDialogRequest& request);

// Reads what `dialog`, accepted, holds into `answer`.
void read_qt_file_dialog(QFileDialog* dialog, FileDialogAnswer* answer);
