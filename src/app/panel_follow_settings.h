// Whether the command menu bar and the tool display panel follow the main
// window when it is resized or moved, as the panel behaviour dialog sets
// them; not kept in the settings file. This file owns
// `g_panel_follow_settings`; the main window reads it, on the user-interface
// thread only.
#pragma once

#include <cstdint>

struct PanelFollowSettings {
  int32_t follow_resize = 1;     // move the shown panels along when the window is resized
  int32_t follow_move = 1;       // ... when it is moved
  int32_t auto_resize_work = 1;  // the dialog's "Auto Resize Work" choice; nothing acts on it
};

extern PanelFollowSettings g_panel_follow_settings;

// Gives the record its start values. Never fails.
void reset_panel_follow_settings();
