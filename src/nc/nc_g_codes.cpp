// The G-code table. Stateless.
#include "nc/nc_g_codes.h"

#include <cctype>
#include <cstdlib>

#include "host/shell_status_services.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/plane_axes.h"
#include "nc/nc_address_words.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_transforms.h"
#include "nc/nc_word_readers.h"
#include "nc/nc_work_coordinates.h"
#include "platform/numbers.h"

namespace {

// Reads one G word, records it for the block and applies its effect to the shared modal, move,
// rotation and tilted-plane state. Codes 70 to 89 go to the cycle handler; the others try the
// table common to all dialects first and reach a dialect's own table only if that one declines.
// Many codes just set a flag or a change marker for later steps, such as the rotation cancel that
// the finished-move step completes. A few read further words themselves or end the scan of the
// block.
const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool fanuc_like() { return settings().product_code == kProductFanucLike; }
bool osp() { return settings().product_code == kProductOsp; }
bool heidenhain() { return settings().product_code == kProductHeidenhain; }
bool has_rotary_axes() { return g_machine_definition.rotary_type != kRotaryNone; }

// The digit of a decimal code: the word's value text (blanks and tabs at its
// end skipped) ends in '.' and one of 1, 2, 4, 5, 9. 0 when it does not.
int32_t decimal_digit(const char* line, int32_t start, int32_t end) {
  while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) end--;
  // The shortest match is a point and one digit. "54.1" gives 1, while "54" and "54.10" give 0.
  if (end - start < 2 || line[end - 2] != '.') return 0;
  char digit = line[end - 1];
  if (digit == '1' || digit == '2' || digit == '4' || digit == '5' || digit == '9') return digit - '0';
  return 0;
}

// Gives these decimal codes a number of their own, so that G50.1 does not run the case of G50.
// Others, such as G43.4 or G54.1, keep the whole number and are told apart later by the decimal
// digit.
int32_t stored_code(int32_t code, int32_t decimal) {
  if (code == 7 && decimal == 1) return kBlockCodeG7_1;
  if (code == 50 && decimal == 1) return kBlockCodeG50_1;
  if (code == 51 && decimal == 1) return kBlockCodeG51_1;
  if (code == 53 && decimal == 1) return kBlockCodeG53_1;
  if (code == 68 && decimal == 2) return kBlockCodeG68_2;
  return code;
}

void cancel_cycle() {
  modal().cycle_code = kNoCycle;
  modal().r_level = 0.0;
}

void set_motion(int32_t type, bool arc_word) {
  NcModalState& m = modal();
  // A negative plane code means the plane is seen from the other side, so the arcs swap: 5 - 2 = 3
  // and 5 - 3 = 2.
  if (arc_word && m.plane_code < 0) type = 5 - type;
  g_nc_move.motion_type = type;
  if (arc_word) g_nc_scan_state.arc_word_block = 1;
  // Any motion code ends an active cycle, G0 and G1 included.
  cancel_cycle();
}

// Settings other than these three leave the axis as it was. select_plane repeats the choice for
// types A and B, so their axis follows a plane change, while type C stays on index 2.
void set_length_axis_for_g43() {
  NcModalState& m = modal();
  int32_t type = settings().length_offset_type;
  if (type == kLengthOffsetFanucA) m.length_offset_axis = m.default_length_axis;
  if (type == kLengthOffsetFanucB) m.length_offset_axis = m.normal_axis;
  if (type == kLengthOffsetFanucC) m.length_offset_axis = 2;
}

void mazak_vector_for_length() {
  NcModalState& m = modal();
  if (!settings().mazak_dialect) return;
  m.vector_length_flag = 0;
  if (settings().automatic_tool_offset && settings().rotary_letters[0] == 'B') {
    update_length_offset_vector(m.machine_coordinate_target[3]);
  }
}

// State 1 is G43 and -1 is G44. The length is looked up with the H number in effect when this word
// is read.
void switch_length_on(int32_t state) {
  NcModalState& m = modal();
  m.length_state = state;
  m.length = tool_length_for_state(m.h_number, state);
  m.pending_length = m.length;
  m.length_changed = 1;
  set_length_axis_for_g43();
  mazak_vector_for_length();
}

void set_tcp_mode_unless_fixed(int32_t mode) {
  // A non-zero setting pins the mode, so program codes cannot change it.
  if (settings().tool_centre_control == 0) modal().tcp_mode = mode;
}

