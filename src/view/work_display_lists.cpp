// draw_work_block and its parts: the outer-plane rectangles of a block, the
// cell walk's fans of each cell's loops with the colour of pens and paint,
// both recorded as primitives in display units, and the GL calls that put a
// block's primitives into its list.
#include "view/work_display_lists.h"

#include <GL/gl.h>

#include <new>

#include "host/display_settings.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/work_block_pass.h"
#include "work_files/cell_edge_classification.h"
#include "work_files/face_segment_loops.h"
#include "work_files/outer_rectangle_geometry.h"
#include "work_model/dexel_lists.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_model.h"

// Draws blocks in two stages, recording and then GL output. For a block, draw_outer_face first
// covers flat stretches of the outer planes with rectangles and marks their cells;
// record_work_block_cell then reads those marks, so that the cell walk leaves covered faces out,
// and fans what remains into triangles. Both append to the block's primitives and need the
// transform and marks that prepare_work_display sets up. On the GL thread, issue_work_primitives
// replays the primitives, rectangles before fans, and close_work_block ends the list.
WorkDisplayListIds g_work_display_list_ids;
// Threads recording blocks only read the transform. They do write marks, but each block touches
// just those of its own plane cells, so no lock is taken.
WorkDisplayPass g_work_display_pass;
std::vector<double>* g_work_triangle_recorder = nullptr;

namespace {

constexpr int32_t kPaintColour = kColourPenki;

// The paint mark wins over the pen, whose number sits in the upper four bits: an unmarked 0x30
// gives entry 3.
int32_t colour_of_attribute(uint8_t attribute) {
  if (attribute & kPaintMark) return kPaintColour;
  return attribute >> 4;
}

// Filled drawing uses the material because GL allows glMaterialfv between glBegin and glEnd, and
// issue_rectangle relies on that to change colour inside an open batch.
void set_colour(WorkBlockDrawing* d, int32_t colour) {
  const GlColour& c = g_gl_colour_table.records[colour];
  const float rgba[4] = {c.red, c.green, c.blue, c.alpha};
  if (d->mode == kWorkDrawFilled) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
  else glColor4fv(rgba);
  d->colour = colour;
}

// The list begins with the first primitive and not before, so a block without primitives makes no
// list. The counter rises only after a primitive is put in, hence the test for 0.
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

void issue_rectangle(WorkBlockDrawing* d, const WorkPrimitive& r) {
  const double(*p)[3] = r.points;
  if (d->mode == kWorkDrawFilled) {
    if (r.colour != d->colour) set_colour(d, r.colour);
    if (!d->open) {
      glBegin(GL_TRIANGLES);
      d->open = 1;
    }
    // The rectangle is split along the diagonal P1 P3, and both triangles keep the same turning
    // direction.
    emit_triangle(d, r.normal, p[0], p[1], p[3]);
    emit_triangle(d, r.normal, p[2], p[3], p[1]);
  } else {
    set_colour(d, r.colour);
    glBegin(GL_LINE_LOOP);
    glNormal3dv(r.normal);
    for (int k : {0, 1, 3, 2, 3, 1}) glVertex3dv(p[k]);
    glEnd();
  }
}

void issue_fan_triangle(WorkBlockDrawing* d, const WorkPrimitive& t) {
  if (d->mode == kWorkDrawFilled) {
    // Unlike rectangles, fans start a new glBegin at each colour change. The test of `open` also
    // catches a first fan triangle whose colour equals that of the last rectangle: no batch is
    // open then, so one must be begun even though the colour stands.
    if (t.colour != d->colour || !d->open) {
      if (d->open) glEnd();
      set_colour(d, t.colour);
      glBegin(GL_TRIANGLES);
      d->open = 1;
    }
  } else {
    set_colour(d, t.colour);
  }
  emit_triangle(d, t.normal, t.points[0], t.points[1], t.points[2]);
}

// The division comes after the transform because the translation is in model units too; dividing
// first would leave the translation unscaled.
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
  std::vector<uint8_t>* marks;
  // The side's end value and attribute of each dexel of the range drawn
  // (corner lines u0.. by v0.., `width` lines along u).
  int32_t u0 = 0, v0 = 0, width = 0;
  std::vector<double> ends;
  std::vector<uint8_t> attributes;
};

