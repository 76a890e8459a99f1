// The reference point returns. This file owns `g_nc_reference_state`.
#include "nc/nc_reference_returns.h"

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"

// Serves a reference return as two rapids with shared state between them. The first leg notes the
// kind of return and goes to the intermediate point; the second relies on that kind, so it must
// follow the first. State 0 means no leg is pending, and state 2 leaves a machine-coordinate
// target for the consumer.
NcReferenceState g_nc_reference_state;

namespace {

NcModalState& modal() { return g_nc_modal_state; }

const int32_t* named_axes(int32_t kind) {
  return kind == 2 ? modal().g29_point_given : modal().intermediate_point_given;
}

void begin_rapid() {
  g_nc_move.motion_type = kMotionRapid;
  // The move starts where the last one ended, so an axis that is not named stands still.
  for (int axis = 0; axis < kAxisCount; axis++) g_nc_move.start[axis] = g_nc_move.end[axis];
}

// Moves every named axis to `target`; returns true when one was named.
bool move_named_axes(const int32_t* named, const double* target) {
  bool any = false;
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (!named[axis]) continue;
    g_nc_move.end[axis] = target[axis];
    modal().last_commanded_position[axis] = target[axis];
    any = true;
  }
  if (any) g_nc_move.move_valid = 1;
  return any;
}

}  // namespace

int32_t serve_reference_first_leg() {
  NcModalState& m = modal();
  int32_t kind = m.return_state;
  if (kind != 1 && kind != 2) return 0;
  begin_rapid();
  g_nc_reference_state.state = 1;
  g_nc_reference_state.kind = kind;
  double target[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) target[axis] = m.intermediate_point[axis];
  if (g_controller_settings.automatic_tool_offset) {
    // Works on the local copy, so the stored intermediate point stays free of the offset.
    for (int axis = 0; axis < 3; axis++) target[axis] -= m.length_offset_vector[axis];
  }
  move_named_axes(named_axes(kind), target);
  return 1;
}

void serve_reference_second_leg() {
  NcModalState& m = modal();
  NcReferenceState& reference = g_nc_reference_state;
  begin_rapid();
  // Looked up before the kind is cleared below.
  const int32_t* named = named_axes(reference.kind);
  if (reference.kind == 2) {
    reference.state = 0;
    reference.kind = 0;
    move_named_axes(named, m.g29_point);
    return;
  }
  int32_t point = m.g30_point_index;
  // The range is tested first, so the table is never read outside its bounds.
  bool defined = point >= 0 && point < kReferencePointCount && g_reference_points.given[point];
  if (!defined) {
    reference.state = 0;
    reference.kind = 0;
    double target[kAxisCount];
    for (int axis = 0; axis < kAxisCount; axis++) target[axis] = m.home_point[axis];
    int32_t length_axis = m.length_offset_axis;
    // Start point 300 with length 100 gives 200.
    if (named[length_axis] && m.length_state != 0 && m.tcp_mode == 0) target[length_axis] -= m.length;
    move_named_axes(named, target);
    return;
  }
  reference.state = 2;
  bool any = false;
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (!named[axis]) continue;
    double value = static_cast<double>(g_reference_points.values[point][axis]);
    m.machine_coordinate_target[axis] = value;
    // A machine value of 50 with the program origin at 20 is recorded as 30.
    m.last_commanded_position[axis] = value - g_program_origin.axes[axis];
    any = true;
  }
  if (any) g_nc_move.move_valid = 1;
}

void clear_nc_reference_state() { g_nc_reference_state = NcReferenceState{}; }
