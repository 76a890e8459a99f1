// The STL casts: all-direction casts of closed solids against the crossings
// of every ray with the mesh, the grid rules, and the casts from one side
// with their derived families.
#include "work_files/stl_casting.h"

#include <gtest/gtest.h>

#include "host/settings_values.h"
#include "work_files/compressed_work_files.h"
#include "work_files/work_file_loading.h"
#include "work_files/work_file_test_support.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

// The name does three jobs: trace label, stem of the STL file, and the key that selects the extra
// dexel check for "box with hole". Renaming that case would silently drop the check.
struct CastCase {
  const char* name;
  TestMesh mesh;
};

// Each solid takes the whole route: mesh to binary STL file, file to dexels at pitch 1, then every
// dexel family against the same mesh within 1e-9.
TEST(StlCasting, AllDirectionCastsEqualTheRayCrossingsOfTheMesh) {
  TestMesh cube, shifted_cube;
  add_box(&cube, {0, 0, 0}, {10, 10, 10});
  // Grid lines fall on whole numbers at pitch 1, so the first cube has its faces exactly on lines,
  // where rays graze faces and edges. The shift by half a pitch puts every face midway between two
  // lines.
  add_box(&shifted_cube, {0.5, 0.5, 0.5}, {10.5, 10.5, 10.5});
  const CastCase cases[] = {{"cube", cube},
                            {"shifted cube", shifted_cube},
                            {"box with hole", box_with_hole()},
                            {"cylinder", faceted_cylinder()},
                            {"sphere", faceted_sphere()}};
  TempFolder folder;
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder.write(std::string(c.name) + ".stl", binary_stl_of(c.mesh));
    ScopedModel work;
    WorkLoadRequest request;
    request.pitch = 1.0;
    ASSERT_EQ(load_work_file(&work.model, path.c_str(), request), 1);
    EXPECT_EQ(compare_with_mesh(work.model, c.mesh, 1e-9), 0);
    if (std::string(c.name) == "box with hole") {
      // The X dexel through the hole keeps both walls.
      EXPECT_EQ(dexel_values(work.model, kFamilyX, dexel_index(work.model, kFamilyX, 5, 2)),
                (std::vector<double>{0, 3.5, 6.5, 10}));
    }
    for (int side = 0; side < 6; side++) EXPECT_EQ(work.model.side_flags->side[side], 1);
  }
}

TEST(StlCasting, TheGridStartsOnWholeNumbersBelowTheExtents) {
  // The second case by hand: x runs from -0.5 to 3, so the lines are -1, 0, 1, 2, 3 (five, from
  // -1); y runs from 2.7 to 5, so they are 2, 3, 4, 5 (four, from 2).
  struct GridCase {
    Vec3 lo, hi;
    double origin[3];
    int32_t lines[3];
  } cases[] = {
      {{0, 0, 0}, {10, 10, 10}, {0, 0, 0}, {11, 11, 11}},
      {{-0.5, 2.7, 0}, {3, 5, 0}, {-1, 2, 0}, {5, 4, 2}},  // flat in z: still two lines
  };
  TempFolder folder;
  for (const GridCase& c : cases) {
    TestMesh mesh;
    // A box of zero height would have side walls without area, so the flat case is a single quad.
    // It is written at z = 0, which a flat row of the table must therefore use as its z.
    if (c.hi.z == c.lo.z) mesh.add_quad({c.lo.x, c.lo.y, 0}, {c.hi.x, c.lo.y, 0}, {c.hi.x, c.hi.y, 0}, {c.lo.x, c.hi.y, 0});
    else add_box(&mesh, c.lo, c.hi);
    std::string path = folder.write("grid.stl", binary_stl_of(mesh));
    ScopedModel work;
    ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
    const int32_t lines[3] = {work.model.nx, work.model.ny, work.model.nz};
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_EQ(work.model.origin[axis], c.origin[axis]) << axis;
      EXPECT_EQ(lines[axis], c.lines[axis]) << axis;
    }
  }
}

TEST(StlCasting, TheCubeAtTheOriginHasInteriorZDexelsFromZeroToTen) {
  TestMesh cube;
  add_box(&cube, {0, 0, 0}, {10, 10, 10});
  TempFolder folder;
  std::string path = folder.write("cube.stl", binary_stl_of(cube));
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  // Column x = 4, y = 6 lies well clear of the side faces, so its ray meets just the bottom at 0
  // and the top at 10.
  EXPECT_EQ(dexel_values(work.model, kFamilyZ, dexel_index(work.model, kFamilyZ, 4, 6)), (std::vector<double>{0, 10}));
  // The box is the material's, in the machine frame; attributes and ids are cleared.
  EXPECT_EQ(work.model.box_min[0], 0);
  EXPECT_EQ(work.model.box_max[2], 10);
  auto list = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*work.model.z_family, dexel_index(work.model, kFamilyZ, 5, 5), list.get());
  // The OR is 0 only if all four values are 0, so this one line checks the attribute and the id at
  // both ends of the dexel.
  EXPECT_EQ(list->attributes[0] | list->attributes[1] | list->ids[0] | list->ids[1], 0);
}

