// Difference painting: the cached grown or shrunk basic model, the marking
// of deviating work faces, the clearing of old colours and the colouring of
// the marked faces or of spheres around them. This file owns
// g_difference_model_keys.
#include "work_model/difference_paint.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "work_model/basic_model_grid_offsets.h"
#include "work_model/box_cut.h"
#include "work_model/dexel_lists.h"
#include "work_model/grid_axes.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_model.h"
#include "work_model/work_offset.h"

// The area and margin that the cached g_difference_basic_model was built with. paint_difference
// reuses the cache only if both match exactly and the grid still equals the basic model's. The
// keys mean something only while the cached model's nx is not 0, so releasing the model leaves
// them as they are.
DifferenceModelKeys g_difference_model_keys;

namespace {

const int kFamilyOrder[3] = {kFamilyZ, kFamilyX, kFamilyY};

// Progress captions; their Japanese twins are not known here, so both
// interfaces show the English text.
const char* const kCreatingDifference = "Creating Difference";
const char* const kPaintingDifference = "Painting Difference";
const char* const kPaintingEmphasis = "Painting emphasis";

// How far the work's grid line 0 may lie from the basic model's line that
// the grid offsets name, in pitches.
constexpr double kGridAlignmentTolerance = 1e-6;

// Tells whether each work line has a partner line in the basic model, shifted by the grid offsets.
// mark_deviations adds these offsets to its indices without a range check, so this test must pass
// first.
bool grids_pair(const WorkModel& work, const WorkModel& basic, const BasicModelGridOffsets& offsets) {
  if (!(work.pitch == basic.pitch)) return false;
  for (int axis = 0; axis < 3; axis++) {
    int64_t first = offsets.line[axis];
    int32_t work_lines = grid_line_count(work, axis), basic_lines = grid_line_count(basic, axis);
    // The 64-bit `first` keeps the sum from overflowing, and the range must be checked before line
    // `first` is read below. With offset 5 and 100 work lines, the basic model needs at least 105
    // lines.
    if (first < 0 || first + work_lines > basic_lines) return false;
    double gap = grid_line_coordinates(basic, axis)[first] - grid_line_coordinates(work, axis)[0];
    // Written as a negated <= so that a NaN gap is refused too. At pitch 0.5 the lines may differ
    // by at most 5e-7.
    if (!(std::fabs(gap) <= kGridAlignmentTolerance * work.pitch)) return false;
  }
  return true;
}

// Exact comparison works because build_difference_model copies the counts and origin from the
// basic model unchanged, and grids_pair has already required equal pitches.
bool difference_model_fits(const WorkModel& difference, const WorkModel& basic) {
  if (difference.nx != basic.nx || difference.ny != basic.ny || difference.nz != basic.nz) return false;
  if (difference.pitch != basic.pitch) return false;
  for (int axis = 0; axis < 3; axis++)
    if (difference.origin[axis] != basic.origin[axis]) return false;
  return true;
}

// Frees the cache and hands `code` back, so a failing step can release and return in one
// statement. paint_difference then relies on nx being 0 to see that a model must be built.
int release_difference_model(int code) {
  free_work_model(&g_difference_basic_model);
  g_difference_basic_model = WorkModel();
  return code;
}

int64_t dexel_total(const WorkModel& model) {
  // The first term is widened so that the whole sum is formed in 64 bits.
  return static_cast<int64_t>(model.dexel_count[0]) + model.dexel_count[1] + model.dexel_count[2];
}

// Fills the cache with the basic model's material on the basic model's grid but in the work's
// placement, then offsets it by area * margin. Each failure releases the partly built model, so a
// later call never takes it for a usable cache.
int build_difference_model(const WorkModel& work, const WorkModel& basic, int32_t area, double margin) {
  WorkModel& difference = g_difference_basic_model;
  difference.level_count = 1;
  difference.pitch = work.pitch;
  difference.nx = basic.nx;
  difference.ny = basic.ny;
  difference.nz = basic.nz;
  int code = init_work_grid(&difference);
  if (code != 1) return release_difference_model(code);
  difference.placement = work.placement;
  // Set after init_work_grid so that the origin is bit for bit the basic model's, as
  // difference_model_fits compares it exactly.
  for (int axis = 0; axis < 3; axis++) difference.origin[axis] = basic.origin[axis];
  code = allocate_work_model(&difference);
  if (code != 1) return release_difference_model(code);
  for (int i = 0; i < 9; i++) difference.inverse_rotation[i] = work.inverse_rotation[i];
  for (int i = 0; i < 3; i++) difference.negated_translation[i] = work.negated_translation[i];
  difference.not_identity = work.not_identity;
  // A zero margin needs only the copy, so no offset pass runs and no progress is shown.
  if (margin == 0) {
    code = copy_work_into_margin_grid(basic, 0, &difference);
  } else {
    begin_progress(1, 3 * dexel_total(basic), nullptr, 1.0, kCreatingDifference, kCreatingDifference);
    code = copy_work_into_margin_grid(basic, 0, &difference);
    // Offsets of more cells than the grid has lines reach nothing more.
    double cells = std::min(std::ceil(std::fabs(margin) / basic.pitch),
                            static_cast<double>(std::max({basic.nx, basic.ny, basic.nz})));
    // The cell count is rounded up while the signed distance stays exact: margin 1.2 at pitch 0.5
    // gives ceil(2.4) = 3 cells and a distance of 1.2 times area. The cap also keeps the cast to
    // int32_t in range when the margin is huge. The offset is skipped if the copy failed, yet
    // end_progress still runs.
    if (code == 1)
      code = offset_work_model_cells(basic, static_cast<int32_t>(cells), area * margin, &difference);
    end_progress();
  }
  if (code != 1) return release_difference_model(code);
  clear_difference_marks(&difference);
  return 1;
}

// Whether value v of a work list is marked against the difference list
// `model` of `n` values, scanned from run index `*k` on (values ascend).
bool deviates(double v, const double* model, int32_t n, int32_t area, int32_t* k) {
  // The model list is read as pairs of start and end. For a positive area, v is marked when it
  // lies outside every pair, ends included: against {2, 5, 8, 10}, 5 is unmarked and 6 is marked.
  // An empty model list therefore marks every value.
  if (area > 0) {
    while (*k < n && model[*k + 1] < v) *k += 2;
    return !(*k < n && model[*k] <= v);
  }
  while (*k < n && model[*k + 1] <= v) *k += 2;
  return *k < n && model[*k] < v;
}

// Working lists of the marking and colouring passes.
struct PaintBuffers {
  // Each list holds kMaxDexelBoundaries entries, so one set serves every dexel of a pass.
  // paint_sphere overwrites model_values and attributes, while paint_difference_emphasis keeps its
  // current dexel in values and marks across those calls. Swapping these roles would corrupt the
  // outer loop.
  std::vector<double> values, model_values;
  std::vector<uint8_t> marks, attributes;
};

int allocate_paint_buffers(PaintBuffers* buffers) {
  try {
    buffers->values.resize(kMaxDexelBoundaries);
    buffers->model_values.resize(kMaxDexelBoundaries);
    buffers->marks.resize(kMaxDexelBoundaries);
    buffers->attributes.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

// Ends a row of a long pass by refreshing the display and, if enabled, handling waiting messages.
// Call it after add_progress so that the display includes the finished row.
void finish_row() {
  update_progress_display(0);
  if (g_long_work_pump_enabled) pump_messages();
}

// Marks the deviating boundaries of every work dexel against the difference
// model's dexel on the same ray; rows run along the family's second axis.
int mark_deviations(const WorkModel& work, const WorkModel& difference, int32_t area, AttributeSnapshot* marks,
                    PaintBuffers* buffers) {
  const BasicModelGridOffsets& offsets = g_basic_model_grid_offsets;
  for (int family : kFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const int32_t lines_a = grid_line_count(work, axis_a), lines_b = grid_line_count(work, axis_b);
    const DexelFamily& dexels = *current_family(work, family);
    const DexelFamily& model_dexels = *current_family(difference, family);
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(work, family, a, b);
        int32_t n = load_dexel_values(dexels, d, buffers->values.data());
        if (n == 0) continue;
        int64_t model_d = dexel_index(difference, family, a + offsets.line[axis_a], b + offsets.line[axis_b]);
        int32_t m = load_dexel_values(model_dexels, model_d, buffers->model_values.data());
        // One run index serves the whole dexel: the work values ascend, so both lists are walked
        // once instead of searching the model list for each value.
        int32_t k = 0;
        bool any = false;
        for (int32_t i = 0; i < n; i++) {
          bool marked = deviates(buffers->values[i], buffers->model_values.data(), m, area, &k);
          buffers->marks[i] = marked ? 1 : 0;
          any = any || marked;
        }
        // Dexels without a deviation are not stored, so the snapshot must have been cleared
        // beforehand for them to read as unmarked.
        if (any && put_snapshot_marks(marks, work, family, d, buffers->marks.data()) < 0)
          return kDifferenceMarksUnavailable;
      }
      // A row counts as one step here, whereas paint_difference_emphasis counts dexels. The step
      // must stay in the unit of the total given to begin_progress.
      add_progress(1);
      finish_row();
    }
  }
  return 1;
}

// Pen 0 adds the paint mark and keeps the pen number in the upper four bits. Any other pen
// replaces that number and keeps only the paint mark from the old byte: pen 3 gives 0x30 plus the
// mark if it was set. The pen must be 0 to 15 to fit.
uint8_t coloured(uint8_t attribute, const DifferenceColouring& colouring) {
  if (colouring.pen == 0) return attribute | kPaintMark;
  return static_cast<uint8_t>((attribute & kPaintMark) | (colouring.pen << 4));
}

// Reads the marks of every dexel before any colour is written, so a snapshot that does not match
// the work is refused as a whole instead of after part of the work has been painted. Overwrites
// the marks buffer.
bool snapshot_fits(const WorkModel& work, const AttributeSnapshot& marks, PaintBuffers* buffers) {
  for (int family : kFamilyOrder) {
    const DexelFamily& dexels = *current_family(work, family);
    for (int64_t d = 0; d < dexels.dexel_count; d++)
      if (get_snapshot_marks(marks, work, family, d, buffers->marks.data()) < 0) return false;
  }
  return true;
}

// The grid lines of `axis` within `distance` of coordinate c, as the
// emphasis sphere takes them. Returns false when none is left.
bool sphere_lines(const WorkModel& work, int axis, double c, double distance, int32_t* first, int32_t* last) {
  double origin = grid_line_coordinates(work, axis)[0];
  double count = grid_line_count(work, axis);
  // Rounding outwards may take in a line beyond the sphere, which paint_sphere's distance test
  // then rejects. With origin 0, pitch 1, c 5.5 and distance 2, the range is trunc(3.5) = 3 to
  // ceil(7.5) = 8. Clamping happens in double, before the casts, so a large distance cannot
  // overflow int32_t.
  double from = std::max(0.0, std::trunc((c - distance - origin) / work.pitch));
  double to = std::min(count - 1, std::ceil((c + distance - origin) / work.pitch));
  // A sphere wholly off the grid leaves an empty range: with the same grid, c -4 and distance 2
  // give from 0 and to -2.
  if (!(from <= to)) return false;
  *first = static_cast<int32_t>(from);
  *last = static_cast<int32_t>(to);
  return true;
}

// paint_emphasis_sphere with the caller's buffers.
void paint_sphere(WorkModel* work, const double* point, double distance, const DifferenceColouring& colouring,
                  PaintBuffers* buffers) {
  // Each axis range bounds the two line indices of the families that run across that axis. If one
  // axis has no line in reach, nothing is painted.
  int32_t first[3], last[3];
  for (int axis = 0; axis < 3; axis++)
    if (!sphere_lines(*work, axis, point[axis], distance, &first[axis], &last[axis])) return;
  const double reach = distance * distance;
  double* values = buffers->model_values.data();
  uint8_t* attributes = buffers->attributes.data();
  for (int family : kFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const double* coordinates_a = grid_line_coordinates(*work, axis_a);
    const double* coordinates_b = grid_line_coordinates(*work, axis_b);
    DexelFamily* dexels = current_family(work, family);
    for (int32_t b = first[axis_b]; b <= last[axis_b]; b++) {
      double db = coordinates_b[b] - point[axis_b];
      for (int32_t a = first[axis_a]; a <= last[axis_a]; a++) {
        int64_t d = dexel_index(*work, family, a, b);
        int32_t n = load_dexel_values_attrs(*dexels, d, values, attributes);
        if (n == 0) continue;
        double da = coordinates_a[a] - point[axis_a];
        bool changed = false;
        for (int32_t i = 0; i < n; i++) {
          double dv = values[i] - point[family];
          // Compares squares to avoid a root, and a boundary exactly on the sphere is painted:
          // offsets 3, 4 and 0 with distance 5 give 25 > 25, which is false.
          if (da * da + db * db + dv * dv > reach) continue;
          attributes[i] = coloured(attributes[i], colouring);
          changed = true;
        }
        if (changed) put_dexel_attributes(dexels, d, attributes);
      }
    }
  }
}

}  // namespace

