// export_work_triangles: boundary rectangles on the outer grid planes, the
// cell walk in chunks on several threads, and the chaining of each cell's
// face segments into loops that are fanned into triangles. All state lives in
// the call; this file also owns g_surface_export_threads.
#include "work_files/surface_triangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

#include "work_files/cell_edge_classification.h"
#include "work_files/face_segment_loops.h"
#include "work_files/ordered_slab_runner.h"
#include "work_files/outer_plane_sheets.h"
#include "work_files/outer_rectangle_geometry.h"
#include "work_files/surface_cell_walk.h"
#include "work_files/work_stl_export.h"
#include "work_model/dexel_lists.h"
#include "work_model/geometry.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

namespace {

// Where the triangles of one export go.
struct TriangleSink {
  TriangleOutputMode mode = kTriangleOutputNone;
  int64_t count = 0;
  int64_t capacity = 0;
  SurfaceTriangleArrays* arrays = nullptr;
  ExportTransform transform;
  int error = 0;
  // File mode of a slab: the finished facet records, written later in slab
  // order by the calling thread (null: facets go straight to the file).
  StlFacetFormat format;
  std::string* facet_bytes = nullptr;
  // Model-frame points on the outer planes that facets use as vertices; the
  // rectangles are split at those lying inside their sides.
  std::set<std::array<double, 3>> outer_points;
  double plane_low[3] = {0, 0, 0};
  double plane_high[3] = {0, 0, 0};
};

void note_outer_point(TriangleSink* sink, const double* p) {
  bool on_plane = false;
  for (int axis = 0; axis < 3; axis++)
    on_plane = on_plane || p[axis] == sink->plane_low[axis] || p[axis] == sink->plane_high[axis];
  if (!on_plane) return;
  try {
    sink->outer_points.insert({p[0], p[1], p[2]});
  } catch (const std::bad_alloc&) {
    sink->error = kSurfaceNoMemory;
  }
}

// Makes room for one more triangle in array mode, growing by a fifth.
// A slab's own arrays (capacity below 0) just grow.
bool make_room(TriangleSink* sink) {
  if (sink->capacity < 0 || sink->count < sink->capacity) return true;
  int64_t grown = sink->capacity + sink->capacity / 5;
  if (grown <= sink->capacity) grown = sink->capacity + 1;
  try {
    sink->arrays->triangles.reserve(static_cast<size_t>(grown));
    sink->arrays->attributes.reserve(static_cast<size_t>(grown));
  } catch (const std::bad_alloc&) {
    sink->error = kSurfaceNoMemory;
    return false;
  } catch (const std::length_error&) {
    sink->error = kSurfaceNoMemory;
    return false;
  }
  sink->capacity = grown;
  return true;
}

void store_triangle(TriangleSink* sink, const double* a, const double* b, const double* c, uint8_t aa,
                    uint8_t ab, uint8_t ac) {
  if (!make_room(sink)) return;
  SurfaceTriangle t;
  const double* points[3] = {a, b, c};
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) t.vertices[k][i] = static_cast<float>(points[k][i]);
  try {
    sink->arrays->triangles.push_back(t);
    sink->arrays->attributes.push_back({{aa, ab, ac}});
  } catch (const std::exception&) {
    sink->error = kSurfaceNoMemory;
    return;
  }
  sink->count++;
}

