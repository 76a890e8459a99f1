// The solid of every cutter shape at one dexel, built from the line crossings
// of the tool's primitives and cut from the dexel's working copy. Stateless;
// the context's landmark 1 moves during the radius mill's centre search.
#include "simulation/cutting_sweep_shapes.h"

#include <algorithm>
#include <cmath>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "machine/tool_shapes.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/run_records.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"

namespace {

// The result for a solid that the dexel line misses. Its zero ends mean nothing, so `present` has
// to be tested before lo and hi are used.
constexpr DexelRangePair kAbsent{0.0, 0.0, 0};
// Room for the few values of a disc's collected crossings.
constexpr int kDiscValues = 8;

// Any count other than two is treated as a miss, so callers never see a half-open range.
DexelRangePair pair_of(const DexelCrossings& c) {
  if (c.count != 2) return kAbsent;
  return DexelRangePair{c.s[0], c.s[1], 1};
}

// A torus result taken whole: its first and last crossing.
DexelRangePair torus_hull(const DexelCrossings& c) {
  if (c.count == 2) return DexelRangePair{c.s[0], c.s[1], 1};
  // Four crossings mean that the line passes through the tube twice. The gap is filled here: {1,
  // 2, 5, 6} becomes [1, 6].
  if (c.count == 4) return DexelRangePair{c.s[0], c.s[3], 1};
  return kAbsent;
}

// Spans both ranges and also whatever lies between them: [0, 2] and [5, 7] give [0, 7]. An absent
// range leaves the other one unchanged.
DexelRangePair hull(const DexelRangePair& a, const DexelRangePair& b) {
  if (!a.present) return b;
  if (!b.present) return a;
  return DexelRangePair{std::min(a.lo, b.lo), std::max(a.hi, b.hi), 1};
}

// A miss before the first hit keeps -1, and the first miss after a hit gives 1, at which the
// callers stop testing. This holds because a row meets a convex solid in one unbroken run; it
// needs the dexels visited in row order and the states back at -1 for each new row.
void update_row(int8_t* row, bool met) {
  if (met) {
    *row = 0;
  } else if (*row == 0) {
    *row = 1;
  }
}

// The solid tests of one dexel of one context.
struct DexelSolids {
  const CutterSymbols& tool;
  const SweepPlacements& placements;
  SweptDexel* dexel;
  const DexelDirectionContext& context;

  // The placement at `base`: the sweep's own for the tip and the landmarks
  // (landmark 1 of the radius mill moves during its search), else made here.
  const SolidPlacement* place(const double* base, SolidPlacement* scratch, bool reversed = false) const {
    if (!reversed) {
      // Bases are compared by address, not by value: only the context's own arrays find their
      // prepared placement, while an equal point held elsewhere is placed anew.
      if (base == context.base) return &placements.tip;
      for (int k = 0; k < 5; k++) {
        if (base != context.landmark[k] || (k == 1 && tool.code == kShapeRadius)) continue;
        return &placements.landmark[k];
      }
    }
    *scratch = solid_at(context, base, reversed);
    // The result may point to the caller's scratch, which therefore has to outlive the
    // intersection call that uses it.
    return scratch;
  }
  DexelRangePair cylinder(const double* base, double radius, double length) const {
    SolidPlacement scratch;
    DexelCrossings c;
    intersect_dexel_cylinder(place(base, &scratch), radius, length, dexel->line, &c);
    return pair_of(c);
  }
  DexelRangePair open_cylinder(const double* base, double radius) const {
    SolidPlacement scratch;
    DexelCrossings c;
    intersect_dexel_shank_cylinder(place(base, &scratch), radius, 0.0, dexel->line, &c);
    return pair_of(c);
  }
  // `growth` is the change of radius per unit of length from `base`. With `reversed` the length
  // runs against the tool axis.
  DexelRangePair cone(const double* base, double radius, double growth, double length, bool reversed = false) const {
    SolidPlacement scratch;
    DexelCrossings c;
    intersect_dexel_cone_growing(place(base, &scratch, reversed), radius, growth, length, dexel->line, &c);
    return pair_of(c);
  }
  DexelCrossings torus(const double* base, double ring, double tube) const {
    SolidPlacement scratch;
    DexelCrossings c;
    intersect_dexel_torus(place(base, &scratch), ring, tube, dexel->line, &c);
    return c;
  }
  // Sphere of `radius` about `centre`: inside when the squared distance of
  // the dexel line from the centre is below radius^2.
  DexelRangePair sphere(const double* centre, double radius_squared) const {
    // Points are permuted to the grid, so components 0 and 1 lie across the dexel and component 2
    // runs along it.
    double d1 = centre[0] - dexel->line.u, d2 = centre[1] - dexel->line.v;
    double rho2 = d1 * d1 + d2 * d2;
    // A line that only touches the sphere counts as a miss, and the square root below always gets
    // a positive value.
    if (!(rho2 < radius_squared)) return kAbsent;
    double h = std::sqrt(radius_squared - rho2);
    return DexelRangePair{centre[2] - h, centre[2] + h, 1};
  }