void start_tool_centre_control(int32_t mode) {
  // Without rotary axes the whole word is ignored, and even the length is not switched on.
  if (!has_rotary_axes()) return;
  switch_length_on(1);
  set_tcp_mode_unless_fixed(mode);
  // Marker 1 announces the start of tool centre control; g49_cancel sets 2 for its end.
  modal().tcp_change_marker = 1;
  if (mode == 2) {
    modal().solver_hint = 0;
    // Just the axis is wanted here; the tip is a throwaway output.
    double tip[3];
    get_tool_pose(tip, modal().saved_tool_axis);
  }
}

void cancel_length(bool keep_on_g49) {
  NcModalState& m = modal();
  // Has to be tested before the state is cleared, because a G49 with no length active must not set
  // the kept state.
  if (keep_on_g49 && m.length_state != 0 && settings().g49_mode == 1) m.g49_kept_state = 1;
  m.length_state = 0;
  m.length = 0.0;
}

void g49_cancel() {
  NcModalState& m = modal();
  cancel_length(true);
  // Remembered before the mode changes. The comparison at the end then updates the menu only on a
  // real change, as a pinned mode stays the same.
  int32_t tcp_before = m.tcp_mode;
  if (tcp_before != 0) {
    m.tcp_change_marker = 2;
    reset_positions_to_start_point();
  }
  set_tcp_mode_unless_fixed(0);
  mazak_vector_for_length();
  refresh_status_bar_during_run();
  if (tcp_before != m.tcp_mode) update_menu_checks();
}

void compensation_side(int32_t side) {
  NcModalState& m = modal();
  // Left and right swap when the plane is seen from the other side, as the arcs do in set_motion.
  if (m.plane_code < 0) side = -side;
  m.compensation_side = side;
  const ToolOffsetMemory& memory = g_tool_offset_memory;
  int32_t d = m.d_number;
  double radius = 0.0;
  if (d >= 0 && d <= kMaxOffsetNumber) radius = static_cast<double>(memory.d[d]) + static_cast<double>(memory.d_wear[d]);
  // Here the radius comes from the D value of the current tool's pot, without wear. A missing or
  // zero value falls back to half the tool diameter, so a tool of diameter 10 gives 5.
  if (heidenhain() || m.cylindrical_interpolation) {
    int32_t pot = g_tool_table.current_pot.load();
    radius = (pot >= 0 && pot <= kMaxOffsetNumber) ? static_cast<double>(memory.d[pot]) : 0.0;
    if (radius == 0.0) radius = g_current_tool.shape.diameter / 2.0;
  }
  // The sign carries the side: radius 5 gives 5 for side 1 and -5 for side -1.
  m.signed_radius = side * radius;
  // A repeated G41 or G42 renews side and radius without restarting a compensation already under
  // way.
  if (m.compensation_state == 0) m.compensation_state = 1;
}

void g40_cancel() {
  NcModalState& m = modal();
  // Read before clearing, because the wire taper side below depends on it.
  int32_t side_before = m.compensation_side;
  m.compensation_side = 0;
  // State 2 requests the end; with no compensation started, the state stays as it is.
  if (m.compensation_state == 1) m.compensation_state = 2;
  if (!settings().wire) return;
  m.wire_taper_side = side_before == 1 ? 2 : 0;
  m.previous_wire_taper_angle = g_nc_scan_state.compensation_saved_taper_angle;
  m.wire_taper_angle = 0.0;
  m.ijk_accumulators[0] = 0.0;
  m.ijk_accumulators[1] = 0.0;
}

// G4: the dwell time of the first P (FANUC-like also X, OSP also F) later in
// the block; the scan goes on after that word's letter.
void dwell_word(const char* line, int32_t* position) {
  modal().dwell_flag = 1;
  if (!fanuc_like() && !osp()) return;
  // Looks ahead without consuming the words in between. If no time word is found, the earlier
  // dwell time and the position both stay unchanged.
  for (int32_t k = *position; line[k] != '\0' && line[k] != '\n'; k++) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[k])));
    bool found = c == 'P' || (fanuc_like() && c == 'X') || (osp() && c == 'F');
    if (!found) continue;
    modal().dwell_time = read_time_word_ms(line, k + 1);
    *position = k + 1;
    return;
  }
}