// Sides are numbered two per axis, the odd one at the high end, and u and v follow the axis
// cyclically. Side 3 gives axis 1 (Y), u along Z, v along X and the last Y grid line as plane. The
// result points into the model's grids and the pass's marks, so it must not outlive them; its
// range fields stay empty until load_plane_range.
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
  s.marks = &g_work_display_pass.marks[side];
  return s;
}

// Index over the whole plane, used both for the marks and as the dexel number: with n_u 100, (5,
// 2) gives 205.
size_t at(const Side& s, int32_t iu, int32_t iv) { return static_cast<size_t>(iu) + static_cast<size_t>(iv) * s.n_u; }

// Index within the loaded range only: with u0 10, v0 20 and width 11, corner (12, 21) gives 2 + 11
// = 13. It must not be mixed up with at().
size_t corner(const Side& s, int32_t iu, int32_t iv) {
  return static_cast<size_t>(iu - s.u0) + static_cast<size_t>(iv - s.v0) * static_cast<size_t>(s.width);
}

// The comparison is exact on purpose of the rule that only a dexel still ending on the outer grid
// line counts; an end even slightly inside the plane fails and leaves the face to the cell walk.
bool corner_matches(const Side& s, int32_t iu, int32_t iv, uint8_t attribute) {
  return s.ends[corner(s, iu, iv)] == s.plane && s.attributes[corner(s, iu, iv)] == attribute;
}

// The bounds are grid lines, not cells: a rectangle over cells 4 to 6 along u has ua 4 and ub 7.
// Corners are computed in model units and only then brought to display units.
void record_rectangle(WorkBlockDrawing* d, const Side& s, int32_t ua, int32_t ub, int32_t va, int32_t vb,
                      uint8_t attribute) {
  WorkPrimitive r;
  r.rectangle = 1;
  outer_rectangle_corners(s.side, s.plane, s.u, s.v, ua, ub, va, vb, r.points);
  for (auto& q : r.points) to_display(q);
  outer_side_normal(g_work_display_pass.transform, s.side, r.normal);
  r.colour = colour_of_attribute(attribute);
  d->primitives.push_back(r);
}

