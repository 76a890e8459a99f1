// The display-block partition, the blocks of each grid line, and the marks
// that a cut sets.
#include <gtest/gtest.h>

#include <cstring>

#include "model_fixture.h"
#include "work_model/display_blocks.h"

TEST(DisplayBlocks, PartitionGrowsBlockSizesUntilTheTotalFits) {
  struct Case {
    int32_t cells[3];
    int32_t size[3], blocks[3], last[3];
  } cases[] = {
      {{100, 100, 30}, {8, 8, 8}, {13, 13, 4}, {4, 4, 6}},  // 2400, 1445, 1125 blocks, then 676
      {{10, 10, 10}, {5, 5, 5}, {2, 2, 2}, {5, 5, 5}},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {{45, 111, 1}, {5, 5, 1}, {9, 23, 1}, {5, 1, 1}},      // 9·23 = 207
      {{999, 1, 1}, {5, 1, 1}, {200, 1, 1}, {4, 1, 1}},      // 200 blocks
      {{4995, 1, 1}, {5, 1, 1}, {999, 1, 1}, {5, 1, 1}},     // 999 blocks are accepted
      {{5000, 1, 1}, {6, 1, 1}, {834, 1, 1}, {2, 1, 1}},     // 1000 make the size grow once more
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, c.cells[0] + 1, c.cells[1] + 1, c.cells[2] + 1), 1);
    const DisplayBlockGrid& g = s.model.display_blocks;
    for (int axis = 0; axis < 3; axis++) {
      EXPECT_EQ(g.block_size[axis], c.size[axis]) << c.cells[0] << " axis " << axis;
      EXPECT_EQ(g.blocks[axis], c.blocks[axis]) << c.cells[0] << " axis " << axis;
      EXPECT_EQ(g.last_block[axis], c.blocks[axis] - 1);
      EXPECT_EQ(g.last_block_size[axis], c.last[axis]) << c.cells[0] << " axis " << axis;
    }
    EXPECT_EQ(g.block_total, c.blocks[0] * c.blocks[1] * c.blocks[2]);
    EXPECT_LE(g.block_total, kMaxDisplayBlocks);
    for (int32_t b = 0; b < g.block_total; b++) EXPECT_EQ(s.model.changed_blocks[b], 0);
  }
}

TEST(DisplayBlocks, SingleBlockSetUpMakesOneBlock) {
  ScopedModel s;
  s.model.nx = 120;
  s.model.ny = 7;
  s.model.nz = 300;
  s.model.pitch = 1;
  ASSERT_EQ(init_work_grid_single_block(&s.model), 1);
  EXPECT_EQ(s.model.display_blocks.block_total, 1);
  EXPECT_EQ(s.model.display_blocks.line_high_z[299], 0);
}

TEST(DisplayBlocks, GridLinesBelongToOneOrTwoBlocks) {
  struct Case {
    int32_t cells;
    std::vector<std::pair<int32_t, int32_t>> lines;  // low, high per grid line
  } cases[] = {
      // 10 cells in blocks of 5: line 5 is on the border of blocks 0 and 1.
      {10, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      // 12 cells: a last block of 2 cells.
      {12, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 2}}},
      {1, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, c.cells + 1, 2, 2), 1);
    const DisplayBlockGrid& g = s.model.display_blocks;
    for (int32_t i = 0; i <= c.cells; i++) {
      EXPECT_EQ(g.line_low_x[i], c.lines[i].first) << c.cells << " line " << i;
      EXPECT_EQ(g.line_high_x[i], c.lines[i].second) << c.cells << " line " << i;
    }
  }
}

static std::vector<int32_t> changed(const WorkModel& model) {
  std::vector<int32_t> blocks;
  for (int32_t b = 0; b < model.display_blocks.block_total; b++)
    if (model.changed_blocks[b]) blocks.push_back(b);
  return blocks;
}

TEST(DisplayBlocks, MarksCoverTheRangeOfTheRemovedPieces) {
  // 10 x 10 x 10 cells at pitch 1, origin 0: blocks of 5, 2 x 2 x 2 blocks;
  // block (bx, by, bz) is bx + 2·(by + 2·bz).
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 11, 11, 11), 1);
  const DisplayBlockGrid& g = s.model.display_blocks;

  // A Z dexel at x line 2, y line 7 with pieces from the first to the last
  // cell marks both blocks along Z.
  double through[] = {0.5, 3.0, 8.0, 9.5};
  mark_changed_display_blocks_z(&s.model, g.line_low_x[2], g.line_high_x[2], g.line_low_y[7], g.line_high_y[7],
                                through, 4);
  EXPECT_EQ(changed(s.model), (std::vector<int32_t>{2, 6}));

  // An X dexel on y line 5 (a block border) marks both blocks along Y.
  std::memset(s.model.changed_blocks.get(), 0, g.block_total);
  double short_piece[] = {6.2, 6.8};
  mark_changed_display_blocks_x(&s.model, g.line_low_y[5], g.line_high_y[5], g.line_low_z[1], g.line_high_z[1],
                                short_piece, 2);
  EXPECT_EQ(changed(s.model), (std::vector<int32_t>{1, 3}));

  // A Y dexel at z line 9, x line 0 with a piece ending on grid line 10.
  std::memset(s.model.changed_blocks.get(), 0, g.block_total);
  double to_the_end[] = {7.0, 10.0};
  mark_changed_display_blocks_y(&s.model, g.line_low_z[9], g.line_high_z[9], g.line_low_x[0], g.line_high_x[0],
                                to_the_end, 2);
  EXPECT_EQ(changed(s.model), (std::vector<int32_t>{6}));
}
