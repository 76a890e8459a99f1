// The flags by which the NC plug-ins and the tool selection tell each other
// about the current and the temporary tool. This file owns both globals; the
// plug-in calls set them, the tool table reader clears the changed-tool flag,
// the tool selection the temporary-tool flag, the main window reads them.
#pragma once

#include <atomic>
#include <cstdint>

// 1 when an NC-communication plug-in call changed the current tool; cleared
// by every tool table read (and by the main window). Default 0.
extern std::atomic<int32_t> g_nccom_changed_tool_flag;

// 1 when a plug-in defined the temporary tool (pot 0); cleared by every
// selection of a pot above 0. Default 0.
extern std::atomic<int32_t> g_temporary_tool_flag;
