// The height and chip-width measures of a cut and the per-tool maxima of the
// run. This file owns `g_tool_output_measures`.
#include "simulation/cut_measures.h"

#include <cmath>

#include "host/check_modes.h"
#include "simulation/alarm_flags.h"

ToolOutputMeasures g_tool_output_measures;

void reset_tool_output_measures() { g_tool_output_measures = ToolOutputMeasures{}; }

static bool valid_axis(int axis) { return axis >= 0 && axis < 3; }

int measure_axial_depth(const CutMeasureInputs& inputs, int dexel_axis, const double* pieces, int32_t n) {
  int32_t mode = g_check_modes.height;
  if (mode == kCheckOff || n < 2 || !pieces || !valid_axis(dexel_axis)) return 0;
  double slope = inputs.axis_plane[dexel_axis];
  if (mode == kHeightCheckOutput) {
    if (!(inputs.axis_length > 0.0)) return 0;
    // A cutting thread passes its own maxima so that threads do not write the shared ones during a
    // sweep. The search starts from the present maximum, so a smaller height leaves it unchanged.
    double& maximum = inputs.maxima ? inputs.maxima->height : g_tool_output_measures.height;
    double height = maximum;
    for (int32_t i = 0; i < n; i++) {
      // The slope and the dexel height both carry the axis length as a factor, and the division
      // removes it. With slope 2, piece 10, dexel height 4 and axis length 2, the height is 24 / 2
      // = 12.
      double h = std::fabs(slope * pieces[i] + inputs.dexel_height) / inputs.axis_length;
      if (h > height) height = h;
    }
    maximum = height;
    return 1;
  }
  if (mode != kHeightCheckStop && mode != kHeightCheckPause) return 0;
  for (int32_t i = 0; i < n; i++)
    if (std::fabs(slope * pieces[i] + inputs.dexel_height) > inputs.cut_length) {
      g_alarm_flags.over_length.store(1);
      break;
    }
  return 1;
}

// Squared distance of `point` from the line through `tip` along `axis`.
static double squared_distance_from_axis(const double* tip, const double* axis, const double* point) {
  double d[3] = {tip[0] - point[0], tip[1] - point[1], tip[2] - point[2]};
  double aa = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
  // t moves d along the axis until it is perpendicular to it. The axis must not be zero, which the
  // caller checks. Tip (0, 0, 0), axis (0, 0, 2) and point (3, 4, 10) give t = 5, e = (-3, -4, 0)
  // and the result 25.
  double t = -(axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2]) / aa;
  double e[3] = {d[0] + t * axis[0], d[1] + t * axis[1], d[2] + t * axis[2]};
  return e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
}

int measure_radial_clearance(const CutMeasureInputs& inputs, int grid_axis_1, int grid_axis_2, int dexel_axis,
                             double u, double v, const double* pieces, int32_t n) {
  int32_t mode = g_check_modes.chip_width;
  if (mode == kCheckOff || n < 2 || !pieces) return 0;
  if (!valid_axis(grid_axis_1) || !valid_axis(grid_axis_2) || !valid_axis(dexel_axis)) return 0;
  // With three different axes each coordinate of `point` below is written exactly once; a repeated
  // axis would leave one unset.
  if (grid_axis_1 == grid_axis_2 || grid_axis_1 == dexel_axis || grid_axis_2 == dexel_axis) return 0;
  const double* a = inputs.axis;
  if (!(a[0] * a[0] + a[1] * a[1] + a[2] * a[2] > 0.0)) return 0;
  if (mode != kChipWidthCheckOutput && mode != kChipWidthCheckStop && mode != kChipWidthCheckPause) return 0;
  double& maximum = inputs.maxima ? inputs.maxima->tip_width : g_tool_output_measures.tip_width;
  double width = maximum;
  for (int32_t i = 0; i < n; i++) {
    double point[3];
    point[grid_axis_1] = u;
    point[grid_axis_2] = v;
    point[dexel_axis] = pieces[i];
    double q = squared_distance_from_axis(inputs.tip, a, point);
    if (mode == kChipWidthCheckOutput) {
      // A boundary 6 from the axis of a tool with outer radius 10 reaches 4 inwards. Boundaries
      // beyond the radius give a negative reach, which cannot raise a maximum that starts at 0.
      double reach = inputs.outer_cutting_radius - std::sqrt(q);
      if (reach > width) width = reach;
    } else if (q < inputs.centre_radius_square) {
      // Comparing squares avoids the root, and one boundary inside the centre is enough to stop
      // looking. With D/2 = 10 and W = 4 the limit is 36: q = 25 raises the flag, q = 36 does not.
      g_alarm_flags.bottom.store(1);
      return 1;
    }
  }
  if (mode == kChipWidthCheckOutput) maximum = width;
  return 1;
}
