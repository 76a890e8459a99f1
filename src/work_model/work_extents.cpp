// The extent of a model's material in the machine and work frames, the
// cleaning and classification of placements, the 3x3 product, the derived
// placement fields, and the 2-D point-in-triangle tests and height smoothing
// of the STL casts. Owns no state.
#include "work_model/work_extents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// Number of dexels of `family` per line of its inner index (a) and of lines
// (b): X (ny, nz), Y (nz, nx), Z (nx, ny).
static void family_shape(const WorkModel& model, int family, int32_t* inner, int32_t* outer) {
  if (family == kFamilyX) {
    *inner = model.ny;
    *outer = model.nz;
  } else if (family == kFamilyY) {
    *inner = model.nz;
    *outer = model.nx;
  } else {
    *inner = model.nx;
    *outer = model.ny;
  }
}

// The model-frame point of dexel (a, b) of `family` at `value` along its ray.
static void dexel_point(const WorkModel& model, int family, int32_t a, int32_t b, double value, double* out) {
  if (family == kFamilyX) {
    out[0] = value;
    out[1] = model.grid_y[a];
    out[2] = model.grid_z[b];
  } else if (family == kFamilyY) {
    out[0] = model.grid_x[b];
    out[1] = value;
    out[2] = model.grid_z[a];
  } else {
    out[0] = model.grid_x[a];
    out[1] = model.grid_y[b];
    out[2] = value;
  }
}

void convert_point_with_work_frame(const WorkFrameConversion& frame, const double* point, double* out) {
  double relative[3];
  vec3_sub(point, frame.origin, relative);
  if (frame.rotary[0] == 0 && frame.rotary[1] == 0) {
    for (int i = 0; i < 3; i++) out[i] = relative[i];
    return;
  }
  mat3_apply(frame.inverse_rotation, relative, out);
}

static int compute_extent(const WorkModel& model, const WorkFrameConversion* frame, double* minimum,
                          double* maximum) {
  for (int i = 0; i < 3; i++) {
    minimum[i] = kExtentStart;
    maximum[i] = -kExtentStart;
  }
  if (model.nx == 0) return 0;
  std::vector<double> values;
  try {
    values.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  bool found = false;
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int family : order) {
    const DexelFamily& dexels = *current_family(model, family);
    int32_t inner, outer;
    family_shape(model, family, &inner, &outer);
    for (int32_t b = 0; b < outer; b++) {
      for (int32_t a = 0; a < inner; a++) {
        int32_t n = load_dexel_values(dexels, dexel_index(model, family, a, b), values.data());
        if (n <= 0) continue;
        found = true;
        double ends[2][3];
        dexel_point(model, family, a, b, values[0], ends[0]);
        dexel_point(model, family, a, b, values[n - 1], ends[1]);
        for (double* end : ends) {
          mat34_apply_point(&model.placement, end, end);
          if (frame) convert_point_with_work_frame(*frame, end, end);
        }
        for (int i = 0; i < 3; i++) {
          minimum[i] = std::min(minimum[i], ends[0][i]);
          maximum[i] = std::max(maximum[i], ends[1][i]);
        }
      }
    }
  }
  return found ? 1 : 0;
}

int compute_work_extent_machine(const WorkModel& model, double* minimum, double* maximum) {
  return compute_extent(model, nullptr, minimum, maximum);
}

int compute_work_extent_work(const WorkModel& model, const WorkFrameConversion& frame, double* minimum,
                             double* maximum) {
  return compute_extent(model, &frame, minimum, maximum);
}

static double clean_value(double v) {
  if (std::fabs(v) <= 1e-9) return 0;
  if (std::fabs(v + 1) <= 1e-4) return -1;
  if (std::fabs(v - 1) <= 1e-4) return 1;
  return v;
}

void clean_rotation_matrix(const Transform3x4& source, Transform3x4* destination) {
  Transform3x4 cleaned;
  for (int i = 0; i < 12; i++) cleaned.m[i] = clean_value(source.m[i]);
  for (int column = 0; column < 3; column++) {
    double* c = &cleaned.m[3 * column];
    for (int k = 0; k < 3; k++) {
      if (c[k] != 1 && c[k] != -1) continue;
      c[(k + 1) % 3] = 0;
      c[(k + 2) % 3] = 0;
    }
  }
  *destination = cleaned;
}

// One row of the rotation table: the code and two entries with their values.
struct RotationRow {
  int code;
  int first;
  double first_value;
  int second;
  double second_value;
};

// A group of four rows, chosen by one entry's value.
struct RotationGroup {
  int entry;
  double value;
  RotationRow rows[4];
};

