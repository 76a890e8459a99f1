// The STL casts and the STL branch of the work loader.
#include "work_files/stl_casting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "host/messages.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "work_files/stl/stl_facet_stream.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/stl/stl_reading.h"
#include "work_files/work_file_bytes.h"
#include "work_files/work_file_records.h"
#include "work_model/dexel_lists.h"
#include "work_model/dexel_tidy.h"
#include "work_model/grid_axes.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

// Turns the triangles of an STL file into dexel boundaries. load_stl_work sizes the grid from the
// file's extents, allocates the model and hands it to cast_stl_model, which either casts three
// families separately and then reconciles them, or casts one family from one side and derives the
// others. Both casts stream the file one facet at a time, adjust it, find the grid points its
// projection covers and write a value along the ray at each. The model carries the state between
// steps: its grid must be set up before a cast, and its box too before a one-side cast.
static constexpr double kCastBoxStart = 999999999.9;
// Facets whose normal component along the ray is smaller than this are skipped, since plane_value
// divides by that component.
static constexpr double kOneSideNormalLimit = 1e-8;
// How far a plane value may overshoot the facet's own range on the ray axis and still be clamped
// to it; beyond that the one-side cast uses the end grid line instead.
static constexpr double kOneSideReach = 5.0;

// Exact diagonals keep components of 1 or -1, so (3, 0, -3) gives (1, 0, -1), whose length is not
// 1. plane_value tolerates this because the normal's scale cancels in its quotient.
void direction_to_unit_vector(const double* d, double* out) {
  double x = d[0], y = d[1], z = d[2];
  // Leaving `out` untouched is relied on by all_direction_normal, which has already put the file's
  // normal there as the fallback.
  if (x == 0 && y == 0 && z == 0) return;
  if (y == 0 && (x == z || x == -z)) {
    double s = x > 0 ? 1 : -1;
    out[0] = s;
    out[1] = 0;
    out[2] = x == z ? s : -s;
    return;
  }
  if (x == 0 && (y == z || y == -z)) {
    double s = y > 0 ? 1 : -1;
    out[0] = 0;
    out[1] = s;
    out[2] = y == z ? s : -s;
    return;
  }
  if (z == 0 && (x == y || x == -y)) {
    double s = x > 0 ? 1 : -1;
    out[0] = s;
    out[1] = x == y ? s : -s;
    out[2] = 0;
    return;
  }
  double length = std::sqrt(x * x + y * y + z * z);
  if (length > 0) {
    out[0] = x / length;
    out[1] = y / length;
    out[2] = z / length;
  }
}

// The facet's vertices and normal after the import adjustments of the casts.
static void adjust_facet(StlFacet* facet) {
  const StlImportTransform& adjustments = g_stl_import_transform;
  // A set transform takes precedence over scaling and mirroring: when it is set but not active,
  // the facet stays as read even if the adjust flag is on.
  if (adjustments.transform_set) {
    if (!adjustments.transform_active) return;
    for (int k = 0; k < 3; k++) transform_import_point(facet->vertices + 3 * k);
    transform_import_normal(facet->normal);
    return;
  }
  if (!adjustments.adjust) return;
  for (int k = 0; k < 3; k++) scale_and_mirror_point(facet->vertices + 3 * k);
  scale_and_mirror_normal(facet->normal);
}

// The grid of one family cast: first and second grid axes and the ray axis.
struct CastGrid {
  int a1, a2, r;
  int32_t n1, n2, nr;
  // Borrowed coordinate arrays; the grid is copied around freely but frees nothing.
  const double* line1;
  const double* line2;
  const double* line_r;
  double origin1, origin2;
  double pitch;
};