// The side's end values of the dexels at corner lines u0..u1 by v0..v1, read
// as collect_dexel_end_values reads them (an empty dexel ends at the far
// grid line with attribute 0), and the marks of plane cells u0..u1-1 by
// v0..v1-1 cleared. Returns 1, or -1 when memory fails.
int load_plane_range(const WorkModel& model, Side* s, int32_t u0, int32_t u1, int32_t v0, int32_t v1) {
  const DexelFamily& f = *current_family(model, s->axis);  // families 0 X, 1 Y, 2 Z lie along axes 0, 1, 2
  const double* grid = s->axis == 0 ? &model.grid_x[0] : s->axis == 1 ? &model.grid_y[0] : &model.grid_z[0];
  int32_t lines = s->axis == 0 ? model.nx : s->axis == 1 ? model.ny : model.nz;
  bool high = s->side % 2 == 1;
  s->u0 = u0;
  s->v0 = v0;
  // Corner lines are one more than cells: u0 10 and u1 20 span 10 cells and 11 lines.
  s->width = u1 - u0 + 1;
  double inline_values[kInlineBoundaryCapacity];
  uint8_t inline_attributes[kInlineBoundaryCapacity];
  std::vector<double> long_values;
  std::vector<uint8_t> long_attributes;
  try {
    size_t n = static_cast<size_t>(s->width) * static_cast<size_t>(v1 - v0 + 1);
    s->ends.assign(n, 0);
    s->attributes.assign(n, 0);
    for (int32_t v = v0; v <= v1; v++)
      for (int32_t u = u0; u <= u1; u++) {
        int64_t d = static_cast<int64_t>(at(*s, u, v));
        size_t k = corner(*s, u, v);
        int32_t count = dexel_boundary_count(f, d);
        if (count <= 0) {
          // For the high side this is the lowest line, for the low side the highest, so
          // corner_matches fails at an empty dexel and no rectangle can reach over it.
          s->ends[k] = high ? grid[0] : grid[lines - 1];
          continue;
        }
        double* values = inline_values;
        uint8_t* attributes = inline_attributes;
        // Only dexels too long for the fixed arrays use the vectors, which stand outside the loop
        // so that their memory serves the next long dexel as well.
        if (count > kInlineBoundaryCapacity) {
          long_values.resize(static_cast<size_t>(count));
          long_attributes.resize(static_cast<size_t>(count));
          values = long_values.data();
          attributes = long_attributes.data();
        }
        count = load_dexel_values_attrs(f, d, values, attributes);
        s->ends[k] = high ? values[count - 1] : values[0];
        s->attributes[k] = high ? attributes[count - 1] : attributes[0];
      }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Line u1 and line v1 are left out although their corners were read: their marks belong to cells
  // of the neighbouring blocks, which another thread may be drawing.
  for (int32_t v = v0; v < v1; v++)
    for (int32_t u = u0; u < u1; u++) (*s->marks)[at(*s, u, v)] = 0;
  return 1;
}

// Carries the drawing through the untyped context pointer of the loop callback to fan_loop.
struct LoopFan {
  WorkBlockDrawing* drawing;
};

// Paint shows only when all three corners carry it; otherwise the pens decide. A corner without a
// pen gives the work colour, else two equal pens win: pens 3, 5, 5 give 5, while 3, 4, 5 and 3, 3,
// 0 give the work colour.
int32_t fan_colour(uint8_t a0, uint8_t ak, uint8_t ak1) {
  if ((a0 & ak & ak1 & kPaintMark) != 0) return kPaintColour;
  int32_t p0 = a0 >> 4, pk = ak >> 4, pk1 = ak1 >> 4;
  if (p0 == 0 || pk == 0 || pk1 == 0) return kColourWork;
  if (p0 == pk) return p0;
  if (pk == pk1) return pk;
  if (p0 == pk1) return p0;
  return kColourWork;
}

bool fan_loop(void* context, FaceSegmentLoop& loop) {
  WorkBlockDrawing* d = static_cast<LoopFan*>(context)->drawing;
  // The loop's points are converted in place, once each, before the fan shares them among
  // triangles. After the call the loop holds display units.
  for (int32_t k = 0; k < loop.count; k++) to_display(loop.points[k]);
  // A loop of n points gives n - 2 triangles around point 0: five points give (0, 1, 2), (0, 2, 3)
  // and (0, 3, 4). Fewer than three points give none.
  for (int32_t k = 1; k + 1 < loop.count; k++) {
    WorkPrimitive t;
    t.rectangle = 0;
    const double* p0 = loop.points[0];
    const double* pk = loop.points[k];
    const double* pk1 = loop.points[k + 1];
    t.colour = fan_colour(loop.attributes[0], loop.attributes[k], loop.attributes[k + 1]);
    const double e1[3] = {pk[0] - p0[0], pk[1] - p0[1], pk[2] - p0[2]};
    const double e2[3] = {pk1[0] - p0[0], pk1[1] - p0[1], pk1[2] - p0[2]};
    // The cross product keeps its raw length, twice the triangle's area, and is zero for a
    // triangle without area. The points are already transformed, so the normal needs no rotation
    // of its own.
    t.normal[0] = e1[1] * e2[2] - e1[2] * e2[1];
    t.normal[1] = e1[2] * e2[0] - e1[0] * e2[2];
    t.normal[2] = e1[0] * e2[1] - e1[1] * e2[0];
    for (int i = 0; i < 3; i++) {
      t.points[0][i] = p0[i];
      t.points[1][i] = pk[i];
      t.points[2][i] = pk1[i];
    }
    d->primitives.push_back(t);
  }
  return true;
}

}  // namespace