static const RotationGroup kRotationGroups[] = {
    {8, 1, {{1, 0, 1, 4, 1}, {2, 1, 1, 3, -1}, {3, 0, -1, 4, -1}, {4, 1, -1, 3, 1}}},
    {8, -1, {{5, 0, 1, 4, -1}, {6, 1, 1, 3, 1}, {7, 0, -1, 4, 1}, {8, 1, -1, 3, -1}}},
    {7, 1, {{11, 0, 1, 5, -1}, {12, 2, -1, 3, -1}, {13, 0, -1, 5, 1}, {14, 2, 1, 3, 1}}},
    {7, -1, {{15, 0, 1, 5, 1}, {16, 2, 1, 3, -1}, {17, 0, -1, 5, -1}, {18, 2, -1, 3, 1}}},
    {6, 1, {{21, 2, -1, 4, 1}, {22, 1, 1, 5, 1}, {23, 2, 1, 4, -1}, {24, 1, -1, 5, -1}}},
    {6, -1, {{25, 2, 1, 4, 1}, {26, 1, 1, 5, -1}, {27, 2, -1, 4, -1}, {28, 1, -1, 5, 1}}},
};

int classify_rotation(const Transform3x4& placement) {
  const double* m = placement.m;
  for (const RotationGroup& group : kRotationGroups) {
    if (m[group.entry] != group.value) continue;
    for (const RotationRow& row : group.rows) {
      if (m[row.first] == row.first_value && m[row.second] == row.second_value) return row.code;
    }
    break;  // only the first group that applies is tried
  }
  if (m[0] == 1) return kRotationAboutX;
  if (m[4] == 1) return kRotationAboutY;
  return kRotationOther;
}

int classify_work_rotation(const WorkModel& model) { return classify_rotation(model.placement); }

void multiply_matrix3(const double* first, const double* second, double* out) {
  double product[9];
  for (int column = 0; column < 3; column++) {
    for (int row = 0; row < 3; row++) {
      double sum = 0;
      for (int k = 0; k < 3; k++) sum += second[3 * k + row] * first[3 * column + k];
      product[3 * column + row] = sum;
    }
  }
  for (int i = 0; i < 9; i++) out[i] = product[i];
}

