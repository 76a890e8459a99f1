// The mesh tool's temporary tri-dexel model: its allocation for a work's
// grid, rasterising triangles into it, the classification of a grid line
// against a triangle, and the tidying into in/out pairs. This file owns
// `g_mesh_tool_dexel_buffers` and a working buffer, both used only under
// the cutting kernel's mutex.
#include "simulation/mesh_tool_cut_dexels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "simulation/tool_placement_cut.h"
#include "work_files/stl/triangle_tests.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// Collects where a placed triangle mesh crosses the grid lines of a work and turns those crossings
// into ordered in/out values. The buffers are made for one grid, then go through a repeated cycle:
// triangles are rasterised, which classifies each candidate grid line and appends its hits, the
// touched dexels are tidied, and after the subtraction everything is emptied for the next
// placement. A dexel's count steers all access: up to the capacity its values lie in the inline
// slots, above it in a heap list, and a negative count marks it as given up. The list of touched
// dexels keeps tidying and emptying proportional to the dexels hit, not to the grid.
MeshToolDexelBuffers g_mesh_tool_dexel_buffers;

namespace {

// One work dexel's values, to find its extent while tidying.
double g_work_values[kMaxDexelBoundaries];

// Assigning a fresh family also gives the memory back, which clearing the vectors would not.
void release_family(MeshToolDexelFamily* family) { *family = MeshToolDexelFamily{}; }

void set_overflowed(MeshToolDexelFamily* family, int64_t d) {
  // Erasing does nothing when the values still lie in the slots. The dexel stays in `touched`, so
  // the next emptying sets its count back to 0.
  family->heap_lists.erase(d);
  family->counts[static_cast<size_t>(d)] = kMeshToolDexelOverflowed;
}

// Gives dexel `d` the first `n` of its values, moving a heap list that now
// fits back into the slot.
void set_count(MeshToolDexelFamily* family, int64_t d, int32_t n) {
  int32_t& count = family->counts[static_cast<size_t>(d)];
  // The old count tells where the values are now, so it must stay unchanged until they are moved.
  // With capacity 4, going from 6 values to 4 copies them to the slots and drops the list; going
  // from 8 to 6 only shortens the list.
  if (count > family->capacity) {
    auto it = family->heap_lists.find(d);
    if (n <= family->capacity) {
      if (n > 0) std::memcpy(&family->slots[static_cast<size_t>(d * family->capacity)], it->second.data(), sizeof(double) * static_cast<size_t>(n));
      family->heap_lists.erase(it);
    } else {
      it->second.resize(static_cast<size_t>(n));
    }
  }
  count = n;
}

// Zero counts as positive, so the result can be used as a factor without cancelling a term.
double sign_of(double value) { return value < 0.0 ? -1.0 : 1.0; }

}  // namespace

bool mesh_tool_buffers_match(const WorkModel& work) {
  const MeshToolDexelBuffers& b = g_mesh_tool_dexel_buffers;
  // The same work object can be given a new grid, so the address alone is not enough. Pitch and
  // origin need no test because the buffers hold no grid coordinates.
  if (!b.allocated || b.work != &work || b.nx != work.nx || b.ny != work.ny || b.nz != work.nz) return false;
  for (int f = 0; f < 3; f++) {
    const DexelFamily* family = current_family(work, f);
    // Slots are addressed as d * capacity, so a different capacity or dexel count would lead to
    // wrong or out-of-range slots.
    if (!family || family->capacity != b.families[f].capacity || family->dexel_count != b.families[f].dexel_count)
      return false;
  }
  return true;
}

int make_mesh_tool_buffers(const WorkModel& work) {
  // Releasing first means that each early return below leaves nothing held and that old and new
  // arrays do not need memory together.
  release_mesh_tool_buffers();
  if (work.nx == 0) return 0;
  MeshToolDexelBuffers& b = g_mesh_tool_dexel_buffers;
  try {
    for (int f = 0; f < 3; f++) {
      const DexelFamily* source = current_family(work, f);
      if (!source || source->capacity < 1 || source->dexel_count < 1) {
        release_mesh_tool_buffers();
        return 0;
      }
      MeshToolDexelFamily& family = b.families[f];
      family.capacity = source->capacity;
      family.dexel_count = source->dexel_count;
      const size_t dexels = static_cast<size_t>(source->dexel_count);
      family.counts.assign(dexels, 0);
      family.slots.assign(dexels * static_cast<size_t>(source->capacity), 0.0);
      // Every dexel enters the list at most once between two emptyings, so
      // appending to it never needs to allocate.
      family.touched.reserve(dexels);
    }
  } catch (const std::bad_alloc&) {
    release_mesh_tool_buffers();
    return -1;
  }
  // The identity is filled in only after all three families are allocated, so
  // mesh_tool_buffers_match cannot accept a half-made set.
  b.work = &work;
  b.nx = work.nx;
  b.ny = work.ny;
  b.nz = work.nz;
  b.allocated = 1;
  return 1;
}

