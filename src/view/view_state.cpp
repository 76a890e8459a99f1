// The camera record and the exact quarter-turn sines of its angles.
#include "view/view_state.h"

#include "host/display_settings.h"
#include "machine/positions.h"

// Holds the one camera record and its cached sines, which need recomputing after each change of an
// angle.
ViewState g_view_state;

void compute_view_angle_sines() {
  rotary_angle_sin_cos(g_view_state.azimuth, 1, &g_view_state.azimuth_sin, &g_view_state.azimuth_cos);
  rotary_angle_sin_cos(g_view_state.elevation, 1, &g_view_state.elevation_sin, &g_view_state.elevation_cos);
}

void reset_view_state() {
  // Also resets the view size to 1 × 1 and zeroes the sines, hence the final recompute.
  g_view_state = ViewState{};
  g_view_state.azimuth = g_view_setting_values.angle_a;
  g_view_state.elevation = g_view_setting_values.angle_b;
  g_view_state.perspective = g_view_setting_values.perspective;
  compute_view_angle_sines();
}