void point_list_block(const char* line, int32_t* position, char marker) {
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  // Without an installed hook no points are read here, yet the motion type still changes and the
  // block still ends.
  if (hooks.read_nc_point_list) hooks.read_nc_point_list(line, position, marker);
  g_nc_move.motion_type = kMotionPointList;
  g_nc_scan_state.scan_ended = 1;
}

void select_plane(int32_t code) {
  NcModalState& m = modal();
  m.plane_code = code;
  // Comes after the new plane code and before the length axis is chosen, since type B takes the
  // normal axis.
  update_plane_axes();
  int32_t type = settings().length_offset_type;
  if (type == kLengthOffsetFanucA) m.length_offset_axis = m.default_length_axis;
  if (type == kLengthOffsetFanucB) m.length_offset_axis = m.normal_axis;
}

// G54 to G59, G54.1: a P directly after the word with a number n selects
// n + 6; G54.1 alone selects 7. An entry outside the table ignores the word.
void work_coordinate_word(const char* line, int32_t* position, int32_t code, int32_t decimal) {
  // G54 to G59 give entries 1 to 6, so the numbered systems begin at 7. G54 P3 and G54.1 P3 both
  // select entry 9.
  int32_t entry = code - 53;
  if (code == 54 && decimal == 1) entry = 7;
  if (code == 54) {
    int32_t k = *position;
    while (line[k] == ' ' || line[k] == '\t') k++;
    bool p_follows = line[k] == 'P' || line[k] == 'p';
    // A P without a digit right behind it is left for the scanner, and the entry chosen above
    // stands.
    if (p_follows && std::isdigit(static_cast<unsigned char>(line[k + 1]))) {
      int consumed = 0;
      int32_t number = parse_int_prefix(line + k + 1, &consumed);
      *position = k + 1 + consumed;
      // The number is already consumed at this point, so a P out of range is skipped along with
      // the G word and the current system stays selected.
      if (number < 1 || number > kMaxWorkOffsetEntry - 6) return;
      entry = number + 6;
    }
  }
  select_work_coordinate_system(entry);
}

void scaling_on() {
  ScalingMirrorState& scaling = g_scaling_mirror_state;
  scaling.scaling_on = 1;
  // The current end serves as the centre until something else replaces it.
  for (int axis = 0; axis < 3; axis++) scaling.scaling_centres[axis] = g_nc_move.end[axis];
  // The FANUC-like dialect starts with separate factors per axis; the others start with one common
  // factor of 1, which leaves sizes unchanged.
  if (fanuc_like()) {
    scaling.uniform = 0;
  } else {
    scaling.uniform_factor = 1.0;
    scaling.uniform = 1;
  }
}

bool ijk_letter_follows(const char* line, int32_t position) {
  // The letters come from the settings, so they need not be I, J and K. Only text behind the G
  // word is searched.
  const char* letters = settings().arc_centre_letters;
  for (int32_t k = position; line[k] != '\0'; k++) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[k])));
    if (c == letters[0] || c == letters[1] || c == letters[2]) return true;
  }
  return false;
}

// Starts the definition of a new rotation entry. The current end point is
// kept: the axis words of the block give the centre.
void start_rotation_entry(const double* centre) {
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  rotations.state = 1;
  // The new entry sits at index count and is not counted yet. With a full list nothing is written,
  // although the state has already become 1.
  if (rotations.count >= kMaxCoordinateRotations) return;
  CoordinateRotation& entry = rotations.entries[rotations.count];
  entry.angle = 0.0;
  entry.plane_kind = 0;
  for (int axis = 0; axis < 3; axis++) entry.centre[axis] = centre[axis];
}

void g68_rotation(const char* line, int32_t position) {
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  for (int32_t e = 0; e < rotations.count; e++) {
    // One entry of kind 0 makes the new G68 replace the whole list. If all entries are of other
    // kinds, the new one is placed behind them.
    if (rotations.entries[e].plane_kind == 0) {
      rotations.count = 0;
      break;
    }
  }
  double zero[3] = {0.0, 0.0, 0.0};
  // With a centre letter in the block the centre starts from zero instead of the current end.
  start_rotation_entry(ijk_letter_follows(line, position) ? zero : g_nc_move.end);
}