DifferenceColouring difference_colouring_of(const DifferenceSettings& settings) {
  DifferenceColouring colouring{settings.colour, settings.target_pen};
  // Zero is kept in both fields because it has its own meaning: pen 0 sets the paint mark instead
  // of a pen, and target pen 0 accepts every pen. Values outside the four-bit range, such as 16,
  // become 1.
  if (colouring.pen < 0 || colouring.pen > 15) colouring.pen = 1;
  if (colouring.target_pen < 0 || colouring.target_pen > 15) colouring.target_pen = 1;
  return colouring;
}

// Sets the attributes of each dexel to zero and leaves the boundary positions alone.
// build_difference_model uses it so that the cached model carries no colours over from the basic
// model.
int clear_difference_marks(WorkModel* model) {
  if (model->nx == 0) return 0;
  for (int family : kFamilyOrder) {
    DexelFamily* dexels = current_family(model, family);
    for (int64_t d = 0; d < dexels->dexel_count; d++) put_dexel_attributes(dexels, d, kZeroBoundaryAttributes);
  }
  return 1;
}

// Takes the paint mark off boundaries whose pen is target_pen and keeps their pen number. Target 0
// is refused, as paint_difference uses peel_paint for that case. A return of 0 also covers a
// failed buffer allocation, in which case nothing has changed.
int reset_work_colours(WorkModel* work, int32_t target_pen) {
  if (work->nx == 0 || target_pen < 1 || target_pen > 15) return 0;
  std::vector<uint8_t> attributes;
  try {
    attributes.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int family : kFamilyOrder) {
    DexelFamily* dexels = current_family(work, family);
    for (int64_t d = 0; d < dexels->dexel_count; d++) {
      int32_t n = get_dexel_attributes(*dexels, d, attributes.data());
      if (n == 0) continue;
      for (int32_t i = 0; i < n; i++)
        if ((attributes[i] >> 4) == target_pen) attributes[i] &= static_cast<uint8_t>(~kPaintMark);
      put_dexel_attributes(dexels, d, attributes.data());
    }
  }
  return 1;
}

