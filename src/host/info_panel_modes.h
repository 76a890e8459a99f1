// The information panel's display switches that the panel clicks of the
// main window set and the panel reads when it draws: the coordinate display
// mode and the work-frame switches of the measured data and of the work
// extents. This file owns `g_info_panel_modes`.
#pragma once

#include <atomic>
#include <cstdint>

// Values of `coordinate_display_mode`.
inline constexpr int32_t kPanelShowsControlPoint = 0;
inline constexpr int32_t kPanelShowsMachineControlPoint = 1;
inline constexpr int32_t kPanelShowsMachineToolTip = 2;

// Read by the worker's panel updates too, hence atomics.
struct InfoPanelModes {
  std::atomic<int32_t> coordinate_display_mode{kPanelShowsControlPoint};
  std::atomic<int32_t> measure_in_work{0};  // 1: measured points in the work coordinate frame
  std::atomic<int32_t> extents_in_work{0};  // 1: work extents in the work coordinate frame
};

extern InfoPanelModes g_info_panel_modes;

// Restores the defaults above. Never fails.
void reset_info_panel_modes();