void g127_rotation() {
  NcModalState& m = modal();
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  // Accepted only while the coordinate conversion is on, polar interpolation is off and no
  // rotation is being defined, active or ending.
  if (rotations.state != 0 || m.polar_interpolation || !m.osp_coordinate_conversion) return;
  rotations.count = 0;
  double zero[3] = {0.0, 0.0, 0.0};
  start_rotation_entry(zero);
  // Set after start_rotation_entry, which resets the kind to 0. The count was just emptied, so the
  // new entry is at index 0.
  rotations.entries[0].plane_kind = 2;
  m.ijk_words[0] = 0.0;
  m.ijk_words[1] = 1.0;
  m.ijk_words[2] = 0.0;
  redraw_axis_labels_during_run();
}

void g254_plane() {
  TiltedPlaneState& plane = g_tilted_plane_state;
  // The plane takes its angles from where the fourth and fifth machine axes stand when the word is
  // read; later axis movement does not alter them.
  plane.spatial_angles[0] = g_machine_position.axes[3].load();
  plane.spatial_angles[1] = g_machine_position.axes[4].load();
  for (double& origin : plane.origin) origin = 0.0;
  plane.state = 1;
  plane.frame_flag = 1;
  plane.kind = 3;
  mark_frames_display_list();
  redraw_axis_labels_during_run();
}

void cylindrical_on() {
  NcModalState& m = modal();
  m.cylindrical_interpolation = 1;
  // The sign gives just the viewing side, so it is dropped for the comparison. Planes other than
  // ZX and YZ keep the previous cylindrical axis.
  int32_t plane = std::abs(m.plane_code);
  if (plane == kPlaneZX) m.cylindrical_axis = 0;
  if (plane == kPlaneYZ) m.cylindrical_axis = 1;
  update_plane_axes();
}

void start_cycle(int32_t code) {
  NcModalState& m = modal();
  m.cycle_code = code;
  // Keeps the G90 or G91 mode in effect at the cycle word, apart from later changes of the modal
  // one.
  m.cycle_incremental_mode = m.incremental_mode;
  m.repeat_count = 1;
  // The level before the cycle is the move's start on the normal axis, so it has to be taken now.
  m.initial_level = g_nc_move.start[m.normal_axis];
}

bool is_drilling_cycle(int32_t code) { return code == 73 || code == 74 || code == 76 || (code >= 81 && code <= 89); }

bool is_other_cycle_code(int32_t code) {
  return code == 70 || code == 71 || code == 72 || code == 75 || code == 77 || code == 78 || code == 79;
}

// The codes of every dialect; returns true when `code` was one of them.
bool apply_common_code(const char* line, int32_t* position, int32_t code, int32_t decimal) {
  // The switch sees stored codes, so decimal codes with their own number arrive as separate cases.
  // Returning true keeps the dialect tables from seeing the code.
  NcModalState& m = modal();
  switch (code) {
    case 0: case 1: set_motion(code, false); return true;
    case 2: case 3: set_motion(code, true); return true;
    case 4: dwell_word(line, position); return true;
    case 6:
      // G6 without .2 is accepted and does nothing.
      if (decimal == 2) point_list_block(line, position, 'K');
      return true;
    case 17: case 18: case 19: select_plane(code); return true;
    case 90: m.incremental_mode = 0; return true;
    case 91: m.incremental_mode = 1; return true;
    case 98: m.return_level = 1; return true;
    case 99: m.return_level = 0; return true;
    case 39: m.corner_arc_request = 1; return true;
    // What follows a macro code on the line is not scanned as ordinary words.
    case 65: case 66: case 67: g_nc_scan_state.scan_ended = 1; return true;
    case 40: g40_cancel(); return true;
    case 41: compensation_side(1); return true;
    case 42: compensation_side(-1); return true;
    case 50: g_scaling_mirror_state.scaling_on = 0; return true;
    case 51: scaling_on(); return true;
    case 254: g254_plane(); return true;
    case 255:
      g_tilted_plane_state.state = 0;
      g_tilted_plane_state.frame_flag = 0;
      g_tilted_plane_state.kind = 0;
      mark_frames_display_list();
      redraw_axis_labels_during_run();
      return true;
    case kBlockCodeG7_1:
      m.block_g_code = kBlockCodeG7_1;
      // Marked here as well because G107 arrives under this code after being marked as 107.
      mark_block_g_code(kBlockCodeG7_1);
      cylindrical_on();
      return true;
    case 27: m.return_state = 3; return true;
    case 28: m.return_state = 1; m.g30_point_index = 0; return true;
    case 29: m.return_state = 2; return true;
    // G28 and G30 share state 1 and differ in the reference point index.
    case 30: m.return_state = 1; m.g30_point_index = 1; return true;
    default: return false;
  }
}

