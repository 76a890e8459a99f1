// Interval operations on single boundary lists: one walk serves the cut, the
// plain subtraction and the bare-list subtraction; the union has its own walk.
#include "work_model/dexel_intervals.h"

#include <cmath>
#include <cstring>

// A list being edited: values always, attributes and ids only for full lists.
struct EditedList {
  double* values;
  uint8_t* attributes;  // null for a bare value list
  int32_t* ids;
  int32_t* count;
};

// The short-cut rule's grid, or none.
struct ShortCutGrid {
  double pitch;
  double origin;
};

static void copy_boundary(const EditedList& list, int32_t to, int32_t from) {
  list.values[to] = list.values[from];
  if (list.attributes) {
    list.attributes[to] = list.attributes[from];
    list.ids[to] = list.ids[from];
  }
}

static void set_boundary(const EditedList& list, int32_t at, double value, uint8_t attribute, int32_t id) {
  list.values[at] = value;
  if (list.attributes) {
    list.attributes[at] = attribute;
    list.ids[at] = id;
  }
}

static void shift_tail_up_by_two(const EditedList& list, int32_t from) {
  int32_t moved = *list.count - from;
  std::memmove(&list.values[from + 2], &list.values[from], moved * sizeof(double));
  if (list.attributes) {
    std::memmove(&list.attributes[from + 2], &list.attributes[from], moved * sizeof(uint8_t));
    std::memmove(&list.ids[from + 2], &list.ids[from], moved * sizeof(int32_t));
  }
}

static void append_piece(RemovedPieces* removed, double start, double end, double area) {
  if (!removed) return;
  removed->values[removed->count++] = start;
  removed->values[removed->count++] = end;
  removed->volume += (end - start) * area;
}

// Cell index of a coordinate: truncated toward zero, or rounded up.
static double cell_truncated(double value, const ShortCutGrid& grid) {
  return std::trunc((value - grid.origin) / grid.pitch);
}
static double cell_rounded_up(double value, const ShortCutGrid& grid) {
  return std::ceil((value - grid.origin) / grid.pitch);
}

// The walk shared by every subtraction. Segment [v, w] at index i is kept,
// removed, trimmed or split by the first rule that applies; kept segments are
// compacted to the front. With a `tolerance` above 0, material left beside
// the interval shorter than it goes with the interval, and a segment that
// would lose less than it (and keep the rest) is kept whole. Returns 1 when
// material was removed, 0 when not, kDexelTooManyBoundaries when a split does
// not fit (nothing changed then).
static int subtract_interval(const EditedList& list, double lo, double hi, const NewSurfaceAttributes& faces,
                             const ShortCutGrid* grid, double area, double tolerance, RemovedPieces* removed) {
  int32_t n = *list.count;
  int32_t kept = 0;
  int result = 0;
  int32_t i = 0;
  for (; i < n; i += 2) {
    double v = list.values[i], w = list.values[i + 1];
    const double cut_lo = lo > v && lo - v < tolerance ? v : lo;
    const double cut_hi = hi < w && w - hi < tolerance ? w : hi;
    const bool whole = cut_lo <= v && cut_hi >= w;
    const bool grazed = !whole && std::fmin(cut_hi, w) - std::fmax(cut_lo, v) < tolerance;
    if (cut_hi <= v || cut_lo >= w || grazed) {
      copy_boundary(list, kept, i);
      copy_boundary(list, kept + 1, i + 1);
      kept += 2;
      continue;
    }
    result = 1;
    if (whole) {
      append_piece(removed, v, w, area);
      continue;
    }
    if (cut_lo > v && cut_hi < w) {
      // Every earlier segment lay below lo and was kept: kept == i here.
      if (grid && grid->pitch > hi - lo && cell_truncated(lo, *grid) + 1 == cell_rounded_up(hi, *grid)) {
        double cell = cell_truncated(lo, *grid);
        if (cell_truncated(w, *grid) == cell) {
          set_boundary(list, i + 1, lo, faces.attributes[0], faces.ids[0]);
          append_piece(removed, lo, w, area);
          return 1;
        }
        if (cell_rounded_up(v, *grid) == cell + 1) {
          set_boundary(list, i, hi, faces.attributes[1], faces.ids[1]);
          append_piece(removed, v, hi, area);
          return 1;
        }
      }
      if (n + 2 > kMaxDexelBoundaries) return kDexelTooManyBoundaries;
      shift_tail_up_by_two(list, i + 1);
      set_boundary(list, i + 1, lo, faces.attributes[0], faces.ids[0]);
      set_boundary(list, i + 2, hi, faces.attributes[1], faces.ids[1]);
      append_piece(removed, lo, hi, area);
      *list.count = n + 2;
      return 1;
    }
    if (cut_lo <= v) {
      copy_boundary(list, kept + 1, i + 1);
      set_boundary(list, kept, hi, faces.attributes[1], faces.ids[1]);
      append_piece(removed, v, hi, area);
    } else {
      copy_boundary(list, kept, i);
      set_boundary(list, kept + 1, lo, faces.attributes[0], faces.ids[0]);
      append_piece(removed, lo, w, area);
    }
    kept += 2;
  }
  *list.count = kept;
  return result;
}

