// Tests of the cell edge classification: edge cases against whole dexels and
// single segments, corner reconciliation, and the cell step on models whose
// material is known by construction.
#include "work_files/cell_edge_classification.h"

#include <gtest/gtest.h>

#include <vector>

#include "surface_test_support.h"

namespace {

struct EdgeCase {
  const char* what;
  std::vector<double> boundaries;  // on the edge [0, 1]
  int32_t expected_case;
  std::vector<double> values;
  std::vector<uint8_t> attributes;  // boundary k carries attribute 16 * (k + 1)
};

TEST(ClassifyEdgeAgainstDexel, GivesTheCaseOfEveryMaterialPattern) {
  const EdgeCase cases[] = {
      {"no material", {2, 3}, 0, {}, {}},
      {"inside one long segment", {-1, 2}, 1, {}, {}},
      {"two segments meeting the ends only", {-1, 0, 1, 2}, 1, {}, {}},
      {"entry at lo", {0, 2}, 2, {0}, {16}},
      {"exit at hi", {-1, 1}, 3, {1}, {32}},
      {"exactly the edge", {0, 1}, 4, {0, 1}, {16, 32}},
      {"entry inside", {0.5, 2}, 5, {0.5}, {16}},
      {"entry inside, exit at hi", {0.5, 1}, 6, {0.5, 1}, {16, 32}},
      {"exit inside", {-1, 0.5}, 7, {0.5}, {32}},
      {"entry at lo, exit inside", {0, 0.5}, 8, {0, 0.5}, {16, 32}},
      {"two short segments inside", {0.2, 0.3, 0.6, 0.8}, 9, {0.2, 0.8}, {16, 64}},
      {"ends at lo", {-1, 0}, 10, {0}, {32}},
      {"ends at lo, next enters inside", {-1, 0, 0.5, 2}, 5, {0.5}, {48}},
      {"starts at hi", {1, 2}, 11, {1}, {16}},
      {"zero-length at lo in a longer list", {0, 0, 3, 4}, 8, {0, 0}, {16, 32}},
      {"exit, gap, last exit kept", {-1, 0.5, 0.7, 0.8}, 7, {0.8}, {64}},
      {"exit, gap, material to the end", {-1, 0.5, 0.7, 2}, 1, {}, {}},
      {"entry at lo, gap, material past hi", {0, 0.3, 0.6, 2}, 2, {0}, {16}},
      {"short segment then past hi", {0.2, 0.3, 0.6, 2}, 5, {0.2}, {16}},
  };
  for (const EdgeCase& c : cases) {
    std::vector<uint8_t> attributes;
    for (size_t k = 0; k < c.boundaries.size(); k++) attributes.push_back(static_cast<uint8_t>(16 * (k + 1)));
    EdgeCrossings edge;
    edge.edge_case = 99;
    edge.count = 7;
    int32_t got = classify_edge_against_dexel(c.boundaries.data(), attributes.data(),
                                              static_cast<int32_t>(c.boundaries.size()), 0, 1, &edge);
    EXPECT_EQ(got, c.expected_case) << c.what;
    EXPECT_EQ(edge.edge_case, c.expected_case) << c.what;
    ASSERT_EQ(edge.count, static_cast<int32_t>(c.values.size())) << c.what;
    for (size_t k = 0; k < c.values.size(); k++) {
      EXPECT_EQ(edge.values[k], c.values[k]) << c.what;
      EXPECT_EQ(edge.attributes[k], c.attributes[k]) << c.what;
    }
  }
}

TEST(ClassifyEdgeAgainstSegment, AgreesWithTheListExceptForAZeroLengthSegmentAtLo) {
  const double segments[][2] = {{0, 2}, {-1, 1}, {0, 1}, {0.5, 2}, {0.5, 1}, {-1, 0.5}, {0, 0.5}, {-1, 0}, {1, 2}};
  const uint8_t attributes[2] = {0x10, 0x21};
  for (const auto& s : segments) {
    EdgeCrossings from_list, from_segment;
    classify_edge_against_dexel(s, attributes, 2, 0, 1, &from_list);
    classify_edge_against_segment(s, attributes, 0, 1, &from_segment);
    EXPECT_EQ(from_segment.edge_case, from_list.edge_case) << s[0] << " " << s[1];
    EXPECT_EQ(from_segment.count, from_list.count);
    for (int k = 0; k < from_list.count; k++) {
      EXPECT_EQ(from_segment.values[k], from_list.values[k]);
      EXPECT_EQ(from_segment.attributes[k], from_list.attributes[k]);
    }
  }
  const double point_at_lo[2] = {0, 0};
  EdgeCrossings edge;
  EXPECT_EQ(classify_edge_against_segment(point_at_lo, attributes, 0, 1, &edge), 10);
  EXPECT_EQ(edge.count, 1);
  EXPECT_EQ(edge.values[0], 0);
  EXPECT_EQ(edge.attributes[0], 0x21);
  EXPECT_EQ(classify_edge_against_dexel(point_at_lo, attributes, 2, 0, 1, &edge), 8);
}

EdgeCrossings edge_of(int32_t edge_case, std::vector<double> values = {}, std::vector<uint8_t> attributes = {}) {
  EdgeCrossings e;
  e.edge_case = edge_case;
  e.count = static_cast<int32_t>(values.size());
  for (size_t k = 0; k < values.size(); k++) {
    e.values[k] = values[k];
    e.attributes[k] = attributes[k];
  }
  return e;
}

TEST(ReconcileEdgeCase, AddsSurfaceCornersAndClosesLoneEntries) {
  const EdgeCrossings inside = edge_of(1);
  const EdgeCrossings clear = edge_of(0);
  // Full edge; at the high corner (both neighbours meet it with their low
  // end) the first has a boundary there, the second is clear.
  {
    EdgeCrossings edge = edge_of(1);
    EdgeCrossings boundary = edge_of(2, {0}, {0x30});
    EXPECT_EQ(reconcile_edge_case_with_neighbours(kCornerBothLow, &edge, 0, 1, {&inside, &inside, &boundary, &clear}),
              1);
    EXPECT_EQ(edge.edge_case, 3);
    ASSERT_EQ(edge.count, 1);
    EXPECT_EQ(edge.values[0], 1);
    EXPECT_EQ(edge.attributes[0], 0x30);
  }
  // Entry at lo whose high corner has two empty neighbours: a zero-length
  // pair at lo.
  {
    EdgeCrossings edge = edge_of(2, {0}, {0x40});
    reconcile_edge_case_with_neighbours(kCornerBothLow, &edge, 0, 1, {&inside, &inside, &clear, &clear});
    EXPECT_EQ(edge.edge_case, 8);
    ASSERT_EQ(edge.count, 2);
    EXPECT_EQ(edge.values[0], 0);
    EXPECT_EQ(edge.values[1], 0);
    EXPECT_EQ(edge.attributes[1], 0x40);
  }
  // Exit inside, low corner touched by the second neighbour meeting it with
  // its high end (kind 3): the corner value moves in front.
  {
    EdgeCrossings edge = edge_of(7, {0.5}, {0x50});
    EdgeCrossings touch = edge_of(11, {1}, {0x61});
    reconcile_edge_case_with_neighbours(kCornerFirstLowSecondHigh, &edge, 0, 1, {&inside, &touch, &inside, &inside});
    EXPECT_EQ(edge.edge_case, 8);
    ASSERT_EQ(edge.count, 2);
    EXPECT_EQ(edge.values[0], 0);
    EXPECT_EQ(edge.attributes[0], 0x61);
    EXPECT_EQ(edge.values[1], 0.5);
    EXPECT_EQ(edge.attributes[1], 0x50);
  }
  // Both neighbours meet with their high end; a case 6 neighbour's boundary
  // there is its second value.
  {
    EdgeCrossings edge = edge_of(5, {0.25}, {0x70});
    EdgeCrossings boundary = edge_of(6, {0.2, 1}, {0x80, 0x91});
    reconcile_edge_case_with_neighbours(kCornerBothHigh, &edge, 0, 1, {&inside, &inside, &boundary, &clear});
    EXPECT_EQ(edge.edge_case, 6);
    EXPECT_EQ(edge.values[1], 1);
    EXPECT_EQ(edge.attributes[1], 0x91);
  }
  // No surface corner: nothing changes; case 0 is never reconciled.
  {
    EdgeCrossings edge = edge_of(1);
    EXPECT_EQ(reconcile_edge_case_with_neighbours(kCornerBothLow, &edge, 0, 1, {&inside, &inside, &inside, &inside}),
              0);
    EXPECT_EQ(edge.edge_case, 1);
    EdgeCrossings empty = edge_of(0);
    EdgeCrossings touch = edge_of(10, {0}, {1});
    EXPECT_EQ(reconcile_edge_case_with_neighbours(kCornerBothLow, &empty, 0, 1, {&touch, &touch, &touch, &touch}),
              0);
    EXPECT_EQ(empty.edge_case, 0);
  }
}

// A 0..4 grid at pitch 1 holding the box [0, 4] x [0, 4] x [0, 2]: its top
// lies exactly on the grid plane z = 2.
class CellStepOnAFlatTop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(make_test_model(&owner.model, 5, 5, 5), 1);
    ASSERT_EQ(write_box_dexels(&owner.model, {{0, 0, 0}, {4, 4, 2}}, {}, 0x20), 1);
    ASSERT_EQ(begin_cell_edge_walk(&walk), 1);
  }
  ScopedModel owner;
  CellEdgeWalk walk;
  EdgeCrossings edges[kCellEdgeCount];
};

