// Tests of the tool solid: the profiles of a flat, a ball, a bull and a taper
// tool with holders (values worked by hand), the subdivision by the pitch,
// the rings and the spindle tilt, the boxes, and the imported profiles with
// their 49-point limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/scene_dirty_flags.h"
#include "machine/tool_solid_model.h"
#include "tool_test_support.h"

namespace {

struct ProfilePoint {
  double radius, height;
};

class ToolSolidTest : public ToolTest {
 protected:
  void define_pot(int32_t pot, const std::string& content) {
    g_tool_table.shapes[pot].defined = 1;
    std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, pot, nullptr), 1);
  }
  void build_pot(int32_t pot, const std::string& content, double pitch = 1.0) {
    define_pot(pot, content);
    g_pitch_settings.work_pitch = pitch;
    ASSERT_EQ(select_tool_geometry(pot, pitch), 1);
  }
  static void expect_profile(const std::vector<ProfilePoint>& expected, double tolerance = 1e-12) {
    const ToolSolidMesh& m = g_tool_solid_mesh;
    ASSERT_EQ(m.full_count, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); i++) {
      EXPECT_NEAR(m.profile_radius[i], expected[i].radius, tolerance) << "point " << i;
      EXPECT_NEAR(m.profile_height[i], expected[i].height, tolerance) << "point " << i;
    }
  }
  static const double* ring_point(int ring, int j) { return &g_tool_solid_mesh.ring_points[3 * (36 * ring + j)]; }
};