void apply_fanuc_code(const char* line, int32_t* position, int32_t code, int32_t decimal) {
  NcModalState& m = modal();
  switch (code) {
    case 43:
      if (decimal == 4) start_tool_centre_control(1);
      else if (decimal == 5) start_tool_centre_control(2);
      else switch_length_on(1);
      return;
    case 44: switch_length_on(-1); return;
    case 49: g49_cancel(); return;
    case 10:
      // With no offset memory type set, G10 does not open a data block, not even for work offsets.
      if (settings().offset_memory_type > 0) m.g10_data_block = 1;
      // G10.9X1 reads 1 into the diameter mode. Another letter is skipped together with the
      // character behind it, and the test for two remaining characters keeps the position within
      // the text.
      if (decimal == 9 && settings().mazak_dialect) {
        if (line[*position] == 'X' || line[*position] == 'x') {
          (*position)++;
          m.diameter_mode = read_int_word(line, position);
        } else if (line[*position] != '\0' && line[*position + 1] != '\0') {
          *position += 2;
        }
      }
      return;
    case 52: m.g52_block = 1; return;
    case 53: m.machine_coordinate_block = 1; return;
    case kBlockCodeG53_1:
      // Takes effect only while a tilted plane is defined, as after G68.2.
      if (g_tilted_plane_state.state == 1) {
        g_tilted_plane_state.frame_flag = 1;
        mark_frames_display_list();
      }
      return;
    case 54: case 55: case 56: case 57: case 58: case 59:
      work_coordinate_word(line, position, code, decimal);
      return;
    case 68: g68_rotation(line, *position); return;
    case 69:
      g_tilted_plane_state.state = -1;
      g_tilted_plane_state.kind = 0;
      // The rotation is not dropped here. State 3 lets finish_block_position carry the turned
      // position back into the programmed one first.
      if (g_coordinate_rotation_list.state > 0) g_coordinate_rotation_list.state = 3;
      return;
    case kBlockCodeG68_2:
      g_tilted_plane_state.state = 1;
      g_tilted_plane_state.kind = 0;
      return;
    case 12:
      if (decimal == 1) {
        m.polar_interpolation = 1;
        m.polar_change_code = 1;
      }
      return;
    case 13:
      // The change code must be set before the flag is cleared; a G13.1 without active polar
      // interpolation reports no change.
      if (decimal == 1 && m.polar_interpolation) m.polar_change_code = 2;
      if (decimal == 1) m.polar_interpolation = 0;
      return;
    case 122:
      if (decimal == 1 && settings().mazak_dialect) m.diameter_mode = 0;
      return;
    case 123:
      if (decimal == 1 && settings().mazak_dialect) m.diameter_mode = 1;
      return;
    default: return;
  }
}

void osp_conversion_off() {
  NcModalState& m = modal();
  // Leaving the conversion brings the second axis back to 0. End and last commanded position
  // change together, and the block is marked as having a move.
  if (m.osp_coordinate_conversion && g_nc_move.end[1] != 0.0) {
    g_nc_move.end[1] = 0.0;
    m.last_commanded_position[1] = 0.0;
    g_nc_move.move_valid = 1;
  }
  m.osp_coordinate_conversion = 0;
  if (m.polar_interpolation) m.polar_change_code = 2;
  m.polar_interpolation = 0;
  refresh_status_bar_during_run();
}

void cylindrical_plane_zx_end() {
  NcModalState& m = modal();
  if (!m.cylindrical_interpolation) return;
  m.plane_code = kPlaneZX;
  // Code 2 announces the end; the interpolation flag itself is left set here.
  m.cylindrical_change_code = 2;
}

