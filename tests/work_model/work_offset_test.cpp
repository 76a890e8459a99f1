// The offset of the work: exact rounded edges and corners of a grown cube,
// faces moved in by a shrinking, the volumes of the Z and horizontal modes
// worked out by hand, the margin copy, the progress and pump during the
// kernels, and the failures that leave the work as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "solid_fixture.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_history.h"
#include "work_model/work_offset.h"

namespace {

// A 10 mm cube from the origin at pitch 1 with a pen on every face.
void make_cube(WorkModel* model) {
  const double box[6] = {0, 0, 0, 10, 10, 10};
  // Ten millimetres at pitch 1 give 11 lines per axis, with the first and last lines lying on the
  // faces.
  ASSERT_EQ(create_box_work_identity(model, box, 1.0), 1);
  const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
  // The marks are non-zero so that the growth test can tell that new surfaces carry attribute 0
  // and id 0.
  add_box(model, lo, hi, 0x71, 12);
}

// Grows or shrinks `work` and hands the result over to it.
int offset(WorkModel* work, double distance, int32_t mode) {
  // The build reads the work as const and leaves its result in g_offset_margin_model. The adoption
  // then moves it into the work and empties the global, so it must follow a build that returned 1.
  int code = build_offset_margin_model(*work, distance, mode);
  if (code == 1) adopt_offset_margin_model(work);
  return code;
}

// How far coordinate c lies outside [0, 10].
double outside(double c) { return c < 0 ? -c : c > 10 ? c - 10 : 0; }

TEST(WorkOffset, GrowingACubeByTwoRoundsItsEdgesAndCornersExactly) {
  ScopedModel s;
  make_cube(&s.model);
  ASSERT_EQ(offset(&s.model, 2.0, kOffsetModeNormal), 1);
  // The margin is ceil(2 / 1) = 2 lines on both sides: 11 + 2·2 = 15, and the origin moves from 0
  // to -2.
  EXPECT_EQ(s.model.nx, 15);
  EXPECT_EQ(s.model.ny, 15);
  EXPECT_EQ(s.model.nz, 15);
  EXPECT_EQ(s.model.origin[0], -2);
  EXPECT_EQ(s.model.level_count, 1);
  EXPECT_EQ(g_offset_margin_model.nx, 0);
  // Every ray of every family: a cross distance d outside the cube's
  // section leaves [-sqrt(4 - d²), 10 + sqrt(4 - d²)], nothing beyond 2.
  for (int family = 0; family < 3; family++) {
    for (int32_t b = 0; b < 15; b++) {
      for (int32_t a = 0; a < 15; a++) {
        // Line a lies at a - 2 because of the moved origin; u and v are the distances from the
        // cube's square section.
        double u = outside(a - 2.0), v = outside(b - 2.0);
        double g = 4.0 - u * u - v * v;
        std::vector<double> expected;
        // At g = 0 the ray just touches the rounding and still counts, giving [0, 10]. The -0.0
        // computed here compares equal to 0.
        if (g >= 0) expected = {-std::sqrt(g), 10 + std::sqrt(g)};
        ASSERT_EQ(list_of(s.model, family, a, b), expected) << family << ": " << a << "," << b;
        for (uint8_t attribute : attributes_of(s.model, family, a, b)) EXPECT_EQ(attribute, 0);
        for (int32_t id : ids_of(s.model, family, a, b)) EXPECT_EQ(id, 0);
      }
    }
  }
  EXPECT_EQ(list_of(s.model, kFamilyZ, 7, 7), (std::vector<double>{-2, 12}));
  EXPECT_EQ(list_of(s.model, kFamilyZ, 13, 13), (std::vector<double>{-std::sqrt(2.0), 10 + std::sqrt(2.0)}));
  EXPECT_TRUE(list_of(s.model, kFamilyZ, 14, 14).empty());
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(s.model.box_min[axis], -2);
    EXPECT_EQ(s.model.box_max[axis], 12);
    EXPECT_EQ(s.model.side_flags->side[2 * axis], 0);
  }
}