double work_length_tolerance(double pitch) {
  const double tolerance = kWorkLengthToleranceFraction * pitch;
  return tolerance > kMinimumWorkLengthTolerance ? tolerance : kMinimumWorkLengthTolerance;
}

// `value`, or the grid-line coordinate (i * pitch + origin, as the model
// computes it) that lies closer to it than `distance`.
static double snapped_to_grid_line(double value, const ShortCutGrid& grid, double distance) {
  const double line = std::nearbyint((value - grid.origin) / grid.pitch);
  if (!(std::fabs(line) < 2e9)) return value;
  const double coordinate = static_cast<int32_t>(line) * grid.pitch + grid.origin;
  return std::fabs(value - coordinate) < distance ? coordinate : value;
}

int cut_interval_from_dexel_with_volume(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed) {
  removed->count = 0;
  EditedList edited = {list->values, list->attributes, list->ids, &list->count};
  ShortCutGrid grid = {cut.pitch, cut.grid_origin};
  const double tolerance = work_length_tolerance(cut.pitch);
  // Ends that rounding put a hair beside a grid line (closer than the
  // tolerance's floor) are put on it, so that the families agree on which
  // side of a surface through a grid point that point lies.
  const double lo = snapped_to_grid_line(cut.lo, grid, kMinimumWorkLengthTolerance);
  const double hi = snapped_to_grid_line(cut.hi, grid, kMinimumWorkLengthTolerance);
  if (!(lo < hi)) return 0;
  // A split that does not fit is found before anything is removed or moved.
  return subtract_interval(edited, lo, hi, cut.faces, &grid, cut.area, tolerance, removed);
}

static const NewSurfaceAttributes kPlainFaces = {{0, 0}, {0, 0}};

int subtract_interval_from_dexel(BoundaryBuffer* list, double lo, double hi) {
  EditedList edited = {list->values, list->attributes, list->ids, &list->count};
  return subtract_interval(edited, lo, hi, kPlainFaces, nullptr, 0, 0.0, nullptr);
}

int subtract_interval_from_list(double* values, int32_t* n, double lo, double hi) {
  EditedList edited = {values, nullptr, nullptr, n};
  return subtract_interval(edited, lo, hi, kPlainFaces, nullptr, 0, 0.0, nullptr);
}

static int insert_segment(double* values, int32_t* n, int32_t at, double lo, double hi) {
  if (*n + 2 > kMaxDexelBoundaries) return kDexelTooManyBoundaries;
  std::memmove(&values[at + 2], &values[at], (*n - at) * sizeof(double));
  values[at] = lo;
  values[at + 1] = hi;
  *n += 2;
  return 1;
}

int add_interval_to_list(double* values, int32_t* n, double lo, double hi) {
  if (!(lo < hi)) return 0;
  int32_t count = *n;
  if (count == 0 || hi < values[0]) return insert_segment(values, n, 0, lo, hi);
  if (lo > values[count - 1]) return insert_segment(values, n, count, lo, hi);
  int32_t k = 0;
  while (values[k + 1] < lo) k += 2;
  if (values[k] > hi) return insert_segment(values, n, k, lo, hi);
  double start = values[k] < lo ? values[k] : lo;
  double end = values[k + 1] > hi ? values[k + 1] : hi;
  int32_t next = k + 2;
  while (next < count && values[next] <= end) {
    if (values[next + 1] > end) end = values[next + 1];
    next += 2;
  }
  values[k] = start;
  values[k + 1] = end;
  std::memmove(&values[k + 2], &values[next], (count - next) * sizeof(double));
  *n = count - (next - k - 2);
  return 1;
}
