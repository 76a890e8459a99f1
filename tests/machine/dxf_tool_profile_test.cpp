// Tests of the DXF tool profile: reading lines and arcs, dropping the axis,
// moving to the origin, chaining (with reversed segments), the parts by line
// kind and the sizes derived from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dxf_tool_profile.h"
#include "platform/temp_folder.h"
#include "tool_test_support.h"

namespace {

struct Point {
  double x, y;
};

void expect_segment(const ToolProfileSegment& s, int32_t kind, Point start, Point end) {
  EXPECT_EQ(s.kind, kind);
  EXPECT_DOUBLE_EQ(s.start_x, start.x);
  EXPECT_DOUBLE_EQ(s.start_y, start.y);
  EXPECT_DOUBLE_EQ(s.end_x, end.x);
  EXPECT_DOUBLE_EQ(s.end_y, end.y);
}

class DxfProfileTest : public ::testing::Test {
 protected:
  int read(const std::string& entities, std::vector<ToolProfileSegment>* segments) {
    std::string path = folder_.write("profile.dxf", dxf_file(entities));
    return read_dxf_tool_profile(path.c_str(), segments, extent_);
  }
  TempFolder folder_;
  double extent_[2] = {-1, -1};
};

TEST_F(DxfProfileTest, HandWrittenFileChainsFromTheTipWithTheAxisLineDropped) {
  // The file stores the side line from the top down, then the arc, the tip
  // line and a line on the axis (tests run in tests/machine).
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read_dxf_tool_profile("fixtures/tools/corner_profile.dxf", &segments, extent_), 1);
  ASSERT_EQ(segments.size(), 3u);
  expect_segment(segments[0], kProfileLine, {0, 0}, {5, 0});
  expect_segment(segments[1], kProfileCounterClockwiseArc, {5, 0}, {6, 1});
  EXPECT_DOUBLE_EQ(segments[1].centre_x, 5.0);
  EXPECT_DOUBLE_EQ(segments[1].centre_y, 1.0);
  EXPECT_DOUBLE_EQ(segments[1].radius, 1.0);
  expect_segment(segments[2], kProfileLine, {6, 1}, {6, 30});  // reversed
  for (int i = 0; i < 3; i++) EXPECT_EQ(segments[i].chain_index, i);
  EXPECT_DOUBLE_EQ(extent_[0], 6.0);
  EXPECT_DOUBLE_EQ(extent_[1], 30.0);
}

TEST_F(DxfProfileTest, ArcMetByItsEndIsReversedAndClockwise) {
  // A concave corner: the arc about (6, 0) from 90 to 180 degrees runs from
  // (6, 1) to (5, 0), so the chain meets its end first.
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read(dxf_line(6, 1, 6, 30) + dxf_arc(6, 0, 1, 90, 180) + dxf_line(0, 0, 5, 0), &segments), 1);
  ASSERT_EQ(segments.size(), 3u);
  expect_segment(segments[0], kProfileLine, {0, 0}, {5, 0});
  expect_segment(segments[1], kProfileClockwiseArc, {5, 0}, {6, 1});
  EXPECT_DOUBLE_EQ(segments[1].start_angle, 180.0);
  EXPECT_DOUBLE_EQ(segments[1].end_angle, 90.0);
  expect_segment(segments[2], kProfileLine, {6, 1}, {6, 30});
}

TEST_F(DxfProfileTest, ProfileIsMovedToTheOriginAndStraySegmentsLeftOut) {
  // Drawn 100 up and 20 across, with a stray line that joins nothing.
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read(dxf_line(20, 100, 25, 100) + dxf_line(25, 100, 25, 130) + dxf_line(40, 140, 45, 150), &segments), 1);
  ASSERT_EQ(segments.size(), 2u);
  expect_segment(segments[0], kProfileLine, {0, 0}, {5, 0});
  expect_segment(segments[1], kProfileLine, {5, 0}, {5, 30});
  EXPECT_DOUBLE_EQ(extent_[0], 25.0);  // the stray line still counts for the extent
  EXPECT_DOUBLE_EQ(extent_[1], 50.0);
}

