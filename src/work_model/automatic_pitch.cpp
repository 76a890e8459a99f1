// The work model's pitch state and the automatic choice of the work pitch.
// Owns g_pitch_settings.
#include "work_model/automatic_pitch.h"

#include <cmath>
#include <cstdint>

#include "host/settings_values.h"

PitchSettings g_pitch_settings;

namespace {

// The steps of a move are its length over the move pitch: a pitch that is
// not above 0 (or not a number) is refused and the pitch keeps its value.
void set_move_pitch_if_positive(double value) {
  if (value > 0.0 && std::isfinite(value)) g_pitch_settings.move_pitch = value;
}

}  // namespace

int apply_pitch_setting_values(const PitchSettingValues& values) {
  PitchSettings& pitch = g_pitch_settings;
  pitch.auto_work_pitch = values.auto_work_pitch == 1 ? 1 : 0;
  if (pitch.auto_work_pitch) {
    pitch.work_pitch = pitch.work_pitch_setting = 1.0;
    pitch.boundary_budget = values.boundary_budget > 0 ? values.boundary_budget : kDefaultBoundaryBudget;
  } else {
    pitch.work_pitch = pitch.work_pitch_setting = values.work_pitch;
  }
  pitch.auto_move_pitch = values.auto_move_pitch == 1 ? 1 : 0;
  if (pitch.auto_move_pitch) {
    pitch.move_pitch_factor = values.move_pitch_factor != 0 ? values.move_pitch_factor : 1.0;
    set_move_pitch_if_positive(pitch.move_pitch_factor * pitch.work_pitch);
  } else {
    set_move_pitch_if_positive(values.move_pitch);
  }
  pitch.minimum_work_pitch = values.minimum_work_pitch;
  return 1;
}

// Counts above this cannot fit any int32 budget, and keep the product below
// from overflowing 64 bits.
constexpr uint64_t kLargestCountedLines = uint64_t{1} << 30;

uint64_t automatic_pitch_grid_lines(double extent, double pitch) {
  double lines = std::trunc(extent / pitch + 1.5);
  if (!(lines < static_cast<double>(kLargestCountedLines))) return UINT64_MAX;  // NaN included
  if (lines < 2) return 2;
  return static_cast<uint64_t>(lines);
}

uint64_t box_work_boundary_count(uint64_t nx, uint64_t ny, uint64_t nz) {
  if (nx > kLargestCountedLines || ny > kLargestCountedLines || nz > kLargestCountedLines) return UINT64_MAX;
  return 2 * (nx * ny + (nx + ny) * nz);
}

static bool candidate_fits(double pitch, int64_t budget) {
  const InitialWorkDefinition& box = g_initial_work_definition;
  uint64_t lines[3];
  for (int i = 0; i < 3; i++) lines[i] = automatic_pitch_grid_lines(box.box_max[i] - box.box_min[i], pitch);
  return box_work_boundary_count(lines[0], lines[1], lines[2]) <= static_cast<uint64_t>(budget);
}

int choose_work_pitch() {
  PitchSettings& pitch = g_pitch_settings;
  int taken = 0;
  if (pitch.auto_work_pitch == 1) {
    if (pitch.boundary_budget >= 0) {
      for (double candidate : pitch.pitch_candidates) {
        if (!candidate_fits(candidate, pitch.boundary_budget)) continue;
        pitch.work_pitch_setting = candidate;
        taken = 1;
        break;
      }
    }
    if (pitch.minimum_work_pitch > 0 && !(pitch.work_pitch_setting > pitch.minimum_work_pitch))
      pitch.work_pitch_setting = pitch.minimum_work_pitch;
  }
  pitch.work_pitch = pitch.work_pitch_setting;
  if (pitch.auto_move_pitch == 1) set_move_pitch_if_positive(pitch.move_pitch_factor * pitch.work_pitch);
  return taken;
}

bool work_file_pitch_allowed(double pitch) {
  if (!std::isnormal(pitch) || pitch < 0) return false;
  double minimum = g_pitch_settings.minimum_work_pitch;
  return !(minimum > 0) || pitch >= minimum;
}
