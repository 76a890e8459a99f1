// Tests of a placement cut: exact single plunges of a flat, a ball and a
// drill at three pitches against the analytic solids, moves as unions of
// placements with their volume converging to the swept solid, the snapped
// axis, the guards, the index ranges and the shared records under threads.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "simulation/tool_placement_cut.h"
#include "tool_placement_cut_fixture.h"

namespace {

using namespace cutting_kernel_fixture;

constexpr double kPi = 3.14159265358979323846;
constexpr double kExact = 1e-9;

// The removed intervals of a vertical tool at tip (cx, cy, tz) whose solid is
// given by the lowest height above the tip that it occupies at radius rho
// (negative: nothing at that radius, on an axis-parallel dexel) and by its
// half chord at height t for a dexel crossing the axis at distance d
// (negative: nothing). Axis-parallel dexels are cut from that height up.
struct RevolvedSolid {
  double cx, cy, tz;
  std::function<double(double rho)> lowest;
  std::function<double(double t, double d)> half_chord;

  std::vector<Span> removed(int family, const double* p) const {
    if (family == 2) {
      double rho = std::hypot(p[0] - cx, p[1] - cy);
      double h = lowest(rho);
      if (h < 0) return {};
      return {{tz + h, 1e300}};
    }
    double t = p[2] - tz;
    double d = family == 0 ? p[1] - cy : p[0] - cx;
    double w = half_chord(t, d);
    if (!(w > 0)) return {};
    double centre = family == 0 ? cx : cy;
    return {{centre - w, centre + w}};
  }
};

RevolvedSolid flat_solid(double cx, double cy, double tz, double r) {
  return {cx, cy, tz, [r](double rho) { return rho < r ? 0.0 : -1.0; },
          [r](double t, double d) { return t >= 0 && d * d < r * r ? std::sqrt(r * r - d * d) : -1.0; }};
}

RevolvedSolid ball_solid(double cx, double cy, double tz, double r) {
  return {cx, cy, tz, [r](double rho) { return rho < r ? r - std::sqrt(r * r - rho * rho) : -1.0; },
          [r](double t, double d) {
            if (t >= r) return d * d < r * r ? std::sqrt(r * r - d * d) : -1.0;
            double q = r * r - d * d - (t - r) * (t - r);
            return q > 0 ? std::sqrt(q) : -1.0;
          }};
}

// A 45 degree drill point: radius t at height t, up to the radius r.
RevolvedSolid drill_solid(double cx, double cy, double tz, double r) {
  return {cx, cy, tz, [r](double rho) { return rho < r ? rho : -1.0; },
          [r](double t, double d) {
            if (t < 0) return -1.0;
            double radius = t <= r ? t : r;
            double q = radius * radius - d * d;
            return q > 0 ? std::sqrt(q) : -1.0;
          }};
}

struct PlungeCase {
  const char* tool;
  RevolvedSolid (*solid)(double, double, double, double);
};

TEST_F(CuttingKernelTest, SinglePlungesLeaveTheAnalyticSurfaceAtEveryPitch) {
  const PlungeCase cases[] = {
      {"FLAT 10, 30 LENGTH 50", flat_solid},
      {"BALL 10, 30 LENGTH 50", ball_solid},
      {"CUTTER 10, 0, 0, 0, 45, 0, 30 LENGTH 50", drill_solid},
  };
  for (const PlungeCase& c : cases) {
    for (double pitch : {1.0, 0.5, 0.25}) {
      SCOPED_TRACE(std::string(c.tool) + " at pitch " + std::to_string(pitch));
      define_tool(c.tool, pitch);
      // The tool's edge passes exactly through grid points ((8, 9) is 5 from
      // the axis) and X and Y dexels lie on the tip plane z = 7.
      make_box(-3, -3, 0, 13, 13, 10, pitch);
      place(5, 5, 7);
      RevolvedSolid solid = c.solid(5, 5, 7, 5);
      EXPECT_EQ(compare_all_dexels([&](int f, const double* p) { return solid.removed(f, p); }, kExact), 0);
      EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
      EXPECT_GT(g_step_removed_volume, 0.0);
    }
  }
}

TEST_F(CuttingKernelTest, BoundaryRulesAtTheRadiusAndOnTheTipPlane) {
  define_tool("FLAT 10, 30 LENGTH 50");
  make_box(-3, -3, 0, 13, 13, 10, 1.0);
  place(5, 5, 7);
  // The Z dexel at (8, 9) lies exactly on the tool radius: untouched.
  EXPECT_EQ(dexel_values(2, 11, 12), (std::vector<double>{0, 10}));
  // The Z dexel at (8, 8) is inside: cut from the tip plane up.
  EXPECT_EQ(dexel_values(2, 11, 11), (std::vector<double>{0, 7}));
  // The X dexel at y = 5 on the tip plane z = 7 is cut across the diameter.
  EXPECT_EQ(dexel_values(0, 8, 7), (std::vector<double>{-3, 0, 10, 13}));
  // One grid line below the tip plane nothing is cut.
  EXPECT_EQ(dexel_values(0, 8, 6), (std::vector<double>{-3, 13}));
}

// Expected removal of a move: the union of the solids placed at every grid
// line from x0 to x1 at y = cy.
std::vector<Span> union_of_placements(const std::vector<RevolvedSolid>& placed, int family, const double* p) {
  std::vector<Span> spans;
  for (const RevolvedSolid& s : placed)
    for (const Span& r : s.removed(family, p)) spans.push_back(r);
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && s.lo <= merged.back().hi) {
      merged.back().hi = std::max(merged.back().hi, s.hi);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

struct MoveCase {
  const char* tool;
  RevolvedSolid (*solid)(double, double, double, double);
  double analytic_volume;
};

TEST_F(CuttingKernelTest, MovesAreUnionsOfPlacementsAndTheirVolumeConverges) {
  // Slot of a flat D10 from x = 3 to 7 (length 4), 3 deep: a stadium prism.
  const double slot = 3.0 * (4.0 * 10.0 + kPi * 25.0);
  // The step volumes are the largest of the three families' per step.
  // Groove of a ball R5 whose bottom is 3 deep: a circle segment of height 3
  // swept 4, plus the two half caps (one whole cap) of height 3.
  const double segment = 25.0 * std::acos(2.0 / 5.0) - 2.0 * std::sqrt(21.0);
  const double groove = 4.0 * segment + kPi * 9.0 * (15.0 - 3.0) / 3.0;
  const MoveCase cases[] = {
      {"FLAT 10, 30 LENGTH 50", flat_solid, slot},
      {"BALL 10, 30 LENGTH 50", ball_solid, groove},
  };
  for (const MoveCase& c : cases) {
    double previous_error = 1e300, previous_z_error = 1e300;
    for (double pitch : {1.0, 0.5, 0.25}) {
      SCOPED_TRACE(std::string(c.tool) + " at pitch " + std::to_string(pitch));
      define_tool(c.tool, pitch);
      make_box(-3, -3, 0, 13, 13, 10, pitch);
      std::vector<RevolvedSolid> placed;
      double volume = 0.0, z_volume = 0.0;
      int steps = static_cast<int>(std::lround(4.0 / pitch));
      for (int k = 0; k <= steps; k++) {
        double x = 3.0 + k * pitch;
        g_step_removed_volume = 0.0;
        place(x, 5, 7);
        volume += g_step_removed_volume;
        z_volume += g_dexel_direction_contexts[kContextZ].removed_volume;
        placed.push_back(c.solid(x, 5, 7, 5));
      }
      EXPECT_EQ(compare_all_dexels([&](int f, const double* p) { return union_of_placements(placed, f, p); }, kExact),
                0);
      double error = std::fabs(volume - c.analytic_volume) / c.analytic_volume;
      EXPECT_LT(error, previous_error);
      previous_error = error;
      // The Z dexels alone converge as well, from below for the flat (the
      // dexels on its edge are not cut) where the X and Y dexels on the tip
      // plane overshoot by half a cell.
      double z_error = std::fabs(z_volume - c.analytic_volume) / c.analytic_volume;
      EXPECT_LT(z_error, previous_z_error);
      previous_z_error = z_error;
    }
    // The step volume is the largest family's, converging at first order.
    EXPECT_LT(previous_error, 0.05);
  }
}

TEST(SnapAxisComponents, SnapsNearZeroComponentsAndRescales) {
  struct Case {
    double in[3];
    double out[3];
  };
  const double n = std::hypot(0.6, 0.8);
  const Case cases[] = {
      {{0.0001, 0, 0.99999999}, {0, 0, 1}},
      {{0.0001, 0.6, 0.8}, {0, 0.6 / n, 0.8 / n}},
      {{0.3, 0.4, 0.866}, {0.3, 0.4, 0.866}},        // nothing snapped: left unnormalised
      {{-0.0002, 0.0001, -0.5}, {0, 0, -1}},
      {{0.0001, 0.0001, 0.0001}, {0, 0, -1}},        // all snapped: the last becomes -1
      {{0.8, -0.0001, 0.6}, {0.8, 0, 0.6}},
  };
  for (const Case& c : cases) {
    double v[3] = {c.in[0], c.in[1], c.in[2]};
    snap_axis_components(v);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v[k], c.out[k], 1e-15) << k;
  }
}

TEST_F(CuttingKernelTest, GuardsLeaveTheWorkAndFlagsAlone) {
  define_tool("FLAT 10, 30 LENGTH 50");
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  struct Guard {
    const char* name;
    std::function<void()> set;
    std::function<void()> clear;
  };
  const Guard guards[] = {
      {"cutting off", [] { g_nc_modal_state.cutting_state = 0; }, [] { g_nc_modal_state.cutting_state = 1; }},
      {"no work", [] { g_work_exists_flag.store(0); }, [] { g_work_exists_flag.store(1); }},
      {"disabled", [] { g_work_enable_state.store(kWorkDisabled); }, [] { g_work_enable_state.store(kWorkEnabled); }},
      {"delete requested", [] { g_work_enable_state.store(kWorkDeleteRequested); },
       [] { g_work_enable_state.store(kWorkEnabled); }},
      {"no tool", [] { g_current_tool.shape.defined = 0; }, [] { g_current_tool.shape.defined = 1; }},
  };
  for (const Guard& g : guards) {
    SCOPED_TRACE(g.name);
    g.set();
    g_step_removed_volume = 0.0;
    place(5, 5, 5);
    g.clear();
    EXPECT_EQ(dexel_values(2, 5, 5), (std::vector<double>{0, 10}));
    EXPECT_EQ(g_alarm_flags.material_removed.load(), 0);
    EXPECT_EQ(g_step_removed_volume, 0.0);
  }
  place(5, 5, 5);
  EXPECT_EQ(dexel_values(2, 5, 5), (std::vector<double>{0, 5}));
}

TEST_F(CuttingKernelTest, PlacementsOffTheGridSkipTheCuttingPartAndKeepTheVolume) {
  define_tool("FLAT 10, 30 LENGTH 50");
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  g_step_removed_volume = 12.5;
  place(40, 5, 5);    // wholly beside the work
  place(5, 5, 1e30);  // far above: indices far beyond any grid line
  place(-1e300, 5, 5);
  EXPECT_EQ(g_step_removed_volume, 12.5);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 0);
  // The index ranges keep the unclamped values, saturated.
  EXPECT_LT(g_tool_placement_landmarks.index_range[0], -1000000);
  // A tool just touching the work's side from outside cuts it (X line 0 is at
  // distance 4 from the axis).
  place(-4, 5, 5);
  EXPECT_EQ(dexel_values(2, 0, 5), (std::vector<double>{0, 5}));
}

