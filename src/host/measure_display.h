// What the information panel shows of the view's measuring: the count of
// measured points, the last point with its coordinate locks and the eight
// results. The view owns the measuring records and installs the reader that
// copies them; until then there are no measured points. This file owns the
// installed reader.
#pragma once

#include <cstdint>

// A copy of the measuring state, machine frame, millimetres.
struct MeasureDisplay {
  int32_t point_count = 0;
  double last_point[3] = {};
  int32_t locks[3] = {};  // X, Y, Z coordinate locks of the picked point
  // dx, dy, dz from the previous point to the newest, their distance, and
  // the circle radii through the last three points along X, Y, Z and in
  // space (100000 for a degenerate circle).
  double results[8] = {};
};

// Makes `read` the reader of the measuring state; nullptr restores the
// default (no points).
void install_measure_display_reader(void (*read)(MeasureDisplay* out));

// Fills *out with the current measuring state; the default gives a record
// with no points. Never fails.
void read_measure_display(MeasureDisplay* out);