// The family number doubles as the index of its ray axis, so `r` can index points, normals and the
// box directly.
static CastGrid cast_grid(const WorkModel& model, int family) {
  CastGrid grid;
  grid.a1 = family_axis_a(family);
  grid.a2 = family_axis_b(family);
  grid.r = family;
  grid.n1 = grid_line_count(model, grid.a1);
  grid.n2 = grid_line_count(model, grid.a2);
  grid.nr = grid_line_count(model, grid.r);
  grid.line1 = grid_line_coordinates(model, grid.a1);
  grid.line2 = grid_line_coordinates(model, grid.a2);
  grid.line_r = grid_line_coordinates(model, grid.r);
  grid.origin1 = model.origin[grid.a1];
  grid.origin2 = model.origin[grid.a2];
  grid.pitch = model.pitch;
  return grid;
}

// The facet's bounds and the grid index ranges that they cover.
struct FacetSpan {
  // Indexed by x, y, z, whereas the index ranges below belong to the first and second grid axes.
  // Those ranges include both ends.
  double min[3], max[3];
  int32_t first1, last1, first2, last2;
};

// Rounds up to a grid line and keeps the result within 0 to count - 1. With origin 0 and pitch
// 0.5, a value of 1.2 gives ceil(2.4) = 3.
static int32_t grid_index_at_or_above(double value, double origin, double pitch, int32_t count) {
  double index = std::ceil((value - origin) / pitch);
  // Written as a negation so that a NaN also ends at 0 and never reaches the integer conversion.
  if (!(index > 0)) return 0;
  if (index > count - 1) return count - 1;
  return static_cast<int32_t>(index);
}

static FacetSpan facet_span(const CastGrid& grid, const double* v) {
  FacetSpan span;
  for (int axis = 0; axis < 3; axis++) {
    span.min[axis] = std::min({v[axis], v[3 + axis], v[6 + axis]});
    span.max[axis] = std::max({v[axis], v[3 + axis], v[6 + axis]});
  }
  span.first1 = grid_index_at_or_above(span.min[grid.a1], grid.origin1, grid.pitch, grid.n1);
  // Rounding up can place the last index one line past the facet, and the clamping can pull in
  // lines that miss it; off_facet_bounds rejects such points in the loops.
  span.last1 = grid_index_at_or_above(span.max[grid.a1], grid.origin1, grid.pitch, grid.n1);
  span.first2 = grid_index_at_or_above(span.min[grid.a2], grid.origin2, grid.pitch, grid.n2);
  span.last2 = grid_index_at_or_above(span.max[grid.a2], grid.origin2, grid.pitch, grid.n2);
  return span;
}

// Points exactly on a bound are kept, so a ray along the facet's border still reaches the triangle
// test.
static bool off_facet_bounds(const CastGrid& grid, const FacetSpan& span, const double* point) {
  return point[grid.a1] < span.min[grid.a1] || point[grid.a1] > span.max[grid.a1] ||
         point[grid.a2] < span.min[grid.a2] || point[grid.a2] > span.max[grid.a2];
}

// Solves n . p = n . a for the ray coordinate, `a` being any point of the plane. The caller must
// have ruled out a zero normal component on the ray axis.
static double plane_value(const CastGrid& grid, const double* normal, const double* a, const double* point) {
  double offset = normal[0] * a[0] + normal[1] * a[1] + normal[2] * a[2];
  return (offset - normal[grid.a1] * point[grid.a1] - normal[grid.a2] * point[grid.a2]) / normal[grid.r];
}

// Uses exact comparisons, and several bits can be set together: a ray on the smallest first
// coordinate and the largest second one gets 1 + 8 = 9.
static uint8_t edge_marks(const CastGrid& grid, const FacetSpan& span, const double* point) {
  uint8_t marks = 0;
  if (point[grid.a1] == span.min[grid.a1]) marks |= 1;
  if (point[grid.a1] == span.max[grid.a1]) marks |= 2;
  if (point[grid.a2] == span.min[grid.a2]) marks |= 4;
  if (point[grid.a2] == span.max[grid.a2]) marks |= 8;
  return marks;
}