TEST_F(CellStepOnAFlatTop, SkipsTheCellAboveAndKeepsTheCellBelow) {
  EXPECT_EQ(classify_cell_edges(owner.model, 1, 1, 2, &walk, edges), 0);  // Z edges all 10
  // The cell on the bottom plane enters material at z0 on its Z edges.
  ASSERT_EQ(classify_cell_edges(owner.model, 1, 1, 0, &walk, edges), 1);
  for (int k = kEdgeZ00; k <= kEdgeZ11; k++) EXPECT_EQ(edges[k].edge_case, 2) << k;
  // The cell under the top: the four Z edges exit at z1, after
  // reconciliation every top corner is a surface point.
  ASSERT_EQ(classify_cell_edges(owner.model, 1, 1, 1, &walk, edges), 1);
  for (int k = kEdgeZ00; k <= kEdgeZ11; k++) {
    EXPECT_EQ(edges[k].edge_case, 3) << k;
    EXPECT_EQ(edges[k].values[0], 2);
    EXPECT_EQ(edges[k].attributes[0], 0x20);
  }
  for (int k : {kEdgeX01, kEdgeX11, kEdgeY10, kEdgeY11}) EXPECT_EQ(edges[k].edge_case, 1) << k;
  // Rows above the material hold no X boundaries.
  EXPECT_EQ(cell_row_has_boundaries(owner.model, 1, 3), 0);
  EXPECT_EQ(cell_row_has_boundaries(owner.model, 1, 1), 1);
}

