// The Qt side of run_work_dialog: opens the work dialog of a template number
// as a modal TemplateDialog over the active window. Stateless; runs on the
// user-interface thread.
#pragma once

#include <cstdint>

// Runs the dialog of `template_id` (make_work_dialog_logic). Returns 1 OK,
// 0 Cancel, or kDialogNotShown when no dialog has that template. Meant as
// the run_dialog member of the installed DialogServices.
int32_t run_work_dialog_with_qt(int32_t template_id);
