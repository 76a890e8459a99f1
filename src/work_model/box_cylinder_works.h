// The works that the system makes without a file: a box given by two corners
// and a cylinder or tube along X, Y or Z, built directly as dexel lists with
// exact end values; and the move of a work by a vector. The models written
// here are owned by their callers (usually g_work_models[0]).
#pragma once

#include <cstdint>

#include "work_model/geometry.h"

struct WorkModel;

// A cylinder whose inner radius is below 0 or not below its outer radius, or
// whose radii are not finite numbers.
constexpr int kWorkRadiiInvalid = -10101;

// Makes `model` a box work of the corners box[0..2] (minimum x, y, z) and
// box[3..5] (maximum x, y, z) on a grid of `pitch` from the minimum corner,
// with `placement` (its derived fields computed here). Every boundary has
// attribute 0 and id 0; the box of level 0 is the two corners and its side
// flags are 0. The caller sets level_count; whatever the record held is
// released first.
// Returns 1; on failure `nx` is 0, nothing stays allocated, and the code is
// kWorkGridInvalid (an extent that gives fewer than 2 grid lines, or a pitch or
// corner that is not a usable finite number) or a code of init_work_grid or
// allocate_work_model; kWorkOverMemoryBudget, checked before anything is
// released, leaves `model` as it was.
int create_box_work(WorkModel* model, const double* box, const Transform3x4& placement, double pitch);

// create_box_work with the identity placement. Same results.
int create_box_work_identity(WorkModel* model, const double* box, double pitch);

// What a cylinder work is made from. The cylinder runs from `base` along
// `axis` (0 X, 1 Y, 2 Z) in its positive direction for `length`;
// `outer_radius` is R, `inner_radius` r (0 for a solid cylinder, else a tube).
struct CylinderWorkDefinition {
  double base[3];
  int32_t axis;
  double length;
  double outer_radius;
  double inner_radius;
};

// Makes `model` a cylinder work of `cylinder` on a grid of `pitch`, with the
// identity placement: ceil(length / pitch) + 1 grid lines along the axis from
// the base, and 2t + 1 on each other axis (t = ceil(R / pitch)) centred on the
// axis. Boundaries, box, side flags and level_count as for create_box_work.
// Returns 1; on failure `nx` is 0, nothing stays allocated, and the code is
// kWorkRadiiInvalid (r < 0, r >= R, or radii not finite), kWorkGridInvalid (an
// axis other than 0-2, a length or R that gives fewer than 2 grid lines, a
// pitch or base that is not a usable finite number) or a code of
// init_work_grid or allocate_work_model; kWorkOverMemoryBudget leaves `model`
// as it was.
int create_cylinder_work(WorkModel* model, const CylinderWorkDefinition& cylinder, double pitch);

// Moves the work by `vector`: the placement's translation and the box corners
// of every history level move by it, and the derived placement fields are
// recomputed. Returns 1, or 0 when the model holds nothing (nothing changed).
int move_work_model(WorkModel* model, const double* vector);
