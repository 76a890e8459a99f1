// Measuring in the 3D view: the list of measured points, the distance from
// the previous point and the radii of the circle through the last three,
// seen along X, Y, Z and in space. This file owns `g_measure_results`
// (user-interface thread only).
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kMaxMeasurePoints = 10000;
// The radius of a circle through collinear points.
inline constexpr double kDegenerateRadius = 100000.0;

// Results, in this order: dx, dy, dz from the previous point to the newest,
// their distance, and the radii along X, along Y, along Z and in space.
enum MeasureResult : int32_t {
  kMeasureDx = 0, kMeasureDy, kMeasureDz, kMeasureDistance,
  kMeasureRadiusX, kMeasureRadiusY, kMeasureRadiusZ, kMeasureRadiusSpace, kMeasureResultCount
};

struct MeasureResults {
  int32_t count = 0;
  double points[kMaxMeasurePoints][3] = {};  // millimetres
  uint8_t flags[kMaxMeasurePoints] = {};     // 1 when stored; the last cleared at the button release
  double results[kMeasureResultCount] = {};
};

extern MeasureResults g_measure_results;

// Radius of the circle through p1, p2 and q with coordinate `axis` (0 X,
// 1 Y, 2 Z) of all three taken as 0, or in space with -1. Returns
// kDegenerateRadius when the points are collinear (every 2 × 2 determinant
// of the bisector directions at most 0.001 in magnitude).
double distance_to_construction(int32_t axis, const double* p1, const double* p2, const double* q);

// Stores the picked point as the next measured point, when a work or a vice
// exists: in mouse mode 1 the four radii from the last two stored points and
// the picked point (0 with fewer), and the step from the previous point with
// its length (0 without one). With 10000 points stored nothing is stored and
// only the radii change. Then the panel's picked-point cells are redrawn
// through the panel drawing context of `panel_window`. Returns 1 when the
// point was stored, else 0.
int add_measure_point(void* panel_window);

// Forgets every measured point (count 0) and clears the results.
void clear_measure_points();

// The measure message cell's text ("計測OK", "そこは計測不能です"), kept for
// the information panel; set_measure_message replaces it.
extern std::string g_measure_message;
void set_measure_message(const char* text);
