// The work cut by a run exported as STL: the pocket milled by the step
// processing, saved in each STL form and read back by admesh (facet count,
// no open edge) and by our own double-precision volume sum, which must equal
// the box minus the pocket; and in array mode every triangle on the pocket
// floor carries the attribute of the cut faces, every one on the untouched
// top the attribute of the box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/numbers.h"
#include "simulation/step_processing_fixture.h"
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

int64_t admesh_number(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  at = report.find(':', at);
  if (at == std::string::npos) return -1;
  int used = 0;
  return parse_int_prefix(report.c_str() + at + 1, &used);
}

TEST_F(CutWorkExportTest, EveryStlFormOfTheCutWorkIsClosedAndHoldsTheRemainingVolume) {
  // The mesh follows the dexels, which sample the rounded corners and the
  // rims on grid lines: its volume stays within 5 mm^3 of the analytic one.
  const double pocket = 3.0 * (30.0 * 30.0 - (4.0 - kPi) * 25.0);
  const double expected = 100.0 * 100.0 * 10.0 - pocket;
  WorkCoordinateFrame machine;
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian, kStlBinaryBigEndian}) {
    const std::string path = folder.path() + "/cut" + std::to_string(mode) + ".stl";
    int64_t facets = 0;
    ASSERT_EQ(save_work_stl(g_work_models[0], path.c_str(), mode, 0, machine, &facets), 1) << mode;
    EXPECT_GT(facets, 12);
    if (mode == kStlBinaryLittleEndian) {
      int64_t read = 0;
      const double volume = stl_volume(path, &read);
      std::printf("cut work volume %.4f, analytic %.4f\n", volume, expected);
      EXPECT_NEAR(volume, expected, 5.0);
      EXPECT_EQ(read, facets);
    }
    if (mode == kStlBinaryBigEndian) continue;  // admesh reads the little-endian and text forms
    if (std::system("command -v admesh > /dev/null 2>&1") != 0) continue;
    const std::string report_path = path + ".admesh";
    ASSERT_EQ(std::system(("admesh '" + path + "' > '" + report_path + "' 2>&1").c_str()), 0);
    std::ifstream in(report_path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    EXPECT_EQ(admesh_number(report, "Number of facets"), facets) << report;
    int64_t open = 0;
    for (const char* label : {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                              "Facets with 3 disconnected edges"})
      open += admesh_number(report, label);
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

}  // namespace
