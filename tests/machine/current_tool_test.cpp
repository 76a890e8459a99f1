// Tests of the current tool selection: the copies, the derived geometry of
// the built-in shapes, the neck and length kinds, the holder steps, the arbor
// clearance, the oval contact and the undefined pot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/scene_dirty_flags.h"
#include "machine/current_tool.h"
#include "machine/positions.h"
#include "tool_test_support.h"

namespace {

constexpr double kDeg = 0.0174532925199433;

class CurrentToolTest : public ToolTest {
 protected:
  // Defines pot `pot` from a pot line's content, as a MAGAZINE line would.
  void define_pot(int32_t pot, const std::string& content) {
    g_tool_table.shapes[pot].defined = 1;
    std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, pot, nullptr), 1);
  }
  const CurrentToolGeometry& select(int32_t pot, double pitch = 1.0) {
    EXPECT_EQ(select_tool_geometry(pot, pitch), 1);
    return g_current_tool_geometry;
  }
};

TEST_F(CurrentToolTest, BullBallAndFlatCorners) {
  define_pot(1, "BULL 10, 2, 30 LENGTH 50");
  const CurrentToolGeometry& bull = select(1);
  EXPECT_DOUBLE_EQ(bull.flat_edge_radius, 3.0);
  EXPECT_DOUBLE_EQ(bull.corner_centre_radius, 3.0);
  EXPECT_DOUBLE_EQ(bull.f_centre_height, 2.0);
  EXPECT_DOUBLE_EQ(bull.cutting_top_radius, 5.0);
  EXPECT_DOUBLE_EQ(bull.corner_side_radius, 5.0);
  EXPECT_DOUBLE_EQ(bull.corner_radius_square, 4.0);
  EXPECT_DOUBLE_EQ(bull.side_top_height, 2.0);
  EXPECT_EQ(bull.ball_like, 0);

  define_pot(2, "BALL 10, 30 LENGTH 50");
  const CurrentToolGeometry& ball = select(2);
  EXPECT_DOUBLE_EQ(ball.flat_edge_radius, 0.0);
  EXPECT_DOUBLE_EQ(ball.corner_centre_radius, 0.0);
  EXPECT_DOUBLE_EQ(ball.f_centre_height, 5.0);
  EXPECT_EQ(ball.ball_like, 1);

  define_pot(3, "FLAT 10, 30 LENGTH 50");
  const CurrentToolGeometry& flat = select(3);
  EXPECT_DOUBLE_EQ(flat.flat_edge_radius, 5.0);
  EXPECT_DOUBLE_EQ(flat.f_centre_height, 0.0);
  EXPECT_EQ(flat.flat_like, 1);

  // A negative corner radius (code 0) keeps F as its centre height.
  define_pot(4, "BULL 10, -2, 30 LENGTH 50");
  const CurrentToolGeometry& concave = select(4);
  EXPECT_DOUBLE_EQ(concave.corner_radius, 2.0);
  EXPECT_DOUBLE_EQ(concave.flat_edge_radius, 3.0);
  EXPECT_DOUBLE_EQ(concave.f_centre_height, 2.0);
}

TEST_F(CurrentToolTest, TaperBallSideAndTop) {
  define_pot(1, "TAPERBALL 2, 10, 40 LENGTH 80");
  const CurrentToolGeometry& g = select(1);
  const double r = g_current_tool.shape.diameter / 2.0;
  EXPECT_NEAR(g.corner_side_radius, std::sin(10 * kDeg) * 2.0 / std::tan(50 * kDeg) + r, 1e-12);
  EXPECT_NEAR(g.cutting_top_radius, 40.0 * std::tan(10 * kDeg) + r, 1e-12);
  EXPECT_NEAR(g.side_cotangent, 1.0 / std::tan(10 * kDeg), 1e-12);
  EXPECT_NEAR(g.side_apex_height, -r / std::tan(10 * kDeg), 1e-12);
  // The corner meets the side at the ball's tangent point: radius R cos 10.
  EXPECT_NEAR(g.corner_side_radius, 2.0 * std::cos(10 * kDeg), 1e-6);
  EXPECT_DOUBLE_EQ(g.f_centre_height, 2.0);
  EXPECT_NEAR(g.side_top_height, 40.0, 1e-9);  // the side reaches the tool's length
}

