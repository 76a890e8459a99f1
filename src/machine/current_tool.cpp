// The current tool selection: the copies of the pot's records, the derived
// geometry of the cutting part, neck, shank and holder, and the follow-up
// (tool solid, length offset, STL mesh, display mark). This file owns
// `g_current_tool`, `g_current_tool_geometry` and `g_current_tool_mutex`.
#include "machine/current_tool.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <utility>

#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/tool_plugin_flags.h"
#include "machine/imported_tool_mesh.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "platform/numbers.h"
#include "work_model/automatic_pitch.h"
#include "work_model/geometry.h"

// Copies one pot's records into g_current_tool and derives from them the radii, heights and slopes
// of the tool's outline, from the tip up to the holder. select_tool_geometry does this under the
// mutex, then rebuilds the tool solid and updates the length offset. The derivation steps depend
// on their order: the neck needs the cutting top radius, the length kinds need the upper radius,
// and the holder steps need the gauge length and the final upper radius. Some steps also change
// the copies, while the tool table itself stays as it was read.
CurrentTool g_current_tool;
CurrentToolGeometry g_current_tool_geometry;
std::recursive_mutex g_current_tool_mutex;

namespace {

// Largest difference between tool radius and corner radius at which a tool without angles still
// counts as a ball.
constexpr double kBallLikeTolerance = 0.001;
constexpr int kMaxPen = 15;

bool automatic_length_offset_on() {
  return g_controller_settings.auto_length_offset || g_controller_settings.automatic_tool_offset;
}

bool is_neck_kind(int32_t kind) { return kind == kLengthNeck || kind == kLengthNeckCut; }
bool is_taper_neck_kind(int32_t kind) { return kind == kLengthTaperNeck || kind == kLengthTaperNeckCut; }

// Step 5: the arbor clearance widens the shank of LENGTH2 and LENGTH3 tools
// and the holder's diameters of the copies.
void widen_by_arbor_clearance(CurrentTool* t, double pitch) {
  // A pitch that is not positive (or is NaN) switches the widening off, even in the fixed-value
  // mode, which does not use the pitch.
  if (!(pitch > 0.0) || g_define_settings.arbor_clearance_mode == kClearanceNo) return;
  if (t->length.kind == kLengthNeck || t->length.kind == kLengthTaperNeck) {
    t->length.shank_diameter = widen_diameter_by_arbor_clearance(t->length.shank_diameter, pitch);
  }
  // ARBOR3 holds one diameter more than it has steps, so its last index is the count itself. A
  // plain holder without steps gives -1 and the loop does not run.
  int last = t->arbor.kind == kArborFlagged ? t->arbor.count : t->arbor.count - 1;
  if (last > kMaxArborSteps) last = kMaxArborSteps;
  for (int i = 0; i <= last; i++) t->arbor.diameter[i] = widen_diameter_by_arbor_clearance(t->arbor.diameter[i], pitch);
}

// Step 6 for an oval tool (code 6); `c` is the flat edge radius.
void derive_oval_constants(const ToolShape& s, double r, double cr, CurrentToolGeometry* g, double* h1) {
  const double E = s.flat_radius, F = s.corner_height;
  double c = g->flat_edge_radius;
  // An ellipse no wider than the tool meets no corner arc, so its full height F is the contact
  // height.
  if (E <= r) {
    g->oval_contact_height = F;
    g->corner_centre_radius = r;
    *h1 = F;
  } else {
    g->corner_centre_radius = r - cr;
    // k is the ellipse's relative height at radius c: with E 10, F 4 and c 6 it is 0.8, so the
    // contact lies 4 - 3.2 = 0.8 above the lowest point. fmax keeps rounding from putting a
    // negative value under the root.
    double k = std::sqrt(std::fmax(0.0, 1.0 - c * c / (E * E)));
    // m is the height of the corner arc's centre above the contact point; added to the contact
    // height it gives the centre height h1.
    double m = std::sqrt(std::fmax(0.0, cr * cr - (c - (r - cr)) * (c - (r - cr))));
    g->oval_contact_height = F - k * F;
    *h1 = F - (k * F - m);
  }
  g->side_cotangent = 0.0;
  g->f_centre_height = *h1;
  g->corner_side_radius = r;
  g->cutting_top_radius = r;
  g->side_apex_height = *h1;
  g->oval_half_width = E;
  g->oval_half_width_square = E * E;
  g->oval_height = F;
}

// Step 6 for every other shape.
void derive_general_constants(const ToolShape& s, double r, double cr, double bottom_deg, double side_deg,
                              CurrentToolGeometry* g, double* h1) {
  const double bottom = bottom_deg * kToolDegreesToRadians;
  const double side = side_deg * kToolDegreesToRadians;
  // Half the angle between the bottom line and the side line. The corner arc touches both lines at
  // cr / tan(half) from their intersection, which lies at the tool radius r.
  const double half_deg = (side_deg + bottom_deg) / 2.0 + 45.0;
  g->corner_centre_radius = g->flat_edge_radius - std::sin(bottom) * cr;
  // The radii may differ by up to the tolerance, so the small remainder is set to exactly 0.
  if (g->ball_like) {
    g->corner_centre_radius = 0.0;
    g->flat_edge_radius = 0.0;
  }
  // A negative corner radius means that the centre height is given directly; the arc itself uses
  // the absolute value.
  g->f_centre_height = s.corner_radius < 0.0f ? s.corner_height
                                              : std::cos(bottom) * cr +
                                                    (g->flat_edge_radius - g->bottom_centre_radius) * g->bottom_slope;
  // A vertical side has no finite cotangent. With 0 in its place the line formula radius *
  // cotangent + h1 gives the arc's centre height at every radius.
  if (side_deg == 0.0) {
    g->side_cotangent = 0.0;
    g->cutting_top_radius = r;
    g->corner_side_radius = r;
    g->side_apex_height = g->f_centre_height;
    *h1 = g->f_centre_height;
  } else {
    g->side_cotangent = 1.0 / tan_degrees(side_deg);
    g->corner_side_radius = std::sin(side) * cr / tan_degrees(half_deg) + r;
    // A given end diameter takes precedence over the one computed from length and side angle.
    g->cutting_top_radius = s.taper_end_diameter > 0.0f
                                ? s.taper_end_diameter / 2.0
                                : (s.length - tan_degrees(bottom_deg) * r) * tan_degrees(side_deg) + r;
    // Height at which the side line, extended downwards, meets the tool axis. With a flat bottom,
    // a side angle of 45 degrees and r 5 it is -5, so the side reaches height 3 at radius 8.
    g->side_apex_height = (tan_degrees(bottom_deg) - g->side_cotangent) * r - g->bottom_slope * g->bottom_centre_radius;
    *h1 = g->side_apex_height;
  }
  if (s.code == kShapeTSlot) {
    float rest = s.thickness - s.corner_radius - s.second_corner_radius;
    // With no straight part left between two equal corners the flank is one full arc, and the edge
    // radius is 0.
    bool symmetric_full = rest == 0.0f && s.corner_radius == s.second_corner_radius;
    g->t_slot_edge_radius = symmetric_full ? 0.0 : r - s.second_corner_radius;
  }
}

// Steps 6 and 7: the constants of the cutting part. Returns h1.
double derive_shape_constants(const ToolShape& s, CurrentToolGeometry* g) {
  // An oval has no bottom or side angle; whatever its record holds there is ignored.
  const bool oval = s.code == kShapeOval;
  const double bottom_deg = oval ? 0.0 : s.bottom_angle;
  const double side_deg = oval ? 0.0 : s.side_angle;
  const double bottom = bottom_deg * kToolDegreesToRadians;
  const double half_deg = (side_deg + bottom_deg) / 2.0 + 45.0;
  const double r = s.diameter / 2.0;
  const double cr = oval ? s.corner_radius : std::fabs(s.corner_radius);
  g->corner_radius = cr;
  g->corner_radius_square = cr * cr;
  // Only this shape, with both values positive, has a bottom that starts away from the axis; for
  // the others the centre radius is 0.
  const bool pointed_other = s.code == kShapeOther && s.bottom_angle > 0.0f && s.bottom_centre_diameter > 0.0f;
  g->bottom_centre_radius = pointed_other ? s.bottom_centre_diameter / 2.0 : 0.0;
  g->bottom_centre_height = s.bottom_centre_diameter > 0.0f ? -tan_degrees(bottom_deg) * g->bottom_centre_radius : 0.0;
  g->bottom_slope = oval ? -1.0 : tan_degrees(bottom_deg);
  const bool no_angles = bottom_deg == 0.0 && side_deg == 0.0;
  // Ball-like and flat-like exclude each other, and a tool with any angle is neither.
  g->ball_like = no_angles && std::fabs(r - cr) < kBallLikeTolerance;
  g->flat_like = no_angles && !g->ball_like && cr == 0.0;

  if (s.code == kShapeBall || s.code == kShapeTaperBall) {
    g->flat_edge_radius = 0.0;
  } else if (!oval) {
    g->flat_edge_radius = no_angles ? r - cr : r - std::cos(bottom) * cr / tan_degrees(half_deg);
  } else {
    // Without a corner the oval runs out to the side.
    g->flat_edge_radius = cr != 0.0 ? solve_oval_tool_contact(s.flat_radius, s.corner_height, cr, s.diameter) : r;
  }

  double h1 = 0.0;
  if (oval) {
    derive_oval_constants(s, r, cr, g, &h1);
  } else {
    derive_general_constants(s, r, cr, bottom_deg, side_deg, g, &h1);
  }
  g->bottom_line_height = g->flat_edge_radius * g->bottom_slope + g->bottom_centre_height;
  // Both heights come from the side line, radius * cotangent + h1, taken at the corner's end and
  // at the top of the cutting part.
  g->corner_side_height = g->corner_side_radius * g->side_cotangent + h1;
  g->side_top_height = g->cutting_top_radius * g->side_cotangent + h1;
  return h1;
}

// Step 8: the neck and the upper radius.
void derive_neck(const CurrentTool& t, CurrentToolGeometry* g) {
  const ToolShape& s = t.shape;
  if (s.code == kShapeTSlot) {
    g->upper_radius = s.neck_diameter / 2.0;
    g->neck_radius = g->upper_radius;
    g->inner_radius_square = 0.0;
  } else {
    const double top = g->cutting_top_radius;
    g->neck_radius = top;
    // Only a shank at least as wide as the cutting part can change the neck radius. A neck value
    // of 0 or more is a diameter and comes first; a negative one leaves the choice to the height
    // check type.
    if (!(top > t.length.shank_diameter / 2.0)) {
      if (t.length.neck_value >= 0.0f) {
        g->neck_radius = t.length.neck_value / 2.0;
      } else if (t.length.kind < 11) {
        if (g_define_settings.height_check_type == kHeightCheckTypeB) {
          g->neck_radius = top + g_define_settings.height_check_value;
        } else if (g_define_settings.height_check_type == kHeightCheckTypeC) {
          g->neck_radius = 0.0;
        }
      }
    }
    // A neck radius of 0, as height check type C sets it, does not count as a neck.
    g->neck_flag = g->neck_radius != top && g->neck_radius > 0.0;
    g->upper_radius = top;
    // The inner radius is the outer one less the ring width: diameter 50 and ring width 8 give 17,
    // stored as 289.
    double inner = s.diameter / 2.0 - s.ring_width;
    g->inner_radius_square = s.code == kShapeVertical ? inner * inner : 0.0;
  }
  // Keeps the radius from before the length kinds replace it with that of the shank.
  g->upper_radius_copy = g->upper_radius;
}

// Step 9: the length kinds complete the copies and give the neck and shank.
void derive_length_kind(CurrentTool* t, CurrentToolGeometry* g) {
  ToolLengthRecord& len = t->length;
  const double u = g->upper_radius;
  const double sr = len.shank_diameter / 2.0;
  g->gauge_length = len.length;
  // Without a length the tool gets three upper diameters: an upper radius of 5 gives 30, which
  // also goes into the copy.
  if (len.kind == kLengthNone) {
    g->under_neck_length = 6.0 * u;
    len.length = round_double_to_float(6.0 * u);
  } else if (len.kind == kLengthPlain) {
    g->taper_length = 0.0;
    g->under_neck_length = len.length;
  } else if (is_neck_kind(len.kind)) {
    g->under_neck_length = len.a;
    g->taper_length = len.b;
    // Height gained per unit of radius: b 10 between radii 5 and 10 gives 2. A shank that is not
    // wider has no taper, and the test also avoids a division by 0.
    g->taper_slope = sr > u ? len.b / (sr - u) : 0.0;
    g->upper_radius = sr;
    float reach = len.a + len.b;
    // The cutting kinds cut along neck and taper too, so the cutting length is raised to cover
    // both.
    if (len.kind == kLengthNeckCut && t->shape.length <= reach) t->shape.length = reach;
  } else if (is_taper_neck_kind(len.kind)) {
    g->under_neck_length = len.a;
    double shank = u;
    // A shank no wider than the cutting part leaves no cone: the radius stays u and the taper
    // length becomes just b.
    if (sr <= u) {
      g->taper_slope = 0.0;
      g->first_taper_cotangent = 0.0;
      g->first_taper_end_radius = u;
    } else {
      shank = sr;
      g->upper_radius = sr;
      // A second taper angle of 0 (or none given) has no cone: the shank
      // starts with a flat shoulder at the top of the first taper.
      g->taper_slope = len.d == 0.0f ? 0.0 : 1.0 / std::tan(len.d * kToolDegreesToRadians);
      // An angle of 0 would divide by 0. DBL_MAX makes the radius gained over b vanish, so the
      // first taper stays a cylinder of radius u.
      g->first_taper_cotangent = len.c == 0.0f ? DBL_MAX : 1.0 / std::tan(len.c * kToolDegreesToRadians);
      g->first_taper_end_radius = u + len.b / g->first_taper_cotangent;
    }
    // The first taper's height b plus that of the second cone. With u 5, b 3, both angles 45
    // degrees and a shank radius of 10, the first taper ends at radius 8 and the length is 2 + 3 =
    // 5.
    g->taper_length = (shank - g->first_taper_end_radius) * g->taper_slope + len.b;
    double reach = len.a + g->taper_length;
    if (len.kind == kLengthTaperNeckCut && t->shape.length <= reach) t->shape.length = round_double_to_float(reach);
  }
}

// Step 10: the holder steps' radii and top heights.
void derive_holder_steps(const CurrentTool& t, CurrentToolGeometry* g) {
  const ArborRecord& arbor = t.arbor;
  if (!arbor.defined) return;
  int count = arbor.count < 0 ? 0 : (arbor.count > kMaxArborSteps ? kMaxArborSteps : arbor.count);
  double radius = g->upper_radius;
  double top = g->gauge_length;
  for (int i = 0; i < count; i++) {
    top += arbor.height[i];
    // The radius never shrinks going up: over an upper radius of 10, the diameters 30 and 20 both
    // give 15.
    radius = std::fmax(arbor.diameter[i] / 2.0, radius);
    g->step_radii[i] = radius;
    g->step_top_heights[i] = top;
  }
  // The extra entry closes the last ARBOR3 step with its upper diameter, at the height already
  // reached.
  if (arbor.kind == kArborFlagged) {
    g->step_radii[count] = std::fmax(arbor.diameter[count] / 2.0, radius);
    g->step_top_heights[count] = top;
  }
}

// Step 12: the mesh of an STL tool, read with this pot's own offset.
void reload_stl_tool(const ToolShape& s) {
  const MachineDefinition& m = g_machine_definition;
  SpindleTilt tilt{m.angle_head, m.angle_head_a, m.angle_head_b, m.angle_head_c};
  double height = 0.0;
  // The gauge length changes only when the mesh was read; otherwise it keeps its value.
  if (reload_imported_tool_mesh(s.named ? s.name : std::string(), s.import_offset, &tilt, &height) == 1) {
    g_tool_solid_mesh.gauge_length = height;
  }
}

int clamp_pen(int32_t pen) { return pen < 0 ? 0 : (pen > kMaxPen ? kMaxPen : pen); }

}  // namespace

