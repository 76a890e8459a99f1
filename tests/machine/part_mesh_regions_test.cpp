// Tests of the part mesh partitions: the regions of the first rotary table by
// the thirds of its box, the regions of a basic model around its free box,
// and the free box itself (a model that encloses a space bounds the box on
// every axis; every triangle lies outside the open box).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "machine/part_mesh_regions.h"
#include "part_mesh_test_support.h"
#include "work_files/stl/stl_records.h"

namespace {

using namespace part_mesh_test;

struct BoxResult {
  double min[3], max[3];
};

BoxResult free_box(const std::vector<StlFacet>& facets, const double* point) {
  BoxResult box;
  free_box_around_point(static_cast<int64_t>(facets.size()), facets.data(), point, box.min, box.max);
  return box;
}

TEST(Table1RegionTest, ThirdsOfTheBoxGiveTheRegion) {
  const double lo[3] = {0, 0, 0}, hi[3] = {90, 90, 90};  // thirds at 30 and 60
  struct Case {
    StlFacet facet;
    int region;
  };
  const Case cases[] = {
      // top layer
      {near(10, 45, 80), 10}, {near(10, 10, 80), 10}, {near(80, 45, 80), 11}, {near(80, 80, 80), 11},
      {near(45, 10, 80), 12}, {near(45, 45, 80), 5},  {near(45, 80, 80), 13},
      // bottom layer
      {near(10, 45, 10), 6},  {near(80, 45, 10), 7},  {near(45, 10, 10), 8},  {near(45, 45, 10), 2},
      {near(45, 80, 10), 9},
      // middle layer
      {near(10, 10, 45), 14}, {near(10, 45, 45), 0},  {near(10, 80, 45), 15}, {near(45, 10, 45), 1},
      {near(45, 45, 45), 18}, {near(45, 80, 45), 4},  {near(80, 10, 45), 16}, {near(80, 45, 45), 3},
      {near(80, 80, 45), 17},
      // a triangle across the first third of x lies in the middle of x
      {triangle({25, 45, 45, 35, 45, 45, 25, 46, 45}), 18},
      // one across both thirds of z lies in the middle layer
      {triangle({45, 45, 20, 45, 46, 70, 46, 45, 45}), 18},
      // on the first third exactly: the low side (the comparisons include it)
      {triangle({30, 44, 45, 30, 46, 45, 30, 45, 46}), 0},
      {triangle({60, 44, 45, 60, 46, 45, 60, 45, 46}), 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table1_region_of(c.facet.vertices, lo, hi), c.region)
        << c.facet.vertices[0] << " " << c.facet.vertices[1] << " " << c.facet.vertices[2];
  }
}

TEST(BasicRegionTest, SidesOfTheFreeBoxGiveTheRegion) {
  const double lo[3] = {-100, -100, -100}, hi[3] = {100, 100, 100};
  struct Case {
    double x, y, z;
    int region;
  };
  const Case cases[] = {
      {150, 0, 150, 11},  {-150, 0, 150, 10}, {0, 150, 150, 13},   {0, -150, 150, 12},   {0, 0, 150, 5},
      {150, 150, 150, 11},  // x before y on the top layer
      {150, 0, -150, 7},  {-150, 0, -150, 6}, {0, 150, -150, 9},   {0, -150, -150, 8},   {0, 0, -150, 2},
      {150, 150, 0, 17},  {150, -150, 0, 16}, {150, 0, 0, 3},      {-150, 150, 0, 15},   {-150, -150, 0, 14},
      {-150, 0, 0, 0},    {0, 150, 0, 4},     {0, -150, 0, 1},
      {0, 0, 0, 0},  // reaching into the free box
  };
  for (const Case& c : cases)
    EXPECT_EQ(basic_region_of(near(c.x, c.y, c.z).vertices, lo, hi), c.region) << c.x << " " << c.y << " " << c.z;
  // A triangle that touches the top face from above is on the high side.
  EXPECT_EQ(basic_region_of(triangle({0, 0, 100, 1, 0, 100, 0, 1, 120}).vertices, lo, hi), 5);
}

TEST(FreeBoxTest, SingleTrianglesLimitTheAxisOfTheirLargestGap) {
  const double c[3] = {0, 0, 0};
  const double big = 1e11;
  struct Case {
    StlFacet facet;
    double min[3], max[3];
  };
  const Case cases[] = {
      // above: the top of the box comes down to the triangle's lowest z
      {triangle({-1, -1, 5, 1, -1, 6, 0, 1, 6}), {-big, -big, -big}, {big, big, 5}},
      // below in y: the bottom of y rises to the triangle's highest y
      {triangle({-1, -9, 0, 1, -3, 0, 0, -5, 1}), {-big, -3, -big}, {big, big, big}},
      // gaps of x and z equal: x is limited
      {triangle({10, -1, 10, 11, 1, 12, 10, 0, 11}), {-big, -big, -big}, {10, big, big}},
      // gaps of y and z equal: y is limited
      {triangle({-1, -7, -7, 1, -8, -9, 0, -9, -8}), {-big, -7, -big}, {big, big, big}},
      // the point within the triangle's extent on every axis: x from its top
      {triangle({-2, -2, -2, 3, 2, 2, 0, 1, -1}), {3, -big, -big}, {big, big, big}},
  };
  for (const Case& k : cases) {
    BoxResult box = free_box({k.facet}, c);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(box.min[i], k.min[i]) << i;
      EXPECT_EQ(box.max[i], k.max[i]) << i;
    }
  }
  BoxResult none = free_box({}, c);
  EXPECT_EQ(none.min[2], -big);
  EXPECT_EQ(none.max[0], big);
}