TEST(WorkOffset, ShrinkingByOneMovesEveryFaceInByOne) {
  ScopedModel s;
  make_cube(&s.model);
  ASSERT_EQ(offset(&s.model, -1.0, kOffsetModeNormal), 1);
  // A shrinking needs no margin, so the grid and its origin stay as they were.
  EXPECT_EQ(s.model.nx, 11);
  EXPECT_EQ(s.model.origin[2], 0);
  for (int family = 0; family < 3; family++) {
    for (int32_t b = 0; b < 11; b++) {
      for (int32_t a = 0; a < 11; a++) {
        bool inside = a >= 1 && a <= 9 && b >= 1 && b <= 9;
        std::vector<double> expected = inside ? std::vector<double>{1, 9} : std::vector<double>{};
        ASSERT_EQ(list_of(s.model, family, a, b), expected) << family << ": " << a << "," << b;
      }
    }
  }
}

TEST(WorkOffset, ZAndHorizontalModesGiveTheVolumesWorkedByHand) {
  const double root3 = std::sqrt(3.0);
  // The 213 lattice points are 121 in the square, 4 sides of 2 rows of 11 (88), and one point at
  // (1, 1) off each corner (4). The 194 + 4·sqrt3 is 11·14 for the section's own lines, 2·(10 +
  // 2·sqrt3) one line out and 2·10 two lines out. At pitch 1 the ray lengths add up directly to
  // the volume.
  struct Case {
    double distance;
    int32_t mode;
    int32_t lines;          // per axis after the offset
    double volume[3];       // prism volume of the X, Y, Z family
  } cases[] = {
      // Z mode by 2: Z rays [-2, 12] on 11 x 11 lines; X and Y rays copied
      // onto 15 Z lines.
      {2.0, kOffsetModeZ, 15, {11 * 15 * 10, 11 * 15 * 10, 121 * 14}},
      // Z mode by 0.5: nothing copied along Z (k = 0), Z rays [-0.5, 10.5].
      {0.5, kOffsetModeZ, 13, {11 * 11 * 10, 11 * 11 * 10, 121 * 11}},
      // Horizontal by 2: per Z line, X rays of 14 on 11 Y lines, 10 + 2·sqrt3
      // one line out, 10 two lines out; Z rays [0, 10] at the 213 lattice
      // points within 2 of the square.
      {2.0, kOffsetModeHorizontal, 15, {11 * (194 + 4 * root3), 11 * (194 + 4 * root3), 213 * 10}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    make_cube(&s.model);
    ASSERT_EQ(offset(&s.model, c.distance, c.mode), 1);
    EXPECT_EQ(s.model.nz, c.lines);
    for (int family = 0; family < 3; family++)
      EXPECT_NEAR(prism_volume(s.model, family), c.volume[family], 1e-9) << c.mode << " " << c.distance;
  }
  // The horizontal growth keeps the Z extent: the centre Z ray is still [0, 10].
  ScopedModel s;
  make_cube(&s.model);
  ASSERT_EQ(offset(&s.model, 2.0, kOffsetModeHorizontal), 1);
  EXPECT_EQ(list_of(s.model, kFamilyZ, 7, 7), (std::vector<double>{0, 10}));
  EXPECT_EQ(list_of(s.model, kFamilyX, 1, 2), (std::vector<double>{-root3, 10 + root3}));
}

TEST(WorkOffset, MarginCopyShiftsDexelsAndKeepsTheirMarks) {
  ScopedModel source, target;
  ASSERT_EQ(make_test_model(&source.model, 3, 3, 3), 1);
  // Two margin lines on both sides make 3 + 2·2 = 7 lines, and the origin moves back by 2 pitches
  // so that old and new lines coincide.
  const int32_t lines[3] = {7, 7, 7};
  const double origin[3] = {-2, -2, -2};
  ASSERT_EQ(make_grid_model(&target.model, lines, 1.0, origin), 1);
  put_list(&source.model, kFamilyY, 1, 2, {0.5, 1, 1.5, 2}, 0x21, 44);
  ASSERT_EQ(copy_work_into_margin_grid(source.model, 2, &target.model), 1);
  // The ray index shifts by the margin from (1, 2) to (3, 4), but the boundaries are absolute
  // coordinates and keep their values.
  EXPECT_EQ(list_of(target.model, kFamilyY, 3, 4), (std::vector<double>{0.5, 1, 1.5, 2}));
  EXPECT_EQ(attributes_of(target.model, kFamilyY, 3, 4), (std::vector<uint8_t>(4, 0x21)));
  EXPECT_EQ(ids_of(target.model, kFamilyY, 3, 4), (std::vector<int32_t>(4, 44)));
  // A margin of 3 would need 9 lines per axis, so the 7-line target does not match and is refused.
  EXPECT_EQ(copy_work_into_margin_grid(source.model, 3, &target.model), kOffsetRequestInvalid);
}

// The kernels exactly as their algorithm reads, one piece at a time straight
// into the target's lists: the reference for the gathered kernels.
struct LiteralKernels {
  const WorkModel& source;
  // n is the reach of the offset in lines, rounded up; shift is the margin, equal to n for a
  // growth and 0 for a shrinking.
  int32_t n, mode, shift;
  double r;
  // These three members start empty and are filled by run(), which must come before any look at
  // the lists.
  int32_t lines[3];
  double origin[3];
  std::vector<std::vector<double>> lists[3];  // target lists by family

  int64_t index(int family, int32_t a, int32_t b) const { return a + int64_t{b} * lines[axis_a_of(family)]; }
  double grid(int axis, int32_t line) const { return line * source.pitch + origin[axis]; }

  // Applies one piece to one target ray: a growth adds the interval, a shrinking subtracts it.
  // Pieces that fall beside the grid are dropped, which happens when a shrinking reaches past an
  // edge ray, as there is no margin.
  void apply(int family, int32_t a, int32_t b, double lo, double hi) {
    if (a < 0 || b < 0 || a >= lines[axis_a_of(family)] || b >= lines[axis_b_of(family)]) return;
    std::vector<double>& list = lists[family][index(family, a, b)];
    std::vector<double> buffer(list);
    // The list functions edit a raw array in place, so the buffer is stretched to the maximum
    // first; count keeps the true length and trims it afterwards.
    buffer.resize(kMaxDexelBoundaries);
    int32_t count = static_cast<int32_t>(list.size());
    if (r > 0)
      add_interval_to_list(buffer.data(), &count, lo, hi);
    else
      subtract_interval_from_list(buffer.data(), &count, lo, hi);
    buffer.resize(count);
    list = buffer;
  }

  // Same family; `allowed(du, dv, &w)` says whether an offset reaches and
  // with which widening.
  template <class Allowed>
  void same(int family, Allowed allowed) {
    // Pieces are read from the source and written to the target's lists, so no piece is offset a
    // second time.
    for (int32_t sb = 0; sb < lines_of(source, axis_b_of(family)); sb++)
      for (int32_t sa = 0; sa < lines_of(source, axis_a_of(family)); sa++) {
        std::vector<double> v = list_of(source, family, sa, sb);
        for (int32_t dv = -n; dv <= n; dv++)
          for (int32_t du = -n; du <= n; du++) {
            double w;
            // The empty test comes first, so w is read only after `allowed` has set it.
            if (v.empty() || !allowed(du, dv, &w)) continue;
            for (size_t i = 0; i < v.size(); i++) {
              // A growth widens each solid interval, the pair v[i], v[i + 1], as a whole.
              if (r > 0 && i % 2 == 0) apply(family, sa + shift + du, sb + shift + dv, v[i] - w, v[i + 1] + w);
              // A shrinking carves around each boundary separately. With r = -1 on [0, 10] and no
              // sideways step, w is 1: removing [-1, 1] and [9, 11] leaves [1, 9].
              if (r <= 0) apply(family, sa + shift + du, sb + shift + dv, v[i] - w, v[i] + w);
            }
          }
      }
  }

  // Carries material from rays along `from` into rays along `to`, which is how faces facing the
  // `to` direction get moved. A ball of radius |r| rolls along the source interval, and each
  // target ray it meets gets the chord through it.
  void cross(int from, int to, int32_t e_reach, bool inside_only) {
    // Family numbers double as axis numbers, so the three axes sum to 3 and the subtraction gives
    // the remaining one.
    int along = from, third = 3 - from - to;
    double p = source.pitch, reach = std::fabs(r);
    for (int32_t b = 0; b < lines_of(source, axis_b_of(from)); b++)
      for (int32_t a = 0; a < lines_of(source, axis_a_of(from)); a++) {
        std::vector<double> v = list_of(source, from, a, b);
        int32_t source_line[3];
        source_line[axis_a_of(from)] = a;
        source_line[axis_b_of(from)] = b;
        // The source ray's position on the target's axis is the centre of every chord it produces.
        double c = coordinate_of(source, to, source_line[to]);
        for (size_t i = 0; i < v.size(); i += r > 0 ? 2 : 1) {
          // For a shrinking the interval collapses to a single boundary point, so s0 equals s1 and
          // the step through the list is one.
          double s0 = v[i], s1 = r > 0 ? v[i + 1] : v[i];
          double first = std::trunc((s0 - reach - origin[along]) / p);
          double last = std::ceil((s1 + reach - origin[along]) / p);
          for (double line = std::max(first, 0.0); line <= std::min(last, lines[along] - 1.0); line++) {
            double x = grid(along, static_cast<int32_t>(line));
            // d is how far the target line lies beyond the interval's ends, and 0 between them,
            // where the ball can sit level with the line.
            double d = x < s0 ? s0 - x : x > s1 ? x - s1 : 0;
            if (inside_only && d != 0) continue;
            for (int32_t e = -e_reach; e <= e_reach; e++) {
              // The squared half chord after both sideways distances: with r = 2, pitch 1, e = 1
              // and d = 1 it is 4 - 1 - 1 = 2, so the piece is c ± sqrt 2.
              double g = r * r - (e * p) * (e * p) - d * d;
              // A growth keeps rays that the ball just touches, a shrinking skips them. This
              // matches the rule in `ball`.
              if (r > 0 ? g < 0 : g <= 0) continue;
              int32_t target_line[3];
              target_line[along] = static_cast<int32_t>(line);
              target_line[third] = source_line[third] + shift + e;
              apply(to, target_line[axis_a_of(to)], target_line[axis_b_of(to)], c - std::sqrt(g), c + std::sqrt(g));
            }
          }
        }
      }
  }

  void run() {
    for (int axis = 0; axis < 3; axis++) {
      lines[axis] = lines_of(source, axis) + 2 * shift;
      origin[axis] = source.origin[axis] - shift * source.pitch;
    }
    for (int family = 0; family < 3; family++) {
      lists[family].assign(int64_t{lines[axis_a_of(family)]} * lines[axis_b_of(family)], {});
      // The target starts as the source shifted by the margin, the same state that
      // copy_work_into_margin_grid gives the gathered kernels.
      for (int32_t b = 0; b < lines_of(source, axis_b_of(family)); b++)
        for (int32_t a = 0; a < lines_of(source, axis_a_of(family)); a++)
          lists[family][index(family, a + shift, b + shift)] = list_of(source, family, a, b);
    }
    double p = source.pitch, r2 = r * r;
    // The clamp to 0 keeps sqrt away from negative values when the offset is out of reach; the
    // return value then tells the caller to ignore w.
    auto ball = [&](int32_t du, int32_t dv, double* w) {
      double g = r2 - (du * p) * (du * p) - (dv * p) * (dv * p);
      *w = std::sqrt(std::max(g, 0.0));
      return r > 0 ? g >= 0 : g > 0;
    };
    // The mode matters only for a growth: a shrinking takes the rounded kernels whatever the mode,
    // which the -1.6 case in Z mode exercises.
    if (r <= 0 || mode == kOffsetModeNormal) {
      // Each row names a source family, then the two families that it is crossed into.
      const int order[3][3] = {{2, 0, 1}, {1, 2, 0}, {0, 1, 2}};
      for (const auto& o : order) {
        same(o[0], ball);
        cross(o[0], o[1], n, false);
        cross(o[0], o[2], n, false);
      }
    } else if (mode == kOffsetModeZ) {
      // Copies go as far as whole pitches fit, so this is rounded down where n is rounded up: 1.5
      // / 0.7 gives k = 2 but n = 3.
      int32_t k = static_cast<int32_t>(std::trunc(r / p));
      same(kFamilyZ, [&](int32_t du, int32_t dv, double* w) { *w = r; return du == 0 && dv == 0; });
      // Rays of the Y family have Z as their first index and rays of the X family have it as their
      // second, so the Z step is du here and dv below. Step 0 is left out because the starting
      // copy already holds it.
      same(kFamilyY, [&](int32_t du, int32_t dv, double* w) { *w = 0; return dv == 0 && du != 0 && std::abs(du) <= k; });
      same(kFamilyX, [&](int32_t du, int32_t dv, double* w) { *w = 0; return du == 0 && dv != 0 && std::abs(dv) <= k; });
    } else {
      // The one-axis form of `ball`, for a sideways step within the horizontal plane.
      auto line_ball = [&](int32_t e, double* w) {
        double g = r2 - (e * p) * (e * p);
        *w = std::sqrt(std::max(g, 0.0));
        return g >= 0;
      };
      // `ball` decides which neighbours are reached, then w is reset to 0 so that the Z rays
      // spread sideways without getting longer.
      same(kFamilyZ, [&](int32_t du, int32_t dv, double* w) { bool in = ball(du, dv, w); *w = 0; return in; });
      // With inside_only set, the Z rays feed only those lines that they really cross, so nothing
      // appears above or below the work.
      cross(kFamilyZ, kFamilyX, n, true);
      cross(kFamilyZ, kFamilyY, n, true);
      same(kFamilyY, [&](int32_t du, int32_t dv, double* w) { return du == 0 && line_ball(dv, w); });
      // A reach of 0 along the third axis, here Z, keeps the rounding within the ray's own
      // horizontal layer.
      cross(kFamilyY, kFamilyX, 0, false);
      same(kFamilyX, [&](int32_t du, int32_t dv, double* w) { return dv == 0 && line_ball(du, w); });
      cross(kFamilyX, kFamilyY, 0, false);
    }
  }
};

// Random works are offset twice, by run_offset_kernels and by LiteralKernels, and the lists must
// agree exactly, without a tolerance. A change to the order of floating-point operations in either
// one can break it.
TEST(WorkOffset, GatheredKernelsEqualTheKernelsTakenPieceByPiece) {
  // The fixed seed repeats the same works on every run, so a failing trial can be run again.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Case {
    double distance;
    int32_t mode;
  } cases[] = {{1.3, kOffsetModeNormal}, {-0.9, kOffsetModeNormal}, {-1.6, kOffsetModeZ},
               {1.5, kOffsetModeZ},      {1.1, kOffsetModeHorizontal}, {0.6, kOffsetModeNormal}};
  for (const Case& c : cases) {
    for (int trial = 0; trial < 3; trial++) {
      ScopedModel source, target;
      // Different line counts per axis, an off-zero origin and a pitch of 0.7 expose swapped axes
      // and rounding that a unit cube would hide.
      const int32_t lines[3] = {7, 6, 8};
      const double origin[3] = {0.3, -0.2, 0.1};
      const double pitch = 0.7;
      ASSERT_EQ(make_grid_model(&source.model, lines, pitch, origin), 1);
      for (int box = 0; box < 4; box++) {
        double lo[3], hi[3];
        for (int axis = 0; axis < 3; axis++) {
          double extent = (lines[axis] - 1) * pitch;
          double u = unit(random) * extent, v = unit(random) * extent;
          lo[axis] = origin[axis] + std::min(u, v);
          // The extra 0.05 keeps a box from being flat when the two random values fall together.
          hi[axis] = origin[axis] + std::max(u, v) + 0.05;
        }
        add_box(&source.model, lo, hi, 0x40, 3);
      }
      // For 1.3 at pitch 0.7 this is ceil(1.857) = 2, so the target has 11 x 10 x 12 lines. For a
      // shrinking n still gives the reach while the margin stays 0.
      int32_t n = static_cast<int32_t>(std::ceil(std::fabs(c.distance) / pitch));
      int32_t shift = c.distance > 0 ? n : 0;
      const int32_t target_lines[3] = {lines[0] + 2 * shift, lines[1] + 2 * shift, lines[2] + 2 * shift};
      const double target_origin[3] = {origin[0] - shift * pitch, origin[1] - shift * pitch, origin[2] - shift * pitch};
      ASSERT_EQ(make_grid_model(&target.model, target_lines, pitch, target_origin), 1);
      // The copy must come before the kernels, since they add to or cut from what the target
      // already holds.
      ASSERT_EQ(copy_work_into_margin_grid(source.model, shift, &target.model), 1);
      OffsetKernelRequest request{&source.model, &target.model, shift, n, c.distance, c.mode, 0};
      ASSERT_EQ(run_offset_kernels(request), 1);
      LiteralKernels literal{source.model, n, c.mode, shift, c.distance, {}, {}, {}};
      literal.run();
      for (int family = 0; family < 3; family++)
        for (int32_t b = 0; b < target_lines[axis_b_of(family)]; b++)
          for (int32_t a = 0; a < target_lines[axis_a_of(family)]; a++)
            ASSERT_EQ(list_of(target.model, family, a, b), literal.lists[family][literal.index(family, a, b)])
                << c.distance << " mode " << c.mode << " trial " << trial << " family " << family << " " << a
                << "," << b;
    }
  }
}

