// The status-bar and menu services. This file owns the installed record.
#include "host/shell_status_services.h"

namespace {

const ShellStatusServices kNoStatusServices = {nullptr, nullptr};
const ShellStatusServices* g_status_services = &kNoStatusServices;

}  // namespace

void install_shell_status_services(const ShellStatusServices* services) {
  g_status_services = services ? services : &kNoStatusServices;
}

void update_status_bar() {
  if (g_status_services->update_status_bar) g_status_services->update_status_bar();
}

void update_menu_checks() {
  if (g_status_services->update_menu_checks) g_status_services->update_menu_checks();
}
