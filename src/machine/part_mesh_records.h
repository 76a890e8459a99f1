// The records of a loaded machine part: a mesh prepared for the
// interference tests (triangles with their facet bounds, ordered by falling
// maximum z) and a head mesh (triangles with its box corners). Plain data:
// this file owns no state; the records live in `g_machine_part_models`.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/stl/stl_records.h"

// The first rotary table of a TABLE machine is split into 19 regions; one
// basic model file into 18.
inline constexpr int kTable1RegionCount = 19;
inline constexpr int kBasicRegionCount = 18;

// A table, vice, table region or basic model (region), in the machine frame
// (its offset already added to every vertex). `triangles` and `bounds` hold
// `triangle_count` records each, in the same order: falling maximum z, so a
// scan may stop at the first triangle wholly below what it tests. A count of
// 0 means not loaded (or an empty region): the arrays are then empty.
struct PartMesh {
  int32_t triangle_count = 0;
  std::vector<StlFacet> triangles;
  std::vector<FacetBounds> bounds;
  double box_min[3] = {};  // box of all vertices
  double box_max[3] = {};
};

// A spindle head or rotary head, in the machine frame, in file order (no
// bounds, not ordered). Corner k of `box_corners` takes x from `box_max` when
// bit 0 of k is set and from `box_min` otherwise, y by bit 1, z by bit 2.
struct HeadMesh {
  int32_t triangle_count = 0;
  std::vector<StlFacet> triangles;
  double box_min[3] = {};
  double box_max[3] = {};
  double box_corners[8][3] = {};
};
