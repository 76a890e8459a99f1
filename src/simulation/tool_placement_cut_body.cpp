// The body and holder passes of a placement: the cutting forms that remove
// material and raise the TAPER and ARBOR alarms, and the output forms that
// search the under-neck, taper and protrusion lengths. No state of its own;
// the searched lengths live in the cut measures.
#include <algorithm>
#include <cfloat>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "machine/tool_pot_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/body_holder_sweeps.h"
#include "simulation/cut_measures.h"
#include "simulation/cutting_sweep_dexel.h"
#include "simulation/tool_placement_cut.h"
#include "simulation/tool_placement_cut_ranges.h"
#include "work_model/work_model.h"

namespace {

// Search limits, mm, and the search step.
constexpr double kLengthSearchLimit = 499.0;
constexpr double kTaperSearchLimit = 199.0;
constexpr double kSearchStep = 0.1;
// Length of the shank in the searches.
constexpr double kSearchShankLength = 500.0;
constexpr double kImpossibleLength = -1.0;

struct BodySurface {
  int32_t number;
  double base_height;
  double length;
  double low_radius;
  double top_radius;
  double range_radius;
};

bool taper_neck_kind(int32_t kind) { return kind == kLengthTaperNeck || kind == kLengthTaperNeckCut; }

// Prepares the contexts for one body surface or holder step. Returns false
// when it is skipped (no length, or its ranges miss the grid).
bool begin_body_surface(const WorkModel& work, const BodySurface& s) {
  if (!(s.length > 0.0)) return false;
  ToolPlacementLandmarks& p = g_tool_placement_landmarks;
  double base[3];
  point_on_axis(s.base_height, base);
  if (!set_solid_index_ranges(work, base, s.range_radius, s.length, false)) return false;
  begin_segment(base, s.number);
  p.range_radius = s.range_radius;
  p.segment_length = s.length;
  p.segment_low_radius = s.low_radius;
  p.segment_top_radius = s.top_radius;
  return true;
}

// The contexts in the order X, Y, Z and in the order Z, Y, X.
DexelDirectionContext* const g_contexts_xyz[3] = {&g_dexel_direction_contexts[kContextX],
                                                  &g_dexel_direction_contexts[kContextY],
                                                  &g_dexel_direction_contexts[kContextZ]};
DexelDirectionContext* const g_contexts_zyx[3] = {&g_dexel_direction_contexts[kContextZ],
                                                  &g_dexel_direction_contexts[kContextY],
                                                  &g_dexel_direction_contexts[kContextX]};

// Output form: tests the surface on Z, Y, X; 1 at the first hit.
int test_body_surface(const WorkModel& work, const BodySurface& s) {
  if (!begin_body_surface(work, s)) return 0;
  return sweep_tool_body_of_families(g_contexts_zyx, 3);
}

double largest_removed_volume() {
  double m = 0.0;
  for (const DexelDirectionContext& c : g_dexel_direction_contexts) m = std::max(m, c.removed_volume);
  return m;
}

void add_to_step_volume(double m) {
  g_step_removed_volume += m;
  if (g_step_removed_volume > 0.0) g_alarm_flags.material_removed.store(1);
}

// Cutting form: sweeps the surface on X, Y, Z and books its volume.
void cut_body_surface(const WorkModel& work, const BodySurface& s) {
  if (!begin_body_surface(work, s)) return;
  sweep_tool_body_of_families(g_contexts_xyz, 3);
  double m = largest_removed_volume();
  if (g_check_modes.arbor > kArborCheckCut && m > 0.0 && g_current_tool.length.kind < 10) {
    g_alarm_flags.taper.store(1);
  }
  add_to_step_volume(m);
}

void set_holder_colour_group() {
  uint8_t colour = static_cast<uint8_t>(current_pen_code() | 1);
  g_holder_colour_group.attributes[0] = colour;
  g_holder_colour_group.attributes[1] = colour;
}

void cut_body(const WorkModel& work) {
  const CurrentToolGeometry& g = g_current_tool_geometry;
  const ToolLengthRecord& len = g_current_tool.length;
  const bool taper = taper_neck_kind(len.kind);
  set_holder_colour_group();
  double top = taper ? g.first_taper_end_radius : g.upper_radius;
  double base = len.a;
  cut_body_surface(work, {0, base, len.b, g.upper_radius_copy, top, std::max(g.upper_radius_copy, top)});
  base += len.b;
  if (taper) {
    double length = (g.upper_radius - g.first_taper_end_radius) * g.taper_slope;
    cut_body_surface(work, {1, base, length, g.first_taper_end_radius, g.upper_radius,
                            std::max(g.first_taper_end_radius, g.upper_radius)});
    base += length;
  }
  cut_body_surface(work, {2, base, len.length - base, g.upper_radius, g.upper_radius, g.upper_radius});
}

// Tests the surfaces above a neck taper that ends at `base` with radius
// `low` (the cone to the shank for LENGTH3, then the shank). 1 on a hit.
int test_upper_surfaces(const WorkModel& work, double base, double low) {
  const CurrentToolGeometry& g = g_current_tool_geometry;
  if (taper_neck_kind(g_current_tool.length.kind)) {
    double length = (g.upper_radius - low) * g.taper_slope;
    if (test_body_surface(work, {1, base, length, low, g.upper_radius, std::max(low, g.upper_radius)}) == 1) return 1;
    base += length;
  }
  return test_body_surface(work, {2, base, kSearchShankLength, g.upper_radius, g.upper_radius, g.upper_radius});
}

void search_under_neck_length(const WorkModel& work) {
  const CurrentToolGeometry& g = g_current_tool_geometry;
  const ToolLengthRecord& len = g_current_tool.length;
  const bool taper = taper_neck_kind(len.kind);
  double& Lu = g_tool_output_measures.under_neck_length;
  for (;;) {
    double top = taper ? g.first_taper_end_radius : g.upper_radius;
    int hit = test_body_surface(work, {0, Lu, len.b, g.upper_radius_copy, top, std::max(g.upper_radius_copy, top)});
    if (hit == 0) hit = test_upper_surfaces(work, Lu + len.b, g.first_taper_end_radius);
    if (hit == 0 || Lu >= kLengthSearchLimit) return;
    Lu += kSearchStep;
  }
}

// The growth of the LENGTH3 taper per unit of length: the tangent of its
// first angle, as the tool's own taper top has it.
double taper_growth() {
  double cotangent = g_current_tool_geometry.first_taper_cotangent;
  if (!(cotangent > 0.0) || cotangent == DBL_MAX) return 0.0;
  return 1.0 / cotangent;
}

void search_taper_length(const WorkModel& work) {
  const CurrentToolGeometry& g = g_current_tool_geometry;
  const ToolLengthRecord& len = g_current_tool.length;
  const bool taper = taper_neck_kind(len.kind);
  double& Lt = g_tool_output_measures.taper_length;
  while (Lt >= 0.0) {
    double top = taper ? g.cutting_top_radius + Lt * taper_growth() : g.upper_radius;
    if (taper && top > g.upper_radius) {
      Lt = kImpossibleLength;
      return;
    }
    int hit = 0;
    if (Lt != 0.0) {
      hit = test_body_surface(work, {0, len.a, Lt, g.upper_radius_copy, top, std::max(g.upper_radius_copy, top)});
    }
    if (hit == 0) hit = test_upper_surfaces(work, len.a + Lt, top);
    if (Lt >= kTaperSearchLimit) {
      Lt = kImpossibleLength;
      return;
    }
    if (hit == 0) return;
    Lt += kSearchStep;
  }
}

// Step 8: the body above the cutting part.
void sweep_body(const WorkModel& work) {
  const int32_t kind = g_current_tool.length.kind;
  const int32_t mode = g_check_modes.arbor;
  if (!((mode > kCheckOff && kind > kLengthPlain) || kind > 10)) return;
  if (mode == kArborCheckOutput && kind < 10) {
    search_under_neck_length(work);
    search_taper_length(work);
  } else {
    cut_body(work);
  }
}

// The largest radius of holder step `i` for its index ranges.
double holder_step_radius(const ArborRecord& arbor, int i) {
  double d = arbor.diameter[i] / 2.0;
  if (arbor.kind == kArborFlagged && arbor.flag[i] != 0) return std::max(arbor.diameter[i], arbor.diameter[i + 1]) / 2.0;
  if (arbor.kind == kArborCones) {
    double base = i == 0 ? g_current_tool_geometry.upper_radius : arbor.diameter[i - 1] / 2.0;
    return std::max(d, base);
  }
  return d;
}

int holder_step_count(const ArborRecord& arbor) { return std::clamp(arbor.count, 0, kMaxArborSteps); }

// Sweeps the holder stacked from `h0`. In the output form returns 1 at the
// first step that hits; in the cutting form books every step's volume.
int sweep_holder_from(const WorkModel& work, double h0, bool output) {
  const ArborRecord& arbor = g_current_tool.arbor;
  double h = h0;
  for (int i = 0; i < holder_step_count(arbor); i++) {
    BodySurface s{i, h, arbor.height[i], 0.0, 0.0, holder_step_radius(arbor, i)};
    h += arbor.height[i];
    if (!begin_body_surface(work, s)) continue;
    if (output) {
      if (sweep_arbor_steps_of_families(g_contexts_xyz, 3) == 1) return 1;
      continue;
    }
    sweep_arbor_steps_of_families(g_contexts_xyz, 3);
    double m = largest_removed_volume();
    if (g_check_modes.arbor > kArborCheckCut && m > 0.0) g_alarm_flags.arbor.store(1);
    add_to_step_volume(m);
  }
  return 0;
}

// Step 9: the holder.
void sweep_holder(const WorkModel& work) {
  const ArborRecord& arbor = g_current_tool.arbor;
  if (g_check_modes.arbor <= kCheckOff || !arbor.defined || holder_step_count(arbor) == 0) return;
  if (g_check_modes.arbor != kArborCheckOutput) {
    set_holder_colour_group();
    sweep_holder_from(work, g_current_tool.length.length, false);
    return;
  }
  ToolOutputMeasures& m = g_tool_output_measures;
  m.protrusion_length = std::max(m.protrusion_length, m.under_neck_length);
  for (;;) {
    int hit = sweep_holder_from(work, m.protrusion_length, true);
    if (m.protrusion_length >= kLengthSearchLimit || hit == 0) return;
    m.protrusion_length += kSearchStep;
  }
}

}  // namespace

void sweep_body_and_holder(WorkModel* work) {
  sweep_body(*work);
  sweep_holder(*work);
}
