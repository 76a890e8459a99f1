// Shared fixture of the cutting kernel tests: a box work, a current tool
// defined from a tool table pot line, the run records a cut reads, and
// helpers that read dexels back and build the expected lists from
// independent solids. Owned by the tests that derive from CuttingKernelTest.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "machine/tool_test_support.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/body_holder_sweeps.h"
#include "simulation/cut_measures.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace cutting_kernel_fixture {

// An interval along a dexel.
struct Span {
  double lo, hi;
};

// Removes `cut` from the ascending interval list `list` (plain set
// difference, no grid rules).
inline std::vector<Span> subtract_span(const std::vector<Span>& list, Span cut) {
  std::vector<Span> out;
  for (const Span& s : list) {
    if (cut.hi <= s.lo || cut.lo >= s.hi || !(cut.lo < cut.hi)) {
      out.push_back(s);
      continue;
    }
    if (cut.lo > s.lo) out.push_back({s.lo, cut.lo});
    if (cut.hi < s.hi) out.push_back({cut.hi, s.hi});
  }
  return out;
}

class CuttingKernelTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    reset_alarm_flags();
    reset_check_modes_to_defaults();
    reset_tool_output_measures();
    g_work_exists_flag.store(1);
    g_work_enable_state.store(kWorkEnabled);
    reset_nc_records();
    g_nc_modal_state.cutting_state = 1;
    g_nc_move.motion_type = kMotionLinear;
    g_new_surface_attributes = make_new_surface_attributes(0x30, kMotionLinear, 7, 0);
    g_holder_colour_group = HolderColourGroup{};
    g_step_removed_volume = 0.0;
    work_ = std::make_unique<WorkModel>();
  }
  void TearDown() override {
    prepare_dexel_direction_contexts(nullptr);
    free_work_model(work_.get());
    work_.reset();
    g_work_exists_flag.store(0);
    ToolTest::TearDown();
  }

  // Makes pot 1 the tool of the pot line `content` (as a MAGAZINE line's
  // rest would give it) and selects it.
  void define_tool(const std::string& content, double pitch = 1.0) {
    g_tool_table.shapes[1] = ToolShape{};
    g_tool_table.lengths[1] = ToolLengthRecord{};
    g_tool_table.arbors[1] = ArborRecord{};
    g_tool_table.shapes[1].defined = 1;
    std::string line = content + "\n";
    ASSERT_EQ(read_pot_content(line.c_str(), 0, 1, nullptr), 1);
    ASSERT_EQ(select_tool_geometry(1, pitch), 1);
  }

  void make_box(double x0, double y0, double z0, double x1, double y1, double z1, double pitch) {
    const double box[6] = {x0, y0, z0, x1, y1, z1};
    free_work_model(work_.get());
    *work_ = WorkModel{};
    ASSERT_EQ(create_box_work_identity(work_.get(), box, pitch), 1);
    for (int k = 0; k < 3; k++) {
      box_min_[k] = box[k];
      box_max_[k] = box[3 + k];
    }
    ASSERT_EQ(prepare_dexel_direction_contexts(work_.get()), 1);
  }

  void place(double x, double y, double z, double ax = 0.0, double ay = 0.0, double az = 1.0) {
    const double tip[3] = {x, y, z};
    const double axis[3] = {ax, ay, az};
    cut_work_at_tool_position(work_.get(), tip, axis);
  }

  // Grid lines of the families: X (a Y line, b Z line), Y (a Z, b X), Z (a X, b Y).
  static int axis_a(int family) { return (family + 1) % 3; }
  static int axis_b(int family) { return (family + 2) % 3; }
  int32_t lines(int axis) const { return axis == 0 ? work_->nx : axis == 1 ? work_->ny : work_->nz; }
  double coordinate(int axis, int32_t line) const {
    const WorkArray<double>& g = axis == 0 ? work_->grid_x : axis == 1 ? work_->grid_y : work_->grid_z;
    return g[line];
  }

  std::vector<double> dexel_values(int family, int32_t a, int32_t b) const {
    // Sized to the dexel's count: a whole-list buffer per dexel made the
    // sanitizer builds crawl.
    const DexelFamily& dexels = *current_family(*work_, family);
    const int64_t d = dexel_index(*work_, family, a, b);
    std::vector<double> values(static_cast<size_t>(std::max(dexel_boundary_count(dexels, d), 0)));
    load_dexel_values(dexels, d, values.data());
    return values;
  }

  // Checks every dexel of every family against `expected_removed`, which
  // gives for the dexel line through `point` (its own coordinate unused)
  // along `family` the intervals the tool should have removed. Returns the
  // number of mismatching dexels (the first few are reported). With
  // `only_family` 0 to 2 only that family is compared.
  int compare_all_dexels(const std::function<std::vector<Span>(int family, const double* point)>& expected_removed,
                         double tolerance, int only_family = -1) {
    int mismatches = 0;
    for (int family = 0; family < 3; family++) {
      if (only_family >= 0 && family != only_family) continue;
      int ga = axis_a(family), gb = axis_b(family);
      for (int32_t b = 0; b < lines(gb); b++) {
        for (int32_t a = 0; a < lines(ga); a++) {
          double point[3] = {0, 0, 0};
          point[ga] = coordinate(ga, a);
          point[gb] = coordinate(gb, b);
          std::vector<Span> material = {{box_min_[family], box_max_[family]}};
          for (const Span& cut : expected_removed(family, point)) material = subtract_span(material, cut);
          std::vector<double> got = dexel_values(family, a, b);
          bool same = got.size() == 2 * material.size();
          for (size_t k = 0; same && k < material.size(); k++) {
            same = std::fabs(got[2 * k] - material[k].lo) <= tolerance &&
                   std::fabs(got[2 * k + 1] - material[k].hi) <= tolerance;
          }
          if (!same && ++mismatches <= 5) {
            std::string text;
            for (double v : got) text += std::to_string(v) + " ";
            std::string want;
            for (const Span& s : material) want += std::to_string(s.lo) + " " + std::to_string(s.hi) + " ";
            ADD_FAILURE() << "family " << family << " at (" << point[0] << ", " << point[1] << ", " << point[2]
                          << "): got " << text << "want " << want;
          }
        }
      }
    }
    return mismatches;
  }

  std::unique_ptr<WorkModel> work_;
  double box_min_[3] = {};
  double box_max_[3] = {};
};

