// The tool solid builder: the profile of the built-in shapes and of DXF
// profile tools, the rings, boxes, top height and gauge length. Stateless;
// it fills `g_tool_solid_mesh`, owned by tool_solid_mesh.cpp.
#include "machine/tool_solid_model.h"

#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include "host/scene_dirty_flags.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/tool_solid_mesh.h"
#include "platform/numbers.h"
#include "work_model/automatic_pitch.h"
#include "work_model/geometry.h"

namespace {

// Turns the current tool into a solid in three steps that depend on each other: a radius-height
// profile from the tip upwards, the rings turned from it, and the boxes around those rings. A
// built-in shape gets its profile from its derived geometry, with the bottom, corner, side, neck,
// shank and holder appended in turn to one builder; an imported profile follows its segments.
// Three counts split the points into cutting edge, tool and holder, and the rings and boxes rely
// on them. The ring tables must be allocated before a build, which holds the current tool's mutex
// throughout.
constexpr double kRingAngleStep = 0.17453292519943295;  // 10 degrees
constexpr double kArcDegreesToRadians = 3.141592653589793 / 180.0;
constexpr double kBoxStart = 1000000000.0;
constexpr int kArcInnerPoints = 9;
// The highest index, not the number of candidates: the loop runs from 0 to 10 inclusive, so eleven
// places are tried across a width of two corner radii.
constexpr int kRadiusMillCandidates = 10;
constexpr int kUpperCornerPoints = 5;

// Appends profile points, never beyond the table.
struct ProfileBuilder {
  ToolSolidMesh* mesh;
  int count = 0;
  void add(double x, double h) {
    // A full table drops the point without a report and leaves `count` at 49, so counts taken from
    // the builder never lead past the profile or ring tables.
    if (count >= kToolProfilePointCount) return;
    mesh->profile_radius[count] = x;
    mesh->profile_height[count] = h;
    count++;
  }
  // Needs at least one point in the profile; build_builtin_profile adds the tip before it calls
  // any part.
  double last_height() const { return mesh->profile_height[count - 1]; }
  double last_radius() const { return mesh->profile_radius[count - 1]; }
};

// trunc(span / pitch) kept within [lower, upper]; the lower bound for a pitch
// of 0 or less (and for a span that is not a number).
int subdivision_count(double span, double pitch, int lower, int upper) {
  // The negated comparisons also catch values that are not numbers, and the upper bound is tested
  // before the cast so that a huge quotient never reaches the conversion to int. A span of 3 with
  // pitch 0.4 gives 7.5 and so 7 within [5, 10]; pitch 2 gives 1.5 and so the lower bound 5.
  if (!(pitch > 0.0)) return lower;
  double q = span / pitch;
  if (!(q >= lower)) return lower;
  if (q >= upper) return upper;
  return static_cast<int>(q);
}

// Rounding can push a value that should be 0 slightly below it; the clamp keeps such points from
// becoming NaN and spreading into rings and boxes.
double root_or_zero(double value) { return std::sqrt(std::fmax(0.0, value)); }

bool has_neck_shank(int32_t kind) {
  return kind == kLengthNeck || kind == kLengthTaperNeck || kind == kLengthNeckCut || kind == kLengthTaperNeckCut;
}

// Step 4 of the radius mill: the concave profile; it has no side part.
void add_radius_mill_bottom(const CurrentTool& t, const CurrentToolGeometry& g, ProfileBuilder* b) {
  const ToolShape& s = t.shape;
  const double R = s.corner_radius, E = s.flat_radius, F = s.corner_height, Hc = g.f_centre_height;
  // Lifts the centre point, which the caller has just added at height 0, to F. The next build has
  // to write point 0 again, as both profile builders do.
  b->mesh->profile_height[0] = F;
  b->add(E, F);
  if (R < F) b->add(E, R);
  const double step = s.corner_radius / 5.0f;
  for (int i = 0; i <= kRadiusMillCandidates; i++) {
    // Walks from two corner radii inside the outer radius to the outer radius itself. With
    // diameter 20 and R 5 the step is 1 and x runs from 0 to 10; at i = 5 reach is 0 and the
    // height 0, at i = 2 reach is 3 and the height 0.2 Hc.
    double x = s.diameter / 2.0 - 2.0 * R + i * step;
    // Candidates at or inside the flat radius are skipped, because the profile has already reached
    // E and must not run back inwards.
    if (!(x > E)) continue;
    double reach = R - i * step;
    // Both ends take Hc itself, so rounding in the root cannot move them off the height of the
    // corner centre.
    double h = (i == 0 || i == kRadiusMillCandidates) ? Hc : Hc * (1.0 - root_or_zero(1.0 - reach * reach / (R * R)));
    b->add(x, h);
  }
}

void add_oval_bottom(const CurrentTool& t, const CurrentToolGeometry& g, double pitch, ProfileBuilder* b) {
  const ToolShape& s = t.shape;
  const double E = s.flat_radius, F = s.corner_height, Rb = g.flat_edge_radius;
  const int m = subdivision_count(Rb, pitch, 4, 6);
  for (int k = 1; k <= m; k++) {
    double x = k == m ? Rb : k * Rb / m;
    // The height follows an ellipse with half axes E and F: 0 at the axis and F at x = E. Beyond E
    // the root would have no real value, so F is held.
    double h = x >= E ? F : F * (1.0 - root_or_zero(1.0 - x * x / (E * E)));
    b->add(x, h);
  }
  // The corner arc is only needed when the ellipse is wider than the tool; otherwise the bottom
  // ends at Rb.
  if (!(E > s.diameter / 2.0)) return;
  const double span = s.diameter / 2.0 - Rb;
  const int m2 = subdivision_count(span, pitch, 2, 4);
  const float radius = static_cast<float>(g.corner_radius);
  const float radius_square = radius * radius;
  for (int k = 1; k <= m2; k++) {
    if (k == m2) {
      // The last point is taken from the derived geometry instead of the arc formula, so the side
      // that follows joins at exactly this radius and height.
      b->add(g.corner_side_radius, g.f_centre_height);
      continue;
    }
    double x = Rb + k * span / m2;
    double u = x - g.corner_centre_radius;
    b->add(x, g.f_centre_height - root_or_zero(radius_square - u * u));
  }
}

void add_general_bottom(const CurrentToolGeometry& g, ProfileBuilder* b) {
  const double Rb = g.flat_edge_radius;
  // Without a bottom radius nothing is added, and the corner arc then starts directly from the
  // tip.
  if (!(Rb > 0.0)) return;
  // With a centre radius the bottom is level at height 0 up to that radius and then rises along
  // the sloped line; without one the slope starts at the axis.
  if (g.bottom_centre_radius > 0.0) {
    b->add(g.bottom_centre_radius, 0.0);
    b->add(Rb, g.bottom_slope * Rb + g.bottom_centre_height);
  } else {
    b->add(Rb, g.bottom_slope * Rb);
  }
}

// Step 5: the corner arc from the bottom to the side.
void add_corner_arc(const CurrentTool& t, const CurrentToolGeometry& g, double pitch, ProfileBuilder* b) {
  const double Rb = g.flat_edge_radius, Rs = g.corner_side_radius, Rc = g.corner_centre_radius;
  const double R = g.corner_radius, Hc = g.f_centre_height, written = t.shape.corner_radius;
  if (!(Rb < Rs)) return;
  const double span = Rs - Rb;
  const int m = subdivision_count(span, pitch, 5, 10);
  // A negative written radius also gets the point at Rb itself. Otherwise that point is left out,
  // since the bottom or the tip already stands there.
  for (int i = written < 0.0 ? 0 : 1; i <= m; i++) {
    double x = i == m ? Rs : Rb + i * span / m;
    double u = x - Rc;
    double h;
    if (Rc == 0.0 || written > 0.0) {
      // Arc around (Rc, Hc), tangent to the bottom. With Rc 0, R 5, Hc 5, Rs 5, Rb 0 and pitch 1
      // there are 5 parts; i = 3 gives x = 3 and a height of 5 - 4 = 1. From u = R on, the height
      // is Hc.
      h = u >= R ? Hc : Hc - root_or_zero(R * R - u * u);
    } else {
      double v = R - u;
      // The opposite curvature, around (Rc + R, Hc - R): the height starts at Hc - R for u = 0 and
      // reaches Hc at u = R.
      h = v >= R ? Hc - R : Hc - R + root_or_zero(R * R - v * v);
    }
    b->add(x, h);
  }
}

// Step 5, T-slot cutter: the upper edge of the disc and the neck.
void add_t_slot_top(const ToolShape& s, ProfileBuilder* b) {
  const float rest = s.thickness - s.corner_radius - s.second_corner_radius;
  const double Th = s.thickness, R2 = s.second_corner_radius;
  if (rest > 0.0f) {
    bool second_diameter = s.taper_end_diameter != 0.0f && s.taper_end_diameter != s.diameter;
    double Dt = second_diameter ? s.taper_end_diameter : s.diameter;
    // The straight side of the disc exists only when the thickness leaves room between the two
    // corner radii. It ends at the second diameter if that is set and differs from the first.
    b->add(Dt / 2.0, Th - R2);
  }
  if (R2 > 0.0) {
    const double step = s.second_corner_radius / 5.0f;
    for (int k = 1; k <= kUpperCornerPoints; k++) {
      // Five equal steps inwards along a quarter circle. With R2 = 5 the first point lies 1 inside
      // the edge with across 4, hence at Th - 5 + 3; the fifth has across 0 and lies at Th, level
      // with the neck point added next.
      double across = (kUpperCornerPoints - k) * step;
      b->add(s.diameter / 2.0 - k * step, Th - R2 + root_or_zero(R2 * R2 - across * across));
    }
  }
  b->add(s.neck_diameter / 2.0, Th);
}

// Step 6: the side and the top of the cutting part.
void add_side(const CurrentTool& t, const CurrentToolGeometry& g, ProfileBuilder* b) {
  const double Rs = g.corner_side_radius, Rm = g.cutting_top_radius, flute = t.shape.length;
  // A side that widens upwards is a straight line, evaluated at the upper radius Rm as slope times
  // radius plus the height at which the line meets the axis.
  if (Rs < Rm) b->add(Rm, g.side_cotangent * Rm + g.side_apex_height);
  if (b->last_height() < flute && t.shape.code != kShapeTSlot) {
    // With a neck the cutting side stops at the neck's start `a` when that is lower than the flute
    // length; add_neck_and_shank continues from there.
    double top = has_neck_shank(t.length.kind) ? std::fmin(flute, static_cast<double>(t.length.a)) : flute;
    b->add(Rm, top);
  }
}

// Steps 8 and 9: the neck and the shank. Returns the cutting count, which
// the cutting neck kinds raise.
int add_neck_and_shank(const CurrentTool& t, const CurrentToolGeometry& g, int cutting_count, ProfileBuilder* b) {
  const ToolLengthRecord& len = t.length;
  const double Rcut = g.upper_radius_copy, Rnk = g.neck_radius;
  if (Rcut != Rnk && Rnk > 0.0) {
    // Two points at the neck radius: the first makes the level shoulder at the current height, the
    // second the cylinder up to the under-neck length.
    b->add(Rnk, b->last_height());
    b->add(Rnk, g.under_neck_length);
  }
  if (!has_neck_shank(len.kind)) return cutting_count;
  const double La = len.a, Lb = len.b, half_shank = len.shank_diameter / 2.0;
  b->add(Rcut, La);
  if (len.kind == kLengthTaperNeck || len.kind == kLengthTaperNeckCut) {
    const double Rtap = g.first_taper_end_radius;
    b->add(Rtap, La + Lb);
    // The second taper climbs from the end of the first one to the shank radius, its height being
    // the radius difference times the slope.
    b->add(half_shank, (half_shank - Rtap) * g.taper_slope + La + Lb);
  } else {
    b->add(half_shank, La + Lb);
  }
  if (len.kind != kLengthNeckCut && len.kind != kLengthTaperNeckCut) return cutting_count;
  if (t.shape.length > b->last_height()) b->add(half_shank, t.shape.length);
  // For the cutting neck kinds the neck and shank points belong to the cutting edge, so the count
  // is taken again after they were added.
  return b->count;
}

// Step 10, the holder: cylinders with shoulders (ARBOR), cones (ARBOR2) or
// both by their flags (ARBOR3).
void add_holder(const CurrentTool& t, const CurrentToolGeometry& g, ProfileBuilder* b) {
  const ArborRecord& arbor = t.arbor;
  // Limits the step count to the arbor's tables, as the record may hold a negative or too large
  // number.
  const int n = arbor.count < 0 ? 0 : (arbor.count > kMaxArborSteps ? kMaxArborSteps : arbor.count);
  const double Ltool = t.length.length;
  if (arbor.kind == kArborFlagged) {
    b->add(g.step_radii[0], Ltool);
    for (int i = 0; i < n; i++) {
      // Flag 0 makes a cylinder with a shoulder: up at the old radius, then across to the next.
      // With another flag the first point is missing, and the line from the old radius to the next
      // one becomes a cone.
      if (arbor.flag[i] == 0) b->add(g.step_radii[i], g.step_top_heights[i]);
      b->add(g.step_radii[i + 1], g.step_top_heights[i]);
    }
    return;
  }
  for (int i = 0; i < n; i++) {
    if (!(g.step_radii[i] > 0.0)) continue;
    // A plain step starts with a point at the top of the step below, or at the tool length for the
    // first, which gives a vertical wall. Without that point the profile runs obliquely from top
    // to top.
    if (arbor.kind == kArborPlain) b->add(g.step_radii[i], i == 0 ? Ltool : g.step_top_heights[i - 1]);
    b->add(g.step_radii[i], g.step_top_heights[i]);
  }
}

void build_builtin_profile(ToolSolidMesh* mesh) {
  const CurrentTool& t = g_current_tool;
  const CurrentToolGeometry& g = g_current_tool_geometry;
  const double pitch = g_pitch_settings.work_pitch;
  ProfileBuilder b{mesh};
  b.add(0.0, 0.0);
  const int32_t code = t.shape.code;
  if (code == kShapeRadius) {
    add_radius_mill_bottom(t, g, &b);
  } else if (code == kShapeOval) {
    add_oval_bottom(t, g, pitch, &b);
  } else {
    // The vertical shape stays at height 0 from the axis to the inner edge of its ring before the
    // bottom goes on.
    if (code == kShapeVertical) b.add(g.flat_edge_radius - t.shape.ring_width, 0.0);
    add_general_bottom(g, &b);
    add_corner_arc(t, g, pitch, &b);
    if (code == kShapeTSlot) add_t_slot_top(t.shape, &b);
  }
  if (code != kShapeRadius) add_side(t, g, &b);
  int cutting_count = b.count;
  cutting_count = add_neck_and_shank(t, g, cutting_count, &b);
  const bool holder = t.arbor.defined != 0;
  const double radius = b.last_radius();
  // Extends the last radius to the tool length. With neither holder nor length the height is six
  // times that radius, so radius 5 ends at 30.
  b.add(radius, !holder && t.length.kind == kLengthNone ? 6.0 * radius : static_cast<double>(t.length.length));
  mesh->cutting_count = cutting_count;
  mesh->tool_count = b.count;
  if (holder) add_holder(t, g, &b);
  mesh->full_count = b.count;
}

// The sweep of an arc segment, in degrees, by its direction.
double arc_sweep(const ToolProfileSegment& s) {
  // An arc that crosses 0 degrees needs a full turn added or taken away: counter-clockwise from
  // 350 to 10 gives -340 + 360 = 20, clockwise from 10 to 350 gives 340 - 360 = -20.
  double sweep = s.end_angle - s.start_angle;
  if (s.kind == kProfileClockwiseArc && s.end_angle > s.start_angle) sweep -= 360.0;
  if (s.kind == kProfileCounterClockwiseArc && s.end_angle < s.start_angle) sweep += 360.0;
  return sweep;
}

// Writes the points of the imported profile in order. When the whole
// sequence has more points than the table, the points from the 48th on are
// dropped except the very last, which takes the table's last place.
struct ImportedWriter {
  ToolSolidMesh* mesh;
  int total;        // points of the whole sequence, point 0 included
  int generated = 1;
  int position = 1; // next write position; every part's position follows it
  void put(double x, double h) {
    int index = generated++;
    // With a total of 60, indices 1 to 47 are stored, 48 to 58 dropped, and index 59 lands at
    // position 48. `generated` counts dropped points too, while `position` counts stored ones
    // only.
    bool kept = total <= kToolProfilePointCount || index < kToolProfilePointCount - 1 || index == total - 1;
    if (!kept || position >= kToolProfilePointCount) return;
    mesh->profile_radius[position] = x;
    mesh->profile_height[position] = h;
    position++;
  }
};

void rotate_ring_point(const MachineDefinition& m, double* x, double* y, double* z) {
  // The a angle wins over b, and c is applied last, about z. Without a tilt c is passed over,
  // since turning a solid of revolution about its own axis does not change its form.
  if (!m.angle_head) return;
  if (m.angle_head_a != 0.0) {
    rotate_2d_point_by_degrees(m.angle_head_a, *y, *z, y, z);
  } else if (m.angle_head_b != 0.0) {
    rotate_2d_point_by_degrees(m.angle_head_b, *z, *x, z, x);
  } else {
    return;
  }
  if (m.angle_head_c != 0.0) rotate_2d_point_by_degrees(m.angle_head_c, *x, *y, x, y);
}

void build_rings(ToolSolidMesh* mesh) {
  const MachineDefinition& m = g_machine_definition;
  for (int i = 0; i < mesh->full_count; i++) {
    const double r = mesh->profile_radius[i], h = mesh->profile_height[i];
    for (int j = 0; j < kToolRingPointCount; j++) {
      const double theta = j * kRingAngleStep;
      double x = r * std::cos(theta), y = r * std::sin(theta), z = h;
      rotate_ring_point(m, &x, &y, &z);
      const int at = 3 * (kToolRingPointCount * i + j);
      // Both tables receive the same coordinates, so a build starts them equal; the scratch table
      // is not touched.
      mesh->tilted_points[at] = mesh->ring_points[at] = x;
      mesh->tilted_points[at + 1] = mesh->ring_points[at + 1] = y;
      mesh->tilted_points[at + 2] = mesh->ring_points[at + 2] = z;
    }
  }
}

void box_of_rings(const ToolSolidMesh& mesh, int first, int last, double* min, double* max) {
  for (int axis = 0; axis < 3; axis++) {
    // The start values are inverted, so any ring point replaces them. An empty range leaves min
    // above max, which is what the holder box shows for a tool without holder rings.
    min[axis] = kBoxStart;
    max[axis] = -kBoxStart;
  }
  for (int i = first; i <= last; i++) {
    for (int j = 0; j < kToolRingPointCount; j++) {
      const double* p = &mesh.ring_points[3 * (kToolRingPointCount * i + j)];
      for (int axis = 0; axis < 3; axis++) {
        min[axis] = std::fmin(min[axis], p[axis]);
        max[axis] = std::fmax(max[axis], p[axis]);
      }
    }
  }
}

void build_boxes(ToolSolidMesh* mesh) {
  const int last_ring = mesh->full_count - 1;
  // The tool box takes the holder's first ring too, but never a ring past
  // the last one built.
  const int tool_last = mesh->tool_count < last_ring ? mesh->tool_count : last_ring;
  box_of_rings(*mesh, 0, tool_last, mesh->tool_box_min, mesh->tool_box_max);
  make_box_corners(mesh->tool_box_min, mesh->tool_box_max, mesh->tool_box_corners);
  // Starts at the first holder ring, index `tool_count`. Without holder rings the range is empty
  // and the corners below keep their former values, so compare the two counts before using them.
  box_of_rings(*mesh, mesh->tool_count, last_ring, mesh->holder_box_min, mesh->holder_box_max);
  if (mesh->tool_count < mesh->full_count) {
    make_box_corners(mesh->holder_box_min, mesh->holder_box_max, mesh->holder_box_corners);
  }
}

bool tables_allocated(const ToolSolidMesh& mesh) {
  return mesh.ring_points.size() >= static_cast<size_t>(kToolRingTableSize) &&
         mesh.tilted_points.size() >= static_cast<size_t>(kToolRingTableSize);
}

}  // namespace

