// The rapid move profile: how the axes of a rapid move outside a canned
// cycle really travel, by the controller's rapid mode (equal-speed axes or
// asynchronous axes with acceleration). This file owns `g_rapid_move_profile`,
// the plan kept while the sequencer serves its sub-steps; only the
// interpreter's driver touches it.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

inline constexpr int32_t kRapidModeWhole = 0;         // G00MODE 0 and 9
inline constexpr int32_t kRapidModeEqualSpeed = 1;
inline constexpr int32_t kRapidModeAsynchronous = 2;
inline constexpr int32_t kRapidModeWholeToo = 9;
inline constexpr int kRapidProfileAxisCount = 3;      // X, Y, Z
inline constexpr int kEqualSpeedRowCapacity = 3;

// Failure codes of plan_axis_motion (the move is then served whole).
inline constexpr int kRapidProfileBadInput = -1;      // a coordinate is not finite
inline constexpr int kRapidProfileNoDynamics = -2;    // a moving axis has no rapid feed or acceleration
inline constexpr int kRapidProfileBadPitch = -3;      // move pitch not positive, or too many sub-steps

// One axis of an asynchronous rapid: lengths in the machine unit, times in
// seconds. `triangle` is 1 when the axis never reaches its rapid speed.
struct RapidAxisProfile {
  double start = 0.0;
  double end = 0.0;
  double distance = 0.0;             // |end - start|
  double speed = 0.0;                // v = RAPID / 60
  double acceleration = 0.0;         // a = RAPID ACCELERATION x 1000
  double cruise_distance = 0.0;      // distance - v^2 / a
  double acceleration_time = 0.0;
  double deceleration_start = 0.0;   // trapezoid only
  double acceleration_distance = 0.0;// trapezoid only
  double total_time = 0.0;
  int32_t triangle = 0;
};

// The sub-moves of an equal-speed rapid, in the layout of the rapid-split
// queue (five axes a row; X, Y and Z follow the profile, the rotary axes
// stay at the start until the last row, which is the move's end).
struct RapidSplitRows {
  double rows[kEqualSpeedRowCapacity][kAxisCount] = {};
  int32_t count = 0;
};

// The planned profile. `mode` is the mode that produced `count` sub-steps
// (0 when nothing is planned).
struct RapidMoveProfile {
  int32_t mode = 0;
  int32_t count = 0;
  RapidAxisProfile axes[kRapidProfileAxisCount];
  double time_step = 0.0;
  double start[kAxisCount] = {};
  double end[kAxisCount] = {};
  RapidSplitRows equal_speed_rows;
};

extern RapidMoveProfile g_rapid_move_profile;

// Plans the rapid from `start` to `end` (kAxisCount axes each) under rapid
// `mode` (the controller's G00MODE), with the rapid feeds and accelerations
// of `g_machine_definition` and the move pitch of `g_pitch_settings`.
// Mode 1 writes its sub-moves into `rows` (may be null) for the sequencer
// to copy into the rapid-split queue; mode 2 keeps the profile for
// axis_positions_at_step. `*count` is set to the sub-steps (0: serve the
// move whole) and the plan replaces `g_rapid_move_profile`.
// Returns 1 when the move was split, 0 when it is served whole (mode 0 or
// 9 or unknown, G68 active, fewer than two axes moving, a straight path,
// fewer than two sub-steps), or a negative kRapidProfile code: the move is
// then served whole too (`*count` 0, `rows->count` 0, no plan kept).
int plan_axis_motion(int32_t mode, const double* start, const double* end, int32_t* count,
                     RapidSplitRows* rows);

// Writes into `out` (kAxisCount axes) the position of sub-step `k` of
// `count` of the kept plan: k = count is the move's end, k = 0 its start.
// Returns 1, or 0 when no plan is kept, `count` is not the planned count or
// k is outside 0..count (`out` unchanged).
int axis_positions_at_step(int32_t count, int32_t k, double* out);
