// The post-scan geometry of a block. Stateless.
#include "nc/nc_block_geometry.h"

#include <cmath>

#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_g10_data.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_tilted_plane.h"
#include "nc/nc_transforms.h"
#include "nc/nc_work_coordinates.h"

namespace {

// Completes a block once its words are scanned: it closes a rotation entry, solves the tool
// orientation, finds arc centres and sweeps, and then applies offset data, shifts and tilted
// planes. run_block_geometry fixes the order, because later steps read what earlier ones write;
// the pole, for instance, must be placed before an arc or polar line uses it. The steps share the
// modal state and `g_nc_move`, where the results stay. An error is reported through set_nc_error,
// and the remaining steps still run.
constexpr double kPi = 3.14159265358979323846;

const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool fanuc_like() { return settings().product_code == kProductFanucLike; }
bool osp() { return settings().product_code == kProductOsp; }
bool heidenhain() { return settings().heidenhain_dialect != 0; }

bool is_arc(int32_t type) { return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc; }

bool same_in_plane(const double* p, const double* q) {
  // The normal axis is left out, so a helix of whole turns counts as the same point: (10, 0, 0)
  // and (10, 0, -5) match in XY. The comparison is exact, without a tolerance.
  return p[modal().first_axis] == q[modal().first_axis] && p[modal().second_axis] == q[modal().second_axis];
}

bool ijk_all_zero(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

void table_work_offset() {
  rotate_work_offset_for_table(g_nc_move.end, g_nc_scan_state.w_word);
  for (int axis = 0; axis < kAxisCount; axis++) {
    // The axis words served as input to the rotation above, so the ends go back to the start and
    // the block makes no move. Resetting them first would lose that input.
    g_nc_move.end[axis] = g_nc_move.start[axis];
    modal().last_commanded_position[axis] = g_nc_move.start[axis];
  }
}

// The rotary end angles for the tool axis in `axis`.
void solve_rotary_angles(const double* axis) {
  double tip[3];
  double current_axis[3];
  get_tool_pose(tip, current_axis);
  // The tip stays where it is and the axis alone changes. This happens before the hook is asked,
  // so the pose is updated even when no angles are found.
  set_tool_pose(tip, axis);
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  double angles[2] = {g_nc_move.end[3], g_nc_move.end[4]};
  // Without a hook, or when it finds no solution, the rotary ends keep their values.
  if (!hooks.tool_vector_to_rotary_angles || !hooks.tool_vector_to_rotary_angles(axis, angles)) return;
  g_nc_move.end[3] = settings().rotary_reversed[0] ? -angles[0] : angles[0];
  g_nc_move.end[4] = settings().rotary_reversed[1] ? -angles[1] : angles[1];
}

void update_tool_vector_fields() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  // The previous angle counts too, so the block that cancels a taper still gets its closing
  // vectors.
  bool taper = m.previous_wire_taper_angle != 0.0 || m.wire_taper_angle != 0.0;
  if (!settings().tcl_vector_interpolation && !taper) return;
  if (!move.move_valid) {
    if (m.wire_taper_marker == 1) {
      // No move is there to carry a vector, so the accumulated sums are just passed on as the
      // current words.
      for (int k = 0; k < 3; k++) m.ijk_words[k] = m.ijk_accumulators[k];
    }
    return;
  }
  const double* source = m.saved_tool_axis;
  bool linear = move.motion_type == kMotionRapid || move.motion_type == kMotionLinear;
  // On an arc I, J and K are centre offsets, so they serve as a tool vector on lines alone.
  // Otherwise the taper sums are used, and failing those the saved axis.
  if (linear && !ijk_all_zero(m.ijk_words)) {
    source = m.ijk_words;
  } else if (m.wire_taper_marker == 1 && !ijk_all_zero(m.ijk_accumulators)) {
    source = m.ijk_accumulators;
  }
  for (int k = 0; k < 3; k++) {
    // The old end must become the start before it is overwritten. From (0, 0, 1) to (0.6, 0, 0.8)
    // the delta is (0.6, 0, -0.2).
    move.tool_vector_start[k] = move.tool_vector_end[k];
    move.tool_vector_delta[k] = source[k] - move.tool_vector_start[k];
    move.tool_vector_end[k] = source[k];
  }
}

void tool_vector_step() {
  NcModalState& m = modal();
  if (m.tcp_mode != 2) return;
  int32_t type = g_nc_move.motion_type;
  bool linear = type == kMotionRapid || type == kMotionLinear;
  if (!settings().siemens_dialect) {
    if (linear && !ijk_all_zero(m.ijk_words)) solve_rotary_angles(m.ijk_words);
  } else if (!ijk_all_zero(m.siemens_orientation_vector) || m.siemens_angle_mode) {
    // Angles are converted first, since the solver below takes a vector.
    if (m.siemens_angles_given) compute_tool_axis_vector(m.siemens_orientation_angles, m.siemens_orientation_vector);
    if (settings().tcl_vector_interpolation) {
      // update_tool_vector_fields reads `ijk_words` as its source on lines, so the orientation is
      // copied there.
      for (int k = 0; k < 3; k++) m.ijk_words[k] = m.siemens_orientation_vector[k];
    }
    solve_rotary_angles(m.siemens_orientation_vector);
  } else if (settings().tcl_vector_interpolation) {
    for (int k = 0; k < 3; k++) {
      // A block without an orientation holds the saved axis, so interpolation has no change of
      // direction to spread over the move.
      m.siemens_orientation_vector[k] = m.saved_tool_axis[k];
      m.ijk_words[k] = m.saved_tool_axis[k];
    }
  }
  update_tool_vector_fields();
}

// The HEIDENHAIN polar end: radius and angle about the pole, exact at
// quarter turns.
void place_polar_end(NcMove& move) {
  NcModalState& m = modal();
  double sine = 0.0, cosine = 1.0;
  exact_sin_cos(m.heidenhain_polar_angle, &sine, &cosine);
  // With the pole at (5, 5), radius 10 and angle 90, the end is (5, 15).
  move.end[m.first_axis] = move.arc_centre[m.first_axis] + cosine * m.heidenhain_polar_radius;
  move.end[m.second_axis] = move.arc_centre[m.second_axis] + sine * m.heidenhain_polar_radius;
}

void heidenhain_centre_step() {
  NcModalState& m = modal();
  if (!heidenhain() || m.ijk_seen != 1) return;
  int32_t axes[2] = {m.first_axis, m.second_axis};
  for (int32_t axis : axes) {
    double value = m.ijk_words[axis];
    if (m.incremental_mode) value += g_nc_move.start[axis];
    g_nc_move.arc_centre[axis] = value;
  }
  // Marks the centre as placed but still present. Left at 1, an incremental centre would be added
  // to the start again at the next call.
  m.ijk_seen = 2;
}

// The centre of an arc given by I, J, K (HEIDENHAIN: by its C words, already
// set). Without centre words in the block the previous centre is kept.
void centre_from_vector_words() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  if (heidenhain() || !m.ijk_seen) return;
  bool upper_guide = settings().wire && m.tcp_mode == 2;
  const double* source = upper_guide ? m.upper_guide_ijk : m.ijk_words;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  // Centre words count from the start point: start (10, 0) with I-10 puts the centre at (0, 0).
  move.arc_centre[a] = move.start[a] + source[a];
  move.arc_centre[b] = move.start[b] + source[b];
}

