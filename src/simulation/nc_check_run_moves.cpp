// The check run's figures of one block; see nc_check_run_moves.h.
#include "simulation/nc_check_run_moves.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "nc/nc_cycle_time.h"
#include "nc/nc_nurbs_curve.h"
#include "simulation/check_run_figures.h"
#include "work_model/geometry.h"

namespace {

// Books one finished block into the check run's figures and the cycle-time totals. A dwell block
// adds only its time; other blocks first mark their D, H and T numbers and are then handled by
// motion type. Rapid moves are timed here at once, while lines, arcs and point lists hand their
// length to the shared feed segment, which is flushed before a rapid move or a dwell block. Each
// travelling move also updates the feed extremes and widens the extent boxes, so the positions and
// the tool pose must already stand at the block's end.
constexpr double kMinimumArcLength = 0.0001;
constexpr double kSecondsPerMinute = 60.0;

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

void widen_box(ExtentBox& box, const double* point) {
  for (int k = 0; k < 3; k++) {
    // Two separate tests, not an else, because the first point put into a box may have to set both
    // its upper and its lower side.
    if (point[k] > box.max[k]) box.max[k] = point[k];
    if (point[k] < box.min[k]) box.min[k] = point[k];
  }
}

bool cutting_move() {
  // Relies on the order of the motion constants, with the feed motions from kMotionLinear upwards.
  // A feed equal to the rapid feedrate does not count as cutting.
  return g_nc_move.motion_type >= kMotionLinear && g_nc_move.feed < g_define_settings.rapid_feedrate;
}

void finished_travel(double* delta) {
  for (int k = 0; k < 3; k++) delta[k] = g_nc_move_finished.end[k] - g_nc_move_finished.start[k];
}

void book_rapid_time(double seconds) {
  g_cycle_time_totals.rapid_time += seconds;
  g_cycle_time_totals.fast_time += seconds;
  add_cycle_time_to_current_tool(seconds);
}

void book_slow_feed_time(double seconds) {
  g_cycle_time_totals.feed_time += seconds;
  g_cycle_time_totals.slow_time += seconds;
  add_cycle_time_to_current_tool(seconds);
}

// The travel of X when strictly largest, else of Y when strictly largest,
// else of Z, at that axis' rapid speed and acceleration from rest to rest.
double rapid_move_time(const double* delta) {
  const double a[3] = {std::fabs(delta[0]), std::fabs(delta[1]), std::fabs(delta[2])};
  int axis = 2;
  if (a[0] > a[1] && a[0] > a[2]) {
    axis = 0;
  } else if (a[1] > a[0] && a[1] > a[2]) {
    axis = 1;
  }
  const MachineDefinition& d = g_machine_definition;
  // Rapid feeds are held per minute and divided by 60: 12000 becomes 200 per second. For a travel
  // of (30, -40, 10) the Y axis is chosen, with a distance of 40.
  return compute_move_time(a[axis], 0.0, d.rapid_feed[axis] / kSecondsPerMinute, 0.0, d.rapid_acceleration[axis]);
}

void mark_used_numbers() {
  CheckRunFigures& f = g_check_run_figures;
  const NcModalState& m = g_nc_modal_state;
  if (m.d_number >= 1 && m.d_number < kCheckRunOffsetNumberCount) f.d_used[m.d_number] = 1;
  if (m.h_number >= 1 && m.h_number < kCheckRunOffsetNumberCount) f.h_used[m.h_number] = 1;
  // The test for at least 1 comes before the cast, since a negative T word would turn into a huge
  // unsigned index. Number 0 is not marked.
  if (m.t_word >= 1 && static_cast<size_t>(m.t_word) < f.t_used.size()) f.t_used[static_cast<size_t>(m.t_word)] = 1;
}

void note_feed() {
  CheckRunFigures& f = g_check_run_figures;
  const double feed = g_nc_move.feed;
  // Written as a negation so that a NaN feed is turned away as well as zero and negative ones.
  if (!(feed > 0.0)) return;
  if (feed > f.max_feed) f.max_feed = feed;
  // With a rapid feedrate of 10000, a feed of 10000 can raise max_feed but not this figure; 9999
  // can raise both.
  if (feed < g_define_settings.rapid_feedrate && feed > f.max_feed_below_rapid) f.max_feed_below_rapid = feed;
  if (feed < f.min_feed) f.min_feed = feed;
}

bool cycle_with_dwell(int32_t code) { return code == 76 || code == 82 || code == 88 || code == 89; }

// The tool tip of the pose, in machine and in program coordinates.
void widen_by_tool_tip(bool cutting) {
  double tip[3];
  double axis[3];
  get_tool_pose(tip, axis);
  double program[3];
  // The pose is in machine coordinates, so the program point is found by taking the program origin
  // off.
  for (int k = 0; k < 3; k++) program[k] = tip[k] - g_program_origin.axes[k];
  widen_check_run_extents(program, tip, cutting);
}

// A finished program point lowered along the length axis by the tool's
// shift, as the tip stands below the compensated point.
void widen_by_finished_point(const double* finished, bool cutting) {
  double program[3] = {finished[0], finished[1], finished[2]};
  const int32_t length_axis = g_nc_modal_state.length_offset_axis;
  // With Z as the length axis, a finished Z of 150, a shift of 120 and an origin of 200 give a
  // program Z of 30 and a machine Z of 230. An axis outside 0 to 2 leaves the point unshifted.
  if (length_axis >= 0 && length_axis < 3) program[length_axis] -= g_current_tool.shift;
  double machine[3];
  for (int k = 0; k < 3; k++) machine[k] = program[k] + g_program_origin.axes[k];
  widen_check_run_extents(program, machine, cutting);
}

void widen_by_arc(bool cutting) {
  const NcModalState& m = g_nc_modal_state;
  ArcGeometry arc{};
  arc.axis_i = m.first_axis;
  arc.axis_j = m.second_axis;
  arc.axis_k = m.normal_axis;
  arc.direction = g_nc_move.motion_type;
  for (int k = 0; k < 3; k++) {
    arc.start[k] = g_nc_move_finished.start[k];
    arc.end[k] = g_nc_move_finished.end[k];
    arc.centre[k] = g_nc_move_finished.arc_centre[k];
  }
  arc.radius = g_nc_move.start_radius;
  arc.sweep = g_nc_move.sweep;
  double min[3];
  double max[3];
  if (arc_bounding_box(&arc, min, max) != 1) return;
  // Two opposite corners are enough, because the extent boxes are aligned with the axes and both
  // corners are lowered by the same shift.
  widen_by_finished_point(min, cutting);
  widen_by_finished_point(max, cutting);
}

void widen_by_control_points(bool cutting) {
  const NurbsBuffers& b = g_nurbs_buffers;
  if (!b.allocated || !b.control_points) return;
  // With positive weights a NURBS curve stays within the hull of its control points, so the box
  // encloses the curve but can be larger than it.
  for (int32_t i = 0; i < b.point_count && i < kNurbsMaxPoints; i++) widen_by_finished_point(b.control_points[i], cutting);
}

void account_rapid() {
  // Done even when the block turns out to have no travel, so a rapid block ends the feed segment
  // in every case.
  flush_feed_segment();
  double delta[3];
  finished_travel(delta);
  const double length = vec3_length(delta);
  if (!(length > 0.0)) return;
  g_cycle_time_totals.rapid_length += length;
  g_cycle_time_totals.fast_length += length;
  // Length and time use different measures: a travel of (3, 4, 0) books a length of 5, but the
  // time is that of 4 along Y.
  book_rapid_time(rapid_move_time(delta));
  note_feed();
  widen_by_tool_tip(false);
}

void account_line() {
  double delta[3];
  finished_travel(delta);
  const double length = vec3_length(delta);
  if (!(length > 0.0)) return;
  const double direction[3] = {delta[0] / length, delta[1] / length, delta[2] / length};
  // A straight line leaves in the direction it entered, so the same unit vector is given twice.
  // The length is above zero here, which keeps the division valid.
  accumulate_feed_segment(length, direction, direction);
  note_feed();
  const NcModalState& m = g_nc_modal_state;
  // Only a downward move in such a cycle adds the dwell: from Z 2 to Z -10 it is booked, on the
  // way back up it is not.
  if (cycle_with_dwell(m.cycle_code) && g_nc_move_finished.end[2] < g_nc_move_finished.start[2]) {
    book_slow_feed_time(m.dwell_time);
  }
  widen_by_tool_tip(cutting_move());
}

void account_arc() {
  const double arc = g_nc_move.arc_length;
  const double helix = g_nc_move.helix_height;
  // A helix unrolls into a right triangle: an arc length of 30 with a height of 40 gives a path of
  // 50. A flat arc has height 0 and keeps its arc length.
  const double length = std::sqrt(arc * arc + helix * helix);
  if (!(length > kMinimumArcLength)) return;
  // Arcs and point lists pass zero vectors, as they have no single direction for the whole block.
  const double none[3] = {};
  accumulate_feed_segment(length, none, none);
  note_feed();
  widen_by_arc(cutting_move());
}

void account_point_list() {
  const double length = measure_nurbs_length();
  if (!(length > 0.0)) return;
  const double none[3] = {};
  accumulate_feed_segment(length, none, none);
  note_feed();
  widen_by_control_points(cutting_move());
}

}  // namespace

void widen_check_run_extents(const double* program, const double* machine, bool cutting) {
  CheckRunFigures& f = g_check_run_figures;
  widen_box(f.all_program, program);
  widen_box(f.all_machine, machine);
  // A cutting point has already widened the all-move boxes above, so it counts in both pairs.
  if (!cutting) return;
  widen_box(f.cut_program, program);
  widen_box(f.cut_machine, machine);
}

void account_check_run_block() {
  const NcModalState& m = g_nc_modal_state;
  if (m.dwell_flag) {
    flush_feed_segment();
    const double seconds = m.dwell_time;
    // The dwell counts as rapid or as slow feed time according to the motion type in force, and in
    // both cases also for the current tool.
    if (g_nc_move.motion_type == kMotionRapid) {
      book_rapid_time(seconds);
    } else {
      book_slow_feed_time(seconds);
    }
    return;
  }
  mark_used_numbers();
  const int32_t type = g_nc_move.motion_type;
  if (type == kMotionRapid) {
    account_rapid();
  } else if (type == kMotionLinear) {
    account_line();
  } else if (is_arc(type)) {
    account_arc();
  } else if (type == kMotionPointList) {
    account_point_list();
  }
}
