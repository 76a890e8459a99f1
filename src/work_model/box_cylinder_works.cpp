// Box and cylinder works built directly as dexel lists, and the move of a
// work by a vector. The models belong to the callers; this file keeps no state.
#include "work_model/box_cylinder_works.h"

#include <cmath>
#include <cstdint>

#include "work_model/dexel_lists.h"
#include "work_model/work_memory_budget.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

// Grid lines covering `extent` at `pitch`.
struct AxisLines {
  int32_t cells = 0;     // extent / pitch rounded up; 0: not usable
  bool beyond = false;   // the last grid line lies beyond the extent
};

// Rounds extent / pitch up to whole cells. A quotient within 1e-9 (relative)
// of a whole number is that number, so that an extent of whole pitches whose
// quotient comes out a rounding error above or below it neither gains a grid
// line nor loses the material of its last one.
static AxisLines cells_for(double extent, double pitch) {
  AxisLines lines;
  double q = extent / pitch;
  if (!std::isfinite(q) || q <= 0) return lines;
  double nearest = std::round(q);
  bool whole = std::fabs(q - nearest) <= 1e-9 * (nearest > 1 ? nearest : 1);
  double cells = whole ? nearest : std::ceil(q);
  if (cells < 1 || cells > static_cast<double>(INT32_MAX / 2 - 1)) return lines;
  lines.cells = static_cast<int32_t>(cells);
  lines.beyond = !whole;
  return lines;
}

static bool usable_pitch(double pitch) { return std::isfinite(pitch) && pitch > 0; }

// Releases whatever the creation set up and marks the record empty.
static int fail_creation(WorkModel* model, int code) {
  free_work_model(model);
  model->nx = 0;
  return code;
}

// Sets up and allocates the grid of `lines` grid lines per axis from `origin`.
static int set_up_grid(WorkModel* model, const int32_t* lines, double pitch, const double* origin,
                       const Transform3x4& placement) {
  model->nx = lines[0];
  model->ny = lines[1];
  model->nz = lines[2];
  model->pitch = pitch;
  int code = init_work_grid(model);
  if (code != 1) return code;
  model->placement = placement;
  for (int i = 0; i < 3; i++) model->origin[i] = origin[i];
  return allocate_work_model(model);
}

// Axis of the first (a) and second (b) grid line of a dexel of `family`.
static int axis_of_a(int family) { return (family + 1) % 3; }
static int axis_of_b(int family) { return (family + 2) % 3; }

// The grid line on `axis` of dexel (a, b) of `family` (axis not the family's).
static int32_t line_on_axis(int family, int axis, int32_t a, int32_t b) {
  return axis == axis_of_a(family) ? a : b;
}

static void finish_level_zero(WorkModel* model, const double* box_min, const double* box_max) {
  for (int i = 0; i < 3; i++) {
    model->box_min[i] = box_min[i];
    model->box_max[i] = box_max[i];
  }
  for (uint8_t& side : model->side_flags->side) side = 0;
  update_placement_derived_fields(model);
}

static const uint8_t kZeroAttributes[4] = {0, 0, 0, 0};
static const int32_t kZeroIds[4] = {0, 0, 0, 0};

int create_box_work(WorkModel* model, const double* box, const Transform3x4& placement, double pitch) {
  if (!usable_pitch(pitch)) return fail_creation(model, kWorkGridInvalid);
  AxisLines axes[3];
  int32_t lines[3];
  for (int i = 0; i < 3; i++) {
    axes[i] = cells_for(box[3 + i] - box[i], pitch);
    if (axes[i].cells == 0 || !std::isfinite(box[i])) return fail_creation(model, kWorkGridInvalid);
    lines[i] = axes[i].cells + 1;
  }
  // Over the budget the old work stays.
  if (check_work_memory_budget(*model, lines[0], lines[1], lines[2]) != 1) return kWorkOverMemoryBudget;
  free_work_model(model);
  int code = set_up_grid(model, lines, pitch, box, placement);
  if (code != 1) return fail_creation(model, code);
  for (int family = 0; family < 3; family++) {
    int axis_a = axis_of_a(family), axis_b = axis_of_b(family);
    const double segment[2] = {box[family], box[3 + family]};
    for (int32_t b = 0; b < lines[axis_b]; b++) {
      bool b_beyond = axes[axis_b].beyond && b == lines[axis_b] - 1;
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        bool a_beyond = axes[axis_a].beyond && a == lines[axis_a] - 1;
        if (a_beyond || b_beyond) continue;  // dexels start empty
        code = store_dexel(current_family(model, family), dexel_index(*model, family, a, b), segment,
                           kZeroAttributes, kZeroIds, 2);
        if (code != 1) return fail_creation(model, code);
      }
    }
  }
  finish_level_zero(model, box, box + 3);
  return 1;
}

int create_box_work_identity(WorkModel* model, const double* box, double pitch) {
  Transform3x4 identity{};
  identity.m[0] = identity.m[4] = identity.m[8] = 1;
  return create_box_work(model, box, identity, pitch);
}