void copy3(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// ---- Boundary rectangles on the outer planes ----

struct PlaneSide {
  int side;  // 0-5 as the face codes
  int32_t n_u, n_v;
  const double* u;
  const double* v;
  double plane;
  const std::vector<double>* ends;
  const std::vector<uint8_t>* end_attributes;
  std::vector<uint8_t>* marks;
};

void plane_point(const PlaneSide& s, int32_t iu, int32_t iv, double* out) {
  int axis = s.side / 2;
  int axis_u = (axis + 1) % 3, axis_v = (axis + 2) % 3;
  out[axis] = s.plane;
  out[axis_u] = s.u[iu];
  out[axis_v] = s.v[iv];
}

// A boundary rectangle found on a plane, emitted after the cell walk.
struct PendingRectangle {
  PlaneSide side;
  int32_t ua, ub, va, vb;
  uint8_t attribute;
};

bool emit_one_facet(const double* normal, const double* a, const double* b, const double* c, uint8_t attribute,
                    TriangleSink* sink) {
  if (sink->mode == kTriangleOutputFile) {
    if (write_stl_facet_with_normal(normal, a, b, c) < 0) {
      sink->error = kSurfaceWriteFailed;
      return false;
    }
    sink->count++;
  } else if (sink->mode == kTriangleOutputArray) {
    store_triangle(sink, a, b, c, attribute, attribute, attribute);
  }
  return sink->error == 0;
}

void emit_rectangle(const PlaneSide& s, int32_t ua, int32_t ub, int32_t va, int32_t vb, uint8_t attribute,
                    TriangleSink* sink) {
  double p[4][3];
  bool low = s.side % 2 == 0;
  outer_rectangle_corners(s.side, s.plane, s.u, s.v, ua, ub, va, vb, p);
  double normal[3];
  outer_side_normal(sink->transform, s.side, normal);
  // The corner grid indices in the order P0, P1, P2, P3 and the boundary
  // polygon through every grid point of the sides that another facet uses.
  const int32_t corners[4][2] = {{low ? ub : ua, low ? vb : va}, {ub, va}, {low ? ua : ub, low ? va : vb}, {ua, vb}};
  std::vector<std::array<double, 3>> polygon;
  try {
    for (int k = 0; k < 4; k++) {
      const int32_t* from = corners[k];
      const int32_t* to = corners[(k + 1) % 4];
      std::array<double, 3> point;
      plane_point(s, from[0], from[1], point.data());
      polygon.push_back(point);
      int32_t du = to[0] > from[0] ? 1 : to[0] < from[0] ? -1 : 0;
      int32_t dv = to[1] > from[1] ? 1 : to[1] < from[1] ? -1 : 0;
      for (int32_t iu = from[0] + du, iv = from[1] + dv; iu != to[0] || iv != to[1]; iu += du, iv += dv) {
        plane_point(s, iu, iv, point.data());
        if (sink->outer_points.count(point)) polygon.push_back(point);
      }
    }
  } catch (const std::bad_alloc&) {
    sink->error = kSurfaceNoMemory;
    return;
  }
  for (auto& point : polygon) transform_point_for_export(sink->transform, point.data());
  if (polygon.size() == 4) {
    if (!emit_one_facet(normal, polygon[0].data(), polygon[1].data(), polygon[3].data(), attribute, sink)) return;
    emit_one_facet(normal, polygon[2].data(), polygon[3].data(), polygon[1].data(), attribute, sink);
    return;
  }
  // Split sides: a fan from the rectangle's centre keeps the mesh manifold.
  for (int k = 0; k < 4; k++) plane_point(s, corners[k][0], corners[k][1], p[k]);
  double centre[3];
  for (int i = 0; i < 3; i++) centre[i] = (p[0][i] + p[1][i] + p[2][i] + p[3][i]) / 4;
  transform_point_for_export(sink->transform, centre);
  for (size_t k = 0; k < polygon.size(); k++)
    if (!emit_one_facet(normal, centre, polygon[k].data(), polygon[(k + 1) % polygon.size()].data(), attribute, sink))
      return;
}

bool corner_on_plane(const PlaneSide& s, int32_t iu, int32_t iv) {
  return (*s.ends)[static_cast<size_t>(iu) + static_cast<size_t>(iv) * s.n_u] == s.plane;
}

bool cell_on_plane(const PlaneSide& s, int32_t iu, int32_t iv) {
  return corner_on_plane(s, iu, iv) && corner_on_plane(s, iu + 1, iv) && corner_on_plane(s, iu, iv + 1) &&
         corner_on_plane(s, iu + 1, iv + 1);
}

uint8_t& mark_of(const PlaneSide& s, int32_t iu, int32_t iv) {
  return (*s.marks)[static_cast<size_t>(iu) + static_cast<size_t>(iv) * s.n_u];
}

void find_boundary_rectangles(const PlaneSide& s, std::vector<PendingRectangle>* pending, TriangleSink* sink) {
  for (int32_t v = 0; v + 1 < s.n_v; v++)
    for (int32_t u = 0; u + 1 < s.n_u; u++) {
      if (sink->error) return;
      if (mark_of(s, u, v) != 0) continue;
      if (!cell_on_plane(s, u, v)) {
        mark_of(s, u, v) = 2;
        continue;
      }
      int32_t ub = u + 1;
      while (ub + 1 < s.n_u && mark_of(s, ub, v) == 0 && corner_on_plane(s, ub + 1, v) &&
             corner_on_plane(s, ub + 1, v + 1))
        ub++;
      int32_t vb = v + 1;
      while (vb + 1 < s.n_v) {
        bool row_on_plane = true;
        for (int32_t iu = u; iu <= ub && row_on_plane; iu++) row_on_plane = corner_on_plane(s, iu, vb + 1);
        if (!row_on_plane) break;
        vb++;
      }
      for (int32_t iv = v; iv < vb; iv++)
        for (int32_t iu = u; iu < ub; iu++) mark_of(s, iu, iv) = 1;
      uint8_t attribute = (*s.end_attributes)[static_cast<size_t>(u) + static_cast<size_t>(v) * s.n_u];
      try {
        pending->push_back({s, u, ub, v, vb, attribute});
      } catch (const std::bad_alloc&) {
        sink->error = kSurfaceNoMemory;
        return;
      }
      double corner[3];
      for (int32_t iu : {u, ub})
        for (int32_t iv : {v, vb}) {
          plane_point(s, iu, iv, corner);
          note_outer_point(sink, corner);
        }
    }
}

// ---- Loops of one cell ----

using LoopPoints = FaceSegmentLoop;

// Whether the triangle a, b, c has no area (its points on one line).
bool flat_triangle(const double* a, const double* b, const double* c) {
  double ab[3], ac[3], n[3];
  vec3_sub(b, a, ab);
  vec3_sub(c, a, ac);
  vec3_cross(ab, ac, n);
  return n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0;
}

bool fan_has_flat_triangle(const LoopPoints& loop, int32_t origin) {
  const int32_t n = loop.count;
  for (int32_t k = 1; k + 1 < n; k++)
    if (flat_triangle(loop.points[origin], loop.points[(origin + k) % n], loop.points[(origin + k + 1) % n]))
      return true;
  return false;
}

// Starts the loop at a point whose fan has no flat triangle, when point 0's
// has one and another point's has none: a flat triangle is not written, and
// the sides it would have joined stay open. A loop with points in line on a
// side (a face split where a wall meets it between grid lines) needs this.
void choose_fan_origin(LoopPoints* loop) {
  if (!fan_has_flat_triangle(*loop, 0)) return;
  int32_t origin = 1;
  while (origin < loop->count && fan_has_flat_triangle(*loop, origin)) origin++;
  if (origin == loop->count) return;
  LoopPoints turned;
  turned.count = loop->count;
  for (int32_t k = 0; k < loop->count; k++) {
    const int32_t from = (origin + k) % loop->count;
    copy3(loop->points[from], turned.points[k]);
    turned.attributes[k] = loop->attributes[from];
  }
  *loop = turned;
}

void emit_loop(LoopPoints* loop, TriangleSink* sink) {
  if (loop->count < 3 || sink->error) return;
  for (int32_t k = 0; k < loop->count; k++) note_outer_point(sink, loop->points[k]);
  if (sink->error) return;
  choose_fan_origin(loop);
  for (int32_t k = 0; k < loop->count; k++) transform_point_for_export(sink->transform, loop->points[k]);
  for (int32_t k = 1; k + 1 < loop->count; k++) {
    const double* a = loop->points[0];
    const double* b = loop->points[k];
    const double* c = loop->points[k + 1];
    if (sink->mode == kTriangleOutputFile && sink->facet_bytes) {
      int code = append_stl_facet(sink->format, sink->facet_bytes, a, b, c);
      if (code < 0) {
        sink->error = kSurfaceNoMemory;
        return;
      }
      sink->count += code;
    } else if (sink->mode == kTriangleOutputFile) {
      if (write_stl_facet(&sink->count, a, b, c) < 0) {
        sink->error = kSurfaceWriteFailed;
        return;
      }
    } else if (sink->mode == kTriangleOutputArray) {
      store_triangle(sink, a, b, c, loop->attributes[0], loop->attributes[k], loop->attributes[k + 1]);
      if (sink->error) return;
    }
  }
}

bool emit_chained_loop(void* context, FaceSegmentLoop& loop) {
  TriangleSink* sink = static_cast<TriangleSink*>(context);
  emit_loop(&loop, sink);
  return !sink->error;
}

void triangulate_face_segment_loops(const int* border_flags, const CellFaceSegments& segments, TriangleSink* sink) {
  chain_face_segment_loops(segments, border_flags, &emit_chained_loop, sink);
}

// ---- The export ----

// Cell range of one axis for a region: [first, end) of cell indices.
void region_cells(double min, double max, double origin, double pitch, double box_max, int32_t lines,
                  int32_t* first, int32_t* end) {
  double f = min > origin ? std::ceil((min - origin) / pitch) : 0.0;
  double e = max >= box_max ? lines - 1 : std::trunc((max - origin) / pitch);
  if (!(f >= 0)) f = 0;
  if (!(e >= 0)) e = 0;
  if (f > lines - 1) f = lines - 1;
  if (e > lines - 1) e = lines - 1;
  *first = static_cast<int32_t>(f);
  *end = static_cast<int32_t>(e);
}

bool family_is_full(const WorkModel& model, int family, const double* grid, int32_t lines) {
  const DexelFamily& f = *current_family(model, family);
  double values[2];
  for (int64_t d = 0; d < f.dexel_count; d++) {
    if (dexel_boundary_count(f, d) != 2) return false;
    load_dexel_values(f, d, values);
    if (values[0] != grid[0] || values[1] != grid[lines - 1]) return false;
  }
  return true;
}

void border_flags_of(const WorkModel& model, const std::vector<uint8_t>* marks, int32_t ix, int32_t iy,
                     int32_t iz, int* flags) {
  int64_t x = dexel_index(model, kFamilyX, iy, iz);
  int64_t y = dexel_index(model, kFamilyY, iz, ix);
  int64_t z = dexel_index(model, kFamilyZ, ix, iy);
  // A grid of one cell along an axis has its low and high planes on the same
  // cell, so the high flag does not wait for a cell past the first.
  flags[0] = ix == 0 && marks[0][x] == 1;
  flags[1] = ix + 1 == model.nx - 1 && marks[1][x] == 1;
  flags[2] = iy == 0 && marks[2][y] == 1;
  flags[3] = iy + 1 == model.ny - 1 && marks[3][y] == 1;
  flags[4] = iz == 0 && marks[4][z] == 1;
  flags[5] = iz + 1 == model.nz - 1 && marks[5][z] == 1;
}

// ---- The walk, slab by slab ----

// The cell step's consumer in one slab: face segments, loops and fans.
struct SlabCellContext {
  const WorkModel* model;
  const std::vector<uint8_t>* marks;
  TriangleSink* sink;
  CellFaceSegments segments;
};

int emit_cell(void* context, int32_t ix, int32_t iy, int32_t iz, const EdgeCrossings* edges) {
  SlabCellContext& c = *static_cast<SlabCellContext*>(context);
  const WorkModel& model = *c.model;
  double cell_min[3] = {model.grid_x[ix], model.grid_y[iy], model.grid_z[iz]};
  double cell_max[3] = {model.grid_x[ix + 1], model.grid_y[iy + 1], model.grid_z[iz + 1]};
  int flags[6];
  border_flags_of(model, c.marks, ix, iy, iz, flags);
  if (build_cell_segments(edges, cell_min, cell_max, flags, &c.segments) > 2)
    triangulate_face_segment_loops(flags, c.segments, c.sink);
  return c.sink->error;
}

// What one slab produced, kept until the calling thread takes it.
struct SlabResult {
  TriangleSink sink;
  SurfaceTriangleArrays arrays;
  std::string facet_bytes;
  SurfaceSlabCounts counts;
};

// One walk of an export, split into slabs.
struct SlabWalkJob {
  const WorkModel* model = nullptr;
  SurfaceCellWalkPlan plan;
  const std::vector<uint8_t>* marks = nullptr;
  TriangleSink* sink = nullptr;  // the export's own
  std::vector<std::unique_ptr<SlabResult>> results;
  // Results already finished, kept so that later slabs reuse their buffers
  // (memory the process already holds) instead of fresh pages.
  std::mutex spare_mutex;
  std::vector<std::unique_ptr<SlabResult>> spares;
  int64_t cells_visited = 0;
  int32_t x_edge_material = 0;
};

int compute_slab(void* context, int32_t slab) {
  SlabWalkJob& job = *static_cast<SlabWalkJob*>(context);
  try {
    std::unique_ptr<SlabResult> result;
    {
      std::lock_guard<std::mutex> lock(job.spare_mutex);
      if (!job.spares.empty()) {
        result = std::move(job.spares.back());
        job.spares.pop_back();
      }
    }
    if (!result) result = std::make_unique<SlabResult>();
    result->sink = TriangleSink{};
    result->arrays.triangles.clear();
    result->arrays.attributes.clear();
    result->facet_bytes.clear();
    result->counts = SurfaceSlabCounts{};
    TriangleSink& sink = result->sink;
    sink.mode = job.sink->mode;
    sink.transform = job.sink->transform;
    sink.format = job.sink->format;
    sink.capacity = -1;
    sink.arrays = &result->arrays;
    sink.facet_bytes = &result->facet_bytes;
    for (int axis = 0; axis < 3; axis++) {
      sink.plane_low[axis] = job.sink->plane_low[axis];
      sink.plane_high[axis] = job.sink->plane_high[axis];
    }
    // Room for the usual one or two triangles per visited cell, so that the
    // slab's output seldom moves while it grows.
    size_t cells = static_cast<size_t>(job.plan.chunk_cells[static_cast<size_t>(slab)]);
    if (sink.mode == kTriangleOutputFile && sink.format.mode != kStlText) result->facet_bytes.reserve(64 * cells);
    if (sink.mode == kTriangleOutputArray) {
      result->arrays.triangles.reserve(cells + cells / 4);
      result->arrays.attributes.reserve(cells + cells / 4);
    }
    auto cell = std::make_unique<SlabCellContext>(SlabCellContext{job.model, job.marks, &sink, {}});
    int code = walk_surface_chunk(job.plan, slab, &emit_cell, cell.get(), &result->counts);
    if (code == kSurfaceWalkNoMemory) return kSurfaceNoMemory;
    if (code != 1) return code;
    job.results[static_cast<size_t>(slab)] = std::move(result);
  } catch (const std::exception&) {
    return kSurfaceNoMemory;
  }
  return 1;
}

// Takes slab `slab`'s result into the export: its facet records to the file
// or its triangles to the arrays, its outer points to the export's.
int finish_slab(void* context, int32_t slab) {
  SlabWalkJob& job = *static_cast<SlabWalkJob*>(context);
  std::unique_ptr<SlabResult> result = std::move(job.results[static_cast<size_t>(slab)]);
  TriangleSink& sink = *job.sink;
  job.cells_visited += result->counts.cells_visited;
  job.x_edge_material |= result->counts.x_edge_material;
  try {
    sink.outer_points.insert(result->sink.outer_points.begin(), result->sink.outer_points.end());
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  if (sink.mode == kTriangleOutputFile) {
    const std::string& bytes = result->facet_bytes;
    if (!bytes.empty() && write_stl_facet_bytes(bytes.data(), bytes.size()) != 1) return kSurfaceWriteFailed;
    sink.count += result->sink.count;
  } else if (sink.mode == kTriangleOutputArray) {
    int64_t n = result->sink.count;
    // The capacity grows by a fifth at a time, as it would triangle by triangle.
    while (sink.count + n > sink.capacity) {
      int64_t grown = sink.capacity + sink.capacity / 5;
      sink.capacity = grown > sink.capacity ? grown : sink.capacity + 1;
    }
    try {
      sink.arrays->triangles.reserve(static_cast<size_t>(sink.capacity));
      sink.arrays->attributes.reserve(static_cast<size_t>(sink.capacity));
      sink.arrays->triangles.insert(sink.arrays->triangles.end(), result->arrays.triangles.begin(),
                                    result->arrays.triangles.end());
      sink.arrays->attributes.insert(sink.arrays->attributes.end(), result->arrays.attributes.begin(),
                                     result->arrays.attributes.end());
    } catch (const std::exception&) {
      return kSurfaceNoMemory;
    }
    sink.count += n;
  }
  try {
    std::lock_guard<std::mutex> lock(job.spare_mutex);
    job.spares.push_back(std::move(result));
  } catch (const std::bad_alloc&) {
    // Not kept: the next slab takes fresh buffers.
  }
  return 1;
}

// Threads an export uses for `work` (cells or plane cells).
int32_t export_thread_count(int64_t work) { return slab_thread_count(g_surface_export_threads.load(), work); }

int walk_cells(const WorkModel& model, const SurfaceCellRange& range, const std::vector<uint8_t>* marks,
               const OuterPlaneSheets* sheets, int walk_every_cell, TriangleSink* sink,
               SurfaceExportRequest* request) {
  int64_t cells = int64_t{range.end[0] - range.first[0]} * (range.end[1] - range.first[1]) *
                  (range.end[2] - range.first[2]);
  int32_t threads = export_thread_count(cells);
  int32_t helpers = threads > 1 ? threads : 0;
  SlabWalkJob job;
  job.model = &model;
  job.marks = marks;
  job.sink = sink;
  // Several chunks per thread, so that the threads stay busy to the end.
  if (plan_surface_cell_walk(model, range, marks, walk_every_cell, helpers, 8 * threads, &job.plan, sheets) != 1)
    return kSurfaceNoMemory;
  try {
    job.results.resize(static_cast<size_t>(job.plan.chunk_count));
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  OrderedSlabJob slabs;
  slabs.count = job.plan.chunk_count;
  slabs.compute = &compute_slab;
  slabs.finish = &finish_slab;
  slabs.context = &job;
  int code = run_ordered_slabs(slabs, helpers, 2 * threads);
  request->cells_visited = job.cells_visited;
  request->walk_result = job.x_edge_material ? 0 : -1;
  return code;
}

// The rectangles of the outer planes, one family's two planes per task:
// Z planes (u X, v Y), then Y planes (u Z, v X), then X planes (u Y, v Z).
struct PlaneRectangleJob {
  const WorkModel* model = nullptr;
  const DexelEndValues* ends = nullptr;   // per family
  std::vector<uint8_t>* marks = nullptr;  // the six planes' marks
  TriangleSink* sink = nullptr;           // the export's own
  std::vector<PendingRectangle>* pending = nullptr;
  TriangleSink sinks[3];  // per task: its outer points and error
  std::vector<PendingRectangle> found[3];
};

constexpr int kPlaneFamilyOrder[3] = {kFamilyZ, kFamilyY, kFamilyX};

int find_family_rectangles(void* context, int32_t task) {
  PlaneRectangleJob& job = *static_cast<PlaneRectangleJob*>(context);
  const WorkModel& model = *job.model;
  const int32_t lines[3] = {model.nx, model.ny, model.nz};
  const double* grid[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  TriangleSink& sink = job.sinks[task];
  for (int axis = 0; axis < 3; axis++) {
    sink.plane_low[axis] = job.sink->plane_low[axis];
    sink.plane_high[axis] = job.sink->plane_high[axis];
  }
  int family = kPlaneFamilyOrder[task];
  const DexelEndValues& ends = job.ends[family];
  int axis = family == kFamilyX ? 0 : family == kFamilyY ? 1 : 2;
  int axis_u = (axis + 1) % 3, axis_v = (axis + 2) % 3;
  for (int high = 0; high < 2; high++) {
    int side = 2 * axis + high;
    PlaneSide s{side,           lines[axis_u],
                lines[axis_v],  grid[axis_u],
                grid[axis_v],   high ? grid[axis][lines[axis] - 1] : grid[axis][0],
                high ? &ends.last : &ends.first,
                high ? &ends.last_attributes : &ends.first_attributes,
                &job.marks[side]};
    find_boundary_rectangles(s, &job.found[task], &sink);
    if (sink.error) return sink.error;
  }
  return 1;
}

int take_family_rectangles(void* context, int32_t task) {
  PlaneRectangleJob& job = *static_cast<PlaneRectangleJob*>(context);
  try {
    job.pending->insert(job.pending->end(), job.found[task].begin(), job.found[task].end());
    job.sink->outer_points.insert(job.sinks[task].outer_points.begin(), job.sinks[task].outer_points.end());
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  job.found[task] = {};
  job.sinks[task].outer_points.clear();
  return 1;
}

// The end values of the three families and the sheet runs of the two outer
// planes normal to each, one family per task.
struct EndValuesJob {
  const WorkModel* model = nullptr;
  DexelEndValues* ends = nullptr;  // per family
  std::vector<SheetRun> runs[3];   // per family
};

int collect_family_end_values(void* context, int32_t family) {
  EndValuesJob& job = *static_cast<EndValuesJob*>(context);
  int code = collect_dexel_end_values(*job.model, family, &job.ends[family]);
  for (int side = 2 * family; side < 2 * family + 2 && code == 1; side++)
    if (find_plane_sheet_runs(*job.model, job.ends[family], side, &job.runs[family]) != 1) code = kSurfaceNoMemory;
  return code;
}

int take_nothing(void*, int32_t) { return 1; }

// The end values of the families into `ends`, and the sheets of the outer
// planes found from them, which the ends then show as the walk reads them.
int collect_outer_plane_ends(const WorkModel& model, int32_t threads, DexelEndValues* ends,
                             OuterPlaneSheets* sheets) {
  EndValuesJob collect;
  collect.model = &model;
  collect.ends = ends;
  OrderedSlabJob families;
  families.count = 3;
  families.compute = &collect_family_end_values;
  families.finish = &take_nothing;
  families.context = &collect;
  int code = run_ordered_slabs(families, threads > 1 ? std::min(threads, 3) : 0, 3);
  if (code != 1) return code;
  std::vector<SheetRun>& runs = collect.runs[0];
  try {
    runs.insert(runs.end(), collect.runs[1].begin(), collect.runs[1].end());
    runs.insert(runs.end(), collect.runs[2].begin(), collect.runs[2].end());
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  if (make_sheet_free_dexels(model, &runs, sheets) != 1) return kSurfaceNoMemory;
  apply_sheet_free_ends(model, *sheets, ends);
  return 1;
}

int run_export(const WorkModel& model, SurfaceExportRequest* request, TriangleSink* sink) {
  const int32_t lines[3] = {model.nx, model.ny, model.nz};
  const double* grid[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  int32_t first[3] = {0, 0, 0};
  int32_t end[3] = {model.nx - 1, model.ny - 1, model.nz - 1};
  if (request->region_mode == 1)
    for (int axis = 0; axis < 3; axis++)
      region_cells(request->region[axis], request->region[3 + axis], model.origin[axis], model.pitch,
                   model.box_max ? model.box_max[axis] : grid[axis][lines[axis] - 1], lines[axis], &first[axis],
                   &end[axis]);
  if (sink->mode == kTriangleOutputArray) {
    int64_t cells[3];
    for (int axis = 0; axis < 3; axis++) cells[axis] = end[axis] > first[axis] ? end[axis] - first[axis] : 0;
    sink->capacity = surface_triangle_capacity(cells[0], cells[1], cells[2]);
    try {
      request->arrays->triangles.clear();
      request->arrays->attributes.clear();
      request->arrays->triangles.reserve(static_cast<size_t>(sink->capacity));
      request->arrays->attributes.reserve(static_cast<size_t>(sink->capacity));
    } catch (const std::exception&) {
      request->arrays->triangles = {};
      request->arrays->attributes = {};
      return 0;
    }
  }
  std::vector<uint8_t> marks[6];
  std::vector<PendingRectangle> pending;
  for (int axis = 0; axis < 3; axis++) {
    sink->plane_low[axis] = grid[axis][0];
    sink->plane_high[axis] = grid[axis][lines[axis] - 1];
  }
  try {
    for (int side = 0; side < 6; side++)
      marks[side].assign(static_cast<size_t>(current_family(model, side / 2)->dexel_count), 0);
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  int32_t threads = export_thread_count(int64_t{model.nx} * model.ny);
  DexelEndValues ends[3];
  OuterPlaneSheets sheets;
  int code = collect_outer_plane_ends(model, threads, ends, &sheets);
  if (code != 1) return code;
  PlaneRectangleJob planes;
  planes.model = &model;
  planes.ends = ends;
  planes.marks = marks;
  planes.sink = sink;
  planes.pending = &pending;
  OrderedSlabJob families;
  families.count = 3;
  families.compute = &find_family_rectangles;
  families.finish = &take_family_rectangles;
  families.context = &planes;
  code = run_ordered_slabs(families, threads > 1 ? std::min(threads, 3) : 0, 3);
  if (code != 1) return code;
  for (DexelEndValues& e : ends) e = DexelEndValues{};
  bool full_box = sink->mode != kTriangleOutputNone && pending.size() == 6;
  for (int family = 0; family < 3 && full_box; family++) {
    int axis = family;  // families 0 X, 1 Y, 2 Z run along axes 0, 1, 2
    full_box = family_is_full(model, family, grid[axis], lines[axis]);
  }
  SurfaceCellRange range;
  for (int axis = 0; axis < 3; axis++) {
    range.first[axis] = first[axis];
    range.end[axis] = end[axis];
  }
  if (full_box) {
    // Every cell is full: each passes the X-edge test and emits nothing.
    bool cells = end[0] > first[0] && end[1] > first[1] && end[2] > first[2];
    request->walk_result = cells ? 0 : -1;
  } else {
    int code = walk_cells(model, range, marks, &sheets, request->walk_every_cell, sink, request);
    if (code != 1) return code;
  }
  if (sink->mode == kTriangleOutputNone) return 1;
  for (const PendingRectangle& r : pending) {
    emit_rectangle(r.side, r.ua, r.ub, r.va, r.vb, r.attribute, sink);
    if (sink->error) return sink->error;
  }
  return 1;
}

}  // namespace

std::atomic<int32_t> g_surface_export_threads{0};

int64_t surface_triangle_capacity(int64_t cx, int64_t cy, int64_t cz) {
  int64_t capacity = 8 * ((cx + cy) * cz + cx * cy);
  return capacity < 1000 ? 1000 : capacity;
}

ExportTransform make_export_transform(const WorkModel& model) {
  ExportTransform t;
  const double* m = model.placement.m;
  if (classify_work_rotation(model) != kRotationIdentity) {
    t.rotate = 1;
    invert_matrix3(m, t.matrix);
  }
  if (m[9] != 0 || m[10] != 0 || m[11] != 0) {
    t.translate = 1;
    t.offset[0] = m[9];
    t.offset[1] = m[10];
    t.offset[2] = m[11];
  }
  return t;
}

void transform_point_for_export(const ExportTransform& transform, double* point) {
  if (transform.rotate) {
    const double* r = transform.matrix;
    double x = point[0], y = point[1], z = point[2];
    point[0] = x * r[0] + y * r[1] + z * r[2];
    point[1] = x * r[3] + y * r[4] + z * r[5];
    point[2] = x * r[6] + y * r[7] + z * r[8];
  }
  if (transform.translate) {
    point[0] += transform.offset[0];
    point[1] += transform.offset[1];
    point[2] += transform.offset[2];
  }
}

int collect_dexel_end_values(const WorkModel& model, int family, DexelEndValues* out) {
  const DexelFamily& f = *current_family(model, family);
  const double* grid = family == kFamilyX ? &model.grid_x[0] : family == kFamilyY ? &model.grid_y[0] : &model.grid_z[0];
  int32_t lines = family == kFamilyX ? model.nx : family == kFamilyY ? model.ny : model.nz;
  size_t n = static_cast<size_t>(f.dexel_count);
  try {
    out->first.assign(n, 0);
    out->last.assign(n, 0);
    out->first_attributes.assign(n, 0);
    out->last_attributes.assign(n, 0);
  } catch (const std::bad_alloc&) {
    return kSurfaceNoMemory;
  }
  for (size_t d = 0; d < n; d++) {
    DexelListView list = view_dexel_list(f, static_cast<int64_t>(d));
    if (list.count <= 0) {
      out->first[d] = grid[lines - 1];
      out->last[d] = grid[0];
      continue;
    }
    out->first[d] = list.values[0];
    out->first_attributes[d] = list.attributes[0];
    out->last[d] = list.values[list.count - 1];
    out->last_attributes[d] = list.attributes[list.count - 1];
  }
  return 1;
}

int export_work_triangles(const WorkModel& model, SurfaceExportRequest* request) {
  if (model.nx < 2 || model.ny < 2 || model.nz < 2 || !model.x_family) return 0;
  TriangleSink sink;
  if (request->count == kTriangleFileMode) sink.mode = kTriangleOutputFile;
  else if (request->count >= 0 && request->arrays) sink.mode = kTriangleOutputArray;
  else sink.mode = kTriangleOutputNone;
  sink.arrays = request->arrays;
  sink.transform = make_export_transform(model);
  if (sink.mode == kTriangleOutputFile) sink.format = current_stl_facet_format();
  request->cells_visited = 0;
  request->walk_result = -1;
  int code = run_export(model, request, &sink);
  if (code == 0) return 0;
  if (code != 1) {
    if (sink.mode == kTriangleOutputArray) {
      request->arrays->triangles = {};
      request->arrays->attributes = {};
    }
    return code;
  }
  if (sink.mode == kTriangleOutputArray) {
    request->arrays->triangles.shrink_to_fit();
    request->arrays->attributes.shrink_to_fit();
  }
  if (sink.mode != kTriangleOutputNone) request->count = sink.count;
  return 1;
}
