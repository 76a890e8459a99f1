// The controller settings and their reset. This file owns
// `g_controller_settings`; the reset values are the member initialisers in
// the header.
#include "nc/config/controller_settings.h"

#include <utility>

ControllerSettings g_controller_settings;

namespace {

// The values that a read keeps.
struct KeptControllerValues {
  std::string name;
  double view_centre[3];
  float radius_tolerance;
  float smooth_angle;
  float g73_d_value;
  float g83_d_value;
  double rotary_ranges[2][2];
};

}  // namespace

void reset_controller_settings() {
  ControllerSettings& settings = g_controller_settings;
  KeptControllerValues kept{std::move(settings.name),
                            {settings.view_centre[0], settings.view_centre[1], settings.view_centre[2]},
                            settings.radius_tolerance,
                            settings.smooth_angle,
                            settings.g73_d_value,
                            settings.g83_d_value,
                            {{settings.rotary_ranges[0][0], settings.rotary_ranges[0][1]},
                             {settings.rotary_ranges[1][0], settings.rotary_ranges[1][1]}}};
  // Moving the default record in allocates nothing, so this cannot throw.
  settings = ControllerSettings{};
  settings.name = std::move(kept.name);
  for (int i = 0; i < 3; i++) settings.view_centre[i] = kept.view_centre[i];
  settings.radius_tolerance = kept.radius_tolerance;
  settings.smooth_angle = kept.smooth_angle;
  settings.g73_d_value = kept.g73_d_value;
  settings.g83_d_value = kept.g83_d_value;
  for (int axis = 0; axis < 2; axis++) {
    settings.rotary_ranges[axis][0] = kept.rotary_ranges[axis][0];
    settings.rotary_ranges[axis][1] = kept.rotary_ranges[axis][1];
  }
}

void restore_controller_settings_defaults() {
  g_controller_settings = ControllerSettings{};
}

bool is_plain_wait_file_name(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