// The interval of the line through `point` along `family` on which
// `inside` holds, found by scanning [lo, hi] in `steps` and bisecting the
// two crossings; empty when the scan finds no inside point. For solids that
// every line meets in one interval.
inline std::vector<Span> scan_inside_interval(const std::function<bool(const double*)>& inside, int family,
                                              const double* point, double lo, double hi, int steps) {
  double p[3] = {point[0], point[1], point[2]};
  auto at = [&](double s) {
    p[family] = s;
    return inside(p);
  };
  double step = (hi - lo) / steps;
  int first = -1, last = -1;
  for (int k = 0; k <= steps; k++) {
    if (at(lo + k * step)) {
      if (first < 0) first = k;
      last = k;
    }
  }
  if (first < 0) return {};
  auto bisect = [&](double out_s, double in_s) {
    for (int k = 0; k < 80; k++) {
      double mid = 0.5 * (out_s + in_s);
      if (at(mid)) {
        in_s = mid;
      } else {
        out_s = mid;
      }
    }
    return in_s;
  };
  double start = first == 0 ? lo - 1.0 : bisect(lo + (first - 1) * step, lo + first * step);
  double end = last == steps ? hi + 1.0 : bisect(lo + (last + 1) * step, lo + last * step);
  return {{start, end}};
}

}  // namespace cutting_kernel_fixture
