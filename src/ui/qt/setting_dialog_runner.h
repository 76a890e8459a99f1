// The Qt side of the settings commands' dialogs: opens the dialog of a
// settings command as a modal TemplateDialog over the active window, with
// Qt's colour chooser, the window count and the X, Y and Z keys held. This
// file owns the held-key record; user-interface thread only.
#pragma once

#include <cstdint>

// Runs the dialog of `command_id` (make_settings_dialog_logic). Returns 1
// OK, 0 Cancel or refused during a run, kDialogNotShown for a command that
// has no settings dialog.
int32_t run_setting_dialog_with_qt(int32_t command_id);

// 1 while the key of `letter` ('X', 'Y' or 'Z') is held in an open settings
// dialog (the work coordinate dialog's Set takes one axis then), else 0.
int32_t held_axis_key(char letter);

// Installs run_setting_dialog_with_qt as the settings commands' runner and
// make_basis_point_box as the view's basis point box. Call once at start-up,
// on the user-interface thread.
void install_setting_dialogs();
