// The XYZ value cut (axis-aligned on the grid, or by six planes through the
// model frame), its dialog queries, and the cell offset within a model's own
// grid. Keeps no state.
#include "work_model/box_cut.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "host/model_operation_busy.h"
#include "host/settings_values.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/family_consistency.h"
#include "work_model/geometry.h"
#include "work_model/grid_axes.h"
#include "work_model/offset_kernels.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"
#include "work_model/work_offset.h"

namespace {

// The far ends of the pieces that cut a list below or above a limit.
constexpr double kFarBelow = -99999999.0;
constexpr double kFarAbove = 99999999.0;

// The machine definition's rotary types TABLE and MIX (its HEAD is 1).
constexpr int32_t kTableRotaryType = 2;
constexpr int32_t kMixRotaryType = 3;

// A limit this close to the first or last grid line counts as lying on it.
constexpr double kGridEndTolerance = 1e-7;

// Each family holds its own dexel lists, so the cuts repeat the same work on all three and none
// reads another's result. On an error the families cut earlier in this order stay cut.
const int kCutFamilyOrder[3] = {kFamilyZ, kFamilyX, kFamilyY};

// Working lists reused for every dexel of a cut. The plane cut needs both, to hold a dexel before
// and after clipping; the axis-aligned cuts edit `original` in place and leave `clipped` alone.
struct CutBuffers {
  std::unique_ptr<BoundaryBuffer> original, clipped;
};

// Turns a failed allocation into -1, so that bad_alloc does not leave the cut. It runs before the
// first dexel is touched, hence -1 from here means the model is unchanged.
int allocate_cut_buffers(CutBuffers* buffers) {
  try {
    buffers->original = std::make_unique<BoundaryBuffer>();
    buffers->clipped = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

// Copies just the first `count` entries. Whatever lies past them in `to` is left from an earlier
// dexel, so readers must stay below `count`.
void copy_list(const BoundaryBuffer& from, BoundaryBuffer* to) {
  to->count = from.count;
  std::copy(from.values, from.values + from.count, to->values);
  std::copy(from.attributes, from.attributes + from.count, to->attributes);
  std::copy(from.ids, from.ids + from.count, to->ids);
}

// subtract_interval_from_dexel, telling whether it removed anything.
// Returns 1 removed, 0 not, -2 too many boundaries.
int subtract_piece(BoundaryBuffer* list, double lo, double hi, bool* changed) {
  int code = subtract_interval_from_dexel(list, lo, hi);
  // `changed` is set but not cleared here, so one flag can gather the outcome of several calls.
  // "Removed" and "nothing removed" both come back as 1; callers test for a negative code and read
  // `changed` for the rest.
  if (code == 1) *changed = true;
  return code < 0 ? code : 1;
}

int store_list(WorkModel* model, int family, int64_t d, const BoundaryBuffer& list) {
  int code = store_dexel(current_family(model, family), d, list.values, list.attributes, list.ids, list.count);
  return code == 1 ? 1 : code;
}

// The comparison is exact because the caller reads the box limits straight from the planes' d,
// which works only for unit normals along the positive axis. A half turn that gives -1, or a
// rounding residue, fails here and leads to the plane cut.
bool normals_are_axis_aligned(const CutPlane planes[6]) {
  for (int i = 0; i < 6; i++) {
    int axis = i / 2;
    for (int k = 0; k < 3; k++)
      if (planes[i].normal[k] != (k == axis ? 1.0 : 0.0)) return false;
  }
  return true;
}

// Clips `list` by the two planes of one axis for the ray through `x0` along
// `axis`. Returns 1 while something is left, 0 when the list is emptied, -2
// on too many boundaries.
int clip_by_plane_pair(BoundaryBuffer* list, const CutPlane& low, const CutPlane& high, const double* x0, int axis) {
  const double* normal = low.normal;
  // x0 is 0 along the ray's own axis, so t is directly the coordinate stored in the list. With
  // normal (0.6, 0, 0.8), d = -14 and a ray along Z at x = 10, dot is 6 and t = -(6 - 14) / 0.8 =
  // 10. The low plane's normal serves both planes, which must therefore be parallel with equal
  // normals.
  double dot = vec3_dot(normal, x0);
  if (normal[axis] != 0) {
    double t1 = -(dot + low.d) / normal[axis];
    double t2 = -(dot + high.d) / normal[axis];
    // When the normal points against the ray, the ray meets the high plane first.
    if (t1 > t2) std::swap(t1, t2);
    double first = list->values[0], last = list->values[list->count - 1];
    // A list that merely touches a plane from outside counts as outside. The list itself is not
    // emptied here; the caller does that on 0. It must hold at least one run on entry, since its
    // first and last values are read.
    if (t2 <= first || t1 >= last) return 0;
    bool changed = false;
    if (t1 > first && subtract_piece(list, kFarBelow, t1, &changed) < 0) return -2;
    if (t2 < last && subtract_piece(list, t2, kFarAbove, &changed) < 0) return -2;
    // Both limits can fall into one gap: runs 0-1 and 5-6 clipped to 2-3 lose the first run to t1
    // and the second to t2, and nothing is left.
    return list->count > 0 ? 1 : 0;
  }
  // The ray runs parallel to the planes: it is kept when it lies between them.
  double v1 = dot + low.d, v2 = dot + high.d;
  // Values of opposite sign put the ray between the planes; a 0 puts it on one of them, which also
  // keeps it. With dot 3 and d of -2 and -5 the values are 1 and -2, so the list stays whole.
  return std::min(v1, v2) <= 0 && std::max(v1, v2) >= 0 ? 1 : 0;
}

// Exact comparison is enough, since an unclipped list is a plain copy. Attributes and ids count
// too.
bool lists_equal(const BoundaryBuffer& a, const BoundaryBuffer& b) {
  if (a.count != b.count) return false;
  for (int32_t i = 0; i < a.count; i++)
    if (a.values[i] != b.values[i] || a.attributes[i] != b.attributes[i] || a.ids[i] != b.ids[i]) return false;
  return true;
}

// Clips a copy of each dexel to the box, then stores that copy (inside kept) or subtracts its runs
// from the untouched original (outside kept). An axis with neither face flagged does not limit the
// box, which then extends without end along it.
int plane_cut(WorkModel* model, const CutPlane planes[6], const BoxCutRequest& request) {
  CutBuffers buffers;
  if (allocate_cut_buffers(&buffers) != 1) return -1;
  BoundaryBuffer* original = buffers.original.get();
  BoundaryBuffer* clipped = buffers.clipped.get();
  for (int family : kCutFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const int32_t lines_a = grid_line_count(*model, axis_a), lines_b = grid_line_count(*model, axis_b);
    DexelFamily* dexels = current_family(model, family);
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(*model, family, a, b);
        if (dexel_boundary_count(*dexels, d) == 0) continue;
        load_dexel_into_buffer(*dexels, d, original);
        copy_list(*original, clipped);
        double x0[3];
        x0[family] = 0;
        x0[axis_a] = grid_line_coordinates(*model, axis_a)[a];
        x0[axis_b] = grid_line_coordinates(*model, axis_b)[b];
        for (int axis = 0; axis < 3; axis++) {
          if (!request.face_flags[2 * axis] && !request.face_flags[2 * axis + 1]) continue;
          int code = clip_by_plane_pair(clipped, planes[2 * axis], planes[2 * axis + 1], x0, family);
          if (code < 0) return code;
          // The clip may report 0 with the old runs still in the list, so the count is cleared
          // here. Leaving the loop also keeps the next axis from reading the ends of an empty
          // list.
          if (code == 0) {
            clipped->count = 0;
            break;
          }
        }
        if (!request.keep_outside) {
          if (lists_equal(*original, *clipped)) continue;
          int code = store_list(model, family, d, *clipped);
          if (code != 1) return code;
          continue;
        }
        if (clipped->count == 0) continue;
        bool changed = false;
        // The clipped runs are exactly the material inside the box. An original run 0-10 clipped
        // to 3-7 leaves 0-3 and 7-10.
        for (int32_t i = 0; i + 1 < clipped->count; i += 2)
          if (subtract_piece(original, clipped->values[i], clipped->values[i + 1], &changed) < 0) return -2;
        if (!changed) continue;
        int code = store_list(model, family, d, *original);
        if (code != 1) return code;
      }
    }
  }
  return 1;
}

// Expects the box in model coordinates. A dexel whose grid line lies outside the box across its
// direction is emptied; the others are trimmed at both ends. A grid line exactly on a face counts
// as inside.
int axis_cut_keep_inside(WorkModel* model, const double* box_min, const double* box_max) {
  CutBuffers buffers;
  if (allocate_cut_buffers(&buffers) != 1) return -1;
  BoundaryBuffer* list = buffers.original.get();
  for (int family : kCutFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const int32_t lines_a = grid_line_count(*model, axis_a), lines_b = grid_line_count(*model, axis_b);
    const double* coordinates_a = grid_line_coordinates(*model, axis_a);
    const double* coordinates_b = grid_line_coordinates(*model, axis_b);
    DexelFamily* dexels = current_family(model, family);
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(*model, family, a, b);
        if (dexel_boundary_count(*dexels, d) == 0) continue;
        double ca = coordinates_a[a], cb = coordinates_b[b];
        if (ca < box_min[axis_a] || ca > box_max[axis_a] || cb < box_min[axis_b] || cb > box_max[axis_b]) {
          store_dexel(dexels, d, nullptr, nullptr, nullptr, 0);
          continue;
        }
        load_dexel_into_buffer(*dexels, d, list);
        bool changed = false;
        if (list->values[0] < box_min[family] && subtract_piece(list, kFarBelow, box_min[family], &changed) < 0)
          return -2;
        // The first trim can empty the list, as when a run 0-5 meets a minimum of 8, so the count
        // is tested before the last value is read.
        if (list->count > 0 && list->values[list->count - 1] > box_max[family] &&
            subtract_piece(list, box_max[family], kFarAbove, &changed) < 0)
          return -2;
        if (!changed) continue;
        int code = store_list(model, family, d, *list);
        if (code != 1) return code;
      }
    }
  }
  return 1;
}