TEST_F(CurrentToolTest, PointedBottomAndTSlotAndVertical) {
  // CUTTER with a 45 degree bottom and a flat of diameter 4 at the tip.
  define_pot(1, "CUTTER 20, 0, 0, 0, 45;4, 0, 30 LENGTH 50");
  const CurrentToolGeometry& pointed = select(1);
  EXPECT_DOUBLE_EQ(pointed.bottom_slope, 1.0);
  EXPECT_DOUBLE_EQ(pointed.bottom_centre_radius, 2.0);
  EXPECT_DOUBLE_EQ(pointed.bottom_centre_height, -2.0);
  EXPECT_DOUBLE_EQ(pointed.flat_edge_radius, 10.0);  // no corner: r - cos(45) x 0 / tan(67.5)
  EXPECT_DOUBLE_EQ(pointed.bottom_line_height, 8.0);

  define_pot(2, "T-THROW 20, 2, 3, 3, 8 LENGTH 50");
  const CurrentToolGeometry& tslot = select(2);
  EXPECT_DOUBLE_EQ(tslot.t_slot_edge_radius, 0.0);  // thickness 6 = R + R2 and R = R2
  EXPECT_DOUBLE_EQ(tslot.upper_radius, 4.0);
  EXPECT_DOUBLE_EQ(tslot.neck_radius, 4.0);
  define_pot(3, "T-THROW 20, 8, 3, 2, 8 LENGTH 50");
  EXPECT_DOUBLE_EQ(select(3).t_slot_edge_radius, 8.0);  // r - R2

  define_pot(4, "VERTICAL 20, 3, 15 LENGTH 50");
  EXPECT_DOUBLE_EQ(select(4).inner_radius_square, 49.0);
}

TEST_F(CurrentToolTest, ToolWithoutLengthGetsThreeDiameters) {
  define_pot(1, "FLAT 10, 30");
  const CurrentToolGeometry& g = select(1);
  EXPECT_FLOAT_EQ(g_current_tool.length.length, 30.0f);
  EXPECT_DOUBLE_EQ(g.under_neck_length, 30.0);
  EXPECT_DOUBLE_EQ(g.gauge_length, 0.0);
  EXPECT_FLOAT_EQ(g_tool_table.lengths[1].length, 0.0f);  // the pot keeps its record
}

TEST_F(CurrentToolTest, NeckKindsRaiseTheCurrentLengthOnly) {
  // Records set directly: the pot's length 25 stays below a + b = 50.
  ToolTable& t = g_tool_table;
  define_pot(1, "BALL 10, 25");
  t.lengths[1].kind = kLengthNeckCut;
  t.lengths[1].length = 100, t.lengths[1].a = 30, t.lengths[1].b = 20, t.lengths[1].shank_diameter = 12;
  const CurrentToolGeometry& g = select(1);
  EXPECT_FLOAT_EQ(g_current_tool.shape.length, 50.0f);
  EXPECT_FLOAT_EQ(t.shapes[1].length, 25.0f);
  EXPECT_DOUBLE_EQ(g.under_neck_length, 30.0);
  EXPECT_DOUBLE_EQ(g.taper_length, 20.0);
  EXPECT_DOUBLE_EQ(g.taper_slope, 20.0);  // b / (sr - u) = 20 / (6 - 5)
  EXPECT_DOUBLE_EQ(g.upper_radius, 6.0);
  EXPECT_DOUBLE_EQ(g.upper_radius_copy, 5.0);
}