  // The body cylinder above the cutting part from `base` at height `h`.
  DexelRangePair body_cylinder(const double* base, double h, double radius, int8_t* row) const {
    if (*row == 1) return kAbsent;
    DexelRangePair pair = kAbsent;
    // The radii decide where the body ends: at La when the cutting radius exceeds Rsh, otherwise
    // at the flute length. Since h is subtracted, the top stays at the same height above the tip
    // wherever the base lies: La = 50 and h = 5 give a length of 45. A base at or above the top
    // gives no body.
    if (tool.Rcut > tool.Rsh) {
      if (h < tool.La) pair = cylinder(base, radius, tool.La - h);
    } else if (tool.Rcut != tool.Rnk) {
      if (h < tool.flute) pair = cylinder(base, radius, tool.flute - h);
    } else {
      // With equal cutting and neck radii neither La nor the flute length limits the cylinder.
      pair = open_cylinder(base, radius);
    }
    // Also runs when the length test left the pair absent, which counts as a miss for the row.
    update_row(row, pair.present);
    return pair;
  }

  // A tool without a neck returns before the row state is touched. The neck uses the open cylinder
  // from landmark 4.
  DexelRangePair neck(int8_t* row) const {
    if (!tool.neck_flag || *row == 1) return kAbsent;
    DexelRangePair pair = open_cylinder(context.landmark[4], tool.Rnk);
    update_row(row, pair.present);
    return pair;
  }

  // Cuts one interval with the paint rule.
  int cut(const DexelRangePair& pair) const {
    // The overlap test comes first so that faces are not worked out for a range that earlier cuts
    // have already emptied.
    if (!pair.present || !swept_dexel_overlaps(dexel, pair.lo, pair.hi)) return 0;
    return cut_swept_dexel(dexel, pair.lo, pair.hi, cutting_faces(context.dexel_axis, pair.lo, pair.hi));
  }
  // The results can be dropped because cut_dexel_list has already raised the flag when a cut did
  // not fit.
  void cut_all(const DexelRangePair* pairs, int n) const {
    for (int k = 0; k < n; k++) cut(pairs[k]);
  }
};

// Collected crossings of a composite solid as a bare ascending value list.
struct CollectedRanges {
  // A torus gives at most four values and each subtraction adds at most two, so two subtractions
  // from a full torus still fit.
  double values[kDiscValues];
  int32_t n = 0;