int g_pumps = 0;
// Counts pumps that arrive while no model operation is marked as running; the test expects none.
int g_pumps_while_idle = 0;
void counting_pump() {
  g_pumps++;
  if (!model_operation_in_progress()) g_pumps_while_idle++;
}

TEST(WorkOffset, ReportsProgressAndPumpsOnlyWhileBusy) {
  // The braces zero the other members, so the pump is the single service set.
  ProgressServices services{};
  services.pump_messages = counting_pump;
  install_progress_services(&services);
  int32_t saved = g_long_work_pump_enabled;
  struct Case {
    int32_t pump;
    double distance;
  } cases[] = {{1, 2.0}, {1, -1.0}, {0, 2.0}};
  for (const Case& c : cases) {
    g_long_work_pump_enabled = c.pump;
    g_pumps = g_pumps_while_idle = 0;
    ScopedModel s;
    make_cube(&s.model);
    // 3 families of 11 x 11 source rays, each passing 3 kernels (one into its own family, two
    // crossed): 1089. The source is what counts, so growth and shrinking share this total.
    int64_t total = 3 * (int64_t{121} * 3);
    ASSERT_EQ(build_offset_margin_model(s.model, c.distance, kOffsetModeNormal), 1);
    EXPECT_EQ(g_progress_counters.total.load(), total);
    EXPECT_EQ(g_progress_counters.counter.load(), total);  // every kernel accounted for
    // With the setting off the pump must stay silent, although the progress still has to reach its
    // total.
    EXPECT_EQ(g_pumps > 0, c.pump == 1);
    EXPECT_EQ(g_pumps_while_idle, 0);
    EXPECT_EQ(model_operation_in_progress(), 0);
    adopt_offset_margin_model(&s.model);
  }
  g_long_work_pump_enabled = saved;
  // The services are a local of this test, so they are uninstalled before it ends.
  install_progress_services(nullptr);
}