// The fixed value is added on both sides. Every other mode uses the pitch, so callers must rule
// out kClearanceNo first. D 20 with pitch 1 gives 2 * sqrt(0.25 + 121), about 22.02.
float widen_diameter_by_arbor_clearance(float D, double pitch) {
  if (g_define_settings.arbor_clearance_mode == kClearanceValue) {
    return round_double_to_float(D + 2.0 * g_define_settings.arbor_clearance_value);
  }
  const double p = pitch;
  return round_double_to_float(2.0 * std::sqrt((p / 2.0) * (p / 2.0) + (D / 2.0 + p) * (D / 2.0 + p)));
}

// Needs the cutting top radius, so it must run after the derivation, which also clears the
// geometry. Modes other than the two tested leave a clearance of 0.
void compute_tool_clearance() {
  CurrentToolGeometry& g = g_current_tool_geometry;
  const DefineSettings& d = g_define_settings;
  g.tool_clearance = 0.0;
  if (d.tool_clearance_mode == kClearanceValue) g.tool_clearance = d.tool_clearance_value;
  if (d.tool_clearance_mode == kClearanceYes) g.tool_clearance = g_pitch_settings.work_pitch;
  g.tool_clearance_radius = g.cutting_top_radius + g.tool_clearance;
}

// Finds the radius at which the ellipse of half width E and height F has the same slope as the
// corner arc centred at e. Squaring that condition gives a quartic, which shrinks to a quadratic
// when E equals F. For E and F 10, cr 1 and D 10 the solutions are about 3.64 and 4.44.
double solve_oval_tool_contact(double E, double F, double cr, double D) {
  const double h = D / 2.0;
  const double e = h - cr;
  double roots[8] = {};
  int count;
  if (E != F) {
    const double q = E * E - F * F;
    if (q == 0.0) return 0.0;
    const double e4 = E * E * E * E;
    count = solve_quartic(1.0, -2.0 * e, e * e - e4 / q + F * F * cr * cr / q, 2.0 * e4 * e / q, -e4 * e * e / q, roots);
  } else {
    if (E == 0.0) return 0.0;
    const double f_over_e = F / E, cr_over_e = cr / E;
    count = solve_quadratic(f_over_e * f_over_e * cr_over_e * cr_over_e - 1.0, 2.0 * e, -e * e, roots);
  }
  for (int i = 0; i < count; i++) {
    double x = roots[2 * i];
    // Squaring adds solutions off the corner; only one strictly between the arc's centre and the
    // tool radius counts, here 4.44 between 4 and 5. Without one the result is 0.
    if (x > e && x < h) return x;
  }
  return 0.0;
}

