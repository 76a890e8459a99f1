// The seam through which the settings commands open their dialogs: the
// dialogs' start-up installs a runner that opens the dialog of a command
// (one template may serve two commands, as the D and H offset tables do).
// This file owns the installed runner; without one, or for a command the
// runner has no dialog for, the template goes to run_work_dialog.
#pragma once

#include <cstdint>

// Opens the settings dialog of `command_id` modally. Returns 1 OK, 0 Cancel
// or refused, or kDialogNotShown when it has no dialog for the command.
using SettingsDialogRunner = int32_t (*)(int32_t command_id);

// Makes `runner` the settings dialog runner; nullptr removes it.
void install_settings_dialog_runner(SettingsDialogRunner runner);

// The dialog of `command_id` (template `template_id`) as the runner opens
// it, else run_work_dialog(template_id). Returns 1 OK, 0 Cancel, or
// kDialogNotShown.
int32_t run_settings_dialog(int32_t command_id, int32_t template_id);
