// The axis words of the block scanner: X, Y, Z, their incremental letters,
// the rotary words, the machine-coordinate form and the spindle control word.
// Stateless.
#include "nc/nc_address_words.h"

#include <cstdlib>

#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_transforms.h"
#include "nc/nc_word_readers.h"
#include "platform/numbers.h"

namespace {

// Turns the value after an axis letter into the end of a move, or into data for the mode that has
// claimed the letter, such as a cycle, a shift, a mirror, a rotation or a return point. Each
// handler tests these modes in order of precedence and returns at the first match; the plain move
// comes last. A plain move keeps two values: `last_commanded_position` is what later incremental
// words add to, and `g_nc_move.end` is the same value after halving and scaling. Rotary words use
// axis indices 3 and 4, and on some machines the first of them also turns the length offset
// vector.
constexpr double kPi = 3.14159265358979323846;

const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool fanuc_like() { return settings().product_code == kProductFanucLike; }
bool osp() { return settings().product_code == kProductOsp; }

double reversed(double value, int32_t flag) { return flag ? -value : value; }

// The round trip through float drops the digits that single precision cannot hold, so the result
// is a double with float accuracy.
double as_float(double value) { return static_cast<double>(round_double_to_float(value)); }

// What every word of the axis kinds does first.
void axis_word_prelude(bool linear_axis) {
  // The state moves from 1 to 2 on the first axis word outside a G49 block; later words find 2 and
  // leave it.
  if (modal().g49_kept_state == 1 && modal().block_g_code != 49) modal().g49_kept_state = 2;
  // Rotary words pass false here, so a block with rotary words alone requests no cycle.
  if (linear_axis) modal().cycle_request = 1;
}

bool cycle_active() { return modal().cycle_code != kNoCycle; }

bool g52_word() { return modal().g52_block && fanuc_like(); }

double* g52_shift_in_use(int32_t axis) {
  int32_t entry = g_work_offset_table.index_in_use;
  // The index selects a table row, so one out of range gives null and the callers then drop the
  // word.
  if (entry < 0 || entry > kMaxWorkOffsetEntry) return nullptr;
  return &g_work_offset_table.g52_shifts[entry][axis];
}

void record_g10_axis(int32_t axis, double value, int32_t incremental_letter) {
  PendingG10Data& g10 = g_nc_scan_state.g10;
  // A second word for the same axis overwrites the first, including its incremental flag.
  g10.axis_given[axis] = 1;
  g10.axis_values[axis] = value;
  g10.axis_incremental[axis] = incremental_letter;
}

bool rotary_letter_b() { return settings().rotary_letters[0] == 'B'; }

// The length offset vector follows a rotary 1 word on lathes and MAZAK
// machines with "AUTOMATIC TOOL OFFSET" and rotary 1 letter B.
void follow_rotary1_with_length_vector(double angle) {
  bool lathe_or_mazak = settings().lathe_machine || settings().mazak_dialect;
  if (lathe_or_mazak && settings().automatic_tool_offset && rotary_letter_b()) update_length_offset_vector(angle);
}

// The X word halving of diameter programming.
bool halves_x() {
  const NcModalState& m = modal();
  if (!m.diameter_mode) return false;
  // A machine that is not a lathe halves X under the MAZAK dialect alone. Lathes halve it too,
  // except OSP during polar interpolation or coordinate conversion.
  if (!settings().lathe_machine) return settings().mazak_dialect != 0;
  return !osp() || !(m.polar_interpolation || m.osp_coordinate_conversion);
}

void set_mirror(int32_t axis, double centre, int32_t on) {
  ScalingMirrorState& mirror = g_scaling_mirror_state;
  mirror.mirror_centres[axis] = centre;
  mirror.mirror_flags[axis] = on;
  // The overall flag is rebuilt from all three axes, so clearing Y keeps mirroring on while X is
  // still mirrored.
  mirror.mirror_on = mirror.mirror_flags[0] || mirror.mirror_flags[1] || mirror.mirror_flags[2];
}

void finish_linear_axis_move(int32_t axis) {
  NcModalState& m = modal();
  // With this offset type the length offset moves to the axis just programmed, once a length
  // change is flagged. If several linear axis words follow, the last one decides.
  if (m.length_changed && settings().length_offset_type == kLengthOffsetFanucC) m.length_offset_axis = axis;
  g_nc_move.move_valid = 1;
  g_nc_scan_state.axis_word_seen[axis] = 1;
}

// The plain axis word of X, Y or Z.
void plain_axis_word(int32_t axis, double coordinate) {
  NcModalState& m = modal();
  bool g92 = block_has_g_code(92);
  // The first Z word after the level request supplies the return level and clears the request; it
  // makes no move.
  if (axis == 2 && osp() && m.osp_return_level_given) {
    double level = coordinate;
    if (g_scaling_mirror_state.scaling_on && !g92) apply_scaling_to_axis(axis, &level);
    m.osp_return_level = level;
    m.osp_return_level_given = 0;
    return;
  }
  double value = reversed(coordinate, settings().axis_reversed[axis]);
  // G92 states a position, so its value stays absolute even in incremental mode, and it skips
  // scaling below for the same reason.
  if (m.incremental_mode && !g92) value += m.last_commanded_position[axis];
  // Stored before halving and scaling, so increments add in programmed units. In diameter mode X40
  // stores 40 and ends at 20; an incremental X10 then stores 50 and ends at 25. Storing the halved
  // value would make the next increment start from 20.
  m.last_commanded_position[axis] = value;
  if (axis == 0 && halves_x()) value *= 0.5;
  if (g_scaling_mirror_state.scaling_on && !g92) apply_scaling_to_axis(axis, &value);
  g_nc_move.end[axis] = value;
  finish_linear_axis_move(axis);
}

// Cylindrical interpolation: X gives the plane's normal axis, Z itself.
void cylindrical_axis_word(int32_t axis, double coordinate) {
  NcModalState& m = modal();
  double value = reversed(coordinate, settings().axis_reversed[2]);
  // The X letter drives the plane's normal axis here, so the position, the end and the seen flag
  // all use `target` instead of `axis`.
  int32_t target = axis == 0 ? m.normal_axis : 2;
  if (m.incremental_mode) value += m.last_commanded_position[target];
  m.last_commanded_position[target] = value;
  if (axis == 0 && m.diameter_mode) value *= 0.5;
  if (axis == 2 && g_scaling_mirror_state.scaling_on) apply_scaling_to_axis(2, &value);
  g_nc_move.end[target] = value;
  g_nc_move.move_valid = 1;
  g_nc_scan_state.axis_word_seen[target] = 1;
}

void return_point_word(int32_t axis, double coordinate, bool incremental) {
  NcModalState& m = modal();
  if (m.return_state == 1) {
    double value = as_float(coordinate);
    // The first point is measured from the end of the finished move, the second from the
    // intermediate point. With a finished end of 100, an increment of 20 gives 120, and a
    // following -5 in the other state gives 115.
    if (incremental) value += g_nc_move_finished.end[axis];
    m.intermediate_point[axis] = value;
    m.intermediate_point_given[axis] = 1;
    return;
  }
  double value = as_float(coordinate);
  if (incremental) value += m.intermediate_point[axis];
  m.g29_point[axis] = value;
  m.g29_point_given[axis] = 1;
}

// return_point_word treats every state other than 1 as the second case, so callers must pass this
// test first.
bool return_point_case() { return modal().return_state == 1 || modal().return_state == 2; }

}  // namespace

