// Sheets on the outer planes: which dexels lying in an outer grid plane hold
// material that the family normal to the plane does not back, their lists
// without it, and how the surface extraction reads them. Keeps no state.
#include "work_files/outer_plane_sheets.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "work_files/surface_triangles.h"
#include "work_model/work_model.h"

namespace {

const double* grid_of(const WorkModel& model, int axis) {
  return axis == 0 ? &model.grid_x[0] : axis == 1 ? &model.grid_y[0] : &model.grid_z[0];
}

int32_t lines_of(const WorkModel& model, int axis) { return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz; }

// An outer plane: the axis normal to it and whether it is the high one.
struct OuterPlane {
  int axis;
  bool high;
};

// Whether the dexel normal to `plane` through the grid point `point` (line
// indices per axis) ends on the plane.
bool point_is_backed(const WorkModel& model, const DexelEndValues* ends, const OuterPlane& plane,
                     const int32_t* point) {
  const int c = plane.axis;
  const size_t d = static_cast<size_t>(dexel_index(model, c, point[(c + 1) % 3], point[(c + 2) % 3]));
  const double* grid = grid_of(model, c);
  return plane.high ? ends[c].last[d] == grid[lines_of(model, c) - 1] : ends[c].first[d] == grid[0];
}

// A run [lo, hi] of grid intervals whose points are all unbacked.
struct SheetRun {
  double lo, hi;
};

// Takes the runs out of `list` into `out`: a segment loses what lies inside
// a run; the ends it keeps at a run take the attribute of its own end on
// that side. Returns whether anything was taken.
bool remove_runs(const DexelListView& list, const std::vector<SheetRun>& runs, SheetFreeDexel* out) {
  bool removed = false;
  for (int32_t k = 0; k + 1 < list.count; k += 2) {
    double start = list.values[k];
    const double end = list.values[k + 1];
    const uint8_t start_attribute = list.attributes[k], end_attribute = list.attributes[k + 1];
    bool alive = true;
    for (const SheetRun& run : runs) {
      if (run.hi <= start || run.lo >= end) continue;
      removed = true;
      if (run.lo > start) {
        out->values.insert(out->values.end(), {start, run.lo});
        out->attributes.insert(out->attributes.end(), {start_attribute, end_attribute});
      }
      if (run.hi >= end) {
        alive = false;
        break;
      }
      start = run.hi;
    }
    if (alive) {
      out->values.insert(out->values.end(), {start, end});
      out->attributes.insert(out->attributes.end(), {start_attribute, end_attribute});
    }
  }
  return removed;
}

// The sheet-free list of the dexel of family `family` at lines (a, b), when
// it loses material; `runs` is scratch. The dexel loses a grid interval when
// in one of its outer planes a plane cell beside the interval has all four
// corners unbacked: a sheet has breadth in the plane, while a line where a
// tool only touched a side leaves material of some thickness on both of its
// sides, whose dexels keep the line.
bool find_dexel_sheets(const WorkModel& model, const DexelEndValues* ends, int family, int32_t a, int32_t b,
                       std::vector<SheetRun>* runs, SheetFreeDexel* out) {
  const int64_t d = dexel_index(model, family, a, b);
  const DexelListView list = view_dexel_list(*current_family(model, family), d);
  if (list.count < 2) return false;
  const int axis = family, axis_a = (family + 1) % 3, axis_b = (family + 2) % 3;
  // Each outer plane of the dexel, with the plane's other axis (besides the
  // dexel's own) and the dexel's line on it.
  struct DexelPlane {
    OuterPlane plane;
    int across;
    int32_t line;
  } planes[2];
  int plane_count = 0;
  if (a == 0 || a == lines_of(model, axis_a) - 1) planes[plane_count++] = {{axis_a, a != 0}, axis_b, b};
  if (b == 0 || b == lines_of(model, axis_b) - 1) planes[plane_count++] = {{axis_b, b != 0}, axis_a, a};
  const double* grid = grid_of(model, axis);
  const int32_t lines = lines_of(model, axis);
  // Only the grid points from just below the first boundary to just above
  // the last can bound a run that takes material.
  const double first = std::floor((list.values[0] - grid[0]) / model.pitch) - 1;
  const double last = std::ceil((list.values[list.count - 1] - grid[0]) / model.pitch) + 1;
  const int32_t from = first > 0 ? static_cast<int32_t>(std::min<double>(first, lines - 1)) : 0;
  const int32_t to = last < lines - 1 ? static_cast<int32_t>(std::max<double>(last, 0)) : lines - 1;
  auto unbacked = [&](const DexelPlane& p, int32_t i, int32_t across_line) {
    int32_t point[3];
    point[axis] = i;
    point[p.plane.axis] = p.plane.high ? lines_of(model, p.plane.axis) - 1 : 0;
    point[p.across] = across_line;
    return !point_is_backed(model, ends, p.plane, point);
  };
  auto beside_a_sheet = [&](int32_t i) {
    for (int k = 0; k < plane_count; k++) {
      const DexelPlane& p = planes[k];
      if (!unbacked(p, i, p.line) || !unbacked(p, i + 1, p.line)) continue;
      for (int32_t side : {p.line - 1, p.line + 1})
        if (side >= 0 && side < lines_of(model, p.across) && unbacked(p, i, side) && unbacked(p, i + 1, side))
          return true;
    }
    return false;
  };
  runs->clear();
  for (int32_t i = from; i < to; i++) {
    if (!beside_a_sheet(i)) continue;
    if (!runs->empty() && runs->back().hi == grid[i]) runs->back().hi = grid[i + 1];
    else runs->push_back({grid[i], grid[i + 1]});
  }
  if (runs->empty()) return false;
  out->dexel = d;
  out->values.clear();
  out->attributes.clear();
  return remove_runs(list, *runs, out);
}

}  // namespace