// The crossing of the ray at `point` with the facet for a result `code` of
// point_in_triangle_by_edges above 0.
static double crossing_value(const CastGrid& grid, const StlFacet& facet, const double* normal,
                             const FacetSpan& span, int code, const double* point) {
  const double* v = facet.vertices;
  int r = grid.r;
  double value;
  // On a vertex the stored coordinate is returned exactly, with no rounding from the plane
  // equation.
  if (code >= 1 && code <= 3) return v[3 * (code - 1) + r];
  if (code >= 4 && code <= 6) {
    const double* u = v + 3 * (code - 4);
    // Code 4 is the edge from vertex 0 to 1, code 5 from 1 to 2, and code 6 wraps round from 2 to
    // 0 through the remainder.
    const double* w = v + 3 * ((code - 3) % 3);
    if (u[r] == w[r]) return u[r];
    double d1 = std::hypot(point[grid.a1] - u[grid.a1], point[grid.a2] - u[grid.a2]);
    double d2 = std::hypot(point[grid.a1] - w[grid.a1], point[grid.a2] - w[grid.a2]);
    // Each end is weighted by the distance to the other one: with d1 = 1, d2 = 3, u at 0 and w at
    // 8 the value is (1 * 8 + 3 * 0) / 4 = 2. The sum is not zero because the cast skips facets
    // with two vertices on one ray.
    value = (d1 * w[r] + d2 * u[r]) / (d1 + d2);
  } else {
    value = plane_value(grid, normal, v, point);
  }
  // Rounding in the interpolation or the plane equation must not push the crossing outside the
  // facet's own extent.
  return std::clamp(value, span.min[r], span.max[r]);
}

static void progress_by_stream(const StlFacetStream& stream, int64_t* reported) {
  int64_t now = stream.bytes_read;
  // Only the growth since the last call is added, so calling this after each facet does not count
  // bytes twice.
  if (now > *reported) add_progress(now - *reported);
  *reported = now;
  update_progress_display(0);
}

// The normal of the all-direction cast: an axis for a facet flat on it, else
// the direction of (b - a) x (c - a), else the adjusted normal of the file.
static void all_direction_normal(const StlFacet& facet, double* normal) {
  const double* v = facet.vertices;
  // Seeds the fallback: a zero cross product leaves these values standing.
  for (int axis = 0; axis < 3; axis++) normal[axis] = facet.normal[axis];
  for (int axis = 0; axis < 3; axis++) {
    if (v[axis] == v[3 + axis] && v[axis] == v[6 + axis]) {
      normal[0] = normal[1] = normal[2] = 0;
      // A facet flat on the ray axis gets its exact coordinate from plane_value; one flat on a
      // grid axis gets a zero ray component and is skipped by the cast.
      normal[axis] = 1;
      return;
    }
  }
  double ab[3], ac[3], cross[3];
  vec3_sub(v + 3, v, ab);
  vec3_sub(v + 6, v, ac);
  vec3_cross(ab, ac, cross);
  direction_to_unit_vector(cross, normal);
}

static bool coincide_in_plane(const CastGrid& grid, const double* p, const double* q) {
  return p[grid.a1] == q[grid.a1] && p[grid.a2] == q[grid.a2];
}

static int append_crossing(DexelFamily* dexels, int64_t d, double value, uint8_t marks, BoundaryBuffer* list) {
  load_dexel_into_buffer(*dexels, d, list);
  // A full list refuses the file before anything is written past the buffer's end; the dexel keeps
  // the crossings it already had.
  if (list->count >= kMaxDexelBoundaries) return kWorkFileRefused;
  list->values[list->count] = value;
  list->attributes[list->count] = marks;
  list->ids[list->count] = 0;
  list->count++;
  if (store_dexel(dexels, d, list->values, list->attributes, list->ids, list->count) != 1) return kWorkFileNoMemory;
  return 1;
}