void apply_machine_coordinate_word(int32_t axis, double value) {
  NcModalState& m = modal();
  double machine = value;
  // Variant 92 counts from the first reference point, if one is given: a value of 10 with the
  // reference at 400 means machine 410.
  if (m.machine_coordinate_variant == 92 && g_reference_points.given[0]) {
    machine += static_cast<double>(g_reference_points.values[0][axis]);
  }
  m.machine_coordinate_target[axis] = machine;
  // The other records hold program coordinates, so the origin is taken off: machine 500 with
  // origin 300 is program 200.
  double program = machine - g_program_origin.axes[axis];
  g_program_position.axes[axis].store(program);
  g_nc_move.end[axis] = program;
  m.last_commanded_position[axis] = program;
  g_nc_move.move_valid = 1;
  g_nc_scan_state.axis_word_seen[axis] = 1;
  if (axis >= 3) g_nc_move.rotary_moved[axis - 3] = 1;
  if (axis == 2) {
    // The length is added on the Z word alone, so a block with X, Y and Z adds it once. A plain
    // head adds it to Z; an angle head spreads it along the tool direction, so a length of 120
    // along (1, 0, 0) goes wholly to X.
    double g = g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
    const MachineDefinition& machine_definition = g_machine_definition;
    if (!machine_definition.angle_head) {
      m.machine_coordinate_target[2] += g;
    } else {
      for (int k = 0; k < 3; k++) m.machine_coordinate_target[k] += g * machine_definition.tool_direction[k];
    }
  }
  if (settings().automatic_tool_offset) {
    double position[kAxisCount];
    get_program_position(position);
    for (int k = 0; k < 3; k++) {
      // All three linear ends are rewritten, not just this axis, because the length offset vector
      // can have a part on each. These values replace the end and last commanded position set
      // above.
      g_nc_move.end[k] = position[k] - m.length_offset_vector[k];
      m.last_commanded_position[k] = g_nc_move.end[k];
    }
    if (axis < 3) g_nc_move_finished.end[axis] = position[axis];
  }
  // The vector follows the machine angle, not the program angle with the origin taken off.
  if (axis == 3) follow_rotary1_with_length_vector(machine);
}

