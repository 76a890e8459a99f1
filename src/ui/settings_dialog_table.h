// Which dialog logic answers which settings command (the offset tables, the
// settings and information dialogs, the interference checks, the colours
// and the display dialogs), with the toolkit's pieces some of them need
// handed in. Stateless.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/colour_settings_dialog.h"
#include "ui/dialog_logic.h"

// What the toolkit gives the dialogs; every member may be null.
struct SettingsDialogTools {
  ColourChooser choose_colour = nullptr;           // the colour dialog's chooser
  int32_t (*count_windows)() = nullptr;            // the version dialog's window count
  int32_t (*held_key)(char letter) = nullptr;      // the work coordinate dialog's Set
};

// A new logic for command `command_id` (104, 122, 128, 208, 32779, 32812,
// 32819, 32841, 32842, 32852, 32884, 32894, 32900, 32907, 32912), or nullptr
// for another command. The offset tables (32841, 32842, 32884) are refused
// during a run: *refused is then 1 and nullptr is returned.
std::unique_ptr<DialogLogic> make_settings_dialog_logic(int32_t command_id, const SettingsDialogTools& tools,
                                                        int32_t* refused);