TEST_F(CellStepOnAFlatTop, ReusedClassificationsEqualFreshOnes) {
  // A pocket half a pitch off the grid makes every cell of row (1, 1) differ.
  ASSERT_EQ(write_box_dexels(&owner.model, {{0, 0, 0}, {4, 4, 2}}, {{{0.5, 0.5, 1.5}, {3.5, 3.5, 3}}}, 0x20), 1);
  EdgeCrossings fresh[kCellEdgeCount];
  for (int32_t ix = 0; ix < 4; ix++) {
    int walked = classify_cell_edges(owner.model, ix, 1, 1, &walk, edges);
    CellEdgeWalk alone;
    ASSERT_EQ(begin_cell_edge_walk(&alone), 1);
    int single = classify_cell_edges(owner.model, ix, 1, 1, &alone, fresh);
    ASSERT_EQ(walked, single) << ix;
    if (!walked) continue;
    for (int k = 0; k < kCellEdgeCount; k++) {
      EXPECT_EQ(edges[k].edge_case, fresh[k].edge_case) << ix << " " << k;
      EXPECT_EQ(edges[k].count, fresh[k].count);
      for (int j = 0; j < edges[k].count; j++) EXPECT_EQ(edges[k].values[j], fresh[k].values[j]);
    }
  }
}

}  // namespace
