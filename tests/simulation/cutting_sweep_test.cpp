// Tests of the cutting-part sweep: every cutter shape against its solid on
// the dexels parallel to the axis (on and just beside its edges), tilted ball
// and bull tools against an independent point-inside test, the combination
// of crossings, the paint rule, the vertical tool's centre, the radius
// mill's centre search and the dexel copies beyond the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "simulation/cutting_sweep.h"
#include "tool_placement_cut_fixture.h"

namespace {

using namespace cutting_kernel_fixture;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDeg = 0.0174532925199433;

// Lowest and highest height above the tip that a shape removes on a dexel
// parallel to its axis at distance rho (lowest below 0: nothing).
struct AxialProfile {
  std::function<double(double)> lowest;
  std::function<double(double)> highest;
};

double open_top(double) { return kInf; }

double circle_low(double centre_height, double ring, double tube, double rho) {
  return centre_height - std::sqrt(tube * tube - (rho - ring) * (rho - ring));
}

struct ShapeCase {
  const char* name;
  std::string tool;
  AxialProfile profile;
};

std::vector<ShapeCase> shape_cases(const std::string& dxf_path) {
  // Taper ball R 2, side 10 degrees: a sphere about height 2 meets the side
  // cone at radius R cos 10; the cone's radius at the tip plane is the
  // table's D / 2, stored as a float (R (sin a tan a - tan a + cos a) worked
  // in doubles differs from it by 1e-7).
  const double a = 10 * kDeg, R = 2.0;
  const double r0 = static_cast<float>(2.0 * R * (std::sin(a) * std::tan(a) - std::tan(a) + std::cos(a))) / 2.0;
  const double top = r0 + 40.0 * std::tan(a);
  // Radius mill D 10, R 2, F 1: the centre radius E = 5 - 2 - sqrt(4 - 1).
  const double E = 3.0 - std::sqrt(3.0);
  auto bull = AxialProfile{[](double rho) { return rho >= 5 ? -1.0 : rho <= 3 ? 0.0 : circle_low(2, 3, 2, rho); },
                           open_top};
  return {
      {"ball", "BALL 10, 30 LENGTH 50",
       {[](double rho) { return rho < 5 ? 5 - std::sqrt(25 - rho * rho) : -1.0; }, open_top}},
      {"flat", "FLAT 10, 30 LENGTH 50", {[](double rho) { return rho < 5 ? 0.0 : -1.0; }, open_top}},
      {"bull", "BULL 10, 2, 30 LENGTH 50", bull},
      {"taper ball", "TAPERBALL 2, 10, 40 LENGTH 80",
       {[=](double rho) {
          if (rho < R * std::cos(a)) return R - std::sqrt(R * R - rho * rho);
          return rho < top ? (rho - r0) / std::tan(a) : -1.0;
        },
        open_top}},
      {"vertical", "VERTICAL 20, 3, 15 LENGTH 50", {[](double rho) { return rho < 10 ? 0.0 : -1.0; }, open_top}},
      {"oval", "OVAL 20, 4, 12, 15 LENGTH 50",
       {[](double rho) { return rho < 10 ? 4 - 4 * std::sqrt(1 - rho * rho / 144) : -1.0; }, open_top}},
      {"T-slot with a straight side", "T-THROW 20, 10, 2, 2, 8 LENGTH 50",
       {[](double rho) { return rho >= 10 ? -1.0 : rho <= 8 ? 0.0 : circle_low(2, 8, 2, rho); },
        [](double rho) {
          if (rho < 4) return kInf;
          return rho <= 8 ? 10.0 : 8 + std::sqrt(4 - (rho - 8) * (rho - 8));
        }}},
      {"full-round T-slot", "T-THROW 20, 2, 3, 3, 8 LENGTH 50",
       {[](double rho) { return rho >= 10 ? -1.0 : rho <= 7 ? 0.0 : circle_low(3, 7, 3, rho); },
        [](double rho) {
          if (rho < 4) return kInf;
          return rho <= 7 ? 6.0 : 3 + std::sqrt(9 - (rho - 7) * (rho - 7));
        }}},
      // The SPHERE keyword gives no corner radius: its solid is the cylinder
      // of its diameter from the tip.
      {"sphere", "SPHERE 8, 4 LENGTH 50", {[](double rho) { return rho < 4 ? 0.0 : -1.0; }, open_top}},
      {"radius mill", "RADIUS 10, 2, 1 LENGTH 50",
       {[=](double rho) { return rho >= 5 ? -1.0 : rho < E ? 1.0 : circle_low(2, 3, 2, rho); }, open_top}},
      {"drill cone", "CUTTER 10, 0, 0, 0, 45, 0, 30 LENGTH 50",
       {[](double rho) { return rho < 5 ? rho : -1.0; }, open_top}},
      {"DXF bull profile", "IMPORT-TOOL \"" + dxf_path + "\" LENGTH 60", bull},
  };
}

class CuttingSweepTest : public CuttingKernelTest {
 protected:
  // Compares every Z dexel with the profile of a tool whose tip is at
  // (cx, cy, tz). Returns the mismatches.
  int compare_axial(const AxialProfile& profile, double cx, double cy, double tz) {
    return compare_all_dexels(
        [&](int family, const double* p) -> std::vector<Span> {
          if (family != 2) return {};
          double rho = std::hypot(p[0] - cx, p[1] - cy);
          double low = profile.lowest(rho);
          if (low < 0) return {};
          return {{tz + low, tz + profile.highest(rho)}};
        },
        1e-9, 2);
  }
};

TEST_F(CuttingSweepTest, EveryShapeRemovesItsSolidOnAndBesideItsEdges) {
  std::string dxf = folder_.write(
      "bull.dxf", dxf_file(dxf_line(0, 0, 3, 0) + dxf_arc(3, 2, 2, 270, 360) + dxf_line(5, 2, 5, 30)));
  for (const ShapeCase& c : shape_cases(dxf)) {
    // The tip on a grid point puts dexels exactly on the edges; 1e-7 beside
    // it puts them just inside and just outside.
    for (double shift : {0.0, 1e-7, -1e-7}) {
      SCOPED_TRACE(std::string(c.name) + " shifted " + std::to_string(shift));
      define_tool(c.tool, 0.25);
      make_box(-12, -12, 0, 12, 12, 20, 0.25);
      place(shift, 0, 2);
      EXPECT_EQ(compare_axial(c.profile, shift, 0, 2), 0);
    }
  }
}

// Point-inside tests of tools placed at `tip` with unit axis `a`, written
// from the tools' shapes: t is the height along the axis, rho the distance
// from it.
struct PlacedTool {
  double tip[3], a[3];
  void frame(const double* p, double* t, double* rho) const {
    double d[3] = {p[0] - tip[0], p[1] - tip[1], p[2] - tip[2]};
    *t = d[0] * a[0] + d[1] * a[1] + d[2] * a[2];
    double q = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - *t * *t;
    *rho = std::sqrt(std::fmax(0.0, q));
  }
};

bool inside_ball(const PlacedTool& tool, const double* p) {
  double t, rho;
  tool.frame(p, &t, &rho);
  if (t >= 5 && rho < 5) return true;
  return rho * rho + (t - 5) * (t - 5) < 25;
}

bool inside_bull(const PlacedTool& tool, const double* p) {
  double t, rho;
  tool.frame(p, &t, &rho);
  if (t < 0) return false;
  if (t >= 2) return rho < 5;
  return rho < 3 || (rho - 3) * (rho - 3) + (t - 2) * (t - 2) < 4;
}

TEST_F(CuttingSweepTest, TiltedBallAndBullMatchAnIndependentInsideTest) {
  struct TiltCase {
    const char* tool;
    bool (*inside)(const PlacedTool&, const double*);
  };
  const TiltCase cases[] = {{"BALL 10, 30 LENGTH 50", inside_ball}, {"BULL 10, 2, 30 LENGTH 50", inside_bull}};
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2.0;
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.tool);
    define_tool(c.tool, 0.5);
    make_box(-12, -12, 0, 12, 12, 16, 0.5);
    PlacedTool tool{{0.3, 0.1, 3}, {s30, 0, c30}};
    place(tool.tip[0], tool.tip[1], tool.tip[2], tool.a[0], tool.a[1], tool.a[2]);
    const int steps = 4000;
    int checked = 0, mismatches = 0;
    for (int family = 0; family < 3; family++) {
      int ga = axis_a(family), gb = axis_b(family);
      double step = (box_max_[family] - box_min_[family]) / steps;
      for (int32_t b = 0; b < lines(gb); b++) {
        for (int32_t a = 0; a < lines(ga); a++) {
          double point[3] = {0, 0, 0};
          point[ga] = coordinate(ga, a);
          point[gb] = coordinate(gb, b);
          std::vector<Span> want = scan_inside_interval([&](const double* p) { return c.inside(tool, p); }, family,
                                                        point, box_min_[family], box_max_[family], steps);
          std::vector<Span> material = {{box_min_[family], box_max_[family]}};
          for (const Span& s : want) material = subtract_span(material, s);
          std::vector<double> got = dexel_values(family, a, b);
          double got_removed = box_max_[family] - box_min_[family];
          for (size_t k = 0; k + 1 < got.size(); k += 2) got_removed -= got[k + 1] - got[k];
          double want_removed = 0;
          for (const Span& s : want)
            want_removed += std::fmin(s.hi, box_max_[family]) - std::fmax(s.lo, box_min_[family]);
          checked++;
          // A chord shorter than the scan step may be missed by the scan.
          if (want.empty() && got_removed < 2 * step) continue;
          bool same = got.size() == 2 * material.size();
          for (size_t k = 0; same && k < material.size(); k++)
            same = std::fabs(got[2 * k] - material[k].lo) < 1e-7 && std::fabs(got[2 * k + 1] - material[k].hi) < 1e-7;
          if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "family " << family << " at " << point[0] << " " << point[1] << " " << point[2]
                          << " removed " << got_removed << " want " << want_removed;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(checked, 1000);
  }
}

TEST(MergeDexelRanges, HullThenUnionByTheKernelRule) {
  struct Case {
    DexelRangePair main, second, third;
    int count;
    DexelRangePair out[2];
  };
  const DexelRangePair none{0, 0, 0};
  const Case cases[] = {
      {none, none, none, 0, {}},
      {{1, 2, 1}, {3, 5, 1}, none, 1, {{1, 5, 1}}},              // hull closes the gap
      {{1, 4, 1}, none, {2, 3, 1}, 1, {{1, 4, 1}}},              // third inside
      {{2, 3, 1}, none, {1, 4, 1}, 1, {{1, 4, 1}}},              // main inside the third
      {{1, 3, 1}, none, {3 + 5e-10, 6, 1}, 1, {{1, 6, 1}}},      // joined within 1e-9
      {{4, 6, 1}, none, {1, 4 - 5e-10, 1}, 1, {{1, 6, 1}}},
      {{1, 2, 1}, none, {3, 4, 1}, 2, {{1, 2, 1}, {3, 4, 1}}},  // apart: two, ascending
      {{3, 4, 1}, none, {1, 2, 1}, 2, {{1, 2, 1}, {3, 4, 1}}},
      {none, {1, 5, 1}, {2, 3, 1}, 1, {{1, 5, 1}}},              // no main: the second stands for it
      {none, none, {2, 3, 1}, 1, {{2, 3, 1}}},
  };
  for (const Case& c : cases) {
    DexelRangePair out[2];
    int n = merge_dexel_ranges(&c.main, &c.second, &c.third, out);
    ASSERT_EQ(n, c.count);
    for (int k = 0; k < n; k++) {
      EXPECT_EQ(out[k].lo, c.out[k].lo);
      EXPECT_EQ(out[k].hi, c.out[k].hi);
    }
  }
}

TEST_F(CuttingSweepTest, BallBodyAloneCutsWhereTheSphereMisses) {
  // Tilted 90 degrees, a ball's X dexels beyond the sphere meet only the
  // body cylinder.
  define_tool("BALL 4, 30 LENGTH 50");
  make_box(0, -5, -5, 20, 5, 5, 1.0);
  place(2, 0, 0, 1, 0, 0);
  // The X dexel through (y, z) = (0, 0): the sphere from 2 to 6 and the body
  // from 4 on: all of it from 2.
  EXPECT_EQ(dexel_values(0, 5, 5), (std::vector<double>{0, 2}));
  // The Z dexel at x = 10 (beyond the sphere) meets the body only.
  EXPECT_EQ(dexel_values(2, 10, 5), (std::vector<double>{-5, -2, 2, 5}));
}

TEST_F(CuttingSweepTest, FeedMovesPaintFacesBeyondTheFluteAndRapidsKeepTheirPair) {
  define_tool("FLAT 4, 3 LENGTH 50");
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  // Feed: the tool at z = 2 cuts the Z dexel at (5, 5) from 2 up (its top face
  // at 10 is beyond the flute length 3) and the X dexel at z = 8 beyond it.
  place(5, 5, 2);
  std::vector<uint8_t> attributes(kMaxDexelBoundaries);
  const DexelFamily& z = *current_family(*work_, 2);
  ASSERT_EQ(get_dexel_attributes(z, dexel_index(*work_, 2, 5, 5), attributes.data()), 2);
  EXPECT_EQ(attributes[1], 0x30);  // the new bottom face at the tip plane
  const DexelFamily& x = *current_family(*work_, 0);
  ASSERT_EQ(get_dexel_attributes(x, dexel_index(*work_, 0, 5, 8), attributes.data()), 4);
  EXPECT_EQ(attributes[1], 0x31);  // 6 above the tip: beyond the flute
  EXPECT_EQ(attributes[2], 0x31);
  ASSERT_EQ(get_dexel_attributes(x, dexel_index(*work_, 0, 5, 3), attributes.data()), 4);
  EXPECT_EQ(attributes[1], 0x30);  // 1 above the tip
  // A rapid keeps the pair the worker set, whatever the height.
  g_nc_move.motion_type = kMotionRapid;
  g_new_surface_attributes = NewSurfaceAttributes{{0x51, 0x52}, {9, 9}};
  place(5, 5, 1);
  ASSERT_EQ(get_dexel_attributes(z, dexel_index(*work_, 2, 5, 5), attributes.data()), 2);
  EXPECT_EQ(attributes[1], 0x51);
  ASSERT_EQ(get_dexel_attributes(x, dexel_index(*work_, 0, 5, 8), attributes.data()), 4);
  EXPECT_EQ(attributes[1], 0x31);  // untouched by the second cut
}

TEST_F(CuttingSweepTest, VerticalToolPaintsFacesInsideItsCentre) {
  define_tool("VERTICAL 20, 3, 15 LENGTH 50");  // centre radius 10 - 3 = 7
  make_box(-12, -12, 0, 12, 12, 10, 1.0);
  place(0, 0, 4);
  std::vector<uint8_t> attributes(kMaxDexelBoundaries);
  const DexelFamily& z = *current_family(*work_, 2);
  struct Case {
    int32_t x;
    uint8_t bottom;
  };
  const Case cases[] = {{12, 0x31}, {18, 0x31}, {19, 0x30}, {21, 0x30}};  // x = 0, 6, 7, 9
  for (const Case& c : cases) {
    ASSERT_EQ(get_dexel_attributes(z, dexel_index(*work_, 2, c.x, 12), attributes.data()), 2);
    EXPECT_EQ(attributes[1], c.bottom) << c.x;
  }
}

TEST_F(CuttingSweepTest, ChipWidthOutputRaisesTheRadiusMillCentreAndLeavesTheCoreUncut) {
  define_tool("RADIUS 10, 2, 1 LENGTH 50");
  make_box(-8, -8, 0, 8, 8, 10, 0.5);
  g_check_modes.chip_width = kChipWidthCheckOutput;
  g_tool_output_measures.centre_height = 1.0;
  place(0, 0, 2);
  // The core would remove material until the searched centre height passes
  // the top of the work, 8 above the tip, in steps of 0.1; the families
  // swept later start from the height reached, not one step below it.
  double h = g_tool_output_measures.centre_height;
  EXPECT_GT(h, 7.95);
  EXPECT_LT(h, 8.15);
  double steps = (h - 1.0) / 0.1;
  EXPECT_NEAR(steps, std::round(steps), 1e-6);
  // On the axis the core left the dexel alone, and so did the body, whose
  // core cylinder (from Hc = 2 up to H - R above it) is held back.
  EXPECT_EQ(dexel_values(2, 16, 16), (std::vector<double>{0, 10}));
  EXPECT_EQ(g_alarm_flags.bottom.load(), 0);
}

TEST_F(CuttingSweepTest, RadiusMillCoreRaisesBottomWhenChecked) {
  define_tool("RADIUS 10, 2, 1 LENGTH 50");
  make_box(-8, -8, 0, 8, 8, 10, 0.5);
  g_check_modes.chip_width = kChipWidthCheckStop;
  place(0, 0, 2);
  EXPECT_EQ(dexel_values(2, 16, 16), (std::vector<double>{0, 3}));  // the core from F = 1 above the tip
  EXPECT_EQ(g_alarm_flags.bottom.load(), 1);
}

TEST_F(CuttingSweepTest, LongListsAreCopiedCutAndStoredBackWithinTheBoundaryLimit) {
  define_tool("FLAT 2, 30 LENGTH 50");
  struct Case {
    std::vector<double> list, expected;
  };
  // Eight boundaries (the slots full: the split goes to the heap) and six
  // (room for the split in the slots). The flat's chord on the X dexel
  // through (y, z) = (5, 5), on its tip plane, is [4, 6].
  const Case cases[] = {
      {{0, 1, 2, 3, 3.5, 8, 9, 10}, {0, 1, 2, 3, 3.5, 4, 6, 8, 9, 10}},
      {{0, 1, 2, 3, 3.5, 10}, {0, 1, 2, 3, 3.5, 4, 6, 10}},
  };
  for (const Case& c : cases) {
    make_box(0, 0, 0, 10, 10, 10, 1.0);
    DexelFamily* x = current_family(work_.get(), 0);
    std::vector<uint8_t> attributes(c.list.size(), 0);
    std::vector<int32_t> ids(c.list.size(), 0);
    ASSERT_EQ(store_dexel(x, dexel_index(*work_, 0, 5, 5), c.list.data(), attributes.data(), ids.data(),
                          static_cast<int32_t>(c.list.size())),
              1);
    place(5, 5, 5);
    EXPECT_EQ(dexel_values(0, 5, 5), c.expected);
  }
  // A dexel of the most boundaries a dexel may hold that the chord would
  // split is left as it was (its neighbours are still cut).
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  std::vector<double> full;
  for (int k = 0; k < kMaxDexelBoundaries - 2; k++) full.push_back(k * (3.9 / kMaxDexelBoundaries));
  full.push_back(3.95);
  full.push_back(10.0);
  std::vector<uint8_t> attributes(full.size(), 0);
  std::vector<int32_t> ids(full.size(), 0);
  DexelFamily* x = current_family(work_.get(), 0);
  ASSERT_EQ(store_dexel(x, dexel_index(*work_, 0, 5, 5), full.data(), attributes.data(), ids.data(),
                        static_cast<int32_t>(full.size())),
            1);
  place(5, 5, 5);
  EXPECT_EQ(dexel_values(0, 5, 5), full);
  EXPECT_EQ(dexel_values(0, 5, 6), (std::vector<double>{0, 4, 6, 10}));
}

TEST_F(CuttingSweepTest, FlatBottomGrazingTheDexelEndsRemovesNothing) {
  // The box top Z10.25 lies between grid planes; the flat's bottom on it, or
  // a rounding step below it, only touches the Z dexels' ends.
  define_tool("FLAT 4, 30 LENGTH 50", 0.5);
  for (double tip : {10.25, std::nextafter(10.25, 0.0)}) {
    make_box(0, 0, 0, 10, 10, 10.25, 0.5);
    g_step_removed_volume = 0.0;
    reset_alarm_flags();
    place(5, 5, tip);
    EXPECT_EQ(g_step_removed_volume, 0.0) << tip;
    EXPECT_EQ(g_alarm_flags.material_removed.load(), 0) << tip;
    EXPECT_EQ(dexel_values(2, 10, 10), (std::vector<double>{0, 10.25})) << tip;
  }
}

}  // namespace