void scan_axis_word(const char* line, int32_t* position, int32_t axis) {
  // Runs before the checks below, so even a word that ends up as cycle data or a shift has its
  // effect on the G49 state and the cycle request.
  axis_word_prelude(true);
  double coordinate = read_coordinate_word(line, position);
  NcModalState& m = modal();
  if (axis < 0 || axis > 2) return;
  // In a cycle the word along the normal axis is the depth. Words of the other two axes fall
  // through and can still give the hole position as a move.
  if (cycle_active() && axis == m.normal_axis) {
    m.cycle_depth = coordinate;
    return;
  }
  if (g52_word()) {
    double* shift = g52_shift_in_use(axis);
    // An incremental G52 word adds to the stored shift, an absolute one replaces it: with shift 5,
    // a word of 3 gives 8 or 3.
    if (shift) *shift = m.incremental_mode ? *shift + coordinate : coordinate;
    return;
  }
  if (m.machine_coordinate_block) {
    apply_machine_coordinate_word(axis, coordinate);
    return;
  }
  if (block_has_g_code(51)) {
    g_scaling_mirror_state.scaling_centres[axis] = coordinate;
    return;
  }
  if (block_has_g_code(kBlockCodeG50_1)) {
    set_mirror(axis, coordinate, 0);
    return;
  }
  if (block_has_g_code(kBlockCodeG51_1)) {
    set_mirror(axis, coordinate, 1);
    return;
  }
  if (block_has_g_code(kBlockCodeG68_2)) {
    g_tilted_plane_state.origin[axis] = coordinate;
    return;
  }
  // The stored decimal codes; the table work offset (8110) reads the words.
  if (m.block_g_code >= kBlockCodeG50_1 && m.block_g_code < kBlockCodeSetSize) return;
  // While a return is in progress, the readings guarded by this flag are skipped, so the word
  // reaches the return point test further down.
  bool no_return = m.return_state == 0;
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  if (rotations.state == 1 && no_return && rotations.count < kMaxCoordinateRotations) {
    double centre = coordinate;
    // The centre is halved like an X position, since rotation works on radius values.
    if (axis == 0 && m.diameter_mode) centre *= 0.5;
    rotations.entries[rotations.count].centre[axis] = centre;
    return;
  }
  if (no_return && m.g10_data_block) {
    record_g10_axis(axis, coordinate, 0);
    return;
  }
  // The word sets the circle centre, or pole, and no move; the sign and scaling match those of an
  // end point, so the two stay comparable.
  if (no_return && m.heidenhain_centre) {
    double centre = reversed(coordinate, settings().axis_reversed[axis]);
    if (g_scaling_mirror_state.scaling_on && !block_has_g_code(92)) apply_scaling_to_axis(axis, &centre);
    g_nc_move.arc_centre[axis] = centre;
    return;
  }
  if (no_return && m.cylindrical_interpolation && (axis == 0 || axis == 2)) {
    cylindrical_axis_word(axis, coordinate);
    return;
  }
  if (return_point_case()) {
    return_point_word(axis, coordinate, m.incremental_mode != 0);
    return;
  }
  plain_axis_word(axis, coordinate);
}

