// The dexel loop of the cutting-part sweep, the combination of crossing
// pairs and the paint tests of cut faces. Stateless; its rows run on the
// run's cutting threads (cutting_rows.h) under the kernel's mutex.
#include "simulation/cutting_sweep.h"

#include <algorithm>
#include <cmath>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "machine/tool_shapes.h"
#include "simulation/cutting_rows.h"
#include "simulation/cutting_sweep_dexel.h"
#include "simulation/cutting_sweep_shapes.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"

namespace {

// The largest radius that any solid of the cutter reaches from the axis.
double outer_bound_radius(const CutterSymbols& tool) {
  double r = std::max({g_tool_placement_landmarks.range_radius, tool.D / 2.0, tool.Rcut, tool.Rm});
  if (tool.neck_flag) r = std::max(r, tool.Rnk);
  if (tool.code == kShapeRadius) r = std::max(r, tool.E);
  return r;
}

// Margin of the height test below, far above the rounding of the heights.
constexpr double kHeightMargin = 1e-6;

// Dexels that no solid of the cutter can meet, told without a primitive
// test: for an axis parallel to the dexels, a line farther from the axis
// than every solid's radius; for an axis perpendicular to them, a line
// below the lowest base of the solids (the landmarks, and the lowest point
// of the spheres about landmark 0). Skipping them changes nothing: each
// primitive would report no crossing there.
struct DexelPrefilter {
  bool parallel = false, perpendicular = false;
  double bound_squared = 0.0;
  double lowest_parameter = 0.0;  // t0 at the tip below which nothing is met
  double base[3] = {};
  double axis[3] = {};

  void prepare(const DexelDirectionContext& c, const CutterSymbols& tool) {
    for (int k = 0; k < 3; k++) {
      base[k] = c.base[k];
      axis[k] = c.axis[k];
    }
    parallel = axis[0] == 0.0 && axis[1] == 0.0;
    perpendicular = axis[2] == 0.0;
    double bound = outer_bound_radius(tool);
    bound_squared = bound * bound;
    double aa = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    if (!(aa > 0.0)) {
      parallel = perpendicular = false;
      return;
    }
    double lowest = 0.0;
    for (int k = 0; k < 5; k++) {
      if (k == 4 && !tool.neck_flag) continue;
      double h = 0.0;
      for (int m = 0; m < 3; m++) h += (c.landmark[k][m] - base[m]) * axis[m];
      h /= aa;
      lowest = std::min(lowest, h);
      if (k == 0) lowest = std::min(lowest, h - std::max(g_tool_placement_landmarks.range_radius, tool.R));
    }
    lowest_parameter = lowest * aa - kHeightMargin;
  }
  bool misses(DexelLine line) const {
    double d1 = base[0] - line.u, d2 = base[1] - line.v;
    if (parallel) return d1 * d1 + d2 * d2 > bound_squared;
    if (perpendicular) return -(axis[0] * d1 + axis[1] * d2) < lowest_parameter;
    return false;
  }
};

// What the rows of one family's sweep share, made before the hand-off and
// only read by the rows.
struct CuttingSweepPrepared {
  CutterSymbols tool;
  DexelPrefilter prefilter;
  SweepPlacements placements;
};

int sweep_cutting_row(DexelDirectionContext* context, int32_t j, const void* shared) {
  const CuttingSweepPrepared& prepared = *static_cast<const CuttingSweepPrepared*>(shared);
  const bool skippable = prepared.tool.code != kShapeStlMesh;
  SweepRowStates rows;
  for (int32_t i = context->range_low_1; i <= context->range_high_1; i++) {
    if (skippable && prepared.prefilter.misses(DexelLine{context->grid_1[i], context->grid_2[j]})) continue;
    SweptDexel dexel;
    if (!begin_swept_dexel(context, i, j, &dexel)) continue;
    cut_dexel_with_cutter(prepared.tool, prepared.placements, &dexel, &rows);
    finish_swept_dexel(&dexel);
  }
  return 0;
}

}  // namespace

