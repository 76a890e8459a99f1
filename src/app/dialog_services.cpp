// The dialog services and their no-dialog defaults (see dialog_services.h).
#include "app/dialog_services.h"

namespace {

// Forwards a dialog request to the matching function of the installed record, and answers 0 or
// kDialogNotShown itself when no record is installed or the member is null. The pointer is
// followed at call time, so the record must stay alive until another one or nullptr is installed.
const DialogServices* g_dialog_services = nullptr;

}  // namespace

void install_dialog_services(const DialogServices* services) { g_dialog_services = services; }

int32_t choose_file_to_open(int32_t kind, std::string* path) {
  if (g_dialog_services == nullptr || g_dialog_services->ask_file_to_open == nullptr) return 0;
  return g_dialog_services->ask_file_to_open(kind, path);
}

int32_t choose_file_to_save(int32_t kind, std::string* path, int32_t* filter_index) {
  if (g_dialog_services == nullptr || g_dialog_services->ask_file_to_save == nullptr) return 0;
  return g_dialog_services->ask_file_to_save(kind, path, filter_index);
}

int32_t choose_nc_file_to_open(std::string* path) {
  if (g_dialog_services == nullptr || g_dialog_services->ask_nc_file_to_open == nullptr) return 0;
  return g_dialog_services->ask_nc_file_to_open(path);
}

int32_t run_work_dialog(int32_t template_id) {
  // A distinct value, not 0, lets the caller tell a missing dialog from a Cancel.
  if (g_dialog_services == nullptr || g_dialog_services->run_dialog == nullptr) return kDialogNotShown;
  return g_dialog_services->run_dialog(template_id);
}
