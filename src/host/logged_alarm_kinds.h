// The alarm kinds logged for the current pause of a run and the stop kind
// that says whether that pause is still to be reported. This file owns
// `g_logged_alarm_kinds`; the alarm evaluation logs kinds, the interference
// report reads and clears them, the interpreter clears the stop kind at every
// block and at its reset, the resume clears all.
#pragma once

#include <atomic>
#include <cstdint>

// Kinds other than the structure pairs, as indices of `kinds`.
enum LoggedAlarmKind : int {
  kLoggedRapid = 0,     // RAPID(G00)
  kLoggedArbor,         // ARBOR
  kLoggedOverLength,    // OVER LENGTH
  kLoggedOverChip,      // OVER CHIP
  kLoggedTaper,         // TAPER
  kLoggedTooFast,       // TOO FAST
  kLoggedAttachment,    // ATTACHMENT
  kLoggedSpindle,       // SPINDLE
  kLoggedLowSpindle,    // LOW SPINDLE
  kLoggedOverSpindle,   // OVER SPINDLE
  kLoggedToolKindCount
};

// Values of `stop_kind`.
inline constexpr int32_t kStopKindNone = 0;
inline constexpr int32_t kStopKindPending = 1;   // a pause-mode alarm is logged, not yet reported
inline constexpr int32_t kStopKindReported = 2;

// Slots of `structure_pairs`: indexed by the pair's alarm code 0 to 45.
inline constexpr int kLoggedStructurePairSlots = 46;

// Written by the worker during a run, read by the run monitor and the status
// label, hence atomics. A kind is 0 or 1.
struct LoggedAlarmKinds {
  std::atomic<uint8_t> kinds[kLoggedToolKindCount]{};
  std::atomic<uint8_t> structure_pairs[kLoggedStructurePairSlots]{};
  std::atomic<int32_t> stop_kind{kStopKindNone};
};

extern LoggedAlarmKinds g_logged_alarm_kinds;

// Clears every logged kind; the stop kind is left. Never fails.
void clear_logged_alarm_kinds();

// Clears the stop kind only. Never fails.
void clear_alarm_stop_kind();
