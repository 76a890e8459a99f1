// The HEIDENHAIN path words. Stateless.
#include "nc/nc_dialect_heidenhain_moves.h"

#include <cctype>

#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_transforms.h"
#include "nc/nc_word_readers.h"
#include "platform/numbers.h"

namespace {

// Turns path words into the motion type, end point and arc data of the current move. A statement
// comes first and sets defaults, and the words after it refine them: DR turns the clockwise arc
// round, R replaces the centre form by a radius, and FMAX turns a line into a rapid. LP and CP
// also fix the start radius and angle about the centre, on which the polar words build, so CC has
// to be scanned before them. A word offered before its statement is refused or has its effect
// overwritten.
NcModalState& modal() { return g_nc_modal_state; }

// The side of a compensation word, the other way with a negative plane code.
int32_t side_in_plane(int32_t side) { return modal().plane_code < 0 ? -side : side; }

// The cast matters because toupper is undefined for negative char values.
int32_t upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

void set_block_code(int32_t code) {
  modal().block_g_code = code;
  mark_block_g_code(code);
}

// M91 or M92 later in the line (before a ';' comment): the block's axis
// words are machine positions.
void machine_coordinate_test(const char* line, int32_t from) {
  int32_t found = find_dialect_keyword(line, from, "M9");
  if (found < 0) return;
  // A semicolon before the match means that the M word is part of a comment.
  for (int32_t k = from; k < found; k++) {
    if (line[k] == ';') return;
  }
  int consumed = 0;
  // Parsing starts at the 9, so "M91" gives 91, while M99 gives 99 and is left alone.
  int32_t code = parse_int_prefix(line + found + 1, &consumed);
  if (code != 91 && code != 92) return;
  NcModalState& m = modal();
  set_block_code(53);
  m.machine_coordinate_block = 1;
  m.machine_coordinate_variant = code;
}

void start_line() {
  NcModalState& m = modal();
  set_block_code(1);
  g_nc_move.motion_type = kMotionLinear;
  m.length_state = 1;
  // A straight line ends the active cycle but keeps the cycle number, so a later call can start
  // the same cycle again.
  m.cycle_code = kNoCycle;
  m.r_level = 0.0;
}

void start_circle() {
  NcModalState& m = modal();
  // Clockwise is the starting value that the direction word expects; DR+ switches it.
  g_nc_move.motion_type = kMotionClockwiseArc;
  m.arc_form = 1;
  m.length_state = 1;
  m.cycle_code = kNoCycle;
}

// The polar start: the plane's start is the current end, its radius and
// angle about the centre are the start of the polar words.
void start_polar(const char* line, int32_t* position) {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  m.heidenhain_polar = 1;
  int32_t a = m.first_axis;
  int32_t b = m.second_axis;
  move.start[a] = move.end[a];
  move.start[b] = move.end[b];
  double radius = 0.0;
  to_polar(move.start[a] - move.arc_centre[a], move.start[b] - move.arc_centre[b], &radius,
           &m.heidenhain_start_angle);
  // Both radii begin as the start's distance from the centre, so a block with an angle word alone
  // keeps that distance. With the start 30 and 40 away from the centre the radius is 50, and
  // IPR+10 makes it 60.
  move.start_radius = radius;
  move.end_radius = radius;
  m.heidenhain_polar_radius = radius;
  *position = skip_dialect_blanks(line, *position);
}

void set_circle_centre() {
  NcModalState& m = modal();
  for (int axis = 0; axis < 3; axis++) g_nc_move.arc_centre[axis] = g_nc_move.end[axis];
  m.heidenhain_centre = 1;
  m.heidenhain_start_angle = 0.0;
}

// The Y of CYCL passes this test too, so the cycle statements have to be tried before the path
// statements.
bool starts_circle(char c) {
  int32_t u = upper(c);
  return c == ' ' || c == '\t' || u == 'X' || u == 'Y' || u == 'Z';
}

}  // namespace

int32_t scan_heidenhain_path_statement(const char* line, int32_t* position) {
  int32_t p = *position;
  int32_t u = upper(line[p]);
  if (u == 'L') {
    // The longer keywords are tested before the single letters, which would otherwise take LP as a
    // line.
    if (dialect_keyword_at(line, p, "LP")) {
      start_line();
      *position = p + 2;
      // The position must already be behind the keyword, because start_polar skips blanks from
      // there.
      start_polar(line, position);
      return 1;
    }
    start_line();
    // Has to follow start_line, whose block code 1 would overwrite the 53 set for M91 or M92.
    machine_coordinate_test(line, p + 1);
    *position = p + 1;
    return 1;
  }
  if (u != 'C') return 0;
  if (dialect_keyword_at(line, p, "CC")) {
    set_circle_centre();
    *position = p + 2;
    return 1;
  }
  if (dialect_keyword_at(line, p, "CP")) {
    start_circle();
    *position = p + 2;
    start_polar(line, position);
    return 1;
  }
  if (!starts_circle(line[p + 1])) return 0;
  start_circle();
  *position = p + 1;
  return 1;
}

