#include <gtest/gtest.h>

#include "host/check_modes.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"

namespace {

class CutMeasuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_check_modes_to_defaults();
    reset_alarm_flags();
    reset_tool_output_measures();
  }
  void TearDown() override { reset_check_modes_to_defaults(); }
};

// A vertical tool with its tip at z = 10 over Z dexels; the axis may be
// scaled by `scale` (heights and the dexel height scale with it).
CutMeasureInputs vertical_tool(double scale, double cut_length) {
  CutMeasureInputs inputs = {};
  inputs.axis[2] = scale;
  inputs.axis_plane[2] = scale;
  inputs.axis_length = scale;
  inputs.dexel_height = -10.0 * scale;
  inputs.cut_length = cut_length;
  inputs.tip[2] = 10.0;
  inputs.outer_cutting_radius = 8.0;
  inputs.centre_radius_square = 25.0;
  return inputs;
}

}  // namespace

TEST_F(CutMeasuresTest, HeightOutputKeepsTheLargestDistanceAboveTheTipPlane) {
  const double pieces[] = {12.0, 15.0, 7.0, 9.0};  // 2, 5, and 3, 1 below the tip
  g_check_modes.height = kHeightCheckOutput;
  EXPECT_EQ(measure_axial_depth(vertical_tool(1.0, 0.0), 2, pieces, 4), 1);
  EXPECT_DOUBLE_EQ(g_tool_output_measures.height, 5.0);
  const double scaled[] = {14.0, 12.0};  // 4 above the tip, the axis of length 2
  EXPECT_EQ(measure_axial_depth(vertical_tool(2.0, 0.0), 2, scaled, 2), 1);
  EXPECT_DOUBLE_EQ(g_tool_output_measures.height, 5.0);  // only raised
  reset_tool_output_measures();
  EXPECT_EQ(measure_axial_depth(vertical_tool(2.0, 0.0), 2, scaled, 2), 1);
  EXPECT_DOUBLE_EQ(g_tool_output_measures.height, 4.0);
  EXPECT_EQ(g_alarm_flags.over_length.load(), 0);
}

TEST_F(CutMeasuresTest, HeightCheckRaisesOverLengthOnlyStrictlyBeyondTheCuttingLength) {
  const double pieces[] = {12.0, 15.0};
  struct Case {
    int32_t mode;
    double cut_length;
    int result;
    int32_t flag;
  } cases[] = {
      {kHeightCheckStop, 5.0, 1, 0},  // 5 is not beyond 5
      {kHeightCheckStop, 4.9, 1, 1},
      {kHeightCheckPause, 4.9, 1, 1},
      {kCheckOff, 1.0, 0, 0},  // HEIGHT CHECK NO: nothing measured or raised
  };
  for (const Case& c : cases) {
    reset_alarm_flags();
    g_check_modes.height = c.mode;
    EXPECT_EQ(measure_axial_depth(vertical_tool(1.0, c.cut_length), 2, pieces, 2), c.result) << c.mode;
    EXPECT_EQ(g_alarm_flags.over_length.load(), c.flag) << c.mode << " " << c.cut_length;
  }
  EXPECT_DOUBLE_EQ(g_tool_output_measures.height, 0.0);
  EXPECT_EQ(measure_axial_depth(vertical_tool(1.0, 1.0), 3, pieces, 2), 0);  // no such axis
}

TEST_F(CutMeasuresTest, ChipWidthOutputRecordsReachFromTheOuterRadius) {
  g_check_modes.chip_width = kChipWidthCheckOutput;
  const double pieces[] = {10.0, 12.0};
  // The Z dexel at (3, 4) lies 5 from the axis: reach 8 - 5.
  EXPECT_EQ(measure_radial_clearance(vertical_tool(1.0, 0.0), 0, 1, 2, 3.0, 4.0, pieces, 2), 1);
  EXPECT_DOUBLE_EQ(g_tool_output_measures.tip_width, 3.0);
  EXPECT_EQ(g_alarm_flags.bottom.load(), 0);
}

TEST_F(CutMeasuresTest, ChipWidthCheckRaisesBottomInsideTheCentreRegion) {
  // The tool axis along X through the origin; X dexels at (y, z).
  CutMeasureInputs inputs = {};
  inputs.axis[0] = 1.0;
  inputs.centre_radius_square = 25.0;
  const double pieces[] = {-2.0, 6.0};
  struct Case {
    int32_t mode;
    double y, z;
    int result;
    int32_t flag;
  } cases[] = {
      {kChipWidthCheckPause, 3.0, 4.0, 1, 0},  // on the centre radius: not inside
      {kChipWidthCheckPause, 3.0, 3.9, 1, 1},
      {kChipWidthCheckStop, -3.0, 3.9, 1, 1},
      {kCheckOff, 0.0, 0.0, 0, 0},
  };
  for (const Case& c : cases) {
    reset_alarm_flags();
    g_check_modes.chip_width = c.mode;
    EXPECT_EQ(measure_radial_clearance(inputs, 1, 2, 0, c.y, c.z, pieces, 2), c.result) << c.y << " " << c.z;
    EXPECT_EQ(g_alarm_flags.bottom.load(), c.flag) << c.y << " " << c.z;
  }
  g_check_modes.chip_width = kChipWidthCheckStop;
  EXPECT_EQ(measure_radial_clearance(inputs, 1, 1, 0, 0.0, 0.0, pieces, 2), 0);  // not a permutation
  inputs.axis[0] = 0.0;
  EXPECT_EQ(measure_radial_clearance(inputs, 1, 2, 0, 0.0, 0.0, pieces, 2), 0);  // no axis
}

TEST_F(CutMeasuresTest, ResetClearsEveryMeasure) {
  g_tool_output_measures = ToolOutputMeasures{1, 2, 3, 4, 5, -1, 1};
  reset_tool_output_measures();
  const ToolOutputMeasures& m = g_tool_output_measures;
  EXPECT_EQ(m.protrusion_length + m.height + m.tip_width + m.centre_height + m.under_neck_length + m.taper_length, 0.0);
  EXPECT_EQ(m.measures_valid, 0);
}