int find_outer_plane_sheets(const WorkModel& model, const DexelEndValues* ends, OuterPlaneSheets* sheets) {
  *sheets = OuterPlaneSheets{};
  try {
    std::vector<SheetRun> runs;
    for (int family = 0; family < 3; family++) {
      const int32_t lines_a = lines_of(model, (family + 1) % 3), lines_b = lines_of(model, (family + 2) % 3);
      for (int32_t b = 0; b < lines_b; b++) {
        const bool outer_b = b == 0 || b == lines_b - 1;
        for (int32_t a = 0; a < lines_a; a = outer_b || a == lines_a - 1 ? a + 1 : lines_a - 1) {
          SheetFreeDexel dexel;
          if (!find_dexel_sheets(model, ends, family, a, b, &runs, &dexel)) continue;
          sheets->dexels[family].push_back(std::move(dexel));
        }
      }
      std::sort(sheets->dexels[family].begin(), sheets->dexels[family].end(),
                [](const SheetFreeDexel& x, const SheetFreeDexel& y) { return x.dexel < y.dexel; });
      if (!sheets->dexels[family].empty()) sheets->any = 1;
    }
  } catch (const std::bad_alloc&) {
    *sheets = OuterPlaneSheets{};
    return -1;
  }
  return 1;
}

DexelListView surface_dexel_list(const WorkModel& model, const OuterPlaneSheets* sheets, int family, int64_t d) {
  if (sheets && sheets->any) {
    const std::vector<SheetFreeDexel>& list = sheets->dexels[family];
    auto found = std::lower_bound(list.begin(), list.end(), d,
                                  [](const SheetFreeDexel& x, int64_t dexel) { return x.dexel < dexel; });
    if (found != list.end() && found->dexel == d) {
      DexelListView view;
      view.count = static_cast<int32_t>(found->values.size());
      view.values = found->values.data();
      view.attributes = found->attributes.data();
      return view;
    }
  }
  return view_dexel_list(*current_family(model, family), d);
}

void apply_sheet_free_ends(const WorkModel& model, const OuterPlaneSheets& sheets, DexelEndValues* ends) {
  for (int family = 0; family < 3; family++) {
    const double* grid = grid_of(model, family);
    const int32_t lines = lines_of(model, family);
    DexelEndValues& e = ends[family];
    for (const SheetFreeDexel& dexel : sheets.dexels[family]) {
      const size_t d = static_cast<size_t>(dexel.dexel);
      if (dexel.values.empty()) {
        e.first[d] = grid[lines - 1];
        e.last[d] = grid[0];
        e.first_attributes[d] = e.last_attributes[d] = 0;
        continue;
      }
      e.first[d] = dexel.values.front();
      e.first_attributes[d] = dexel.attributes.front();
      e.last[d] = dexel.values.back();
      e.last_attributes[d] = dexel.attributes.back();
    }
  }
}
