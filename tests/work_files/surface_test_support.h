// Fixtures of the surface extraction tests: models whose dexels are written
// directly from boxes of material (a stock box less pocket boxes), so that
// the expected surface is known by construction. Owned by the tests that
// include it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/model_fixture.h"
#include "work_model/work_model.h"

struct MaterialBox {
  double lo[3];
  double hi[3];
};

// make_test_model with the identity placement. Returns its code.
inline int make_surface_test_model(WorkModel* model, int32_t nx, int32_t ny, int32_t nz, double pitch = 1.0) {
  model->placement = Transform3x4{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
  return make_test_model(model, nx, ny, nz, pitch);
}

// Axis of a family and the axes of its two dexel indices a and b.
inline void family_axes(int family, int* axis, int* axis_a, int* axis_b) {
  if (family == kFamilyX) { *axis = 0; *axis_a = 1; *axis_b = 2; }
  if (family == kFamilyY) { *axis = 1; *axis_a = 2; *axis_b = 0; }
  if (family == kFamilyZ) { *axis = 2; *axis_a = 0; *axis_b = 1; }
}

inline bool inside_closed(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Writes every dexel of `model` as the stock box less the pockets, all
// boundaries with `attribute`. A ray on a pocket's side plane counts as inside
// the pocket. Returns 1 or the first failing store code.
inline int write_box_dexels(WorkModel* model, const MaterialBox& stock, const std::vector<MaterialBox>& pockets,
                            uint8_t attribute = 0) {
  auto list = std::make_unique<BoundaryBuffer>();
  const int32_t lines[3] = {model->nx, model->ny, model->nz};
  const double* grid[3] = {&model->grid_x[0], &model->grid_y[0], &model->grid_z[0]};
  for (int family = 0; family < 3; family++) {
    int axis, axis_a, axis_b;
    family_axes(family, &axis, &axis_a, &axis_b);
    for (int32_t b = 0; b < lines[axis_b]; b++)
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        double pa = grid[axis_a][a], pb = grid[axis_b][b];
        int32_t n = 0;
        if (inside_closed(pa, stock.lo[axis_a], stock.hi[axis_a]) &&
            inside_closed(pb, stock.lo[axis_b], stock.hi[axis_b])) {
          list->values[0] = stock.lo[axis];
          list->values[1] = stock.hi[axis];
          n = 2;
          for (const MaterialBox& p : pockets)
            if (inside_closed(pa, p.lo[axis_a], p.hi[axis_a]) && inside_closed(pb, p.lo[axis_b], p.hi[axis_b]))
              subtract_interval_from_list(list->values, &n, p.lo[axis], p.hi[axis]);
        }
        list->count = n;
        for (int32_t k = 0; k < n; k++) {
          list->attributes[k] = attribute;
          list->ids[k] = 0;
        }
        int code = store_dexel_in_family(model, family, a, b, *list);
        if (code != 1) return code;
      }
  }
  return 1;
}

// Cuts the pocket box out of every dexel of `model` whose ray passes through
// the pocket's cross-section (closed), the way a simulated cut does, the new
// faces getting `attribute`. Returns 1 or the first failing code.
inline int cut_pocket(WorkModel* model, const MaterialBox& pocket, uint8_t attribute) {
  auto list = std::make_unique<BoundaryBuffer>();
  auto removed = std::make_unique<RemovedPieces>();
  const int32_t lines[3] = {model->nx, model->ny, model->nz};
  const double* grid[3] = {&model->grid_x[0], &model->grid_y[0], &model->grid_z[0]};
  for (int family = 0; family < 3; family++) {
    int axis, axis_a, axis_b;
    family_axes(family, &axis, &axis_a, &axis_b);
    for (int32_t b = 0; b < lines[axis_b]; b++)
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        if (!inside_closed(grid[axis_a][a], pocket.lo[axis_a], pocket.hi[axis_a]) ||
            !inside_closed(grid[axis_b][b], pocket.lo[axis_b], pocket.hi[axis_b]))
          continue;
        int64_t d = dexel_index(*model, family, a, b);
        load_dexel_into_buffer(*current_family(*model, family), d, list.get());
        DexelCut cut{pocket.lo[axis], pocket.hi[axis], model->pitch, grid[axis][0], model->pitch_squared,
                     {{attribute, attribute}, {7, 7}}};
        removed->count = 0;
        if (cut_interval_from_dexel_with_volume(list.get(), cut, removed.get()) < 0) return -1;
        int code = store_dexel_in_family(model, family, a, b, *list);
        if (code != 1) return code;
      }
  }
  return 1;
}

// Writes every dexel as its chords through the sphere of `centre` and
// `radius` (attribute 0). Returns 1 or the first failing store code.
inline int write_sphere_dexels(WorkModel* model, const double* centre, double radius) {
  auto list = std::make_unique<BoundaryBuffer>();
  const int32_t lines[3] = {model->nx, model->ny, model->nz};
  const double* grid[3] = {&model->grid_x[0], &model->grid_y[0], &model->grid_z[0]};
  for (int family = 0; family < 3; family++) {
    int axis, axis_a, axis_b;
    family_axes(family, &axis, &axis_a, &axis_b);
    for (int32_t b = 0; b < lines[axis_b]; b++)
      for (int32_t a = 0; a < lines[axis_a]; a++) {
        double da = grid[axis_a][a] - centre[axis_a], db = grid[axis_b][b] - centre[axis_b];
        double h = radius * radius - da * da - db * db;
        list->count = 0;
        if (h > 0) {
          list->values[0] = centre[axis] - std::sqrt(h);
          list->values[1] = centre[axis] + std::sqrt(h);
          list->attributes[0] = list->attributes[1] = 0;
          list->ids[0] = list->ids[1] = 0;
          list->count = 2;
        }
        int code = store_dexel_in_family(model, family, a, b, *list);
        if (code != 1) return code;
      }
  }
  return 1;
}

// A triangle soup as doubles, nine per triangle.
struct SoupStats {
  double volume = 0;   // signed, divergence theorem
  int64_t open_edges = 0;  // undirected edges not used exactly once in each direction
};

inline SoupStats soup_stats(const std::vector<double>& t) {
  SoupStats stats;
  struct Key {
    double p[6];
    bool operator<(const Key& o) const {
      for (int i = 0; i < 6; i++)
        if (p[i] != o.p[i]) return p[i] < o.p[i];
      return false;
    }
  };
  std::map<Key, int64_t> balance;
  std::map<Key, int64_t> uses;
  for (size_t i = 0; i + 9 <= t.size(); i += 9) {
    const double* a = &t[i];
    const double* b = &t[i + 3];
    const double* c = &t[i + 6];
    stats.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    const double* v[3] = {a, b, c};
    for (int k = 0; k < 3; k++) {
      const double* p = v[k];
      const double* q = v[(k + 1) % 3];
      bool forward = std::lexicographical_compare(p, p + 3, q, q + 3);
      Key key;
      for (int j = 0; j < 3; j++) {
        key.p[j] = forward ? p[j] : q[j];
        key.p[3 + j] = forward ? q[j] : p[j];
      }
      balance[key] += forward ? 1 : -1;
      uses[key] += 1;
    }
  }
  for (const auto& [key, n] : uses)
    if (n != 2 || balance[key] != 0) stats.open_edges++;
  return stats;
}
