// The hit flags of one step: one per tool alarm kind, one per structure pair
// and the material-removed flag. This file owns `g_alarm_flags`; the cutting
// kernel and the checks set flags during a step, the step processing clears
// them before the next step, the evaluation reads them.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/check_modes.h"

// Every flag is 0 or 1. The worker writes them during a run and the run
// monitor reads them after the worker has ended (the manual moves use them
// while no run is active), hence atomics. The cutting threads raise
// over_length, bottom and boundary_limit from inside a sweep's rows; they
// only ever store 1 there, so the flags after the join do not depend on
// which thread swept which row.
struct AlarmFlags {
  std::atomic<int32_t> arbor{0};            // the holder removed material (code 2)
  std::atomic<int32_t> taper{0};            // the body above the cutting part removed material (code 5)
  std::atomic<int32_t> over_length{0};      // material cut beyond the cutting length (code 3)
  std::atomic<int32_t> bottom{0};           // cut with the invalid part of the bottom (code 4)
  std::atomic<int32_t> attachment{0};       // another layout tool removed material (code 8)
  std::atomic<int32_t> material_removed{0}; // the step removed material (no alarm by itself)
  // A cut would have passed the boundary limit of a dexel and was not made
  // (code 92; always ends the run).
  std::atomic<int32_t> boundary_limit{0};
  // Indexed by the pair's alarm code; only the 25 pair codes are used.
  std::atomic<int32_t> structure_pairs[kStructurePairSlots]{};
};

extern AlarmFlags g_alarm_flags;

// Clears every flag, the material-removed flag included. Never fails.
void reset_alarm_flags();

// Clears every flag except the boundary limit, which a step keeps once any of
// its placements raised it (the layout cutting clears the flags between the
// pots of one step). Never fails.
void reset_alarm_flags_but_boundary_limit();

// Returns 1 when any structure pair flag is set, else 0 (the tool, spindle and
// material flags are not looked at).
int any_interference_flag();

// Sets the flag of structure pair `code`. Returns 1, or 0 when `code` is not
// one of the 25 pair codes (nothing is set).
int set_structure_pair_flag(int32_t code);
