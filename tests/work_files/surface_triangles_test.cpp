// Tests of the surface triangle export in array mode: the full box, faces off
// the grid, a pocket, a sphere, attributes, the transform and the region.
#include "work_files/surface_triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "surface_test_support.h"
#include "work_model/box_cylinder_works.h"

namespace {

std::vector<double> soup_of(const SurfaceTriangleArrays& arrays) {
  std::vector<double> t;
  for (const SurfaceTriangle& tri : arrays.triangles)
    for (const auto& v : tri.vertices)
      for (float x : v) t.push_back(x);
  return t;
}

int export_array(const WorkModel& model, SurfaceTriangleArrays* arrays, int64_t* count) {
  SurfaceExportRequest request;
  request.count = 0;
  request.arrays = arrays;
  int code = export_work_triangles(model, &request);
  *count = request.count;
  return code;
}

TEST(ExportWorkTriangles, FullBoxGivesTwelveFacetsEnclosingItsVolume) {
  ScopedModel owner;
  const double box[6] = {-1, 2, 0, 3, 6, 2.5};
  ASSERT_EQ(create_box_work_identity(&owner.model, box, 0.5), 1);
  SurfaceTriangleArrays arrays;
  int64_t count = -1;
  ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(arrays.triangles.size(), 12u);
  EXPECT_EQ(arrays.attributes.size(), 12u);
  SoupStats stats = soup_stats(soup_of(arrays));
  EXPECT_DOUBLE_EQ(stats.volume, 4.0 * 4.0 * 2.5);
  EXPECT_EQ(stats.open_edges, 0);
}

// A 0 to 10 grid at pitch 1 with every dexel [0.5, 9.5]: the faces lie half a
// pitch inside the outer planes. The mesh is the 9 x 9 x 9 cube with its edges
// chamfered (each of the 12 edges loses a prism of 8 cells with section
// 1/8, i.e. 1 each) and its corners cut (8 corner cells, 1/48 each beyond
// the edges' chamfers): 729 - 12 + 8 x (1/8 - 1/48 - ... ) works out to
// 716 + 1/6.
TEST(ExportWorkTriangles, FacesHalfAPitchOffTheGridGiveTheChamferedVolume) {
  ScopedModel owner;
  ASSERT_EQ(make_surface_test_model(&owner.model, 11, 11, 11), 1);
  ASSERT_EQ(write_box_dexels(&owner.model, {{-1, -1, -1}, {11, 11, 11}}, {}, 0), 1);
  // Every dexel exactly [0.5, 9.5].
  ASSERT_EQ(write_box_dexels(&owner.model, {{0.5, 0.5, 0.5}, {9.5, 9.5, 9.5}}, {}, 0), 1);
  SurfaceTriangleArrays arrays;
  int64_t count = 0;
  ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
  SoupStats stats = soup_stats(soup_of(arrays));
  EXPECT_NEAR(stats.volume, 716.0 + 1.0 / 6.0, 1e-9);
  EXPECT_EQ(stats.open_edges, 0);
}

// A 0 to 10 box with a pocket [2.5, 7.5] x [2.5, 7.5] x [5.5, 10] cut from the
// top, new faces pen 3 with paint. Per cell of the pocket the mesh leaves
// empty: 1 for a cell inside it, 0.5 for a wall cell, 1/8 for a cell on one
// of its edges (the corner triangle), 1/48 for a corner cell (tetrahedron):
// 64 + 40 x 0.5 ... = 64 + 40 + 32 x 1/8 + 4 x 1/48 = 108 + 1/12, so the
// mesh holds 1000 - 108 - 1/12.
class PocketedBox : public ::testing::Test {
 protected:
  void SetUp() override {
    const double box[6] = {0, 0, 0, 10, 10, 10};
    ASSERT_EQ(create_box_work_identity(&owner.model, box, 1.0), 1);
    ASSERT_EQ(cut_pocket(&owner.model, {{2.5, 2.5, 5.5}, {7.5, 7.5, 11}}, kPocketAttribute), 1);
  }
  static constexpr uint8_t kPocketAttribute = 0x31;
  ScopedModel owner;
};

TEST_F(PocketedBox, ExportsTheVolumeWorkedByHandWithPocketAttributes) {
  SurfaceTriangleArrays arrays;
  int64_t count = 0;
  ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
  EXPECT_GT(count, 12);
  ASSERT_EQ(arrays.triangles.size(), static_cast<size_t>(count));
  ASSERT_EQ(arrays.attributes.size(), static_cast<size_t>(count));
  SoupStats stats = soup_stats(soup_of(arrays));
  EXPECT_NEAR(stats.volume, 1000.0 - 108.0 - 1.0 / 12.0, 1e-9);
  // The rectangles are split where cell facets meet their sides: no open
  // edge, no T-junction.
  EXPECT_EQ(stats.open_edges, 0);
  int pocket_triangles = 0;
  double outer_area = 0;
  for (size_t t = 0; t < arrays.triangles.size(); t++) {
    const auto& v = arrays.triangles[t].vertices;
    bool below_top = false, near_pocket = true, on_outer_side = false;
    for (const auto& p : v) {
      if (p[2] < 10) below_top = true;
      if (p[0] < 2 || p[0] > 8 || p[1] < 2 || p[1] > 8 || p[2] < 5) near_pocket = false;
    }
    for (int axis = 0; axis < 3; axis++)
      for (double plane : {0.0, 10.0}) {
        bool all = true;
        for (const auto& p : v) all = all && p[axis] == plane;
        if (all && !(axis == 2 && plane == 10.0)) on_outer_side = true;
      }
    const uint8_t* a = arrays.attributes[t].attributes;
    if (below_top && near_pocket) {
      pocket_triangles++;
      EXPECT_TRUE(a[0] == kPocketAttribute && a[1] == kPocketAttribute && a[2] == kPocketAttribute) << t;
    }
    if (on_outer_side) {
      double e1[3], e2[3];
      for (int i = 0; i < 3; i++) {
        e1[i] = v[1][i] - v[0][i];
        e2[i] = v[2][i] - v[0][i];
      }
      double cx = e1[1] * e2[2] - e1[2] * e2[1], cy = e1[2] * e2[0] - e1[0] * e2[2], cz = e1[0] * e2[1] - e1[1] * e2[0];
      outer_area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
      EXPECT_TRUE(a[0] == 0 && a[1] == 0 && a[2] == 0) << t;
    }
  }
  EXPECT_GT(pocket_triangles, 50);
  EXPECT_DOUBLE_EQ(outer_area, 500.0);  // five uncut sides, stock attributes
}

TEST_F(PocketedBox, TopPlaneIsSeveralRectanglesAroundTheOpening) {
  SurfaceTriangleArrays arrays;
  int64_t count = 0;
  ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
  double top_area = 0;
  int top_facets = 0;
  for (const SurfaceTriangle& t : arrays.triangles) {
    const auto& v = t.vertices;
    if (v[0][2] != 10 || v[1][2] != 10 || v[2][2] != 10) continue;
    double cross = (v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[1][1] - v[0][1]) * (v[2][0] - v[0][0]);
    EXPECT_GT(cross, 0);  // faces +Z
    top_area += cross / 2;
    top_facets++;
  }
  EXPECT_GT(top_facets, 2);
  // The opening's four corners are cut by the chamfer of the vertical edges
  // (a triangle of 1/8 each), so the top covers 100 - 25 + 4 x 1/8.
  EXPECT_DOUBLE_EQ(top_area, 100.0 - 25.0 + 0.5);
}

// A plate one cell thick (two X grid lines) with a hole through it: its only
// cell along X is on both X planes, and both rectangles must keep the cell
// walk off them. The hole's mesh cross-section is four corner triangles of
// 1/8, so the plate holds 16 - 0.5.
TEST(ExportWorkTriangles, OneCellThickPlateIsClosedOnBothFaces) {
  ScopedModel owner;
  const double plate[6] = {0, 0, 0, 1, 4, 4};
  ASSERT_EQ(create_box_work_identity(&owner.model, plate, 1.0), 1);
  ASSERT_EQ(owner.model.nx, 2);
  ASSERT_EQ(cut_pocket(&owner.model, {{-1, 1.5, 1.5}, {2, 2.5, 2.5}}, 0x10), 1);
  SurfaceTriangleArrays arrays;
  int64_t count = 0;
  ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
  SoupStats stats = soup_stats(soup_of(arrays));
  EXPECT_NEAR(stats.volume, 15.5, 1e-9);
  EXPECT_EQ(stats.open_edges, 0);
}

// Writes every dexel of `model` from `segments`(family, a, b, out), which
// writes the dexel's boundaries (at most four) and returns their count.
template <typename SegmentsOf>
int write_dexels_by_rule(WorkModel* model, SegmentsOf segments) {
  BoundaryBuffer list;
  const int32_t lines[3] = {model->nx, model->ny, model->nz};
  for (int family = 0; family < 3; family++) {
    int axis, axis_a, axis_b;
    family_axes(family, &axis, &axis_a, &axis_b);
    for (int32_t b = 0; b < lines[axis_b]; b++)
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        list.count = segments(family, a, b, list.values);
        for (int32_t k = 0; k < list.count; k++) {
          list.attributes[k] = 0;
          list.ids[k] = 0;
        }
        int code = store_dexel_in_family(model, family, a, b, list);
        if (code != 1) return code;
      }
  }
  return 1;
}