int allocate_tool_mesh_tables() {
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  try {
    const size_t size = static_cast<size_t>(kToolRingTableSize);
    if (mesh.ring_points.size() < size) mesh.ring_points.assign(size, 0.0);
    if (mesh.tilted_points.size() < size) mesh.tilted_points.assign(size, 0.0);
    if (mesh.placed_points.size() < size) mesh.placed_points.assign(size, 0.0);
  } catch (const std::bad_alloc&) {
    // Releases all three tables, including any that existed before the call, so a failure never
    // leaves a partial set.
    free_tool_mesh_tables();
    return -1;
  }
  return 1;
}

void free_tool_mesh_tables() {
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<double>().swap(mesh.ring_points);
  std::vector<double>().swap(mesh.tilted_points);
  std::vector<double>().swap(mesh.placed_points);
}

int build_imported_tool_profile() {
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  const std::vector<ToolProfileSegment>& segments = g_current_tool.shape.profile;
  int lines = 0, arcs = 0;
  for (const ToolProfileSegment& s : segments) {
    if (s.kind == kProfileLine) lines++;
    if (s.kind >= kProfileClockwiseArc) arcs++;
  }
  // Each arc takes its inner points plus its end point. With 3 lines and 5 arcs, 9 inner points
  // need 1 + 3 + 50 = 54, too many; 8 need 1 + 3 + 45 = 49, which just fits.
  int inner = kArcInnerPoints;
  while (inner > 0 && 1 + lines + arcs * (inner + 1) > kToolProfilePointCount) inner--;
  ImportedWriter writer{&mesh, 1 + lines + arcs * (inner + 1)};
  mesh.profile_radius[0] = 0.0;
  mesh.profile_height[0] = 0.0;
  enum { kCutting, kShank, kHolder } state = kCutting;
  int cutting_position = 1, shank_position = 1, holder_position = 1;
  for (const ToolProfileSegment& s : segments) {
    // The part only moves forward, from cutting to shank to holder, so a shank segment after the
    // holder has begun still counts as holder.
    if (s.part == kProfilePartShank && state == kCutting) state = kShank;
    if (s.part == kProfilePartHolder && state == kShank) state = kHolder;
    if (s.kind >= kProfileClockwiseArc) {
      const double sweep = arc_sweep(s);
      for (int k = 1; k <= inner; k++) {
        // Divides the sweep into inner + 1 equal angles and leaves out both ends; the end point
        // comes from the segment itself. A sweep of 90 degrees with 9 inner points advances 9
        // degrees at a time.
        double angle = (s.start_angle + k * sweep / (inner + 1)) * kArcDegreesToRadians;
        writer.put(s.centre_x + s.radius * std::cos(angle), s.centre_y + s.radius * std::sin(angle));
      }
    }
    if (s.kind >= kProfileLine) writer.put(s.end_x, s.end_y);
    // The parts' positions: the current part's follows the writer, a part
    // that has begun later starts where the one before it stood.
    if (state == kCutting) cutting_position = writer.position;
    if (state == kShank) shank_position = writer.position;
    if (state == kHolder) holder_position = writer.position;
  }
  mesh.cutting_count = cutting_position;
  // A part that never began still has position 1, so the larger value is taken. This keeps the
  // three counts in rising order.
  mesh.tool_count = shank_position > cutting_position ? shank_position : cutting_position;
  mesh.full_count = holder_position > mesh.tool_count ? holder_position : mesh.tool_count;
  return mesh.full_count;
}

int build_tool_solid_model() {
  // The mutex is recursive, so a caller that already holds it for the current tool can build the
  // solid too.
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  if (!tables_allocated(mesh)) return -1;
  if (!g_current_tool.shape.defined) {
    mesh.gauge_length = 0.0;
    return 0;
  }
  if (g_current_tool.shape.code == kShapeDxfProfile) {
    build_imported_tool_profile();
  } else {
    build_builtin_profile(&mesh);
  }
  mesh.points_per_ring = kToolRingPointCount;
  build_rings(&mesh);
  build_boxes(&mesh);
  // The last profile point is the top, and both builders leave at least point 0, so the index is
  // never negative. The gauge length uses this rounded height, not the double from the profile.
  mesh.top_height = round_double_to_float(mesh.profile_height[mesh.full_count - 1]);
  mesh.gauge_length = g_machine_definition.tool_holder_offset + mesh.top_height;
  for (int list = kFirstHeadDisplayList; list <= kLastHeadDisplayList; list++) mark_scene_display_list(list);
  return 1;
}