// The boundaries of a dexel across the axis at distance e from it (measured
// along the third axis), centred on c: four for |e| < r, else two; n = 0 when
// |e| > R.
static int32_t cross_dexel_boundaries(double c, double e, const CylinderWorkDefinition& cylinder, double* out) {
  double outer = cylinder.outer_radius, inner = cylinder.inner_radius;
  if (std::fabs(e) > outer) return 0;
  double outer_half = std::sqrt(outer * outer - e * e);
  if (std::fabs(e) < inner) {
    double inner_half = std::sqrt(inner * inner - e * e);
    out[0] = c - outer_half;
    out[1] = c - inner_half;
    out[2] = c + inner_half;
    out[3] = c + outer_half;
    return 4;
  }
  out[0] = c - outer_half;
  out[1] = c + outer_half;
  return 2;
}

// Fills every dexel of `family` of the cylinder grid (t the grid line of the
// axis on the cross axes). Returns 1 or the code of store_dexel.
static int fill_cylinder_family(WorkModel* model, int family, const CylinderWorkDefinition& cylinder,
                                int32_t t, const AxisLines& along, const int32_t* lines) {
  const double pitch = model->pitch;
  const int axis = cylinder.axis;
  const int axis_a = axis_of_a(family), axis_b = axis_of_b(family);
  const double outer_sq = cylinder.outer_radius * cylinder.outer_radius;
  const double inner_sq = cylinder.inner_radius * cylinder.inner_radius;
  for (int32_t b = 0; b < lines[axis_b]; b++) {
    for (int32_t a = 0; a < lines[axis_a]; a++) {
      double values[4];
      int32_t n = 0;
      if (family == axis) {
        // Parallel to the axis: offsets from it by grid index, exact multiples of the pitch.
        double ea = (a - t) * pitch, eb = (b - t) * pitch;
        double d_sq = ea * ea + eb * eb;
        if (inner_sq <= d_sq && d_sq <= outer_sq) {
          values[0] = cylinder.base[axis];
          values[1] = cylinder.base[axis] + cylinder.length;
          n = 2;
        }
      } else {
        int third = 3 - axis - family;
        int32_t axis_line = line_on_axis(family, axis, a, b);
        bool beyond = along.beyond && axis_line == lines[axis] - 1;
        double e = (line_on_axis(family, third, a, b) - t) * pitch;
        if (!beyond) n = cross_dexel_boundaries(cylinder.base[family], e, cylinder, values);
      }
      if (n == 0) continue;
      int code = store_dexel(current_family(model, family), dexel_index(*model, family, a, b), values,
                             kZeroAttributes, kZeroIds, n);
      if (code != 1) return code;
    }
  }
  return 1;
}

int create_cylinder_work(WorkModel* model, const CylinderWorkDefinition& cylinder, double pitch) {
  const double outer = cylinder.outer_radius, inner = cylinder.inner_radius;
  if (!std::isfinite(outer) || !std::isfinite(inner) || inner < 0 || inner >= outer)
    return fail_creation(model, kWorkRadiiInvalid);
  const int axis = cylinder.axis;
  if (axis < 0 || axis > 2 || !usable_pitch(pitch)) return fail_creation(model, kWorkGridInvalid);
  for (double coordinate : cylinder.base)
    if (!std::isfinite(coordinate)) return fail_creation(model, kWorkGridInvalid);
  AxisLines along = cells_for(cylinder.length, pitch);
  AxisLines across = cells_for(outer, pitch);
  if (along.cells == 0 || across.cells == 0) return fail_creation(model, kWorkGridInvalid);
  const int32_t t = across.cells;
  int32_t lines[3];
  double origin[3], box_min[3], box_max[3];
  for (int i = 0; i < 3; i++) {
    if (i == axis) {
      lines[i] = along.cells + 1;
      origin[i] = box_min[i] = cylinder.base[i];
      box_max[i] = cylinder.base[i] + cylinder.length;
    } else {
      lines[i] = 2 * t + 1;
      origin[i] = cylinder.base[i] - t * pitch;
      box_min[i] = cylinder.base[i] - outer;
      box_max[i] = cylinder.base[i] + outer;
    }
  }
  Transform3x4 identity{};
  identity.m[0] = identity.m[4] = identity.m[8] = 1;
  if (check_work_memory_budget(*model, lines[0], lines[1], lines[2]) != 1) return kWorkOverMemoryBudget;
  free_work_model(model);
  int code = set_up_grid(model, lines, pitch, origin, identity);
  if (code != 1) return fail_creation(model, code);
  for (int family = 0; family < 3; family++) {
    code = fill_cylinder_family(model, family, cylinder, t, along, lines);
    if (code != 1) return fail_creation(model, code);
  }
  finish_level_zero(model, box_min, box_max);
  return 1;
}

int move_work_model(WorkModel* model, const double* vector) {
  if (model->nx == 0) return 0;
  for (int i = 0; i < 3; i++) model->placement.m[9 + i] += vector[i];
  for (WorkHistoryLevel& level : model->levels) {
    for (int i = 0; i < 3; i++) {
      level.box_min[i] += vector[i];
      level.box_max[i] += vector[i];
    }
  }
  update_placement_derived_fields(model);
  return 1;
}