int assign_work_display_list_ids(const WorkModel& model, int32_t work, WorkDisplayListIds* ids) {
  int32_t levels = effective_level_count(model);
  try {
    // Rows above the first start at 0 and receive numbers later, by copying the previous level's
    // row or when their blocks are rebuilt.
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
  // The levels form a ring: below level 0 comes the highest level used, so with current 0 and
  // highest 4, row 4 is copied. When only level 0 is in use, both are the same and nothing is
  // done.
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
    for (int side = 0; side < 6; side++) {
      size_t n = static_cast<size_t>(current_family(model, side / 2)->dexel_count);
      // Marks of the right size keep their old contents, which is harmless because draw_outer_face
      // clears its own range before use. Both sides of an axis share one family and so have equal
      // sizes.
      if (pass.marks[side].size() != n) {
        // The old buffer is released first, so that old and new need not fit into memory together.
        pass.marks[side] = {};
        pass.marks[side].assign(n, 0);
      }
    }
  } catch (const std::bad_alloc&) {
    g_work_display_pass = WorkDisplayPass{};
    return -1;
  }
  return 1;
}

void free_face_buffers() { g_work_display_pass.transform = ExportTransform{}; }

void apply_work_display_transform(int rotate, int translate, double* point) {
  // The switches are set on a copy: several threads convert points at once, and writing them into
  // the shared transform would disturb the others.
  ExportTransform t = g_work_display_pass.transform;
  t.rotate = rotate;
  t.translate = translate;
  transform_point_for_export(t, point);
}

void flag_border_cell_faces(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, int* flags) {
  const std::vector<uint8_t>* marks = g_work_display_pass.marks;
  // The index pairs follow the cyclic u and v order of side_of, so each mark read here is the one
  // draw_outer_face wrote for the same cell.
  size_t x = static_cast<size_t>(dexel_index(model, kFamilyX, iy, iz));
  size_t y = static_cast<size_t>(dexel_index(model, kFamilyY, iz, ix));
  size_t z = static_cast<size_t>(dexel_index(model, kFamilyZ, ix, iy));
  flags[0] = ix == 0 && marks[0][x] == 1;
  // There is one cell fewer than grid lines: with nx 101 the last cell is 99. The position is
  // tested before the mark, since marks away from the drawn planes may be left from an earlier
  // pass. Mark 2 does not count as covered.
  flags[1] = ix + 1 == model.nx - 1 && marks[1][x] == 1;
  flags[2] = iy == 0 && marks[2][y] == 1;
  flags[3] = iy + 1 == model.ny - 1 && marks[3][y] == 1;
  flags[4] = iz == 0 && marks[4][z] == 1;
  flags[5] = iz + 1 == model.nz - 1 && marks[5][z] == 1;
}

