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

// Takes the runs (ascending, not overlapping) out of `list` into `out`: a
// segment loses what lies inside a run; the ends it keeps at a run take the
// attribute of its own end on that side. Returns whether anything was taken.
bool remove_runs(const DexelListView& list, const SheetRun* runs, size_t run_count, SheetFreeDexel* out) {
  bool removed = false;
  for (int32_t k = 0; k + 1 < list.count; k += 2) {
    double start = list.values[k];
    const double end = list.values[k + 1];
    const uint8_t start_attribute = list.attributes[k], end_attribute = list.attributes[k + 1];
    bool alive = true;
    for (size_t r = 0; r < run_count; r++) {
      const SheetRun& run = runs[r];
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

// One outer plane: normal axis `axis`, high or low, its grid u (the next axis)
// by v (the one after), and which of its plane cells are sheet cells (no
// corner backed), with a flag per row of cells and per column.
struct PlaneSheetCells {
  int axis = 0;
  bool high = false;
  int32_t n_u = 0, n_v = 0;
  std::vector<uint8_t> cells;  // (n_u - 1) x (n_v - 1), u fastest
  std::vector<uint8_t> rows, columns;
  bool any = false;
};

void find_sheet_cells(const WorkModel& model, const DexelEndValues& normal_ends, PlaneSheetCells* p) {
  const int c = p->axis;
  p->n_u = lines_of(model, (c + 1) % 3);
  p->n_v = lines_of(model, (c + 2) % 3);
  const double plane = p->high ? grid_of(model, c)[lines_of(model, c) - 1] : grid_of(model, c)[0];
  // The normal family's dexel (u, v) lies at u + v n_u: its end on the plane.
  const std::vector<double>& end = p->high ? normal_ends.last : normal_ends.first;
  const int32_t cu = p->n_u - 1, cv = p->n_v - 1;
  p->cells.assign(static_cast<size_t>(cu) * static_cast<size_t>(cv), 0);
  p->rows.assign(static_cast<size_t>(cv), 0);
  p->columns.assign(static_cast<size_t>(cu), 0);
  auto unbacked = [&](int32_t u, int32_t v) {
    return end[static_cast<size_t>(u) + static_cast<size_t>(v) * static_cast<size_t>(p->n_u)] != plane;
  };
  for (int32_t v = 0; v < cv; v++)
    for (int32_t u = 0; u < cu; u++) {
      if (!unbacked(u, v) || !unbacked(u + 1, v) || !unbacked(u, v + 1) || !unbacked(u + 1, v + 1)) continue;
      p->cells[static_cast<size_t>(u) + static_cast<size_t>(v) * static_cast<size_t>(cu)] = 1;
      p->rows[static_cast<size_t>(v)] = 1;
      p->columns[static_cast<size_t>(u)] = 1;
      p->any = true;
    }
}

// Appends to `runs` the grid intervals of the in-plane dexel of `family`
// (index `d`) along the plane's axis `along` (0 u, 1 v) at line `line` of
// the other one, beside which a sheet cell lies, where the dexel holds
// material.
void add_dexel_runs(const WorkModel& model, const PlaneSheetCells& p, int along, int32_t line, int family,
                    int64_t d, std::vector<SheetRun>* runs) {
  const int32_t cu = p.n_u - 1, cv = p.n_v - 1;
  const int32_t across_cells = along == 0 ? cv : cu;
  const std::vector<uint8_t>& beside = along == 0 ? p.rows : p.columns;
  const bool low_side = line > 0 && beside[static_cast<size_t>(line - 1)];
  const bool high_side = line < across_cells && beside[static_cast<size_t>(line)];
  if (!low_side && !high_side) return;
  const DexelListView list = view_dexel_list(*current_family(model, family), d);
  if (list.count < 2) return;
  auto sheet = [&](int32_t i, int32_t across) {
    const int32_t u = along == 0 ? i : across, v = along == 0 ? across : i;
    return p.cells[static_cast<size_t>(u) + static_cast<size_t>(v) * static_cast<size_t>(cu)] != 0;
  };
  const double* grid = grid_of(model, family);
  const int32_t intervals = along == 0 ? cu : cv;
  for (int32_t k = 0; k + 1 < list.count; k += 2) {
    // The intervals that meet the segment's inside.
    int32_t i = static_cast<int32_t>(std::clamp((list.values[k] - grid[0]) / model.pitch - 1.0, 0.0,
                                                 static_cast<double>(intervals)));
    for (; i < intervals && grid[i] < list.values[k + 1]; i++) {
      if (grid[i + 1] <= list.values[k]) continue;
      if (!((low_side && sheet(i, line - 1)) || (high_side && sheet(i, line)))) continue;
      if (!runs->empty() && runs->back().family == family && runs->back().dexel == d &&
          runs->back().hi >= grid[i])
        runs->back().hi = std::max(runs->back().hi, grid[i + 1]);
      else
        runs->push_back({family, d, grid[i], grid[i + 1]});
    }
  }
}

// The runs of the dexels lying in plane `p`.
void add_plane_runs(const WorkModel& model, const PlaneSheetCells& p, std::vector<SheetRun>* runs) {
  const int c = p.axis;
  const int32_t lc = p.high ? lines_of(model, c) - 1 : 0;
  const int family_u = (c + 1) % 3, family_v = (c + 2) % 3;
  // Along u at v line: dexel (v, lc) of family u; along v at u line: (lc, u).
  for (int32_t v = 0; v < p.n_v; v++)
    add_dexel_runs(model, p, 0, v, family_u, dexel_index(model, family_u, v, lc), runs);
  for (int32_t u = 0; u < p.n_u; u++)
    add_dexel_runs(model, p, 1, u, family_v, dexel_index(model, family_v, lc, u), runs);
}

}  // namespace

int find_plane_sheet_runs(const WorkModel& model, const DexelEndValues& normal_ends, int side,
                          std::vector<SheetRun>* runs) {
  try {
    PlaneSheetCells plane;
    plane.axis = side / 2;
    plane.high = side % 2 == 1;
    find_sheet_cells(model, normal_ends, &plane);
    if (plane.any) add_plane_runs(model, plane, runs);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

int make_sheet_free_dexels(const WorkModel& model, std::vector<SheetRun>* runs, OuterPlaneSheets* sheets) {
  *sheets = OuterPlaneSheets{};
  try {
    // A dexel on an edge of the grid lies in two planes: its runs are merged.
    std::sort(runs->begin(), runs->end(), [](const SheetRun& x, const SheetRun& y) {
      if (x.family != y.family) return x.family < y.family;
      if (x.dexel != y.dexel) return x.dexel < y.dexel;
      return x.lo < y.lo;
    });
    std::vector<SheetRun> merged;
    for (const SheetRun& run : *runs) {
      if (!merged.empty() && merged.back().family == run.family && merged.back().dexel == run.dexel &&
          merged.back().hi >= run.lo)
        merged.back().hi = std::max(merged.back().hi, run.hi);
      else
        merged.push_back(run);
    }
    for (size_t first = 0; first < merged.size();) {
      size_t end = first;
      while (end < merged.size() && merged[end].family == merged[first].family &&
             merged[end].dexel == merged[first].dexel)
        end++;
      const int family = merged[first].family;
      SheetFreeDexel dexel;
      dexel.dexel = merged[first].dexel;
      const DexelListView list = view_dexel_list(*current_family(model, family), dexel.dexel);
      if (remove_runs(list, &merged[first], end - first, &dexel)) {
        sheets->dexels[family].push_back(std::move(dexel));
        sheets->any = 1;
      }
      first = end;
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