  // Reduces the list to one range, so every gap made by an earlier subtraction disappears: {1, 2,
  // 5, 6} joined with [4, 8] becomes {1, 8}. Subtractions that must last have to come after the
  // final hull.
  void hull_with(const DexelRangePair& pair) {
    if (!pair.present) return;
    if (n == 0) {
      values[0] = pair.lo;
      values[1] = pair.hi;
    } else {
      values[0] = std::min(values[0], pair.lo);
      values[1] = std::max(values[n - 1], pair.hi);
    }
    // Set last, because the line for the upper end still needs the old count to find the last
    // value.
    n = 2;
  }
  void take(const DexelCrossings& c) {
    // Any other count empties the list, so whatever it held before is gone too.
    n = (c.count == 2 || c.count == 4) ? c.count : 0;
    for (int32_t k = 0; k < n; k++) values[k] = c.s[k];
  }
  void subtract(const DexelRangePair& pair) {
    // Removing a middle part splits an interval and needs two more values: {0, 10} less [4, 6]
    // becomes {0, 4, 6, 10}. The size test keeps that inside the array; without the room the list
    // stays as it is.
    if (pair.present && n > 0 && n + 2 <= kDiscValues) subtract_interval_from_list(values, &n, pair.lo, pair.hi);
  }
  DexelRangePair whole() const {
    if (n < 2) return kAbsent;
    return DexelRangePair{values[0], values[n - 1], 1};
  }
  // Cuts interval by interval, so material in the gaps between them is kept.
  void cut_each(const DexelSolids& solids) const {
    for (int32_t k = 0; k + 1 < n; k += 2) solids.cut(DexelRangePair{values[k], values[k + 1], 1});
  }
};

// The sphere and the body both start from landmark 0, so the body is given Hc as its starting
// height. Merging before cutting means that overlapping parts are cut as one interval.
void cut_ball(const DexelSolids& s, SweepRowStates* rows) {
  const ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  DexelRangePair sphere = s.sphere(s.context.landmark[0], p.range_radius_squared);
  DexelRangePair body = s.body_cylinder(s.context.landmark[0], s.tool.Hc, p.range_radius, &rows->body);
  DexelRangePair neck = s.neck(&rows->neck);
  DexelRangePair out[2];
  // The merge fills `out` while the arguments are evaluated, before cut_all reads it, and its
  // return value is the number of ranges to cut.
  s.cut_all(out, merge_dexel_ranges(&sphere, &body, &neck, out));
}

void cut_flat_or_vertical(const DexelSolids& s, SweepRowStates* rows) {
  // The body starts at the tip itself, hence height 0, and there is no separate bottom solid.
  DexelRangePair body = s.body_cylinder(s.context.base, 0.0, s.tool.D / 2.0, &rows->body);
  DexelRangePair neck = s.neck(&rows->neck);
  DexelRangePair out[2];
  int n = union_dexel_ranges(body, neck, out);
  // The line test and the clearance measure below handle one interval; with none or two the plain
  // cut is used for this shape as well.
  if (s.tool.code != kShapeVertical || n != 1) {
    s.cut_all(out, n);
    return;
  }
  const DexelDirectionContext& c = s.context;
  if (!swept_dexel_overlaps(s.dexel, out[0].lo, out[0].hi)) return;
  NewSurfaceAttributes faces = cutting_faces(c.dexel_axis, out[0].lo, out[0].hi);
  // The line test works on the attributes already set by cutting_faces, so it has to follow that
  // call. A rapid move keeps its faces unchanged.
  if (g_nc_move.motion_type != kMotionRapid) {
    double pair[2] = {out[0].lo, out[0].hi};
    test_piece_against_line(c.grid_axis_1, c.grid_axis_2, c.dexel_axis, s.dexel->line.u, s.dexel->line.v, pair,
                            faces.attributes);
  }
  // Measures only what this cut really removed. The pieces have to be read here, since the next
  // cut on this thread replaces them.
  if (cut_swept_dexel(s.dexel, out[0].lo, out[0].hi, faces) == 1 && g_check_modes.chip_width > kCheckOff) {
    const RemovedPieces& pieces = last_removed_pieces();
    measure_radial_clearance(current_cut_measure_inputs(), c.grid_axis_1, c.grid_axis_2, c.dexel_axis,
                             s.dexel->line.u, s.dexel->line.v, pieces.values, pieces.count);
  }
}

// The cases are tried in order and the first that applies decides: an oval never reaches the cone
// test, and a tip cone takes precedence over the flat bottom.
DexelRangePair general_bottom(const DexelSolids& s) {
  const CutterSymbols& t = s.tool;
  if (t.code == kShapeOval) {
    DexelCrossings c;
    intersect_dexel_ellipsoid_cap(&s.placements.tip, t.oval_E, t.oval_F, t.oval_cap, s.dexel->line, &c);
    return pair_of(c);
  }
  if (t.tip_cone_height > 0.0) {
    // The slope is divided by in the next step, so zero, negative and NaN values give no bottom. A
    // slope of 0.5 makes the radius grow by 2 per unit of height.
    if (!(t.bottom_slope > 0.0)) return kAbsent;
    return s.cone(s.context.base, t.tip_radius, 1.0 / t.bottom_slope, t.tip_cone_height);
  }
  if (t.Rb > 0.0) return s.cylinder(s.context.base, t.Rc, t.Hc);
  if (t.code == kShapeTaperBall) return s.sphere(s.context.landmark[0], t.R * t.R);
  return kAbsent;
}

void cut_general(const DexelSolids& s, SweepRowStates* rows) {
  const CutterSymbols& t = s.tool;
  const DexelDirectionContext& c = s.context;
  DexelRangePair main = general_bottom(s);
  // Bottom, corner and side are joined by hull into one range, which closes gaps between their
  // crossings. The taper ball has its sphere from general_bottom and takes no corner torus.
  if (t.code != kShapeTaperBall && t.Rs > t.Rb) main = hull(main, torus_hull(s.torus(c.landmark[1], t.Rc, t.R)));
  // The side cone runs from Ht0 to Ht1, starting with radius Rs. When Rs already reaches Rm there
  // is no side left to add.
  if (t.Rs < t.Rm) main = hull(main, s.cone(c.landmark[2], t.Rs, t.side_slope, t.Ht1 - t.Ht0));
  DexelRangePair body = s.body_cylinder(c.landmark[3], t.Ht1, g_tool_placement_landmarks.range_radius, &rows->body);
  DexelRangePair neck = s.neck(&rows->neck);
  DexelRangePair out[2];
  s.cut_all(out, merge_dexel_ranges(&main, &body, &neck, out));
}

// The other codes with a negative R in the tool table: a concave corner.
void cut_general_concave(const DexelSolids& s, SweepRowStates* rows) {
  const CutterSymbols& t = s.tool;
  const DexelDirectionContext& c = s.context;
  // The concave corner is taken out of the body, which therefore starts at Hc - R, and the torus
  // only matters where the body is met.
  DexelRangePair body =
      s.body_cylinder(c.landmark[3], t.Hc - t.R, g_tool_placement_landmarks.range_radius, &rows->body);
  if (body.present) {
    CollectedRanges list;
    list.hull_with(body);
    DexelCrossings torus = s.torus(c.landmark[2], t.Rs, t.R);
    // Each pass through the tube is subtracted separately: a body {0, 20} with crossings 2, 4, 10,
    // 12 leaves {0, 2, 4, 10, 12, 20}, three intervals to cut.
    if (torus.count == 2 || torus.count == 4) list.subtract(DexelRangePair{torus.s[0], torus.s[1], 1});
    if (torus.count == 4) list.subtract(DexelRangePair{torus.s[2], torus.s[3], 1});
    list.cut_each(s);
  }
  // The part inside the corner is a plain cylinder from the tip with radius Rc. It is cut after
  // the body, and the overlap test skips whatever is already gone.
  DexelRangePair cylinder = t.Hc > t.R ? s.cylinder(c.base, t.Rc, t.flute) : kAbsent;
  DexelRangePair neck = s.neck(&rows->neck);
  DexelRangePair out[2];
  s.cut_all(out, union_dexel_ranges(cylinder, neck, out));
}

// The T-slot cutter's disc, collected by hull from its parts.
void cut_t_slot(const DexelSolids& s) {
  const CutterSymbols& t = s.tool;
  const DexelDirectionContext& c = s.context;
  const double rr = g_tool_placement_landmarks.range_radius;
  const double side = t.straight_side;
  const double Rc = t.Rc, upper = t.upper_ring;
  // With no straight side and both ring radii zero, the disc is a single sphere about landmark 0.
  if (side == 0.0 && Rc == 0.0 && upper == 0.0) {
    s.cut(s.sphere(c.landmark[0], rr * rr));
  } else {
    CollectedRanges disc;
    if (t.R > 0.0) {
      if (t.R != rr) {
        // A disc without a straight side whose corners meet (equal corner
        // radii, upper ring radius 0) has its core over the whole thickness.
        bool core_spans_disc = side == 0.0 && (Rc == upper || (upper == 0.0 && t.R == t.R2));
        // Otherwise the core covers only the height R of the lower corner, and the side and the
        // upper corner add the rest.
        double length = core_spans_disc ? t.Th : t.R;
        disc.hull_with(hull(s.cylinder(c.base, Rc, length), torus_hull(s.torus(c.base, Rc, t.R))));
      } else {
        disc.hull_with(s.sphere(c.landmark[0], rr * rr));
      }
      // The tube is 2R high, so beyond half the thickness it would pass the disc: R = 3 gives 6
      // against Th = 5. The cylinder above the corner is taken off here, before the side is
      // joined.
      if (t.R > t.Th / 2.0) disc.subtract(s.cylinder(c.landmark[0], t.Rs, t.R));
    }
    if (side > 0.0) {
      DexelRangePair part = kAbsent;
      // Any corner radius, or an end diameter that is unset or equal to D, gives a straight
      // cylinder; the two cones apply only to a disc without corners.
      if (t.R != 0.0 || t.R2 != 0.0 || t.D2 == 0.0 || t.D2 == t.D) {
        part = s.cylinder(c.landmark[0], t.Rs, side);
      } else if (t.D2 > t.D) {
        // Half the diameter difference over the height: D = 20, D2 = 30 and side = 5 let the
        // radius grow by 1 per unit.
        part = s.cone(c.base, t.Rs, (t.D2 - t.D) / (2.0 * side), side);
      } else {
        double top[3];
        // For a disc narrowing upwards the cone starts at the top and runs back down, which keeps
        // the growth positive: D = 30, D2 = 20 and side = 5 go from radius 10 to 15.
        for (int k = 0; k < 3; k++) top[k] = c.base[k] + side * c.axis[k];
        part = s.cone(top, t.D2 / 2.0, (t.D - t.D2) / (2.0 * side), side, true);
      }
      disc.hull_with(part);
    }
    // The upper corner is cut whenever it exists, also when both corners
    // share one ring radius.
    if (t.R2 > 0.0) {
      disc.hull_with(s.cylinder(c.landmark[2], upper, t.R2));
      // The upper corner is trimmed in its own list, so that its subtraction cannot take anything
      // from the parts already collected in `disc`.
      CollectedRanges corner;
      corner.take(s.torus(c.landmark[1], upper, t.R2));
      if (t.R2 > t.Th / 2.0) corner.subtract(s.cylinder(c.landmark[1], t.Rs, t.R2));
      disc.hull_with(corner.whole());
    }
    disc.cut_each(s);
  }
}

// The body is cut after the disc as a separate interval, so the two are not merged and the disc's
// own range stays as computed.
void cut_t_slot_with_body(const DexelSolids& s, SweepRowStates* rows) {
  cut_t_slot(s);
  s.cut(s.body_cylinder(s.context.landmark[0], s.tool.Hc, s.tool.Rcut, &rows->body));
}

// Radius mill, chip-width output: raises the centre height while the core
// would still remove material from this dexel; the work is not changed.
void search_radius_mill_centre(const DexelSolids& s, SweepRowStates* rows) {
  // Taken through the dexel's pointer because landmark 1 is rewritten below, which the const
  // reference in `s` does not allow.
  DexelDirectionContext& c = *s.dexel->context;
  ToolOutputMeasures& measures = g_tool_output_measures;
  // Ends as soon as the core misses the line or removes nothing. The height is shared and only
  // rises: if material is met at 2.0 and 2.1 but not at 2.2, it stays at 2.2 for the following
  // dexels.
  for (;;) {
    g_alarm_flags.bottom.store(0);
    if (rows->core == 1) return;
    // The core stands at the searched height, also in the families swept
    // after the one that raised it.
    for (int k = 0; k < 3; k++) c.landmark[1][k] = c.base[k] + measures.centre_height * c.axis[k];
    // The radius depends on the height, so it is worked out again in every round.
    double radius = ball_tool_depth_formula(s.tool.D, s.tool.R, measures.centre_height);
    DexelRangePair core = s.open_cylinder(c.landmark[1], radius);
    update_row(&rows->core, core.present);
    if (!core.present || !(core.lo < core.hi)) return;
    BoundaryBuffer& trial = sweep_trial_copy();
    // Loaded afresh each round, because the previous trial cut has changed the copy.
    load_dexel_into_buffer(*c.family, s.dexel->index, &trial);
    DexelCut cut{core.lo, core.hi, c.pitch, c.grid_d[0], s.dexel->area, g_new_surface_attributes};
    RemovedPieces& pieces = sweep_trial_pieces();
    pieces.volume = 0.0;
    // A cut that would pass the boundary limit still meets material.
    if (cut_interval_from_dexel_with_volume(&trial, cut, &pieces) == 0) return;
    measures.centre_height += 0.1;
  }
}

void cut_radius_mill(const DexelSolids& s, SweepRowStates* rows) {
  const CutterSymbols& t = s.tool;
  const DexelDirectionContext& c = s.context;
  const int32_t mode = g_check_modes.chip_width;
  // In output mode the core is only searched, not cut. In the other modes it is cut at landmark 1,
  // and with the check on the bottom flag is raised when this removed material.
  if (mode == kChipWidthCheckOutput) {
    search_radius_mill_centre(s, rows);
  } else if (rows->core != 1) {
    DexelRangePair core = s.open_cylinder(c.landmark[1], t.E);
    update_row(&rows->core, core.present);
    if (s.cut(core) == 1 && mode > kCheckOff) g_alarm_flags.bottom.store(1);
  }
  DexelRangePair body = s.body_cylinder(c.landmark[0], t.Hc, g_tool_placement_landmarks.range_radius, &rows->body);
  if (body.present) {
    const double H = g_tool_output_measures.centre_height;
    DexelRangePair core = kAbsent;
    // The core's height above landmark 0 comes from the searched centre height in output mode and
    // from F otherwise; a core not rising above R is left out.
    if (mode == kChipWidthCheckOutput) {
      if (H > t.R) core = s.cylinder(c.landmark[0], t.E, H - t.R);
    } else if (t.R < t.F) {
      core = s.cylinder(c.landmark[0], t.E, t.F - t.R);
    }
    // A core covering the lower end shortens the body: [0, 10] with core [-1, 4] leaves [4, 10].
    if (core.present && core.lo <= body.lo && core.hi > body.lo && core.hi < body.hi) {
      body.lo = core.hi;
      // A core strictly inside splits the body: [0, 10] with core [4, 6] gives the cuts [0, 4] and
      // [6, 10].
      s.cut(body);
    } else if (core.present && core.lo > body.lo && core.hi < body.hi) {
      s.cut(DexelRangePair{body.lo, core.lo, 1});
      s.cut(DexelRangePair{core.hi, body.hi, 1});
    } else {
      s.cut(body);
    }
  }
  s.cut(s.neck(&rows->neck));
  CollectedRanges corner;
  // The crossings are taken as they are, without a hull, so material between two passes through
  // the tube is not removed by the corner.
  corner.take(s.torus(c.base, t.Rb, t.R));
  corner.cut_each(s);
}

}  // namespace

