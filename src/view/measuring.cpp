// Measured points, distances and circle radii (see measuring.h).
#include "view/measuring.h"

#include <cmath>

#include "host/panel_services.h"
#include "host/settings_values.h"
#include "view/view_input_state.h"
#include "view/view_picking.h"
#include "work_model/work_model.h"

// Keeps the picked measuring points and derives from them the differences and distance to the
// previous point and the radius of the circle through the last three, in space and projected along
// each axis. A new pick is evaluated against the stored points before it joins them, then the
// panel cells are redrawn. Results, points and count live in one shared record.
MeasureResults g_measure_results;
std::string g_measure_message;

namespace {

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

double distance_to_construction(int32_t axis, const double* p1, const double* p2, const double* q) {
  double a1[3] = {p1[0], p1[1], p1[2]}, a2[3] = {p2[0], p2[1], p2[2]}, b[3] = {q[0], q[1], q[2]};
  // Zeroing one coordinate in all three points projects the circle along that axis; -1 leaves them
  // in space.
  if (axis >= 0 && axis < 3) a1[axis] = a2[axis] = b[axis] = 0.0;
  double a[3], c[3], n[3], u[3], w[3];
  for (int i = 0; i < 3; i++) a[i] = a2[i] - a1[i], c[i] = b[i] - a2[i];
  cross(a, c, n);
  cross(a, n, u);  // direction of the bisector of p1 p2 in the plane
  cross(c, n, w);  // direction of the bisector of p2 q
  double m1[3], m2[3];
  for (int i = 0; i < 3; i++) m1[i] = (a1[i] + a2[i]) / 2, m2[i] = (a2[i] + b[i]) / 2;
  // m1 + s u = m2 + t w: solve s u - t w = m2 - m1 in two coordinates.
  const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  // The bisectors meet at the circle's centre. For (0,0,0), (2,0,0), (2,2,0) the first pair gives
  // det = -64 and s = -0.125, so the centre is (1,1,0) and the radius 1.414. Other pairs serve
  // planes seen edge-on; points in a line or coinciding fail all three.
  for (const auto& pair : pairs) {
    int i = pair[0], j = pair[1];
    double det = -u[i] * w[j] + w[i] * u[j];
    if (std::fabs(det) <= 0.001) continue;
    double ri = m2[i] - m1[i], rj = m2[j] - m1[j];
    double s = (-ri * w[j] + w[i] * rj) / det;
    double centre[3];
    for (int k = 0; k < 3; k++) centre[k] = m1[k] + s * u[k];
    double dx = b[0] - centre[0], dy = b[1] - centre[1], dz = b[2] - centre[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return kDegenerateRadius;
}

int add_measure_point(void* panel_window) {
  bool work = g_work_exists_flag && g_work_models[0].nx > 0;
  if (!work && !vice_model_exists()) return 0;
  MeasureResults& m = g_measure_results;
  const double* q = g_picked_point.point;
  bool measuring = g_view_input_state.mouse_mode == kMouseMeasure;
  if (measuring) {
    // The radii need two stored points besides the new one, so they are computed before `count`
    // changes. They are updated even when the store is full.
    bool enough = m.count >= 2;
    const double* p1 = enough ? m.points[m.count - 2] : q;
    const double* p2 = enough ? m.points[m.count - 1] : q;
    m.results[kMeasureRadiusSpace] = enough ? distance_to_construction(-1, p1, p2, q) : 0.0;
    m.results[kMeasureRadiusX] = enough ? distance_to_construction(0, p1, p2, q) : 0.0;
    m.results[kMeasureRadiusY] = enough ? distance_to_construction(1, p1, p2, q) : 0.0;
    m.results[kMeasureRadiusZ] = enough ? distance_to_construction(2, p1, p2, q) : 0.0;
  }
  int stored = 0;
  if (m.count < kMaxMeasurePoints) {
    m.flags[m.count] = 1;
    for (int i = 0; i < 3; i++) m.points[m.count][i] = q[i];
    if (measuring && m.count >= 1) {
      // Still the last stored point, as `count` is raised only afterwards.
      const double* previous = m.points[m.count - 1];
      for (int i = 0; i < 3; i++) m.results[kMeasureDx + i] = q[i] - previous[i];
      const double* d = &m.results[kMeasureDx];
      m.results[kMeasureDistance] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    } else {
      for (int i = 0; i < 4; i++) m.results[kMeasureDx + i] = 0.0;
    }
    m.count++;
    stored = 1;
  }
  begin_panel_drawing(panel_window);
  draw_picked_point_cells();
  end_panel_drawing(panel_window);
  return stored;
}

void clear_measure_points() {
  // Resetting the count is enough to drop the points, since they are read only through it here.
  g_measure_results.count = 0;
  for (double& r : g_measure_results.results) r = 0.0;
}

void set_measure_message(const char* text) { g_measure_message = text ? text : ""; }
