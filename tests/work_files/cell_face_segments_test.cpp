// Tests of the cell face segments: across segments of an oblique surface,
// edge segments of a flat top, and the own-coded strip of a lone case-9 edge.
#include "work_files/cell_face_segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

EdgeCrossings edge_of(int32_t edge_case, std::vector<double> values = {}) {
  EdgeCrossings e;
  e.edge_case = edge_case;
  e.count = static_cast<int32_t>(values.size());
  for (size_t k = 0; k < values.size(); k++) {
    e.values[k] = values[k];
    e.attributes[k] = static_cast<uint8_t>(0x10 * (k + 1));
  }
  return e;
}

const double kMin[3] = {0, 0, 0};
const double kMax[3] = {1, 1, 1};
const int kNoFlags[6] = {0, 0, 0, 0, 0, 0};

std::vector<int32_t> codes_of(const CellFaceSegments& s) {
  std::vector<int32_t> codes;
  for (int32_t k = 0; k < s.count; k++) codes.push_back(s.segments[k].code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST(BuildCellSegments, ObliqueSurfaceGivesOneAcrossSegmentPerSideFace) {
  EdgeCrossings edges[kCellEdgeCount];
  for (int k : {kEdgeX00, kEdgeX10, kEdgeY00, kEdgeY01}) edges[k] = edge_of(1);  // low face full
  edges[kEdgeZ00] = edge_of(7, {0.2});
  edges[kEdgeZ10] = edge_of(7, {0.4});
  edges[kEdgeZ01] = edge_of(7, {0.6});
  edges[kEdgeZ11] = edge_of(7, {0.8});
  CellFaceSegments s;
  ASSERT_EQ(build_cell_segments(edges, kMin, kMax, kNoFlags, &s), 4);
  EXPECT_EQ(codes_of(s), (std::vector<int32_t>{10, 11, 12, 13}));
  // Low X face: from the entry on Z00 to the exit on Z01.
  const FaceSegment& low_x = s.segments[0];
  EXPECT_EQ(low_x.code, 10);
  EXPECT_EQ(std::vector<double>(low_x.points[0], low_x.points[0] + 3), (std::vector<double>{0, 0, 0.2}));
  EXPECT_EQ(std::vector<double>(low_x.points[1], low_x.points[1] + 3), (std::vector<double>{0, 1, 0.6}));
  EXPECT_EQ(low_x.attributes[0], 0x10);
  // High X face runs the other way: from Z11's exit to Z10's entry.
  const FaceSegment& high_x = s.segments[1];
  EXPECT_EQ(high_x.code, 11);
  EXPECT_EQ(std::vector<double>(high_x.points[0], high_x.points[0] + 3), (std::vector<double>{1, 1, 0.8}));
  EXPECT_EQ(std::vector<double>(high_x.points[1], high_x.points[1] + 3), (std::vector<double>{1, 0, 0.4}));
}

TEST(BuildCellSegments, FlatTopOnTheHighFaceGivesFourEdgeSegmentsForIt) {
  EdgeCrossings edges[kCellEdgeCount];
  for (int k = kEdgeX00; k <= kEdgeY11; k++) edges[k] = edge_of(1);
  for (int k = kEdgeZ00; k <= kEdgeZ11; k++) edges[k] = edge_of(3, {1});
  CellFaceSegments s;
  ASSERT_EQ(build_cell_segments(edges, kMin, kMax, kNoFlags, &s), 4);
  EXPECT_EQ(codes_of(s), (std::vector<int32_t>{5, 5, 5, 5}));
  // They chain into one closed loop on z = 1.
  for (int32_t k = 0; k < s.count; k++) {
    EXPECT_EQ(s.segments[k].points[0][2], 1);
    int next = 0;
    for (int32_t j = 0; j < s.count; j++)
      next += std::equal(s.segments[k].points[1], s.segments[k].points[1] + 3, s.segments[j].points[0]);
    EXPECT_EQ(next, 1) << k;
  }
  // With the high Z face already covered by a rectangle nothing is made.
  const int covered[6] = {0, 0, 0, 0, 0, 1};
  EXPECT_EQ(build_cell_segments(edges, kMin, kMax, covered, &s), 0);
}

TEST(BuildCellSegments, LoneCaseNineEdgeIsCodedForTheFaceAcrossIt) {
  EdgeCrossings edges[kCellEdgeCount];
  edges[kEdgeX00] = edge_of(9, {0.25, 0.75});
  CellFaceSegments s;
  build_cell_segments(edges, kMin, kMax, kNoFlags, &s);
  // Faces low Y and low Z each see X00 alone: each gives it coded for the
  // other face.
  EXPECT_EQ(codes_of(s), (std::vector<int32_t>{2, 4}));
  // With another active edge on the low Z face, that face gives the strip
  // reversed with its own code instead.
  edges[kEdgeX10] = edge_of(9, {0.3, 0.6});
  build_cell_segments(edges, kMin, kMax, kNoFlags, &s);
  bool own_coded = false;
  for (int32_t k = 0; k < s.count; k++) {
    const FaceSegment& f = s.segments[k];
    if (f.code == 4 && f.points[0][1] == 0 && f.points[0][0] == 0.75 && f.points[1][0] == 0.25) own_coded = true;
  }
  EXPECT_TRUE(own_coded);
}

}  // namespace
