// The element snapshots of cutter radius compensation. This file owns
// `g_lookahead_snapshots`.
#include "nc/nc_cutter_compensation_snapshots.h"

#include "nc/config/nc_program_store.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"

LookaheadSnapshots g_lookahead_snapshots;

namespace {

void copy3(double* to, const double* from) {
  for (int k = 0; k < 3; k++) to[k] = from[k];
}

void copy5(double* to, const double* from) {
  for (int k = 0; k < kAxisCount; k++) to[k] = from[k];
}

// The path fields that an element snapshot and the move record share, from
// `from` to `to` (either way round).
template <typename From, typename To>
void copy_path_fields(const From& from, To& to) {
  // Serves both directions, so a path field missing here is lost on saving and on restoring. The
  // taper angle, CUT flag and line number are not copied here; callers handle those they need.
  to.motion_type = from.motion_type;
  copy5(to.start, from.start);
  copy5(to.end, from.end);
  copy3(to.arc_centre, from.arc_centre);
  to.start_radius = from.start_radius;
  to.end_radius = from.end_radius;
  copy3(to.start_unit_vector, from.start_unit_vector);
  copy3(to.end_unit_vector, from.end_unit_vector);
  copy3(to.arc_axis, from.arc_axis);
  copy3(to.arc_binormal, from.arc_binormal);
  to.helix_height = from.helix_height;
  to.sweep = from.sweep;
  to.arc_length = from.arc_length;
  to.feed = from.feed;
  copy3(to.tool_vector_start, from.tool_vector_start);
  copy3(to.tool_vector_end, from.tool_vector_end);
  copy3(to.tool_vector_delta, from.tool_vector_delta);
}

void set_move_from(const ElementSnapshot& data) {
  copy_path_fields(data, g_nc_move);
  // The CUT flag lives in the modal state, not in the move. The snapshot's taper angle and line
  // number are not written back.
  g_nc_modal_state.cutting_state = data.cutting_state;
}

// The offset form's fields over the programmed ones.
void set_offset_fields_from(const ElementSnapshot& offset) {
  // Leaves the motion type, arc centre, arc axes, helix height and tool vectors alone, so
  // set_move_from must run first with the matching programmed element; in the other order it would
  // overwrite the offset values.
  NcMove& move = g_nc_move;
  copy5(move.start, offset.start);
  copy5(move.end, offset.end);
  move.start_radius = offset.start_radius;
  move.end_radius = offset.end_radius;
  copy3(move.start_unit_vector, offset.start_unit_vector);
  copy3(move.end_unit_vector, offset.end_unit_vector);
  move.sweep = offset.sweep;
  move.arc_length = offset.arc_length;
  move.feed = offset.feed;
}

}  // namespace

void clear_lookahead_snapshots() { g_lookahead_snapshots = LookaheadSnapshots{}; }

int32_t compensation_line_number() { return current_call_level_line_number(); }

ElementSnapshot snapshot_of_current_move() {
  ElementSnapshot data;
  copy_path_fields(g_nc_move, data);
  data.wire_taper_angle = g_nc_modal_state.wire_taper_angle;
  data.cutting_state = g_nc_modal_state.cutting_state;
  data.line_number = compensation_line_number();
  return data;
}

void save_block_state() {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  // The old values move on before A and B are overwritten; the other order would put the new
  // element into both places and lose the previous one.
  s.previous = s.current;
  s.previous_offset = s.current_offset;
  s.current = snapshot_of_current_move();
  // D must already hold the offset of this same move, from compute_radius_offset_points; otherwise
  // B would pair the new A with an earlier element's offset.
  s.current_offset = s.offset_result;
  // The scan state holds its own copy of A's taper angle, renewed at each shift.
  g_nc_scan_state.compensation_saved_taper_angle = s.current.wire_taper_angle;
}

void restore_saved_block_state() { set_move_from(g_lookahead_snapshots.current); }

void restore_previous_block_state() {
  set_move_from(g_lookahead_snapshots.current);
  set_offset_fields_from(g_lookahead_snapshots.current_offset);
}

void restore_block_state_before_offset() {
  // Once save_block_state has run, C is the element before the newest one, so this brings back
  // that earlier move in its offset form.
  set_move_from(g_lookahead_snapshots.previous);
  set_offset_fields_from(g_lookahead_snapshots.previous_offset);
}
