// The panel-follow switches of the main window.
#include "app/panel_follow_settings.h"

PanelFollowSettings g_panel_follow_settings;

void reset_panel_follow_settings() { g_panel_follow_settings = PanelFollowSettings{}; }
