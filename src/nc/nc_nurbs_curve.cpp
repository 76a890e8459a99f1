// The current NURBS curve and its evaluation. This file owns
// `g_nurbs_buffers`.
#include "nc/nc_nurbs_curve.h"

#include <cmath>
#include <new>

#include "nc/nc_transforms.h"

// Evaluates one rational B-spline curve kept in shared buffers and cuts it into steps. The basis
// functions of a span weight its control points into a point, points joined by chords give a
// span's length, and the length divided by the pitch gives the step count. Buffers must be
// allocated and filled first; until then the queries report an error, a zero or an empty span
// range.
NurbsBuffers g_nurbs_buffers;

namespace {

// Keeps the control points span - order + 1 to span inside the array: order 4 with 6 points allows
// spans 3 to 5.
bool span_usable(int32_t order, int32_t point_count, int32_t span) {
  if (order < 1 || order > kNurbsMaxOrder) return false;
  return span >= order - 1 && span <= point_count - 1;
}

// The current curve's knots are complete enough for span `span`.
bool span_in_curve(int32_t span) {
  const NurbsBuffers& b = g_nurbs_buffers;
  if (!b.allocated) return false;
  // Counts beyond the allocated capacity would let the evaluation read past the arrays.
  if (b.knot_count > kNurbsMaxKnots || b.point_count > kNurbsMaxPoints) return false;
  return span >= first_nurbs_span() && span <= last_nurbs_span();
}

double distance_between(const double* a, const double* b) {
  double dx = b[0] - a[0];
  double dy = b[1] - a[1];
  double dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The current curve at `u` on `span`.
int evaluate_current(int32_t span, double u, double* out) {
  const NurbsBuffers& b = g_nurbs_buffers;
  return evaluate_nurbs_point(b.order, b.point_count, b.knots.get(), span, u, out);
}

}  // namespace

int allocate_nurbs_buffers() {
  NurbsBuffers& b = g_nurbs_buffers;
  // A second call leaves the loaded curve as it is.
  if (b.allocated) return 0;
  try {
    b.control_points = std::make_unique<double[][3]>(kNurbsMaxPoints);
    b.weights = std::make_unique<double[]>(kNurbsMaxPoints);
    b.knots = std::make_unique<double[]>(kNurbsMaxKnots);
  } catch (const std::bad_alloc&) {
    // An earlier array may already be held when a later one fails, so all are released together.
    free_nurbs_buffers();
    return kNurbsNoMemory;
  }
  b.point_count = 0;
  b.knot_count = 0;
  b.order = kNurbsDefaultOrder;
  b.allocated = 1;
  return 1;
}

void clear_nurbs_curve() {
  NurbsBuffers& b = g_nurbs_buffers;
  b.point_count = 0;
  b.knot_count = 0;
  b.order = kNurbsDefaultOrder;
}

void free_nurbs_buffers() {
  NurbsBuffers& b = g_nurbs_buffers;
  b.control_points.reset();
  b.weights.reset();
  b.knots.reset();
  b.point_count = 0;
  b.knot_count = 0;
  b.order = kNurbsDefaultOrder;
  b.allocated = 0;
}

// Raises the degree from 0 to order - 1 in one small array. It reads knots up to span + order,
// which the caller must supply, and writes order values to out. Order 2, knots 0 0 1 1, span 1 and
// u 0.25 give 0.75 and 0.25.
int compute_bspline_basis(int32_t order, int32_t point_count, const double* knots, int32_t span, double u,
                          double* out) {
  if (!knots || !out || !span_usable(order, point_count, span)) return kNurbsBadArgument;
  // basis[i] is N_j,p of control point j = span - order + 1 + i; degree 0
  // is 1 on the span only. Ascending j may be updated in place: N_j,p needs
  // N_j,p-1 and N_j+1,p-1, and j + 1 is not updated yet.
  double basis[kNurbsMaxOrder] = {};
  basis[order - 1] = 1.0;
  int32_t first = span - order + 1;
  for (int32_t p = 1; p < order; p++) {
    for (int32_t i = 0; i < order; i++) {
      int32_t j = first + i;
      double left = 0.0;
      double left_width = knots[j + p] - knots[j];
      // Repeated knots make the width 0; the term then counts as 0 instead of dividing by zero.
      if (left_width != 0.0) left = (u - knots[j]) / left_width * basis[i];
      double right = 0.0;
      // The function past the last slot is zero on this span.
      double next = i + 1 < order ? basis[i + 1] : 0.0;
      double right_width = knots[j + p + 1] - knots[j + 1];
      if (right_width != 0.0) right = (knots[j + p + 1] - u) / right_width * next;
      basis[i] = left + right;
    }
  }
  for (int32_t i = 0; i < order; i++) out[i] = basis[i];
  return 1;
}

int evaluate_nurbs_point(int32_t order, int32_t point_count, const double* knots, int32_t span, double u,
                         double* out) {
  const NurbsBuffers& b = g_nurbs_buffers;
  if (!b.allocated || point_count > b.point_count || !out) return kNurbsBadArgument;
  // On the curve's own knots only the knots read may be used.
  if (knots == b.knots.get() && span + order > b.knot_count - 1) return kNurbsBadArgument;
  double basis[kNurbsMaxOrder];
  int result = compute_bspline_basis(order, point_count, knots, span, u, basis);
  if (result != 1) return result;
  double sum[3] = {};
  double weight_sum = 0.0;
  int32_t first = span - order + 1;
  for (int32_t i = 0; i < order; i++) {
    double factor = basis[i] * b.weights[first + i];
    weight_sum += factor;
    for (int axis = 0; axis < 3; axis++) sum[axis] += factor * b.control_points[first + i][axis];
  }
  // Weights that cancel out or overflow leave no point to divide for, and out stays unwritten.
  if (weight_sum == 0.0 || !std::isfinite(weight_sum)) return kNurbsZeroWeight;
  for (int axis = 0; axis < 3; axis++) out[axis] = sum[axis] / weight_sum;
  return 1;
}

// Sums straight chords at equal parameter steps, so the result approximates the arc length from
// below. A closed span or a failed evaluation gives 0.
double measure_nurbs_span(int32_t span) {
  if (!nurbs_span_is_open(span)) return 0.0;
  const double* knots = g_nurbs_buffers.knots.get();
  double low = knots[span];
  double high = knots[span + 1];
  double previous[3];
  if (evaluate_current(span, low, previous) != 1) return 0.0;
  double length = 0.0;
  for (int32_t k = 1; k <= kNurbsSpanChords; k++) {
    // The last chord takes the upper knot itself, so rounding cannot miss the span's end.
    double u = k == kNurbsSpanChords ? high : low + k * (high - low) / kNurbsSpanChords;
    double point[3];
    if (evaluate_current(span, u, point) != 1) return 0.0;
    length += distance_between(previous, point);
    for (int axis = 0; axis < 3; axis++) previous[axis] = point[axis];
  }
  return length;
}

double measure_nurbs_length() {
  double length = 0.0;
  for (int32_t span = first_nurbs_span(); span <= last_nurbs_span(); span++) length += measure_nurbs_span(span);
  return length;
}

// The curve's order when a span can have it (1 to 16), else 0: a curve of
// another order has no spans.
static int32_t usable_order() {
  int32_t order = g_nurbs_buffers.order;
  return order >= 1 && order <= kNurbsMaxOrder ? order : 0;
}

int32_t first_nurbs_span() {
  int32_t order = usable_order();
  return order > 0 ? order - 1 : 0;
}

// Leaves knot span + order as the last one in the array: 10 knots of order 4 end at span 5.
// Without buffers or a usable order the result lies below the first span, so loops over the spans
// do not run.
int32_t last_nurbs_span() {
  const NurbsBuffers& b = g_nurbs_buffers;
  int32_t order = usable_order();
  if (!b.allocated || order == 0) return first_nurbs_span() - 1;
  return b.knot_count - order - 1;
}

// A span between two equal knots has no extent and counts as closed.
int nurbs_span_is_open(int32_t span) {
  if (!span_in_curve(span)) return 0;
  const double* knots = g_nurbs_buffers.knots.get();
  return knots[span + 1] > knots[span] ? 1 : 0;
}

int32_t nurbs_span_step_count(int32_t span, double move_pitch) {
  // Written as a negated test so that NaN is refused too.
  if (!(move_pitch > 0.0) || !std::isfinite(move_pitch)) return kNurbsBadPitch;
  if (!nurbs_span_is_open(span)) return 0;
  double steps = std::ceil(measure_nurbs_span(span) / move_pitch);
  // Guards the cast: a larger count would not fit in 32 bits.
  if (!(steps <= 2147483647.0)) return kNurbsBadPitch;
  // Length 10.2 at pitch 2.5 gives 5 steps; an open span of zero length still gets one.
  return steps < 1.0 ? 1 : static_cast<int32_t>(steps);
}

// Steps run from 1 to steps and the span's start is not among them. They are even in the
// parameter, not in distance: knots 2 to 4 in 4 steps give u 2.5 at step 1 and exactly 4 at step
// 4.
int nurbs_span_step_point(int32_t span, int32_t step, int32_t steps, double* out) {
  if (!nurbs_span_is_open(span) || steps < 1 || step < 1 || step > steps) return kNurbsBadArgument;
  const double* knots = g_nurbs_buffers.knots.get();
  double low = knots[span];
  double high = knots[span + 1];
  double u = step == steps ? high : low + step * (high - low) / steps;
  return evaluate_current(span, u, out);
}

void transform_current_nurbs_control_points() {
  NurbsBuffers& b = g_nurbs_buffers;
  if (!b.allocated) return;
  // Only the control points in use are passed on, not the whole buffer.
  transform_nurbs_control_points(b.control_points.get(), b.point_count);
}
