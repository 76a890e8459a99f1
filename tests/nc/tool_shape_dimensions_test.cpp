// The dimensions that a cutter's shape code derives, against values worked
// by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "nc/tool_shape_dimensions.h"

namespace {

// Each test fills a fresh tool record here, lets derive_tool_shape_dimensions overwrite it in
// place, and compares the fields with sums done by hand. The shape code decides which fields are
// inputs and which are results. Side angle, length and taper end diameter are not parameters, so a
// test that needs them must set them before the derive call.
ToolShape shape_of(int32_t code, float D, float R, float F) {
  ToolShape shape;
  shape.code = code;
  shape.diameter = D;
  shape.corner_radius = R;
  shape.corner_height = F;
  return shape;
}

TEST(ToolShapeDimensionsTest, BallAndBullDeriveTheirCornerValues) {
  ToolShape ball = shape_of(kShapeBall, 10.0f, 0.0f, 0.0f);
  derive_tool_shape_dimensions(&ball);
  EXPECT_FLOAT_EQ(ball.corner_radius, 5.0f);
  EXPECT_FLOAT_EQ(ball.corner_height, 5.0f);

  // The corner height follows R, 2, and the flat radius is what the corner leaves of the tool
  // radius: 10 / 2 - 2 = 3.
  ToolShape bull = shape_of(kShapeBull, 10.0f, 2.0f, 0.0f);
  derive_tool_shape_dimensions(&bull);
  EXPECT_FLOAT_EQ(bull.corner_height, 2.0f);
  EXPECT_FLOAT_EQ(bull.flat_radius, 3.0f);
}

TEST(ToolShapeDimensionsTest, TaperBallDiameterComesFromRadiusAndSideAngle) {
  ToolShape straight = shape_of(kShapeTaperBall, 0.0f, 1.0f, 0.0f);
  derive_tool_shape_dimensions(&straight);
  EXPECT_FLOAT_EQ(straight.diameter, 2.0f);  // no side angle: a ball of radius 1

  ToolShape tapered = shape_of(kShapeTaperBall, 0.0f, 1.0f, 0.0f);
  tapered.side_angle = 60.0f;
  derive_tool_shape_dimensions(&tapered);
  // sin 60 tan 60 - tan 60 + cos 60 = 3/2 - sqrt 3 + 1/2 = 2 - sqrt 3.
  EXPECT_NEAR(tapered.diameter, 2.0 * (2.0 - std::sqrt(3.0)), 1e-6);
}

TEST(ToolShapeDimensionsTest, RadiusMillFlatRadiusByItsConcaveArc) {
  ToolShape deep = shape_of(kShapeRadius, 20.0f, 3.0f, 5.0f);  // R <= F: c = R
  derive_tool_shape_dimensions(&deep);
  EXPECT_FLOAT_EQ(deep.flat_radius, 10.0f - 3.0f - 3.0f);

  // The 9 is (R - F)^2 = (5 - 2)^2, so the flat radius comes to 10 - 5 - 4 = 1.
  ToolShape shallow = shape_of(kShapeRadius, 20.0f, 5.0f, 2.0f);  // c = sqrt(25 - 9) = 4
  derive_tool_shape_dimensions(&shallow);
  EXPECT_FLOAT_EQ(shallow.flat_radius, 10.0f - 5.0f - 4.0f);
}

TEST(ToolShapeDimensionsTest, OtherShapeBoundsItsTaperEndDiameter) {
  // D 10, no corner, side angle 45 degrees, length 20: the end diameter lies
  // between D = 10 and 2 (20 tan 45 + 5) = 50.
  const float given[] = {100.0f, 4.0f, 30.0f, 0.0f};
  // 100 is cut to the upper bound and 4 raised to the lower one, while 30 already fits. 0 stays 0
  // and is not raised to 10.
  const float bounded[] = {50.0f, 10.0f, 30.0f, 0.0f};
  for (int i = 0; i < 4; i++) {
    ToolShape other = shape_of(kShapeOther, 10.0f, 0.0f, 0.0f);
    other.side_angle = 45.0f;
    other.length = 20.0f;
    other.taper_end_diameter = given[i];
    derive_tool_shape_dimensions(&other);
    EXPECT_FLOAT_EQ(other.taper_end_diameter, bounded[i]) << given[i];
  }
}

TEST(ToolShapeDimensionsTest, OtherCodesAreLeftAlone) {
  ToolShape flat = shape_of(kShapeFlat, 10.0f, 1.0f, 2.0f);
  derive_tool_shape_dimensions(&flat);
  EXPECT_FLOAT_EQ(flat.diameter, 10.0f);
  EXPECT_FLOAT_EQ(flat.corner_radius, 1.0f);
  EXPECT_FLOAT_EQ(flat.corner_height, 2.0f);
  EXPECT_FLOAT_EQ(flat.flat_radius, 0.0f);
  // A null record must simply return; a crash here is the only way this line can fail.
  derive_tool_shape_dimensions(nullptr);
}

}  // namespace
