// Helpers for tests of whole-model operations: models on a chosen grid,
// boxes of material stored family by family, and readers of lists,
// attributes and the prism volume of a family.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model_fixture.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// Sets up and allocates `model` with `lines` grid lines per axis from
// `origin`. Returns the first code other than 1, or 1.
inline int make_grid_model(WorkModel* model, const int32_t* lines, double pitch, const double* origin,
                           int32_t levels = 1) {
  int code = set_up_test_grid(model, lines[0], lines[1], lines[2], pitch, levels);
  if (code != 1) return code;
  for (int axis = 0; axis < 3; axis++) model->origin[axis] = origin[axis];
  return allocate_work_model(model);
}

inline int axis_a_of(int family) { return (family + 1) % 3; }
inline int axis_b_of(int family) { return (family + 2) % 3; }

inline int32_t lines_of(const WorkModel& model, int axis) {
  return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz;
}

inline double coordinate_of(const WorkModel& model, int axis, int32_t line) {
  return line * model.pitch + model.origin[axis];
}

// Unions the box [lo, hi] into every dexel whose two grid coordinates lie in
// the box (ends included), with the given attribute and id on every stored
// boundary of a dexel it reaches.
inline void add_box(WorkModel* model, const double* lo, const double* hi, uint8_t attribute = 0, int32_t id = 0) {
  auto list = std::make_unique<BoundaryBuffer>();
  for (int family = 0; family < 3; family++) {
    int axis_a = axis_a_of(family), axis_b = axis_b_of(family);
    for (int32_t b = 0; b < lines_of(*model, axis_b); b++) {
      double cb = coordinate_of(*model, axis_b, b);
      if (cb < lo[axis_b] || cb > hi[axis_b]) continue;
      for (int32_t a = 0; a < lines_of(*model, axis_a); a++) {
        double ca = coordinate_of(*model, axis_a, a);
        if (ca < lo[axis_a] || ca > hi[axis_a]) continue;
        int64_t d = dexel_index(*model, family, a, b);
        list->count = load_dexel_values(*current_family(*model, family), d, list->values);
        add_interval_to_list(list->values, &list->count, lo[family], hi[family]);
        for (int32_t i = 0; i < list->count; i++) {
          list->attributes[i] = attribute;
          list->ids[i] = id;
        }
        store_dexel_in_family(model, family, a, b, *list);
      }
    }
  }
}

// Stores `values` into dexel (a, b) of `family` with one attribute and id.
inline void put_list(WorkModel* model, int family, int32_t a, int32_t b, const std::vector<double>& values,
                     uint8_t attribute = 0, int32_t id = 0) {
  auto list = make_buffer(values, attribute, id);
  store_dexel_in_family(model, family, a, b, *list);
}

inline std::vector<double> list_of(const WorkModel& model, int family, int32_t a, int32_t b) {
  std::vector<double> values(kMaxDexelBoundaries);
  int32_t n = load_dexel_values(*current_family(model, family), dexel_index(model, family, a, b), values.data());
  values.resize(n);
  return values;
}

inline std::vector<uint8_t> attributes_of(const WorkModel& model, int family, int32_t a, int32_t b) {
  std::vector<uint8_t> attributes(kMaxDexelBoundaries);
  int32_t n = get_dexel_attributes(*current_family(model, family), dexel_index(model, family, a, b),
                                   attributes.data());
  attributes.resize(n);
  return attributes;
}

inline std::vector<int32_t> ids_of(const WorkModel& model, int family, int32_t a, int32_t b) {
  std::vector<double> values(kMaxDexelBoundaries);
  std::vector<int32_t> ids(kMaxDexelBoundaries);
  int32_t n = load_dexel_values_ids(*current_family(model, family), dexel_index(model, family, a, b),
                                    values.data(), ids.data());
  ids.resize(n);
  return ids;
}

// Every dexel standing for a prism of pitch² cross-section: the sum of the
// run lengths of one family times pitch².
inline double prism_volume(const WorkModel& model, int family) {
  double total = 0;
  std::vector<double> values(kMaxDexelBoundaries);
  const DexelFamily& dexels = *current_family(model, family);
  for (int64_t d = 0; d < dexels.dexel_count; d++) {
    int32_t n = load_dexel_values(dexels, d, values.data());
    for (int32_t i = 0; i + 1 < n; i += 2) total += values[i + 1] - values[i];
  }
  return total * model.pitch_squared;
}

// The lists of every dexel of the three families, for comparing two models.
inline std::vector<std::vector<double>> all_lists(const WorkModel& model) {
  std::vector<std::vector<double>> lists;
  for (int family = 0; family < 3; family++) {
    for (int32_t b = 0; b < lines_of(model, axis_b_of(family)); b++)
      for (int32_t a = 0; a < lines_of(model, axis_a_of(family)); a++) lists.push_back(list_of(model, family, a, b));
  }
  return lists;
}
