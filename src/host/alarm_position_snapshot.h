// Where the tool stood when the last alarm was raised: the pot, the program
// and machine positions, the program origin and the tool pose. This file owns
// `g_alarm_position_snapshot`; the alarm evaluation fills it, the tool table
// reader empties it, the view reads it and swaps it with the current state.
#pragma once

#include <atomic>
#include <cstdint>

// The worker writes the snapshot while the view reads it, hence atomics.
struct AlarmPositionSnapshot {
  std::atomic<int32_t> pot{-1};  // the tool of the snapshot; -1: the snapshot holds nothing
  std::atomic<double> program_position[5]{};  // X, Y, Z, rotary 1, rotary 2
  std::atomic<double> machine_position[5]{};
  std::atomic<double> program_origin[5]{};    // the work offset in use
  std::atomic<double> tool_tip[3]{};
  std::atomic<double> tool_axis[3]{};
};

extern AlarmPositionSnapshot g_alarm_position_snapshot;
