// The motion sequencer. This file owns the corner flag of the served move.
#include "nc/nc_motion_sequencer.h"

#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_block_geometry.h"
#include "nc/nc_block_scanner.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_line_marks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_program_source.h"
#include "nc/nc_reference_returns.h"
#include "nc/nc_rotary_route.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_work_coordinates.h"
#include "nc/rapid_move_profile.h"

namespace {

int32_t g_corner_move = 0;

NcModalState& modal() { return g_nc_modal_state; }
NcMoveQueues& queues() { return g_nc_move_queues; }

bool compensation_hooked() {
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  return hooks.start_compensation || hooks.continue_compensation || hooks.cancel_compensation;
}

void clear_per_call_values() {
  NcMove& move = g_nc_move;
  NcModalState& m = modal();
  move.sweep = 0.0;
  move.arc_length = 0.0;
  g_nc_run_status.cycle_rapid = 0;
  g_nc_run_status.control_line = 0;
  m.spindle_speed = 0;
  m.t_word = 0;
  for (int32_t& seen : g_nc_scan_state.axis_word_seen) seen = 0;
  move.rotary_moved[0] = 0;
  move.rotary_moved[1] = 0;
  move.move_valid = 0;
  m.block_g_code = 0;
  g_corner_move = 0;
  m.m_code = -1;
  m.repeat_count = 1;
  if (g_nc_reference_state.state == 2) g_nc_reference_state.state = 0;
}

void start_from_end() {
  for (int axis = 0; axis < kAxisCount; axis++) g_nc_move.start[axis] = g_nc_move.end[axis];
}

// Advances a queue's read index; a served queue is emptied.
void advance(int32_t* index, int32_t* count) {
  (*index)++;
  if (*index >= *count) *index = *count = 0;
}

void serve_rapid_split_row() {
  NcMoveQueues& q = queues();
  NcMove& move = g_nc_move;
  start_from_end();
  move.motion_type = kMotionRapid;
  move.move_valid = 1;
  // An asynchronous plan keeps no rows: its sub-step positions are computed.
  const RapidMoveProfile& plan = g_rapid_move_profile;
  double stepped[kAxisCount];
  bool computed = plan.mode == kRapidModeAsynchronous &&
                  axis_positions_at_step(plan.count, q.rapid_split_index + 1, stepped) == 1;
  const double* row = computed ? stepped : q.rapid_split[q.rapid_split_index];
  for (int axis = 0; axis < kAxisCount; axis++) move.end[axis] = row[axis];
  advance(&q.rapid_split_index, &q.rapid_split_count);
}

// The origin rule of the moves queued by a G52 block: they are served in the
// origin before the block; the last one carries its end into the new origin.
void apply_g52_origin_rule(bool last_row) {
  if (!modal().g52_block) return;
  ProgramOrigin& origin = g_program_origin;
  if (!last_row) {
    for (int axis = 0; axis < kAxisCount; axis++) origin.axes[axis] = origin.before_g52[axis];
    return;
  }
  for (int axis = 0; axis < kAxisCount; axis++) {
    double delta = origin.before_g52[axis] - origin.queued_moves[axis];
    g_nc_move.end[axis] += delta;
    g_nc_move_finished.end[axis] += delta;
    origin.axes[axis] = origin.queued_moves[axis];
  }
}

void serve_point_row() {
  NcMoveQueues& q = queues();
  NcMove& move = g_nc_move;
  const PointQueueRow& row = q.points[q.point_index];
  move.move_valid = 1;
  move.motion_type = row.motion_type;
  start_from_end();
  move.end[modal().normal_axis] = row.normal_value;
  bool last = q.point_index + 1 >= q.point_count;
  apply_g52_origin_rule(last);
  advance(&q.point_index, &q.point_count);
}

void serve_tool_vector_row() {
  NcMoveQueues& q = queues();
  NcMove& move = g_nc_move;
  const ToolVectorQueueRow& row = q.tool_vectors[q.tool_vector_index];
  move.move_valid = 1;
  for (int axis = 0; axis < 3; axis++) move.start[axis] = move.end[axis];
  for (int k = 0; k < 2; k++) {
    move.tool_vector_start[k] = row.start_vector[k];
    move.tool_vector_delta[k] = row.change[k];
  }
  advance(&q.tool_vector_index, &q.tool_vector_count);
}

void serve_cycle_row() {
  NcMoveQueues& q = queues();
  NcMove& move = g_nc_move;
  NcModalState& m = modal();
  const CycleQueueRow& row = q.cycle_rows[q.cycle_index];
  if (m.compensation_state != 0) {
    move.feed = m.modal_feed;
    g_corner_move = 1;
  }
  g_nc_run_status.block_counter = current_call_level_line_number();
  move.move_valid = 1;
  move.motion_type = row.motion_type;
  bool arc = row.motion_type == kMotionClockwiseArc || row.motion_type == kMotionCounterClockwiseArc;
  if (arc) g_nc_scan_state.arc_word_block = 1;
  bool last = q.cycle_index + 1 >= q.cycle_count;
  start_from_end();
  for (int axis = 0; axis < 3; axis++) move.end[axis] = row.point[axis];
  apply_g52_origin_rule(last);
  bool rises = row.point[2] > move.start[2];
  bool descends_late = row.point[2] < move.start[2] && q.cycle_index >= 2;
  if (row.motion_type == kMotionRapid && m.cycle_code != kNoCycle && (rises || descends_late)) {
    g_nc_run_status.cycle_rapid = 1;
  }
  if (arc) {
    for (int k = 0; k < 3; k++) move.arc_centre[k] = row.centre[k];
    measure_arc_with_centre();
  }
  advance(&q.cycle_index, &q.cycle_count);
  bool taper = m.previous_wire_taper_angle != 0.0 || m.wire_taper_angle != 0.0;
  if (m.tcp_mode == 2 && (g_controller_settings.tcl_vector_interpolation || taper)) {
    for (int k = 0; k < 3; k++) {
      move.tool_vector_start[k] = move.tool_vector_end[k];
      move.tool_vector_delta[k] = 0.0;
    }
  }
}

void complete_end() {
  g_nc_run_status.end_state = kNcFinished;
  if (g_controller_settings.heidenhain_dialect) set_rotary_shortest_path(0);
}

// Start and end lines, by the program source's rules. Returns true when
// the line was one, or was read before the start line.
bool handle_start_end_line() {
  NcRunStatus& status = g_nc_run_status;
  bool mark = is_nc_start_end_line(status.line) != 0;
  if (!status.start_seen.load()) {
    if (mark) {
      status.start_seen = 1;
      status.control_line = 1;
    }
    return true;
  }
  if (!mark) return false;
  if (g_nc_input_stack.call_depth.load() > 0) {
    status.control_line = 1;
    return true;
  }
  mark_nc_program_end();
  if (cycle_queue_empty()) complete_end();
  return true;
}

// Splits the rapid of the block by the rapid profile ("G00MODE") and serves
// the first sub-step; not during the NC check run. A plan that fails, or an
// equal-speed plan with more rows than the queue holds, leaves the move
// whole.
void plan_rapid() {
  if (g_nc_consumer_positions.check_run) return;
  NcMoveQueues& q = queues();
  int32_t mode = g_controller_settings.rapid_mode;
  int32_t count = 0;
  RapidSplitRows rows;
  if (plan_axis_motion(mode, g_nc_move.start, g_nc_move.end, &count, &rows) != 1 || count <= 0) return;
  q.rapid_split_count = q.rapid_split_index = 0;
  if (mode == kRapidModeAsynchronous) {
    q.rapid_split_count = count;
  } else {
    for (int32_t k = 0; k < rows.count; k++) {
      if (!queue_rapid_split_row(rows.rows[k])) {
        q.rapid_split_count = 0;
        return;
      }
    }
  }
  if (q.rapid_split_count > 0) serve_rapid_split_row();
}

// A plain G52 block carries the positions into its new origin at once (the
// tool keeps its machine position); with queued moves the origin rule of the
// queues does it with the last one.
void carry_g52_block() {
  NcMoveQueues& q = queues();
  if (!modal().g52_block || q.cycle_count > 0 || q.point_count > 0) return;
  double shifted[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) {
    shifted[axis] = g_program_origin.axes[axis];
    g_program_origin.axes[axis] = g_program_origin.before_g52[axis];
  }
  carry_positions_to_origin(shifted);
}

void expand_cycle_block() {
  NcModalState& m = modal();
  NcMoveQueues& q = queues();
  if (m.no_cycle) {
    m.no_cycle = 0;
    q.cycle_count = q.cycle_index = 0;
    return;
  }
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  if (!hooks.expand_drilling_cycle) return;
  int32_t rows = hooks.expand_drilling_cycle();
  if (hooks.save_compensation_block_state) hooks.save_compensation_block_state();
  if (rows <= 0 || q.cycle_count == 0) return;
  const CycleQueueRow& first = q.cycle_rows[0];
  NcMove& move = g_nc_move;
  move.motion_type = first.motion_type;
  for (int axis = 0; axis < 3; axis++) move.end[axis] = first.point[axis];
  move.move_valid = 1;
  if (first.motion_type == kMotionClockwiseArc || first.motion_type == kMotionCounterClockwiseArc) {
    g_nc_scan_state.arc_word_block = 1;
  }
  advance(&q.cycle_index, &q.cycle_count);
  if (first.motion_type == kMotionRapid) plan_rapid();
}

void scan_and_serve_block() {
  NcModalState& m = modal();
  interpret_nc_block(g_nc_run_status.line);
  g_nc_run_status.block_counter = current_call_level_line_number();
  // Compensation was off before this block, so a cancel pending after it
  // (G41 or G42 and G40 in one block) cancels a compensation that never
  // started: the block runs as programmed and the cancel ends here, with no
  // element of its own to serve.
  if (m.compensation_state == 2) m.compensation_state = 0;
  bool hooked = compensation_hooked();
  if (g_nc_move.motion_type == kMotionRapid && m.cycle_code == kNoCycle &&
      (m.compensation_state == 0 || m.signed_radius == 0.0)) {
    plan_rapid();
  }
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  if (m.compensation_state == 1 && hooked) {
    if (hooks.start_compensation) hooks.start_compensation();
  } else if (m.cycle_code == kNoCycle || !m.cycle_request) {
    serve_reference_first_leg();
  } else {
    expand_cycle_block();
  }
  carry_g52_block();
}

}  // namespace