void sweep_cutting_part_of_families(DexelDirectionContext* const* contexts, int32_t count) {
  CuttingSweepPrepared prepared[3];
  DexelRowSweep sweep;
  sweep.sweep_row = sweep_cutting_row;
  const CutterSymbols tool = gather_cutter_symbols();
  // The radius mill's centre search carries the searched height from dexel
  // to dexel (and from family to family): its sweep keeps to one thread.
  sweep.one_thread = tool.code == kShapeRadius && g_check_modes.chip_width == kChipWidthCheckOutput;
  for (int32_t k = 0; k < count && k < 3; k++) {
    DexelDirectionContext* context = contexts[k];
    if (!context->family || !context->work) continue;
    CuttingSweepPrepared& p = prepared[sweep.family_count];
    p.tool = tool;
    p.prefilter.prepare(*context, tool);
    p.placements = make_sweep_placements(*context);
    add_swept_family(&sweep, context, &p);
  }
  sweep_dexel_rows(sweep);
}

int sweep_dexels_cutting_part(DexelDirectionContext* context) {
  DexelDirectionContext* contexts[1] = {context};
  sweep_cutting_part_of_families(contexts, 1);
  return 0;
}

static constexpr double kJoinTolerance = 1e-9;

int union_dexel_ranges(const DexelRangePair& main, const DexelRangePair& other, DexelRangePair out[2]) {
  if (!main.present && !other.present) return 0;
  if (!main.present || !other.present) {
    out[0] = main.present ? main : other;
    return 1;
  }
  const DexelRangePair& m = main;
  const DexelRangePair& o = other;
  if (o.lo >= m.lo && o.hi <= m.hi) {
    out[0] = m;
    return 1;
  }
  if (m.lo >= o.lo && m.hi <= o.hi) {
    out[0] = o;
    return 1;
  }
  if (o.lo >= m.lo && m.lo < o.hi && o.lo - m.hi < kJoinTolerance) {
    out[0] = DexelRangePair{m.lo, o.hi, 1};
    return 1;
  }
  if (o.lo <= m.lo && o.lo < m.hi && m.lo - o.hi < kJoinTolerance) {
    out[0] = DexelRangePair{o.lo, m.hi, 1};
    return 1;
  }
  out[0] = m.lo <= o.lo ? m : o;
  out[1] = m.lo <= o.lo ? o : m;
  return 2;
}

int merge_dexel_ranges(const DexelRangePair* main, const DexelRangePair* second, const DexelRangePair* third,
                       DexelRangePair out[2]) {
  DexelRangePair joined{0.0, 0.0, 0};
  if (main && main->present) joined = *main;
  if (second && second->present) {
    if (joined.present) {
      joined.lo = std::min(joined.lo, second->lo);
      joined.hi = std::max(joined.hi, second->hi);
    } else {
      joined = *second;
    }
  }
  DexelRangePair none{0.0, 0.0, 0};
  return union_dexel_ranges(joined, third ? *third : none, out);
}

void test_piece_against_plane(int dexel_axis, const double* pair, uint8_t* attributes) {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  uint8_t pen = current_pen_code();
  for (int end = 0; end < 2; end++) {
    attributes[end] = pen;
    double height = p.axis_plane[dexel_axis] * pair[end] + sweep_thread_state().dexel_height;
    if (std::fabs(height) > p.cut_length) attributes[end] = static_cast<uint8_t>(pen | kPaintAttributeBit);
  }
}

void test_piece_against_line(int grid_axis_1, int grid_axis_2, int dexel_axis, double u, double v,
                             const double* pair, uint8_t* attributes) {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  const double* a = p.axis;
  double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  if (!(aa > 0.0)) return;
  for (int end = 0; end < 2; end++) {
    double point[3];
    point[grid_axis_1] = u;
    point[grid_axis_2] = v;
    point[dexel_axis] = pair[end];
    double d[3] = {point[0] - p.landmark[0][0], point[1] - p.landmark[0][1], point[2] - p.landmark[0][2]};
    double t = (a[0] * d[0] + a[1] * d[1] + a[2] * d[2]) / aa;
    double e[3] = {d[0] - t * a[0], d[1] - t * a[1], d[2] - t * a[2]};
    double q = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    if (q < g_current_tool_geometry.inner_radius_square) {
      attributes[end] = static_cast<uint8_t>(attributes[end] | kPaintAttributeBit);
    }
  }
}