// Exports `model` walking the marked cells and every cell, and expects both
// meshes closed and holding `volume` (within `tolerance`, else exactly).
void expect_closed_with_volume(const WorkModel& model, double volume, double tolerance = 0) {
  for (int every_cell = 0; every_cell < 2; every_cell++) {
    SurfaceTriangleArrays arrays;
    SurfaceExportRequest request;
    request.arrays = &arrays;
    request.walk_every_cell = every_cell;
    ASSERT_EQ(export_work_triangles(model, &request), 1);
    SoupStats stats = soup_stats(soup_of(arrays));
    EXPECT_EQ(stats.open_edges, 0) << every_cell;
    if (tolerance == 0) EXPECT_DOUBLE_EQ(stats.volume, volume) << every_cell;
    else EXPECT_NEAR(stats.volume, volume, tolerance) << every_cell;
  }
}

// The box 10 x 10 x 8 less the step y < 4, z > 5, with its top, its floor
// and its wall on grid planes, in the dexels a run leaves: the dexels lying
// in the top (z 8) and in the floor (z 5, y below 4) lose their material to
// the tool's flat bottom, those lying in the wall (y 4) keep theirs, and the
// one on the edge where the wall meets the top is gone with the top. Each
// cell above the floor beside the wall sees the wall on its high Y face with
// the touches along its top missing; it once emitted the wall a second time
// turned round, so the wall's cells were double and the mesh not closed. The
// faces lie on grid planes, so the mesh holds the volume exactly.
TEST(ExportWorkTriangles, AStepWithItsWallAndTopOnGridPlanesIsClosed) {
  ScopedModel owner;
  ASSERT_EQ(make_surface_test_model(&owner.model, 11, 11, 11), 1);
  // Grid coordinates are the line numbers (pitch 1 from 0).
  auto segments = [](int family, int32_t a, int32_t b, double* out) {
    out[0] = 0;
    out[1] = 10;
    if (family == kFamilyZ) {  // (x a, y b)
      out[1] = b < 4 ? 5 : 8;
      return 2;
    }
    if (family == kFamilyY) {  // (z a, x b)
      if (a < 5) return 2;
      out[0] = 4;
      return a < 8 ? 2 : 0;
    }
    // X (y a, z b)
    if (b < 5) return 2;
    return b < 8 && a >= 4 ? 2 : 0;
  };
  ASSERT_EQ(write_dexels_by_rule(&owner.model, segments), 1);
  expect_closed_with_volume(owner.model, 10.0 * 10.0 * 8.0 - 10.0 * 4.0 * 3.0);
}