TEST_F(DxfProfileTest, ArcValuesAreTruncatedAndSnapped) {
  // Radius 2.123456 is kept as 2.1234; a start angle of 0.000001 counts as 0
  // and an end angle of 90 lies exactly above the centre. The lone arc
  // chains from its start, the lower of its ends.
  std::vector<ToolProfileSegment> arc_only;
  ASSERT_EQ(read(dxf_arc(10, 5, 2.123456, 0.000001, 90), &arc_only), 1);
  ASSERT_EQ(arc_only.size(), 1u);
  const ToolProfileSegment& arc = arc_only[0];
  EXPECT_DOUBLE_EQ(arc.radius, 2.1234);
  EXPECT_DOUBLE_EQ(arc.start_angle, 0.0);
  // Moved to the origin: the start (centre + radius, centre y) is (2.1234, 0),
  // the end (centre x, centre y + radius) is (0, 2.1234).
  EXPECT_DOUBLE_EQ(arc.end_x - arc.centre_x, 0.0);
  EXPECT_DOUBLE_EQ(arc.start_y - arc.centre_y, 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(arc.start_x - arc.centre_x), 2.1234f);
  EXPECT_FLOAT_EQ(static_cast<float>(arc.end_y - arc.centre_y), 2.1234f);
}

TEST_F(DxfProfileTest, MissingFileLeavesTheBufferAlone) {
  std::vector<ToolProfileSegment> segments(2);
  EXPECT_EQ(read_dxf_tool_profile((folder_ / "none.dxf").c_str(), &segments, extent_), -1);
  EXPECT_EQ(segments.size(), 2u);
  EXPECT_DOUBLE_EQ(extent_[0], -1.0);
}

TEST_F(DxfProfileTest, EntityWithoutItsLastGroupDoesNotSwallowTheNext) {
  // An ARC that never gets its group 51 ends at the next group 0 instead of
  // taking the groups of the lines after it.
  std::string broken = dxf_group(0, "ARC") + dxf_group(10, "9") + dxf_group(20, "9") + dxf_group(40, "1") +
                       dxf_group(50, "0");
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read(broken + dxf_line(0, 0, 5, 0) + dxf_line(5, 0, 5, 20), &segments), 1);
  EXPECT_EQ(segments.size(), 2u);
}

TEST_F(DxfProfileTest, ReadingStopsAtThreeHundredSegments) {
  std::string entities;
  for (int i = 0; i < 310; i++) entities += dxf_line(1 + i, 0, 2 + i, 0);
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read(entities, &segments), 1);
  EXPECT_EQ(segments.size(), 300u);
}

ToolProfileSegment line_of_kind(Point a, Point b, int32_t linetype, int32_t elements, int32_t colour = 0) {
  ToolProfileSegment s;
  s.kind = kProfileLine;
  s.start_x = a.x, s.start_y = a.y, s.end_x = b.x, s.end_y = b.y;
  s.linetype_index = linetype;
  s.linetype_elements = elements;
  s.colour = colour;
  return s;
}

TEST_F(DxfProfileTest, DashedSegmentsAreTheShank) {
  // Read from a file: the continuous tip and side are the cutting part, the
  // dashed segments above them the shank.
  std::vector<ToolProfileSegment> segments;
  ASSERT_EQ(read(dxf_line(0, 0, 5, 0) + dxf_line(5, 0, 5, 20) + dxf_line(5, 20, 4, 25, "DASHED") +
                     dxf_line(4, 25, 4, 60, "DASHED"),
                 &segments),
            1);
  ASSERT_EQ(segments.size(), 4u);
  ProfilePartIndices parts;
  order_profile_segments(&segments, &parts);
  EXPECT_EQ(segments[0].part, kProfilePartCutting);
  EXPECT_EQ(segments[1].part, kProfilePartCutting);
  EXPECT_EQ(segments[2].part, kProfilePartShank);
  EXPECT_EQ(segments[3].part, kProfilePartShank);
  EXPECT_EQ(parts.first_cutting, 0);
  EXPECT_EQ(parts.first_shank, 2);
  EXPECT_EQ(parts.first_holder, -1);

  // With the dashed kind first in the chain it is still the shank; a shank
  // segment before any cutting segment belongs to no part.
  std::vector<ToolProfileSegment> first_dashed = {
      line_of_kind({0, 0}, {1, 0}, 1, 2), line_of_kind({1, 0}, {5, 0}, 0, 0), line_of_kind({5, 0}, {5, 20}, 0, 0),
      line_of_kind({5, 20}, {5, 60}, 1, 2)};
  order_profile_segments(&first_dashed, &parts);
  EXPECT_EQ(first_dashed[0].part, kProfilePartNone);
  EXPECT_EQ(first_dashed[1].part, kProfilePartCutting);
  EXPECT_EQ(first_dashed[3].part, kProfilePartShank);
  EXPECT_EQ(parts.first_cutting, 1);
  EXPECT_EQ(parts.first_shank, 3);
}

