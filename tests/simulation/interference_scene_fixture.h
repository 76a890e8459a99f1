// Shared by the interference check tests: box-shaped part and head meshes of
// 12 triangles written by hand, and a stepped cylinder tool solid (cutting
// part radius 5 up to 30 above the tip, holder radius 10 from 30 to 60,
// gauge length 100). Writes only the records the caller hands over, except
// build_stepped_tool, which replaces `g_tool_solid_mesh`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "machine/part_mesh_loading.h"
#include "machine/part_mesh_records.h"
#include "machine/part_mesh_test_support.h"
#include "machine/tool_solid_mesh.h"
#include "work_files/stl/stl_records.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_model/geometry.h"

namespace interference_scene {

inline constexpr double kGaugeLength = 100.0;
inline constexpr double kCuttingRadius = 5.0;
inline constexpr double kCuttingTop = 30.0;  // above the tip
inline constexpr double kHolderRadius = 10.0;
inline constexpr double kHolderTop = 60.0;

// The box of the vertices of `facets`, from 1e12 and -1e12.
inline void box_of(const std::vector<StlFacet>& facets, double* min, double* max) {
  for (int axis = 0; axis < 3; axis++) min[axis] = 1e12, max[axis] = -1e12;
  for (const StlFacet& f : facets)
    for (int v = 0; v < 3; v++)
      for (int axis = 0; axis < 3; axis++) {
        min[axis] = std::min(min[axis], f.vertices[3 * v + axis]);
        max[axis] = std::max(max[axis], f.vertices[3 * v + axis]);
      }
}

inline std::vector<StlFacet> box_facets(const double* lo, const double* hi) {
  return part_mesh_test::box_faces(lo, hi);
}

// A part mesh made ready as the loader makes it (bounds, falling order).
inline PartMesh part_of(const std::vector<StlFacet>& facets) {
  PartMesh mesh;
  mesh.triangles = facets;
  box_of(facets, mesh.box_min, mesh.box_max);
  EXPECT_EQ(prepare_part_mesh(&mesh), 1);
  return mesh;
}

inline PartMesh box_part(const double* lo, const double* hi) { return part_of(box_facets(lo, hi)); }

// A head mesh with its box corners, as the loader makes it.
inline HeadMesh head_of(const std::vector<StlFacet>& facets) {
  HeadMesh mesh;
  mesh.triangles = facets;
  mesh.triangle_count = static_cast<int32_t>(facets.size());
  box_of(facets, mesh.box_min, mesh.box_max);
  make_box_corners(mesh.box_min, mesh.box_max, mesh.box_corners);
  return mesh;
}

inline HeadMesh box_head(const double* lo, const double* hi) { return head_of(box_facets(lo, hi)); }

// The profile: tip centre, the bottom edge (r 5), the top of the cutting
// part (r 5 at 30), then the holder (r 10 from 30 to 60); point 0 of every
// ring on +X.
inline void build_stepped_tool() {
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  mesh = ToolSolidMesh{};
  const double radius[5] = {0, kCuttingRadius, kCuttingRadius, kHolderRadius, kHolderRadius};
  const double height[5] = {0, 0, kCuttingTop, kCuttingTop, kHolderTop};
  mesh.ring_points.assign(kToolRingTableSize, 0.0);
  mesh.placed_points.assign(kToolRingTableSize, 0.0);
  for (int i = 0; i < 5; i++) {
    for (int j = 0; j < kToolRingPointCount; j++) {
      double angle = j * 3.141592653589793 / 18;
      double* p = &mesh.ring_points[3 * (kToolRingPointCount * i + j)];
      p[0] = j == 0 ? radius[i] : radius[i] * std::cos(angle);
      p[1] = j == 0 ? 0.0 : radius[i] * std::sin(angle);
      p[2] = height[i];
    }
  }
  mesh.tilted_points = mesh.ring_points;
  mesh.tool_count = 3;
  mesh.full_count = 5;
  mesh.gauge_length = kGaugeLength;
  points_box_bounds(mesh.ring_points.data(), 4 * kToolRingPointCount, mesh.tool_box_min, mesh.tool_box_max);
  make_box_corners(mesh.tool_box_min, mesh.tool_box_max, mesh.tool_box_corners);
  points_box_bounds(&mesh.ring_points[3 * 3 * kToolRingPointCount], 2 * kToolRingPointCount, mesh.holder_box_min,
                    mesh.holder_box_max);
  make_box_corners(mesh.holder_box_min, mesh.holder_box_max, mesh.holder_box_corners);
}

}  // namespace interference_scene
