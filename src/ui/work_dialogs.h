// Which dialog logic answers which template when a command asks for a work
// dialog by number (run_work_dialog of app/dialog_services.h). Stateless.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/dialog_logic.h"

// A new logic for template `template_id`, or nullptr when no dialog of this
// list has that template.
std::unique_ptr<DialogLogic> make_work_dialog_logic(int32_t template_id);
