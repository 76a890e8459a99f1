// The measures taken from the pieces one cut removed from a dexel: the height
// measure and check of "HEIGHT CHECK", the tip-width measure and centre check
// of "CHIP-W CHECK" for the vertical tool, and the per-tool maxima of the run.
// This file owns `g_tool_output_measures`; the cutting kernel and its
// searches raise the maxima, the tool-length report prints and resets them.
#pragma once

#include <cstdint>

// Per-tool maxima of a run, in mm. The worker writes them during a run; the
// user-interface thread reads them only after the worker has ended.
struct ToolOutputMeasures {
  double protrusion_length = 0.0;  // holder search: tip to holder end that stays clear
  double height = 0.0;             // largest distance of a removed boundary above the tip plane
  double tip_width = 0.0;          // vertical tool: largest inward reach from the outer radius
  double centre_height = 0.0;      // radius mill: lowest core height that stays clear
  double under_neck_length = 0.0;  // body search; 0 not settled
  double taper_length = 0.0;       // body search; -1 no length keeps the body clear
  int32_t measures_valid = 0;      // 1 once a step of the current tool ran
};

extern ToolOutputMeasures g_tool_output_measures;

// The maxima that the height and chip-width measures raise: those of
// `g_tool_output_measures`, or a cutting thread's own until its sweep is
// merged.
struct CutMeasureMaxima {
  double height = 0.0;
  double tip_width = 0.0;
};

// What the measures need of the current placement and tool: the tool axis a
// from the tip towards the spindle, with its components along the three
// dexel axes (`axis_plane`, the height gained per unit along each axis), its
// length, the height of the current dexel's origin above the tip plane
// (`dexel_height`, scaled like the axis), the effective cutting length, the
// tip point, the largest radius of the cutting part and the squared radius of
// the vertical tool's non-cutting centre, (D/2 - W)^2, and the maxima to
// raise (null: those of `g_tool_output_measures`).
struct CutMeasureInputs {
  double axis[3];
  double axis_plane[3];
  double axis_length;
  double dexel_height;
  double cut_length;
  double tip[3];
  double outer_cutting_radius;
  double centre_radius_square;
  CutMeasureMaxima* maxima;
};

// Sets every field of `g_tool_output_measures` to 0 (run start, after each
// tool-length line). Never fails.
void reset_tool_output_measures();

// The height measure over the `n` removed values `pieces` (n >= 2, pairs) of
// a dexel along `dexel_axis` (0 X, 1 Y, 2 Z), by the "HEIGHT CHECK" mode:
// OUTPUT raises the height maximum to |h(s)| / axis_length; the stop and pause values
// set the OVER LENGTH flag when some |h(s)| exceeds the cutting length; off
// does nothing. h(s) = axis_plane[dexel_axis] * s + dexel_height.
// Returns 1 when it measured or checked, 0 when the mode is off or the input
// is unusable (n < 2, an axis out of range, an axis length not above 0 for
// OUTPUT); nothing changes then.
int measure_axial_depth(const CutMeasureInputs& inputs, int dexel_axis, const double* pieces, int32_t n);

// The chip-width measure of the vertical tool over the removed values of the
// dexel at grid coordinates (u, v) on `grid_axis_1`, `grid_axis_2`, running
// along `dexel_axis` (the three axes a permutation of 0, 1, 2), by the
// "CHIP-W CHECK" mode: q is the squared distance of (u, v, s) from the tool
// axis line through the tip; OUTPUT raises the tip-width maximum to
// outer_cutting_radius - sqrt(q); the stop and pause values set the BOTTOM
// flag when q < centre_radius_square. Returns 1 when it measured or checked,
// 0 when the mode is off or the input is unusable (n < 2, the axes not a
// permutation, a zero axis); nothing changes then.
int measure_radial_clearance(const CutMeasureInputs& inputs, int grid_axis_1, int grid_axis_2, int dexel_axis,
                             double u, double v, const double* pieces, int32_t n);