TEST(FreeBoxTest, AnEnclosingModelBoundsTheBoxOnEveryAxisInAnyOrder) {
  // The inside of a closed box, the floor and roof first, then the x walls,
  // then the y walls: by the time the y walls come, each spans the box found
  // so far on both other axes, yet it must still bound y.
  const double lo[3] = {-100, -50, -300}, hi[3] = {100, 50, 200};
  const double c[3] = {10, -5, 0};
  std::vector<StlFacet> facets = box_faces(lo, hi, {2, 0, 1});
  std::vector<std::vector<StlFacet>> orders = {facets, facets, facets};
  std::reverse(orders[1].begin(), orders[1].end());
  std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(7));
  for (const auto& order : orders) {
    BoxResult box = free_box(order, c);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(box.min[i], lo[i]) << i;
      EXPECT_EQ(box.max[i], hi[i]) << i;
    }
  }
  // Split around that box: two triangles per wall, each wall in its region.
  StlMesh mesh;
  mesh.facets = facets;
  PartMesh regions[kBasicRegionCount];
  ASSERT_EQ(split_basic_model_regions(mesh, lo, hi, regions), 1);
  const int expected[kBasicRegionCount] = {2, 2, 2, 2, 2, 2};  // regions 0 to 5
  for (int r = 0; r < kBasicRegionCount; r++) {
    EXPECT_EQ(regions[r].triangle_count, expected[r]) << r;
    EXPECT_EQ(regions[r].triangles.size(), static_cast<size_t>(expected[r])) << r;
  }
  EXPECT_EQ(regions[2].box_max[2], -300.0);  // the floor
  EXPECT_EQ(regions[5].box_min[2], 200.0);   // the roof
  EXPECT_EQ(regions[0].box_max[0], -100.0);  // the low x wall
  EXPECT_EQ(regions[6].box_min[0], 1e9);     // an empty region keeps the starting box
  EXPECT_EQ(regions[6].box_max[0], -1e9);
  EXPECT_TRUE(regions[6].bounds.empty());
}

