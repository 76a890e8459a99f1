// Tests of the shape keywords: each keyword's values, derived fields and
// shape code, the CUTTER classes, the ';' values, the taper bound and the
// tool names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/tool_shapes.h"
#include "machine/tool_table.h"
#include "tool_test_support.h"

namespace {

class ToolShapeTest : public ToolTest {
 protected:
  // Reads `content` as the content of pot 1 and returns the pot's shape.
  const ToolShape& read_shape(const std::string& content) {
    std::string line = content + "\n";
    EXPECT_EQ(read_pot_content(line.c_str(), 0, 1, nullptr), 1);
    return g_tool_table.shapes[1];
  }
};

struct ShapeCase {
  const char* line;
  int32_t code;
  float diameter, corner_radius, flat_radius, corner_height, length;
};

// 4 (sin 10 tan 10 - tan 10 + cos 10) worked with sin 10 = 0.17364817766693,
// tan 10 = 0.17632698070846, cos 10 = 0.98480775301221: 4 x 0.83909963117728.
constexpr double kTaperBall2By10 = 3.35639852470912;

TEST_F(ToolShapeTest, EveryKeywordGivesItsCodeAndDimensions) {
  const ShapeCase cases[] = {
      {"CUTTER 10, 5, 0, 5, 0, 0, 30", kShapeBall, 10, 5, 0, 5, 30},
      {"CUTTER 10, 0, 0, 0, 0, 0, 30", kShapeFlat, 10, 0, 0, 0, 30},
      {"CUTTER 10, 2, 3, 2, 0, 0, 30", kShapeBull, 10, 2, 3, 2, 30},
      {"CUTTER 10, 0, 0, 0, 15, 0, 30", kShapeOther, 10, 0, 0, 0, 30},  // a bottom angle on a flat
      {"CUTTER 0, 0, 0, 0, 0, 0, 30", kShapeBall, 0, 0, 0, 0, 30},      // D = R = 0 counts as a ball
      {"CUTTER 10, -1, 0, 1, 0, 0, 30", kShapeOther, 10, -1, 0, 1, 30},
      {"CUTTER 3.3564, 2, 0, 2, 0, 10, 40", kShapeTaperBall, 3.3564f, 2, 0, 2, 40},
      {"CUTTER 3.5, 2, 0, 2, 0, 10, 40", kShapeOther, 3.5f, 2, 0, 2, 40},
      {"BALL 10, 30", kShapeBall, 10, 5, 0, 5, 30},
      {"FLAT 10, 30", kShapeFlat, 10, 0, 0, 0, 30},
      {"FLAT 10, 30 \"kegaki-1\"", kShapeScribing, 10, 0, 0, 0, 30},
      {"BULL 10, 2, 30", kShapeBull, 10, 2, 3, 2, 30},
      {"BULL 10, 0, 30", kShapeFlat, 10, 0, 0, 0, 30},
      {"BULL 10, -2, 30", kShapeOther, 10, -2, 0, 2, 30},
      {"KEGAKI 0.5, 10", kShapeScribing, 0.5f, 0, 0, 0, 10},
      {"TAPERBALL 2, 10, 40", kShapeTaperBall, static_cast<float>(kTaperBall2By10), 2, 0, 0, 40},
      {"VERTICAL 20, 3, 15", kShapeVertical, 20, 0, 0, 0, 15},
      {"OVALR 20, 4, 12, 2, 15", kShapeOval, 20, 2, 12, 4, 15},
      {"OVAL 20, 4, 12, 15", kShapeOval, 20, 0, 12, 4, 15},
      {"OVAL 20, 4", kShapeOval, 20, 0, 0, 4, 0},
      {"T-THROW 20, 2, 3, 3, 8", kShapeTSlot, 20, 3, 0, 0, 10},  // thickness 6, length 5 x 2
      {"T-THROW 20;18, 5, 1, 1, 8", kShapeTSlot, 20, 0, 0, 0, 25},
      {"T-THROW 20;20, 5, 1, 1, 8", kShapeTSlot, 20, 1, 0, 0, 25},
      {"SPHERE 8, 4", kShapeSphere, 8, 0, 0, 0, 40},
      {"RADIUS 10, 3, 1", kShapeRadius, 10, 3, static_cast<float>(2.0 - std::sqrt(5.0)), 1, 3},
      {"RADIUS 10, 3, 4", kShapeRadius, 10, 3, -1, 4, 3},
      {"radius 10, 3, 4", kShapeRadius, 10, 3, -1, 4, 3},  // keywords are case-free
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.line);
    g_tool_table.shapes[1] = ToolShape{};
    const ToolShape& s = read_shape(c.line);
    EXPECT_EQ(s.code, c.code);
    EXPECT_FLOAT_EQ(s.diameter, c.diameter);
    EXPECT_FLOAT_EQ(s.corner_radius, c.corner_radius);
    EXPECT_FLOAT_EQ(s.flat_radius, c.flat_radius);
    EXPECT_FLOAT_EQ(s.corner_height, c.corner_height);
    EXPECT_FLOAT_EQ(s.length, c.length);
  }
}

