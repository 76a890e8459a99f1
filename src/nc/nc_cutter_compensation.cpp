// Cutter radius compensation: start-up, look-ahead and cancel. Stateless
// itself; the elements are the snapshots' and the state is the modal
// state's.
#include "nc/nc_cutter_compensation.h"

#include <cmath>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_block_scanner.h"
#include "nc/nc_cutter_compensation_corners.h"
#include "nc/nc_cutter_compensation_intersections.h"
#include "nc/nc_cutter_compensation_offset.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_line_marks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_work_coordinates.h"

namespace {

// Results of the look-ahead.
constexpr int32_t kCancelAtProgramEnd = 2;  // the program ended with a cancel pending
constexpr int32_t kNextElementFound = 1;
constexpr int32_t kProgramEnded = 0;
constexpr int32_t kNoLineRead = -1;

constexpr int32_t kOnlyG40Reset = 2;

// The last plane-normal value queued by the look-ahead.
struct QueuedDepth {
  int32_t queued = 0;
  double value = 0.0;
};

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

bool moves_in_plane(const NcMove& move) {
  const NcModalState& m = g_nc_modal_state;
  if (is_arc(move.motion_type)) return move.arc_length != 0.0;
  if (move.motion_type > kMotionCounterClockwiseArc) return true;
  return move.end[m.first_axis] != move.start[m.first_axis] || move.end[m.second_axis] != move.start[m.second_axis];
}

bool moves_at_all(const NcMove& move) {
  if (move.motion_type > kMotionLinear) return true;
  for (int axis = 0; axis < 3; axis++) {
    if (move.end[axis] != move.start[axis]) return true;
  }
  return false;
}

bool program_ended() { return g_nc_run_status.end_state.load() >= kNcEndMet; }

// Reads the next line for the look-ahead. A sub-program that ends goes on in
// its caller; start and end lines inside a sub-program are passed over; one
// at the main level ends the program. Returns 1 (a line to scan), 0 at the
// end of the program, -1 when no line could be read (an NC error).
int32_t read_look_ahead_line() {
  int32_t failures = 0;
  for (;;) {
    if (program_ended()) return 0;
    if (read_nc_line() == 1) {
      failures = 0;
      if (!is_nc_start_end_line(g_nc_run_status.line)) return 1;
      if (g_nc_input_stack.call_depth.load() > 0) continue;
      mark_nc_program_end();
      return 0;
    }
    if (g_nc_run_status.nc_error.load() > 0) return -1;
    if (program_ended()) return 0;
    if (++failures > kMaxCallDepth + 1) return -1;
  }
}

void shift_points(ElementSnapshot* element, const double* delta) {
  for (int axis = 0; axis < kAxisCount; axis++) {
    element->start[axis] += delta[axis];
    element->end[axis] += delta[axis];
  }
  for (int axis = 0; axis < 3; axis++) element->arc_centre[axis] += delta[axis];
}

// Scans the look-ahead line. When the block moved the program origin (G52,
// a work coordinate system, G92), the pending element, its offset form and
// the plane-normal moves queued so far are carried into the new origin, so
// that they keep their machine positions; a G52 block first carries the
// positions as the sequencer does for a block that makes no move.
void scan_look_ahead_block(QueuedDepth* depth) {
  ProgramOrigin& origin = g_program_origin;
  double before[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) before[axis] = origin.axes[axis];
  interpret_nc_block(g_nc_run_status.line);
  double delta[kAxisCount];
  bool moved = false;
  for (int axis = 0; axis < kAxisCount; axis++) {
    delta[axis] = before[axis] - origin.axes[axis];
    if (delta[axis] != 0.0) moved = true;
  }
  if (!moved) return;
  NcModalState& m = g_nc_modal_state;
  if (m.g52_block) {
    double shifted[kAxisCount];
    for (int axis = 0; axis < kAxisCount; axis++) {
      shifted[axis] = origin.axes[axis];
      origin.axes[axis] = before[axis];
    }
    carry_positions_to_origin(shifted);
    m.g52_block = 0;
  }
  LookaheadSnapshots& s = g_lookahead_snapshots;
  shift_points(&s.current, delta);
  shift_points(&s.current_offset, delta);
  NcMoveQueues& q = g_nc_move_queues;
  for (int32_t row = 0; row < q.point_count; row++) q.points[row].normal_value += delta[m.normal_axis];
  if (depth->queued) depth->value += delta[m.normal_axis];
}

// Reads and scans lines until a block moves at all. Returns 1 when one was
// scanned, else as read_look_ahead_line.
int32_t scan_to_next_moving_block() {
  for (;;) {
    int32_t got = read_look_ahead_line();
    if (got != 1) return got;
    QueuedDepth unused;
    scan_look_ahead_block(&unused);
    if (program_ended()) return 0;
    if (moves_at_all(g_nc_move)) return 1;
  }
}

// A block that does not move in the plane: its plane-normal move (or, in
// TYPE WIRE with a taper, its taper vector) is queued.
void queue_plane_less_block(QueuedDepth* depth) {
  const NcModalState& m = g_nc_modal_state;
  const NcMove& move = g_nc_move;
  if (g_controller_settings.wire && m.wire_taper_marker != 0) {
    queue_tool_vector_row(move.tool_vector_start, move.tool_vector_delta);
    return;
  }
  int32_t n = m.normal_axis;
  if (move.end[n] == move.start[n]) return;
  int32_t type = is_arc(move.motion_type) ? kMotionLinear : move.motion_type;
  queue_point_row(move.end[n], type);
  depth->queued = 1;
  depth->value = move.end[n];
}

// From the block in `g_nc_move` on, scans until it is the next element: a
// block that moves in the plane, or the block at which a pending cancel
// finishes. Returns kNextElementFound, kCancelAtProgramEnd (the block is the
// last one scanned), kProgramEnded (with compensation still on) or
// kNoLineRead.
int32_t find_next_element(QueuedDepth* depth) {
  const NcModalState& m = g_nc_modal_state;
  for (;;) {
    bool cancelling = m.compensation_state == 2;
    if (program_ended()) return cancelling ? kCancelAtProgramEnd : kProgramEnded;
    if (moves_in_plane(g_nc_move)) return kNextElementFound;
    if (cancelling && g_controller_settings.only_g40 == kOnlyG40Reset) return kNextElementFound;
    queue_plane_less_block(depth);
    int32_t got = read_look_ahead_line();
    if (got < 0) return kNoLineRead;
    if (got == 0) return m.compensation_state == 2 ? kCancelAtProgramEnd : kProgramEnded;
    scan_look_ahead_block(depth);
  }
}

void serve_element(const ElementSnapshot& element) {
  g_nc_move.move_valid = 1;
  g_nc_run_status.block_counter = element.line_number;
}

// The pending element (A) in its offset form, when the program ends with
// compensation on.
void serve_pending_element() {
  restore_previous_block_state();
  serve_element(g_lookahead_snapshots.current);
}

// The program ended with a cancel pending: the sequencer finishes the end
// before it would serve the cancel move, so the cancel goes to the corner
// queue as a straight row to the programmed end, after the queued
// plane-normal moves, and compensation is off.
void queue_cancel_at_program_end() {
  queue_cycle_row(g_lookahead_snapshots.current.end, kMotionLinear, nullptr);
  g_nc_modal_state.compensation_state = 0;
}

int32_t offset_mode_of_state() { return g_nc_modal_state.compensation_state == 2 ? kOffsetCancel : kOffsetOn; }

// Start-up step 4: the start-up element (C) ends at the next element's
// offset start in the plane; an arc's end vector, radius and sweep follow.
void end_start_up_element_at_next_start() {
  const NcModalState& m = g_nc_modal_state;
  const LookaheadSnapshots& s = g_lookahead_snapshots;
  NcMove& move = g_nc_move;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  move.end[a] = s.current_offset.start[a];
  move.end[b] = s.current_offset.start[b];
  if (!is_arc(move.motion_type)) return;
  double ea = move.end[a] - move.arc_centre[a];
  double eb = move.end[b] - move.arc_centre[b];
  double radius = std::sqrt(ea * ea + eb * eb);
  move.end_radius = radius;
  for (double& component : move.end_unit_vector) component = 0.0;
  if (radius > 0.0) {
    move.end_unit_vector[a] = ea / radius;
    move.end_unit_vector[b] = eb / radius;
  }
  double start_vector[2] = {move.start[a] - move.arc_centre[a], move.start[b] - move.arc_centre[b]};
  double end_vector[2] = {ea, eb};
  move.sweep = arc_sweep_between(move.motion_type, start_vector, end_vector);
  move.arc_length = std::fabs(move.start_radius + move.end_radius) * move.sweep / 2.0;
}

// TYPE WIRE: a start-up element with a taper angle starts its taper from 0.
void start_wire_taper() {
  NcModalState& m = g_nc_modal_state;
  double angle = g_lookahead_snapshots.previous.wire_taper_angle;
  if (!g_controller_settings.wire || angle == 0.0) return;
  m.previous_wire_taper_angle = 0.0;
  m.wire_taper_angle = angle;
  int32_t side = m.compensation_side == 1 ? 0 : 2;
  m.previous_wire_taper_side = side;
  m.wire_taper_side = side;
}

}  // namespace