// The centre of an arc given by its radius (start and end differ in the
// plane): on the perpendicular bisector, h from the chord's middle, on the
// side the direction and the radius's sign choose.
void centre_from_radius() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  // Equal points give no chord, and the division by `d` below would be by zero.
  if (same_in_plane(move.start, move.end)) return;
  double radius = move.start_radius;
  double da = (move.end[a] - move.start[a]) / 2.0;
  double db = (move.end[b] - move.start[b]) / 2.0;
  double d = std::sqrt(da * da + db * db);
  double square = radius * radius - d * d;
  // A radius shorter than half the chord cannot reach both points; h becomes 0 and the centre
  // falls on the chord's middle.
  double h = square > 0.0 ? std::sqrt(square) : 0.0;
  // The unit vector to the right of the chord. From (0, 0) to (6, 0) with radius 5, d is 3 and h
  // is 4: clockwise gives the centre (3, -4), counter-clockwise (3, 4). Radius -5 swaps the two,
  // which selects the arc longer than half a turn.
  double ua = db / d;
  double ub = -da / d;
  bool clockwise = move.motion_type == kMotionClockwiseArc;
  if ((clockwise && radius < 0.0) || (!clockwise && radius > 0.0)) {
    ua = -ua;
    ub = -ub;
  }
  move.arc_centre[a] = move.start[a] + da + h * ua;
  move.arc_centre[b] = move.start[b] + db + h * ub;
}

void arc_step() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  if (!is_arc(move.motion_type)) return;
  int32_t n = m.normal_axis;
  // The axis points the positive way for both directions; the motion type alone tells clockwise
  // from counter-clockwise.
  for (int k = 0; k < 3; k++) move.arc_axis[k] = k == n ? 1.0 : 0.0;
  move.helix_height = move.end[n] - move.start[n];
  if (m.arc_form == 2) {
    centre_from_radius();
  } else {
    centre_from_vector_words();
  }
  move.arc_centre[n] = move.start[n];
  bool no_centre_words = m.arc_form == 2 || !m.ijk_seen;
  // Equal start and end without centre words describe no arc, so the sweep is 0. With centre words
  // the same points mean a full circle, which measure_arc_with_centre produces.
  if (!m.heidenhain_direction && no_centre_words && same_in_plane(move.start, move.end)) {
    move.sweep = 0.0;
    move.arc_length = 0.0;
    return;
  }
  // The end must be placed before the measurement, which reads it for the end radius and the
  // sweep.
  if (m.heidenhain_polar) place_polar_end(move);
  measure_arc_with_centre();
}

