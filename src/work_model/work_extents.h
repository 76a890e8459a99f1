// Helpers around a work model's placement and extent: the material's extent in
// the machine and work frames, the cleaning and classification of placements,
// the 3x3 product, and the point-in-triangle tests and height-grid smoothing
// of the STL casts. Everything works on its arguments: this file owns no state.
#pragma once

#include <cstdint>

#include "work_model/geometry.h"

struct WorkModel;

// ---------------------------------------------------------------------------
// Extents

// The value the extents start from: the minimum starts at +kExtentStart and
// the maximum at -kExtentStart on every axis.
constexpr double kExtentStart = 1e12;

// Writes the box of the material of the current level, in the machine frame,
// to `minimum` and `maximum` (three doubles each). Every dexel with material
// gives two points, its grid lines with its first boundary value (which may
// lower the minimum) and with its last (which may raise the maximum), each
// taken through the placement; the first counts only for the minimum and the
// last only for the maximum, even where the placement turns an axis round.
// Returns 1; 0 when the model holds no material (the outputs are then
// +-kExtentStart); -1 when the working buffer cannot be had (the same outputs).
int compute_work_extent_machine(const WorkModel& model, double* minimum, double* maximum);

// The frame of the work offset in use, as the view keeps it: machine points
// are taken into it by subtracting `origin` and, when either rotary value is
// not 0, by applying `inverse_rotation` (nine doubles stored by columns).
struct WorkFrameConversion {
  double origin[3];
  double rotary[2];
  double inverse_rotation[9];
};

// Writes `point` (machine frame) taken into `frame` to `out`, which may be
// `point`.
void convert_point_with_work_frame(const WorkFrameConversion& frame, const double* point, double* out);

// compute_work_extent_machine with every point then taken into `frame`.
// Same results.
int compute_work_extent_work(const WorkModel& model, const WorkFrameConversion& frame, double* minimum,
                             double* maximum);

// ---------------------------------------------------------------------------
// Placement helpers. A 3x3 matrix is nine doubles stored by columns, the first
// nine values of a Transform3x4.
//
// None of these helpers (nor invert_matrix3 in geometry.h) tests for a
// singular or non-finite matrix: the placements that reach them are
// rotations. Every placement read from outside (a file, a loader's argument,
// a dialog) must be checked by its reader before it is used here.

// Copies `source` to `destination` (which may be `source`) and cleans it:
// each of the twelve values within 1e-9 of 0 becomes 0, else within 1e-4 of
// -1 becomes -1, else within 1e-4 of 1 becomes 1; then in each column of the
// 3x3 part an entry that is now exactly 1 or -1 makes the column's two other
// entries 0.
void clean_rotation_matrix(const Transform3x4& source, Transform3x4* destination);

// Rotation codes of classify_work_rotation.
constexpr int kRotationIdentity = 1;   // 1-28: the 24 axis-aligned rotations
constexpr int kRotationAboutX = 101;   // m0 = 1, none of the codes above
constexpr int kRotationAboutY = 103;   // m4 = 1, none of the codes above
constexpr int kRotationOther = 0;

// Returns the code of the 3x3 part of `model`'s placement by exact comparison
// of its entries: 1 to 28 for the axis-aligned rotations (1 the identity),
// 101 for a turn about X alone, 103 about Y alone, 0 anything else.
int classify_work_rotation(const WorkModel& model);

// The same for a bare placement.
int classify_rotation(const Transform3x4& placement);

// Writes the product that applies `first`, then `second` (second x first in
// matrix notation) to `out`, which may be either input.
void multiply_matrix3(const double* first, const double* second, double* out);

// Recomputes the fields derived from `model`'s placement: inverse_rotation
// (invert_matrix3), negated_translation (-m9, -m10, -m11) and not_identity (0
// when the placement is exactly the identity, else 1).
void update_placement_derived_fields(WorkModel* model);

// ---------------------------------------------------------------------------
// STL casting helpers. A triangle is nine doubles (three vertices x, y, z), a
// point three doubles; only the coordinates of axes `a` and `b` (0 X, 1 Y,
// 2 Z) are used.

// Results of point_in_triangle_by_angles.
constexpr int kTriangleOutside = 0;
constexpr int kTriangleOnVertex = 1;
constexpr int kTriangleOnEdge = 2;
constexpr int kTriangleInside = 3;

// Returns 1 when the point lies within 0.01 of a vertex, 2 when it lies on an
// edge (the cosine at the point between two vertices below -0.999999), 3 when
// the signed angles at the point sum to more than 6 radians in absolute value
// (inside), else 0.
int point_in_triangle_by_angles(const double* triangle, int a, int b, const double* point);

// Returns 1, 2, 3 when the point equals vertex 0, 1, 2 exactly; 4, 5, 6 when
// it lies strictly inside edge 0-1, 1-2, 2-0 and that edge runs exactly along
// axis a or b through it; 7 when it lies on another edge (found by the
// direction or the parameter test) or inside; 0 outside.
int point_in_triangle_by_edges(const double* triangle, int a, int b, const double* point);

// A row of points for the edge test: (line[i], at) in axes (a, b), i from
// `first` to `last`, `line` ascending.
struct TriangleRow {
  const double* line;
  int32_t first, last;
  double at;
};

// The first i of the row from which point_in_triangle_by_edges may answer
// other than 0 (outside); last + 1 when no point can. Every point before it
// lies off the triangle's bounds or clear outside one of its edges, found by a
// search along the row rather than one test per point.
int32_t first_row_point_not_outside(const double* triangle, int a, int b, const TriangleRow& row);

// Smooths the free end of the first segment after a cast of family `family`
// (0 X, 1 Y, 2 Z) from one side of the current level: the value examined is a
// dexel's first boundary for `direction` <= 0 and its second for `direction` >
// 0. Along every line of the family's grid (first the rows of the inner index,
// then the columns of the outer index, working in place), a value within 1e-4
// of `level` whose two neighbours on the line are both above level + 0.1
// (direction > 0) or both below level - 0.1 (direction <= 0) becomes the mean
// of the two. Dexels without material are never examined nor taken as
// neighbours. Counts, attributes and ids are unchanged.
// Returns 1; 0 when the model holds nothing; -1 when the working buffers
// cannot be had (the model is then unchanged).
int smooth_height_grid(WorkModel* model, int family, int direction, double level);
