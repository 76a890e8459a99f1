// The hit flags of one step. This file owns `g_alarm_flags`.
#include "simulation/alarm_flags.h"

AlarmFlags g_alarm_flags;

void reset_alarm_flags() {
  // The two resets share one list of stores, so a flag added to AlarmFlags needs clearing in the
  // function below to be covered by both.
  reset_alarm_flags_but_boundary_limit();
  g_alarm_flags.boundary_limit.store(0);
}

void reset_alarm_flags_but_boundary_limit() {
  AlarmFlags& flags = g_alarm_flags;
  flags.arbor.store(0);
  flags.taper.store(0);
  flags.over_length.store(0);
  flags.bottom.store(0);
  flags.attachment.store(0);
  flags.material_removed.store(0);
  for (auto& pair : flags.structure_pairs) pair.store(0);
}

int any_interference_flag() {
  for (int32_t code : kStructurePairCodes)
    if (g_alarm_flags.structure_pairs[code].load() != 0) return 1;
  return 0;
}

int set_structure_pair_flag(int32_t code) {
  // The code is used directly as an array index, so it has to be checked before the store.
  if (!is_structure_pair_code(code)) return 0;
  g_alarm_flags.structure_pairs[code].store(1);
  return 1;
}
