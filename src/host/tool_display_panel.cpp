// The tool display panel state. This file owns `g_tool_display_panel`.
#include "host/tool_display_panel.h"

ToolDisplayPanelState g_tool_display_panel;