// The cube 10 x 10 x 10 less the notch x 2.5..7.5, y 0..4, z 6..10 at its
// side y 0, in the dexels a tool leaves that touched that side from inside:
// the dexels crossing the notch lose it (and the rest of no length at y 0),
// while those lying in the side (X and Z dexels at y 0) are only grazed and
// keep their material, a sheet of no thickness that once left the mesh open
// round it. The wall y 4 keeps the dexels in it, the floor z 6 loses those in
// it. The side is read without the sheet, so the mesh is closed and holds
// about the notched cube's volume.
TEST(ExportWorkTriangles, ASheetLeftOnAnOuterSideByATouchingToolIsNotExported) {
  ScopedModel owner;
  ASSERT_EQ(make_surface_test_model(&owner.model, 11, 11, 11), 1);
  auto segments = [](int family, int32_t a, int32_t b, double* out) {
    out[0] = 0;
    out[1] = 10;
    if (family == kFamilyZ) {  // (x a, y b)
      if (a >= 3 && a <= 7 && b > 0 && b < 4) out[1] = 6;
      return 2;
    }
    if (family == kFamilyY) {  // (z a, x b)
      if (a >= 6 && b >= 3 && b <= 7) out[0] = 4;
      return 2;
    }
    // X (y a, z b)
    if (b < 6 || a == 0 || a >= 4) return 2;
    out[1] = 2.5;
    out[2] = 7.5;
    out[3] = 10;
    return 4;
  };
  ASSERT_EQ(write_dexels_by_rule(&owner.model, segments), 1);
  // The walls x 2.5 and 7.5 lie between grid lines: the mesh bevels their
  // edges, and the side keeps the sheet up to the first grid line past them.
  expect_closed_with_volume(owner.model, 10.0 * 10.0 * 10.0 - 5.0 * 4.0 * 4.0, 5.0);
}

