// Where the tool stood when the last alarm was raised, as far as the tool
// readers touch it: the pot of the snapshot. This file owns
// `g_alarm_position_snapshot`; the alarm evaluation fills it (and adds the
// positions it keeps), the tool table reader empties it, the view reads it.
#pragma once

#include <atomic>
#include <cstdint>

// The worker writes the snapshot while the view reads it, hence atomics.
struct AlarmPositionSnapshot {
  std::atomic<int32_t> pot{-1};  // the tool of the snapshot; -1: the snapshot holds nothing
};

extern AlarmPositionSnapshot g_alarm_position_snapshot;