TEST_F(CurrentToolTest, TaperNeckGeometry) {
  define_pot(1, "FLAT 10, 30 LENGTH3 100, 20, 5, 10, 45, 16");
  const CurrentToolGeometry& g = select(1);
  const double cot10 = 1.0 / std::tan(10 * kDeg);
  EXPECT_NEAR(g.first_taper_cotangent, cot10, 1e-12);
  EXPECT_NEAR(g.first_taper_end_radius, 5.0 + 5.0 / cot10, 1e-12);
  EXPECT_NEAR(g.taper_slope, 1.0, 1e-12);
  EXPECT_NEAR(g.taper_length, (8.0 - (5.0 + 5.0 / cot10)) * 1.0 + 5.0, 1e-9);
  EXPECT_DOUBLE_EQ(g.upper_radius, 8.0);

  // A second taper angle of 0 (or none) has no cone: no division by zero, the
  // shank starts with a shoulder at the top of the first taper.
  define_pot(2, "FLAT 10, 30 LENGTH3 100, 20, 5, 10, 0, 16");
  const CurrentToolGeometry& flat_top = select(2);
  EXPECT_DOUBLE_EQ(flat_top.taper_slope, 0.0);
  EXPECT_DOUBLE_EQ(flat_top.taper_length, 5.0);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.top_height, 100.0);
  define_pot(3, "FLAT 10, 30 LENGTH3A 100, 20, 5, 10, 0, 16");
  const CurrentToolGeometry& cutting = select(3);
  EXPECT_DOUBLE_EQ(cutting.taper_slope, 0.0);
  EXPECT_FLOAT_EQ(g_current_tool.shape.length, 30.0f);  // a + taper length = 25 is not larger
  EXPECT_TRUE(std::isfinite(g_tool_solid_mesh.gauge_length));

  // A first taper angle of 0 takes the largest cotangent: no first taper.
  define_pot(4, "FLAT 10, 30 LENGTH3 100, 20, 5, 0, 45, 16");
  EXPECT_DOUBLE_EQ(select(4).first_taper_end_radius, 5.0);
}

TEST_F(CurrentToolTest, NeckRadiusByNeckValueOrHeightCheckType) {
  define_pot(1, "FLAT 10, 30 LENGTH2 100, 20;6, 5, 12");
  const CurrentToolGeometry& valued = select(1);
  EXPECT_DOUBLE_EQ(valued.neck_radius, 3.0);
  EXPECT_EQ(valued.neck_flag, 1);

  define_pot(2, "FLAT 10, 30 LENGTH2 100, 20, 5, 12");
  struct Case {
    int32_t type;
    double neck;
    int32_t flag;
  } cases[] = {{kHeightCheckTypeA, 5.0, 0}, {kHeightCheckTypeB, 4.9, 1}, {kHeightCheckTypeC, 0.0, 0}};
  for (const Case& c : cases) {
    g_define_settings.height_check_type = c.type;
    const CurrentToolGeometry& g = select(2);
    EXPECT_DOUBLE_EQ(g.neck_radius, c.neck) << c.type;
    EXPECT_EQ(g.neck_flag, c.flag) << c.type;
  }
}

TEST_F(CurrentToolTest, HolderStepsAndArborClearance) {
  define_pot(1, "FLAT 10, 30 LENGTH 50 ARBOR 40, 30, 30, 20");
  const CurrentToolGeometry& plain = select(1, 0.0);
  EXPECT_DOUBLE_EQ(plain.step_radii[0], 20.0);
  EXPECT_DOUBLE_EQ(plain.step_radii[1], 20.0);  // never smaller than the step below
  EXPECT_DOUBLE_EQ(plain.step_top_heights[0], 80.0);
  EXPECT_DOUBLE_EQ(plain.step_top_heights[1], 100.0);

  define_pot(2, "FLAT 10, 30 LENGTH 50 ARBOR3 32, 10, 1, 40, 20, 0, 50");
  const CurrentToolGeometry& flagged = select(2, 0.0);
  EXPECT_DOUBLE_EQ(flagged.step_radii[0], 16.0);
  EXPECT_DOUBLE_EQ(flagged.step_radii[1], 20.0);
  EXPECT_DOUBLE_EQ(flagged.step_radii[2], 25.0);
  EXPECT_DOUBLE_EQ(flagged.step_top_heights[1], 80.0);

  // Pitch 0 applies no clearance; a fixed clearance of 0.5 makes 40 into 41.
  g_define_settings.arbor_clearance_mode = kClearanceValue;
  g_define_settings.arbor_clearance_value = 0.5;
  select(1, 0.0);
  EXPECT_FLOAT_EQ(g_current_tool.arbor.diameter[0], 40.0f);
  select(1, 1.0);
  EXPECT_FLOAT_EQ(g_current_tool.arbor.diameter[0], 41.0f);
  EXPECT_FLOAT_EQ(g_current_tool.arbor.diameter[1], 31.0f);
  EXPECT_FLOAT_EQ(g_tool_table.arbors[1].diameter[0], 40.0f);
  select(2, 1.0);
  EXPECT_FLOAT_EQ(g_current_tool.arbor.diameter[2], 51.0f);  // ARBOR3 widens 0 to count

  // YES widens by the pitch: 2 sqrt((p/2)^2 + (D/2 + p)^2).
  g_define_settings.arbor_clearance_mode = kClearanceYes;
  select(1, 1.0);
  EXPECT_FLOAT_EQ(g_current_tool.arbor.diameter[0], static_cast<float>(2.0 * std::sqrt(0.25 + 21.0 * 21.0)));

  // The shank of LENGTH2 tools is widened too, not that of LENGTH2A tools.
  g_define_settings.arbor_clearance_mode = kClearanceValue;
  define_pot(3, "FLAT 10, 30 LENGTH2 100, 20, 5, 12");
  select(3, 1.0);
  EXPECT_FLOAT_EQ(g_current_tool.length.shank_diameter, 13.0f);
  define_pot(4, "FLAT 10, 30 LENGTH2A 100, 20, 5, 12");
  select(4, 1.0);
  EXPECT_FLOAT_EQ(g_current_tool.length.shank_diameter, 12.0f);
}