// A +Z one-side cast of two stacked boxes: the gap under the upper plate is
// filled, and the X and Y families follow the heights by linear slices.
TEST(StlCasting, CastFromAboveFillsUndercutsAndDerivesTheOtherFamilies) {
  TestMesh mesh = box_with_hole();
  TempFolder folder;
  std::string path = folder.write("hole.stl", binary_stl_of(mesh));
  ScopedModel work;
  WorkLoadRequest request;
  // The sign picks the side along Z: 3 casts from above, -3 from below.
  request.direction = 3;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), request), 1);
  const WorkModel& m = work.model;
  ASSERT_EQ(m.nx, 11);
  ASSERT_EQ(m.nz, 5);
  // Z family: (0, 4) on the frame, the zero-length base pair (0, 0) in the hole.
  EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 2, 5)), (std::vector<double>{0, 4}));
  EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 5, 5)), (std::vector<double>{0, 0}));
  // X dexels along the row y = 5 (heights 4 4 4 4 0 0 0 4 4 4 4), worked by hand.
  struct SliceCase {
    // Between x = 3 (height 4) and x = 4 (height 0) the height falls linearly, so it passes z = 1
    // at 3 + 3/4 = 3.75, and on the other side at 6 + 1/4 = 6.25. The real walls stand at 3.5 and
    // 6.5, so derived dexels match them only at mid-height. At z = 0 no height lies below the
    // slice and the dexel runs unbroken.
    int32_t z;
    std::vector<double> expected;
  } slices[] = {{0, {0, 10}}, {1, {0, 3.75, 6.25, 10}}, {4, {0, 3, 7, 10}}};
  for (const SliceCase& s : slices) {
    // The indices after the family go in cyclic order: (y, z) for X, (z, x) for Y and (x, y) for
    // Z.
    EXPECT_EQ(dexel_values(m, kFamilyX, dexel_index(m, kFamilyX, 5, s.z)), s.expected) << "z " << s.z;
  }
  // Y dexel at x = 5, z = 2: heights along y are the same by symmetry.
  EXPECT_EQ(dexel_values(m, kFamilyY, dexel_index(m, kFamilyY, 2, 5)), (std::vector<double>{0, 3.5, 6.5, 10}));
  // The cast from above sets flag 5 and leaves flag 4 at 0, whereas the all-direction cast sets
  // all six.
  EXPECT_EQ(m.side_flags->side[4], 0);
  EXPECT_EQ(m.side_flags->side[5], 1);
}

TEST(StlCasting, CastFromAboveAndBelowSeeTheUpperAndLowerSurface) {
  TestMesh mesh;
  add_box(&mesh, {0, 0, 0}, {10, 10, 2});
  add_box(&mesh, {2, 2, 5}, {8, 8, 6});
  TempFolder folder;
  std::string path = folder.write("stack.stl", binary_stl_of(mesh));
  struct SideCase {
    int32_t direction;
    // At (5, 5) both casts give 0 to 6, because the gap from 2 to 5 is hidden from either side.
    // The corner (0, 0) tells them apart: from above the ray stops on the lower plate at 2, while
    // from below it sees the underside at 0 and the material is filled up to the overall top at 6.
    std::vector<double> inside, outside;
  } cases[] = {{3, {0, 6}, {0, 2}}, {-3, {0, 6}, {0, 6}}};
  for (const SideCase& c : cases) {
    ScopedModel work;
    WorkLoadRequest request;
    request.direction = c.direction;
    ASSERT_EQ(load_work_file(&work.model, path.c_str(), request), 1);
    const WorkModel& m = work.model;
    EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 5, 5)), c.inside) << c.direction;
    EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 0, 0)), c.outside) << c.direction;
    EXPECT_EQ(m.origin[2], 0);
  }
}

TEST(StlCasting, AnOpenSheetCastFromAboveStandsOnItsLowestPoint) {
  TestMesh sheet;  // z = 1 + 0.25 x over [0, 8]^2
  sheet.add_quad({0, 0, 1}, {8, 0, 3}, {8, 8, 3}, {0, 8, 1});
  TempFolder folder;
  std::string path = folder.write("sheet.stl", binary_stl_of(sheet));
  ScopedModel work;
  WorkLoadRequest request;
  request.direction = 3;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), request), 1);
  for (int32_t ix = 0; ix < 9; ix++) {
    // At ix = 0 the sheet is at its lowest, so the dexel is the zero-length pair (1, 1); it still
    // counts as two values, which the size check relies on.
    std::vector<double> v = dexel_values(work.model, kFamilyZ, dexel_index(work.model, kFamilyZ, ix, 4));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], 1);
    EXPECT_NEAR(v[1], 1 + 0.25 * ix, 1e-6);
  }
  EXPECT_EQ(work.model.side_flags->side[4], 0);
}