static int cast_facet_all_directions(WorkModel* model, const CastGrid& grid, const StlFacet& facet,
                                     BoundaryBuffer* list) {
  const double* v = facet.vertices;
  // Two vertices on the same ray mean the projection has no area, so the facet gives no crossing.
  // This also protects the edge interpolation from dividing by zero.
  if (coincide_in_plane(grid, v, v + 3) || coincide_in_plane(grid, v + 3, v + 6) ||
      coincide_in_plane(grid, v + 6, v)) {
    return 1;
  }
  double normal[3];
  all_direction_normal(facet, normal);
  // The plane is parallel to the ray, and plane_value could not divide by this component.
  if (normal[grid.r] == 0) return 1;
  FacetSpan span = facet_span(grid, v);
  DexelFamily* dexels = current_family(model, grid.r);
  double point[3] = {0, 0, 0};
  for (int32_t i2 = span.first2; i2 <= span.last2; i2++) {
    point[grid.a2] = grid.line2[i2];
    bool inside_met = false;
    const TriangleRow row{grid.line1, span.first1, span.last1, point[grid.a2]};
    for (int32_t i1 = first_row_point_not_outside(v, grid.a1, grid.a2, row); i1 <= span.last1; i1++) {
      point[grid.a1] = grid.line1[i1];
      int code = off_facet_bounds(grid, span, point) ? 0 : point_in_triangle_by_edges(v, grid.a1, grid.a2, point);
      if (code == 0) {
        // A triangle is convex, so once the row has been inside and then left it, no later point
        // of the row can be inside again.
        if (inside_met) break;
        continue;
      }
      // Codes 1 to 6 are vertex and edge hits and do not arm the early exit; only an interior hit
      // does.
      if (code > 6) inside_met = true;
      double value = crossing_value(grid, facet, normal, span, code, point);
      // The first grid axis varies fastest: with n1 = 100, point (7, 3) is dexel 307. The product
      // is formed in 64 bits so that large grids do not overflow.
      int result = append_crossing(dexels, i1 + static_cast<int64_t>(i2) * grid.n1, value,
                                   edge_marks(grid, span, point), list);
      if (result != 1) return result;
      if (value > model->box_max[grid.r]) model->box_max[grid.r] = value;
      if (value < model->box_min[grid.r]) model->box_min[grid.r] = value;
    }
  }
  return 1;
}

static void empty_family(WorkModel* model, int family) {
  DexelFamily* dexels = current_family(model, family);
  // Widened before the multiplication, since two 32-bit line counts can exceed 32 bits together.
  int64_t total = static_cast<int64_t>(grid_line_count(*model, family_axis_a(family))) *
                  grid_line_count(*model, family_axis_b(family));
  for (int64_t d = 0; d < total; d++) store_dexel(dexels, d, nullptr, nullptr, nullptr, 0);
}

int cast_stl_into_dexel_family(WorkModel* model, int family, StlKind kind, const char* path) {
  CastGrid grid = cast_grid(*model, family);
  // Happens before the file is opened, so a file that is then refused still leaves the family
  // empty.
  empty_family(model, family);
  // Starts inverted so that the first crossing sets both ends; if no facet is crossed, the box
  // stays inverted on this axis.
  model->box_max[grid.r] = -kCastBoxStart;
  model->box_min[grid.r] = kCastBoxStart;
  std::unique_ptr<BoundaryBuffer> list;
  try {
    // One buffer serves every append of the cast, which saves an allocation per crossing.
    list = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kWorkFileNoMemory;
  }
  StlFacetStream stream;
  int code = open_stl_facet_stream(stream, kind, path);
  if (code != 1) return code == kStlNoMemory ? kWorkFileNoMemory : kWorkFileRefused;
  int64_t reported = 0;
  StlFacet facet;
  // 1 means a facet was read, 0 the regular end of the file and anything else a failure, which
  // becomes a refusal after the loop.
  while ((code = read_stl_facet(stream, &facet)) == 1) {
    progress_by_stream(stream, &reported);
    adjust_facet(&facet);
    int result = cast_facet_all_directions(model, grid, facet, list.get());
    if (result != 1) return result;
    if (g_long_work_pump_enabled) pump_messages();
  }
  progress_by_stream(stream, &reported);
  return code == 0 ? 1 : kWorkFileRefused;
}