TEST_F(ToolSolidTest, FlatEndMillWithoutHolder) {
  g_machine_definition.tool_holder_offset = 100.0;
  build_pot(1, "FLAT 10, 30 LENGTH 50");
  expect_profile({{0, 0}, {5, 0}, {5, 30}, {5, 50}});
  const ToolSolidMesh& m = g_tool_solid_mesh;
  EXPECT_EQ(m.cutting_count, 3);
  EXPECT_EQ(m.tool_count, 4);
  EXPECT_EQ(m.points_per_ring, 36);
  EXPECT_DOUBLE_EQ(m.top_height, 50.0);
  EXPECT_DOUBLE_EQ(m.gauge_length, 150.0);
  // Ring 1 runs round radius 5 at the tip; point 9 is a quarter turn on.
  EXPECT_DOUBLE_EQ(ring_point(1, 0)[0], 5.0);
  EXPECT_NEAR(ring_point(1, 9)[0], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(ring_point(1, 9)[1], 5.0);
  EXPECT_DOUBLE_EQ(ring_point(3, 18)[2], 50.0);
  EXPECT_EQ(m.tilted_points[3 * (36 * 3 + 18) + 2], 50.0);
  EXPECT_DOUBLE_EQ(m.tool_box_min[0], -5.0);
  EXPECT_DOUBLE_EQ(m.tool_box_max[1], 5.0);
  EXPECT_DOUBLE_EQ(m.tool_box_min[2], 0.0);
  EXPECT_DOUBLE_EQ(m.tool_box_max[2], 50.0);
  EXPECT_DOUBLE_EQ(m.tool_box_corners[7][2], 50.0);
  // No holder: its box keeps the start values and no corners are made.
  EXPECT_DOUBLE_EQ(m.holder_box_min[0], 1e9);
  EXPECT_DOUBLE_EQ(m.holder_box_max[0], -1e9);
  EXPECT_DOUBLE_EQ(m.holder_box_corners[7][2], 0.0);
}

TEST_F(ToolSolidTest, BallCornerFollowsThePitch) {
  build_pot(1, "BALL 10, 30 LENGTH 50");
  std::vector<ProfilePoint> expected = {{0, 0}};
  for (int x = 1; x <= 4; x++) expected.push_back({double(x), 5.0 - std::sqrt(25.0 - x * x)});
  expected.push_back({5, 5});  // u >= R: the corner's top
  expected.push_back({5, 30});
  expected.push_back({5, 50});
  expect_profile(expected);
  EXPECT_EQ(g_tool_solid_mesh.cutting_count, 7);

  struct Case {
    double pitch;
    int arc_points;
  } cases[] = {{0.1, 10}, {5.0, 5}, {0.0, 5}, {0.7, 7}};
  for (const Case& c : cases) {
    build_pot(1, "BALL 10, 30 LENGTH 50", c.pitch);
    EXPECT_EQ(g_tool_solid_mesh.cutting_count, 1 + c.arc_points + 1) << c.pitch;
  }
}

TEST_F(ToolSolidTest, BullWithAHolder) {
  g_machine_definition.tool_holder_offset = 10.0;
  build_pot(1, "BULL 10, 2, 20 LENGTH 60 ARBOR 40, 30");
  // Flat to radius 3, the corner about (3, 2) in five steps of 0.4, the side
  // to the flute length, the top, then the holder of radius 20 and height 30.
  std::vector<ProfilePoint> expected = {{0, 0}, {3, 0}};
  for (int i = 1; i <= 4; i++) {
    double u = 0.4 * i;
    expected.push_back({3.0 + u, 2.0 - std::sqrt(4.0 - u * u)});
  }
  expected.insert(expected.end(), {{5, 2}, {5, 20}, {5, 60}, {20, 60}, {20, 90}});
  expect_profile(expected, 1e-12);
  const ToolSolidMesh& m = g_tool_solid_mesh;
  EXPECT_EQ(m.cutting_count, 8);
  EXPECT_EQ(m.tool_count, 9);
  EXPECT_DOUBLE_EQ(m.gauge_length, 100.0);
  // The tool box takes the holder's first ring.
  EXPECT_DOUBLE_EQ(m.tool_box_max[0], 20.0);
  EXPECT_DOUBLE_EQ(m.tool_box_max[2], 60.0);
  EXPECT_DOUBLE_EQ(m.holder_box_min[2], 60.0);
  EXPECT_DOUBLE_EQ(m.holder_box_max[2], 90.0);
  EXPECT_DOUBLE_EQ(m.holder_box_min[1], -20.0);
  EXPECT_DOUBLE_EQ(m.holder_box_corners[0][2], 60.0);
  EXPECT_DOUBLE_EQ(m.holder_box_corners[7][0], 20.0);

  // A tool without a holder has no ring past its top: its box must not read
  // the ring that the holder of the tool before left there.
  build_pot(3, "FLAT 10, 30 LENGTH 50 ARBOR 40, 30");
  EXPECT_DOUBLE_EQ(ring_point(4, 0)[0], 20.0);
  build_pot(2, "FLAT 10, 30 LENGTH 50");
  EXPECT_EQ(m.full_count, 4);
  EXPECT_DOUBLE_EQ(m.tool_box_max[0], 5.0);
  EXPECT_DOUBLE_EQ(m.tool_box_max[2], 50.0);
}

TEST_F(ToolSolidTest, TaperBallWithAConeHolder) {
  build_pot(1, "TAPERBALL 2, 10;10, 40 LENGTH 80 ARBOR2 30, 20");
  // Worked with sin 10 = 0.17364817766693, tan 50 = 1.19175359259421,
  // cot 10 = 5.67128181961771 and r = D/2 of D = 3.35639852470912 as a
  // float.
  const double r = static_cast<float>(3.35639852470912) / 2.0;
  const double corner_side = 0.17364817766693 * 2.0 / 1.19175359259421 + r;
  std::vector<ProfilePoint> expected = {{0, 0}};
  for (int i = 1; i <= 5; i++) {
    double x = corner_side * i / 5.0;
    expected.push_back({x, 2.0 - std::sqrt(4.0 - x * x)});
  }
  expected.push_back({5.0, 5.67128181961771 * (5.0 - r)});  // the side up to the taper's end radius
  expected.insert(expected.end(), {{5, 40}, {5, 80}, {15, 100}});
  expect_profile(expected, 1e-6);
  EXPECT_EQ(g_tool_solid_mesh.cutting_count, 8);
  EXPECT_EQ(g_tool_solid_mesh.tool_count, 9);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.gauge_length, 100.0);
  // The last corner point is the ball's tangent point, R (1 - sin 10) high.
  EXPECT_NEAR(g_tool_solid_mesh.profile_height[5], 2.0 * (1.0 - 0.17364817766693), 1e-6);
}

