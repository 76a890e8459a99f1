// The camera record of the 3D view: zoom, display scale divisor, rotation
// centre, the two view angles with their cosines and sines, the projection
// and the view size. This file owns `g_view_state`; the view's navigation and
// the shell's new-work steps change it, the scene composition reads it.
#pragma once

#include <cstdint>

struct ViewState {
  double zoom = 1.0;
  double fit_zoom = 1.0;
  double scale_divisor = 500.0;     // every millimetre value is divided by it
  double camera_distance = -4.0;    // fixed
  double rotation_centre[3] = {0, 0, 0};  // display units
  double azimuth = 315.0;           // degrees, about machine Z
  double elevation = 45.0;          // degrees, about the screen's horizontal
  double azimuth_cos = 0, azimuth_sin = 0, elevation_cos = 0, elevation_sin = 0;
  int32_t perspective = 1;          // "PERSPECTIVE"
  double field_of_view = 30.0;      // vertical, degrees, fixed
  double half_fov_tan = 0;          // tan(fov / 2), set by set_view_projection
  int32_t width = 1, height = 1;    // view size in pixels
  int32_t fixed_table = 0;          // the [ key: the table stays, the head moves
  int32_t fixed_rotary_table = 0;   // the ] key: the rotary tables show unturned
};

extern ViewState g_view_state;

// Recomputes the cosines and sines of the two view angles, exact (0, 1, -1)
// at every multiple of 90 degrees. Never fails. (The settings reader reaches
// it as update_view_angle_sines of host/settings_reader_services.h.)
void compute_view_angle_sines();

// Restores `g_view_state` to its start values (angles from the view
// settings) with the sines updated. Never fails.
void reset_view_state();
