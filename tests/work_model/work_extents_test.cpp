// Work extents in the machine and work frames, placement cleaning and
// classification, the 3x3 product, the point-in-triangle tests and the
// smoothing of a one-direction cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "model_fixture.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_extents.h"

namespace {

void expect_point(const double* actual, std::vector<double> expected, const char* what) {
  for (int i = 0; i < 3; i++) EXPECT_EQ(actual[i], expected[i]) << what << " " << i;
}

}  // namespace

TEST(WorkExtent, ModelsWithoutMaterialLeaveTheStartValues) {
  double minimum[3], maximum[3];
  WorkModel never_made;
  EXPECT_EQ(compute_work_extent_machine(never_made, minimum, maximum), 0);
  expect_point(minimum, {1e12, 1e12, 1e12}, "min");
  expect_point(maximum, {-1e12, -1e12, -1e12}, "max");
  ScopedModel empty;
  ASSERT_EQ(make_test_model(&empty.model, 3, 3, 3), 1);
  WorkFrameConversion frame{{1, 2, 3}, {0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  EXPECT_EQ(compute_work_extent_work(empty.model, frame, minimum, maximum), 0);
  expect_point(minimum, {1e12, 1e12, 1e12}, "min");
  expect_point(maximum, {-1e12, -1e12, -1e12}, "max");
}

TEST(WorkExtent, MachineFrameFollowsThePlacement) {
  struct Case {
    double box[6];
    double pitch;
    Transform3x4 placement;
    std::vector<double> minimum, maximum;
  } cases[] = {
      {{1, 2, 3, 11, 12, 13}, 1, {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, {1, 2, 3}, {11, 12, 13}},
      // Grid lines 0, 3, 6, 9, 12: the Z dexels reach x 9 only, the X dexels x 10.
      {{0, 0, 0, 10, 10, 10}, 3, {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, {0, 0, 0}, {10, 10, 10}},
      // A quarter turn about Z (x' = 100 - y, y' = x).
      {{0, 0, 0, 10, 20, 30}, 5, {{0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0}}, {80, 0, 0}, {100, 10, 30}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(create_box_work(&s.model, c.box, c.placement, c.pitch), 1);
    double minimum[3], maximum[3];
    EXPECT_EQ(compute_work_extent_machine(s.model, minimum, maximum), 1);
    expect_point(minimum, c.minimum, "min");
    expect_point(maximum, c.maximum, "max");
  }
}

TEST(WorkExtent, WorkFrameSubtractsTheOriginAndTurnsOnlyWithRotaryValues) {
  ScopedModel s;
  const double box[6] = {0, 0, 0, 10, 20, 30};
  ASSERT_EQ(create_box_work_identity(&s.model, box, 5), 1);
  double minimum[3], maximum[3];
  // No rotary value: the inverse rotation is not used, whatever it holds.
  WorkFrameConversion shifted{{5, 6, 7}, {0, 0}, {2, 2, 2, 2, 2, 2, 2, 2, 2}};
  EXPECT_EQ(compute_work_extent_work(s.model, shifted, minimum, maximum), 1);
  expect_point(minimum, {-5, -6, -7}, "min");
  expect_point(maximum, {5, 14, 23}, "max");
  // A rotary value: (x, y, z) becomes (y, -x, z).
  WorkFrameConversion turned{{0, 0, 0}, {0, 30}, {0, -1, 0, 1, 0, 0, 0, 0, 1}};
  EXPECT_EQ(compute_work_extent_work(s.model, turned, minimum, maximum), 1);
  expect_point(minimum, {0, -10, 0}, "min");
  expect_point(maximum, {20, 0, 30}, "max");
}

TEST(PlacementHelpers, CleaningSnapsNearValuesAndClearsTheRestOfAUnitColumn) {
  struct Case {
    Transform3x4 source, expected;
  } cases[] = {
      {{{0.99995, -0.00000000005, 0.5, 0.5, 0.5, 0.70710678, 0.00002, -0.99991, 0.00002, 1.00005, 2.5, -5e-10}},
       {{1, 0, 0, 0.5, 0.5, 0.70710678, 0, -1, 0, 1, 2.5, 0}}},
      {{{1, 0.00002, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}},
      {{{0.9998, 0.02, 0, -0.02, 0.9998, 0, 0, 0, 1, 0, 0, 0}},  // beyond the tolerances
       {{0.9998, 0.02, 0, -0.02, 0.9998, 0, 0, 0, 1, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    Transform3x4 out;
    clean_rotation_matrix(c.source, &out);
    for (int i = 0; i < 12; i++) EXPECT_EQ(out.m[i], c.expected.m[i]) << i;
    Transform3x4 in_place = c.source;
    clean_rotation_matrix(in_place, &in_place);
    for (int i = 0; i < 12; i++) EXPECT_EQ(in_place.m[i], c.expected.m[i]) << i;
  }
}

TEST(PlacementHelpers, ClassificationNamesTurnsAboutOneAxisAndAllTwentyFourAxisRotations) {
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  struct Case {
    Transform3x4 placement;
    int code;
  } cases[] = {
      {{{1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}}, 1},
      {{{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}}, 2},
      {{{1, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0}}, 101},  // 30 degrees about X
      {{{c, 0, -s, 0, 1, 0, s, 0, c, 0, 0, 0}}, 103},  // about Y
      {{{c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 0}}, 0},    // about Z: its group has no row for it
      // Only the first group that applies is tried: m8 = 1 has no row here,
      // though the m7 = 1 group's code 11 would match.
      {{{1, 0, 0, 0, 0.5, -1, 0, 1, 1, 0, 0, 0}}, 101},
  };
  for (const Case& k : cases) EXPECT_EQ(classify_rotation(k.placement), k.code);
  ScopedModel work;
  const double box[6] = {0, 0, 0, 2, 2, 2};
  ASSERT_EQ(create_box_work(&work.model, box, cases[1].placement, 1), 1);
  EXPECT_EQ(classify_work_rotation(work.model), 2);

  // Every proper signed permutation matrix gets its own code of 1-8, 11-18, 21-28.
  std::set<int> codes;
  int permutation[3] = {0, 1, 2};
  do {
    int inversions = (permutation[0] > permutation[1]) + (permutation[0] > permutation[2]) +
                     (permutation[1] > permutation[2]);
    for (int signs = 0; signs < 8; signs++) {
      double sign[3] = {signs & 1 ? -1.0 : 1.0, signs & 2 ? -1.0 : 1.0, signs & 4 ? -1.0 : 1.0};
      double determinant = (inversions % 2 ? -1 : 1) * sign[0] * sign[1] * sign[2];
      if (determinant < 0) continue;
      Transform3x4 t{};
      for (int column = 0; column < 3; column++) t.m[3 * column + permutation[column]] = sign[column];
      int code = classify_rotation(t);
      EXPECT_TRUE((code >= 1 && code <= 8) || (code >= 11 && code <= 18) || (code >= 21 && code <= 28)) << code;
      codes.insert(code);
    }
  } while (std::next_permutation(permutation, permutation + 3));
  EXPECT_EQ(codes.size(), 24u);
}

TEST(PlacementHelpers, ProductAppliesFirstThenSecond) {
  const double first[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  const double second[9] = {2, 0, 1, 1, 3, 0, 0, 1, 4};
  const double v[3] = {1, -2, 3};
  double product[9];
  multiply_matrix3(first, second, product);
  double once[3], twice[3], direct[3];
  mat3_apply(first, v, once);
  mat3_apply(second, once, twice);
  mat3_apply(product, v, direct);
  expect_point(direct, {twice[0], twice[1], twice[2]}, "composed");
  expect_point(product, {4, 9, 13}, "first column");  // second applied to (1, 2, 3)
  double in_place[9];
  std::copy(first, first + 9, in_place);
  multiply_matrix3(in_place, second, in_place);
  for (int i = 0; i < 9; i++) EXPECT_EQ(in_place[i], product[i]);
  std::copy(second, second + 9, in_place);
  multiply_matrix3(first, in_place, in_place);
  for (int i = 0; i < 9; i++) EXPECT_EQ(in_place[i], product[i]);
}

TEST(TriangleTests, ByAnglesFindsVerticesEdgesAndInside) {
  // (0, 0), (10, 0), (0, 10) in X and Y; Z differs per vertex and is ignored.
  const double triangle[9] = {0, 0, 1, 10, 0, 2, 0, 10, 3};
  struct Case {
    double x, y;
    int expected;
  } cases[] = {
      {0.005, 0, 1}, {10, 0.009, 1}, {5, 0, 2}, {5, 5, 2}, {0, 4, 2},
      {2, 2, 3},     {1, 8, 3},      {6, 6, 0}, {-1, -1, 0}, {20, 20, 0},
  };
  for (const Case& c : cases) {
    const double point[3] = {c.x, c.y, 99};
    EXPECT_EQ(point_in_triangle_by_angles(triangle, 0, 1, point), c.expected) << c.x << " " << c.y;
  }
  // The same triangle in the Z (a) and X (b) coordinates.
  const double turned[9] = {0, -7, 0, 0, 8, 10, 10, 9, 0};
  const double inside[3] = {2, 50, 2}, outside[3] = {6, 50, 6};
  EXPECT_EQ(point_in_triangle_by_angles(turned, 2, 0, inside), 3);
  EXPECT_EQ(point_in_triangle_by_angles(turned, 2, 0, outside), 0);
}

TEST(TriangleTests, ByEdgesNamesVerticesAxisEdgesAndTheRest) {
  // (0, 0), (10, 0), (10, 10): edge 0-1 along X, 1-2 along Y, 2-0 diagonal.
  const double triangle[9] = {0, 0, 5, 10, 0, 5, 10, 10, 5};
  struct Case {
    double x, y;
    int expected;
  } cases[] = {
      {0, 0, 1},  {10, 0, 2},  {10, 10, 3},                   // vertices, exactly
      {5, 0, 4},  {10, 5, 5},                                 // inside an axis-parallel edge
      {5, 5, 7},  {2.5, 2.5, 7},                              // on the diagonal
      {7, 3, 7},  {9, 1, 7},                                  // inside
      {-1, 0, 0}, {12, 0, 0}, {10, 11, 0}, {20, 20, 0}, {3, 5, 0},  // outside, some on an edge's line
      {0.005, 0, 4},                                          // near a vertex is not on it
  };
  for (const Case& c : cases) {
    const double point[3] = {c.x, c.y, -3};
    EXPECT_EQ(point_in_triangle_by_edges(triangle, 0, 1, point), c.expected) << c.x << " " << c.y;
  }
  // On the edge from (10, 30) to (0, 0) at parameter 0.495: the cosine comes
  // out just above -1 and the angle sum near 0; the equal parameters find it.
  const double steep[9] = {0, 0, 0, 10, 0, 0, 10, 30, 0};
  const double on_edge[3] = {5.05, 15.15, 0};
  EXPECT_EQ(point_in_triangle_by_edges(steep, 0, 1, on_edge), 7);
}

TEST(TriangleTests, RowSearchSkipsOnlyPointsTheEdgeTestCallsOutside) {
  std::vector<double> line;
  for (int i = 0; i <= 400; i++) line.push_back(-100 + 0.5 * i);
  auto row = [&](double at) { return TriangleRow{line.data(), 0, static_cast<int32_t>(line.size()) - 1, at}; };
  // (5, 0), (10, 0), (10, 5) on the row y = 1: inside from x = 6 (index 212).
  const double corner[9] = {5, 0, 0, 10, 0, 0, 10, 5, 0};
  EXPECT_EQ(first_row_point_not_outside(corner, 0, 1, row(1)), 212);
  EXPECT_EQ(first_row_point_not_outside(corner, 0, 1, row(6)), 401);   // above the triangle
  EXPECT_EQ(first_row_point_not_outside(corner, 0, 1, row(0)), 210);   // on the edge along X
  // Whatever the triangle (thin and steep, either orientation, huge, tiny,
  // flat), no point before the found one is anything but outside.
  const double triangles[][9] = {
      {-90, -90, 0, 90, 89, 0, 90, 90, 0},      {90, 90, 0, 90, 89, 0, -90, -90, 0},
      {-90, 80, 0, 90, -80, 0, 90, -79.99, 0},  {0, -90, 0, 0.1, 90, 0, 0, 90, 0},
      {-1e-3, 0, 0, 1e-3, 0, 0, 0, 1e-3, 0},    {-1e150, -1e150, 0, 1e150, 0, 0, 0, 1e150, 0},
      {-50, -50, 0, 0, 0, 0, 50, 50, 0},        {-50, 7, 0, 50, 7, 0, 10, 7.25, 0},
  };
  int skipped = 0;
  for (const auto& t : triangles) {
    for (double at = -100; at <= 100; at += 0.25) {
      int32_t first = first_row_point_not_outside(t, 0, 1, row(at));
      for (int32_t i = 0; i < first; i++) {
        const double point[3] = {line[i], at, 0};
        ASSERT_EQ(point_in_triangle_by_edges(t, 0, 1, point), 0) << t[0] << " " << at << " " << line[i];
        skipped++;
      }
    }
  }
  EXPECT_GT(skipped, 100000);
}

namespace {

// Dexel lists of the Z family of an nx x ny grid, by index ix + iy * nx;
// an empty list is a dexel without material.
using Lists = std::vector<std::vector<double>>;

}  // namespace

TEST(HeightSmoothing, ReplacesLoneLevelValuesByTheMeanOfTheirNeighbours) {
  const std::vector<double> f5 = {-1, 5}, f0 = {-1, 0}, long5 = {-1, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  struct Case {
    const char* name;
    int32_t nx, ny;
    int direction;
    double level;
    Lists before, after;
  } cases[] = {
      {"row", 5, 3, 1, 0,
       {f5, f5, f5, f5, f5, f5, f5, f0, f5, f5, f5, f5, f5, f5, f5},
       {f5, f5, f5, f5, f5, f5, f5, f5, f5, f5, f5, f5, f5, f5, f5}},
      {"neighbour at the level", 4, 2, 1, 0, {f5, f0, f0, f5, f5, f0, f0, f5}, {f5, f0, f0, f5, f5, f0, f0, f5}},
      {"column", 2, 5, 1, 0, {f5, f5, f5, f5, f0, f0, f5, f5, f5, f5}, {f5, f5, f5, f5, f5, f5, f5, f5, f5, f5}},
      {"empty neighbour", 5, 2, 1, 0, {f5, {}, f0, f5, f5, f5, f5, f5, f5, f5},
       {f5, {}, f0, f5, f5, f5, f5, f5, f5, f5}},
      {"first boundary downward", 5, 2, -1, 10,
       {{5, 20}, {5, 20}, {10, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}},
       {{5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}, {5, 20}}},
      {"empty neighbour downward", 3, 2, -1, 10, {{5, 20}, {10, 20}, {}, {5, 20}, {5, 20}, {5, 20}},
       {{5, 20}, {10, 20}, {}, {5, 20}, {5, 20}, {5, 20}}},
      {"within 1e-4 of the level", 3, 2, 1, 0, {f5, {-1, 0.00009}, f5, f5, f5, f5}, {f5, f5, f5, f5, f5, f5}},
      {"not within 1e-4", 3, 2, 1, 0, {f5, {-1, 0.0002}, f5, f5, f5, f5}, {f5, {-1, 0.0002}, f5, f5, f5, f5}},
      {"would pass the next boundary", 3, 2, 1, 0, {f5, {-1, 0, 2, 3}, f5, f5, f5, f5},
       {f5, {-1, 0, 2, 3}, f5, f5, f5, f5}},
      {"neighbour held on the heap", 3, 2, 1, 0, {long5, f0, {-1, 4}, f5, f5, f5},
       {long5, f5, {-1, 4}, f5, f5, f5}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, c.nx, c.ny, 2), 1);
    for (int32_t d = 0; d < c.nx * c.ny; d++) {
      auto list = make_buffer(c.before[d], 0x30, 5);
      ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyZ, d % c.nx, d / c.nx, *list), 1);
    }
    EXPECT_EQ(smooth_height_grid(&s.model, kFamilyZ, c.direction, c.level), 1) << c.name;
    for (int32_t d = 0; d < c.nx * c.ny; d++) {
      auto list = make_buffer({});
      load_dexel_into_buffer(*s.model.z_family, d, list.get());
      EXPECT_EQ(values_of(*list), c.after[d]) << c.name << " dexel " << d;
      for (int32_t i = 0; i < list->count; i++) {
        EXPECT_EQ(list->attributes[i], 0x30);
        EXPECT_EQ(list->ids[i], 5);
      }
    }
  }
}

TEST(HeightSmoothing, WorksOnTheGridOfTheFamilyGiven) {
  // X family of a 2 x 5 x 3 grid: rows of ny = 5 dexels, nz = 3 rows.
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 2, 5, 3), 1);
  const double row[5] = {5, 5, 0, 5, 5};
  for (int32_t iz = 0; iz < 3; iz++) {
    for (int32_t iy = 0; iy < 5; iy++) {
      auto list = make_buffer({-1, iz == 1 ? row[iy] : 5});
      ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyX, iy, iz, *list), 1);
    }
  }
  EXPECT_EQ(smooth_height_grid(&s.model, kFamilyX, 1, 0), 1);
  auto list = make_buffer({});
  load_dexel_into_buffer(*s.model.x_family, dexel_index(s.model, kFamilyX, 2, 1), list.get());
  EXPECT_EQ(values_of(*list), (std::vector<double>{-1, 5}));
  WorkModel empty;
  EXPECT_EQ(smooth_height_grid(&empty, kFamilyZ, 1, 0), 0);
}

TEST(PlacementHelpers, DerivedFieldsFollowThePlacement) {
  struct Case {
    Transform3x4 placement;
    int32_t not_identity;
  } cases[] = {
      {{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, 0},
      {{{1, -0.0, 0, 0, 1, 0, 0, 0, 1, -0.0, 0, 0}}, 0},  // -0 is 0
      {{{1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}}, 1},       // only m8 differs
      {{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.5}}, 1},      // only moved
      {{{0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 2, 3}}, 1},       // quarter turn about Y
  };
  for (const Case& c : cases) {
    WorkModel model;
    model.placement = c.placement;
    update_placement_derived_fields(&model);
    EXPECT_EQ(model.not_identity, c.not_identity);
    for (int i = 0; i < 3; i++) EXPECT_EQ(model.negated_translation[i], -c.placement.m[9 + i]);
    // A rotation's inverse is its transpose.
    for (int row = 0; row < 3; row++)
      for (int column = 0; column < 3; column++)
        EXPECT_EQ(model.inverse_rotation[3 * column + row], c.placement.m[3 * row + column]);
  }
}

TEST(WorkExtent, ACylinderWorkMovedReportsItsExtentInBothFrames) {
  ScopedModel s;
  CylinderWorkDefinition tube{{0, 0, 0}, 0, 10, 5, 2};
  ASSERT_EQ(create_cylinder_work(&s.model, tube, 1), 1);
  double minimum[3], maximum[3];
  EXPECT_EQ(compute_work_extent_machine(s.model, minimum, maximum), 1);
  expect_point(minimum, {0, -5, -5}, "min");
  expect_point(maximum, {10, 5, 5}, "max");
  const double vector[3] = {1, 2, 3};
  ASSERT_EQ(move_work_model(&s.model, vector), 1);
  EXPECT_EQ(compute_work_extent_machine(s.model, minimum, maximum), 1);
  expect_point(minimum, {1, -3, -2}, "moved min");
  expect_point(maximum, {11, 7, 8}, "moved max");
  WorkFrameConversion frame{{1, 2, 3}, {0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
  EXPECT_EQ(compute_work_extent_work(s.model, frame, minimum, maximum), 1);
  expect_point(minimum, {0, -5, -5}, "work min");
  expect_point(maximum, {10, 5, 5}, "work max");
}