// Covers the plane greedily. A cell's mark goes from 0, not yet handled, to 1, covered by a
// rectangle, or 2, left to the cell walk. On a 4 by 3 range with one attribute, the first cell
// grows to ub 4 and then vb 3; one rectangle is recorded, all 12 marks become 1 and the scan skips
// the rest.
int draw_outer_face(const WorkModel& model, WorkBlockDrawing* d, int side, int32_t u0, int32_t u1, int32_t v0,
                    int32_t v1) {
  Side s = side_of(model, side);
  if (load_plane_range(model, &s, u0, u1, v0, v1) != 1) return -1;
  for (int32_t v = v0; v < v1; v++)
    for (int32_t u = u0; u < u1; u++) {
      uint8_t& mark = (*s.marks)[at(s, u, v)];
      if (mark != 0) continue;
      uint8_t attribute = s.attributes[corner(s, u, v)];
      // All four corners must lie on the plane with one attribute, because a rectangle has a
      // single colour.
      if (!(corner_matches(s, u, v, attribute) && corner_matches(s, u + 1, v, attribute) &&
            corner_matches(s, u, v + 1, attribute) && corner_matches(s, u + 1, v + 1, attribute))) {
        mark = 2;
        continue;
      }
      int32_t ub = u + 1;
      // Growing along u needs only the two new corners at line ub + 1; the others were matched by
      // the cell before.
      while (ub < u1 && (*s.marks)[at(s, ub, v)] == 0 && corner_matches(s, ub + 1, v, attribute) &&
             corner_matches(s, ub + 1, v + 1, attribute))
        ub++;
      int32_t vb = v + 1;
      while (vb < v1) {
        bool row = true;
        // A further row is taken whole or not at all: each of its cells must be unmarked, and
        // every corner on its far line, one more than the cells, must match.
        for (int32_t iu = u; iu < ub && row; iu++) row = (*s.marks)[at(s, iu, vb)] == 0;
        for (int32_t iu = u; iu <= ub && row; iu++) row = corner_matches(s, iu, vb + 1, attribute);
        if (!row) break;
        vb++;
      }
      for (int32_t iv = v; iv < vb; iv++)
        for (int32_t iu = u; iu < ub; iu++) (*s.marks)[at(s, iu, iv)] = 1;
      record_rectangle(d, s, u, ub, v, vb, attribute);
    }
  return 1;
}

void build_outline_display_lists(WorkBlockDrawing* drawing, const CellFaceSegments& segments, const int* keep_out) {
  LoopFan fan{drawing};
  chain_face_segment_loops(segments, keep_out, &fan_loop, &fan);
}

int record_work_block_cell(void* context, int32_t ix, int32_t iy, int32_t iz, const EdgeCrossings* edges) {
  WorkBlockCells& c = *static_cast<WorkBlockCells*>(context);
  const WorkModel& model = *c.model;
  double cell_min[3] = {model.grid_x[ix], model.grid_y[iy], model.grid_z[iz]};
  double cell_max[3] = {model.grid_x[ix + 1], model.grid_y[iy + 1], model.grid_z[iz + 1]};
  int flags[6];
  flag_border_cell_faces(model, ix, iy, iz, flags);
  // Fewer than three segments cannot close a loop with an area. The segment buffer is reused from
  // cell to cell, so two walks running at once need a WorkBlockCells each.
  if (build_cell_segments(edges, cell_min, cell_max, flags, &c.segments) > 2)
    build_outline_display_lists(c.drawing, c.segments, flags);
  return 0;
}

void issue_work_primitives(WorkBlockDrawing* d, const std::vector<WorkPrimitive>& primitives) {
  for (const WorkPrimitive& p : primitives) {
    start_list_once(d);
    if (p.rectangle) {
      issue_rectangle(d, p);
    } else {
      // Ends the batch left open by the rectangles once, at the first fan triangle. Clearing
      // `open` makes issue_fan_triangle begin its own batch.
      if (!d->fans_started && d->open) {
        glEnd();
        d->open = 0;
      }
      d->fans_started = 1;
      issue_fan_triangle(d, p);
    }
    d->counter++;
  }
}

void close_work_block(WorkBlockDrawing* d) {
  // glEndList is not allowed inside glBegin and glEnd, so the batch ends first. The counter test
  // mirrors start_list_once: with nothing put in, no list was begun.
  if (d->open) glEnd();
  d->open = 0;
  if (d->counter > 0) glEndList();
}

// A pass of one block. The caller brackets it with prepare_work_display and free_face_buffers, as
// build_basic_model_list does.
int draw_work_block(const WorkModel& model, int32_t mode, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0,
                    int32_t z1, uint32_t list) {
  WorkBlockTask task;
  task.first[0] = x0;
  task.first[1] = y0;
  task.first[2] = z0;
  task.end[0] = x1;
  task.end[1] = y1;
  task.end[2] = z1;
  task.list = list;
  draw_work_blocks(model, mode, &task, 1);
  return task.state;
}