// The normal of the one-side cast: the adjusted normal of the file, or the
// unit normal of the vertices when that is (0, 0, 0).
static void one_side_normal(const StlFacet& facet, double* normal) {
  for (int axis = 0; axis < 3; axis++) normal[axis] = facet.normal[axis];
  // The file's normal has priority here, unlike in the all-direction cast, where the vertices
  // decide first.
  if (normal[0] != 0 || normal[1] != 0 || normal[2] != 0) return;
  const double* v = facet.vertices;
  double ab[3], ac[3];
  vec3_sub(v + 3, v, ab);
  vec3_sub(v + 6, v, ac);
  vec3_cross(ab, ac, normal);
  double length = vec3_length(normal);
  // A facet without area keeps (0, 0, 0), which the caller's limit on the ray component then
  // rejects.
  if (length > 0) {
    for (int axis = 0; axis < 3; axis++) normal[axis] /= length;
  }
}

static void cast_facet_one_side(WorkModel* model, const CastGrid& grid, int sign, const StlFacet& facet) {
  double normal[3];
  one_side_normal(facet, normal);
  // The negated comparison also drops a NaN component.
  if (!(std::fabs(normal[grid.r]) >= kOneSideNormalLimit)) return;
  const double* v = facet.vertices;
  FacetSpan span = facet_span(grid, v);
  DexelFamily* dexels = current_family(model, grid.r);
  double base_line = sign > 0 ? grid.line_r[0] : grid.line_r[grid.nr - 1];
  double point[3] = {0, 0, 0};
  for (int32_t i2 = span.first2; i2 <= span.last2; i2++) {
    point[grid.a2] = grid.line2[i2];
    bool inside_met = false;
    for (int32_t i1 = span.first1; i1 <= span.last1; i1++) {
      point[grid.a1] = grid.line1[i1];
      int code = off_facet_bounds(grid, span, point) ? 0 : point_in_triangle_by_angles(v, grid.a1, grid.a2, point);
      if (code == 0) {
        if (inside_met) break;
        continue;
      }
      if (code == kTriangleInside) inside_met = true;
      double f = plane_value(grid, normal, v, point);
      // Steep facets can give plane values far from the triangle. For a facet spanning 2 to 10, a
      // value of 14 is clamped to 10, while 16 is replaced by the end grid line on the base side;
      // a NaN is replaced too.
      if (!(f <= span.max[grid.r] + kOneSideReach && f >= span.min[grid.r] - kOneSideReach)) f = base_line;
      else f = std::clamp(f, span.min[grid.r], span.max[grid.r]);
      int64_t d = i1 + static_cast<int64_t>(i2) * grid.n1;
      double pair[2];
      // The two-element array suffices because cast_stl_from_one_side stored exactly one pair in
      // each dexel beforehand.
      load_dexel_values(*dexels, d, pair);
      // Only the end facing the viewing side moves, and only outwards, so the result does not
      // depend on the order of the facets in the file.
      if (sign > 0 && f > pair[1]) {
        pair[1] = f;
        if (f > model->box_max[grid.r]) model->box_max[grid.r] = f;
      } else if (sign < 0 && f < pair[0]) {
        pair[0] = f;
        if (f < model->box_min[grid.r]) model->box_min[grid.r] = f;
      } else {
        continue;
      }
      store_dexel(dexels, d, pair, kZeroBoundaryAttributes, kZeroBoundaryIds, 2);  // inline: cannot fail
    }
  }
}