void next_nc_motion() {
  NcMoveQueues& q = queues();
  if (q.tool_change_count > 0) {
    next_tool_change_move();
    return;
  }
  clear_per_call_values();
  if (q.rapid_split_count > 0) return serve_rapid_split_row();
  if (q.point_count > 0) return serve_point_row();
  if (q.tool_vector_count > 0) return serve_tool_vector_row();
  if (q.cycle_count > 0) return serve_cycle_row();
  if (g_nc_reference_state.state == 1) return serve_reference_second_leg();
  if (g_nc_run_status.end_state.load() == kNcEndMet) return complete_end();
  NcModalState& m = modal();
  for (int axis = 0; axis < kAxisCount; axis++) {
    m.intermediate_point_given[axis] = 0;
    m.g29_point_given[axis] = 0;
  }
  bool hooked = compensation_hooked();
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  if (hooked && m.compensation_state == 2) {
    if (hooks.cancel_compensation) hooks.cancel_compensation();
    return;
  }
  bool delivered = read_nc_line() == 1;
  if (!delivered || handle_start_end_line()) {
    // The end met with compensation on: the pending element is still owed.
    if (hooked && m.compensation_state == 1 && g_nc_run_status.end_state.load() == kNcEndMet &&
        hooks.end_compensation_at_program_end) {
      hooks.end_compensation_at_program_end();
    }
    return;
  }
  if (hooked && m.compensation_state == 1) {
    if (hooks.continue_compensation) hooks.continue_compensation();
    return;
  }
  // Without the compensation the blocks run uncompensated; a cancel ends at
  // once.
  if (m.compensation_state == 2) m.compensation_state = 0;
  scan_and_serve_block();
}

int32_t step_to_next_moving_block() {
  while (read_nc_line() == 1) {
    interpret_nc_block(g_nc_run_status.line);
    const NcMove& move = g_nc_move;
    if (move.motion_type > kMotionLinear) return 1;
    for (int axis = 0; axis < 3; axis++) {
      if (move.end[axis] != move.start[axis]) return 1;
    }
  }
  return 0;
}

int32_t nc_corner_move_flag() { return g_corner_move; }
