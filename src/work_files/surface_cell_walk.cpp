// The sparse cell walk of the surface extraction: the plan of a walk (the
// cells marked from the boundary lists of the three families, the rows cut
// into chunks) and the walk of a chunk's marked cells in order. Keeps no
// global state.
#include "work_files/surface_cell_walk.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <new>
#include <stdexcept>

#include "platform/huge_pages.h"
#include "work_files/ordered_slab_runner.h"
#include "work_files/outer_plane_sheets.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

const double* grid_of(const WorkModel& model, int axis) {
  return axis == 0 ? &model.grid_x[0] : axis == 1 ? &model.grid_y[0] : &model.grid_z[0];
}

int32_t lines_of(const WorkModel& model, int axis) { return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz; }

// The cells along `axis` whose edge interval holds the value `v`: one, or two
// when `v` is a grid coordinate between two cells. Returns how many (0 when
// `v` lies outside the grid), ascending in `cells`.
int cells_holding_value(const WorkModel& model, int axis, double v, int32_t* cells) {
  const double* grid = grid_of(model, axis);
  int32_t lines = lines_of(model, axis);
  if (!(v >= grid[0] && v <= grid[lines - 1])) return 0;
  double guess = std::floor((v - model.origin[axis]) / model.pitch);
  int32_t i = 0;
  if (guess >= lines - 2) i = lines - 2;
  else if (guess > 0) i = static_cast<int32_t>(guess);
  while (i > 0 && grid[i] > v) i--;
  while (i < lines - 2 && grid[i + 1] <= v) i++;
  if (v == grid[i] && i > 0) {
    cells[0] = i - 1;
    cells[1] = i;
    return 2;
  }
  cells[0] = i;
  return 1;
}

bool in_range(const SurfaceCellRange& r, int axis, int32_t i) { return i >= r.first[axis] && i < r.end[axis]; }

int64_t row_of(const SurfaceCellRange& r, int32_t iy, int32_t iz) {
  return int64_t{iz - r.first[2]} * (r.end[1] - r.first[1]) + (iy - r.first[1]);
}

// Sets the bit of cell (ix, iy, iz); tasks on other threads may set bits of
// the same word.
void mark_cell(SurfaceCellWalkPlan* plan, int32_t ix, int32_t iy, int32_t iz) {
  const SurfaceCellRange& r = plan->range;
  int32_t x = ix - r.first[0];
  size_t at = static_cast<size_t>(row_of(r, iy, iz)) * static_cast<size_t>(plan->row_words) + static_cast<size_t>(x / 64);
  uint64_t bit = uint64_t{1} << (x % 64);
  std::atomic_ref<uint64_t> word(plan->cells[at]);
  if ((word.load(std::memory_order_relaxed) & bit) == 0) word.fetch_or(bit, std::memory_order_relaxed);
}

// The outer plane that boundary `v` of a dexel along `axis` lies on, as a
// side 0-5, or -1.
int outer_side_of(const WorkModel& model, int axis, double v) {
  const double* grid = grid_of(model, axis);
  if (v == grid[0]) return 2 * axis;
  if (v == grid[lines_of(model, axis) - 1]) return 2 * axis + 1;
  return -1;
}

// Whether the face of `cell` on outer plane `side` (the plane of a boundary)
// is covered by a rectangle; such a boundary gives that cell nothing to emit.
bool covered_on_outer_plane(const SurfaceCellWalkPlan& plan, int side, const int32_t* cell) {
  if (side < 0 || !plan.plane_marks) return false;
  const WorkModel& model = *plan.model;
  int axis = side / 2;
  if (cell[axis] != (side % 2 == 0 ? 0 : lines_of(model, axis) - 2)) return false;
  // The dexel of the cell's first corner in the family normal to the plane:
  // X (iy, iz) at iy + iz ny, Y (iz, ix) at iz + ix nz, Z (ix, iy) at ix + iy nx.
  int64_t d = axis == 0 ? cell[1] + int64_t{cell[2]} * model.ny
              : axis == 1 ? cell[2] + int64_t{cell[0]} * model.nz
                          : cell[0] + int64_t{cell[1]} * model.nx;
  return plan.plane_marks[side][static_cast<size_t>(d)] == 1;
}