int cast_stl_from_one_side(WorkModel* model, int family, int sign, StlKind kind, const char* path) {
  CastGrid grid = cast_grid(*model, family);
  // The model's box must already be valid on this axis. It is then collapsed onto the base and
  // grows again with the surface points found.
  double base = sign > 0 ? model->box_min[grid.r] : model->box_max[grid.r];
  if (sign > 0) model->box_max[grid.r] = base;
  else model->box_min[grid.r] = base;
  DexelFamily* dexels = current_family(model, family);
  int64_t total = static_cast<int64_t>(grid.n1) * grid.n2;
  const double pair[2] = {base, base};
  // Every dexel gets its zero-thickness pair first, including those that no facet will cover.
  for (int64_t d = 0; d < total; d++) store_dexel(dexels, d, pair, kZeroBoundaryAttributes, kZeroBoundaryIds, 2);
  StlFacetStream stream;
  int code = open_stl_facet_stream(stream, kind, path);
  if (code != 1) return code == kStlNoMemory ? kWorkFileNoMemory : kWorkFileRefused;
  int64_t reported = 0;
  StlFacet facet;
  while ((code = read_stl_facet(stream, &facet)) == 1) {
    progress_by_stream(stream, &reported);
    adjust_facet(&facet);
    cast_facet_one_side(model, grid, sign, facet);
    if (g_long_work_pump_enabled) pump_messages();
  }
  progress_by_stream(stream, &reported);
  return code == 0 ? 1 : kWorkFileRefused;
}

int read_adjusted_stl_extents(StlKind kind, const char* path, double* min, double* max) {
  StlFacetStream stream;
  // Any failure to open counts as a refusal here, lack of memory included.
  if (open_stl_facet_stream(stream, kind, path) != 1) return kWorkFileRefused;
  double low[3] = {kCastBoxStart, kCastBoxStart, kCastBoxStart};
  double high[3] = {-kCastBoxStart, -kCastBoxStart, -kCastBoxStart};
  bool any = false;
  StlFacet facet;
  int code;
  while ((code = read_stl_facet(stream, &facet)) == 1) {
    adjust_facet(&facet);
    any = true;
    for (int k = 0; k < 3; k++) {
      for (int axis = 0; axis < 3; axis++) {
        low[axis] = std::min(low[axis], facet.vertices[3 * k + axis]);
        high[axis] = std::max(high[axis], facet.vertices[3 * k + axis]);
      }
    }
  }
  // Checked before the empty case, so a file that fails midway is refused rather than reported as
  // having no facets. `min` and `max` are written only on success.
  if (code != 0) return kWorkFileRefused;
  if (!any) return 0;
  for (int axis = 0; axis < 3; axis++) {
    min[axis] = low[axis];
    max[axis] = high[axis];
  }
  return 1;
}

static int64_t file_size_of(const char* path) {
  ByteSource source;
  // A file that cannot be opened counts as size 0; the size only scales the progress display, and
  // the cast reports the failure itself.
  if (open_byte_source_file(&source, path) != 1) return 0;
  return static_cast<int64_t>(source.size);
}

static int reconcile_all_directions(WorkModel* model, int clipped) {
  // Each step runs only if the one before returned 1. The attributes are cleared last, so the
  // marks stored by the casts are not wiped before the tidy and the matching.
  int code = clipped ? tidy_cast_dexels_clipped(model) : tidy_cast_dexels(model);
  if (code == 1) code = match_cast_dexel_families(model);
  if (code == 1) code = clear_all_dexel_attributes(model);
  return code == 1 ? 1 : kWorkFileNoMemory;
}

static int finish_one_direction(WorkModel* model, int family, int sign) {
  if (g_dme_data_settings.stl_filter == 1) {
    // The base the cast started from: the box end opposite the viewing side.
    double level = sign > 0 ? model->box_min[family] : model->box_max[family];
    if (smooth_height_grid(model, family, sign, level) < 0) return kWorkFileNoMemory;
  }
  int code = derive_perpendicular_dexels(model, family, sign > 0 ? 1 : 0);
  if (code == kTidyTooManyBoundaries) return kWorkFileRefused;
  if (code != 1) return kWorkFileNoMemory;
  drop_inverted_dexels(model, family);
  // Sides are numbered in pairs per axis, smallest side first: family 2 seen from the positive
  // side clears flag 4, from the negative side flag 5.
  model->side_flags->side[2 * family + (sign > 0 ? 0 : 1)] = 0;
  return 1;
}