// The profile of a tool with a corner arc, a shank and a holder (a third
// line kind: continuous in colour 1).
std::vector<ToolProfileSegment> three_part_profile() {
  std::vector<ToolProfileSegment> p = {
      line_of_kind({0, 0}, {4, 0}, 0, 0),
      line_of_kind({4, 0}, {5, 1}, 0, 0),
      line_of_kind({5, 1}, {5, 30}, 0, 0),
      line_of_kind({5, 30}, {6, 32}, 1, 2),
      line_of_kind({6, 32}, {6, 60}, 1, 2),
      line_of_kind({6, 60}, {20, 60}, 0, 0, 1),
      line_of_kind({20, 60}, {20, 90}, 0, 0, 1),
  };
  p[1].kind = kProfileCounterClockwiseArc;
  p[1].centre_x = 4, p[1].centre_y = 1, p[1].radius = 1, p[1].start_angle = 270, p[1].end_angle = 0;
  return p;
}

TEST_F(DxfProfileTest, ThreeKindsGiveCuttingShankAndHolderWithTheirSizes) {
  std::vector<ToolProfileSegment> p = three_part_profile();
  ProfilePartIndices parts;
  order_profile_segments(&p, &parts);
  const int32_t expected[] = {1, 1, 1, 2, 2, 3, 3};
  for (int i = 0; i < 7; i++) EXPECT_EQ(p[i].part, expected[i]) << i;
  EXPECT_EQ(parts.first_shank, 3);
  EXPECT_EQ(parts.first_holder, 5);

  ProfileSizes sizes;
  profile_extents(p, parts, &sizes);
  EXPECT_FLOAT_EQ(sizes.diameter, 10.0f);  // 2 x the cutting part's largest end x
  EXPECT_FLOAT_EQ(sizes.length, 30.0f);
  EXPECT_FLOAT_EQ(sizes.corner_radius, 1.0f);  // counter-clockwise arc
  EXPECT_FLOAT_EQ(sizes.shank_diameter, 40.0f);  // 2 x the end x of the first holder segment
  EXPECT_FLOAT_EQ(sizes.gauge_length, 60.0f);
  EXPECT_FLOAT_EQ(sizes.arbor_diameter, 40.0f);
  EXPECT_FLOAT_EQ(sizes.arbor_height, 30.0f);

  // Without a shank: the last segment gives the shank diameter and gauge
  // length, there is no holder, and a clockwise arc counts negative.
  std::vector<ToolProfileSegment> cutting_only(p.begin(), p.begin() + 3);
  cutting_only[1].kind = kProfileClockwiseArc;
  order_profile_segments(&cutting_only, &parts);
  ProfileSizes plain;
  plain.arbor_diameter = 99.0f;
  profile_extents(cutting_only, parts, &plain);
  EXPECT_FLOAT_EQ(plain.corner_radius, -1.0f);
  EXPECT_FLOAT_EQ(plain.shank_diameter, 10.0f);
  EXPECT_FLOAT_EQ(plain.gauge_length, 30.0f);
  EXPECT_FLOAT_EQ(plain.arbor_diameter, 0.0f);
}

TEST_F(DxfProfileTest, ExactCosinesAtQuarterTurns) {
  struct Case {
    double angle, c, s;
  } cases[] = {{0, 1, 0}, {360, 1, 0}, {-360, 1, 0}, {90, 0, 1}, {-270, 0, 1},
               {-90, 0, -1}, {270, 0, -1}, {180, -1, 0}, {-180, -1, 0}};
  for (const Case& k : cases) {
    double c = 9, s = 9;
    angle_to_cos_sin(k.angle, &c, &s);
    EXPECT_EQ(c, k.c) << k.angle;
    EXPECT_EQ(s, k.s) << k.angle;
  }
  double c, s;
  angle_to_cos_sin(30, &c, &s);
  EXPECT_DOUBLE_EQ(s, 0.5);
  EXPECT_EQ(snap_small_angle(0.000009), 0.0);
  EXPECT_EQ(snap_small_angle(-0.000009), 0.0);
  EXPECT_EQ(snap_small_angle(0.00001), 0.00001);
}

}  // namespace
