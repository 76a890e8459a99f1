// Tests of the sparse cell walk: on a table of cut works, the walk that
// visits only the cells with boundaries on their edges (and skips those whose
// boundaries lie on covered outer planes) gives the same triangles, the same
// STL bytes and the same per-block results as the walk over every cell, on
// one thread and on several; and it visits far fewer cells.
#include "work_files/surface_cell_walk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "surface_test_support.h"
#include "work_files/surface_triangles.h"
#include "work_files/work_file_records.h"
#include "work_files/work_stl_export.h"
#include "work_model/box_cylinder_works.h"

namespace {

// Restores the export's thread count after a test that forces it.
struct ScopedExportThreads {
  explicit ScopedExportThreads(int32_t n) : saved(g_surface_export_threads.load()) { g_surface_export_threads = n; }
  ~ScopedExportThreads() { g_surface_export_threads = saved; }
  int32_t saved;
};

struct WalkOutput {
  int code = 0;
  int64_t count = 0;
  int64_t cells_visited = 0;
  int32_t walk_result = 0;
  std::vector<SurfaceTriangle> triangles;
  std::vector<SurfaceTriangleAttributes> attributes;
};

WalkOutput export_arrays(const WorkModel& model, int every_cell, const double* region = nullptr) {
  SurfaceTriangleArrays arrays;
  SurfaceExportRequest request;
  request.arrays = &arrays;
  request.walk_every_cell = every_cell;
  if (region) {
    request.region_mode = 1;
    std::memcpy(request.region, region, sizeof request.region);
  }
  WalkOutput out;
  out.code = export_work_triangles(model, &request);
  out.count = request.count;
  out.cells_visited = request.cells_visited;
  out.walk_result = request.walk_result;
  out.triangles = arrays.triangles;
  out.attributes = arrays.attributes;
  return out;
}

bool same_triangles(const WalkOutput& a, const WalkOutput& b) {
  if (a.count != b.count || a.triangles.size() != b.triangles.size() || a.attributes.size() != b.attributes.size())
    return false;
  if (a.triangles.empty()) return true;
  return std::memcmp(a.triangles.data(), b.triangles.data(), a.triangles.size() * sizeof(SurfaceTriangle)) == 0 &&
         std::memcmp(a.attributes.data(), b.attributes.data(),
                     a.attributes.size() * sizeof(SurfaceTriangleAttributes)) == 0;
}

std::string stl_bytes(const WorkModel& model, int32_t mode) {
  TempFolder folder;
  std::string path = folder.path() + "/work.stl";
  WorkCoordinateFrame machine{};
  if (save_work_stl(model, path.c_str(), mode, 0, machine, nullptr) != 1) return "failed";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The works of the table: a stock box of 0 to 10 at pitch 1 (or a sphere)
// less the cuts, each built the way a simulated cut builds it.
struct WalkCase {
  const char* name;
  double pitch;
  std::vector<MaterialBox> cuts;
  bool sphere;
};

const WalkCase kCases[] = {
    {"pocket off the grid", 1.0, {{{2.5, 2.5, 5.5}, {7.5, 7.5, 11}}}, false},
    {"pocket on grid lines", 1.0, {{{2, 2, 5}, {7, 7, 11}}}, false},
    {"floor between two Z lines", 1.0, {{{2.5, 2.5, 9.7}, {7.5, 7.5, 11}}}, false},
    {"slots through the sides", 0.5, {{{-1, 4.25, 7.25}, {11, 5.75, 11}}, {{4.25, -1, 7.25}, {5.75, 11, 11}}}, false},
    {"step along a whole side", 1.0, {{{-1, -1, 6.5}, {3.5, 11, 11}}}, false},
    {"hole through the work", 1.0, {{{3.5, 3.5, -1}, {6.5, 6.5, 11}}}, false},
    {"thin cut between grid lines", 1.0, {{{2.2, 2.2, 4.2}, {7.8, 7.8, 4.6}}}, false},
    {"sphere inside the grid", 0.5, {}, true},
};

class SparseWalk : public ::testing::TestWithParam<WalkCase> {
 protected:
  void SetUp() override {
    const WalkCase& c = GetParam();
    if (c.sphere) {
      ASSERT_EQ(make_surface_test_model(&owner.model, 21, 21, 21, c.pitch), 1);
      const double centre[3] = {5.1, 4.95, 5.03};
      ASSERT_EQ(write_sphere_dexels(&owner.model, centre, 4), 1);
      return;
    }
    const double box[6] = {0, 0, 0, 10, 10, 10};
    ASSERT_EQ(create_box_work_identity(&owner.model, box, c.pitch), 1);
    for (const MaterialBox& cut : c.cuts) ASSERT_EQ(cut_pocket(&owner.model, cut, 0x31), 1);
  }
  ScopedModel owner;
};

TEST_P(SparseWalk, GivesTheTrianglesOfTheWalkOverEveryCellOnFewerCells) {
  const WorkModel& model = owner.model;
  for (int32_t threads : {1, 3}) {
    ScopedExportThreads forced(threads);
    WalkOutput every = export_arrays(model, 1);
    WalkOutput sparse = export_arrays(model, 0);
    ASSERT_EQ(every.code, 1);
    ASSERT_EQ(sparse.code, 1);
    EXPECT_GE(sparse.count, 12);
    EXPECT_TRUE(same_triangles(every, sparse)) << threads;
    EXPECT_EQ(every.walk_result, 0);
    EXPECT_EQ(sparse.walk_result, 0);
    int64_t cells = int64_t{model.nx - 1} * (model.ny - 1) * (model.nz - 1);
    EXPECT_EQ(every.cells_visited, cells);
    EXPECT_LT(sparse.cells_visited, cells / 2);
  }
}

TEST_P(SparseWalk, WritesTheSameStlBytesOnOneThreadAndOnSeveral) {
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian, kStlBinaryBigEndian}) {
    std::string one, several;
    {
      ScopedExportThreads forced(1);
      one = stl_bytes(owner.model, mode);
    }
    {
      ScopedExportThreads forced(4);
      several = stl_bytes(owner.model, mode);
    }
    EXPECT_GT(one.size(), 84u);
    EXPECT_TRUE(one == several) << mode;
  }
}

