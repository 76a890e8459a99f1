// The rows of a drilling cycle: the levels of a cycle (R level, bottom,
// return level) and the rapid and feed points of each of its holes, worked
// out from a filled parameter record. Pure: no globals are read or written;
// the caller owns the request and the rows. The interpreter side that fills
// the record and queues the rows is nc_canned_cycle.h.
#pragma once

#include <cstdint>

// One expansion writes at most this many rows (the cycle and corner queue
// holds 1000).
inline constexpr int kMaxCycleExpansionRows = 996;

// Result of expand_drilling_cycle_rows when the holes of the repeat count
// did not all fit within kMaxCycleExpansionRows.
inline constexpr int kCycleRowsHolesDropped = -1;

// Everything an expansion reads. Points are X, Y, Z in program coordinates;
// only the two plane axes and the normal axis (3 - first - second) are used.
struct DrillingCycleRequest {
  int32_t cycle = 81;        // 70 to 89 (G codes), 200 to 209 (HEIDENHAIN cycles)
  double start[3] = {};      // where the tool is when the block begins
  double end[3] = {};        // the block's end: the plane position of the first hole
  double depth = 0.0;        // the normal-axis word (HEIDENHAIN: parameter 2)
  double r_value = 0.0;      // R (HEIDENHAIN: parameter 1)
  double peck = 0.0;         // Q (HEIDENHAIN: parameter 3); pecks only when above 0
  double dwell = 0.0;        // P, seconds; makes no row
  int32_t repeat = 1;        // K or L; 0 (or below) only positions
  int32_t incremental = 0;   // distance mode when the cycle started: R and depth relative
  int32_t step_holes = 0;    // 1 (incremental block): each further hole is offset by the
                             // plane vector of the block; 0: it repeats at the same place
  int32_t return_mode = 0;   // 0 R level (G99), 1 initial level (G98), 2 OSP return level
  double initial_level = 0.0;
  double osp_return_level = 0.0;
  int32_t first_axis = 0;
  int32_t second_axis = 1;
  int32_t heidenhain = 0;    // the HEIDENHAIN dialect's level rules
  // HEIDENHAIN cycles 200 and above: Q200 set-up clearance, Q201 depth, Q203
  // surface coordinate, Q204 second set-up clearance.
  double q200 = 0.0;
  double q201 = 0.0;
  double q203 = 0.0;
  double q204 = 0.0;
  double clearance = 0.0;    // the cycle's " CLEARANCE" (70 to 89, not HEIDENHAIN)
  double retract_distance = 1.0;     // the G73 D value
  double reapproach_distance = 1.0;  // the G83 D value
  int32_t expand_pecks = 1;  // 0 in skip-cut and cut-and-show-result runs
};

struct DrillingCycleRow {
  double point[3] = {};
  int32_t motion_type = 0;  // 0 rapid, 1 feed
};

struct DrillingCycleRows {
  int32_t count = 0;
  DrillingCycleRow rows[kMaxCycleExpansionRows];
  int32_t holes_done = 0;     // holes whose rows are all written
  int32_t holes_dropped = 0;  // holes of the repeat count that did not fit
  double last_hole[3] = {};   // the plane position of the last hole written (the end
                              // when none); its normal coordinate is the last row's
};

// The levels of a cycle on the normal axis.
struct DrillingCycleLevels {
  double r_level = 0.0;
  double bottom = 0.0;
  double return_level = 0.0;
  double retract_distance = 0.0;     // G73: rapid up by this between pecks
  double reapproach_distance = 0.0;  // G83, 200, 203: stop this far above the last peck
};

// Works out the levels of `request`: absolute R and depth as given,
// incremental from the initial level and the R level; HEIDENHAIN cycles of
// 200 and above from Q203 with Q200, Q201 and Q204 (both distances Q200 as a
// 32-bit float), HEIDENHAIN cycles below 200 from the initial level
// (distances |Q| / 50 at most 7 when |Q| > 30, else 0.6). The return level
// follows the return mode, and is the initial level when the repeat count is
// above 1. Never fails.
DrillingCycleLevels drilling_cycle_levels(const DrillingCycleRequest& request);

// Writes into `rows` the rows of every hole of `request`, from row 0: per
// hole a rapid to the hole at the current level when it moves in the plane,
// a rapid to the R level, a rapid to the R level less the clearance, the
// cutting rows (peck cycles 73, 83, 200 and 203 with their retracts when
// pecks are expanded, the last peck ending at the bottom), and the way out
// (a rapid to the return level, or a feed to the R level and, away from the
// R-level mode, a rapid to the return level). A repeat count of 0 or below
// writes only the positioning row. Further holes start where the previous
// hole left the tool. Pecks are dropped, from the later ones on, where they
// would crowd out the rows of a hole still to come.
// Returns 1 when every hole was written, 0 when no row was needed (also for
// plane axes that are not two different axes 0 to 2: no rows), or
// kCycleRowsHolesDropped when the holes beyond the capacity were left out
// (the rows then hold the whole holes that fit; `holes_dropped` says how
// many). `rows` is rewritten in every case; `request` is not changed.
int expand_drilling_cycle_rows(const DrillingCycleRequest& request, DrillingCycleRows* rows);