// Marks the cells around the edges of the dexel along `axis` at grid lines
// (line_a, line_b) of the other two axes (axis + 1 and axis + 2, cyclic) that
// hold one of its `n` boundaries.
void mark_dexel_cells(SurfaceCellWalkPlan* plan, int axis, int32_t line_a, int32_t line_b, const double* values,
                      int32_t n) {
  const SurfaceCellRange& r = plan->range;
  int axis_a = (axis + 1) % 3, axis_b = (axis + 2) % 3;
  for (int32_t k = 0; k < n; k++) {
    int32_t along[2];
    int side = outer_side_of(*plan->model, axis, values[k]);
    int found = 1;
    if (side >= 0) along[0] = side % 2 == 0 ? 0 : lines_of(*plan->model, axis) - 2;
    else found = cells_holding_value(*plan->model, axis, values[k], along);
    for (int j = 0; j < found; j++) {
      if (!in_range(r, axis, along[j])) continue;
      for (int32_t a = line_a - 1; a <= line_a; a++) {
        if (!in_range(r, axis_a, a)) continue;
        for (int32_t b = line_b - 1; b <= line_b; b++) {
          if (!in_range(r, axis_b, b)) continue;
          int32_t cell[3];
          cell[axis] = along[j];
          cell[axis_a] = a;
          cell[axis_b] = b;
          if (covered_on_outer_plane(*plan, side, cell)) continue;
          mark_cell(plan, cell[0], cell[1], cell[2]);
        }
      }
    }
  }
}

// The marking of a plan is split into tasks: per family, `groups` runs of
// grid lines of one of the family's index axes (Z lines for the X and Y
// families, Y lines for the Z family).
struct MarkingJob {
  SurfaceCellWalkPlan* plan;
  int32_t groups;
};

int mark_task(void* context, int32_t task) {
  MarkingJob& job = *static_cast<MarkingJob*>(context);
  SurfaceCellWalkPlan* plan = job.plan;
  const WorkModel& model = *plan->model;
  const SurfaceCellRange& r = plan->range;
  int family = task / job.groups;
  int32_t group = task % job.groups;
  // Family X runs along axis 0 with index lines a, b on axes Y, Z; Y along
  // axis 1 with Z, X; Z along axis 2 with X, Y. The tasks split the Z lines
  // of the X and Y families and the Y lines of the Z family.
  int axis = family;
  int axis_a = (axis + 1) % 3, axis_b = (axis + 2) % 3;
  int split_axis = family == kFamilyY ? axis_a : axis_b;
  int64_t lines = int64_t{r.end[split_axis]} - r.first[split_axis] + 1;
  int32_t from = r.first[split_axis] + static_cast<int32_t>(lines * group / job.groups);
  int32_t to = r.first[split_axis] + static_cast<int32_t>(lines * (group + 1) / job.groups);
  const DexelFamily& f = *current_family(model, family);
  // Dexel (a, b) lies at a + b times the lines of a: the inner loop runs over
  // a, so that the lists are read in the order they lie in memory.
  int32_t first_b = split_axis == axis_b ? from : r.first[axis_b];
  int32_t end_b = split_axis == axis_b ? to : r.end[axis_b] + 1;
  int32_t first_a = split_axis == axis_a ? from : r.first[axis_a];
  int32_t end_a = split_axis == axis_a ? to : r.end[axis_a] + 1;
  const int32_t last_a = lines_of(model, axis_a) - 1, last_b = lines_of(model, axis_b) - 1;
  for (int32_t line_b = first_b; line_b < end_b; line_b++)
    for (int32_t line_a = first_a; line_a < end_a; line_a++) {
      const int64_t d = dexel_index(model, family, line_a, line_b);
      const bool outer = line_a == 0 || line_b == 0 || line_a == last_a || line_b == last_b;
      DexelListView list = outer ? surface_dexel_list(model, plan->sheets, family, d) : view_dexel_list(f, d);
      if (list.count > 0) mark_dexel_cells(plan, axis, line_a, line_b, list.values, list.count);
    }
  return 1;
}