TEST(WorkOffset, FailuresLeaveTheWorkAsItWas) {
  ScopedModel s;
  make_cube(&s.model);
  std::vector<std::vector<double>> before = all_lists(s.model);
  // The chosen allocations stop the build at different depths, the first at its very first
  // request.
  for (int64_t fail_at : {0, 1, 5, 20}) {
    int code;
    {
      FailingAllocation failing(fail_at);
      code = build_offset_margin_model(s.model, 2.0, kOffsetModeNormal);
    }
    EXPECT_LT(code, 0) << fail_at;
    EXPECT_EQ(g_offset_margin_model.nx, 0);
    // A failed build leaves nothing to adopt, so the call returns 0 and the work is not replaced
    // by an empty model.
    EXPECT_EQ(adopt_offset_margin_model(&s.model), 0);
  }
  EXPECT_EQ(build_offset_margin_model(s.model, 2.0, 4), kOffsetRequestInvalid);
  EXPECT_EQ(build_offset_margin_model(s.model, std::nan(""), 1), kOffsetRequestInvalid);
  // A distance of 0 is no error: it returns 0 for nothing to do, unlike the negative codes of a
  // bad mode or a NaN distance.
  EXPECT_EQ(build_offset_margin_model(s.model, 0.0, 1), 0);
  EXPECT_EQ(all_lists(s.model), before);
  EXPECT_EQ(s.model.nx, 11);
}

