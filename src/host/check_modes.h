// The check modes of a run: per check whether a hit is ignored, ends the run
// or pauses it, and the pause flag derived from them. This file owns
// `g_check_modes` and `g_stop_on_interference_flag`; the settings reader and
// the interference dialogs change the modes, the checks read them.
#pragma once

#include <cstdint>

// Mode values. 0 is off for every check; the stop value ends the run at a hit,
// the pause value pauses it before the next block.
inline constexpr int32_t kCheckOff = 0;
inline constexpr int32_t kRapidCheckStop = 1;
inline constexpr int32_t kRapidCheckPause = 2;
inline constexpr int32_t kArborCheckOutput = 1;  // only measures the needed length
inline constexpr int32_t kArborCheckCut = 2;     // the holder cuts without an alarm
inline constexpr int32_t kArborCheckStop = 3;
inline constexpr int32_t kArborCheckPause = 4;
inline constexpr int32_t kHeightCheckOutput = 1;  // only measures
inline constexpr int32_t kHeightCheckStop = 2;
inline constexpr int32_t kHeightCheckPause = 3;
inline constexpr int32_t kChipWidthCheckOutput = 1;  // only measures
inline constexpr int32_t kChipWidthCheckStop = 2;
inline constexpr int32_t kChipWidthCheckPause = 3;
inline constexpr int32_t kSpindleCheckStop = 1;
inline constexpr int32_t kSpindleCheckPause = 2;
inline constexpr int32_t kStructurePairCheckStop = 1;
inline constexpr int32_t kStructurePairCheckPause = 2;

// Alarm codes of the structure pairs.
inline constexpr int32_t kToolVsVice = 11;
inline constexpr int32_t kToolVsTable2 = 12;
inline constexpr int32_t kToolVsTable1 = 13;
inline constexpr int32_t kToolVsTable = 14;
inline constexpr int32_t kToolVsBasic = 17;
inline constexpr int32_t kArborVsVice = 18;
inline constexpr int32_t kArborVsTable2 = 19;
inline constexpr int32_t kArborVsTable1 = 20;
inline constexpr int32_t kArborVsTable = 21;
inline constexpr int32_t kArborVsBasic = 24;
inline constexpr int32_t kHead2VsWork = 25;
inline constexpr int32_t kHead2VsVice = 26;
inline constexpr int32_t kHead2VsTable = 27;
inline constexpr int32_t kHead2VsBasic = 30;
inline constexpr int32_t kHead1VsWork = 31;
inline constexpr int32_t kHead1VsVice = 32;
inline constexpr int32_t kHead1VsTable1 = 33;
inline constexpr int32_t kHead1VsTable = 34;
inline constexpr int32_t kHead1VsBasic = 37;
inline constexpr int32_t kHeadVsWork = 38;
inline constexpr int32_t kHeadVsVice = 39;
inline constexpr int32_t kHeadVsTable2 = 40;
inline constexpr int32_t kHeadVsTable1 = 41;
inline constexpr int32_t kHeadVsTable = 42;
inline constexpr int32_t kHeadVsBasic = 45;

inline constexpr int kStructurePairCount = 25;
// The pair codes in catalogue order (the order alarms are chosen in).
inline constexpr int32_t kStructurePairCodes[kStructurePairCount] = {
    kToolVsVice,   kToolVsTable2,  kToolVsTable1,  kToolVsTable,  kToolVsBasic,
    kArborVsVice,  kArborVsTable2, kArborVsTable1, kArborVsTable, kArborVsBasic,
    kHead2VsWork,  kHead2VsVice,   kHead2VsTable,  kHead2VsBasic, kHead1VsWork,
    kHead1VsVice,  kHead1VsTable1, kHead1VsTable,  kHead1VsBasic, kHeadVsWork,
    kHeadVsVice,   kHeadVsTable2,  kHeadVsTable1,  kHeadVsTable,  kHeadVsBasic};
// Slots of the per-code array: codes 0 to 45; only the pair codes are used.
inline constexpr int kStructurePairSlots = 46;

// One mode per check. Defaults: the rapid check at its stop value, all else off.
struct CheckModes {
  int32_t rapid = kRapidCheckStop;     // "INTERFERENCE"
  int32_t arbor = kCheckOff;           // "ARBOR CHECK"
  int32_t height = kCheckOff;          // "HEIGHT CHECK"
  int32_t chip_width = kCheckOff;      // "CHIP-W CHECK"
  int32_t spindle = kCheckOff;         // "SPINDLE CHECK"
  int32_t spindle_speed_range_set = 0; // 1: the minimum and maximum below apply
  double spindle_minimum_speed = 0.0;
  double spindle_maximum_speed = 0.0;
  // "TOOL-VICE CHECK" ... "HEAD-BASIC CHECK", indexed by the pair's alarm code.
  int32_t structure_pairs[kStructurePairSlots] = {};
};

extern CheckModes g_check_modes;

// 1 when any check holds its pause value, else 0 (then every alarm ends the
// run). Written only by the two functions below.
extern int32_t g_stop_on_interference_flag;

// Returns 1 when `code` is one of the 25 structure pair codes, else 0.
int is_structure_pair_code(int32_t code);

// Recomputes `g_stop_on_interference_flag` from `g_check_modes`: 1 when the
// rapid check is 2, the arbor check 4, the height check 3, the chip-width
// check 3, the spindle check 2 or any structure pair 2; else 0. Returns the
// new flag. Never fails.
int32_t update_stop_on_interference_flag();

// Restores `g_check_modes` to its defaults and clears the pause flag. Never
// fails.
void reset_check_modes_to_defaults();