int32_t scan_heidenhain_polar_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  int32_t u = upper(line[*position]);
  if (!m.heidenhain_polar || (u != 'A' && u != 'R')) return 0;
  *position += 1;
  double value = read_real_word(line, position);
  if (u == 'A') {
    m.heidenhain_polar_angle = value;
  } else {
    m.heidenhain_polar_radius = value;
    g_nc_move.end_radius = value;
  }
  // The polar words command the plane's axes (the end follows the scan).
  g_nc_move.move_valid = 1;
  return 1;
}

int32_t scan_heidenhain_incremental_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  int32_t p = *position;
  if (m.heidenhain_polar && (dialect_keyword_at(line, p, "PA") || dialect_keyword_at(line, p, "PR"))) {
    bool angle = upper(line[p + 1]) == 'A';
    *position = p + 2;
    double value = read_real_word(line, position);
    if (angle) {
      // The angle counts from the fixed start angle, whereas the radius below adds to its current
      // value, which start_polar set to the start radius.
      m.heidenhain_polar_angle = m.heidenhain_start_angle + value;
    } else {
      m.heidenhain_polar_radius += value;
      g_nc_move.end_radius = m.heidenhain_polar_radius;
    }
    g_nc_move.move_valid = 1;
    return 1;
  }
  for (int32_t axis = 0; axis < 3; axis++) {
    char letter = g_controller_settings.axis_letters[axis];
    // An axis without a letter is passed over; its zero character would otherwise match the end of
    // the line.
    if (letter == '\0' || upper(line[p]) != upper(letter)) continue;
    *position = p + 1;
    // From the previous end, which a polar move sets without a commanded
    // value; elsewhere the two agree.
    double value = g_nc_move.start[axis] + read_coordinate_word(line, position);
    g_nc_move.end[axis] = value;
    m.last_commanded_position[axis] = value;
    m.cycle_request = 1;
    g_nc_move.move_valid = 1;
    return 1;
  }
  return 0;
}

int32_t scan_heidenhain_direction_word(const char* line, int32_t* position) {
  int32_t p = *position;
  if (upper(line[p]) != 'R' || (line[p + 1] != '+' && line[p + 1] != '-')) return 0;
  // Once DR+ has made the arc counter-clockwise, a second direction word in the block is refused.
  if (g_nc_move.motion_type != kMotionClockwiseArc) return 0;
  NcModalState& m = modal();
  m.heidenhain_direction = 1;
  bool counter_clockwise = line[p + 1] == '+';
  // With a negative plane code the sense turns round, as it does for the compensation side, so DR+
  // stays clockwise.
  if (m.plane_code < 0) counter_clockwise = !counter_clockwise;
  g_nc_move.motion_type = counter_clockwise ? kMotionCounterClockwiseArc : kMotionClockwiseArc;
  *position = p + 2;
  return 1;
}

int32_t scan_heidenhain_radius_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  int32_t u = upper(line[*position]);
  if (u == 'L' || u == 'R') {
    int32_t side = side_in_plane(u == 'L' ? 1 : -1);
    double tool_call_radius = m.tool_call_radius_delta;
    double half_diameter = g_current_tool.shape.diameter / 2.0;
    int32_t pot = g_tool_table.current_pot.load();
    // The pot number indexes the offset memory, so outside its range the two entries are left
    // alone and just the modal state is set.
    if (pot >= 0 && pot <= kMaxOffsetNumber) {
      g_tool_offset_memory.d_wear[pot] = round_double_to_float(tool_call_radius);
      g_tool_offset_memory.d[pot] = round_double_to_float(half_diameter);
    }
    m.compensation_side = side;
    // A diameter of 10 with a radius delta of 0.2 gives 5.2 for RL and -5.2 for RR, the other way
    // round with a negative plane code.
    m.signed_radius = (tool_call_radius + half_diameter) * side;
    // Only state 0 moves on to 1, so repeating RL or RR does not restart a running compensation.
    // In the same way R0 moves state 1 to 2 and leaves the others as they are.
    if (m.compensation_state == 0) m.compensation_state = 1;
    *position += 1;
    return 1;
  }
  if (line[*position] == '0') {
    m.compensation_side = 0;
    if (m.compensation_state == 1) m.compensation_state = 2;
    *position += 1;
    return 1;
  }
  // Read before the arc test, so the position passes the word even when the value is dropped.
  double value = read_coordinate_word(line, position);
  int32_t type = g_nc_move.motion_type;
  if (type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc) {
    m.arc_form = 2;
    g_nc_move.start_radius = value;
  }
  return 1;
}

int32_t scan_heidenhain_feed_word(const char* line, int32_t* position) {
  int32_t length = dialect_keyword_at(line, *position, "MAX");
  if (!length) length = dialect_keyword_at(line, *position, " MAX");
  if (!length) return 0;
  g_nc_move.motion_type = kMotionRapid;
  *position += length;
  return 1;
}
