// Angle head angles and spindle directions. Stateless.
#include "machine/spindle_direction.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

void angles_to_direction(double a, double b, double c, double* direction) {
  double x = 0.0, y = 0.0, z = 1.0;
  if (a == 0.0 && b == 0.0) {
    // (0, 0, 1)
  } else if (a == 0.0) {
    if (b == 90.0) {
      x = 1.0, z = 0.0;
    } else if (b == -90.0) {
      x = -1.0, z = 0.0;
    } else {
      x = std::sin(radians(b)), z = std::cos(radians(b));
    }
  } else if (a == 90.0) {
    y = -1.0, z = 0.0;
  } else if (a == -90.0) {
    y = 1.0, z = 0.0;
  } else {
    y = -std::sin(radians(a)), z = std::cos(radians(a));
  }
  if (c != 0.0) {
    double cosine = std::cos(radians(c)), sine = std::sin(radians(c));
    double turned_x = cosine * x - sine * y;
    y = sine * x + cosine * y;
    x = turned_x;
  }
  direction[0] = x;
  direction[1] = y;
  direction[2] = z;
}

void direction_to_angles(const double* direction, double* a, double* c) {
  double x = direction[0], y = direction[1], z = direction[2];
  if (x == 0.0 && y == 0.0) {
    // Along the spindle axis: no turn, or a half turn for a downward spindle.
    *a = z < 0.0 ? 180.0 : 0.0;
    *c = 0.0;
    return;
  }
  // The angle from +Z: atan(horizontal / z) for z > 0, continued beyond 90
  // degrees for a downward spindle so that the angles reproduce it.
  *a = z == 0.0 ? 90.0 : degrees(std::atan2(std::sqrt(x * x + y * y), z));
  if (y == 0.0) {
    *c = x > 0.0 ? 90.0 : -90.0;
  } else if (x == 0.0) {
    *c = y < 0.0 ? 0.0 : 180.0;
  } else {
    *c = degrees(std::atan2(x, -y));
  }
}
