// The interpreter's origin operations. Stateless.
#include "nc/nc_work_coordinates.h"

#include "host/frame_services.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_transforms.h"

namespace {

// Keeps the program origin, the work offset table and the current positions in step when the
// coordinate system changes. A selection checks the entry, records it as the one in use, carries
// the positions into the new origin and then refreshes the displays. Carrying keeps origin plus
// position constant on each axis, so the tool does not move in machine terms. G92 works the other
// way round: the position is given and the origin follows. The table rotation only writes another
// offset entry and leaves origin and positions alone.
bool valid_entry(int32_t entry) { return entry >= 0 && entry <= kMaxWorkOffsetEntry; }

}  // namespace

int full_work_origin(int32_t entry, double* out) {
  if (!valid_entry(entry)) return -1;
  const WorkOffsetTable& table = g_work_offset_table;
  for (int axis = 0; axis < kAxisCount; axis++) {
    double origin = table.entries[0][axis] + table.g92_shift[axis];
    // Entry 0 is already in the sum as the common offset, so adding it again would count it twice.
    if (entry != 0) origin += table.entries[entry][axis];
    out[axis] = origin + table.g52_shifts[entry][axis];
  }
  return 1;
}

void carry_positions_to_origin(const double* origin) {
  NcModalState& modal = g_nc_modal_state;
  for (int axis = 0; axis < kAxisCount; axis++) {
    // The difference must be taken before the origin is overwritten. Going from origin 100 to 40
    // gives delta 60, so a program position of 10 becomes 70 and the machine position stays 110.
    double delta = g_program_origin.axes[axis] - origin[axis];
    g_program_origin.axes[axis] = origin[axis];
    g_nc_move.start[axis] += delta;
    g_nc_move.end[axis] += delta;
    g_nc_move_finished.end[axis] += delta;
    modal.last_commanded_position[axis] += delta;
  }
  set_program_position(g_nc_move.end);
  update_work_offset_frame();
}

int select_work_coordinate_system(int32_t entry) {
  double origin[kAxisCount];
  if (full_work_origin(entry, origin) < 0) return -1;
  g_work_offset_table.index_in_use = entry;
  carry_positions_to_origin(origin);
  refresh_after_work_coordinate_change();
  return 1;
}

int select_osp_work_coordinate_g15(int32_t entry) {
  if (!valid_entry(entry)) return -1;
  g_work_offset_table.index_in_use = entry;
  carry_positions_to_origin(g_work_offset_table.entries[entry]);
  refresh_after_work_coordinate_change();
  return 1;
}

void carry_positions_for_osp_g16() {
  int32_t entry = g_work_offset_table.index_in_use;
  if (!valid_entry(entry)) return;
  const double* e = g_work_offset_table.entries[entry];
  for (int axis = 0; axis < kAxisCount; axis++) {
    // The program origin stays as it is, so a second call would add the same delta again.
    double delta = g_program_origin.axes[axis] - e[axis];
    g_nc_move_finished.end[axis] += delta;
    g_nc_move.end[axis] += delta;
  }
  set_program_position(g_nc_move.end);
}

void apply_g92_setting() {
  NcModalState& modal = g_nc_modal_state;
  const double* end = g_nc_move.end;
  bool shifts = g_controller_settings.g92_mode == 0 || modal.g92_seen;
  if (shifts) {
    double program[kAxisCount];
    get_program_position(program);
    bool fanuc_like = g_controller_settings.product_code == kProductFanucLike;
    for (int axis = 0; axis < kAxisCount; axis++) {
      // If the program position is 50 and the block sets 0, delta is 50 and an origin of 100
      // becomes 150, the same machine point as before.
      double delta = program[axis] - end[axis];
      if (fanuc_like) g_work_offset_table.g92_shift[axis] += delta;
      g_program_origin.axes[axis] += delta;
    }
  }
  for (int axis = 0; axis < kAxisCount; axis++) {
    modal.last_commanded_position[axis] = end[axis];
    g_nc_move_finished.start[axis] = end[axis];
    g_nc_move_finished.end[axis] = end[axis];
    g_nc_move.start[axis] = end[axis];
  }
  set_program_position(end);
  // The flag is set last because the test at the top reads it: in a mode other than 0 the first
  // G92 of a run shifts no origin.
  if (!modal.g92_seen) {
    for (int axis = 0; axis < kAxisCount; axis++) modal.home_point[axis] = end[axis];
    modal.g92_seen = 1;
  }
}

void apply_g52_shift() {
  ProgramOrigin& origin = g_program_origin;
  double shifted[kAxisCount];
  if (full_work_origin(g_work_offset_table.index_in_use, shifted) < 0) return;
  for (int axis = 0; axis < kAxisCount; axis++) {
    origin.before_g52[axis] = origin.axes[axis];
    origin.axes[axis] = shifted[axis];
    origin.queued_moves[axis] = shifted[axis];
  }
}

int rotate_work_offset_for_table(const double* end, int32_t number) {
  // W 1 gives entry 7, W 48 entry 54, W 55 entry 2 and W 59 entry 6; other numbers leave -1 and
  // end the call before anything is written.
  int32_t target = -1;
  if (number >= 1 && number <= 48) target = number + 6;
  if (number >= 55 && number <= 59) target = number - 53;
  int32_t in_use = g_work_offset_table.index_in_use;
  if (target < 0 || !valid_entry(in_use)) return 0;
  double e[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) e[axis] = g_work_offset_table.entries[in_use][axis];
  const double* tp = g_machine_definition.table_position;
  const double* to = g_machine_definition.table_offset;
  double t1 = g_machine_position.axes[3].load();
  double s1;
  double c1;
  // The point is taken relative to the table position and turned in three steps: back by the
  // current angle t1, by end[4] in the X-Z plane about the table offset, then by t1 + end[3]. With
  // end[3] and end[4] at 0 the first and last turns cancel and the entry becomes e + end.
  exact_sin_cos(-t1, &s1, &c1);
  double y = e[1] + end[1] - tp[1];
  double z = e[2] + end[2] - tp[2];
  double z1 = c1 * z - s1 * y - to[2];
  double y1 = c1 * y + s1 * z;
  double x = e[0] + end[0] - (tp[0] + to[0]);
  double s2;
  double c2;
  exact_sin_cos(-end[4], &s2, &c2);
  double z2 = c2 * z1 - s2 * x + to[2];
  double s3;
  double c3;
  exact_sin_cos(t1 + end[3], &s3, &c3);
  double* entry = g_work_offset_table.entries[target];
  entry[0] = c2 * x + s2 * z1 + tp[0] + to[0];
  entry[1] = c3 * y1 + s3 * z2 + tp[1];
  entry[2] = c3 * z2 - s3 * y1 + tp[2];
  entry[3] = e[3];
  entry[4] = e[4];
  mark_frames_display_list();
  return 1;
}
