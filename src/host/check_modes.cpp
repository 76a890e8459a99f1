// The check modes and the pause flag derived from them. This file owns
// `g_check_modes` and `g_stop_on_interference_flag`.
#include "host/check_modes.h"

// Keeps the check modes and a flag computed from them; a changed mode reaches the flag only
// through update_stop_on_interference_flag().
CheckModes g_check_modes;
int32_t g_stop_on_interference_flag = 0;

int is_structure_pair_code(int32_t code) {
  for (int32_t pair_code : kStructurePairCodes)
    if (pair_code == code) return 1;
  return 0;
}

int32_t update_stop_on_interference_flag() {
  const CheckModes& modes = g_check_modes;
  int32_t pauses = modes.rapid == kRapidCheckPause || modes.arbor == kArborCheckPause ||
                   modes.height == kHeightCheckPause || modes.chip_width == kChipWidthCheckPause ||
                   modes.spindle == kSpindleCheckPause;
  // The alarm code is itself the index: structure_pairs[11] at 2 makes the flag 1.
  for (int32_t code : kStructurePairCodes)
    if (modes.structure_pairs[code] == kStructurePairCheckPause) pauses = 1;
  g_stop_on_interference_flag = pauses;
  return pauses;
}

void reset_check_modes_to_defaults() {
  g_check_modes = CheckModes{};
  // Matches the defaults, where rapid is 1 (stop) and nothing pauses.
  g_stop_on_interference_flag = 0;
}
