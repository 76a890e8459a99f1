// The work cut by a run exported as STL: the pocket milled by the step
// processing, saved in each STL form and read back by admesh (facet count,
// no open edge) and by our own double-precision volume sum, which must equal
// the box minus the pocket; in array mode every triangle on the pocket floor
// carries the attribute of the cut faces, every one on the untouched top the
// attribute of the box; and slots whose dexels the tool only touches (a ball
// slot with dexels tangent to it, a flat slot with its floor on a grid plane
// and its walls between grid lines) export closed meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "simulation/step_processing_fixture.h"
#include "work_files/admesh_test_support.h"
#include "work_files/surface_triangles.h"
#include "work_files/work_file_records.h"
#include "work_files/work_stl_export.h"

namespace {

constexpr double kTop = 0.0;
constexpr double kBottom = -10.0;
constexpr double kPi = 3.14159265358979323846;

// The flat tool D10 at Z-3 over the rectangle X 40..60, Y 40..60: the pocket
// [35, 65]^2 with its corners rounded to radius 5, 3 deep.
const char* const kPocketProgram =
    "G90 G00 Z5.\nX40. Y40.\nG01 Z-3. F300.\n"
    "X60.\nY45.\nX40.\nY50.\nX60.\nY55.\nX40.\nY60.\nX60.\n"
    "Y40.\nX40.\nY60.\nG00 Z5.\nM30\n";

class CutWorkExportTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_tool("FLAT 10, 30 LENGTH 50");
    {
      std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
      g_current_tool.attribute = 0x50;  // pen 5: the cut faces differ from the box's
    }
    make_box(0, 0, kBottom, 100, 100, kTop, 0.5);
    g_pitch_settings.move_pitch = 0.5;
    run_moves(kPocketProgram);
  }
};

// Sums the signed volume of a binary little-endian STL file as read back.
double stl_volume(const std::string& path, int64_t* facets) {
  std::ifstream in(path, std::ios::binary);
  char header[80];
  in.read(header, 80);
  uint32_t count = 0;
  in.read(reinterpret_cast<char*>(&count), 4);
  *facets = count;
  double volume = 0.0;
  for (uint32_t k = 0; k < count && in; k++) {
    float record[12];
    in.read(reinterpret_cast<char*>(record), 48);
    char attribute[2];
    in.read(attribute, 2);
    const double a[3] = {record[3], record[4], record[5]};
    const double b[3] = {record[6], record[7], record[8]};
    const double c[3] = {record[9], record[10], record[11]};
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
  }
  return volume;
}

TEST_F(CutWorkExportTest, EveryStlFormOfTheCutWorkIsClosedAndHoldsTheRemainingVolume) {
  // The mesh follows the dexels, which sample the rounded corners and the
  // rims on grid lines: its volume stays within 5 mm^3 of the analytic one.
  const double pocket = 3.0 * (30.0 * 30.0 - (4.0 - kPi) * 25.0);
  const double expected = 100.0 * 100.0 * 10.0 - pocket;
  WorkCoordinateFrame machine;
  std::map<int32_t, int64_t> saved_facets;
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian, kStlBinaryBigEndian}) {
    const std::string path = folder.path() + "/cut" + std::to_string(mode) + ".stl";
    int64_t facets = 0;
    ASSERT_EQ(save_work_stl(g_work_models[0], path.c_str(), mode, 0, machine, &facets), 1) << mode;
    EXPECT_GT(facets, 12);
    saved_facets[mode] = facets;
    if (mode == kStlBinaryLittleEndian) {
      int64_t read = 0;
      const double volume = stl_volume(path, &read);
      std::printf("cut work volume %.4f, analytic %.4f\n", volume, expected);
      EXPECT_NEAR(volume, expected, 5.0);
      EXPECT_EQ(read, facets);
    }
  }
  if (!admesh_on_path()) GTEST_SKIP() << "admesh is not on PATH: the closed-mesh check did not run";
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian}) {  // the forms admesh reads
    const std::string path = folder.path() + "/cut" + std::to_string(mode) + ".stl";
    const std::string report = run_admesh(path, path + ".admesh");
    ASSERT_FALSE(report.empty()) << mode;
    const int64_t facets = admesh_number(report, "Number of facets");
    EXPECT_EQ(facets, saved_facets[mode]) << report;
    const int64_t open = admesh_open_facets(report);
    EXPECT_EQ(open, 0) << report;
    std::printf("cut work, STL mode %d: %lld facets, %lld with open edges\n", mode,
                static_cast<long long>(facets), static_cast<long long>(open));
  }
}

