// The plug-in tool flags. This file owns `g_nccom_changed_tool_flag` and
// `g_temporary_tool_flag`.
#include "host/tool_plugin_flags.h"

std::atomic<int32_t> g_nccom_changed_tool_flag{0};
std::atomic<int32_t> g_temporary_tool_flag{0};