TEST_F(ToolSolidTest, NeckShankAndFlaggedHolder) {
  // LENGTH2 with a neck: the neck ring, then the shank up to its taper.
  build_pot(1, "FLAT 10, 30 LENGTH2 100, 40;6, 10, 16 ARBOR3 32, 10, 1, 40, 20, 0, 50");
  expect_profile({{0, 0}, {5, 0}, {5, 30},                  // cutting part
                  {3, 30}, {3, 40},                         // neck to the under-neck length
                  {5, 40}, {8, 50},                         // shank taper to the shank
                  {8, 100},                                 // top
                  {16, 100}, {20, 110}, {20, 130}, {25, 130}});  // cone step, cylinder step
  EXPECT_EQ(g_tool_solid_mesh.cutting_count, 3);
  EXPECT_EQ(g_tool_solid_mesh.tool_count, 8);

  // LENGTH2A cuts with its neck and shank, and up to its flute length.
  build_pot(2, "FLAT 10, 60 LENGTH2A 100, 40, 10, 16");
  expect_profile({{0, 0}, {5, 0}, {5, 40}, {5, 40}, {8, 50}, {8, 60}, {8, 100}});
  EXPECT_EQ(g_tool_solid_mesh.cutting_count, 6);
}

TEST_F(ToolSolidTest, SpindleTiltTurnsTheRings) {
  struct Case {
    double a, b, c;
    double expected[3];
  } cases[] = {
      {90, 0, 0, {5, -50, 0}},   // A 90: the axis (0, 0, 1) becomes (0, -1, 0)
      {0, 0, 90, {5, 0, 50}},    // C alone turns nothing
      {90, 0, 90, {50, 5, 0}},
      {0, 90, 0, {50, 0, -5}},
  };
  for (const Case& c : cases) {
    g_machine_definition.angle_head = 1;
    g_machine_definition.angle_head_a = c.a;
    g_machine_definition.angle_head_b = c.b;
    g_machine_definition.angle_head_c = c.c;
    build_pot(1, "FLAT 10, 30 LENGTH 50");
    const double* p = ring_point(3, 0);
    for (int axis = 0; axis < 3; axis++) EXPECT_DOUBLE_EQ(p[axis], c.expected[axis]) << c.a << " " << c.b << " " << c.c;
  }
}

ToolProfileSegment profile_line(double x1, double y1, double x2, double y2, int32_t part) {
  ToolProfileSegment s;
  s.kind = kProfileLine;
  s.start_x = x1, s.start_y = y1, s.end_x = x2, s.end_y = y2;
  s.part = part;
  return s;
}

ToolProfileSegment profile_arc(double cx, double cy, double radius, double a0, double a1, int32_t kind, int32_t part) {
  ToolProfileSegment s;
  s.kind = kind;
  s.centre_x = cx, s.centre_y = cy, s.radius = radius;
  s.start_angle = a0, s.end_angle = a1;
  s.end_x = cx + radius * std::cos(a1 * 3.141592653589793 / 180.0);
  s.end_y = cy + radius * std::sin(a1 * 3.141592653589793 / 180.0);
  s.part = part;
  return s;
}

class ImportedProfileTest : public ToolSolidTest {
 protected:
  void build(const std::vector<ToolProfileSegment>& segments) {
    g_current_tool = CurrentTool{};
    g_current_tool.shape.defined = 1;
    g_current_tool.shape.code = kShapeDxfProfile;
    g_current_tool.shape.profile = segments;
    ASSERT_EQ(build_tool_solid_model(), 1);
  }
};

TEST_F(ImportedProfileTest, LinesAndArcsGiveTheirPointsAndParts) {
  // A line, a quarter arc of ten points, a shank line: no holder.
  build({profile_line(0, 0, 4, 0, kProfilePartCutting),
         profile_arc(4, 1, 1, 270, 0, kProfileCounterClockwiseArc, kProfilePartCutting),
         profile_line(5, 1, 5, 30, kProfilePartCutting), profile_line(5, 30, 6, 60, kProfilePartShank)});
  const ToolSolidMesh& m = g_tool_solid_mesh;
  EXPECT_EQ(m.cutting_count, 13);  // tip, line end, 9 + 1 arc points, side end
  EXPECT_EQ(m.tool_count, 14);
  EXPECT_EQ(m.full_count, 14);
  const double a = (270.0 + 9.0) * 3.141592653589793 / 180.0;  // the first inner point
  EXPECT_DOUBLE_EQ(m.profile_radius[2], 4.0 + std::cos(a));
  EXPECT_DOUBLE_EQ(m.profile_height[2], 1.0 + std::sin(a));
  EXPECT_DOUBLE_EQ(m.profile_height[13], 60.0);
  EXPECT_DOUBLE_EQ(m.top_height, 60.0);

  // A clockwise arc from 180 down to 90 sweeps -90.
  build({profile_line(0, 0, 5, 0, kProfilePartCutting),
         profile_arc(6, 0, 1, 180, 90, kProfileClockwiseArc, kProfilePartCutting)});
  const double b = (180.0 - 9.0) * 3.141592653589793 / 180.0;
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.profile_radius[2], 6.0 + std::cos(b));
}

