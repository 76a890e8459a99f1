// Moved boxes, point boxes and the box comparisons of the interference
// tests. Pure functions: this file owns no state.
#include "work_files/stl/triangle_box_bounds.h"

#include "work_model/geometry.h"

namespace {

constexpr double kBoxSearchStart = 1e12;

}  // namespace

void transformed_box_bounds(const double* min, const double* max, const double* t, double* out_min,
                            double* out_max) {
  // The moved corners are held in a local array, complete before any output is written; this is
  // what lets the outputs be the inputs.
  double corners[8][3];
  make_box_corners(min, max, corners);
  for (int k = 0; k < 8; k++) vec3_add(corners[k], t, corners[k]);
  points_box_bounds(&corners[0][0], 8, out_min, out_max);
}

void points_box_bounds(const double* points, int count, double* out_min, double* out_max) {
  for (int axis = 0; axis < 3; axis++) {
    // The outputs are overwritten before the first point is read, so they must not overlap
    // `points`.
    out_min[axis] = kBoxSearchStart;
    out_max[axis] = -kBoxSearchStart;
  }
  for (int k = 0; k < count; k++) {
    for (int axis = 0; axis < 3; axis++) {
      double value = points[3 * k + axis];
      if (value < out_min[axis]) out_min[axis] = value;
      if (value > out_max[axis]) out_max[axis] = value;
    }
  }
}

int boxes_overlap(const double* min_a, const double* max_a, const double* min_b, const double* max_b) {
  for (int axis = 0; axis < 3; axis++) {
    // Written as a negated "and" so that a NaN, which fails every comparison, gives 0. Touching
    // counts: [0, 1] and [1, 2] pass with 0 <= 2 and 1 >= 1.
    if (!(min_a[axis] <= max_b[axis] && max_a[axis] >= min_b[axis])) return 0;
  }
  return 1;
}

int box_strictly_inside(const double* min, const double* max, const double* outer_min, const double* outer_max) {
  for (int axis = 0; axis < 3; axis++) {
    // A shared face is enough to fail: with both maxima at 5, 5 < 5 is false.
    if (!(min[axis] > outer_min[axis] && max[axis] < outer_max[axis])) return 0;
  }
  return 1;
}

int point_strictly_inside(const double* point, const double* outer_min, const double* outer_max) {
  // The point serves as a box of zero size, its own minimum and maximum.
  return box_strictly_inside(point, point, outer_min, outer_max);
}
