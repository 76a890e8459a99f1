// The current NURBS curve of the interpreter (control points, weights,
// knots, order) and its evaluation: the B-spline basis, the rational point,
// span and curve lengths and the split of a knot span into steps. This file
// owns `g_nurbs_buffers`; the point list reader fills it, the consumers read
// it between two moves. Only the interpreter's driver touches it.
#pragma once

#include <cstdint>
#include <memory>

// Capacities of the curve.
inline constexpr int32_t kNurbsMaxPoints = 1000;
inline constexpr int32_t kNurbsMaxKnots = 1010;
inline constexpr int32_t kNurbsMaxOrder = 16;
inline constexpr int32_t kNurbsDefaultOrder = 4;
// Chords per knot span when a span is measured.
inline constexpr int32_t kNurbsSpanChords = 10;

// Failure codes of the operations below.
inline constexpr int kNurbsNoMemory = -1;        // the buffers cannot be allocated
inline constexpr int kNurbsBadArgument = -2;     // order, span or buffers not usable
inline constexpr int kNurbsZeroWeight = -3;      // the weighted basis sums to 0 (or is not finite)
inline constexpr int kNurbsBadPitch = -4;        // move pitch not positive, or too many steps

// The curve. Control points are stored by internal axis (0 to 2 the
// machine's X, Y, Z), so that the coordinate transforms can take them as
// they are.
struct NurbsBuffers {
  std::unique_ptr<double[][3]> control_points;  // kNurbsMaxPoints rows
  std::unique_ptr<double[]> weights;            // kNurbsMaxPoints
  std::unique_ptr<double[]> knots;              // kNurbsMaxKnots
  int32_t point_count = 0;
  int32_t knot_count = 0;
  int32_t order = kNurbsDefaultOrder;  // degree + 1
  int32_t allocated = 0;
};

extern NurbsBuffers g_nurbs_buffers;

// Allocates the arrays of `g_nurbs_buffers` (zeroed) unless they are
// allocated already. Returns 1 when allocated now, 0 when they already
// were, kNurbsNoMemory when the memory cannot be had (the buffers are then
// left unallocated).
int allocate_nurbs_buffers();

// Releases the arrays and clears the counts and the allocated flag (order
// back to its default). Never fails; does nothing when not allocated.
void free_nurbs_buffers();

// Empties the current curve (no points, no knots, the default order) and
// keeps its arrays. Every interpreter reset calls it, so that no curve of an
// earlier run can be replayed. Never fails.
void clear_nurbs_curve();

// Writes into `out` (`order` values) the basis functions of order `order`
// that are non-zero on knot span [knots[span], knots[span + 1]), at `u`:
// out[i] belongs to control point span - order + 1 + i. `knots` must hold
// point_count + order values. A term whose knot difference is 0 counts 0.
// Returns 1, or kNurbsBadArgument when `order` is outside 1 to 16 or `span`
// outside order - 1 to point_count - 1 (`out` unchanged).
int compute_bspline_basis(int32_t order, int32_t point_count, const double* knots, int32_t span, double u,
                          double* out);

// The rational point of the current curve's control points and weights on
// knot span `span` at `u`, with the basis above: out[axis] for the internal
// axes 0 to 2 (other entries of `out` are left). Returns 1;
// kNurbsBadArgument as compute_bspline_basis, or when the buffers are not
// allocated, `point_count` exceeds the current curve's, or `knots` is the
// curve's own array and the span needs a knot beyond those read; kNurbsZeroWeight
// when the weighted basis sums to 0. `out` is unchanged on failure.
int evaluate_nurbs_point(int32_t order, int32_t point_count, const double* knots, int32_t span, double u,
                         double* out);

// The length of knot span `span` of the current curve: the sum of the 10
// chords between the points at u_k = t_span + k (t_span+1 - t_span) / 10
// (u_0 and u_10 exactly the knots). 0 for a span outside the curve, of no
// positive width, or whose points cannot be evaluated.
double measure_nurbs_span(int32_t span);

// The length of the current curve: the sum of its span lengths over the
// spans order - 1 to knot count - order - 1 of positive width. 0 for an
// empty curve.
double measure_nurbs_length();

// The knot spans a consumer walks: first_nurbs_span() to last_nurbs_span()
// (order - 1 to knot count - order - 1; last below first when the curve has
// none, or an order outside 1 to 16). A span of no positive width is passed over (nurbs_span_is_open 0).
int32_t first_nurbs_span();
int32_t last_nurbs_span();
int nurbs_span_is_open(int32_t span);

// The steps of knot span `span` at `move_pitch`: max(1, ceil(span length /
// move pitch)). Returns the count (at least 1), 0 for a span that is not
// open or outside the curve, kNurbsBadPitch when the pitch is not positive
// or the count does not fit in 32 bits.
int32_t nurbs_span_step_count(int32_t span, double move_pitch);

// The point of step `step` (1 to `steps`) of knot span `span`: the curve at
// t_span + step (t_span+1 - t_span) / steps, exactly t_span+1 at the last
// step; written as evaluate_nurbs_point writes it. Returns 1; kNurbsBadArgument
// when the span is not open or the step is outside 1 to `steps`; or the
// failure of evaluate_nurbs_point (`out` unchanged).
int nurbs_span_step_point(int32_t span, int32_t step, int32_t steps, double* out);

// Applies the active coordinate rotations and the mirror image to the
// current curve's control points (the consumers call it after finishing a
// NURBS move). Does nothing when the buffers are not allocated.
void transform_current_nurbs_control_points();
