// Builders of the machine, vice and tool lists and their two primitives.
#include "view/machine_display_lists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "simulation/layout_cut_handshake.h"
#include "view/render_scene.h"
#include "view/scene_lists.h"
#include "view/stl_drawing.h"
#include "view/view_state.h"
#include "work_files/stl/stl_kind.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

// Records the solids of the machine parts, the vices and the tool into fixed display lists. A
// builder takes its list's mark, opens the list with a material from the colour table, and draws
// either a named STL file or, for some parts, a generated box or cylinder. The tool is drawn from
// the rings of the shared current tool solid, moved to its place by an offset. When layout tools
// are shown, the tool builder hands over to one that makes each pot current in turn, so it must
// hold off the worker and restore the current pot afterwards.
int32_t g_tool_list_tool_number = -1;

namespace {

constexpr double kMachineSize = 80.0;  // S of the generated shapes, mm

// The division is done while the list is recorded, so a list keeps the scale divisor it was built
// with and needs rebuilding when the divisor changes.
void vertex_mm(double x, double y, double z) {
  double d = g_view_state.scale_divisor;
  glVertex3d(x / d, y / d, z / d);
}

// Recorded into the open list with the colour values of that moment; a later change of the colour
// table shows only after a rebuild.
void set_material_alpha(int entry, float alpha) {
  const GlColour& c = g_gl_colour_table.records[entry];
  const float rgba[4] = {c.red, c.green, c.blue, alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
}

void set_material(int entry) { set_material_alpha(entry, g_gl_colour_table.records[entry].alpha); }

// Deletes and opens fixed list `list` with the material of `entry` and clears
// its byte.
void open_list(int list, int entry) {
  take_scene_display_list_mark(list);
  begin_scene_list(scene_list_number(list));
  set_material(entry);
}

// Returns whether a file is named, not whether it could be drawn: a named file that yields nothing
// still suppresses the generated shape of the callers.
bool draw_named_file(const std::string& name, const double* offset) {
  if (name.empty()) return false;
  draw_stl_file(detect_stl_kind(name.c_str()), name.c_str(), offset);
  return true;
}

// A list of `count` model files, each with its offset; with no file the list
// is deleted and left empty.
void build_file_list(int list, int entry, const std::string* files, int32_t count, const double* const* offsets) {
  take_scene_display_list_mark(list);
  uint32_t number = scene_list_number(list);
  // Deleting before the count test is what removes the old models when the last file has been
  // taken away. The mark is taken by then too, so an empty result also clears it.
  if (glIsList(number)) glDeleteLists(number, 1);
  if (count <= 0) return;
  open_list(list, entry);
  for (int32_t i = 0; i < count; i++) draw_named_file(files[i], offsets[i]);
  glEndList();
}

// The radius of the tool solid's top ring (0 without a tool).
double top_ring_radius() {
  const ToolSolidMesh& t = g_tool_solid_mesh;
  if (t.full_count < 1) return 0.0;
  // Index of the X coordinate of the top ring's first point, whose absolute value serves as the
  // radius. With 24 points per ring and 5 rings it is 3 * 24 * 4 = 288.
  size_t at = static_cast<size_t>(3 * t.points_per_ring * (t.full_count - 1));
  return at < t.ring_points.size() ? std::fabs(t.ring_points[at]) : 0.0;
}

// A disc pair or a cylinder along `axis` through the point `c` (the
// coordinate along the axis taken from `start`).
void cylinder_at(const double* c, int axis, double start, double radius, double length, int segments) {
  double base[3] = {c[0], c[1], c[2]};
  base[axis] = start;
  draw_solid_cylinder(base, radius, axis, length, segments);
}

// The generated table of `type` about `axis` (list 25 when `second` is 0).
void draw_generated_table(int type, int axis, bool second) {
  const MachineDefinition& m = g_machine_definition;
  const double* c = m.table_position;
  const WorkModel& work = g_work_models[0];
  if (type == kTablePlane) {
    // Half sizes: 2 * 1.1 * 80 = 176 mm each way, widened to 256 mm along a rotary axis in X or Y.
    double half[2] = {2 * 1.1 * kMachineSize, 2 * 1.1 * kMachineSize};
    double centre[2] = {0, 0};
    if (axis == 0) half[0] = 2 * 1.6 * kMachineSize;
    if (axis == 1) half[1] = 2 * 1.6 * kMachineSize;
    if (!second && axis != 2 && m.rotary_type != kRotaryNone) {
      centre[0] = c[0];
      centre[1] = c[1];
    }
    // The slab is 20 mm thick. On a two-table machine the first table spans 40 to 20 mm below the
    // table position, and the second one spans -20 to 0, so with a table position of height 0 they
    // lie on each other without overlapping.
    double z0 = second ? -20 : m.rotary_type == kRotaryTable ? c[2] - 40 : c[2] - 20;
    double z1 = z0 + 20;
    const double lo[3] = {centre[0] - half[0], centre[1] - half[1], z0};
    const double hi[3] = {centre[0] + half[0], centre[1] + half[1], z1};
    draw_solid_box(lo, hi);
    if (!second && m.rotary_type != kRotaryHead && axis != 2) {
      // End discs of radius 120 mm and thickness 24 mm, set outside both ends of the slab along
      // the rotary axis and centred on its mid-height.
      double radius = 1.5 * kMachineSize, thickness = radius / 5;
      double centre_point[3] = {centre[0], centre[1], (z0 + z1) / 2};
      cylinder_at(centre_point, axis, lo[axis] - thickness, radius, thickness, 20);
      cylinder_at(centre_point, axis, hi[axis], radius, thickness, 20);
    }
  } else if (type == kTableCircle || type == kTableLathe) {
    double radius = 2 * 1.1 * kMachineSize;
    if (second) {
      double end[3] = {c[0] + m.table_offset[0], c[1] + m.table_offset[1], c[2] + m.table_offset[2]};
      cylinder_at(end, m.rotary2_axis, end[m.rotary2_axis] - 20, radius, 20, 10);
    } else {
      cylinder_at(c, axis, m.rotary_type == kRotaryTable ? -40 : -20, radius, 20, 10);
    }
  } else if (type == kTableAxis) {
    // The next axis in cyclic order, X to Y to Z to X. The work's extent along it sizes the bar's
    // radius and the end discs.
    const int next = axis == 2 ? 0 : axis == 1 ? 2 : 1;
    // Without a work the bar is as long as the scale divisor, which makes it one display unit
    // long, centred on 0 along its axis.
    double length = g_view_state.scale_divisor, radius = 50.0 / 6, start = -length / 2;
    if (work.nx > 0 && work.box_max && work.box_min) {
      double extent = work.box_max[axis] - work.box_min[axis];
      radius = (work.box_max[next] - work.box_min[next]) / 6;
      // The bar overhangs the work equally at both ends. For a work from 0 to 100 along the axis
      // the first table's bar runs from -100 to 200 and the second one's from -50 to 150.
      length = (second ? 2 : 3) * extent;
      start = work.box_min[axis] - (second ? extent / 2 : extent);
    }
    cylinder_at(c, axis, start, radius, length, 4);
    if (m.rotary_type != kRotaryHead) {
      // The disc radius is half the work's width against a sixth for the bar: a width of 60 gives
      // a bar radius of 10, a disc radius of 30 and a disc thickness of 6.
      double disc = work.nx > 0 && work.box_max ? (work.box_max[next] - work.box_min[next]) / 2 : 25.0;
      cylinder_at(c, axis, start - disc / 5, disc, disc / 5, 20);
      cylinder_at(c, axis, start + length, disc, disc / 5, 20);
    }
  }
}

}  // namespace

void draw_solid_box(const double* a, const double* b) {
  // +X, +Y, -X, -Y, -Z, +Z.
  struct Face {
    double normal[3];
    int corners[4][3];  // 0 picks a, 1 picks b per axis
  };
  // The corners run counter-clockwise seen from outside. This holds only while `a` is the lower
  // corner on each axis; swapping one coordinate turns the faces inside out against their normals.
  static const Face faces[6] = {
      {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
      {{0, 1, 0}, {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}},
      {{-1, 0, 0}, {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}},
      {{0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
      {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
      {{0, 0, 1}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
  };
  glBegin(GL_QUADS);
  for (const Face& f : faces) {
    glNormal3dv(f.normal);
    for (const auto& k : f.corners) vertex_mm(k[0] ? b[0] : a[0], k[1] ? b[1] : a[1], k[2] ? b[2] : a[2]);
  }
  glEnd();
}

void draw_solid_cylinder(const double* base, double radius, int axis, double length, int segments) {
  if (segments < 3) return;
  // The cyclic choice makes (u, v, axis) right-handed, so with a positive length the sides below
  // wind counter-clockwise seen from outside, whichever axis is given.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;  // (Y, Z), (Z, X), (X, Y)
  auto point = [&](double angle, double along, double* p) {
    p[axis] = base[axis] + along;
    p[u] = base[u] + radius * std::cos(angle);
    p[v] = base[v] + radius * std::sin(angle);
  };
  auto normal = [&](double angle, double* n) {
    n[axis] = 0;
    n[u] = std::cos(angle);
    n[v] = std::sin(angle);
  };
  glBegin(GL_QUADS);
  for (int k = 0; k < segments; k++) {
    double a0 = 2 * M_PI * k / segments, a1 = 2 * M_PI * (k + 1) / segments;
    double p[4][3], n0[3], n1[3];
    point(a0, 0, p[0]);
    point(a1, 0, p[1]);
    point(a1, length, p[2]);
    point(a0, length, p[3]);
    normal(a0, n0);
    normal(a1, n1);
    const double* normals[4] = {n0, n1, n1, n0};
    for (int i = 0; i < 4; i++) {
      // From 10 segments up each corner has its own radial normal and the side looks round. Below
      // that a face gets a single normal and looks flat, as wanted for the 4-sided bar of a table
      // axis.
      glNormal3dv(segments > 9 ? normals[i] : n1);
      vertex_mm(p[i][0], p[i][1], p[i][2]);
    }
  }
  glEnd();
  for (int cap = 0; cap < 2; cap++) {
    double n[3] = {0, 0, 0};
    n[axis] = cap == 0 ? 1 : -1;
    glBegin(GL_POLYGON);
    glNormal3dv(n);
    for (int k = 0; k < segments; k++) {
      // The base cap runs backwards so that it, too, winds counter-clockwise seen from its outer
      // side.
      int j = cap == 0 ? k : segments - 1 - k;
      double p[3];
      point(2 * M_PI * j / segments, cap == 0 ? length : 0, p);
      vertex_mm(p[0], p[1], p[2]);
    }
    glEnd();
  }
}

void build_basic_model_stl_list() {
  const MachinePartModels& parts = g_machine_part_models;
  const double* offsets[kMaxBasicModels];
  // All basic models share one offset, while build_file_list expects one per file, so every slot
  // points at the same vector. The file count must not exceed kMaxBasicModels.
  for (const double*& offset : offsets) offset = parts.basic_model_offset;
  build_file_list(kListBasicModelStl, kColourBasic, parts.basic_model_files, parts.basic_model_count, offsets);
}

void build_head_slide_lists() {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListHeadBase, kColourHead);
  if (!draw_named_file(parts.head_model_file, parts.head_model_offset) && m.rotary_type == kRotaryTable &&
      parts.head1_model_file.empty() && m.head_type == kHeadPresent) {
    // Half the side of the box: a top ring radius of 20 gives 90 mm, while a radius of 10 gives 45
    // and is raised to 50. The box is 50 mm high, starting at the tool holder offset.
    double s = std::max(50.0, 4.5 * top_ring_radius()), h = m.tool_holder_offset;
    const double lo[3] = {-s, -s, h}, hi[3] = {s, s, h + 50};
    draw_solid_box(lo, hi);
  }
  glEndList();
  const int slides[6] = {kSlideHeadX, kSlideHeadY, kSlideHeadZ, kSlideHeadXY, kSlideHeadYZ, kSlideHeadZX};
  for (int i = 0; i < 6; i++) {
    // The three one-axis lists are opened even without a file and then end up empty; a two-axis
    // list is touched only when it has a file.
    if (i >= 3 && parts.slide_model_files[slides[i]].empty()) continue;
    open_list(kListHeadBase + 1 + i, i < 3 ? kColourHeadOneAxis : kColourHeadTwoAxis);
    draw_named_file(parts.slide_model_files[slides[i]], parts.slide_model_offsets[slides[i]]);
    glEndList();
  }
}

void build_head_list() {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListHead1, kColourHead1);
  if (!draw_named_file(parts.head1_model_file, parts.head1_model_offset) && m.head1_type == kHeadPresent) {
    // At least 10 mm, so the shape stays visible without a tool. With r = 20 a HEAD machine gets a
    // cylinder of radius 30 from 20 to 50 along the first rotary axis, a MIX machine the same one
    // from -15 to 15.
    double r = std::max(top_ring_radius(), 10.0);
    const double origin[3] = {0, 0, 0};
    if (m.rotary_type == kRotaryHead) cylinder_at(origin, m.rotary1_axis, r, 1.5 * r, 1.5 * r, 20);
    else if (m.rotary_type == kRotaryMix) cylinder_at(origin, m.rotary1_axis, -0.75 * r, 1.5 * r, 1.5 * r, 20);
  }
  glEndList();
}

void build_second_head_list() {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListHead2, kColourHead2);
  // The rotary type is tested first because draw_named_file draws at once: on other machines even
  // a named second head file must stay out of the list.
  if (m.rotary_type == kRotaryHead && !draw_named_file(parts.head2_model_file, parts.head2_model_offset) &&
      m.head2_type == kHeadPresent) {
    double r = std::max(top_ring_radius(), 10.0);
    const double centre[3] = {-m.head_offset[0], -m.head_offset[1], -m.head_offset[2]};
    cylinder_at(centre, m.rotary2_axis, centre[m.rotary2_axis] - r / 2, r, r, 20);
  }
  glEndList();
}

void build_table_slide_lists() {
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListTableBase, kColourTable);
  draw_named_file(parts.table_model_file, parts.table_model_offset);
  glEndList();
  const int slides[3] = {kSlideTableX, kSlideTableY, kSlideTableZ};
  for (int i = 0; i < 3; i++) {
    open_list(kListTableBase + 1 + i, kColourTableOneAxis);
    draw_named_file(parts.slide_model_files[slides[i]], parts.slide_model_offsets[slides[i]]);
    glEndList();
  }
}

void build_table_list() {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListTable1, kColourTable1);
  if (!draw_named_file(parts.table1_model_file, parts.table1_model_offset) && m.rotary_type != kRotaryHead) {
    // The axis the table really turns about: on a MIX machine the first rotary axis belongs to the
    // head, so the second is taken. Without rotary axes Z stands in, which gives a plane table no
    // end discs.
    int axis = m.rotary_type == kRotaryMix ? m.rotary2_axis : m.rotary_type == kRotaryNone ? 2 : m.rotary1_axis;
    draw_generated_table(m.table1_type, axis, false);
  }
  glEndList();
}

void build_second_table_list() {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  open_list(kListTable2, kColourTable2);
  // As with the second head, the type test comes before the file, so machines without a second
  // rotary table get an empty list.
  if (m.rotary_type == kRotaryTable && !draw_named_file(parts.table2_model_file, parts.table2_model_offset))
    draw_generated_table(m.table2_type, m.rotary2_axis, true);
  glEndList();
}

void build_vice_list() {
  const MachinePartModels& parts = g_machine_part_models;
  const double* offsets[kMaxVices];
  for (int i = 0; i < kMaxVices; i++) offsets[i] = parts.vice_model_offsets[i];
  build_file_list(kListVice, kColourVice, parts.vice_model_files, parts.vice_model_count, offsets);
}

namespace {

bool tool_solid_drawable() {
  const ToolSolidMesh& t = g_tool_solid_mesh;
  // Two rings make the first drawable segment. The size test guards the unchecked indexing of
  // ring_points in draw_tool_solid, so it must pass before each call of that function.
  return t.full_count >= 2 && t.ring_points.size() >= static_cast<size_t>(3 * t.points_per_ring * t.full_count);
}

// Where the current tool solid is drawn (millimetres): below the head centre
// and offset on a HEAD machine, else the gauge length back along TOOL
// DIRECTION.
void tool_solid_offset(double* offset) {
  const MachineDefinition& m = g_machine_definition;
  const ToolSolidMesh& t = g_tool_solid_mesh;
  if (m.rotary_type == kRotaryHead) {
    offset[0] = -m.head_position[0] - m.head_offset[0];
    offset[1] = -m.head_position[1] - m.head_offset[1];
    offset[2] = -m.head_position[2] - m.head_offset[2] - t.gauge_length;
  } else {
    // A gauge length of 150 with tool direction (0, 0, 1) gives (0, 0, -150), which puts the
    // solid's gauge point at the origin.
    for (int i = 0; i < 3; i++) offset[i] = -t.gauge_length * m.tool_direction[i];
  }
}

// The material of tool segment `k` (ring k to ring k + 1), set before it is
// drawn. With `translucent` and a tool without a neck, the segment that joins
// the cutting part to the next ring is TOOL-SIDE at half alpha with blending
// on, and the next one TOOL-SIDE with blending off unless "TOOL DISPLAY" is
// translucent; otherwise TOOL-SIDE from the segment that joins the cutting
// part; ARBOR from the segment before the holder.
void set_tool_segment_material(int32_t k, int translucent) {
  const ToolSolidMesh& t = g_tool_solid_mesh;
  bool tool_translucent = g_display_switches.tool == kShownTranslucent;
  // With cutting_count 3 and tool_count 5, segments 0 and 1 keep the caller's material, segment 2
  // is blended at half alpha, segment 3 is plain TOOL-SIDE and segment 4 starts the arbor.
  if (translucent && g_current_tool_geometry.neck_radius == 0.0) {
    if (k == t.cutting_count - 1) {
      glEnable(GL_BLEND);
      float alpha = g_gl_colour_table.records[kColourToolSide].alpha;
      set_material_alpha(kColourToolSide, tool_translucent ? alpha * 0.5f : 0.5f);
    }
    if (k == t.cutting_count) {
      if (!tool_translucent) glDisable(GL_BLEND);
      set_material(kColourToolSide);
    }
  } else if (k == t.cutting_count - 1) {
    set_material(kColourToolSide);
  }
  // Tested last so that the arbor colour wins when this segment is also one that was given
  // TOOL-SIDE above.
  if (k == t.tool_count - 1) set_material(kColourArbor);
}

// The current tool solid's rings moved by `offset`, in the material set
// before, each segment's material by set_tool_segment_material; then the
// top cap, in `cap_colour` unless it is -1.
void draw_tool_solid(const double* offset, int translucent, int cap_colour) {
  const ToolSolidMesh& t = g_tool_solid_mesh;
  int32_t rings = t.full_count, per_ring = t.points_per_ring;
  auto point = [&](int32_t ring, int32_t j, double* p) {
    const double* q = &t.ring_points[static_cast<size_t>(3 * (per_ring * ring + j))];
    for (int i = 0; i < 3; i++) p[i] = q[i] + offset[i];
  };
  for (int32_t k = 0; k + 1 < rings; k++) {
    // Has to stay outside the glBegin/glEnd pair, because it may call glEnable or glDisable, which
    // OpenGL does not allow inside one.
    set_tool_segment_material(k, translucent);
    glBegin(GL_QUADS);
    for (int32_t j = 0; j < per_ring; j++) {
      int32_t j1 = (j + 1) % per_ring;
      double p[4][3];
      point(k, j, p[0]);
      point(k, j1, p[1]);
      point(k + 1, j1, p[2]);
      point(k + 1, j, p[3]);
      const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double e2[3] = {p[3][0] - p[0][0], p[3][1] - p[0][1], p[3][2] - p[0][2]};
      double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // A ring shrunk to a point, such as a sharp tip, makes two corners coincide and the cross
      // product zero. The normal then stays zero instead of being divided by zero.
      if (length > 0)
        for (double& c : n) c /= length;
      glNormal3dv(n);
      for (auto& q : p) vertex_mm(q[0], q[1], q[2]);
    }
    glEnd();
  }
  // With -1 the cap keeps the material that the last segment was drawn in.
  if (cap_colour >= 0) set_material(cap_colour);
  glBegin(GL_POLYGON);
  glNormal3d(0, 0, 0);
  for (int32_t j = 0; j <= per_ring; j++) {
    double p[3];
    point(rings - 1, j % per_ring, p);
    vertex_mm(p[0], p[1], p[2]);
  }
  glEnd();
}

// Layout pots exist and the current pot is 0 or one of them.
bool layout_tools_shown() {
  // The range test must precede the flag lookup, which uses the pot as an index. The pot is loaded
  // once, so all tests see the same value.
  int32_t pot = g_tool_table.current_pot.load();
  return g_tool_layout.count > 0 && pot >= 0 && pot < kLayoutPotCount && (pot == 0 || g_tool_layout.flags[pot]);
}

}  // namespace

void build_tool_list() {
  if (layout_tools_shown()) {
    build_tool_layout_list();
    return;
  }
  take_scene_display_list_mark(kListTool);
  uint32_t number = scene_list_number(kListTool);
  if (glIsList(number)) glDeleteLists(number, 1);
  // Without a usable solid the old list is already gone and its mark taken, while
  // g_tool_list_tool_number keeps the number of the last real build.
  if (!tool_solid_drawable()) return;
  int32_t tool_number = g_tool_table.current_pot.load();
  g_tool_list_tool_number = tool_number;
  double offset[3];
  tool_solid_offset(offset);
  // Tool 0 (no tool in the spindle) is drawn in the background colour.
  int top = tool_number == 0                             ? kColourBackground
            : g_colour_table.tool_top_colour_mode == 0 ? g_current_tool.pen
                                                       : kColourToolTop;
  // The cap: the background colour for tool 0, the top colour again when the
  // solid ends at the gauge point (the gauge length is the tool length).
  int cap = tool_number == 0 ? kColourBackground
            : g_tool_solid_mesh.gauge_length == static_cast<double>(g_current_tool.length.length) ? top
                                                                                                 : -1;
  open_list(kListTool, top);
  draw_tool_solid(offset, 1, cap);
  glEndList();
}

void build_tool_layout_list() {
  const MachineDefinition& m = g_machine_definition;
  // The worker's layout cut switches the current tool too: one waits for the
  // other.
  begin_layout_tool_drawing();
  int32_t current = g_tool_table.current_pot.load();
  open_list(kListTool, kColourToolTop);
  // The layout list is used from index 1 up to and including `count`.
  for (int32_t k = 1; k <= g_tool_layout.count; k++) {
    int32_t pot = g_tool_layout.list[k];
    // A successful selection replaces the shared tool solid, so the drawable test and the offset
    // below refer to this pot. A pot that cannot be selected or drawn is left out.
    if (select_tool_geometry(pot, 0.0) != 1 || !tool_solid_drawable()) continue;
    double offset[3];
    tool_solid_offset(offset);
    double shift = pot < static_cast<int32_t>(g_tool_table.shifts.size()) ? g_tool_table.shifts[pot] : 0.0;
    // For a machine without a rotary head, position (100, 0, 0), gauge length 150, shift 5 and
    // direction (0, 0, 1) give the offset (100, 0, -155).
    for (int i = 0; i < 3; i++) offset[i] += g_tool_layout.positions[pot][i] - shift * m.tool_direction[i];
    if (g_colour_table.tool_top_colour_mode == 0) set_material(g_current_tool.pen);
    else set_material(pot == current ? kColourToolTop : kColourArbor);
    draw_tool_solid(offset, 0, -1);
  }
  glEndList();
  // Puts the shared tool state back with the work's pitch, where the loop used 0.0. It must happen
  // before the worker is released, or the worker would go on with the last layout pot.
  select_tool_geometry(current, g_pitch_settings.work_pitch);
  g_tool_list_tool_number = current;
  // The selections above marked the list they have just built.
  take_scene_display_list_mark(kListTool);
  end_layout_tool_drawing();
}

void install_machine_list_builders() {
  g_scene_list_builders[kListBasicModelStl] = &build_basic_model_stl_list;
  g_scene_list_builders[kListTool] = &build_tool_list;
  // This builder also fills the six slide lists that follow its base number, and the table base
  // builder below its three; those lists get no entry of their own here.
  g_scene_list_builders[kListHeadBase] = &build_head_slide_lists;
  g_scene_list_builders[kListHead1] = &build_head_list;
  g_scene_list_builders[kListHead2] = &build_second_head_list;
  g_scene_list_builders[kListTableBase] = &build_table_slide_lists;
  g_scene_list_builders[kListTable1] = &build_table_list;
  g_scene_list_builders[kListTable2] = &build_second_table_list;
  g_scene_list_builders[kListVice] = &build_vice_list;
}
