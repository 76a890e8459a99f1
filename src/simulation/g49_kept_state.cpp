// The G49 kept state of a block; see g49_kept_state.h.
#include "simulation/g49_kept_state.h"

#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_scan_state.h"

namespace {

// Code 126 counts only while the OSP dialect is set; the other two count under every setting.
bool cancel_block() {
  return block_has_g_code(69) || (g_controller_settings.osp_dialect && block_has_g_code(126)) ||
         block_has_g_code(255);
}

void copy_axes(const double* from, double* to) {
  for (int axis = 0; axis < kAxisCount; axis++) to[axis] = from[axis];
}

// Start and end of the move records = machine position - program origin.
void rebuild_move_from_machine_position() {
  double machine[kAxisCount];
  get_machine_position(machine);
  double program[kAxisCount];
  // With the machine at 150 and the origin at 100 the program value is 50. Start and end both
  // receive it, so each record becomes a move of zero length.
  for (int axis = 0; axis < kAxisCount; axis++) program[axis] = machine[axis] - g_program_origin.axes[axis];
  copy_axes(program, g_nc_move.start);
  copy_axes(program, g_nc_move.end);
  copy_axes(program, g_nc_move_finished.start);
  copy_axes(program, g_nc_move_finished.end);
}

}  // namespace

int resolve_g49_kept_state(void (*position_kept)()) {
  NcModalState& m = g_nc_modal_state;
  if (m.g49_kept_state == 2) {
    m.g49_kept_state = 0;
    return 0;
  }
  if (m.g49_kept_state != 1) return 0;
  // Tested before the cancel codes, so under a tilted plane even a block with G69 is reported as
  // done.
  if (g_tilted_plane_state.state == 1) {
    m.g49_kept_state = 0;
    return 1;
  }
  if (cancel_block()) {
    m.g49_kept_state = 0;
    return 0;
  }
  rebuild_move_from_machine_position();
  // Reads the rebuilt end and so must follow the rebuild. The callback then sees the new records
  // and position while the state is still 1.
  set_program_position(g_nc_move_finished.end);
  if (position_kept) position_kept();
  m.g49_kept_state = 0;
  return 1;
}