void polar_line_step() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  bool linear = move.motion_type == kMotionRapid || move.motion_type == kMotionLinear;
  if (!linear || !m.heidenhain_polar) return;
  // The pole is read from `arc_centre`, so heidenhain_centre_step must have run for a centre given
  // in this block.
  place_polar_end(move);
}

bool builds_tilted_plane() {
  const TiltedPlaneState& plane = g_tilted_plane_state;
  bool g68_2 = block_has_g_code(kBlockCodeG68_2);
  // This dialect accepts every plane kind; the HEIDENHAIN and OSP tests below also require their
  // own kind or plane code.
  if (fanuc_like()) return g68_2 || block_has_g_code(254);
  if (heidenhain()) return g68_2 && plane.kind == 5;
  if (osp()) return g68_2 && plane.osp_plane_code == 313;
  return false;
}

void tilted_plane_step() {
  if (!builds_tilted_plane()) return;
  TiltedPlaneState& plane = g_tilted_plane_state;
  switch (plane.kind) {
    case 2:
      modal().block_g_code = 65;
      // This kind writes a rotated copy of one work offset into another entry and leaves no tilted
      // plane active.
      plane.state = 0;
      copy_rotated_work_offset(plane.source_entry, plane.origin[0], plane.origin[1], plane.origin[2],
                               plane.spatial_angles[0], plane.spatial_angles[1], plane.target_entry);
      return;
    case 3:
      build_rotary_angles_plane_matrix();
      return;
    case 4:
      build_cycle800_matrix();
      // The length state is set before the tool base point is updated, so the update runs with
      // length compensation on.
      modal().length_state = 1;
      update_tool_base_point_offset();
      return;
    case 5: {
      int32_t position = 0;
      // The dialect hook gets the whole line from its start and may build the plane itself; the
      // general builder runs if it declines.
      if (!offer_nc_dialect_word(g_nc_run_status.line, &position, kDialectPlaneSpatial)) build_plane_spatial_matrix();
      return;
    }
    default:
      build_euler_plane_matrix();
      return;
  }
}

void zero_feed_step() {
  const NcMove& move = g_nc_move;
  // Rapid moves need no feed. For the others, the loop reports an error only if some axis, rotary
  // ones included, really moves.
  if (!settings().check_zero_feed || move.motion_type <= kMotionRapid || move.feed != 0.0) return;
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (move.start[axis] != move.end[axis]) {
      set_nc_error(kNcErrorZeroFeed);
      return;
    }
  }
}

}  // namespace

void complete_rotation_entry() {
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  if (rotations.count >= kMaxCoordinateRotations) return;
  NcModalState& m = modal();
  CoordinateRotation& entry = rotations.entries[rotations.count];
  // With neither an angle nor a plane given, the angle comes from the settings. An explicit angle
  // of 0 with a chosen plane stays 0.
  if (entry.angle == 0.0 && entry.plane_kind == 0) entry.angle = settings().rotation_angle;
  // Plane kind 3 matches no branch below and keeps this order, a rotation in X and Y about Z.
  int32_t axes[3] = {0, 1, 2};
  if (entry.plane_kind == 0) {
    axes[0] = m.first_axis;
    axes[1] = m.second_axis;
    axes[2] = m.normal_axis;
  } else if (entry.plane_kind == 1) {
    axes[0] = 1; axes[1] = 2; axes[2] = 0;
  } else if (entry.plane_kind == 2) {
    axes[0] = 2; axes[1] = 0; axes[2] = 1;
  }
  for (int k = 0; k < 3; k++) entry.axes[k] = axes[k];
  exact_sin_cos(entry.angle, &entry.sine, &entry.cosine);
  // The entry was filled at index `count`, so the count rises last. State 2 then keeps
  // run_block_geometry from completing it a second time.
  rotations.count++;
  rotations.state = 2;
  CoordinateRotation& first = rotations.entries[0];
  // A plain rotation after one with a chosen plane replaces it instead of stacking on it, so one
  // entry remains.
  if (rotations.count == 2 && first.plane_kind > 0 && rotations.entries[1].plane_kind == 0) {
    first = rotations.entries[1];
    rotations.count = 1;
  }
  // A plain rotation by 0 degrees changes nothing, so the list is emptied and rotation is off.
  if (first.plane_kind == 0 && first.angle == 0.0) {
    rotations.count = 0;
    rotations.state = 0;
  }
  refresh_status_bar_during_run();
}