// Every display block walked in region mode: its result and triangles equal
// those of the walk over every cell of the block.
TEST_P(SparseWalk, EveryDisplayBlockKeepsItsResultAndTriangles) {
  const WorkModel& model = owner.model;
  const DisplayBlockGrid& grid = model.display_blocks;
  const double* lines[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  ScopedExportThreads forced(2);
  int blocks = 0;
  for (int32_t bz = 0; bz < grid.blocks[2]; bz++)
    for (int32_t by = 0; by < grid.blocks[1]; by++)
      for (int32_t bx = 0; bx < grid.blocks[0]; bx++) {
        const int32_t b[3] = {bx, by, bz};
        double region[6];
        for (int axis = 0; axis < 3; axis++) {
          int32_t first = b[axis] * grid.block_size[axis];
          int32_t size = b[axis] == grid.last_block[axis] ? grid.last_block_size[axis] : grid.block_size[axis];
          region[axis] = lines[axis][first] - model.pitch / 2;
          region[3 + axis] = lines[axis][first + size] + model.pitch / 2;
        }
        WalkOutput every = export_arrays(model, 1, region);
        WalkOutput sparse = export_arrays(model, 0, region);
        EXPECT_EQ(every.walk_result, sparse.walk_result) << bx << " " << by << " " << bz;
        EXPECT_TRUE(same_triangles(every, sparse)) << bx << " " << by << " " << bz;
        blocks++;
      }
  EXPECT_GT(blocks, 1);
}

INSTANTIATE_TEST_SUITE_P(CutWorks, SparseWalk, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; p++)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name.push_back(*p);
                           return name;
                         });

// A block of full cells keeps 0 (its cells pass the X-edge test and emit
// nothing), a block above the material -1, though neither visits a cell.
TEST(SparseWalkBlocks, AFullBlockGivesZeroAndAnEmptyOneMinusOne) {
  ScopedModel owner;
  const double box[6] = {0, 0, 0, 10, 10, 10};
  ASSERT_EQ(create_box_work_identity(&owner.model, box, 1.0), 1);
  ASSERT_EQ(write_box_dexels(&owner.model, {{0, 0, 0}, {10, 10, 6}}, {{{3.5, 3.5, 4.5}, {6.5, 6.5, 7}}}), 1);
  const double full[6] = {0.5, 0.5, 0.5, 2.5, 2.5, 2.5};   // cells 1 to 1 on each axis, inside the material
  const double empty[6] = {0.5, 0.5, 7.5, 9.5, 9.5, 9.5};  // the layers above the top at 6
  WalkOutput inside = export_arrays(owner.model, 0, full);
  WalkOutput above = export_arrays(owner.model, 0, empty);
  EXPECT_EQ(inside.walk_result, 0);
  EXPECT_EQ(inside.cells_visited, 0);
  EXPECT_EQ(above.walk_result, -1);
  EXPECT_EQ(above.cells_visited, 0);
  EXPECT_EQ(export_arrays(owner.model, 1, full).walk_result, 0);
  EXPECT_EQ(export_arrays(owner.model, 1, empty).walk_result, -1);
}

}  // namespace
