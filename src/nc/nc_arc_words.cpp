// The arc and cycle words of the block scanner: I, J, K and their
// incremental letters, the cycle's K and the R word. Stateless.
#include "nc/nc_address_words.h"

#include <cctype>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_word_readers.h"
#include "platform/numbers.h"

namespace {

// Reads the value after an I, J, K or R letter and files it where the modal state and the block's
// G codes say. Each handler tests the special meanings in order and returns at the first match, so
// moving a test changes what a letter means. Arc data comes last: vector words leave `arc_form` 1
// and a radius leaves 2, which the block geometry later uses to find the centre. Incremental
// letters add to `ijk_accumulators`, which hold unscaled sums.
const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool fanuc_like() { return settings().product_code == kProductFanucLike; }
bool osp() { return settings().product_code == kProductOsp; }

double reversed(double value, int32_t flag) { return flag ? -value : value; }

bool has_incremental_letter(int32_t letter) { return settings().incremental_letters[letter] != '\0'; }

// The I, J, K scaling: the axis factor (or the uniform factor) when scaling
// is on, the axis's scale effect is set and the block is not G51.
double scaled_vector_word(int32_t axis, double value) {
  const ScalingMirrorState& scaling = g_scaling_mirror_state;
  if (!scaling.scaling_on || !scaling.scale_effect[axis] || block_has_g_code(51)) return value;
  return value * (scaling.uniform ? scaling.uniform_factor : scaling.axis_factors[axis]);
}

bool arc_motion() {
  int32_t type = g_nc_move.motion_type;
  return type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc;
}

bool follows_case_free(const char* line, int32_t position, const char* text) {
  for (int k = 0; text[k]; k++) {
    // The NUL at the end of the line matches no letter of `text`, so a short line stops the
    // comparison before it reads further. `text` must be upper case.
    if (std::toupper(static_cast<unsigned char>(line[position + k])) != text[k]) return false;
  }
  return true;
}

}  // namespace

void scan_arc_centre_word(const char* line, int32_t* position, int32_t axis) {
  if (axis < 0 || axis > 2) return;
  NcModalState& m = modal();
  if (block_has_g_code(kBlockCodeG68_2)) {
    g_tilted_plane_state.euler_angles[axis] = read_coordinate_word(line, position);
    return;
  }
  if (block_has_g_code(51)) {
    if (fanuc_like()) {
      g_scaling_mirror_state.axis_factors[axis] = read_real_word_implicit_div(line, *position, settings().scale_unit);
    } else if (osp()) {
      g_scaling_mirror_state.axis_factors[axis] = read_real_word(line, position);
    }
    return;
  }
  if (axis == 0 && settings().heidenhain_dialect && offer_nc_dialect_word(line, position, kDialectCentreWord)) return;
  double value = reversed(read_coordinate_word(line, position), settings().axis_reversed[axis]);
  if (settings().wire && arc_motion() && m.tcp_mode == 2 && axis < 2) {
    m.upper_guide_ijk[axis] = value;
    m.ijk_seen = 1;
    m.arc_form = 1;
    return;
  }
  m.ijk_words[axis] = value;
  // An absolute word restarts the sum that the incremental letter continues: I10 followed by an
  // incremental 2 gives 12.
  if (axis == 0 && has_incremental_letter(kIncrementalI)) m.ijk_accumulators[0] = value;
  if (axis == 1 && has_incremental_letter(kIncrementalJ)) m.ijk_accumulators[1] = value;
  if (axis == 2 && settings().wire) m.ijk_accumulators[2] = value;
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  if (fanuc_like() && rotations.state == 1) {
    if (value != 0.0 && rotations.count < kMaxCoordinateRotations) rotations.entries[rotations.count].plane_kind = axis + 1;
    return;
  }
  m.ijk_words[axis] = scaled_vector_word(axis, value);
  m.ijk_seen = 1;
  m.arc_form = 1;
}

void scan_incremental_arc_centre_word(const char* line, int32_t* position, int32_t axis) {
  if (axis < 0 || axis > 2) return;
  NcModalState& m = modal();
  double value = reversed(read_coordinate_word(line, position), settings().axis_reversed[axis]);
  m.ijk_accumulators[axis] += value;
  // The sum stays unscaled and scaling is applied to the copy below: a sum of 5 plus 3 with factor
  // 2 gives the word 16, while the sum stays 8.
  m.ijk_words[axis] = m.ijk_accumulators[axis];
  if (settings().wire && axis < 2) {
    m.wire_taper_marker = 1;
    if (m.compensation_state == 2) {
      m.ijk_accumulators[axis] = 0.0;
      m.ijk_words[axis] = 0.0;
    }
  }
  m.ijk_words[axis] = scaled_vector_word(axis, m.ijk_words[axis]);
}

void scan_cycle_k_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  if (osp()) {
    double value = read_coordinate_word(line, position);
    if (m.cycle_code == 83) g_nc_scan_state.g83_d_value = round_double_to_float(value);
    if (m.cycle_code == 73) g_nc_scan_state.g73_d_value = round_double_to_float(value);
    return;
  }
  int32_t count = read_int_word(line, position);
  // Where the setting ignores K0, the cycle still runs once.
  if (count == 0 && settings().cycle_k0_ignore) count = 1;
  if (settings().heidenhain_dialect) count = 1;
  m.repeat_count = count;
}

void scan_r_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  if (fanuc_like() && block_has_g_code(68)) {
    if (rotations.count < kMaxCoordinateRotations) {
      // The angle goes into the open entry at index `count`; complete_rotation_entry raises the
      // count after the scan. With a full list the angle is dropped.
      rotations.entries[rotations.count].angle = read_real_word_implicit_div(line, *position, settings().angle_unit);
    }
    return;
  }
  if (m.g10_data_block) {
    g_nc_scan_state.g10.r_given = 1;
    g_nc_scan_state.g10.r_value = read_coordinate_word(line, position);
    return;
  }
  // The R is already consumed, so "TS" completes RTS. Outside a call the test fails and the word
  // is read as an ordinary R.
  if (osp() && g_nc_input_stack.call_depth.load() > 0 && follows_case_free(line, *position, "TS")) {
    *position += 2;
    pop_nc_subprogram(1);
    g_nc_scan_state.scan_ended = 1;
    return;
  }
  if (m.cycle_code != kNoCycle) {
    m.r_level = read_coordinate_word(line, position);
    return;
  }
  if (settings().heidenhain_dialect && offer_nc_dialect_word(line, position, kDialectRadiusWord)) return;
  // The radius keeps its sign, which centre_from_radius needs to choose the side of the chord.
  m.arc_form = 2;
  g_nc_move.start_radius = read_coordinate_word(line, position);
}
