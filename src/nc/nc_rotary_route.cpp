// The rotary shortest-route flags and the input increment. Stateless.
#include "nc/nc_rotary_route.h"

#include "nc/config/controller_settings.h"
#include "work_model/geometry.h"

// Switches shortest-route flags in the shared controller settings and turns lengths into input
// increments. A given range of 0 to 270 spans less than 360 and keeps its flag; -180 to 180 spans
// exactly 360 and takes the new value.
void set_rotary_shortest_path(int32_t value) {
  ControllerSettings& settings = g_controller_settings;
  for (int rotary = 0; rotary < 2; rotary++) {
    double span = settings.rotary_ranges[rotary][1] - settings.rotary_ranges[rotary][0];
    if (settings.rotary_range_given[rotary] && span < 360.0) continue;
    if (settings.rotary_route_fixed[rotary]) continue;
    settings.rotary_shortest_route[rotary] = static_cast<uint8_t>(value ? 1 : 0);
  }
}

int32_t quantize_to_increment(double length) { return length_to_increments(length, g_controller_settings.unit); }
