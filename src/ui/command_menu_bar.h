// The command menu bar without a toolkit: the 21 buttons in slot order with
// the view key each one sends, their labels from g_command_bar_labels, and
// the click that hands the key to the 3D view's key map as if it had been
// pressed there. Owns no state; user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/message_file.h"

inline constexpr int32_t kCommandBarTemplate = 226;
inline constexpr int32_t kCommandBarSaveButton = 220;     // B, sent as a plain key
inline constexpr int32_t kCommandBarRestoreButton = 221;  // C, sent as a plain key

// The view key that button `button_id` sends, with *from_bar 1 when it goes
// marked as coming from the bar (all but 220 and 221, which send B and C as
// plain keys). Returns 0 (and *from_bar 0) when no button has that id.
int32_t command_bar_button_key(int32_t button_id, int32_t* from_bar);

// The slot of button `button_id`, or -1 when no button has that id.
int command_bar_slot_of(int32_t button_id);

// The caption of the bar (UTF-8).
const std::string& command_bar_caption();

// The label of the button in slot `slot` (UTF-8, "&" before the accelerator
// letter); "" for a slot out of range.
std::string command_bar_slot_label(int slot);

// A click on button `button_id`: its key goes to handle_view_key, marked as
// coming from the bar except for 220 and 221. Returns what handle_view_key
// returned, or kViewKeyIgnored for an id that is no button of the bar.
int command_bar_button_clicked(int32_t button_id);
