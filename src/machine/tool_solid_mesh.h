// The current tool as a solid of revolution: its radius-height profile, the
// rings of points turned from it, the point counts, the boxes of the tool and
// its holder, the top height and the gauge length by which every kinematic
// computation places the tip below the spindle gauge point. This file owns
// `g_tool_solid_mesh`; the tool solid builder fills it (until it exists, the
// record stays as set, e.g. by tests), the kinematics, the checks and the
// view read it.
//
// Threads: the builder runs on whichever thread makes a tool current (the
// worker at a tool change); how the view's reads are kept apart from a
// rebuild during a run is settled with the builder.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kToolProfilePointCount = 49;
inline constexpr int kToolRingPointCount = 36;  // every 10 degrees
// Doubles of one ring table: 49 rings x 36 points x (x, y, z).
inline constexpr int kToolRingTableSize = kToolProfilePointCount * kToolRingPointCount * 3;

struct ToolSolidMesh {
  double profile_radius[kToolProfilePointCount] = {};
  double profile_height[kToolProfilePointCount] = {};  // above the tip
  // Point j of ring i at index 3 (36 i + j); relative to the tip, the tool
  // axis along +z, turned by the spindle tilt. Empty until the tables are
  // allocated (kToolRingTableSize doubles each).
  std::vector<double> ring_points;
  std::vector<double> tilted_points;
  std::vector<double> placed_points;  // scratch of the ring checks
  int32_t cutting_count = 0;  // profile points of the cutting edge
  int32_t tool_count = 0;     // points of the tool without its holder
  int32_t full_count = 0;     // all points (and rings)
  int32_t points_per_ring = kToolRingPointCount;
  double gauge_length = 0.0;  // from the tip to the spindle gauge point
  double top_height = 0.0;    // height of the last profile point, in single precision
  double tool_box_min[3] = {};
  double tool_box_max[3] = {};
  double tool_box_corners[8][3] = {};
  double holder_box_min[3] = {};
  double holder_box_max[3] = {};
  double holder_box_corners[8][3] = {};
};

extern ToolSolidMesh g_tool_solid_mesh;

// Gives `g_tool_solid_mesh` its start value (no profile, rings or boxes,
// heights 0) and releases what it held. Never fails.
void reset_tool_solid_mesh();