// Removes the material inside a box given in model coordinates. The line tests are strict, so a
// grid line lying on an inner face keeps its dexels, as it does when the inside is kept.
int axis_cut_keep_outside(WorkModel* model, const double* box_min, const double* box_max) {
  double low[3], high[3];
  bool covered[3];
  for (int axis = 0; axis < 3; axis++) {
    const double* lines = grid_line_coordinates(*model, axis);
    double first = lines[0], last = lines[grid_line_count(*model, axis) - 1];
    double limits[2] = {box_min[axis], box_max[axis]};
    for (double& limit : limits) {
      if (limit <= first + kGridEndTolerance)
        limit = first - 1;
      else if (limit >= last - kGridEndTolerance)
        limit = last + 1;
    }
    low[axis] = limits[0];
    high[axis] = limits[1];
    covered[axis] = low[axis] < first && high[axis] > last;
  }
  CutBuffers buffers;
  if (allocate_cut_buffers(&buffers) != 1) return -1;
  BoundaryBuffer* list = buffers.original.get();
  for (int family : kCutFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const int32_t lines_a = grid_line_count(*model, axis_a), lines_b = grid_line_count(*model, axis_b);
    const double* coordinates_a = grid_line_coordinates(*model, axis_a);
    const double* coordinates_b = grid_line_coordinates(*model, axis_b);
    DexelFamily* dexels = current_family(model, family);
    for (int32_t b = 0; b < lines_b; b++) {
      double cb = coordinates_b[b];
      if (!covered[axis_b] && !(low[axis_b] < cb && cb < high[axis_b])) continue;
      for (int32_t a = 0; a < lines_a; a++) {
        double ca = coordinates_a[a];
        if (!covered[axis_a] && !(low[axis_a] < ca && ca < high[axis_a])) continue;
        int64_t d = dexel_index(*model, family, a, b);
        if (dexel_boundary_count(*dexels, d) == 0) continue;
        // The box spans the whole grid along this dexel, so it is emptied without being loaded.
        if (covered[family]) {
          store_dexel(dexels, d, nullptr, nullptr, nullptr, 0);
          continue;
        }
        load_dexel_into_buffer(*dexels, d, list);
        bool changed = false;
        if (subtract_piece(list, low[family], high[family], &changed) < 0) return -2;
        if (!changed) continue;
        int code = store_list(model, family, d, *list);
        if (code != 1) return code;
      }
    }
  }
  return 1;
}

