// The choice of one CYCLE800 angle by the mode. Stateless.
#include "machine/cycle800_angle.h"

#include "nc/config/nc_records.h"

namespace {

// The indexes of A, B and C among the CYCLE800 reals (after X0, Y0, Z0).
constexpr int kAngleA = 3;
constexpr int kAngleB = 4;
constexpr int kAngleC = 5;

}  // namespace

double select_cycle800_angle(double value) {
  const Cycle800Arguments& arguments = g_tilted_plane_state.cycle800;
  switch (arguments.mode) {
    case 27: case 39: case 125: case 155: case 167:
      return arguments.reals[kAngleA];
    case 45: case 57: case 173: case 185:
      return arguments.reals[kAngleC];
    case 30: case 54: case 158: case 182:
      return arguments.reals[kAngleB];
    default:
      return value;
  }
}
