// The axis mapping and the plane axes. Stateless: reads the controller's
// letters, writes the plane fields of `g_nc_modal_state`.
#include "nc/config/plane_axes.h"

#include <cstdint>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

namespace {

// The signed plane code of two letters, in the machine plane's own order.
int32_t plane_code_of_letters(char a, char b) {
  // The pairs XY, ZX and YZ give a positive code, and the same pairs swapped give the negative
  // one.
  const char* letters = g_controller_settings.char_letters;
  char x = letters[0];
  char y = letters[1];
  char z = letters[2];
  if (a == x && b == y) return kPlaneXY;
  if (a == y && b == x) return -kPlaneXY;
  if (a == z && b == x) return kPlaneZX;
  if (a == x && b == z) return -kPlaneZX;
  if (a == y && b == z) return kPlaneYZ;
  // Reached by Z then Y, and also by every pair that matched none of the tests above.
  return -kPlaneYZ;
}

// True when the two letters are the program's X and Y in either order.
bool holds_program_x_and_y(char a, char b) {
  const char* letters = g_controller_settings.char_letters;
  return (a == letters[0] && b == letters[1]) || (a == letters[1] && b == letters[0]);
}

int32_t sign_of_reversed(int32_t reversed) { return reversed ? -1 : 1; }

void set_triple(int32_t first, int32_t second, int32_t normal) {
  NcModalState& modal = g_nc_modal_state;
  modal.machine_axis_triple[0] = first;
  modal.machine_axis_triple[1] = second;
  modal.machine_axis_triple[2] = normal;
  // The normal axis doubles as the default length axis, so the two change together.
  modal.default_length_axis = normal;
}

void set_plane(int32_t code, int32_t first, int32_t second, int32_t normal) {
  NcModalState& modal = g_nc_modal_state;
  modal.plane_code = code;
  modal.first_axis = first;
  modal.second_axis = second;
  modal.normal_axis = normal;
}

}  // namespace

void derive_plane_axis_mapping() {
  const ControllerSettings& settings = g_controller_settings;
  const char* l = settings.axis_letters;
  int32_t sx = sign_of_reversed(settings.axis_reversed[0]);
  int32_t sy = sign_of_reversed(settings.axis_reversed[1]);
  int32_t sz = sign_of_reversed(settings.axis_reversed[2]);
  NcModalState& modal = g_nc_modal_state;
  // Each reversed axis of the pair flips the sign: X and Y with one reversed give -kPlaneXY, with
  // both reversed kPlaneXY again. The third axis has no influence.
  modal.g17_mapping_code = plane_code_of_letters(l[0], l[1]) * sx * sy;
  modal.g18_mapping_code = plane_code_of_letters(l[2], l[0]) * sz * sx;
  modal.g19_mapping_code = plane_code_of_letters(l[1], l[2]) * sy * sz;
  // Each later hit replaces an earlier one.
  if (holds_program_x_and_y(l[0], l[1])) set_triple(0, 1, 2);
  // With three different axis letters at most one of these tests holds. Letters Y, Z, X hit this
  // one and give the triple 2, 0, 1; without a hit the earlier triple stays.
  if (holds_program_x_and_y(l[2], l[0])) set_triple(2, 0, 1);
  if (holds_program_x_and_y(l[1], l[2])) set_triple(1, 2, 0);
}

// Needs the codes from derive_plane_axis_mapping. `plane_code` is both input and result: with axis
// letters Y, Z, X, kPlaneXY matches the G18 code and becomes kPlaneZX. A second call would
// translate that result again, so set the plane anew before each call.
void update_plane_axes() {
  NcModalState& modal = g_nc_modal_state;
  int32_t plane = modal.plane_code < 0 ? -modal.plane_code : modal.plane_code;
  // Zero or an unknown code is treated as the XY plane.
  if (plane != kPlaneXY && plane != kPlaneZX && plane != kPlaneYZ) plane = kPlaneXY;
  if (modal.g17_mapping_code == plane || modal.g17_mapping_code == -plane) {
    // A negative mapping shows only in the sign of the code; the axis indices stay in the same
    // order.
    set_plane(modal.g17_mapping_code == plane ? kPlaneXY : -kPlaneXY, 0, 1, 2);
  } else if (modal.g18_mapping_code == plane || modal.g18_mapping_code == -plane) {
    set_plane(modal.g18_mapping_code == plane ? kPlaneZX : -kPlaneZX, 2, 0, 1);
  } else {
    // Taken without a test of its own whenever neither the G17 nor the G18 code matches.
    set_plane(modal.g19_mapping_code == plane ? kPlaneYZ : -kPlaneYZ, 1, 2, 0);
  }
}
