// The change of the work's material between the previous and the current
// history level, estimated from one dexel family: each dexel stands for a
// prism of the cell area, edge dexels for half of one and corner dexels for a
// quarter. This file owns g_removed_volume_result.
#pragma once

#include <cstdint>

#include "work_model/dexel_family.h"

// The last figure of compute_removed_volume, in cubic millimetres (current
// level minus previous level: negative when material was removed); 0 when no
// work is defined.
extern double g_removed_volume_result;

// What dexel_volume_difference hands back for one family.
struct FamilyVolumeChange {
  int64_t differing_dexels = 0;  // dexels whose material lengths differ
  double volume = 0;             // sum of (second length - first length) x weight
};

// Compares two states of one family laid out on the same grid (dexel index =
// inner + outer x `inner_count`). A dexel's length is the sum of its segment
// lengths; its weight is `cell_area`, halved when its outer index is the first
// or the last and halved again when its inner index is. Every dexel whose two
// lengths differ (exactly) is counted and adds its difference times weight.
// Returns 1; -1 when the working buffers cannot be had, -2 when either family
// does not hold inner_count x outer_count dexels (in both cases `out` is 0, 0).
int dexel_volume_difference(const DexelFamily& first, const DexelFamily& second, int32_t inner_count,
                            int32_t outer_count, double cell_area, FamilyVolumeChange* out);

// Computes the volume change of the work (g_work_models[0]) from the previous
// level (current_level - 1, or highest_level below 0) to the current one,
// with g_pitch_settings.cell_area as the cell area. Of the X, Y and Z family
// the one with the most differing dexels gives the figure; on equal counts Z
// wins, then X. Stores the figure in g_removed_volume_result and returns it;
// 0 when the work-exists flag is clear, the work record holds nothing, or the
// working buffers cannot be had.
double compute_removed_volume();
