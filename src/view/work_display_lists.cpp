// draw_work_block and its parts: the outer-plane rectangles of a block, the
// cell walk through the edge classification and the face segments, and the
// fans of each cell's loops, with the colour of pens and paint.
#include "view/work_display_lists.h"

#include <GL/gl.h>

#include <new>

#include "host/display_settings.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "work_files/cell_edge_classification.h"
#include "work_files/face_segment_loops.h"
#include "work_model/dexel_lists.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_model.h"

WorkDisplayListIds g_work_display_list_ids;
WorkDisplayPass g_work_display_pass;
std::vector<double>* g_work_triangle_recorder = nullptr;

namespace {

constexpr int32_t kPaintColour = kColourPenki;

int32_t colour_of_attribute(uint8_t attribute) {
  if (attribute & kPaintMark) return kPaintColour;
  return attribute >> 4;
}

void set_colour(WorkBlockDrawing* d, int32_t colour) {
  const GlColour& c = g_gl_colour_table.records[colour];
  const float rgba[4] = {c.red, c.green, c.blue, c.alpha};
  if (d->mode == kWorkDrawFilled) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
  else glColor4fv(rgba);
  d->colour = colour;
}

void start_list_once(WorkBlockDrawing* d) {
  if (d->counter == 0 && !d->open) begin_scene_list(d->list);
}

void vertex(const double* p) {
  glVertex3dv(p);
  if (g_work_triangle_recorder) g_work_triangle_recorder->insert(g_work_triangle_recorder->end(), p, p + 3);
}

// One triangle inside an open GL_TRIANGLES (filled) or as its own loop.
void emit_triangle(WorkBlockDrawing* d, const double* normal, const double* a, const double* b, const double* c) {
  if (d->mode == kWorkDrawOutline) glBegin(GL_LINE_LOOP);
  glNormal3dv(normal);
  vertex(a);
  vertex(b);
  vertex(c);
  if (d->mode == kWorkDrawOutline) glEnd();
}

void to_display(double* p) {
  const ExportTransform& t = g_work_display_pass.transform;
  apply_work_display_transform(t.rotate, t.translate, p);
  for (int i = 0; i < 3; i++) p[i] /= g_view_state.scale_divisor;
}

// Outer-plane geometry of a side: its axis, the u and v axes, lines and grid.
struct Side {
  int side, axis, axis_u, axis_v;
  int32_t n_u;
  const double* u;
  const double* v;
  double plane;
  const std::vector<double>* ends;
  const std::vector<uint8_t>* attributes;
  std::vector<uint8_t>* marks;
};

Side side_of(const WorkModel& model, int side) {
  const int32_t lines[3] = {model.nx, model.ny, model.nz};
  const double* grid[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  Side s;
  s.side = side;
  s.axis = side / 2;
  s.axis_u = (s.axis + 1) % 3;
  s.axis_v = (s.axis + 2) % 3;
  s.n_u = lines[s.axis_u];
  s.u = grid[s.axis_u];
  s.v = grid[s.axis_v];
  bool high = side % 2 == 1;
  s.plane = high ? grid[s.axis][lines[s.axis] - 1] : grid[s.axis][0];
  DexelEndValues& e = g_work_display_pass.ends[s.axis];
  s.ends = high ? &e.last : &e.first;
  s.attributes = high ? &e.last_attributes : &e.first_attributes;
  s.marks = &g_work_display_pass.marks[side];
  return s;
}

size_t at(const Side& s, int32_t iu, int32_t iv) { return static_cast<size_t>(iu) + static_cast<size_t>(iv) * s.n_u; }

bool corner_matches(const Side& s, int32_t iu, int32_t iv, uint8_t attribute) {
  return (*s.ends)[at(s, iu, iv)] == s.plane && (*s.attributes)[at(s, iu, iv)] == attribute;
}

void plane_point(const Side& s, int32_t iu, int32_t iv, double* out) {
  out[s.axis] = s.plane;
  out[s.axis_u] = s.u[iu];
  out[s.axis_v] = s.v[iv];
}

void draw_rectangle(const WorkModel&, WorkBlockDrawing* d, const Side& s, int32_t ua, int32_t ub, int32_t va,
                    int32_t vb, uint8_t attribute) {
  double p[4][3];
  bool low = s.side % 2 == 0;
  if (low) {
    plane_point(s, ub, vb, p[0]);
    plane_point(s, ub, va, p[1]);
    plane_point(s, ua, va, p[2]);
    plane_point(s, ua, vb, p[3]);
  } else {
    plane_point(s, ua, va, p[0]);
    plane_point(s, ub, va, p[1]);
    plane_point(s, ub, vb, p[2]);
    plane_point(s, ua, vb, p[3]);
  }
  for (auto& q : p) to_display(q);
  double normal[3] = {0, 0, 0};
  normal[s.axis] = low ? -1 : 1;
  const ExportTransform& t = g_work_display_pass.transform;
  if (t.rotate) {
    const double n[3] = {normal[0], normal[1], normal[2]};
    const double* r = t.matrix;
    for (int i = 0; i < 3; i++) normal[i] = n[0] * r[3 * i] + n[1] * r[3 * i + 1] + n[2] * r[3 * i + 2];
  }
  start_list_once(d);
  int32_t colour = colour_of_attribute(attribute);
  if (d->mode == kWorkDrawFilled) {
    if (colour != d->colour) set_colour(d, colour);
    if (!d->open) {
      glBegin(GL_TRIANGLES);
      d->open = 1;
    }
    emit_triangle(d, normal, p[0], p[1], p[3]);
    emit_triangle(d, normal, p[2], p[3], p[1]);
  } else {
    set_colour(d, colour);
    glBegin(GL_LINE_LOOP);
    glNormal3dv(normal);
    for (int k : {0, 1, 3, 2, 3, 1}) glVertex3dv(p[k]);
    glEnd();
  }
  d->counter++;
}

struct LoopFan {
  WorkBlockDrawing* drawing;
};

int32_t fan_colour(uint8_t a0, uint8_t ak, uint8_t ak1) {
  if ((a0 & ak & ak1 & kPaintMark) != 0) return kPaintColour;
  int32_t p0 = a0 >> 4, pk = ak >> 4, pk1 = ak1 >> 4;
  if (p0 == 0 || pk == 0 || pk1 == 0) return kColourWork;
  if (p0 == pk) return p0;
  if (pk == pk1) return pk;
  if (p0 == pk1) return p0;
  return kColourWork;
}

bool fan_loop(void* context, FaceSegmentLoop& loop_in) {
  WorkBlockDrawing* d = static_cast<LoopFan*>(context)->drawing;
  FaceSegmentLoop loop = loop_in;
  for (int32_t k = 0; k < loop.count; k++) to_display(loop.points[k]);
  start_list_once(d);
  for (int32_t k = 1; k + 1 < loop.count; k++) {
    const double* p0 = loop.points[0];
    const double* pk = loop.points[k];
    const double* pk1 = loop.points[k + 1];
    int32_t colour = fan_colour(loop.attributes[0], loop.attributes[k], loop.attributes[k + 1]);
    if (d->mode == kWorkDrawFilled) {
      if (colour != d->colour || !d->open) {
        if (d->open) glEnd();
        set_colour(d, colour);
        glBegin(GL_TRIANGLES);
        d->open = 1;
      }
    } else {
      set_colour(d, colour);
    }
    const double e1[3] = {pk[0] - p0[0], pk[1] - p0[1], pk[2] - p0[2]};
    const double e2[3] = {pk1[0] - p0[0], pk1[1] - p0[1], pk1[2] - p0[2]};
    const double normal[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                              e1[0] * e2[1] - e1[1] * e2[0]};
    emit_triangle(d, normal, p0, pk, pk1);
    d->counter++;
  }
  return true;
}

}  // namespace

int assign_work_display_list_ids(const WorkModel& model, int32_t work, WorkDisplayListIds* ids) {
  int32_t levels = effective_level_count(model);
  try {
    ids->ids.assign(static_cast<size_t>(levels) * kBlockStatesPerLevel, 0);
  } catch (const std::bad_alloc&) {
    ids->ids = {};
    ids->levels = 0;
    return -1;
  }
  ids->levels = levels;
  int32_t blocks = model.display_blocks.block_total;
  for (int32_t b = 0; b < blocks; b++)
    ids->ids[static_cast<size_t>(b)] = static_cast<int32_t>(g_scene_list_base) + kListWorkBlocks + 20000 * work + b;
  return blocks;
}

void copy_previous_display_list_row(const WorkModel& model, WorkDisplayListIds* ids) {
  int32_t current = model.current_level;
  int32_t previous = current > 0 ? current - 1 : model.highest_level;
  if (current >= ids->levels || previous >= ids->levels || previous < 0 || current == previous) return;
  for (int32_t b = 0; b < kBlockStatesPerLevel; b++)
    ids->ids[static_cast<size_t>(current) * kBlockStatesPerLevel + b] =
        ids->ids[static_cast<size_t>(previous) * kBlockStatesPerLevel + b];
}

int prepare_work_display(const WorkModel& model) {
  WorkDisplayPass& pass = g_work_display_pass;
  pass.transform = make_export_transform(model);
  try {
    for (int side = 0; side < 6; side++)
      pass.marks[side].assign(static_cast<size_t>(current_family(model, side / 2)->dexel_count), 0);
  } catch (const std::bad_alloc&) {
    free_face_buffers();
    return -1;
  }
  for (int family = 0; family < 3; family++)
    if (collect_dexel_end_values(model, family, &pass.ends[family]) != 1) {
      free_face_buffers();
      return -1;
    }
  return 1;
}

void free_face_buffers() { g_work_display_pass = WorkDisplayPass{}; }

void apply_work_display_transform(int rotate, int translate, double* point) {
  ExportTransform t = g_work_display_pass.transform;
  t.rotate = rotate;
  t.translate = translate;
  transform_point_for_export(t, point);
}

void flag_border_cell_faces(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, int* flags) {
  const std::vector<uint8_t>* marks = g_work_display_pass.marks;
  size_t x = static_cast<size_t>(dexel_index(model, kFamilyX, iy, iz));
  size_t y = static_cast<size_t>(dexel_index(model, kFamilyY, iz, ix));
  size_t z = static_cast<size_t>(dexel_index(model, kFamilyZ, ix, iy));
  flags[0] = ix == 0 && marks[0][x] == 1;
  flags[1] = ix + 1 == model.nx - 1 && marks[1][x] == 1;
  flags[2] = iy == 0 && marks[2][y] == 1;
  flags[3] = iy + 1 == model.ny - 1 && marks[3][y] == 1;
  flags[4] = iz == 0 && marks[4][z] == 1;
  flags[5] = iz + 1 == model.nz - 1 && marks[5][z] == 1;
}

void draw_outer_face(const WorkModel& model, WorkBlockDrawing* d, int side, int32_t u0, int32_t u1, int32_t v0,
                     int32_t v1) {
  Side s = side_of(model, side);
  for (int32_t v = v0; v < v1; v++)
    for (int32_t u = u0; u < u1; u++) {
      uint8_t& mark = (*s.marks)[at(s, u, v)];
      if (mark != 0) continue;
      uint8_t attribute = (*s.attributes)[at(s, u, v)];
      if (!(corner_matches(s, u, v, attribute) && corner_matches(s, u + 1, v, attribute) &&
            corner_matches(s, u, v + 1, attribute) && corner_matches(s, u + 1, v + 1, attribute))) {
        mark = 2;
        continue;
      }
      int32_t ub = u + 1;
      while (ub < u1 && (*s.marks)[at(s, ub, v)] == 0 && corner_matches(s, ub + 1, v, attribute) &&
             corner_matches(s, ub + 1, v + 1, attribute))
        ub++;
      int32_t vb = v + 1;
      while (vb < v1) {
        bool row = true;
        for (int32_t iu = u; iu < ub && row; iu++) row = (*s.marks)[at(s, iu, vb)] == 0;
        for (int32_t iu = u; iu <= ub && row; iu++) row = corner_matches(s, iu, vb + 1, attribute);
        if (!row) break;
        vb++;
      }
      for (int32_t iv = v; iv < vb; iv++)
        for (int32_t iu = u; iu < ub; iu++) (*s.marks)[at(s, iu, iv)] = 1;
      draw_rectangle(model, d, s, u, ub, v, vb, attribute);
    }
}

void build_outline_display_lists(WorkBlockDrawing* drawing, const CellFaceSegments& segments, const int* keep_out) {
  LoopFan fan{drawing};
  chain_face_segment_loops(segments, keep_out, &fan_loop, &fan);
}

int draw_work_block(const WorkModel& model, int32_t mode, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0,
                    int32_t z1, uint32_t list) {
  WorkBlockDrawing d;
  d.mode = mode;
  d.list = list;
  if (z0 == 0) draw_outer_face(model, &d, 4, x0, x1, y0, y1);
  if (z1 == model.nz - 1) draw_outer_face(model, &d, 5, x0, x1, y0, y1);
  if (y0 == 0) draw_outer_face(model, &d, 2, z0, z1, x0, x1);
  if (y1 == model.ny - 1) draw_outer_face(model, &d, 3, z0, z1, x0, x1);
  if (x0 == 0) draw_outer_face(model, &d, 0, y0, y1, z0, z1);
  if (x1 == model.nx - 1) draw_outer_face(model, &d, 1, y0, y1, z0, z1);
  if (d.open) {
    glEnd();
    d.open = 0;
  }
  CellEdgeWalk walk;
  if (begin_cell_edge_walk(&walk) != 1) return d.counter;
  EdgeCrossings edges[kCellEdgeCount];
  CellFaceSegments segments;
  int flags[6];
  bool any_row = false;
  for (int32_t iz = z0; iz < z1; iz++)
    for (int32_t iy = y0; iy < y1; iy++) {
      if (!cell_row_has_boundaries(model, iy, iz)) continue;
      any_row = true;
      for (int32_t ix = x0; ix < x1; ix++) {
        if (!classify_cell_edges(model, ix, iy, iz, &walk, edges)) continue;
        double cell_min[3] = {model.grid_x[ix], model.grid_y[iy], model.grid_z[iz]};
        double cell_max[3] = {model.grid_x[ix + 1], model.grid_y[iy + 1], model.grid_z[iz + 1]};
        flag_border_cell_faces(model, ix, iy, iz, flags);
        if (build_cell_segments(edges, cell_min, cell_max, flags, &segments) > 2)
          build_outline_display_lists(&d, segments, flags);
      }
    }
  if (d.open) glEnd();
  if (d.counter > 0) glEndList();
  if (!any_row && d.counter == 0) return -1;
  return d.counter;
}
