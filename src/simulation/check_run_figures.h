// The figures that the NC check run gathers about a whole program (extents of
// the tool tip, feed extremes, the largest spindle speed, the tools in order
// of use, the line count and the D, H and T numbers used). This file owns
// `g_check_run_figures`; the check run fills it, the verify report and the
// optimum-work command read it.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kCheckRunToolCapacity = 200;
inline constexpr int32_t kCheckRunOffsetNumberCount = 1000;  // D and H 1 to 999
inline constexpr double kExtentStartMaximum = -9999999.0;
inline constexpr double kExtentStartMinimum = 9999999.0;

// Maxima and minima of X, Y and Z.
struct ExtentBox {
  double max[3] = {kExtentStartMaximum, kExtentStartMaximum, kExtentStartMaximum};
  double min[3] = {kExtentStartMinimum, kExtentStartMinimum, kExtentStartMinimum};
};

struct CheckRunFigures {
  // Over every move, in program coordinates (machine value minus the work
  // offset in use) and in machine coordinates.
  ExtentBox all_program;
  ExtentBox all_machine;
  // Over the feed moves whose feed is below "RAPID FEEDRATE".
  ExtentBox cut_program;
  ExtentBox cut_machine;
  double max_feed = kExtentStartMaximum;
  double max_feed_below_rapid = kExtentStartMaximum;
  double min_feed = kExtentStartMinimum;
  double max_spindle_speed = kExtentStartMaximum;
  // The tool pots in order of use; the time of each is the matching entry of
  // the cycle-time totals.
  int32_t tool_count = 0;
  int32_t tool_pots[kCheckRunToolCapacity] = {};
  // 1 when a tool change needed a slot beyond the capacity: the list holds
  // the first tools, and the later tools' times are in the totals only.
  int32_t tool_list_overflow = 0;
  int32_t line_count = 0;
  // 1 when the NC file could not be opened: nothing was checked.
  int32_t nc_source_missing = 0;
  uint8_t d_used[kCheckRunOffsetNumberCount] = {};
  uint8_t h_used[kCheckRunOffsetNumberCount] = {};
  std::vector<uint8_t> t_used;  // indexed by pot, 0 to "MAX MAGAZINE"
};

extern CheckRunFigures g_check_run_figures;

// Puts every figure back to its start value and sizes the T flags for
// `max_magazine` pots (a negative count counts as 0). Returns 1, or -1 when
// memory runs out (the T flags are then empty; the rest is reset).
int reset_check_run_figures(int32_t max_magazine);
