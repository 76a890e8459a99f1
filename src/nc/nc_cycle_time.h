// The cycle-time estimate of feed moves: the totals of lengths and times,
// the pending segment that merges smooth feed moves of one feed, and the
// speed profile that times a segment. This file owns `g_cycle_time_totals`
// and `g_pending_feed_segment`; the NC check run clears and feeds them and
// adds the rapid entries and tool slots itself; the verify report reads them.
#pragma once

#include <cstdint>

// Entries of the check run's tool list.
inline constexpr int32_t kCycleTimeToolCapacity = 200;
// Speed (length per second) that a 0 speed is timed with.
inline constexpr double kCycleTimeRestSpeed = 10.0;
// Length per second squared of 1 G.
inline constexpr double kCycleTimeAccelerationPerG = 9800.0;
// Degrees per radian of the corner angle.
inline constexpr double kCycleTimeDegreesPerRadian = 57.29577951308232;

struct CycleTimeTotals {
  double fast_length = 0.0;  // rapid moves and feed moves at or above "RAPID FEEDRATE"
  double slow_length = 0.0;  // feed moves below it
  double fast_time = 0.0;    // seconds, the same split
  double slow_time = 0.0;
  double rapid_length = 0.0;
  double rapid_time = 0.0;
  double feed_length = 0.0;  // all feed moves
  double feed_time = 0.0;
  // Seconds per entry of the check run's tool list; `tool_count` entries are
  // in use and a timed segment goes to the last of them (none when 0).
  double tool_times[kCycleTimeToolCapacity] = {};
  int32_t tool_count = 0;
};

// The feed moves merged so far and not yet timed.
struct PendingFeedSegment {
  double length = 0.0;
  double start_point[3] = {};  // finished coordinates
  double end_point[3] = {};
  double feed = 0.0;           // length per minute
  double start_speed = 0.0;    // length per minute
  int32_t move_count = 0;
  int32_t motion_type = 0;     // of the last merged move
  double end_direction[3] = {};  // the previous move's direction at its end
};

extern CycleTimeTotals g_cycle_time_totals;
extern PendingFeedSegment g_pending_feed_segment;

// Zeroes the totals and the pending segment, and opens the first tool slot
// (tool count 1). Never fails.
void clear_cycle_time_totals();

// Adds `seconds` to the time of the last open tool slot. Returns 1, or 0
// when no slot is open (tool count 0 or beyond the capacity).
int add_cycle_time_to_current_tool(double seconds);

// Seconds to travel `length` from `start_speed` through `feed` to
// `end_speed` (length per second) with `acceleration` in G: a trapezoid, or
// a triangle when the length is too short to reach the feed. A speed of 0 is
// timed as 10; negative speeds count by their size. 0 for a length that is
// not positive or not finite; without a positive acceleration the length at
// the feed alone.
double compute_move_time(double length, double start_speed, double feed, double end_speed, double acceleration);

// Times the pending segment as one move of motion type `kind` and `length`
// (speeds in length per minute) and books the time: to the feed time, the
// fast time (feed at or above "RAPID FEEDRATE") or the slow time, and the
// current tool's time. A segment of one linear move is timed on its
// dominant axis with that axis' cutting acceleration, others with X's.
// Returns the seconds booked. Lengths are not booked here.
double add_move_time(int32_t kind, double length, double start_speed, double feed, double end_speed);

// Adds the feed move just finished (`g_nc_move_finished` start and end,
// `g_nc_move` feed and motion type; F x S under rigid tapping in G74 and
// G84) of `length` to the pending segment, with its unit direction at its
// start and at its end (zero vectors for arcs and point lists, which then
// stand alone). A corner above "SMOOTH ANGLE" or a zero direction closes the
// segment with end speed 0; a smooth change of feed closes it at the lower
// feed, which starts the next segment. Closed segments are timed and their
// lengths booked. Never fails.
void accumulate_feed_segment(double length, const double* start_direction, const double* end_direction);

// Times and books the pending segment with end speed 0 (when it has a
// length) and clears it. Never fails.
void flush_feed_segment();