TEST(ExportWorkTriangles, SphereVolumeConvergesAsThePitchShrinks) {
  const double radius = 4, exact = 4.0 / 3.0 * M_PI * radius * radius * radius;
  double previous_error = 1e9;
  for (double pitch : {1.0, 0.5, 0.25}) {
    ScopedModel owner;
    int32_t lines = static_cast<int32_t>(10 / pitch + 1.5);
    ASSERT_EQ(make_surface_test_model(&owner.model, lines, lines, lines, pitch), 1);
    const double centre[3] = {5.1, 4.95, 5.03};
    ASSERT_EQ(write_sphere_dexels(&owner.model, centre, radius), 1);
    SurfaceTriangleArrays arrays;
    int64_t count = 0;
    ASSERT_EQ(export_array(owner.model, &arrays, &count), 1);
    double error = std::fabs(soup_stats(soup_of(arrays)).volume - exact);
    EXPECT_LT(error, previous_error * 0.6) << pitch;
    previous_error = error;
  }
  EXPECT_LT(previous_error / exact, 0.01);
}

TEST(ExportWorkTriangles, PlacementMovesEveryVertexAndModeNoneEmitsNothing) {
  ScopedModel plain, moved;
  const double box[6] = {0, 0, 0, 4, 4, 4};
  ASSERT_EQ(create_box_work_identity(&plain.model, box, 1.0), 1);
  ASSERT_EQ(cut_pocket(&plain.model, {{1.5, 1.5, 2.5}, {2.5, 2.5, 5}}, 0x20), 1);
  ASSERT_EQ(create_box_work_identity(&moved.model, box, 1.0), 1);
  ASSERT_EQ(cut_pocket(&moved.model, {{1.5, 1.5, 2.5}, {2.5, 2.5, 5}}, 0x20), 1);
  moved.model.placement.m[9] = 100;
  moved.model.placement.m[11] = -3;
  SurfaceTriangleArrays a, b;
  int64_t na = 0, nb = 0;
  ASSERT_EQ(export_array(plain.model, &a, &na), 1);
  ASSERT_EQ(export_array(moved.model, &b, &nb), 1);
  ASSERT_EQ(na, nb);
  for (int64_t t = 0; t < na; t++)
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(b.triangles[t].vertices[k][0], a.triangles[t].vertices[k][0] + 100);
      EXPECT_EQ(b.triangles[t].vertices[k][1], a.triangles[t].vertices[k][1]);
      EXPECT_EQ(b.triangles[t].vertices[k][2], a.triangles[t].vertices[k][2] - 3);
    }
  SurfaceExportRequest none;
  none.count = -5;
  EXPECT_EQ(export_work_triangles(plain.model, &none), 1);
  EXPECT_EQ(none.count, -5);
  EXPECT_EQ(surface_triangle_capacity(1, 1, 1), 1000);
  EXPECT_EQ(surface_triangle_capacity(100, 100, 50), 8 * (200 * 50 + 10000));
}

TEST(ExportWorkTriangles, ARegionReachingTheBoxMaximumWalksToTheLastCell) {
  ScopedModel owner;
  const double box[6] = {0, 0, 0, 10, 10, 10};
  ASSERT_EQ(create_box_work_identity(&owner.model, box, 1.0), 1);
  ASSERT_EQ(cut_pocket(&owner.model, {{2.5, 2.5, 5.5}, {7.5, 7.5, 11}}, 0x31), 1);
  SurfaceTriangleArrays whole, region, outside;
  int64_t n_whole = 0;
  ASSERT_EQ(export_array(owner.model, &whole, &n_whole), 1);
  SurfaceExportRequest request;
  request.arrays = &region;
  request.region_mode = 1;
  const double box_region[6] = {-5, -5, -5, 10, 10, 10};
  std::copy(box_region, box_region + 6, request.region);
  ASSERT_EQ(export_work_triangles(owner.model, &request), 1);
  EXPECT_EQ(request.count, n_whole);
  // A region away from the pocket still gets the outer planes, nothing more.
  SurfaceExportRequest away;
  away.arrays = &outside;
  away.region_mode = 1;
  const double far_region[6] = {0, 0, 0, 1.5, 1.5, 1.5};
  std::copy(far_region, far_region + 6, away.region);
  ASSERT_EQ(export_work_triangles(owner.model, &away), 1);
  EXPECT_LT(away.count, n_whole);
  EXPECT_GE(away.count, 10);
}

}  // namespace
