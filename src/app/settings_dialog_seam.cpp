// The settings dialog runner (see settings_dialog_seam.h).
#include "app/settings_dialog_seam.h"

#include "app/dialog_services.h"

namespace {
// Holds one process-wide runner, which a later install replaces; only kDialogNotShown falls
// through to the template, so a cancelled dialog's 0 is returned without opening a second one.
SettingsDialogRunner g_settings_dialog_runner = nullptr;
}  // namespace

void install_settings_dialog_runner(SettingsDialogRunner runner) { g_settings_dialog_runner = runner; }

int32_t run_settings_dialog(int32_t command_id, int32_t template_id) {
  if (g_settings_dialog_runner != nullptr) {
    const int32_t result = g_settings_dialog_runner(command_id);
    if (result != kDialogNotShown) return result;
  }
  return run_work_dialog(template_id);
}