TEST_F(ToolShapeTest, SecondaryFieldsOfTheShapes) {
  const ToolShape& tslot = read_shape("T-THROW 20, 2, 3, 3, 8");
  EXPECT_FLOAT_EQ(tslot.thickness, 6.0f);  // raised to R + R2
  EXPECT_FLOAT_EQ(tslot.second_corner_radius, 3.0f);
  EXPECT_FLOAT_EQ(tslot.neck_diameter, 8.0f);

  g_tool_table.shapes[1] = ToolShape{};
  const ToolShape& tslot2 = read_shape("T-THROW 20;18, 5, 1, 1, 8");
  EXPECT_FLOAT_EQ(tslot2.taper_end_diameter, 18.0f);
  EXPECT_FLOAT_EQ(tslot2.second_corner_radius, 0.0f);
  EXPECT_FLOAT_EQ(tslot2.thickness, 5.0f);

  g_tool_table.shapes[1] = ToolShape{};
  EXPECT_FLOAT_EQ(read_shape("VERTICAL 20, 3, 15").ring_width, 3.0f);
  g_tool_table.shapes[1] = ToolShape{};
  EXPECT_FLOAT_EQ(read_shape("SPHERE 8, 4").neck_diameter, 4.0f);

  // The ';' values of CUTTER count only behind an angle above 0.
  g_tool_table.shapes[1] = ToolShape{};
  const ToolShape& pointed = read_shape("CUTTER 10, 1, 0, 1, 20;4, 0, 30");
  EXPECT_FLOAT_EQ(pointed.bottom_angle, 20.0f);
  EXPECT_FLOAT_EQ(pointed.bottom_centre_diameter, 4.0f);
  EXPECT_FLOAT_EQ(pointed.side_angle, 0.0f);
  EXPECT_FLOAT_EQ(pointed.length, 30.0f);
  g_tool_table.shapes[1] = ToolShape{};
  EXPECT_FLOAT_EQ(read_shape("CUTTER 10, 1, 0, 1, 0;4, 0, 30").bottom_centre_diameter, 0.0f);
}

TEST_F(ToolShapeTest, TaperEndDiameterIsBoundByTheCornerAndTheCone) {
  // The corner meets the side at 2 (R sin a / tan(a/2 + 45) + r), worked:
  // 2 (0.34729635533386 / 1.19175359259421 + 1.67819926235456).
  const double lower = 2.0 * (0.34729635533386 / 1.19175359259421 + kTaperBall2By10 / 2.0);
  const ToolShape& small = read_shape("TAPERBALL 2, 10;3, 40");
  EXPECT_EQ(small.code, kShapeTaperBall);
  EXPECT_NEAR(small.taper_end_diameter, lower, 1e-5);

  // The cone at the tool's length: 2 (40 tan 10 + r).
  const double upper = 2.0 * (40.0 * 0.17632698070846 + kTaperBall2By10 / 2.0);
  g_tool_table.shapes[1] = ToolShape{};
  EXPECT_NEAR(read_shape("TAPERBALL 2, 10;30, 40").taper_end_diameter, upper, 1e-5);
  g_tool_table.shapes[1] = ToolShape{};
  EXPECT_FLOAT_EQ(read_shape("TAPERBALL 2, 10;10, 40").taper_end_diameter, 10.0f);

  // A 45 degree side counts as tan 1: the cone at length 10 of D 4 is 2 (10 + 2).
  EXPECT_DOUBLE_EQ(taper_tool_size(4.0, 0.0, 0.0, 45.0, 10.0, 100.0), 24.0);
}

TEST_F(ToolShapeTest, SemicolonValueNeedsNoCommaBeforeIt) {
  struct Case {
    const char* line;
    int found;
    float value;
  } cases[] = {
      {"30;8", 1, 8.0f},
      {"30, 8; 5", 0, -1.0f},
      {"30;-.5", 1, -0.5f},
      {"30; 8", 0, -1.0f},  // the number must follow the ';' directly
      {"30", 0, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int32_t position = 0;
    float value = -1.0f;
    EXPECT_EQ(scan_number_after_semicolon(&position, c.line, &value), c.found);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(position, c.found ? 3 : 0);
  }
}

TEST_F(ToolShapeTest, NamesNeedBothQuotes) {
  const ToolShape& named = read_shape("BALL 10, 30 \"Ball 10\" LENGTH 80");
  EXPECT_EQ(named.named, 1);
  EXPECT_EQ(named.name, "Ball 10");
  EXPECT_FLOAT_EQ(g_tool_table.lengths[1].length, 80.0f);

  g_tool_table.shapes[1] = ToolShape{};
  const ToolShape& empty = read_shape("BALL 10, 30 \"\"");
  EXPECT_EQ(empty.named, 1);
  EXPECT_EQ(empty.name, "");

  // Without the closing quote there is no name, and the keywords behind it
  // are still read.
  g_tool_table.shapes[1] = ToolShape{};
  g_tool_table.lengths[1] = ToolLengthRecord{};
  const ToolShape& unclosed = read_shape("BALL 10, 30 \"Ball LENGTH 70");
  EXPECT_EQ(unclosed.named, 0);
  EXPECT_EQ(unclosed.name, "");
  EXPECT_FLOAT_EQ(g_tool_table.lengths[1].length, 70.0f);
}

TEST_F(ToolShapeTest, OneShapePerLine) {
  const ToolShape& s = read_shape("BALL 10, 30 FLAT 8, 20");
  EXPECT_EQ(s.code, kShapeBall);
  EXPECT_FLOAT_EQ(s.diameter, 10.0f);
}

TEST_F(ToolShapeTest, RadiusMillDepthFormula) {
  EXPECT_DOUBLE_EQ(ball_tool_depth_formula(10.0, 3.0, 4.0), -1.0);
  EXPECT_DOUBLE_EQ(ball_tool_depth_formula(10.0, 3.0, 1.0), 2.0 - std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(ball_tool_depth_formula(10.0, 3.0, 10.0), -1.0);
}

}  // namespace