int apply_difference_marks(WorkModel* work, const AttributeSnapshot& marks, const DifferenceColouring& colouring) {
  if (work->nx == 0) return 0;
  PaintBuffers buffers;
  // Both checks come before the first write, so -1 means that the work's colours are untouched.
  if (allocate_paint_buffers(&buffers) != 1 || !snapshot_fits(*work, marks, &buffers)) return -1;
  for (int family : kFamilyOrder) {
    DexelFamily* dexels = current_family(work, family);
    for (int64_t d = 0; d < dexels->dexel_count; d++) {
      int32_t n = get_snapshot_marks(marks, *work, family, d, buffers.marks.data());
      if (n <= 0) continue;
      get_dexel_attributes(*dexels, d, buffers.attributes.data());
      bool changed = false;
      for (int32_t i = 0; i < n; i++) {
        if (!buffers.marks[i]) continue;
        uint8_t attribute = buffers.attributes[i];
        // The filter looks at the pen the boundary has before recolouring, so the test must
        // precede the assignment. With target pen 3, a marked boundary of pen 2 keeps its
        // attribute.
        if (colouring.target_pen != 0 && (attribute >> 4) != colouring.target_pen) continue;
        buffers.attributes[i] = coloured(attribute, colouring);
        changed = true;
      }
      if (changed) put_dexel_attributes(dexels, d, buffers.attributes.data());
    }
  }
  return 1;
}