void measure_arc_with_centre() {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  int32_t n = m.normal_axis;
  move.arc_centre[n] = move.start[n];
  double sa = move.start[a] - move.arc_centre[a];
  double sb = move.start[b] - move.arc_centre[b];
  double ea = move.end[a] - move.arc_centre[a];
  double eb = move.end[b] - move.arc_centre[b];
  double start_radius = std::sqrt(sa * sa + sb * sb);
  double end_radius = std::sqrt(ea * ea + eb * eb);
  // Overwrites the programmed radius with the measured, unsigned one: R-5 becomes 5.
  // centre_from_radius needs the sign, so it must run before this.
  move.start_radius = start_radius;
  move.end_radius = end_radius;
  // Radii that differ too much raise the error, but the fields below are still filled.
  if (std::fabs(start_radius - end_radius) >= static_cast<double>(settings().radius_tolerance)) {
    set_nc_error(kNcErrorArcRadius);
  }
  for (int k = 0; k < 3; k++) {
    move.start_unit_vector[k] = 0.0;
    move.end_unit_vector[k] = 0.0;
  }
  // A centre lying on the point has no direction; the unit vector stays zero instead of dividing
  // by zero.
  if (start_radius > 0.0) {
    move.start_unit_vector[a] = sa / start_radius;
    move.start_unit_vector[b] = sb / start_radius;
  }
  if (end_radius > 0.0) {
    move.end_unit_vector[a] = ea / end_radius;
    move.end_unit_vector[b] = eb / end_radius;
  }
  // Equal ends in the plane mean a full turn. The angle calculation alone would give 0 for them.
  double sweep = 2.0 * kPi;
  if (!same_in_plane(move.start, move.end)) {
    const double* s = move.start_unit_vector;
    const double* e = move.end_unit_vector;
    double dot = s[a] * e[a] + s[b] * e[b];
    // Rounding can push the product just past 1, where acos returns NaN.
    if (dot > 1.0) dot = 1.0;
    if (dot < -1.0) dot = -1.0;
    sweep = std::acos(dot);
    double cross = s[a] * e[b] - s[b] * e[a];
    bool clockwise = move.motion_type == kMotionClockwiseArc;
    // acos gives the smaller angle, 0 to pi, and the cross product tells which way it runs. From
    // (1, 0) to (0, 1) it is a quarter turn counter-clockwise, so clockwise takes the remaining
    // three quarters.
    if ((clockwise && cross > 0.0) || (!clockwise && cross < 0.0)) sweep = 2.0 * kPi - sweep;
    // Different points in the same direction from the centre also count as a full turn.
    if (sweep == 0.0) sweep = 2.0 * kPi;
  }
  move.sweep = sweep;
  // The mean of both radii is used, so a small difference is shared out: radii 10 and 10.2 over
  // half a turn give about 31.73.
  move.arc_length = (start_radius + end_radius) * sweep * 0.5;
  if (m.wire_taper_marker > 0) adjust_arc_for_wire_taper(&move.arc_length, sweep, start_radius, end_radius);
}

void run_block_geometry() {
  NcModalState& m = modal();
  if (g_nc_scan_state.table_work_offset_code) {
    table_work_offset();
    // Such a block makes no move, so none of the other steps may run on its words.
    return;
  }
  bool rotation_block = (fanuc_like() && block_has_g_code(68)) || (osp() && block_has_g_code(127));
  // State 1 means an entry is open; a completed list is left alone.
  if (rotation_block && g_coordinate_rotation_list.state == 1) complete_rotation_entry();
  tool_vector_step();
  // Must run before the arc and polar steps, which read the centre it sets.
  heidenhain_centre_step();
  arc_step();
  polar_line_step();
  bool linear = g_nc_move.motion_type == kMotionRapid || g_nc_move.motion_type == kMotionLinear;
  if (heidenhain() && linear && m.ijk_seen) g_nc_move.arc_length = 0.0;
  apply_pending_g10_data();
  if (osp() && g_nc_scan_state.osp_selection_mode == kOspSelectionG16) {
    carry_positions_for_osp_g16();
    // Cleared after use, so the positions are carried over once for each selection.
    g_nc_scan_state.osp_selection_mode = 0;
  }
  if (block_has_g_code(92)) apply_g92_setting();
  if (fanuc_like() && m.g52_block) apply_g52_shift();
  tilted_plane_step();
  // Runs last because earlier steps can still change the ends; the check has to compare the final
  // ones.
  zero_feed_step();
}
