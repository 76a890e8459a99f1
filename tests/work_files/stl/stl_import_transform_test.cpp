// Tests of the STL import adjustments: scaling and mirroring of points and
// normals, and the set transform that takes machine or work coordinates into
// a model's frame, checked by placing the result back with the model's
// placement.
#include "work_files/stl/stl_import_transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the global import adjustments and runs single points and normals through them. The import
// functions take no settings as arguments but read that global, so the fixture saves it, starts
// each test from defaults and restores it afterwards. Scaling and mirroring are filled in by hand,
// while the move into the model's frame is prepared by one call from a placement and a source
// frame, which must come before points or normals are transformed.
class StlImportTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_stl_import_transform;
    g_stl_import_transform = StlImportTransform{};
  }
  void TearDown() override { g_stl_import_transform = saved_; }
  StlImportTransform saved_;
};

// Needs nine rotation numbers, column after column, and three for the translation; shorter lists
// would be read past their end.
Transform3x4 placement_of(std::vector<double> rotation, std::vector<double> translation) {
  Transform3x4 t{};
  for (int i = 0; i < 9; i++) t.m[i] = rotation[i];
  for (int i = 0; i < 3; i++) t.m[9 + i] = translation[i];
  return t;
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// A quarter turn about Z, by columns: x goes to y, y goes to -x.
const std::vector<double> kQuarterTurnZ = {0, 1, 0, -1, 0, 0, 0, 0, 1};

TEST_F(StlImportTransformTest, ScalingAndMirroringWorkPerAxisScalingFirst) {
  StlImportTransform& t = g_stl_import_transform;
  struct Case {
    const char* name;
    int32_t scale_on;
    double factor, centre;
    int32_t mirror_on;
    double plane;
    double in, out;
  } cases[] = {
      {"scale 2 about 10", 1, 2, 10, 0, 0, 15, 20},
      {"mirror at 5", 0, 2, 10, 1, 5, 20, -10},
      {"scale then mirror", 1, 2, 10, 1, 5, 15, -10},
      {"scale 0.5 about -4", 1, 0.5, -4, 0, 0, 0, -2},
      {"neither", 0, 2, 10, 0, 5, 15, 15},
  };
  // Scaling gives centre + (p - centre) * factor, mirroring gives 2 * plane - p. With both on, 15
  // becomes 20 and then -10; mirroring first would give -20, so the case fixes the order.
  for (const Case& c : cases) {
    for (int axis = 0; axis < 3; axis++) {
      // Cleared for each axis, since the settings of the axis before would otherwise still act.
      t = StlImportTransform{};
      t.scale_on[axis] = c.scale_on;
      t.scale_factor[axis] = c.factor;
      t.scale_centre[axis] = c.centre;
      t.mirror_on[axis] = c.mirror_on;
      t.mirror_plane[axis] = c.plane;
      double p[3] = {c.in, c.in, c.in};
      scale_and_mirror_point(p);
      // The two other coordinates must stay as they were.
      for (int i = 0; i < 3; i++) EXPECT_EQ(p[i], i == axis ? c.out : c.in) << c.name << " axis " << axis;
    }
  }
}

TEST_F(StlImportTransformTest, NormalsVanishUnderUnevenScalingAndFlipWhereMirrored) {
  StlImportTransform& t = g_stl_import_transform;
  struct Case {
    const char* name;
    int32_t scale_on[3];
    double factor[3];
    int32_t mirror_on[3];
    double out[3];
  } cases[] = {
      {"no scaling", {0, 0, 0}, {2, 3, 4}, {1, 0, 1}, {-0.6, 0.8, 0}},
      {"uniform", {1, 1, 1}, {2, 2, 2}, {0, 1, 0}, {0.6, -0.8, 0}},
      {"one axis", {1, 0, 0}, {2, 2, 2}, {1, 0, 0}, {0, 0, 0}},
      {"different factors", {1, 1, 1}, {2, 2, 3}, {0, 0, 0}, {0, 0, 0}},
  };
  // A single direction cannot be kept under uneven scaling, so the normal becomes zero there.
  // Scaling one axis by 2 is uneven even when the three factors are equal, because the other axes
  // are switched off; factors that are switched off do not count, as the first case shows.
  for (const Case& c : cases) {
    for (int i = 0; i < 3; i++) {
      t.scale_on[i] = c.scale_on[i];
      t.scale_factor[i] = c.factor[i];
      t.mirror_on[i] = c.mirror_on[i];
    }
    double n[3] = {0.6, 0.8, 0};
    scale_and_mirror_normal(n);
    for (int i = 0; i < 3; i++) EXPECT_EQ(n[i], c.out[i]) << c.name << " " << i;
  }
}

TEST_F(StlImportTransformTest, SetTransformTakesPointsIntoTheModelFrame) {
  StlSourceFrame machine;
  StlSourceFrame work;
  work.work_coordinates = 1;
  work.rotated = 1;
  // Work x points along machine y and work y along machine -x. The entries not set here keep their
  // defaults.
  work.rotation[0] = 0, work.rotation[1] = 1, work.rotation[3] = -1, work.rotation[4] = 0;  // quarter turn about Z
  work.origin[0] = 100;
  struct Case {
    const char* name;
    Transform3x4 placement;
    const StlSourceFrame* source;
    int32_t active, translate, rotate;
  } cases[] = {
      {"identity, machine coordinates", placement_of(kIdentity, {0, 0, 0}), &machine, 0, 0, 0},
      {"shifted", placement_of(kIdentity, {1, 2, 3}), &machine, 1, 1, 0},
      {"turned", placement_of(kQuarterTurnZ, {0, 0, 0}), &machine, 1, 0, 1},
      {"turned and shifted", placement_of(kQuarterTurnZ, {5, -6, 7}), &machine, 1, 1, 1},
      {"identity, work coordinates", placement_of(kIdentity, {0, 0, 0}), &work, 1, 0, 0},
      {"placed like the work frame", placement_of(kQuarterTurnZ, {100, 0, 0}), &work, 0, 0, 0},
      {"other placement, work coordinates", placement_of(kIdentity, {0, 0, 9}), &work, 1, 1, 0},
  };
  // The translate and rotate flags describe the model's placement alone: with work coordinates and
  // an identity placement both are 0 although the transform is active. When the model is placed
  // just like the work frame, the two moves cancel and nothing is active.
  for (const Case& c : cases) {
    set_stl_import_transform(&c.placement, c.source);
    const StlImportTransform& t = g_stl_import_transform;
    EXPECT_EQ(t.transform_set, 1) << c.name;
    EXPECT_EQ(t.transform_active, c.active) << c.name;
    EXPECT_EQ(t.translate, c.translate) << c.name;
    EXPECT_EQ(t.rotate, c.rotate) << c.name;
    if (!t.transform_active) continue;
    // The point's machine position: as given, or taken from the work frame.
    const double given[3] = {3, -4, 5};
    double machine_point[3] = {given[0], given[1], given[2]};
    if (c.source->work_coordinates) {
      // Rotation first, then the origin: (3, -4, 5) turns to (4, 3, 5) and moves to (104, 3, 5).
      mat3_apply(c.source->rotation, machine_point, machine_point);
      vec3_add(machine_point, c.source->origin, machine_point);
    }
    double p[3] = {given[0], given[1], given[2]};
    transform_import_point(p);
    double placed[3];
    // Placing the result must lead back to the machine point. For the turned and shifted case the
    // point becomes (2, 2, -2) in the model's frame, and the placement takes it to (-2 + 5, 2 - 6,
    // -2 + 7) = (3, -4, 5).
    mat34_apply_point(&c.placement, p, placed);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(placed[i], machine_point[i], 1e-12) << c.name << " " << i;
    // A normal turns with the rotations only.
    double n[3] = {1, 0, 0};
    transform_import_normal(n);
    double turned[3];
    // Only the rotation part of the placement is applied, as a translation has no meaning for a
    // direction.
    mat3_apply(c.placement.m, n, turned);
    double expected[3] = {1, 0, 0};
    if (c.source->work_coordinates) mat3_apply(c.source->rotation, expected, expected);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(turned[i], expected[i], 1e-12) << c.name << " normal " << i;
  }
}

TEST_F(StlImportTransformTest, WorkOriginMovesAVertexBeforeTheModelFrame) {
  // Work frame origin (100, 0, 0), not rotated; the model sits at the machine
  // origin: a vertex at (0, 0, 0) lands at machine x = 100.
  StlSourceFrame work;
  work.work_coordinates = 1;
  work.origin[0] = 100;
  Transform3x4 placement = placement_of(kIdentity, {0, 0, 0});
  set_stl_import_transform(&placement, &work);
  double p[3] = {0, 0, 0};
  transform_import_point(p);
  EXPECT_EQ(p[0], 100);
  EXPECT_EQ(p[1], 0);
}

TEST_F(StlImportTransformTest, ResetClearsTheTransformButKeepsTheScaling) {
  StlImportTransform& t = g_stl_import_transform;
  t.adjust = 1;
  t.scale_on[2] = 1;
  t.scale_factor[2] = 3;
  StlSourceFrame machine;
  Transform3x4 placement = placement_of(kQuarterTurnZ, {1, 1, 1});
  // A turned and shifted placement raises all four transform fields, so the reset below has
  // something to clear in each.
  set_stl_import_transform(&placement, &machine);
  reset_stl_import_transform();
  EXPECT_EQ(t.transform_set, 0);
  EXPECT_EQ(t.transform_active, 0);
  EXPECT_EQ(t.translate, 0);
  EXPECT_EQ(t.rotate, 0);
  EXPECT_EQ(t.adjust, 1);
  EXPECT_EQ(t.scale_factor[2], 3);
  // Without a placement there is no frame to move into, and the transform stays unset after the
  // reset.
  set_stl_import_transform(nullptr, &machine);
  EXPECT_EQ(t.transform_set, 0);
}

}  // namespace