TEST_F(ImportedProfileTest, HolderNeedsAShankBeforeIt) {
  // A holder segment before any shank counts as cutting part.
  build({profile_line(0, 0, 5, 0, kProfilePartCutting), profile_line(5, 0, 5, 20, kProfilePartHolder),
         profile_line(5, 20, 6, 40, kProfilePartShank), profile_line(6, 40, 20, 40, kProfilePartHolder),
         profile_line(20, 40, 20, 70, kProfilePartHolder)});
  const ToolSolidMesh& m = g_tool_solid_mesh;
  EXPECT_EQ(m.cutting_count, 3);
  EXPECT_EQ(m.tool_count, 4);
  EXPECT_EQ(m.full_count, 6);
  EXPECT_DOUBLE_EQ(m.holder_box_min[2], 40.0);
  EXPECT_DOUBLE_EQ(m.holder_box_max[0], 20.0);
}

TEST_F(ImportedProfileTest, LongProfilesAreReducedToFortyNinePoints) {
  // Two lines and twelve arcs would give 123 points: the arcs keep two inner
  // points each, 1 + 2 + 12 x 3 = 39 points.
  std::vector<ToolProfileSegment> arcs = {profile_line(0, 0, 1, 0, kProfilePartCutting)};
  for (int i = 0; i < 12; i++) {
    arcs.push_back(profile_arc(1, 1 + 2 * i, 1, 270, 90, kProfileCounterClockwiseArc, kProfilePartCutting));
  }
  arcs.push_back(profile_line(1, 25, 1, 40, kProfilePartShank));
  build(arcs);
  EXPECT_EQ(g_tool_solid_mesh.full_count, 39);
  EXPECT_EQ(g_tool_solid_mesh.cutting_count, 38);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.profile_height[38], 40.0);

  // Sixty lines: the first 47 end points, then the last one as point 48.
  std::vector<ToolProfileSegment> lines;
  for (int i = 0; i < 60; i++) lines.push_back(profile_line(5, i, 5, i + 1, i < 50 ? kProfilePartCutting : kProfilePartShank));
  build(lines);
  const ToolSolidMesh& m = g_tool_solid_mesh;
  EXPECT_EQ(m.full_count, 49);
  EXPECT_EQ(m.cutting_count, 48);
  EXPECT_EQ(m.tool_count, 49);
  EXPECT_DOUBLE_EQ(m.profile_height[47], 47.0);
  EXPECT_DOUBLE_EQ(m.profile_height[48], 60.0);
  EXPECT_DOUBLE_EQ(m.top_height, 60.0);
}

TEST_F(ImportedProfileTest, TopHeightIsInSinglePrecision) {
  g_machine_definition.tool_holder_offset = 200.0;
  build({profile_line(0, 0, 5, 0, kProfilePartCutting), profile_line(5, 0, 5, 50.000001, kProfilePartCutting)});
  EXPECT_EQ(g_tool_solid_mesh.top_height, 50.0);
  EXPECT_EQ(g_tool_solid_mesh.gauge_length, 250.0);
}

TEST_F(ToolSolidTest, BuildNeedsTablesAndADefinedTool) {
  for (int list = kFirstHeadDisplayList; list <= kLastHeadDisplayList; list++) take_scene_display_list_mark(list);
  build_pot(1, "FLAT 10, 30 LENGTH 50");
  for (int list = kFirstHeadDisplayList; list <= kLastHeadDisplayList; list++) {
    EXPECT_EQ(take_scene_display_list_mark(list), 1) << list;
  }
  g_current_tool.shape.defined = 0;
  EXPECT_EQ(build_tool_solid_model(), 0);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.gauge_length, 0.0);
  EXPECT_EQ(g_tool_solid_mesh.full_count, 4);  // the rest stays

  g_current_tool.shape.defined = 1;
  free_tool_mesh_tables();
  EXPECT_EQ(build_tool_solid_model(), -1);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.gauge_length, 0.0);
}

}  // namespace