// Paints a single sphere with buffers of its own, and does nothing if they cannot be allocated.
// Loops over many points should call paint_sphere with shared buffers, as
// paint_difference_emphasis does.
void paint_emphasis_sphere(WorkModel* work, const double* point, double distance,
                           const DifferenceColouring& colouring) {
  PaintBuffers buffers;
  if (work->nx == 0 || allocate_paint_buffers(&buffers) != 1) return;
  paint_sphere(work, point, distance, colouring, &buffers);
}

int paint_difference_emphasis(WorkModel* work, double distance, const AttributeSnapshot& marks,
                              const DifferenceColouring& colouring) {
  if (work->nx == 0) return 0;
  PaintBuffers buffers;
  if (allocate_paint_buffers(&buffers) != 1 || !snapshot_fits(*work, marks, &buffers)) return -1;
  // The total is the number of dexels, matched by adding lines_a after each row, including rows
  // that hold no marks.
  begin_progress(1, dexel_total(*work), nullptr, 1.0, kPaintingEmphasis, kPaintingEmphasis);
  for (int family : kFamilyOrder) {
    const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
    const int32_t lines_a = grid_line_count(*work, axis_a), lines_b = grid_line_count(*work, axis_b);
    const DexelFamily& dexels = *current_family(*work, family);
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(*work, family, a, b);
        int32_t n = get_snapshot_marks(marks, *work, family, d, buffers.marks.data());
        if (n <= 0) continue;
        // The snapshot holds only marks, so the positions are read from the work. Painting spheres
        // changes attributes but not positions or counts, so marks and values stay aligned
        // throughout the pass.
        load_dexel_values(dexels, d, buffers.values.data());
        double point[3];
        point[axis_a] = grid_line_coordinates(*work, axis_a)[a];
        point[axis_b] = grid_line_coordinates(*work, axis_b)[b];
        for (int32_t i = 0; i < n; i++) {
          if (!buffers.marks[i]) continue;
          // A boundary's point takes two coordinates from its grid lines and the third, along the
          // family's own axis, from the dexel value.
          point[family] = buffers.values[i];
          paint_sphere(work, point, distance, colouring, &buffers);
        }
      }
      add_progress(lines_a);
      finish_row();
    }
  }
  end_progress();
  return 1;
}

