// Puts the Qt dialogs behind the commands' dialog seam (app/dialog_services.h):
// the file dialogs and the work dialogs by template number. Called once by
// the program's main after the QApplication exists; owns the installed
// service record.
#pragma once

// Installs the dialog services: the open, save and NC file dialogs of
// ui/file_dialogs.h over the active window, starting in the folder of the
// name the command passes, and run_work_dialog_with_qt for the template
// dialogs. Never fails.
void install_work_dialogs();

// Restores the no-dialog defaults (at shutdown and in tests). Never fails.
void uninstall_work_dialogs();