void scan_incremental_axis_word(const char* line, int32_t* position, int32_t axis) {
  axis_word_prelude(true);
  double coordinate = read_coordinate_word(line, position);
  NcModalState& m = modal();
  if (axis < 0 || axis > 2) return;
  if (cycle_active() && axis == m.normal_axis) {
    m.cycle_depth = coordinate;
    return;
  }
  if (g52_word()) {
    double* shift = g52_shift_in_use(axis);
    if (shift) *shift += coordinate;
    return;
  }
  if (m.return_state == 0 && m.g10_data_block) {
    record_g10_axis(axis, coordinate, 1);
    return;
  }
  if (return_point_case()) {
    return_point_word(axis, coordinate, true);
    return;
  }
  // A zero increment is no move: neither `move_valid` nor the seen flag is set.
  if (coordinate == 0.0) return;
  // The sign is applied to the increment before the sum: an increment of 10 on a reversed axis at
  // 50 gives 40, not -60.
  double value = reversed(coordinate, settings().axis_reversed[axis]) + m.last_commanded_position[axis];
  m.last_commanded_position[axis] = value;
  if (g_scaling_mirror_state.scaling_on) apply_scaling_to_axis(axis, &value);
  g_nc_move.end[axis] = value;
  finish_linear_axis_move(axis);
}

void scan_rotary_word(const char* line, int32_t* position, int32_t rotary) {
  // Without rotary axes the word is not read at all, and *position stays on its value.
  if (g_machine_definition.rotary_type == kRotaryNone) return;
  axis_word_prelude(false);
  double coordinate = read_coordinate_word(line, position);
  if (rotary < 0 || rotary > 1) return;
  int32_t axis = 3 + rotary;
  NcModalState& m = modal();
  // Each rotary word in such a block raises `kind`, which tilted_plane_step later uses to choose
  // what to build. Starting from 0, two rotary words give 2, the rotated copy of a work offset.
  if (block_has_g_code(kBlockCodeG68_2)) {
    // The spatial angle only; the rotary axis stays where it is.
    g_tilted_plane_state.kind += 1;
    g_tilted_plane_state.spatial_angles[rotary] = coordinate;
    return;
  }
  if (m.g10_data_block) {
    record_g10_axis(axis, coordinate, 0);
    return;
  }
  if (m.machine_coordinate_block) {
    apply_machine_coordinate_word(axis, coordinate);
    return;
  }
  bool c_rotary2 = rotary == 1 && settings().rotary_letters[1] == 'C';
  if (c_rotary2 && m.polar_interpolation) {
    // In the block that carries this code the C value is set aside for the conversion and causes
    // no move.
    if (osp() && block_has_g_code(137)) {
      m.osp_conversion_rotary_word = coordinate;
      return;
    }
    double value = coordinate;
    if (m.incremental_mode) value += m.last_commanded_position[1];
    // Under polar interpolation the C letter acts as a linear axis, so it adds to and ends on axis
    // 1, not on rotary axis 4.
    m.last_commanded_position[1] = value;
    g_nc_move.end[1] = value;
    g_nc_move.rotary_moved[1] = 1;
    g_nc_move.move_valid = 1;
    return;
  }
  if (c_rotary2 && m.cylindrical_interpolation && block_has_g_code(kBlockCodeG7_1)) {
    m.cylindrical_radius = coordinate;
    // The radius word itself switches the mode: zero requests the end, any other value the start.
    if (coordinate == 0.0) {
      m.cylindrical_change_code = 2;
      return;
    }
    m.cylindrical_change_code = 1;
    // Turns degrees into length on the cylinder's surface: radius 50 gives about 0.8727 per
    // degree, so C90 becomes about 78.54.
    m.cylindrical_factor = coordinate * kPi / 180.0;
    m.cylindrical_axis = std::abs(m.plane_code) == kPlaneZX ? 0 : 1;
    return;
  }
  if (c_rotary2 && m.cylindrical_interpolation) {
    int32_t target = m.cylindrical_axis;
    double value = reversed(coordinate * m.cylindrical_factor, settings().axis_reversed[2]);
    // The last commanded value here is a surface length, so the angle must be multiplied by the
    // factor before the sum.
    if (m.incremental_mode) value += m.last_commanded_position[target];
    m.last_commanded_position[target] = value;
    g_nc_move.end[target] = value;
    g_nc_move.rotary_moved[1] = 1;
    g_nc_move.move_valid = 1;
    return;
  }
  if (return_point_case()) {
    return_point_word(axis, coordinate, m.incremental_mode != 0);
    // The word filled a return point and left `end[3]` alone, so the vector is computed for the
    // angle already there.
    if (rotary == 0) follow_rotary1_with_length_vector(g_nc_move.end[3]);
    return;
  }
  double value = reversed(coordinate, settings().rotary_reversed[rotary]);
  if (settings().heidenhain_dialect) g_nc_move.heidenhain_rotary_moved = 1;
  if (m.incremental_mode && !block_has_g_code(92)) value += m.last_commanded_position[axis];
  m.last_commanded_position[axis] = value;
  g_nc_move.end[axis] = value;
  g_nc_move.rotary_moved[rotary] = 1;
  g_nc_move.move_valid = 1;
  g_nc_scan_state.axis_word_seen[axis] = 1;
  if (rotary == 0) follow_rotary1_with_length_vector(value);
  if (settings().siemens_dialect && (m.tcp_mode == 2 || m.siemens_angle_mode)) {
    // A plain rotary word takes over from an orientation given as a vector or angles, so both
    // modes end and the status bar is refreshed to show it.
    if (m.tcp_mode == 2) m.tcp_mode = 1;
    m.siemens_angle_mode = 0;
    refresh_status_bar_during_run();
  }
}

