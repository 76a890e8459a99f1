// Tests of the work offset frames: their computation through the rotary
// table, their installation as the host's frame services, and the conversion
// of machine points into the frame in use.
#include <gtest/gtest.h>

#include "host/frame_services.h"
#include "machine/work_offset_frames.h"
#include "machine_test_support.h"

namespace {

class WorkOffsetFramesTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    install_work_offset_frame_services();
  }
};

void set_offset(int entry, std::initializer_list<double> values) {
  int i = 0;
  for (double v : values) g_work_offset_table.entries[entry][i++] = v;
}

TEST_F(WorkOffsetFramesTest, FramesFollowTheTableRotationOfTheOffsetInUse) {
  ASSERT_EQ(read_fixture("table_ac.mtl"), 1);  // TP (0, 0, 50), TO (10, 0, 0)
  set_offset(0, {10, 0, 0, 0, 0});
  set_offset(1, {0, 0, 0, 90, 0});
  g_work_offset_table.index_in_use = 1;
  take_scene_display_list_mark(kFramesDisplayList);
  update_common_offset_frame();
  update_work_offset_frame();
  EXPECT_EQ(take_scene_display_list_mark(kFramesDisplayList), 1);

  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  EXPECT_EQ(frames.common.rotated, 0);
  EXPECT_EQ(frames.common.shifted, 1);
  EXPECT_EQ(frames.common.origin[0], 10.0);
  EXPECT_EQ(frames.common.arrows[0], kCommonFrameArrowLength);
  EXPECT_EQ(frames.common.rotation[4], 1.0);

  const WorkOffsetFrame& f = frames.current;
  EXPECT_EQ(f.rotated, 1);
  EXPECT_EQ(f.offset[0], 10.0);
  EXPECT_EQ(f.offset[3], 90.0);
  EXPECT_EQ(f.origin[0], 10.0);
  EXPECT_EQ(f.origin[1], 50.0);
  EXPECT_EQ(f.origin[2], 50.0);
  const double rotation[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  const double inverse[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(f.rotation[i], rotation[i]) << i;
    EXPECT_EQ(f.inverse_rotation[i], inverse[i]) << i;
    EXPECT_EQ(f.arrows[i], kCurrentFrameArrowLength * rotation[i]) << i;
  }

  // A point one above the origin lies along the frame's Y; one along +Y of
  // the machine along the frame's -Z.
  const double above[3] = {10, 50, 51}, beside[3] = {10, 51, 50};
  double out[3];
  convert_point_to_work_frame(above, out);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 0.0);
  convert_point_to_work_frame(beside, out);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], -1.0);
}

TEST_F(WorkOffsetFramesTest, OffsetInUseAndPlainShifts) {
  ASSERT_EQ(read_fixture("head_ca.mtl"), 1);
  set_offset(0, {1, 2, 3, 0, 0});
  set_offset(2, {10, 20, 30, 0, 0});
  struct Case {
    int32_t index;
    double origin_x;
  };
  const Case cases[] = {{2, 11}, {0, 1}, {500, 1}, {-1, 1}};
  for (const Case& c : cases) {
    g_work_offset_table.index_in_use = c.index;
    update_work_offset_frame();
    WorkOffsetFrames frames;
    get_work_offset_frames(&frames);
    EXPECT_EQ(frames.current.origin[0], c.origin_x) << c.index;
    EXPECT_EQ(frames.current.rotated, 0) << c.index;
  }
  // Both rotary values 0: the origin is only subtracted.
  g_work_offset_table.index_in_use = 2;
  update_work_offset_frame();
  const double point[3] = {20, 30, 40};
  double out[3];
  convert_point_to_work_frame(point, out);
  EXPECT_EQ(out[0], 9.0);
  EXPECT_EQ(out[1], 8.0);
  EXPECT_EQ(out[2], 7.0);
  WorkFrameConversion conversion;
  get_work_frame_conversion(&conversion);
  EXPECT_EQ(conversion.origin[2], 33.0);
  EXPECT_EQ(conversion.rotary[0], 0.0);
}

TEST_F(WorkOffsetFramesTest, AMachineReadRecomputesBothFrames) {
  set_offset(0, {0, 0, 0, 0, 90});
  g_work_offset_table.index_in_use = 0;
  ASSERT_EQ(read_fixture("mix_bc.mtl"), 1);  // rotary 2 (C) turns the table on MIX machines
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  EXPECT_EQ(frames.common.rotated, 1);
  EXPECT_EQ(frames.current.rotated, 1);
  // (0, 0) about TP (5, 5): (-5, -5) -> (5, -5) -> (10, 0).
  EXPECT_EQ(frames.current.origin[0], 10.0);
  EXPECT_EQ(frames.current.origin[1], 0.0);
}

}  // namespace