TEST_F(CuttingKernelTest, ARotatedWorkIsCutInItsOwnFrame) {
  define_tool("FLAT 2, 30 LENGTH 50");
  const double box[6] = {0, 0, 0, 10, 10, 10};
  // The work turned 90 degrees about Z and moved by (100, 0, 0): its point
  // (x, y) lies at (100 - y, x) in the machine.
  Transform3x4 placement{};
  placement.m[1] = 1;    // the work's X runs along the machine's Y
  placement.m[3] = -1;   // its Y along the machine's -X
  placement.m[8] = 1;
  placement.m[9] = 100;
  ASSERT_EQ(create_box_work(work_.get(), box, placement, 1.0), 1);
  ASSERT_EQ(prepare_dexel_direction_contexts(work_.get()), 1);
  place(100 - 7, 3, 4);  // the work's point (3, 7)
  EXPECT_EQ(dexel_values(2, 3, 7), (std::vector<double>{0, 4}));
  EXPECT_EQ(dexel_values(2, 7, 3), (std::vector<double>{0, 10}));
}

TEST_F(CuttingKernelTest, StaleContextsAreRefilledBeforeACut) {
  define_tool("FLAT 2, 30 LENGTH 50");
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  // Another work replaces the first without the contexts being prepared.
  free_work_model(work_.get());
  *work_ = WorkModel{};
  const double box[6] = {0, 0, 0, 20, 20, 5};
  ASSERT_EQ(create_box_work_identity(work_.get(), box, 0.5), 1);
  place(15, 15, 2);
  EXPECT_EQ(dexel_values(2, 30, 30), (std::vector<double>{0, 2}));
}

TEST_F(CuttingKernelTest, PlacementsFromTwoThreadsNeverOverlap) {
  define_tool("BALL 4, 30 LENGTH 50");
  make_box(0, 0, 0, 40, 40, 10, 0.5);
  // Each thread cuts its own half; with the shared records unguarded the
  // landmarks of one would leak into the other's sweeps.
  auto groove = [this](double y) {
    for (int k = 0; k <= 60; k++) place(5 + 0.5 * k, y, 8);
  };
  std::thread first(groove, 10.0);
  std::thread second(groove, 30.0);
  first.join();
  second.join();
  for (double y : {10.0, 30.0}) {
    for (int k = 10; k <= 70; k += 5) {
      std::vector<double> v = dexel_values(2, k, static_cast<int32_t>(y * 2));
      ASSERT_EQ(v.size(), 2u);
      EXPECT_NEAR(v[1], 8.0, 1e-12) << "x " << k * 0.5 << " y " << y;
    }
  }
}

}  // namespace