void update_placement_derived_fields(WorkModel* model) {
  const double* m = model->placement.m;
  invert_matrix3(m, model->inverse_rotation);
  for (int i = 0; i < 3; i++) model->negated_translation[i] = -m[9 + i];
  bool identity = m[0] == 1 && m[4] == 1 && m[8] == 1;
  const int zero_entries[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
  for (int i : zero_entries) identity = identity && m[i] == 0;
  model->not_identity = identity ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Point in triangle

static double cross_2d(const double* u, const double* v) { return u[0] * v[1] - u[1] * v[0]; }

static double clamped_cosine(const double* u, const double* v) {
  return std::clamp(u[0] * v[0] + u[1] * v[1], -1.0, 1.0);
}

// Sum of the angles between the unit vectors 0-1, 1-2, 2-0, each signed by
// its cross product.
static double signed_angle_sum(const double unit[3][2]) {
  double sum = 0;
  for (int k = 0; k < 3; k++) {
    const double* u = unit[k];
    const double* v = unit[(k + 1) % 3];
    double angle = std::acos(clamped_cosine(u, v));
    sum += cross_2d(u, v) < 0 ? -angle : angle;
  }
  return sum;
}

int point_in_triangle_by_angles(const double* triangle, int a, int b, const double* point) {
  double unit[3][2];
  for (int k = 0; k < 3; k++) {
    double du = triangle[3 * k + a] - point[a];
    double dv = triangle[3 * k + b] - point[b];
    double length = std::sqrt(du * du + dv * dv);
    if (length < 0.01) return kTriangleOnVertex;
    unit[k][0] = du / length;
    unit[k][1] = dv / length;
  }
  // The vertex pairs 0-1, 2-1 and 0-2.
  if (clamped_cosine(unit[0], unit[1]) < -0.999999 || clamped_cosine(unit[2], unit[1]) < -0.999999 ||
      clamped_cosine(unit[0], unit[2]) < -0.999999)
    return kTriangleOnEdge;
  return std::fabs(signed_angle_sum(unit)) > 6 ? kTriangleInside : kTriangleOutside;
}

// The edges of a triangle in the plane of axes a and b, for the quick
// answers of the edge test. `usable` is false for a triangle too thin, or
// with sizes beyond a safe range, for any quick answer.
struct TriangleEdges {
  double start[3][2];  // vertex k
  double edge[3][2];   // vertex k + 1 minus vertex k
  double length_sq[3];
  double longest_sq;
  double bounds_scale_sq;  // 4 x longest_sq: no point within the bounds is farther from a vertex
  double sign;             // of the orientation
  bool usable;
};

static constexpr double kClearSmallest = 1e-200, kClearLargest = 1e200;

static TriangleEdges triangle_edges(const double* triangle, int a, int b) {
  TriangleEdges t;
  t.longest_sq = 0;
  for (int k = 0; k < 3; k++) {
    const double* u = &triangle[3 * k];
    const double* v = &triangle[3 * ((k + 1) % 3)];
    t.start[k][0] = u[a];
    t.start[k][1] = u[b];
    t.edge[k][0] = v[a] - u[a];
    t.edge[k][1] = v[b] - u[b];
    t.length_sq[k] = t.edge[k][0] * t.edge[k][0] + t.edge[k][1] * t.edge[k][1];
    t.longest_sq = std::max(t.longest_sq, t.length_sq[k]);
  }
  t.bounds_scale_sq = 4 * t.longest_sq;
  double twice_area = -cross_2d(t.edge[0], t.edge[2]);  // (v1 - v0) x (v2 - v0)
  t.sign = twice_area > 0 ? 1 : -1;
  t.usable = t.bounds_scale_sq <= kClearLargest && t.length_sq[0] >= kClearSmallest &&
             t.length_sq[1] >= kClearSmallest && t.length_sq[2] >= kClearSmallest &&
             std::fabs(twice_area) > 1e-9 * t.longest_sq;
  return t;
}

// The edge function of edge k at (pa, pb), positive on the inner side.
static double edge_side(const TriangleEdges& t, int k, double pa, double pb) {
  const double offset[2] = {pa - t.start[k][0], pb - t.start[k][1]};
  return t.sign * cross_2d(t.edge[k], offset);
}

static double edge_margin(const TriangleEdges& t, int k, double scale_sq) {
  return 1e-6 * std::sqrt(t.length_sq[k] * scale_sq);
}

// The answer of the edge test for a point clear of every edge: 1 inside, 0
// outside, -1 when the point is too near an edge line (or the triangle is
// not usable, or the point too far) to decide without the full test. "Clear"
// is a distance above 1e-6 of the larger of twice the longest edge and the
// point's farthest vertex: the signed angles of the full test are then far
// from a half turn, no direction or parameter test can fire, and their sum is
// a full turn exactly when the three edge functions share the orientation's
// sign, so both tests give one answer while this one costs no inverse cosine.
static int clear_of_edges(const TriangleEdges& t, double pa, double pb) {
  if (!t.usable) return -1;
  double farthest_sq = 0;
  for (int k = 0; k < 3; k++) {
    double da = pa - t.start[k][0], db = pb - t.start[k][1];
    farthest_sq = std::max(farthest_sq, da * da + db * db);
  }
  double scale_sq = std::max(t.bounds_scale_sq, farthest_sq);
  if (!(scale_sq <= kClearLargest)) return -1;
  bool inside = true;
  for (int k = 0; k < 3; k++) {
    double side = edge_side(t, k, pa, pb);
    double margin = edge_margin(t, k, scale_sq);
    if (!std::isfinite(side)) return -1;
    if (side < -margin) return 0;
    if (side <= margin) inside = false;
  }
  return inside ? 1 : -1;
}

int32_t first_row_point_not_outside(const double* triangle, int a, int b, const TriangleRow& row) {
  double low_a = std::min({triangle[a], triangle[3 + a], triangle[6 + a]});
  double low_b = std::min({triangle[b], triangle[3 + b], triangle[6 + b]});
  double high_b = std::max({triangle[b], triangle[3 + b], triangle[6 + b]});
  if (row.first > row.last || row.at < low_b || row.at > high_b) return row.last + 1;
  const double* begin = row.line + row.first;
  const double* end = row.line + row.last + 1;
  // Points left of the bounds are outside; within them every point is at
  // most twice the longest edge from a vertex, so each edge's margin is one
  // number and its clear outer side along the row is a run of points.
  const double* in_bounds = std::lower_bound(begin, end, low_a);
  TriangleEdges t = triangle_edges(triangle, a, b);
  if (!t.usable || in_bounds == end) return static_cast<int32_t>(in_bounds - row.line);
  const double* skip_to = in_bounds;
  for (int k = 0; k < 3; k++) {
    double margin = edge_margin(t, k, t.bounds_scale_sq);
    auto clear_outside = [&](double pa) { return edge_side(t, k, pa, row.at) < -margin; };
    double side_first = edge_side(t, k, *in_bounds, row.at), side_last = edge_side(t, k, end[-1], row.at);
    if (!std::isfinite(side_first) || !std::isfinite(side_last)) return static_cast<int32_t>(in_bounds - row.line);
    // The side grows along the row for this edge, or it is level: then the
    // clear points, if any, come first.
    if (side_first <= side_last) skip_to = std::max(skip_to, std::partition_point(in_bounds, end, clear_outside));
  }
  return static_cast<int32_t>(skip_to - row.line);
}

int point_in_triangle_by_edges(const double* triangle, int a, int b, const double* point) {
  int clear = clear_of_edges(triangle_edges(triangle, a, b), point[a], point[b]);
  if (clear >= 0) return clear ? 7 : 0;
  double unit[3][2];
  bool rounded[3];
  for (int k = 0; k < 3; k++) {
    double du = triangle[3 * k + a] - point[a];
    double dv = triangle[3 * k + b] - point[b];
    if (du == 0 && dv == 0) return k + 1;
    double length = std::sqrt(du * du + dv * dv);
    unit[k][0] = du / length;
    unit[k][1] = dv / length;
    rounded[k] = (std::fabs(unit[k][0]) >= 1 && dv != 0) || (std::fabs(unit[k][1]) >= 1 && du != 0);
  }
  for (int k = 0; k < 3; k++) {
    int next = (k + 1) % 3;
    const double* u = &triangle[3 * k];
    const double* v = &triangle[3 * next];
    bool along_a = u[a] == point[a] && v[a] == point[a];
    bool along_b = u[b] == point[b] && v[b] == point[b];
    if (along_a || along_b) {
      int other = along_a ? b : a;
      double low = std::min(u[other], v[other]), high = std::max(u[other], v[other]);
      if (low < point[other] && point[other] < high) return 4 + k;
      continue;
    }
    if (clamped_cosine(unit[k], unit[next]) == -1 && !rounded[k] && !rounded[next]) return 7;
    if (u[a] != v[a] && u[b] != v[b]) {
      double t_a = (point[a] - u[a]) / (v[a] - u[a]);
      double t_b = (point[b] - u[b]) / (v[b] - u[b]);
      if (t_a == t_b && t_a >= 0 && t_a <= 1) return 7;
    }
  }
  return std::fabs(signed_angle_sum(unit)) > 6 ? 7 : 0;
}

// ---------------------------------------------------------------------------
// Height smoothing

// The examined values of one family as a grid, with what bounds each.
struct HeightGrid {
  int32_t inner = 0, outer = 0;
  std::vector<double> value;
  std::vector<double> ceiling;   // the next boundary above the examined one
  std::vector<uint8_t> present;  // 1: the dexel has material
  std::vector<uint8_t> changed;
};

static void smooth_one(HeightGrid* grid, int64_t d, int64_t before, int64_t after, bool upward, double level) {
  if (!grid->present[d] || !grid->present[before] || !grid->present[after]) return;
  if (std::fabs(grid->value[d] - level) > 1e-4) return;
  double p = grid->value[before], q = grid->value[after];
  bool qualifies = upward ? (p > level + 0.1 && q > level + 0.1) : (p < level - 0.1 && q < level - 0.1);
  if (!qualifies) return;
  double mean = (p + q) / 2;
  if (mean > grid->ceiling[d]) return;  // would leave the list out of order
  grid->value[d] = mean;
  grid->changed[d] = 1;
}

int smooth_height_grid(WorkModel* model, int family, int direction, double level) {
  if (model->nx == 0) return 0;
  DexelFamily* dexels = current_family(model, family);
  bool upward = direction > 0;
  int examined = upward ? 1 : 0;
  HeightGrid grid;
  family_shape(*model, family, &grid.inner, &grid.outer);
  int64_t total = static_cast<int64_t>(grid.inner) * grid.outer;
  std::unique_ptr<BoundaryBuffer> list;
  try {
    list = std::make_unique<BoundaryBuffer>();
    grid.value.assign(total, 0);
    grid.ceiling.assign(total, std::numeric_limits<double>::infinity());
    grid.present.assign(total, 0);
    grid.changed.assign(total, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int64_t d = 0; d < total; d++) {
    int32_t n = load_dexel_values(*dexels, d, list->values);
    if (n < 2) continue;
    grid.present[d] = 1;
    grid.value[d] = list->values[examined];
    if (upward && n > 2) grid.ceiling[d] = list->values[2];
  }
  for (int32_t b = 0; b < grid.outer; b++) {
    for (int32_t a = 1; a + 1 < grid.inner; a++) {
      int64_t d = a + static_cast<int64_t>(b) * grid.inner;
      smooth_one(&grid, d, d - 1, d + 1, upward, level);
    }
  }
  for (int32_t a = 0; a < grid.inner; a++) {
    for (int32_t b = 1; b + 1 < grid.outer; b++) {
      int64_t d = a + static_cast<int64_t>(b) * grid.inner;
      smooth_one(&grid, d, d - grid.inner, d + grid.inner, upward, level);
    }
  }
  for (int64_t d = 0; d < total; d++) {
    if (!grid.changed[d]) continue;
    load_dexel_into_buffer(*dexels, d, list.get());
    list->values[examined] = grid.value[d];
    // Same count: rewritten in place, which cannot fail.
    store_dexel(dexels, d, list->values, list->attributes, list->ids, list->count);
  }
  return 1;
}
