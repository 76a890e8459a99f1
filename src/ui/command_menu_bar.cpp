// The command menu bar's buttons and keys (see command_menu_bar.h).
#include "ui/command_menu_bar.h"

#include "view/view_keys.h"

namespace {

// The key of each slot, in the order of CommandBarLabels::kButtonIds. The
// perspective button sends the view's own "@" key, so that it switches the
// perspective as pressing "@" in the view does.
constexpr int32_t kSlotKeys[kCommandBarButtonCount] = {'R', 'F', 'Z', 'W', 'S', '1', '2', '3', '4', '5', '6',
                                                       '7', '8', '9', '0', 'U', 'D', 'P', kViewKeyAt, 'C', 'B'};

}  // namespace

int32_t command_bar_button_key(int32_t button_id, int32_t* from_bar) {
  const int slot = command_bar_slot_of(button_id);
  *from_bar = 0;
  if (slot < 0) return 0;
  *from_bar = button_id == kCommandBarSaveButton || button_id == kCommandBarRestoreButton ? 0 : 1;
  return kSlotKeys[slot];
}

int command_bar_slot_of(int32_t button_id) {
  for (int slot = 0; slot < kCommandBarButtonCount; ++slot)
    if (CommandBarLabels::kButtonIds[slot] == button_id) return slot;
  return -1;
}

const std::string& command_bar_caption() { return g_command_bar_labels.caption; }

std::string command_bar_slot_label(int slot) {
  if (slot < 0 || slot >= kCommandBarButtonCount) return "";
  return g_command_bar_labels.buttons[slot];
}

int command_bar_button_clicked(int32_t button_id) {
  ViewKeyModifiers modifiers;
  const int32_t key = command_bar_button_key(button_id, &modifiers.from_command_bar);
  if (key == 0) return kViewKeyIgnored;
  return handle_view_key(key, modifiers);
}
