// Head triangles against the dexel rays of the work. Stateless apart from
// the counts of its tests.
#include "simulation/head_interference_work.h"

#include <cmath>
#include <new>
#include <vector>

#include "machine/forward_kinematics.h"
#include "simulation/head_interference_meshes.h"
#include "simulation/structure_check_counts.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_files/stl/triangle_tests.h"
#include "work_model/dexel_lists.h"

namespace {

const WorkArray<double>& grid_of_axis(const WorkModel& work, int axis) {
  if (axis == 0) return work.grid_x;
  if (axis == 1) return work.grid_y;
  return work.grid_z;
}

// A grid-line number from a double, clamped into [lo, hi] first so that the
// conversion is defined; NaN gives `nan_value`.
int32_t clamped_line(double value, int32_t lo, int32_t hi, int32_t nan_value) {
  if (std::isnan(value)) return nan_value;
  if (value < lo) return lo;
  if (value > hi) return hi;
  return static_cast<int32_t>(value);
}

bool plane_is_zero(const double* plane) {
  return plane[0] == 0 && plane[1] == 0 && plane[2] == 0 && plane[3] == 0;
}

// Tests the ray at (u, v) against the segments of one dexel's boundaries.
int32_t ray_hits_triangle(const double* triangle, double* plane, int k, int i, int j, double u, double v,
                          const double* values, int32_t count, double tmin, double tmax) {
  for (int32_t s = 0; s + 1 < count; s += 2) {
    double s0 = values[s], s1 = values[s + 1];
    if (!(s0 <= tmax && s1 >= tmin)) continue;
    if (plane_is_zero(plane)) compute_triangle_plane(triangle, plane);
    if (plane[k] == 0) return 0;
    double t = -(plane[i] * u + plane[j] * v + plane[3]) / plane[k];
    if (!(s0 <= t && t <= s1)) continue;
    double point[3];
    point[i] = u, point[j] = v, point[k] = t;
    if (point_in_triangle_3d(triangle, point) > 0) return 1;
  }
  return 0;
}

}  // namespace

void dexel_lines_in_box(const WorkModel& work, const double* min, const double* max, DexelLineRange* range) {
  for (int axis = 0; axis < 3; axis++) {
    range->first[axis] = 1;
    range->last[axis] = 0;
    const WorkArray<double>& grid = grid_of_axis(work, axis);
    int32_t last_line = work.last_line[axis];
    if (!grid || !(work.pitch > 0) || last_line < 0) continue;
    double g0 = grid[0];
    range->first[axis] = clamped_line(std::ceil((min[axis] - g0) / work.pitch), 0, last_line + 1, last_line + 1);
    range->last[axis] = clamped_line(std::floor((max[axis] - g0) / work.pitch), -1, last_line, -1);
  }
}

int32_t test_triangle_against_dexel_direction(const double* triangle, double* plane, const WorkModel& work,
                                              int family, const DexelLineRange& range, double* values) {
  if (family < 0 || family > 2) return 0;
  const DexelFamily* dexels = current_family(work, family);
  if (dexels == nullptr || !dexels->counts) return 0;
  int k = family, i = (family + 1) % 3, j = (family + 2) % 3;
  double tmin = std::fmin(triangle[k], std::fmin(triangle[3 + k], triangle[6 + k]));
  double tmax = std::fmax(triangle[k], std::fmax(triangle[3 + k], triangle[6 + k]));
  const WorkArray<double>& grid_i = grid_of_axis(work, i);
  const WorkArray<double>& grid_j = grid_of_axis(work, j);
  for (int32_t b = range.first[j]; b <= range.last[j]; b++) {
    for (int32_t a = range.first[i]; a <= range.last[i]; a++) {
      int64_t d = dexel_index(work, family, a, b);
      if (d < 0 || d >= dexels->dexel_count) continue;
      int32_t count = dexel_boundary_count(*dexels, d);
      if (count < 2 || count > kMaxDexelBoundaries) continue;
      count = load_dexel_values(*dexels, d, values);
      if (values[0] > tmax || values[count - 1] < tmin) continue;
      if (ray_hits_triangle(triangle, plane, k, i, j, grid_i[a], grid_j[b], values, count, tmin, tmax)) return 1;
    }
  }
  return 0;
}

int32_t head_hits_work(const HeadMesh& head, const HeadPlacement& placement, const WorkModel& work) {
  int count = readable_head_triangle_count(head);
  if (count == 0 || work.nx == 0 || work.box_min == nullptr || work.box_max == nullptr) return 0;
  double head_min[3], head_max[3];
  place_head_box(placement, head, head_min, head_max);
  count_box_tests(1);
  if (!boxes_overlap(head_min, head_max, work.box_min, work.box_max)) return 0;
  std::vector<double> values;
  try {
    values.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  static const int kFamilyOrder[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int h = 0; h < count; h++) {
    double triangle[9], min[3], max[3];
    place_head_triangle(placement, head.triangles[h].vertices, triangle);
    compute_triangle_bounds(triangle, min, max);
    count_box_tests(1);
    if (!boxes_overlap(min, max, work.box_min, work.box_max)) continue;
    for (int v = 0; v < 3; v++) apply_work_placement(work, triangle + 3 * v);
    compute_triangle_bounds(triangle, min, max);
    DexelLineRange range;
    dexel_lines_in_box(work, min, max, &range);
    double plane[4] = {0, 0, 0, 0};
    for (int family : kFamilyOrder) {
      count_triangle_tests(1);
      if (test_triangle_against_dexel_direction(triangle, plane, work, family, range, values.data())) return 1;
    }
  }
  return 0;
}