// Widens the diameters in place, so each call needs a fresh copy of the records; a second call on
// the same copy would widen them again.
void derive_tool_geometry(CurrentTool* tool, double pitch, CurrentToolGeometry* geometry) {
  widen_by_arbor_clearance(tool, pitch);
  *geometry = CurrentToolGeometry{};
  derive_shape_constants(tool->shape, geometry);
  derive_neck(*tool, geometry);
  derive_length_kind(tool, geometry);
  derive_holder_steps(*tool, geometry);
}

int select_tool_geometry(int32_t pot, double pitch) {
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  const ToolTable& table = g_tool_table;
  if (pot < 0 || pot > max_tool_pot()) return -1;
  CurrentTool copy;
  // Filled in a local copy first, so running out of memory leaves the current tool unchanged.
  try {
    copy.shape = table.shapes[pot];
  } catch (const std::bad_alloc&) {
    return -2;
  }
  copy.length = table.lengths[pot];
  copy.arbor = table.arbors[pot];
  copy.feed_optimize = table.feed_optimize[pot];
  copy.shift = table.shifts[pot];
  if (pot == 0 && copy.shift == kTemporaryToolShiftMarker) copy.shift = 0.0f;
  copy.pen = g_current_tool.pen;
  copy.attribute = g_current_tool.attribute;
  // Pot 0 with a negative pen keeps the pen and attribute of the tool selected before.
  if (pot > 0 || table.pens[pot] >= 0) {
    copy.pen = clamp_pen(table.pens[pot]);
    // The clamp to 15 keeps the product within a byte: 15 * 16 is 240.
    copy.attribute = static_cast<uint8_t>(copy.pen * 16);
  }
  g_current_tool = std::move(copy);
  CurrentTool& t = g_current_tool;

  // The copies are already replaced here, but g_current_tool_geometry still holds the previous
  // tool's values.
  if (!t.shape.defined) {
    if (pot > 0) g_temporary_tool_flag.store(0);
    mark_scene_display_list(kToolDisplayList);
    g_tool_solid_mesh.gauge_length = g_machine_definition.tool_holder_offset;
    g_tool_solid_mesh.top_height = 0.0;
    if (automatic_length_offset_on()) g_nc_modal_state.length = 0.0;
    return 0;
  }

  derive_tool_geometry(&t, pitch, &g_current_tool_geometry);
  compute_tool_clearance();

  build_tool_solid_model();
  if (pot > 0) g_temporary_tool_flag.store(0);
  if (automatic_length_offset_on()) update_tool_base_point_offset();
  const ControllerSettings& c = g_controller_settings;
  // On such a lathe the offset vector also depends on the position of the first rotary axis, so it
  // is updated after the base point offset.
  if (c.lathe_machine && c.automatic_tool_offset && c.rotary_letters[0] == 'B') {
    update_length_offset_vector(g_machine_position.axes[kRotary1Index].load());
  }
  // Comes after the solid is built, so the height read from the mesh is the last gauge length
  // written here.
  if (t.shape.code == kShapeStlMesh) reload_stl_tool(t.shape);
  mark_scene_display_list(kToolDisplayList);
  return 1;
}
