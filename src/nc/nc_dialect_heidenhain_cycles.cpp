// The HEIDENHAIN cycle statements. Stateless.
#include "nc/nc_dialect_heidenhain_cycles.h"

#include <cctype>
#include <cmath>

#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_dialect_heidenhain_moves.h"
#include "nc/nc_dialect_heidenhain_plane.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_work_coordinates.h"
#include "nc/nc_word_readers.h"
#include "platform/numbers.h"

namespace {

// Splits cycle handling into a definition and a call. CYCL DEF stores a drilling cycle's number, Q
// assignments or numbered P words fill in its values, and the call copies the number into the
// cycle code and requests the cycle. The datum cycles 7 and 247 instead act at once, changing the
// offset table and the program origin. The Q word depends on this state: it is an assignment
// before the call and a peck depth while a cycle is active.
constexpr int32_t kDatumShiftCycle = 7;
constexpr int32_t kDatumSettingCycle = 247;
constexpr int32_t kFirstDrillingCycle = 200;
constexpr int32_t kLastDrillingCycle = 209;
// The numbered P values: 1 to 3, then the dwell value.
constexpr int kDwellValueIndex = 3;

NcModalState& modal() { return g_nc_modal_state; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Carries the positions into `origin` (the tool keeps its machine
// position) and marks the frames.
void change_origin(const double* origin) {
  carry_positions_to_origin(origin);
  mark_frames_display_list();
}

// Datum n: the system in use, origin = entry 0 + entry n (entry 0 alone for
// n = 0). A number outside the table is ignored.
void select_datum(int32_t n) {
  if (n < 0 || n > kMaxWorkOffsetEntry) return;
  WorkOffsetTable& table = g_work_offset_table;
  table.index_in_use = n;
  double origin[kAxisCount];
  for (int axis = 0; axis < kAxisCount; axis++) {
    // Entry 0 is the base of each datum, so for n = 0 it must not be added twice. With X 10 in
    // entry 0 and X 100 in entry 3, datum 3 has its X origin at 110.
    origin[axis] = table.entries[0][axis] + (n != 0 ? table.entries[n][axis] : 0.0);
  }
  change_origin(origin);
}

void shift_datum_axis(int32_t axis, double value) {
  WorkOffsetTable& table = g_work_offset_table;
  // The shift replaces the earlier one: X 10 followed by X 20 leaves 20, not 30. The other axes
  // keep their present origin, and the index in use does not change.
  table.entries[1][axis] = value;
  double origin[kAxisCount];
  for (int k = 0; k < kAxisCount; k++) origin[k] = g_program_origin.axes[k];
  origin[axis] = table.entries[0][axis] + value;
  change_origin(origin);
}

// 7.1 to 7.3 after the number.
void datum_shift(const char* line, int32_t position, int32_t sub) {
  position = skip_dialect_blanks(line, position);
  char letter = line[position];
  if (letter == '\0' || letter == '\n') return;
  // The letter is skipped unchecked, because the axis comes from the sub-number: 7.2 shifts Y
  // whatever letter stands there.
  position++;
  if (letter == '#' && sub == 1) {
    select_datum(parse_int_prefix(line + position, nullptr));
    return;
  }
  shift_datum_axis(sub - 1, read_coordinate_word(line, &position));
}

// 247: DATUM SETTING, then Q339 = n on the same line.
void datum_setting(const char* line, int32_t position) {
  // The two words DATUM and SETTING are stepped over by their lengths, 5 and 7, not compared; the
  // loop stops at the line's end.
  const int32_t word_lengths[2] = {5, 7};
  position = skip_dialect_blanks(line, position);
  for (int32_t length : word_lengths) {
    for (int32_t k = 0; k < length && line[position] != '\0' && line[position] != '\n'; k++) position++;
    position = skip_dialect_blanks(line, position);
  }
  int32_t q = dialect_keyword_at(line, position, "Q339");
  if (!q) return;
  position = skip_dialect_blanks(line, position + q);
  if (line[position] == '\0' || line[position] == '\n') return;
  // Steps over one character, the equals sign in "Q339=5", to reach the number.
  position++;
  select_datum(parse_int_prefix(line + position, nullptr));
}

}  // namespace

void parse_cycl_def(const char* line, int32_t position) {
  int consumed = 0;
  int32_t number = parse_int_prefix(line + position, &consumed);
  if (consumed == 0) return;
  position += consumed;
  bool has_sub = line[position] == '.' && is_digit(line[position + 1]);
  // One digit after the point counts, so "7.1 X+10" gives number 7 and sub 1 and leaves the
  // position behind the 1.
  int32_t sub = has_sub ? line[position + 1] - '0' : -1;
  if (has_sub) position += 2;
  if (number == kDatumShiftCycle && sub >= 1 && sub <= 3) {
    datum_shift(line, position, sub);
    return;
  }
  // Reached by 7.0 and by a dotted form of another number, so "200.1" does not select cycle 200.
  if (has_sub) return;
  if (number == kDatumSettingCycle) {
    datum_setting(line, position);
    return;
  }
  if (number >= kFirstDrillingCycle && number <= kLastDrillingCycle) modal().cycle_number = number;
}

// The definition stays in place, so each further call repeats the same cycle. The feed of the move
// is overwritten, which means the P feed has to be set before the call.
void call_heidenhain_cycle() {
  NcModalState& m = modal();
  m.cycle_code = m.cycle_number;
  m.repeat_count = 1;
  m.cycle_request = 1;
  m.m_code = 0;
  m.initial_level = g_nc_move.start[m.normal_axis];
  g_nc_move.feed = m.numbered_p_feed;
}

int32_t scan_heidenhain_cycle_statement(const char* line, int32_t* position) {
  int32_t p = *position;
  int32_t length = dialect_keyword_at(line, p, "CYCL DEF");
  if (!length) length = dialect_keyword_at(line, p, "CYCLDEF");
  if (length) {
    // The whole line is taken, so the Q339 of a datum setting is not offered again as a Q word.
    parse_cycl_def(line, skip_dialect_blanks(line, p + length));
    *position = dialect_line_end(line);
    return 1;
  }
  length = dialect_keyword_at(line, p, "CYCL CALL");
  if (!length) length = dialect_keyword_at(line, p, "CYCLCALL");
  if (!length) return 0;
  call_heidenhain_cycle();
  *position = p + length;
  return 1;
}

int32_t scan_heidenhain_q_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  bool cycle_active = m.cycle_code != kNoCycle;
  int32_t p = *position;
  while (is_digit(line[p])) p++;
  // Needs at least one digit directly followed by the equals sign, as in "Q202=5".
  bool assignment = p > *position && line[p] == '=';
  if (assignment && m.cycle_number >= kFirstDrillingCycle && !cycle_active) {
    int32_t number = parse_int_prefix(line + *position, nullptr);
    *position = p + 1;
    double value = read_parameter_token(line, position);
    // Tested after the value is read, so the position is already past the word, and before the
    // table is indexed.
    if (number >= kQParameterCount) return 1;
    m.q_parameters[number] = value;
    // These land in the slots that P3, P4 and P5 fill under cycles 73 and 83: Q202 as P3, Q211 as
    // P4 and Q206 as P5.
    if (number == 202) m.numbered_p_values[2] = value;
    if (number == 206) m.numbered_p_feed = value;
    if (number == 211) m.numbered_p_values[kDwellValueIndex] = value;
    return 1;
  }
  if (!cycle_active) return 0;
  m.peck_depth = std::fabs(read_coordinate_word(line, position));
  return 1;
}

int32_t scan_heidenhain_numbered_p_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  // The scanner offers every P here once a cycle was defined; the polar
  // words and PLANE keep their meaning.
  if (m.heidenhain_polar && scan_heidenhain_polar_word(line, position)) return 1;
  if (scan_heidenhain_plane_statement(line, position)) return 1;
  int32_t p = *position;
  if (line[p] == '0') p++;
  char digit = line[p];
  // The position has not been written yet, so a refused word leaves it untouched. In "P02-15" the
  // zero is skipped, 2 picks the slot and -15 is the value.
  if (digit < '1' || digit > '5') return 0;
  p++;
  *position = p;
  bool peck_cycle = m.cycle_number == 73 || m.cycle_number == 83;
  switch (digit) {
    case '1':
      m.numbered_p_values[0] = read_real_word_implicit_mm(line, p);
      return 1;
    case '2':
      m.numbered_p_values[1] = read_coordinate_word(line, position);
      m.cycle_request = 1;
      return 1;
    case '3':
      // P3 is a coordinate under 73 and 83 and the dwell elsewhere, which moves the dwell to P4
      // and the feed to P5 there. Outside those two cycles P5 is accepted without storing
      // anything.
      if (peck_cycle) {
        m.numbered_p_values[2] = read_coordinate_word(line, position);
      } else {
        m.numbered_p_values[kDwellValueIndex] = read_time_word_ms(line, p);
      }
      return 1;
    case '4':
      if (peck_cycle) {
        m.numbered_p_values[kDwellValueIndex] = read_time_word_ms(line, p);
      } else {
        m.numbered_p_feed = read_real_word(line, position);
      }
      return 1;
    default:
      if (peck_cycle) m.numbered_p_feed = read_real_word(line, position);
      return 1;
  }
}