CutterSymbols gather_cutter_symbols() {
  const ToolShape& shape = g_current_tool.shape;
  const CurrentToolGeometry& g = g_current_tool_geometry;
  CutterSymbols t{};
  t.code = shape.code;
  t.D = shape.diameter;
  t.E = shape.flat_radius;
  t.F = shape.corner_height;
  // Outside the oval the radius is stored without its sign, and R_negative carries the sign from
  // the tool table: -3 gives R = 3 with the flag set.
  t.R = shape.code == kShapeOval ? g.corner_radius : std::fabs(g.corner_radius);
  t.R_negative = shape.corner_radius < 0.0f;
  t.R2 = shape.second_corner_radius;
  t.D2 = shape.taper_end_diameter;
  t.Th = shape.thickness;
  t.W = shape.ring_width;
  t.flute = shape.length;
  t.La = g_current_tool.length.a;
  t.Hc = g.f_centre_height;
  t.Rm = g.cutting_top_radius;
  t.Rcut = g.upper_radius_copy;
  t.Rsh = g.upper_radius;
  t.Rnk = g.neck_radius;
  t.neck_flag = g.neck_flag != 0;
  t.Ht0 = g.corner_side_height;
  t.Ht1 = g.side_top_height;
  t.Rc = g.corner_centre_radius;
  t.Rb = g.flat_edge_radius;
  t.Rs = g.corner_side_radius;
  t.tip_radius = g.bottom_centre_radius;
  t.tip_cone_height = g.bottom_line_height;
  t.bottom_slope = g.bottom_slope;
  // A zero cotangent gives slope 0, a side without growth, and avoids the division by zero.
  t.side_slope = g.side_cotangent != 0.0 ? 1.0 / g.side_cotangent : 0.0;
  t.oval_E = g.oval_half_width;
  t.oval_F = g.oval_height;
  t.oval_cap = g.oval_contact_height;
  t.upper_ring = g.t_slot_edge_radius;
  // Uses Th, R and R2 as set above and so has to come after them: 10 - 2 - 3 leaves 5.
  t.straight_side = t.Th - t.R - t.R2;
  return t;
}

SweepPlacements make_sweep_placements(const DexelDirectionContext& context) {
  SweepPlacements p;
  p.tip = solid_at(context, context.base);
  // These are copies, so they do not follow a landmark that is changed afterwards.
  for (int k = 0; k < 5; k++) p.landmark[k] = solid_at(context, context.landmark[k]);
  return p;
}

void cut_dexel_with_cutter(const CutterSymbols& tool, const SweepPlacements& placements, SweptDexel* dexel,
                           SweepRowStates* rows) {
  DexelSolids solids{tool, placements, dexel, *dexel->context};
  // The shapes named here return before the sign of R is looked at, so a negative R selects the
  // concave solid only for the remaining codes.
  switch (tool.code) {
    case kShapeBall: cut_ball(solids, rows); return;
    case kShapeFlat:
    case kShapeVertical: cut_flat_or_vertical(solids, rows); return;
    case kShapeTSlot: cut_t_slot_with_body(solids, rows); return;
    case kShapeRadius: cut_radius_mill(solids, rows); return;
    default: break;
  }
  if (tool.R_negative) {
    cut_general_concave(solids, rows);
  } else {
    cut_general(solids, rows);
  }
}