void start_compensation() {
  if (!moves_at_all(g_nc_move) && scan_to_next_moving_block() != 1) {
    g_nc_move.move_valid = 0;
    return;
  }
  compute_radius_offset_points(kOffsetStartUp);
  save_block_state();
  QueuedDepth depth;
  int32_t got = read_look_ahead_line();
  if (got == 1) {
    scan_look_ahead_block(&depth);
    got = find_next_element(&depth);
  } else if (got == 0 && g_nc_modal_state.compensation_state == 2) {
    got = kCancelAtProgramEnd;
  }
  if (got != kNextElementFound && got != kCancelAtProgramEnd) {
    serve_pending_element();
    return;
  }
  compute_radius_offset_points(offset_mode_of_state());
  save_block_state();
  restore_block_state_before_offset();
  end_start_up_element_at_next_start();
  start_wire_taper();
  serve_element(g_lookahead_snapshots.previous);
  if (got == kCancelAtProgramEnd) queue_cancel_at_program_end();
}

void continue_compensation() {
  NcMove served = g_nc_move;
  restore_saved_block_state();
  QueuedDepth depth;
  scan_look_ahead_block(&depth);
  int32_t got = find_next_element(&depth);
  if (got == kNoLineRead) {
    g_nc_move = served;
    g_nc_move.move_valid = 0;
    return;
  }
  if (got == kProgramEnded) {
    serve_pending_element();
    return;
  }
  bool still_on = g_nc_modal_state.compensation_state == 1;
  compute_radius_offset_points(offset_mode_of_state());
  save_block_state();
  restore_block_state_before_offset();
  if (still_on) join_offset_elements(depth.queued, depth.value);
  serve_element(g_lookahead_snapshots.previous);
  if (got == kCancelAtProgramEnd) queue_cancel_at_program_end();
}

void end_compensation_at_program_end() { serve_pending_element(); }

void cancel_compensation() {
  restore_previous_block_state();
  NcMove& move = g_nc_move;
  bool arc = is_arc(move.motion_type);
  bool empty = arc ? move.arc_length == 0.0 : !moves_at_all(move);
  serve_element(g_lookahead_snapshots.current);
  move.move_valid = empty ? 0 : 1;
  g_nc_modal_state.compensation_state = 0;
  if (arc) g_nc_scan_state.arc_word_block = 1;
}
