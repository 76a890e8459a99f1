// The pitch state of the work model (PitchSettings): the work pitch in effect
// and for the next work, the move pitch, their automatic modes, and the
// choice of an automatic work pitch within a budget of boundaries. This file
// owns g_pitch_settings; the shell, the dialogs and the command line change
// its fields, everyone else reads them.
#pragma once

#include <cstdint>

struct PitchSettingValues;

constexpr int32_t kDefaultBoundaryBudget = 20000;
constexpr int kPitchCandidateCount = 23;

struct PitchSettings {
  int32_t auto_work_pitch = 0;        // 1: the work pitch is chosen by choose_work_pitch
  int32_t auto_move_pitch = 0;        // 1: the move pitch follows the work pitch
  double minimum_work_pitch = 0.01;   // lower bound of an automatic work pitch
  double work_pitch = 1.0;            // the pitch in effect (the current work's)
  double move_pitch = 1.0;            // step length along tool paths
  double work_pitch_setting = 1.0;    // the pitch the next work definition uses
  double cell_area = 1.0;             // work_pitch squared when the work was defined
  double move_pitch_factor = 1.0;     // automatic move pitch = factor x work pitch
  int32_t boundary_budget = kDefaultBoundaryBudget;  // boundaries an automatic box work may have
  // The automatic candidates, finest first.
  double pitch_candidates[kPitchCandidateCount] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.025, 0.05, 0.1,
                                                   0.2,   0.25,  0.5,   1.0,  1.5,  2.0,   2.5,  3.0,
                                                   4.0,   5.0,   6.0,   7.0,  8.0,  9.0,   10.0};
};

extern PitchSettings g_pitch_settings;

// Makes g_pitch_settings from the settings values as read: with an automatic
// work pitch both work pitches are 1.0 and the budget is the value's (20000
// when it is 0 or less); otherwise both are the value's pitch. With an
// automatic move pitch the factor is the value's (1.0 when it is 0) and the
// move pitch is factor x work pitch; otherwise the value's move pitch. A
// move pitch that is not above 0 is refused (the move pitch keeps its value).
// The minimum is taken as it is; cell_area is left alone. Returns 1.
int apply_pitch_setting_values(const PitchSettingValues& values);

// True when a work file may bring `pitch`: a normal number (not 0, not
// subnormal, finite), positive and not below minimum_work_pitch (when that is
// above 0). The loaders refuse any other pitch before they allocate. Pure.
bool work_file_pitch_allowed(double pitch);

// Grid lines of an extent at pitch p as the automatic choice counts them:
// trunc(extent / p + 1.5), at least 2. Extents too large to count (or not
// numbers) give UINT64_MAX.
uint64_t automatic_pitch_grid_lines(double extent, double pitch);

// Boundaries of a box work of nx, ny, nz grid lines, two per dexel of the
// three families: 2 (nx ny + (nx + ny) nz), saturating at UINT64_MAX.
uint64_t box_work_boundary_count(uint64_t nx, uint64_t ny, uint64_t nz);

// Sets the work pitch for the next box work, the box of g_initial_work_
// definition. With an automatic work pitch, work_pitch_setting becomes the
// first candidate whose box work keeps within boundary_budget (counts and
// budget in 64 bits; a budget below 0 admits none), stays as it was when none
// does, and is raised to minimum_work_pitch when that is above 0 and the
// setting is not above it. Then work_pitch = work_pitch_setting and, with an
// automatic move pitch, move_pitch = move_pitch_factor x work_pitch (a
// product not above 0 is refused, as above). cell_area is left to the caller.
// Returns 1 when a candidate was taken, 0 otherwise (also without an
// automatic work pitch).
int choose_work_pitch();