void scan_incremental_rotary_word(const char* line, int32_t* position, int32_t rotary) {
  if (g_machine_definition.rotary_type == kRotaryNone) return;
  axis_word_prelude(false);
  double coordinate = read_coordinate_word(line, position);
  if (rotary < 0 || rotary > 1) return;
  int32_t axis = 3 + rotary;
  NcModalState& m = modal();
  if (m.g10_data_block) {
    record_g10_axis(axis, coordinate, 1);
    return;
  }
  if (return_point_case()) {
    return_point_word(axis, coordinate, true);
    return;
  }
  if (rotary == 1 && m.cylindrical_interpolation) {
    int32_t target = m.cylindrical_axis;
    // A zero increment does not count as rotary motion, although the sum below still runs and
    // leaves the position unchanged.
    if (coordinate != 0.0) g_nc_move.rotary_moved[1] = 1;
    double value =
        reversed(coordinate * m.cylindrical_factor, settings().rotary_reversed[1]) + m.last_commanded_position[target];
    m.last_commanded_position[target] = value;
    g_nc_move.end[target] = value;
    return;
  }
  if (coordinate == 0.0) return;
  double value = reversed(coordinate, settings().rotary_reversed[rotary]) + m.last_commanded_position[axis];
  m.last_commanded_position[axis] = value;
  g_nc_move.end[axis] = value;
  g_nc_move.rotary_moved[rotary] = 1;
  g_nc_move.move_valid = 1;
  g_nc_scan_state.axis_word_seen[axis] = 1;
}

void scan_spindle_control_word(const char* line, int32_t* position) {
  double coordinate = read_coordinate_word(line, position);
  NcModalState& m = modal();
  m.spindle_control_value = coordinate;
  if (m.incremental_mode && !block_has_g_code(92)) {
    // The word as written and the running absolute value are kept apart: after 30, an incremental
    // 10 stores 10 above and 40 here.
    m.spindle_control_last_absolute += coordinate;
  } else {
    m.spindle_control_last_absolute = coordinate;
  }
}