void empty_mesh_tool_buffers() {
  for (MeshToolDexelFamily& family : g_mesh_tool_dexel_buffers.families) {
    // The slot values may stay as they are, since a count of 0 makes them unread.
    for (int64_t d : family.touched) family.counts[static_cast<size_t>(d)] = 0;
    family.touched.clear();
    family.heap_lists.clear();
  }
}

void release_mesh_tool_buffers() {
  MeshToolDexelBuffers& b = g_mesh_tool_dexel_buffers;
  for (MeshToolDexelFamily& family : b.families) release_family(&family);
  b.work = nullptr;
  b.nx = b.ny = b.nz = 0;
  b.allocated = 0;
}

int classify_point_in_triangle(const double* triangle, const double* point, int grid_axis_1, int grid_axis_2) {
  const double px = point[grid_axis_1], py = point[grid_axis_2];
  double x[3], y[3];
  for (int v = 0; v < 3; v++) {
    x[v] = triangle[3 * v + grid_axis_1];
    y[v] = triangle[3 * v + grid_axis_2];
  }
  auto on_vertex = [&](int v) { return x[v] == px && y[v] == py; };
  // The vertex tests come before the divisions below: a point on a vertex has distance 0 and no
  // direction to it.
  if (on_vertex(0)) return on_vertex(1) ? 0 : 1;
  if (on_vertex(1)) return on_vertex(2) ? 0 : 2;
  if (on_vertex(2)) return on_vertex(0) ? 0 : 3;
  double dx[3], dy[3], ux[3], uy[3];
  for (int v = 0; v < 3; v++) {
    dx[v] = x[v] - px;
    dy[v] = y[v] - py;
    const double length = std::hypot(dx[v], dy[v]);
    ux[v] = dx[v] / length;
    uy[v] = dy[v] / length;
  }
  // On an edge: the directions to its two ends are opposite (a cosine of -1),
  // decided on the unnormalised directions so that rounding of the unit
  // vectors cannot move a point off the edge.
  for (int e = 0; e < 3; e++) {
    const int a = e, b = (e + 1) % 3;
    // Ends at (-2, 0) and (3, 0) from the point give cross 0 and dot -6, so it lies between them.
    // Ends at (1, 0) and (3, 0) give dot 3: on the line but beyond the edge.
    if (dx[a] * dy[b] - dy[a] * dx[b] == 0.0 && dx[a] * dx[b] + dy[a] * dy[b] < 0.0) return 4 + e;
  }
  double cosine[3], cross[3];
  for (int e = 0; e < 3; e++) {
    const int a = e, b = (e + 1) % 3;
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    cosine[e] = std::clamp(ux[a] * ux[b] + uy[a] * uy[b], -1.0, 1.0);
    cross[e] = ux[a] * uy[b] - uy[a] * ux[b];
  }
  if (cross[0] == 0.0) return 0;
  double sum = std::acos(cosine[0]);
  // Angles turning the same way as the first add up, the others subtract. From the centre of an
  // equilateral triangle, three angles of 120 degrees give about 6.283; from outside, 40 + 30 - 70
  // gives 0. The limit of 6.0 leaves room for rounding.
  for (int e = 1; e < 3; e++) sum += sign_of(cross[e]) * sign_of(cross[0]) * std::acos(cosine[e]);
  return std::fabs(sum) > 6.0 ? 7 : 0;
}

double* mesh_tool_dexel_values(MeshToolDexelFamily* family, int64_t d) {
  if (family->counts[static_cast<size_t>(d)] > family->capacity) return family->heap_lists[d].data();
  return &family->slots[static_cast<size_t>(d * family->capacity)];
}

const double* mesh_tool_dexel_values(const MeshToolDexelFamily* family, int64_t d) {
  // Uses find because operator[] could insert into the map and is not available on a const family.
  if (family->counts[static_cast<size_t>(d)] > family->capacity) return family->heap_lists.find(d)->second.data();
  return &family->slots[static_cast<size_t>(d * family->capacity)];
}

int append_mesh_tool_dexel_hit(MeshToolDexelFamily* family, int64_t d, double value) {
  int32_t& count = family->counts[static_cast<size_t>(d)];
  if (count < 0) return 0;
  // A count is 0 only before the first hit, so a dexel is listed once. It is listed before the
  // limit test, so overflowed dexels are reset too.
  if (count == 0) family->touched.push_back(d);
  if (count >= kMeshToolDexelHitLimit) {
    set_overflowed(family, d);
    return 0;
  }
  double* slot = &family->slots[static_cast<size_t>(d * family->capacity)];
  if (count < family->capacity) {
    slot[count] = value;
    count++;
    return 1;
  }
  try {
    std::vector<double>& list = family->heap_lists[d];
    // The first value beyond the slots takes the earlier ones along: with capacity 4, the fifth
    // hit makes a list of five. Readers then find the values in one contiguous block.
    if (count == family->capacity) list.assign(slot, slot + family->capacity);
    list.push_back(value);
  } catch (const std::bad_alloc&) {
    set_overflowed(family, d);
    return 0;
  }
  count++;
  return 1;
}