TEST(WorkOffset, TheResultKeepsTheWorksHistoryLevelsAndCanBeUndoneInto) {
  ScopedModel one, three;
  make_cube(&one.model);
  // The level count has to be set before the cube is created, because the creation allocates that
  // many levels.
  three.model.level_count = 3;
  make_cube(&three.model);
  ASSERT_EQ(offset(&one.model, 2.0, kOffsetModeNormal), 1);
  ASSERT_EQ(offset(&three.model, 2.0, kOffsetModeNormal), 1);
  EXPECT_EQ(one.model.level_count, 1);
  EXPECT_EQ(three.model.level_count, 3);
  EXPECT_EQ(three.model.current_level, 0);
  EXPECT_EQ(three.model.origin[0], -2);
  EXPECT_EQ(three.model.box_max[2], 12);
  EXPECT_EQ(all_lists(three.model), all_lists(one.model));
  // One level leaves no room for an undo step, so the push returns 0; with three it returns 1, and
  // the new level starts with the same lists.
  EXPECT_EQ(push_work_history(&one.model), 0);
  EXPECT_EQ(push_work_history(&three.model), 1);
  EXPECT_EQ(all_lists(three.model), all_lists(one.model));
  EXPECT_EQ(g_offset_margin_model.nx, 0);
}

}  // namespace
