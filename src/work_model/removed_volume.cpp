// The removed volume between two history levels of the work, and the
// per-family comparison it is made of. Owns g_removed_volume_result.
#include "work_model/removed_volume.h"

#include <new>
#include <vector>

#include "host/settings_values.h"
#include "work_model/automatic_pitch.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// Estimates how much material changed between two stored states by comparing them dexel by dexel.
// compute_removed_volume picks the two levels, runs dexel_volume_difference on the X, Y and Z
// families in turn, and keeps one family's sum rather than adding the three, since each family
// measures the same solid. The global is zeroed on entry and set only after all three comparisons
// succeed.
double g_removed_volume_result = 0;

// Sum of the segment lengths of `n` values: (v1 - v0) + (v3 - v2) + ...
static double material_length(const double* values, int32_t n) {
  // Values 0, 4, 6, 9 give 4 + 3 = 7; fewer than two values give 0, and an unpaired last value is
  // ignored.
  double length = 0;
  for (int32_t i = 0; i + 1 < n; i += 2) length += values[i + 1] - values[i];
  return length;
}

static bool is_end_index(int32_t index, int32_t count) { return index == 0 || index == count - 1; }

int dexel_volume_difference(const DexelFamily& first, const DexelFamily& second, int32_t inner_count,
                            int32_t outer_count, double cell_area, FamilyVolumeChange* out) {
  *out = FamilyVolumeChange{};
  // Widened before multiplying, so a large grid cannot overflow 32 bits.
  int64_t total = static_cast<int64_t>(inner_count) * outer_count;
  if (inner_count < 0 || outer_count < 0 || first.dexel_count != total || second.dexel_count != total)
    return -2;
  // Allocated once at the largest list size and reused for each dexel.
  std::vector<double> first_values, second_values;
  try {
    first_values.resize(kMaxDexelBoundaries);
    second_values.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int32_t outer = 0; outer < outer_count; outer++) {
    double row_weight = is_end_index(outer, outer_count) ? cell_area / 2 : cell_area;
    for (int32_t inner = 0; inner < inner_count; inner++) {
      int64_t d = inner + static_cast<int64_t>(outer) * inner_count;
      int32_t n1 = load_dexel_values(first, d, first_values.data());
      int32_t n2 = load_dexel_values(second, d, second_values.data());
      double length1 = material_length(first_values.data(), n1);
      double length2 = material_length(second_values.data(), n2);
      // Only lengths are compared: a segment that shifts without changing length counts as no
      // difference.
      if (length1 == length2) continue;
      // With a cell area of 4, an inner dexel weighs 4, an edge dexel 2 and a corner dexel 1.
      double weight = is_end_index(inner, inner_count) ? row_weight / 2 : row_weight;
      out->differing_dexels++;
      out->volume += (length2 - length1) * weight;
    }
  }
  return 1;
}

double compute_removed_volume() {
  g_removed_volume_result = 0;
  const WorkModel& work = g_work_models[0];
  if (g_work_exists_flag.load() == 0 || work.nx == 0) return 0;
  int32_t previous = work.current_level - 1;
  if (previous < 0) previous = work.highest_level;
  // With no usable previous level, the current one is compared with itself, which yields 0.
  if (previous < 0 || previous >= static_cast<int32_t>(work.levels.size())) previous = work.current_level;
  const WorkHistoryLevel& before = work.levels[previous];
  const WorkHistoryLevel& now = work.levels[work.current_level];
  double cell_area = g_pitch_settings.cell_area;
  FamilyVolumeChange x, y, z;
  // The count pairs follow each family's inner and outer index order; swapping them would still
  // pass the size check but halve the wrong dexels.
  if (dexel_volume_difference(before.x_family, now.x_family, work.ny, work.nz, cell_area, &x) != 1 ||
      dexel_volume_difference(before.y_family, now.y_family, work.nz, work.nx, cell_area, &y) != 1 ||
      dexel_volume_difference(before.z_family, now.z_family, work.nx, work.ny, cell_area, &z) != 1)
    return 0;
  double volume;
  if (z.differing_dexels >= x.differing_dexels && z.differing_dexels >= y.differing_dexels)
    volume = z.volume;
  else if (x.differing_dexels >= y.differing_dexels && x.differing_dexels >= z.differing_dexels)
    volume = x.volume;
  else
    volume = y.volume;
  g_removed_volume_result = volume;
  return volume;
}
