// The state of the tool display panel that the tool readers and the run touch:
// its repaint request and its view mode. This file owns
// `g_tool_display_panel`; the panel cycles the view mode and serves the
// repaint request, the tool table reader resets the view mode, the worker
// sets the request.
#pragma once

#include <atomic>
#include <cstdint>

// Repaint request values.
inline constexpr int32_t kToolPanelRepaintNone = 0;
inline constexpr int32_t kToolPanelRepaintSent = 1;    // the worker sent the paint message
inline constexpr int32_t kToolPanelRepaintWanted = 2;  // the worker is to send one

// The worker writes the request while the user-interface thread reads it, and
// the view mode is read by both, hence atomics.
struct ToolDisplayPanelState {
  std::atomic<int32_t> repaint_request{kToolPanelRepaintNone};
  std::atomic<int32_t> view_mode{0};            // 0, 1 or 2, cycled by the panel
  std::atomic<int32_t> waiting_tool_state{0};   // 1 after the end-of-run repaints
};

extern ToolDisplayPanelState g_tool_display_panel;