// Compares the line counts and the exact pitch, which makes dexel indices agree between the
// models; the origin and placement are not compared.
bool same_grid(const WorkModel& a, const WorkModel& b) {
  return a.nx == b.nx && a.ny == b.ny && a.nz == b.nz && a.pitch == b.pitch;
}

}  // namespace

int query_work_rotation_state(const WorkModel& model, int32_t* turned, int32_t* moved) {
  int code = classify_work_rotation(model);
  *turned = code != kRotationIdentity ? 1 : 0;
  const double* m = model.placement.m;
  *moved = m[9] != 0 || m[10] != 0 || m[11] != 0 ? 1 : 0;
  return code;
}

void query_table_axis_state(int32_t rotary_type, const double* rotary, int32_t* table_turned, int32_t* second) {
  *second = 0;
  // With rotary values (30, 0), TABLE gives 1 and MIX gives 0, since MIX looks at the second value
  // alone.
  if (rotary_type == kTableRotaryType)
    *table_turned = rotary[0] != 0 || rotary[1] != 0 ? 1 : 0;
  else if (rotary_type == kMixRotaryType)
    *table_turned = rotary[1] != 0 ? 1 : 0;
  else
    *table_turned = 0;
}

// Relies on `inverse_rotation` matching the placement. Both planes of an axis get the same normal,
// which the clipping depends on. For an unturned work moved by 5 in Z, no frame and a box from Z 0
// to 10, planes 4 and 5 pass through -5 and 5 and get d = 5 and -5.
void build_cut_box_planes(const WorkModel& model, const double* box_min, const double* box_max,
                          const CutWorkOffsetFrame* frame, CutPlane planes[6]) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static const double kZero[3] = {0, 0, 0};
  const double* rotation = frame ? frame->rotation : kIdentity;
  const double* origin = frame ? frame->origin : kZero;
  const double* translation = &model.placement.m[9];
  for (int i = 0; i < 6; i++) {
    int axis = i / 2;
    double normal[3] = {0, 0, 0};
    normal[axis] = 1;
    double point[3] = {box_min[0], box_min[1], box_min[2]};
    // Any point of the face would give the same plane, so changing one coordinate of the minimum
    // corner is enough.
    if (i % 2 == 1) point[axis] = box_max[axis];
    double turned[3];
    mat3_apply(rotation, normal, turned);
    mat3_apply(model.inverse_rotation, turned, planes[i].normal);
    mat3_apply(rotation, point, turned);
    vec3_add(turned, origin, turned);
    // Origin and translation apply to the point alone; a normal is a direction and is just
    // rotated.
    vec3_sub(turned, translation, turned);
    double model_point[3];
    mat3_apply(model.inverse_rotation, turned, model_point);
    planes[i].d = -vec3_dot(planes[i].normal, model_point);
  }
}