// The contact quartic of solve_oval_tool_contact, for an independent search.
double oval_quartic(double x, double E, double F, double cr, double D) {
  const double e = D / 2.0 - cr, q = E * E - F * F, e4 = E * E * E * E;
  return x * x * x * x - 2 * e * x * x * x + (e * e - e4 / q + F * F * cr * cr / q) * x * x + 2 * e4 * e / q * x -
         e4 * e * e / q;
}

TEST_F(CurrentToolTest, OvalContact) {
  // E = F: -0.99 x^2 + 8 x - 16 = 0 has the roots 40/11 and 40/9; only 40/9
  // lies in (4, 5).
  EXPECT_NEAR(solve_oval_tool_contact(10, 10, 1, 10), 40.0 / 9.0, 1e-12);
  // With D 30 the roots 12.73 and 15.56 miss (14, 15).
  EXPECT_EQ(solve_oval_tool_contact(10, 10, 1, 30), 0.0);
  EXPECT_EQ(solve_oval_tool_contact(0, 0, 1, 10), 0.0);
  EXPECT_EQ(solve_oval_tool_contact(3, -3, 1, 10), 0.0);

  // E != F: the root in (e, h) found by bisection of the quartic.
  const double E = 12, F = 4, cr = 2, D = 20;
  double lo = 8.0 + 1e-9, hi = 10.0 - 1e-9;
  ASSERT_LT(oval_quartic(lo, E, F, cr, D) * oval_quartic(hi, E, F, cr, D), 0.0);
  for (int i = 0; i < 200; i++) {
    double mid = (lo + hi) / 2;
    if (oval_quartic(lo, E, F, cr, D) * oval_quartic(mid, E, F, cr, D) <= 0) hi = mid; else lo = mid;
  }
  EXPECT_NEAR(solve_oval_tool_contact(E, F, cr, D), lo, 1e-9);
}

TEST_F(CurrentToolTest, OvalToolGeometry) {
  define_pot(1, "OVALR 20, 4, 12, 2, 15 LENGTH 50");
  const CurrentToolGeometry& g = select(1);
  const double c = solve_oval_tool_contact(12, 4, 2, 20);
  EXPECT_DOUBLE_EQ(g.flat_edge_radius, c);
  EXPECT_DOUBLE_EQ(g.bottom_slope, -1.0);
  EXPECT_DOUBLE_EQ(g.corner_centre_radius, 8.0);
  const double k = std::sqrt(1.0 - c * c / 144.0), m = std::sqrt(4.0 - (c - 8.0) * (c - 8.0));
  EXPECT_NEAR(g.oval_contact_height, 4.0 - 4.0 * k, 1e-12);
  EXPECT_NEAR(g.f_centre_height, 4.0 - (4.0 * k - m), 1e-12);
  EXPECT_DOUBLE_EQ(g.cutting_top_radius, 10.0);
  EXPECT_DOUBLE_EQ(g.oval_half_width_square, 144.0);

  // E within r: the contact height is F; without a corner the oval runs to r.
  define_pot(2, "OVAL 20, 4, 8, 15 LENGTH 50");
  const CurrentToolGeometry& narrow = select(2);
  EXPECT_DOUBLE_EQ(narrow.oval_contact_height, 4.0);
  EXPECT_DOUBLE_EQ(narrow.f_centre_height, 4.0);
  EXPECT_DOUBLE_EQ(narrow.flat_edge_radius, 10.0);
}