// Every triangle of a random soup lies outside the open free box: on some
// axis its extent ends at or before the box (checked apart from the
// algorithm); and a box strictly inside could therefore touch none.
TEST(FreeBoxTest, EveryTriangleOfARandomSoupLiesOutsideTheOpenBox) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> coordinate(-500, 500);
  for (int round = 0; round < 50; round++) {
    std::vector<StlFacet> facets;
    for (int t = 0; t < 40; t++) {
      double base[3] = {coordinate(random), coordinate(random), coordinate(random)};
      StlFacet facet{};
      for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++) facet.vertices[3 * k + i] = base[i] + coordinate(random) / 10;
      facets.push_back(facet);
    }
    const double c[3] = {coordinate(random) / 5, coordinate(random) / 5, coordinate(random) / 5};
    BoxResult box = free_box(facets, c);
    for (const StlFacet& f : facets) {
      bool outside = false;
      for (int i = 0; i < 3; i++) {
        double tmin = std::min({f.vertices[i], f.vertices[3 + i], f.vertices[6 + i]});
        double tmax = std::max({f.vertices[i], f.vertices[3 + i], f.vertices[6 + i]});
        outside = outside || tmax <= box.min[i] || tmin >= box.max[i];
      }
      EXPECT_TRUE(outside) << "round " << round;
    }
  }
}

TEST(FreeBoxTest, AModelFarAboveGoesToTheTopRegionsOnly) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> across(-400, 400), up(500, 900);
  StlMesh mesh;
  for (int t = 0; t < 200; t++) {
    double x = across(random), y = across(random), z = up(random);
    mesh.facets.push_back(triangle({x, y, z, x + 30, y, z + 5, x, y + 30, z + 10}));
  }
  const double c[3] = {0, 0, 0};
  BoxResult box = free_box(mesh.facets, c);
  PartMesh regions[kBasicRegionCount];
  ASSERT_EQ(split_basic_model_regions(mesh, box.min, box.max, regions), 1);
  const std::set<int> top = {5, 10, 11, 12, 13};
  int total = 0;
  for (int r = 0; r < kBasicRegionCount; r++) {
    if (!top.count(r)) {
      EXPECT_EQ(regions[r].triangle_count, 0) << r;
    }
    total += regions[r].triangle_count;
  }
  EXPECT_EQ(total, 200);
}

TEST(Table1RegionTest, SplitKeepsEveryTriangleOnceWithRegionBoxesAndFallingOrder) {
  StlMesh mesh;
  for (double z : {5.0, 45.0, 85.0})
    for (double y : {5.0, 45.0, 85.0})
      for (double x : {5.0, 45.0, 85.0}) {
        mesh.facets.push_back(near(x, y, z));
        mesh.facets.push_back(triangle({x, y, z, x + 2, y, z - 3, x, y + 2, z + 4}));
      }
  mesh.min[0] = mesh.min[1] = mesh.min[2] = 0;
  mesh.max[0] = mesh.max[1] = mesh.max[2] = 90;
  PartMesh regions[kTable1RegionCount];
  ASSERT_EQ(split_table1_regions(mesh, regions), 1);
  int total = 0;
  for (int r = 0; r < kTable1RegionCount; r++) {
    const PartMesh& region = regions[r];
    total += region.triangle_count;
    ASSERT_EQ(region.bounds.size(), region.triangles.size());
    for (int t = 0; t < region.triangle_count; t++) {
      EXPECT_EQ(table1_region_of(region.triangles[t].vertices, mesh.min, mesh.max), r);
      if (t > 0) {
        EXPECT_GE(region.bounds[t - 1].max[2], region.bounds[t].max[2]);
      }
    }
  }
  EXPECT_EQ(total, 54);
  // Region 18 (the middle) holds the two triangles at (45, 45, 45): its box.
  ASSERT_EQ(regions[18].triangle_count, 2);
  EXPECT_EQ(regions[18].box_min[2], 42.0);
  EXPECT_EQ(regions[18].box_max[2], 49.0);
  EXPECT_EQ(regions[18].box_max[0], 47.0);
  EXPECT_EQ(regions[18].bounds[0].max[2], 49.0);
}

}  // namespace