// A flat sheet at z = 5 with the four unit squares around (5, 5) missing and
// a wall facet reaching down to z = 0: the ray through the hole sees nothing.
TEST(StlCasting, TheStlFilterFillsASingleRayPitAfterACastFromAbove) {
  TestMesh mesh;
  for (int x = 0; x < 10; x++) {
    for (int y = 0; y < 10; y++) {
      // Leaving out squares 4 and 5 on both axes opens a hole from 4 to 6. Only the ray at (5, 5)
      // is strictly inside it; its neighbours at 4 and 6 still touch the remaining squares.
      if (x >= 4 && x <= 5 && y >= 4 && y <= 5) continue;
      mesh.add_quad({double(x), double(y), 5}, {x + 1.0, double(y), 5}, {x + 1.0, y + 1.0, 5}, {double(x), y + 1.0, 5});
    }
  }
  // This facet sets the lowest point, and so the base of the cast, to 0. Without it the base would
  // be 5, level with the sheet, and the pit would have no depth.
  mesh.add({10, 0, 0}, {10, 10, 0}, {10, 10, 5});
  TempFolder folder;
  std::string path = folder.write("pit.stl", binary_stl_of(mesh));
  for (int32_t filter : {0, 1}) {
    g_dme_data_settings.stl_filter = filter;
    ScopedModel work;
    WorkLoadRequest request;
    request.direction = 3;
    ASSERT_EQ(load_work_file(&work.model, path.c_str(), request), 1);
    // Unfiltered, the pit is a zero-length pair on the base; filtered, it is raised to the
    // surrounding height of 5.
    std::vector<double> expected = filter ? std::vector<double>{0, 5} : std::vector<double>{0, 0};
    EXPECT_EQ(dexel_values(work.model, kFamilyZ, dexel_index(work.model, kFamilyZ, 5, 5)), expected) << filter;
  }
  // The setting is global and outlives this test, so it goes back to 0 for the tests that follow.
  g_dme_data_settings.stl_filter = 0;
}

TEST(StlCasting, ARayMeetingMoreFacetsThanADexelHoldsRefusesTheFile) {
  TestMesh stack;  // 10001 flat triangles, all through the ray at (0, 0)
  // The loop includes its upper bound, which makes one facet more than a dexel can hold. All of
  // them share the corner (0, 0), so that single ray meets the whole stack.
  for (int i = 0; i <= kMaxDexelBoundaries; i++) {
    double z = 0.001 * i;
    stack.add({0, 0, z}, {1, 0, z}, {0, 1, z});
  }
  TempFolder folder;
  std::string path = folder.write("stack.stl", binary_stl_of(stack));
  ScopedModel work;
  EXPECT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), kWorkFileRefused);
  EXPECT_EQ(work.model.nx, 0);
}

// The result is not always of length 1: two components of equal size with a zero third are divided
// by that size, so (2, 0, 2) gives (1, 0, 1). Otherwise the length divides, as in (3, 4, 0) / 5 =
// (0.6, 0.8, 0).
TEST(StlCasting, DirectionToUnitVectorKeepsExactDiagonals) {
  struct Case {
    double d[3];
    double expected[3];
  } cases[] = {{{2, 0, 2}, {1, 0, 1}},   {{-3, 0, 3}, {-1, 0, 1}}, {{0, 4, -4}, {0, 1, -1}},
               {{5, -5, 0}, {1, -1, 0}}, {{0, 0, 7}, {0, 0, 1}},   {{3, 4, 0}, {0.6, 0.8, 0}}};
  for (const Case& c : cases) {
    double out[3] = {9, 9, 9};
    direction_to_unit_vector(c.d, out);
    for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(out[i], c.expected[i]);
  }
  double out[3] = {9, 9, 9};
  const double zero[3] = {0, 0, 0};
  // A zero vector has no direction, and the output keeps the 9 it was filled with, so callers must
  // set it beforehand.
  direction_to_unit_vector(zero, out);
  EXPECT_EQ(out[0], 9);
}

TEST(StlCasting, FilesThatAreNoStlOrHaveNoFacetsAreRefusedAndLeaveTheWork) {
  TempFolder folder;
  TestMesh empty;
  // Three kinds of bad file: plain text, a valid header with no facets, and a file cut short. The
  // last keeps the 84 bytes of header and count, three whole 50-byte facets and 20 bytes of the
  // fourth.
  const std::string files[] = {folder.write("text.stl", "nothing to see here"),
                               folder.write("empty.stl", binary_stl_of(empty)),
                               folder.write("cut.stl", binary_stl_of(faceted_sphere()).substr(0, 84 + 50 * 3 + 20))};
  for (const std::string& path : files) {
    ScopedModel work;
    const double box[6] = {0, 0, 0, 4, 4, 4};
    // A work of 0 to 4 at pitch 1 is in place before the load, so the 5 lines and the dexel (0, 4)
    // checked afterwards show that the refusal left it untouched.
    ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
    MessageRecorder messages;
    EXPECT_EQ(load_routed_work_file(&work.model, path.c_str(), WorkLoadRequest()), kWorkFileRefused) << path;
    EXPECT_EQ(messages.last_text(), kDataDestroyedText);
    EXPECT_EQ(messages.last_caption(), kDataDestroyedCaption);
    EXPECT_EQ(work.model.nx, 5);
    EXPECT_EQ(dexel_values(work.model, kFamilyZ, 0), (std::vector<double>{0, 4}));
  }
}

}  // namespace
