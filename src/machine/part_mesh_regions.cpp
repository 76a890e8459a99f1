// The region splits of the first rotary table and of a basic model, and the
// free box of a basic model. Pure functions on the caller's meshes.
#include "machine/part_mesh_regions.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "machine/part_mesh_loading.h"
#include "work_files/stl/triangle_tests.h"

namespace {

// Sorts the triangles of a mesh into numbered regions by their place between two limits on each
// axis, and computes the free box around a point. Both splits share one path: a rule function
// finds a triangle's side on the three axes, a table turns the sides into a region number, and
// copies of the triangles gather in fresh meshes. These replace the caller's regions only after
// every one has been prepared.
constexpr double kFreeBoxStart = 1e11;
constexpr double kRegionBoxStart = 1e9;

// Where a triangle lies on one axis.
constexpr int kLowSide = 0;
constexpr int kMiddle = 1;
constexpr int kHighSide = 2;

// kRegionByPlace[z][x][y], each index a side as above.
constexpr int kRegionByPlace[3][3][3] = {
    {{6, 6, 6}, {8, 2, 9}, {7, 7, 7}},        // bottom layer
    {{14, 0, 15}, {1, 18, 4}, {16, 3, 17}},   // middle layer
    {{10, 10, 10}, {12, 5, 13}, {11, 11, 11}}  // top layer
};
constexpr int kTable1Middle = 18;
// The basic model split has one region fewer, so the centre cell of the table needs another number
// there.
constexpr int kBasicModelMiddle = 0;

// The side of `triangle` on `axis` against the limits `low` and `high`.
int side_of(const double* triangle, int axis, double low, double high) {
  const double a = triangle[axis], b = triangle[3 + axis], c = triangle[6 + axis];
  // All three vertices must be beyond a limit, so a triangle that crosses it counts as middle.
  // With limits 10 and 20, the values 20, 25, 30 are high and 5, 10, 15 are middle.
  if (a >= high && b >= high && c >= high) return kHighSide;
  if (a <= low && b <= low && c <= low) return kLowSide;
  return kMiddle;
}

// The table is indexed z, x, y, not x, y, z. Sides x high, y middle, z low read
// kRegionByPlace[0][2][1], which is region 7.
int region_by_sides(const int* sides) { return kRegionByPlace[sides[2]][sides[0]][sides[1]]; }

using RegionRule = int (*)(const double* triangle, const double* low, const double* high);

void widen_box(const double* triangle, double* min, double* max) {
  for (int v = 0; v < 3; v++) {
    for (int i = 0; i < 3; i++) {
      min[i] = std::min(min[i], triangle[3 * v + i]);
      max[i] = std::max(max[i], triangle[3 * v + i]);
    }
  }
}

// Builds `count` fresh regions from the triangles of `mesh`, then replaces
// regions[0..count) with them.
int split_into_regions(const StlMesh& mesh, RegionRule rule, const double* low, const double* high, int count,
                       PartMesh* regions) {
  // Everything is built aside, so an early return leaves the caller's regions as they were.
  std::vector<PartMesh> fresh;
  try {
    fresh.resize(count);
    for (PartMesh& region : fresh) {
      // The box starts inside out, so the first vertex sets both ends. This holds for coordinates
      // within 1e9 of zero.
      std::fill(region.box_min, region.box_min + 3, kRegionBoxStart);
      std::fill(region.box_max, region.box_max + 3, -kRegionBoxStart);
    }
    for (const StlFacet& facet : mesh.facets) {
      // The rule must return a number below `count`, as nothing checks the index here.
      PartMesh& region = fresh[rule(facet.vertices, low, high)];
      region.triangles.push_back(facet);
      widen_box(facet.vertices, region.box_min, region.box_max);
    }
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  }
  for (PartMesh& region : fresh) {
    int result = prepare_part_mesh(&region);
    if (result != 1) return result;
  }
  // Moving the meshes allocates nothing, so no failure can leave the set half replaced.
  for (int i = 0; i < count; i++) regions[i] = std::move(fresh[i]);
  return 1;
}

}  // namespace

int table1_region_of(const double* triangle, const double* box_min, const double* box_max) {
  int sides[3];
  for (int axis = 0; axis < 3; axis++) {
    double extent = box_max[axis] - box_min[axis];
    // A box from 0 to 90 gives the limits 30 and 60. If the box is flat on an axis, both limits
    // coincide and its triangles count as high, because that side is tested first.
    double third1 = box_min[axis] + extent / 3;
    double third2 = box_min[axis] + 2 * extent / 3;
    sides[axis] = side_of(triangle, axis, third1, third2);
  }
  return region_by_sides(sides);
}

int basic_region_of(const double* triangle, const double* free_min, const double* free_max) {
  int sides[3];
  for (int axis = 0; axis < 3; axis++) sides[axis] = side_of(triangle, axis, free_min[axis], free_max[axis]);
  int region = region_by_sides(sides);
  // A triangle in the middle on all axes joins region 0, which also holds those at low x with y
  // and z in the middle.
  return region == kTable1Middle ? kBasicModelMiddle : region;
}

void free_box_around_point(int64_t count, const StlFacet* triangles, const double* point, double* box_min,
                           double* box_max) {
  for (int i = 0; i < 3; i++) {
    box_min[i] = -kFreeBoxStart;
    box_max[i] = kFreeBoxStart;
  }
  for (int64_t t = 0; t < count; t++) {
    double tmin[3], tmax[3], gap[3];
    int side[3];
    compute_triangle_bounds(triangles[t].vertices, tmin, tmax);
    for (int i = 0; i < 3; i++) {
      if (point[i] - tmax[i] > 0) {
        gap[i] = point[i] - tmax[i];
        side[i] = -1;
      } else if (tmin[i] - point[i] > 0) {
        gap[i] = tmin[i] - point[i];
        side[i] = 1;
      } else {
        gap[i] = 0;
        side[i] = 0;
      }
    }
    int axis = 2;
    // One cut on one axis is enough to keep a triangle out. For the point (0, 0, 0) and a vertex
    // box of x 5 to 8, y -2 to -1, z -1 to 1, the gaps are 5, 1 and 0, so box_max on x drops to 5.
    if (gap[0] >= gap[1] && gap[0] >= gap[2]) {
      axis = 0;
    } else if (gap[1] >= gap[2]) {
      axis = 1;
    }
    // Side 0 is handled with the low side. It gets here only when all gaps are 0, and then the
    // axis is x.
    if (side[axis] == 1) {
      box_max[axis] = std::min(box_max[axis], tmin[axis]);
    } else {
      box_min[axis] = std::max(box_min[axis], tmax[axis]);
    }
  }
}

int split_table1_regions(const StlMesh& mesh, PartMesh* regions) {
  return split_into_regions(mesh, table1_region_of, mesh.min, mesh.max, kTable1RegionCount, regions);
}

int split_basic_model_regions(const StlMesh& mesh, const double* free_min, const double* free_max,
                              PartMesh* regions) {
  return split_into_regions(mesh, basic_region_of, free_min, free_max, kBasicRegionCount, regions);
}
