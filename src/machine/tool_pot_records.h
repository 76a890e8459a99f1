// The per-pot records of the tool table besides the cutter shape and the
// holder: the tool length with its neck, the feed limits and the feed
// optimiser data. Plain data: this file owns no state.
#pragma once

#include <cstdint>

// Length kinds.
inline constexpr int32_t kLengthNone = 0;
inline constexpr int32_t kLengthPlain = 1;       // LENGTH
inline constexpr int32_t kLengthNeck = 2;        // LENGTH2
inline constexpr int32_t kLengthTaperNeck = 3;   // LENGTH3
inline constexpr int32_t kLengthNeckCut = 12;    // LENGTH2A: the neck and shank cut
inline constexpr int32_t kLengthTaperNeckCut = 13;  // LENGTH3A

struct ToolLengthRecord {
  int32_t kind = kLengthNone;
  float length = 0.0f;          // gauge length: tip to gauge point
  float a = 0.0f;               // LENGTH2, LENGTH3: under-neck length
  float b = 0.0f;               // LENGTH2: neck taper length; LENGTH3: first taper length
  float c = 0.0f;               // LENGTH3: first taper angle, degrees
  float d = 0.0f;               // LENGTH3: second taper angle, degrees
  float shank_diameter = 0.0f;
  float neck_value = -1.0f;     // the ';' value behind the length or the under-neck length; -1 none
};

// Feed limit modes.
inline constexpr int32_t kFeedLimitNone = 0;
inline constexpr int32_t kFeedLimit = 1;       // LIMIT
inline constexpr int32_t kFeedLimitP = 11;     // LIMITP
inline constexpr int32_t kFeedLimitS = 2;      // LIMITS
inline constexpr int32_t kFeedLimitSP = 12;    // LIMITSP

struct ToolFeedLimit {
  int32_t mode = kFeedLimitNone;
  float limits[4] = {};
};

inline constexpr int kFeedOptimizeLetters = 4;  // none, V, U, D
inline constexpr int kMaxFeedOptimizePairs = 19;

// OPT-F data per letter (index 0 without a letter, 1 V, 2 U, 3 D): the first
// value in values[l][0], then pairs (first_members[l][k], values[l][k + 1]).
struct ToolFeedOptimizeRecord {
  int32_t present[kFeedOptimizeLetters] = {};
  int32_t pair_count[kFeedOptimizeLetters] = {};
  float values[kFeedOptimizeLetters][kMaxFeedOptimizePairs + 1] = {};
  float first_members[kFeedOptimizeLetters][kMaxFeedOptimizePairs] = {};
};