int finish_nothing(void*, int32_t) { return 1; }

void mark_every_cell(SurfaceCellWalkPlan* plan) {
  int32_t width = plan->range.end[0] - plan->range.first[0];
  for (size_t row = 0; row * static_cast<size_t>(plan->row_words) < plan->cells.size(); row++)
    for (int32_t x = 0; x < width; x++)
      plan->cells[row * static_cast<size_t>(plan->row_words) + static_cast<size_t>(x / 64)] |= uint64_t{1} << (x % 64);
}

// Cuts the rows into about `chunks` runs of about equal weight (a row weighs
// its marked cells and one for itself).
void cut_chunks(SurfaceCellWalkPlan* plan, int32_t chunks) {
  int64_t rows = plan->row_words == 0 ? 0 : static_cast<int64_t>(plan->cells.size()) / plan->row_words;
  std::vector<int32_t> weights(static_cast<size_t>(rows));
  int64_t total = 0;
  for (int64_t row = 0; row < rows; row++) {
    int32_t w = 1;
    const uint64_t* words = &plan->cells[static_cast<size_t>(row * plan->row_words)];
    for (int32_t k = 0; k < plan->row_words; k++)
      if (words[k] != 0) w += std::popcount(words[k]);
    weights[static_cast<size_t>(row)] = w;
    total += w;
  }
  int64_t target = std::max<int64_t>(1, total / std::max(1, chunks));
  plan->chunk_rows.push_back(0);
  int64_t sum = 0, cells = 0;
  for (int64_t row = 0; row < rows; row++) {
    sum += weights[static_cast<size_t>(row)];
    cells += weights[static_cast<size_t>(row)] - 1;
    if (sum >= target && row + 1 < rows) {
      plan->chunk_rows.push_back(row + 1);
      plan->chunk_cells.push_back(cells);
      sum = 0;
      cells = 0;
    }
  }
  if (rows > 0) {
    plan->chunk_rows.push_back(rows);
    plan->chunk_cells.push_back(cells);
  }
  plan->chunk_count = static_cast<int32_t>(plan->chunk_rows.size()) - 1;
}

}  // namespace

int plan_surface_cell_walk(const WorkModel& model, const SurfaceCellRange& range,
                           const std::vector<uint8_t>* plane_marks, int32_t every_cell, int32_t threads,
                           int32_t chunks, SurfaceCellWalkPlan* plan, const OuterPlaneSheets* sheets) {
  plan->model = &model;
  plan->plane_marks = plane_marks;
  plan->sheets = sheets;
  plan->every_cell = every_cell;
  plan->range = range;
  plan->cells.clear();
  plan->chunk_rows.clear();
  plan->chunk_cells.clear();
  plan->chunk_count = 0;
  for (int axis = 0; axis < 3; axis++) {
    int32_t cells = lines_of(model, axis) - 1;
    plan->range.first[axis] = std::clamp(range.first[axis], 0, cells);
    plan->range.end[axis] = std::clamp(range.end[axis], plan->range.first[axis], cells);
  }
  const SurfaceCellRange& r = plan->range;
  int64_t rows = int64_t{r.end[1] - r.first[1]} * (r.end[2] - r.first[2]);
  plan->row_words = (r.end[0] - r.first[0] + 63) / 64;
  if (rows == 0 || plan->row_words == 0) return 1;
  try {
    // The marks land all over the bitmap: huge pages spare the TLB misses.
    size_t words = static_cast<size_t>(rows) * static_cast<size_t>(plan->row_words);
    plan->cells.reserve(words);
    if (words * sizeof(uint64_t) >= kHugePageAdviceBytes) advise_huge_pages(plan->cells.data(), words * sizeof(uint64_t));
    plan->cells.assign(words, 0);
    if (every_cell) {
      mark_every_cell(plan);
    } else {
      MarkingJob marking{plan, std::max(1, 2 * threads)};
      OrderedSlabJob job;
      job.count = 3 * marking.groups;
      job.compute = &mark_task;
      job.finish = &finish_nothing;
      job.context = &marking;
      if (run_ordered_slabs(job, threads, job.count) != 1) throw std::bad_alloc();
    }
    cut_chunks(plan, chunks);
  } catch (const std::exception&) {
    plan->cells = {};
    plan->chunk_rows = {};
    plan->chunk_cells = {};
    plan->chunk_count = 0;
    return kSurfaceWalkNoMemory;
  }
  return 1;
}