void apply_osp_code(int32_t code) {
  NcModalState& m = modal();
  TiltedPlaneState& plane = g_tilted_plane_state;
  switch (code) {
    case 100: case 101: set_motion(code - 100, false); return;
    case 102: case 103: set_motion(code - 100, true); return;
    case 132: case 133:
      // G132 and G133 become motion types 2 and 3 directly. Bypassing set_motion means a negative
      // plane code does not swap them.
      g_nc_move.motion_type = code - 130;
      g_nc_scan_state.arc_word_block = 1;
      cancel_cycle();
      return;
    case 53:
      // Passing false leaves the state kept for G49 untouched.
      if (!settings().auto_length_offset) cancel_length(false);
      return;
    case 56: switch_length_on(1); return;
    case 169: start_tool_centre_control(1); return;
    case 170: g49_cancel(); return;
    case 15: g_nc_scan_state.osp_selection_mode = kOspSelectionG15; return;
    case 16: g_nc_scan_state.osp_selection_mode = kOspSelectionG16; return;
    case 126:
      // Requests the same deferred end as G69 but leaves the tilted plane alone.
      if (g_coordinate_rotation_list.state > 0) g_coordinate_rotation_list.state = 3;
      return;
    case 127: g127_rotation(); return;
    case 469:
      plane.state = 1;
      plane.frame_flag = 1;
      mark_frames_display_list();
      return;
    case 468:
      // Replaces the block's latest code with 69, while the mark made for 468 remains.
      m.block_g_code = 69;
      plane.state = -1;
      plane.frame_flag = 0;
      plane.kind = 0;
      plane.osp_plane_code = 0;
      mark_frames_display_list();
      return;
    case 119:
      m.cylindrical_interpolation = 1;
      m.cylindrical_change_code = 1;
      if (settings().zc_coordinate) {
        m.plane_code = kPlaneZX;
        m.cylindrical_axis = 0;
      } else {
        m.plane_code = kPlaneYZ;
        m.cylindrical_axis = 1;
      }
      return;
    case 137:
      m.polar_interpolation = 1;
      return;
    case 136:
      osp_conversion_off();
      cylindrical_plane_zx_end();
      return;
    case 138:
      m.osp_coordinate_conversion = 1;
      cylindrical_plane_zx_end();
      return;
    default: return;
  }
}

void apply_heidenhain_code(int32_t code) {
  switch (code) {
    case 53:
      return;  // the length stays under HEIDENHAIN
    case 56: switch_length_on(1); return;
    default: return;
  }
}

void apply_cycle_code(int32_t code) {
  NcModalState& m = modal();
  if (heidenhain()) {
    // This dialect just notes the number; no cycle is started or cancelled from a G word.
    if (code >= 70 && code <= 89) m.cycle_number = code;
    return;
  }
  if (!fanuc_like() && !osp()) return;
  if (is_drilling_cycle(code)) {
    start_cycle(code);
  } else if (code == 80) {
    cancel_cycle();
    // In the R-level return mode of G99, the commanded position on the normal axis is reset to
    // where the current move starts.
    if (m.return_level == 0) m.last_commanded_position[m.normal_axis] = g_nc_move.start[m.normal_axis];
  } else if (is_other_cycle_code(code)) {
    // In this dialect G71 belongs to the cycle's return level, so it must not cancel the cycle.
    if (osp() && code == 71) {
      m.osp_return_level_given = 1;
    } else {
      cancel_cycle();
    }
  }
}

}  // namespace

void scan_g_word(const char* line, int32_t* position) {
  // Kept because read_int_word advances the position, and the decimal digit is then read from the
  // same text again.
  int32_t start = *position;
  int32_t code = read_int_word(line, position);
  int32_t decimal = decimal_digit(line, start, nc_value_text_end(line, start));
  // Maps 274, 283 and 284 to 74, 83 and 84 before anything is recorded, so marks and usage show
  // the reduced numbers.
  if (osp() && (code == 274 || code == 283 || code == 284)) code -= 200;
  NcModalState& m = modal();
  int32_t stored = stored_code(code, decimal);
  m.block_g_code = stored;
  mark_block_g_code(stored);
  if (stored == kBlockCodeTableWorkOffset) g_nc_scan_state.table_work_offset_code = 1;
  if (m.code_usage_recording && stored >= 0 && stored < kCodeUsageCount) m.g_code_usage[stored] = 1;
  // Returns before the other tables, so cases for 70 to 89 added there would not be reached.
  if (code >= 70 && code <= 89) {
    apply_cycle_code(code);
    return;
  }
  if (stored == 107) stored = kBlockCodeG7_1;
  // Tested before the tables because G132 is an arc in the OSP dialect and a point list elsewhere.
  if (stored == 132 && !osp()) {
    point_list_block(line, position, 'Q');
    return;
  }
  if (apply_common_code(line, position, stored, decimal)) return;
  if (fanuc_like()) apply_fanuc_code(line, position, stored, decimal);
  if (osp()) apply_osp_code(stored);
  if (heidenhain()) apply_heidenhain_code(stored);
}