TEST_F(CutWorkExportTest, ArrayTrianglesCarryTheAttributesOfTheirFaces) {
  // The attribute of the floor and of the top, read from the dexel at the
  // centre of the pocket and from one far outside it.
  auto top_attribute = [](double x, double y) {
    const WorkModel& work = g_work_models[0];
    const int32_t ix = static_cast<int32_t>(std::lround((x - work.grid_x[0]) / 0.5));
    const int32_t iy = static_cast<int32_t>(std::lround((y - work.grid_y[0]) / 0.5));
    std::vector<double> values(kMaxDexelBoundaries);
    std::vector<uint8_t> attributes(kMaxDexelBoundaries);
    const int32_t n = load_dexel_values_attrs(*current_family(&g_work_models[0], 2), dexel_index(work, 2, ix, iy),
                                              values.data(), attributes.data());
    return n == 2 ? attributes[1] : uint8_t{0xFF};
  };
  const uint8_t floor = top_attribute(50, 50);
  const uint8_t untouched = top_attribute(10, 10);
  ASSERT_NE(floor, untouched);

  SurfaceTriangleArrays arrays;
  SurfaceExportRequest request;
  request.arrays = &arrays;
  ASSERT_EQ(export_work_triangles(g_work_models[0], &request), 1);
  ASSERT_EQ(arrays.triangles.size(), arrays.attributes.size());
  int64_t on_floor = 0, on_top = 0;
  for (size_t k = 0; k < arrays.triangles.size(); k++) {
    const SurfaceTriangle& t = arrays.triangles[k];
    bool all_floor = true, all_top = true;
    for (int v = 0; v < 3; v++) {
      const float x = t.vertices[v][0], y = t.vertices[v][1];
      const bool near_pocket = x > 34.0f && x < 66.0f && y > 34.0f && y < 66.0f;
      all_floor = all_floor && t.vertices[v][2] == -3.0f;
      // The top away from the rim, whose edge vertices belong to the walls.
      all_top = all_top && t.vertices[v][2] == 0.0f && !near_pocket;
    }
    for (int v = 0; v < 3; v++) {
      if (all_floor) {
        EXPECT_EQ(arrays.attributes[k].attributes[v], floor) << k;
      }
      if (all_top) {
        EXPECT_EQ(arrays.attributes[k].attributes[v], untouched) << k;
      }
    }
    on_floor += all_floor;
    on_top += all_top;
  }
  EXPECT_GT(on_floor, 0);
  EXPECT_GT(on_top, 0);
}

class SlotExportTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    if (!admesh_on_path()) GTEST_SKIP() << "admesh is not on PATH: the closed-mesh checks did not run";
    StepProcessingTest::SetUp();
  }

  // Saves the work as binary STL; checks it with admesh (every facet read,
  // none with an open edge) and returns its volume summed in doubles.
  double export_closed(const std::string& name) {
    const std::string path = folder.path() + "/" + name + ".stl";
    int64_t facets = 0;
    WorkCoordinateFrame machine;
    EXPECT_EQ(save_work_stl(g_work_models[0], path.c_str(), kStlBinaryLittleEndian, 0, machine, &facets), 1);
    int64_t summed = 0;
    const double volume = stl_volume(path, &summed);
    EXPECT_EQ(summed, facets) << name;
    const std::string report = run_admesh(path, path + ".admesh");
    EXPECT_EQ(admesh_open_facets(report), 0) << name << "\n" << report;
    EXPECT_EQ(admesh_number(report, "Number of facets"), facets) << name;
    return volume;
  }

  // The most boundaries any dexel of family `family` holds.
  int32_t most_boundaries(int family) {
    const DexelFamily& f = *current_family(&g_work_models[0], family);
    int32_t most = 0;
    for (int64_t d = 0; d < f.dexel_count; d++) most = std::max(most, f.counts[d]);
    return most;
  }

  // The boundaries of the X dexel through (y, z), on grid lines.
  std::vector<double> x_dexel(double y, double z) {
    const WorkModel& work = g_work_models[0];
    const int32_t iy = static_cast<int32_t>(std::lround((y - work.grid_y[0]) / work.pitch));
    const int32_t iz = static_cast<int32_t>(std::lround((z - work.grid_z[0]) / work.pitch));
    std::vector<double> values(kMaxDexelBoundaries);
    const int32_t n = load_dexel_values(*current_family(&g_work_models[0], 0), dexel_index(work, 0, iy, iz),
                                        values.data());
    values.resize(static_cast<size_t>(n));
    return values;
  }
};

TEST_F(SlotExportTest, BallSlotLeavesTangentDexelsWholeAndExportsAClosedMesh) {
  // A ball D10 with its centre at Z0 along Y50 from X12 to X22. The X dexel
  // at Y45.2 Z-1.4 lies 5 mm from the slot's axis (4.8^2 + 1.4^2 = 25): in
  // doubles just inside the sphere, so every step met it in a piece of about
  // 3e-7 mm; it keeps its material whole. No dexel needs more than the four
  // boundaries of one slot crossing.
  for (double pitch : {0.1, 0.2}) {
    define_tool("BALL 10, 30 LENGTH 50");
    make_box(6, 44, -10, 28, 56, 0, pitch);
    g_pitch_settings.move_pitch = pitch;
    run_moves("G90 G00 X12. Y50. Z5.\nG01 Z-5. F300.\nX22.\nG00 Z5.\nM30\n");
    const WorkModel& work = g_work_models[0];
    const double y = work.grid_y[static_cast<int32_t>(std::lround(1.2 / pitch))];
    const double z = work.grid_z[static_cast<int32_t>(std::lround(8.6 / pitch))];
    ASSERT_LT((y - 50.0) * (y - 50.0) + z * z, 25.0) << pitch;  // the sphere test counts it inside
    EXPECT_EQ(x_dexel(y, z), (std::vector<double>{6.0, 28.0})) << pitch;
    for (int family = 0; family < 3; family++) EXPECT_LE(most_boundaries(family), 4) << pitch << " " << family;
    export_closed("ball" + std::to_string(static_cast<int>(pitch * 10)));
  }
}

TEST_F(SlotExportTest, FlatSlotOnAGridPlaneBetweenGridLinesExportsAClosedMeshOfTheSlotVolume) {
  // A flat D10 with its tip at Z-5 (a grid plane) along Y25.25 through the
  // whole box: the walls at Y20.25 and Y30.25 lie between grid lines.
  define_tool("FLAT 10, 30 LENGTH 50");
  make_box(0, 0, -100, 100, 50, 0, 0.5);
  g_pitch_settings.move_pitch = 0.5;
  run_moves("G90 G00 X-10. Y25.25 Z5.\nG01 Z-5. F300.\nX110.\nG00 Z5.\nM30\n");
  const double expected = 100.0 * 50.0 * 100.0 - 100.0 * 10.0 * 5.0;
  const double volume = export_closed("flat");
  std::printf("flat slot: STL volume %.4f, analytic %.4f\n", volume, expected);
  // Walls and floor are planes that the dexels hold exactly: the mesh holds
  // the analytic volume up to the float rounding of its vertices.
  EXPECT_NEAR(volume, expected, 1e-3);
}

}  // namespace
