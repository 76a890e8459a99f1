// Boxes of the interference tests: the box of a box moved by a vector, and
// the two box comparisons every check makes before its exact tests (an
// inclusive overlap, and lying strictly inside a free box). Pure functions:
// this file owns no state.
#pragma once

// A box is two points of three doubles, its minimum and maximum corner.

// Writes to `out_min`, `out_max` the box of the eight corners of [min, max]
// (make_box_corners), each moved by `t`, the search starting from +1e12 and
// -1e12: that is [min + t, max + t]. The outputs may be the inputs. Never
// fails.
void transformed_box_bounds(const double* min, const double* max, const double* t, double* out_min,
                            double* out_max);

// Writes to `out_min`, `out_max` the box of the `count` points (three doubles
// each, one after another), the search starting from +1e12 and -1e12 (so no
// point gives the empty box +1e12 to -1e12). Never fails.
void points_box_bounds(const double* points, int count, double* out_min, double* out_max);

// Returns 1 when the boxes [min_a, max_a] and [min_b, max_b] overlap, faces
// that touch included (on every axis min_a <= max_b and max_a >= min_b), else
// 0 (also when a value is NaN).
int boxes_overlap(const double* min_a, const double* max_a, const double* min_b, const double* max_b);

// Returns 1 when [min, max] lies strictly inside [outer_min, outer_max]
// (every coordinate strictly between the outer box's), else 0.
int box_strictly_inside(const double* min, const double* max, const double* outer_min, const double* outer_max);

// Returns 1 when `point` lies strictly inside [outer_min, outer_max], else 0.
int point_strictly_inside(const double* point, const double* outer_min, const double* outer_max);
