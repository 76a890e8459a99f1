// The dialog seam's Qt services: each command's request is handed to the
// file dialogs or the template dialog runner.
#include "ui/qt/work_dialog_install.h"

#include <string>

#include <QApplication>

#include "app/dialog_services.h"
#include "app/window_texts.h"
#include "ui/file_dialogs.h"
#include "ui/qt/work_dialog_runner.h"
#include "work_files/work_file_records.h"

namespace {

void* active_window() { return QApplication::activeWindow(); }

int32_t open_with_qt(int32_t kind, std::string* path) {
  std::string folder = path_drive_and_dir(*path);
  return ask_file_to_open(active_window(), kind, &folder, path);
}

// The save dialog's check box is the export coordinate of this save; its
// filter the form (1 DME, 2 to 4 the STL forms, 5 and above the savers).
int32_t save_with_qt(int32_t kind, std::string* path, int32_t* filter_index) {
  std::string folder = path_drive_and_dir(*path);
  if (ask_file_to_save(active_window(), kind, &folder, path) != 1) return 0;
  *filter_index = g_file_dialog_state.save_format;
  g_work_file_settings.export_coordinate = g_file_dialog_state.save_in_work ? kCoordinateWork : kCoordinateMachine;
  return 1;
}

// The NC dialog filters by the name's pattern when it has one ("*.NC"
// otherwise) and starts in its folder.
int32_t open_nc_with_qt(std::string* path) {
  std::string folder = path_drive_and_dir(*path);
  std::string name = path_file_name(*path, 1);
  std::string chosen = name.find('*') != std::string::npos ? name : "*.NC";
  if (ask_nc_file_to_open(active_window(), &folder, &chosen) != 1) return 0;
  *path = chosen;
  return 1;
}

const DialogServices kQtDialogServices = {open_with_qt, save_with_qt, open_nc_with_qt, run_work_dialog_with_qt};

}  // namespace

void install_work_dialogs() { install_dialog_services(&kQtDialogServices); }

void uninstall_work_dialogs() { install_dialog_services(nullptr); }