void rasterise_triangle_into_dexels(const double* triangle, double* plane, bool* plane_known,
                                    const DexelDirectionContext& context, const int32_t* low, const int32_t* high,
                                    MeshToolDexelFamily* family) {
  const int a1 = context.grid_axis_1, a2 = context.grid_axis_2, ad = context.dexel_axis;
  const DexelFamily& work_family = *context.family;
  for (int32_t j = low[a2]; j <= high[a2]; j++) {
    for (int32_t i = low[a1]; i <= high[a1]; i++) {
      const int64_t d = static_cast<int64_t>(i) + static_cast<int64_t>(j) * context.line_count_1;
      // Fewer than two boundaries enclose no material, so there is nothing to cut and the plane
      // need not be computed.
      if (dexel_boundary_count(work_family, d) <= 1) continue;
      if (!*plane_known) {
        compute_triangle_plane(triangle, plane);
        *plane_known = plane[0] != 0.0 || plane[1] != 0.0 || plane[2] != 0.0;
      }
      // The plane is the same for every dexel, so the whole triangle can be left for this family.
      if (plane[ad] == 0.0) return;  // parallel to the dexels (or degenerate)
      double p[3];
      p[a1] = context.grid_1[i];
      p[a2] = context.grid_2[j];
      // Solves the plane equation for the dexel axis: plane (0, 0, 1, -5) with Z dexels gives s =
      // 5.
      double s = -(plane[a1] * p[a1] + plane[a2] * p[a2] + plane[3]) / plane[ad];
      p[ad] = s;
      const int where = classify_point_in_triangle(triangle, p, a1, a2);
      // On a vertex the vertex's own coordinate replaces the computed one, so triangles sharing it
      // append exactly equal values, which the exact comparisons of the tidy can recognise.
      if (where >= 1 && where <= 3) s = triangle[3 * (where - 1) + ad];
      if (where > 0) append_mesh_tool_dexel_hit(family, d, s);
    }
  }
}

void sort_dexel_hits(int32_t count, double* values) {
  if (count > 1) std::sort(values, values + count);
}

int32_t drop_coincident_dexel_endpoints(int32_t count, double* values) {
  if (count < 1) return 0;
  int32_t kept = 1;
  for (int32_t k = 1; k < count; k++)
    if (values[k] != values[kept - 1]) values[kept++] = values[k];
  return kept < 2 ? 0 : kept;
}

void sort_mesh_tool_dexels(const DexelFamily& work_family, MeshToolDexelFamily* family) {
  for (int64_t d : family->touched) {
    int32_t n = family->counts[static_cast<size_t>(d)];
    if (n <= 0) continue;
    double* v = mesh_tool_dexel_values(family, d);
    // The shared g_work_values is overwritten for each dexel, so two tidies must not run at once.
    const int32_t work_count = load_dexel_values(work_family, d, g_work_values);
    if (work_count < 2) {
      set_count(family, d, 0);
      continue;
    }
    const double first = g_work_values[0], last = g_work_values[work_count - 1];
    if (n == 2) {
      if (v[0] > v[1]) std::swap(v[0], v[1]);
      // Two equal crossings enclose nothing, as where the tool only touches the line at a vertex.
      if (v[0] > last || v[1] < first || v[0] == v[1]) n = 0;
    } else if (n > 2) {
      sort_dexel_hits(n, v);
      if (v[0] > last || v[n - 1] < first) {
        n = 0;
      } else {
        // Only one repeat is removed at each end: 1, 1, 4, 9 becomes 1, 4, 9. An inner repeat in
        // an even list stays, since 1, 4, 4, 9 still forms two adjoining pairs.
        if (v[0] == v[1]) {
          std::memmove(v, v + 1, sizeof(double) * static_cast<size_t>(n - 1));
          n--;
        }
        if (n >= 2 && v[n - 1] == v[n - 2]) n--;
        if (n < 2) {
          n = 0;
        } else if (n % 2 != 0) {
          // An odd list cannot be paired, so repeats are dropped throughout: 1, 3, 3, 3, 8 becomes
          // 1, 3, 8. The count may still be odd afterwards.
          n = drop_coincident_dexel_endpoints(n, v);
        }
      }
    }
    set_count(family, d, n);
  }
}