int cast_stl_model(WorkModel* model, const char* path, StlKind kind, int32_t direction, int clipped) {
  bool all = direction == 0;
  double factor = all ? 4.0 : 2.0;
  begin_progress(0, static_cast<int64_t>(static_cast<double>(file_size_of(path)) * factor), path, factor,
                 kReadingStlCaptionJa, kReadingStlCaptionEn);
  for (int i = 0; i < 6; i++) model->side_flags->side[i] = 1;
  // A code of -3 becomes family 2 with sign -1. For direction 0 neither value is used.
  int family = all ? 0 : std::abs(direction) - 1;
  int sign = direction > 0 ? 1 : -1;
  int code = 1;
  if (all) {
    const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
    for (int f : order) {
      code = cast_stl_into_dexel_family(model, f, kind, path);
      if (code != 1) break;
    }
  } else {
    code = cast_stl_from_one_side(model, family, sign, kind, path);
  }
  // Runs before the result is checked, so that a failed cast also closes its progress display.
  end_progress();
  if (code != 1) return code;
  set_status_text(kDataMatchingStatus);
  return all ? reconcile_all_directions(model, clipped) : finish_one_direction(model, family, sign);
}

// Largest grid-line count the loader sets up; larger extents are refused as
// an allocation failure before they are counted.
static constexpr double kLargestGridCount = 1e9;

int load_stl_work(WorkModel* model, const char* path, double pitch, int32_t direction) {
  if (direction < -3 || direction > 3) direction = 0;
  if (!std::isfinite(pitch) || pitch <= 0) return kWorkGridInvalid;
  StlKind kind = detect_stl_kind(path);
  if (kind == kStlKindNone) return kWorkFileRefused;
  double high[3], low[3];
  // The largest coordinates are passed first, the reverse of the argument order of
  // read_adjusted_stl_extents.
  if (read_stl_extents(kind, path, high, low) != 1) return kWorkFileRefused;
  if (low[0] > high[0] || low[1] > high[1] || low[2] > high[2]) return kWorkFileRefused;
  int32_t counts[3];
  for (int axis = 0; axis < 3; axis++) {
    double origin = direction == 0 ? std::floor(low[axis]) : low[axis];
    // One line more than the number of steps. With low 0.3, high 2.1 and pitch 0.5, all directions
    // start at 0 and get ceil(4.2) + 1 = 6 lines; one direction starts at 0.3 and gets ceil(3.6) +
    // 1 = 5.
    double lines = std::ceil((high[axis] - origin) / pitch) + 1;
    // Must precede the conversion to 32 bits; the negated form also stops a NaN or infinite count.
    if (!(lines < kLargestGridCount)) return kAllocZCounts;
    // An extent of zero would give a single line, and a cell needs two.
    counts[axis] = lines < 2 ? 2 : static_cast<int32_t>(lines);
    model->origin[axis] = origin;
  }
  if (direction < 0) {
    int axis = -direction - 1;
    // Shifts the grid so that its last line meets the maximum: 5 lines of pitch 0.5 ending at 2.1
    // start at 0.1, so the slack falls on the low side.
    model->origin[axis] = high[axis] - (counts[axis] - 1) * pitch;
  }
  model->nx = counts[0];
  model->ny = counts[1];
  model->nz = counts[2];
  model->pitch = pitch;
  // Needs the origin, the line counts and the pitch, which are all set above.
  int code = init_work_grid(model);
  if (code != 1) return code;
  code = allocate_work_model(model);
  if (code != 1) return code;
  // The one-side cast takes its base from this box, so it has to be filled in before casting; the
  // all-direction cast builds the box from its crossings.
  if (direction != 0) {
    for (int axis = 0; axis < 3; axis++) {
      model->box_min[axis] = low[axis];
      model->box_max[axis] = high[axis];
    }
  }
  return cast_stl_model(model, path, kind, direction, 0);
}