int paint_difference(WorkModel* work, const WorkModel& basic) {
  if (work->nx == 0 || basic.nx == 0) return 0;
  if (!grids_pair(*work, basic, g_basic_model_grid_offsets)) return kDifferenceGridMismatch;
  const DifferenceSettings& settings = g_difference_settings;
  // Refused before the cache is touched, since the margin is later turned into a cell count and
  // stored as a key that must compare equal on the next call.
  if (!std::isfinite(settings.margin)) return kOffsetRequestInvalid;
  // Lives until the function returns by any path, so it spans the model build and the passes that
  // may pump messages.
  ModelOperationScope busy;
  // Any setting other than minus counts as plus. Normalising it first keeps the cache key to two
  // possible values.
  const int32_t area = settings.area == kDifferenceAreaMinus ? kDifferenceAreaMinus : kDifferenceAreaPlus;
  const double margin = settings.margin;
  const DifferenceColouring colouring = difference_colouring_of(settings);
  WorkModel& difference = g_difference_basic_model;
  // A stale cache is released here and rebuilt by the next block, which also handles the case of
  // no cache at all.
  if (difference.nx != 0 && (g_difference_model_keys.area != area || g_difference_model_keys.margin != margin ||
                             !difference_model_fits(difference, basic)))
    release_difference_model(0);
  if (difference.nx == 0) {
    int code = build_difference_model(*work, basic, area, margin);
    if (code != 1) return code;
  }
  // Reached only with a usable model in the cache. After a failed build the function has already
  // returned with the cache empty, so the old keys are not consulted next time.
  g_difference_model_keys = {area, margin};

  AttributeSnapshot marks;
  PaintBuffers buffers;
  // The order matters, as the snapshot must be allocated for this work before it can be cleared.
  // If this fails, the difference model stays cached for the next call.
  if (allocate_paint_buffers(&buffers) != 1 || allocate_attribute_snapshot(&marks, *work) != 1 ||
      clear_attribute_snapshot(*work, &marks) != 1)
    return kDifferenceMarksUnavailable;
  begin_progress(1, static_cast<int64_t>(work->nz) + work->ny + work->nx, nullptr, 1.0, kPaintingDifference,
                 kPaintingDifference);
  // Marking finishes before any colour is cleared or painted, so a failure here leaves the work's
  // old colours in place.
  int code = mark_deviations(*work, difference, area, &marks, &buffers);
  end_progress();
  if (code != 1) return code;

  // Old colours go before new ones are applied, or the new ones would be removed too. Pen 0 with
  // target 3 unmarks the faces of pen 3, pen 0 with target 0 peels all paint, and pen 2 with
  // target 0 peels pen 2. When both are non-zero, nothing is cleared.
  if (!settings.keep_same_colour) {
    if (colouring.pen == 0 && colouring.target_pen != 0)
      reset_work_colours(work, colouring.target_pen);
    else if (colouring.pen == 0)
      peel_paint(work);
    else if (colouring.target_pen == 0)
      peel_pen_colour(work, colouring.pen);
  }
  // A positive emphasis is the radius of the spheres painted around each marked boundary. Zero or
  // less colours just the marked boundaries themselves, subject to the target pen.
  if (settings.emphasis > 0)
    paint_difference_emphasis(work, settings.emphasis, marks, colouring);
  else
    apply_difference_marks(work, marks, colouring);
  free_attribute_snapshot(&marks);
  return 1;
}