int cell_row_range_has_x_material(const WorkModel& model, int32_t iy, int32_t iz, int32_t first_ix, int32_t end_ix) {
  if (end_ix <= first_ix) return 0;
  const DexelFamily& xf = *model.x_family;
  double lo = model.grid_x[first_ix], hi = model.grid_x[end_ix];
  double inline_values[kInlineBoundaryCapacity];
  std::vector<double> long_values;
  for (int32_t z = iz; z <= iz + 1; z++)
    for (int32_t y = iy; y <= iy + 1; y++) {
      int64_t d = dexel_index(model, kFamilyX, y, z);
      int32_t n = dexel_boundary_count(xf, d);
      if (n <= 0) continue;
      double* v = inline_values;
      if (n > kInlineBoundaryCapacity) {
        try {
          long_values.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
          return 1;  // cannot look: count the row as having material
        }
        v = long_values.data();
      }
      load_dexel_values(xf, d, v);
      for (int32_t k = 0; k + 1 < n; k += 2)
        if (v[k] <= hi && v[k + 1] >= lo) return 1;
    }
  return 0;
}

int walk_surface_chunk(const SurfaceCellWalkPlan& plan, int32_t chunk, SurfaceCellVisitor visit, void* context,
                       SurfaceSlabCounts* counts) {
  *counts = SurfaceSlabCounts{};
  if (chunk < 0 || chunk >= plan.chunk_count) return 1;
  const WorkModel& model = *plan.model;
  const SurfaceCellRange& r = plan.range;
  CellEdgeWalk walk;
  if (begin_cell_edge_walk(&walk) != 1) return kSurfaceWalkNoMemory;
  walk.sheets = plan.sheets;
  EdgeCrossings edges[kCellEdgeCount];
  const DexelFamily& yf = *model.y_family;
  int32_t height = r.end[1] - r.first[1];
  for (int64_t row = plan.chunk_rows[static_cast<size_t>(chunk)]; row < plan.chunk_rows[static_cast<size_t>(chunk) + 1];
       row++) {
    int32_t iz = r.first[2] + static_cast<int32_t>(row / height);
    int32_t iy = r.first[1] + static_cast<int32_t>(row % height);
    // Cells left out hold edges of case 0 or 1 only; full ones still pass
    // the X-edge test.
    if (!counts->x_edge_material)
      counts->x_edge_material = cell_row_range_has_x_material(model, iy, iz, r.first[0], r.end[0]);
    const uint64_t* words = &plan.cells[static_cast<size_t>(row) * static_cast<size_t>(plan.row_words)];
    for (int32_t w = 0; w < plan.row_words; w++)
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
        int32_t ix = r.first[0] + 64 * w + __builtin_ctzll(bits);
        // The Y dexels of the next cells lie far apart in memory: fetch the
        // high-X ones of the next marked cell of the word while this one is
        // worked (and its low-X ones when it does not follow this one).
        uint64_t rest = bits & (bits - 1);
        int32_t next = rest != 0 ? r.first[0] + 64 * w + __builtin_ctzll(rest) : ix + 1;
        if (next + 1 <= r.end[0]) {
          prefetch_dexel(yf, int64_t{iz} + int64_t{next + 1} * model.nz);
          prefetch_dexel(yf, int64_t{iz + 1} + int64_t{next + 1} * model.nz);
        }
        if (next > ix + 1) {
          prefetch_dexel(yf, int64_t{iz} + int64_t{next} * model.nz);
          prefetch_dexel(yf, int64_t{iz + 1} + int64_t{next} * model.nz);
        }
        counts->cells_visited++;
        if (!classify_cell_edges(model, ix, iy, iz, &walk, edges)) continue;
        int code = visit(context, ix, iy, iz, edges);
        if (code != 0) return code;
      }
  }
  return 1;
}