// Brings the box into model coordinates and picks the cheaper axis-aligned cut where the box lies
// along the grid. The face flags matter to the plane cut alone; the axis-aligned cuts use all six
// limits.
int cut_work_by_box(WorkModel* model, const BoxCutRequest& request) {
  if (model->nx == 0) return 0;
  const bool work_frame = g_dme_data_settings.input_coordinate == kInputCoordinateWork;
  CutPlane planes[6];
  build_cut_box_planes(*model, request.box_min, request.box_max, work_frame ? &request.frame : nullptr, planes);
  double box_min[3], box_max[3];
  if (request.work_turned) {
    if (!(work_frame && request.table_turned && normals_are_axis_aligned(planes)))
      return plane_cut(model, planes, request);
    for (int axis = 0; axis < 3; axis++) {
      // For a unit normal along the axis, d is minus the plane's coordinate.
      box_min[axis] = -planes[2 * axis].d;
      box_max[axis] = -planes[2 * axis + 1].d;
    }
  } else {
    if (work_frame && request.table_turned) return plane_cut(model, planes, request);
    for (int axis = 0; axis < 3; axis++) {
      double shift = work_frame ? request.frame.origin[axis] : 0.0;
      // Undoes the work's translation after adding the frame's origin: a minimum of 10 with origin
      // 100 and translation 30 becomes 80. The frame's rotation is left out, which is why a turned
      // table went to the planes above.
      box_min[axis] = request.box_min[axis] + shift - model->placement.m[9 + axis];
      box_max[axis] = request.box_max[axis] + shift - model->placement.m[9 + axis];
    }
  }
  if (request.keep_outside) return axis_cut_keep_outside(model, box_min, box_max);
  return axis_cut_keep_inside(model, box_min, box_max);
}

int offset_work_model_cells(const WorkModel& source, int32_t n, double distance, WorkModel* target) {
  if (source.nx == 0 || target->nx == 0 || n < 0 || !std::isfinite(distance) || !same_grid(source, *target))
    return kOffsetRequestInvalid;
  // Created after the request is accepted, so a refused one does not mark an operation; it lasts
  // until the function returns and covers the merge too.
  ModelOperationScope busy;
  OffsetKernelRequest request{&source, target, 0, n, distance, kOffsetModeNormal, 1};
  int code = run_offset_kernels(request);
  if (code != 1) return code;
  // Any result of the merge other than 1 is reported as kOffsetMemory.
  return merge_close_dexel_runs(target) == 1 ? 1 : kOffsetMemory;
}
