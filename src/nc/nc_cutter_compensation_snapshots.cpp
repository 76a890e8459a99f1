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

void set_move_from(const ElementSnapshot& data) {
  NcMove& move = g_nc_move;
  move.motion_type = data.motion_type;
  copy5(move.start, data.start);
  copy5(move.end, data.end);
  copy3(move.arc_centre, data.arc_centre);
  move.start_radius = data.start_radius;
  move.end_radius = data.end_radius;
  copy3(move.start_unit_vector, data.start_unit_vector);
  copy3(move.end_unit_vector, data.end_unit_vector);
  copy3(move.arc_axis, data.arc_axis);
  copy3(move.arc_binormal, data.arc_binormal);
  move.helix_height = data.helix_height;
  move.sweep = data.sweep;
  move.arc_length = data.arc_length;
  move.feed = data.feed;
  copy3(move.tool_vector_start, data.tool_vector_start);
  copy3(move.tool_vector_end, data.tool_vector_end);
  copy3(move.tool_vector_delta, data.tool_vector_delta);
  g_nc_modal_state.cutting_state = data.cutting_state;
}

// The offset form's fields over the programmed ones.
void set_offset_fields_from(const ElementSnapshot& offset) {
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

int32_t compensation_line_number() { return current_call_level_line_number(); }

ElementSnapshot snapshot_of_current_move() {
  const NcMove& move = g_nc_move;
  ElementSnapshot data;
  data.motion_type = move.motion_type;
  copy5(data.start, move.start);
  copy5(data.end, move.end);
  copy3(data.arc_centre, move.arc_centre);
  data.start_radius = move.start_radius;
  data.end_radius = move.end_radius;
  copy3(data.start_unit_vector, move.start_unit_vector);
  copy3(data.end_unit_vector, move.end_unit_vector);
  copy3(data.arc_axis, move.arc_axis);
  copy3(data.arc_binormal, move.arc_binormal);
  data.helix_height = move.helix_height;
  data.sweep = move.sweep;
  data.arc_length = move.arc_length;
  data.feed = move.feed;
  copy3(data.tool_vector_start, move.tool_vector_start);
  copy3(data.tool_vector_end, move.tool_vector_end);
  copy3(data.tool_vector_delta, move.tool_vector_delta);
  data.wire_taper_angle = g_nc_modal_state.wire_taper_angle;
  data.cutting_state = g_nc_modal_state.cutting_state;
  data.line_number = compensation_line_number();
  return data;
}

void save_block_state() {
  LookaheadSnapshots& s = g_lookahead_snapshots;
  s.previous = s.current;
  s.previous_offset = s.current_offset;
  s.current = snapshot_of_current_move();
  s.current_offset = s.offset_result;
  g_nc_scan_state.compensation_saved_taper_angle = s.current.wire_taper_angle;
}

void restore_saved_block_state() { set_move_from(g_lookahead_snapshots.current); }

void restore_previous_block_state() {
  set_move_from(g_lookahead_snapshots.current);
  set_offset_fields_from(g_lookahead_snapshots.current_offset);
}

void restore_block_state_before_offset() {
  set_move_from(g_lookahead_snapshots.previous);
  set_offset_fields_from(g_lookahead_snapshots.previous_offset);
}