TEST_F(CurrentToolTest, CopiesShiftPenAndFlags) {
  define_pot(3, "BALL 10, 30 LENGTH 50 PEN 3 SHIFT 1.25");
  g_temporary_tool_flag.store(1);
  take_scene_display_list_mark(kToolDisplayList);
  select(3);
  EXPECT_FLOAT_EQ(g_current_tool.shift, 1.25f);
  EXPECT_EQ(g_current_tool.pen, 3);
  EXPECT_EQ(g_current_tool.attribute, 48);
  EXPECT_EQ(g_temporary_tool_flag.load(), 0);
  EXPECT_EQ(take_scene_display_list_mark(kToolDisplayList), 1);

  // Pot 0: the shift marker counts as 0, a negative pen keeps the pen, and
  // the temporary-tool flag stays.
  ToolTable& t = g_tool_table;
  t.shapes[0] = t.shapes[3];
  t.lengths[0] = t.lengths[3];
  t.shifts[0] = kTemporaryToolShiftMarker;
  t.pens[0] = -1;
  g_temporary_tool_flag.store(1);
  select(0);
  EXPECT_FLOAT_EQ(g_current_tool.shift, 0.0f);
  EXPECT_EQ(g_current_tool.pen, 3);
  EXPECT_EQ(g_temporary_tool_flag.load(), 1);
}

TEST_F(CurrentToolTest, UndefinedPotKeepsThePreviousToolButNotItsLength) {
  define_pot(1, "BALL 10, 30 LENGTH 50");
  select(1);
  g_machine_definition.tool_holder_offset = 150.0;
  g_controller_settings.auto_length_offset = 1;
  g_nc_modal_state.length = 42.0;
  g_temporary_tool_flag.store(1);
  take_scene_display_list_mark(kToolDisplayList);
  EXPECT_EQ(select_tool_geometry(2, 1.0), 0);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.gauge_length, 150.0);
  EXPECT_DOUBLE_EQ(g_tool_solid_mesh.top_height, 0.0);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length, 0.0);
  EXPECT_EQ(g_temporary_tool_flag.load(), 0);
  EXPECT_EQ(take_scene_display_list_mark(kToolDisplayList), 1);
  EXPECT_DOUBLE_EQ(g_current_tool_geometry.f_centre_height, 5.0);  // the ball's, left in place
  EXPECT_EQ(g_current_tool.shape.defined, 0);

  EXPECT_EQ(select_tool_geometry(kTestMaxMagazine + 1, 1.0), -1);
  EXPECT_EQ(select_tool_geometry(-1, 1.0), -1);
  EXPECT_EQ(g_current_tool.shape.defined, 0);
}

TEST_F(CurrentToolTest, AutomaticLengthOffsetFollowsTheSelection) {
  define_pot(4, "BALL 10, 30 LENGTH 120");
  g_tool_table.current_pot.store(4);
  g_define_settings.tool_base_point = kToolBasePointLengthTop;
  g_controller_settings.auto_length_offset = 1;
  select(4);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length, 120.0);
  EXPECT_EQ(g_nc_modal_state.h_number, 4);
  EXPECT_FLOAT_EQ(g_tool_offset_memory.h[4], 120.0f);

  // On a lathe with automatic tool offset and a B rotary 1 at 90 degrees the
  // length lies along X.
  g_controller_settings.auto_length_offset = 0;
  g_controller_settings.automatic_tool_offset = 1;
  g_controller_settings.lathe_machine = 1;
  g_controller_settings.rotary_letters[0] = 'B';
  g_machine_position.axes[3].store(90.0);
  select(4);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length_offset_vector[0], 120.0);
  EXPECT_DOUBLE_EQ(g_nc_modal_state.length_offset_vector[2], 0.0);
  g_machine_position.axes[3].store(0.0);
}

}  // namespace
