// The OSP statements. Stateless.
#include "nc/nc_dialect_osp.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_word_readers.h"
#include "nc/nc_work_coordinates.h"
#include "platform/numbers.h"

namespace {

// The characters that stop the search for a value. The line feed is among them so that a parameter
// without a value does not take a number from the next line; '=', blanks and '+' are passed over.
constexpr char kOo88ValueStart[] = "1234567890-.\n";

// The defaults stand for parameters left out: zero angles and shift add nothing, and -1 makes
// parse_call_oo88 use the system in use. 0 cannot serve as that mark because it is a valid entry
// number.
struct Oo88Parameters {
  double angles[3] = {};      // PA, PB, PC
  double increments[3] = {};  // PCA, PCB, PCC
  double shift[3] = {};       // PX, PY, PZ
  int32_t source = -1;        // PH; -1 not given
  int32_t target = -1;        // PP; -1 not given
};

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A work coordinate number of a PH or PP value; -1 when outside the table.
int32_t entry_number(double value) {
  // Written as a negated range so that a NaN is rejected too, before the cast. A fraction inside
  // the range is cut off: 12.7 gives 12.
  if (!(value >= 0.0 && value <= kMaxWorkOffsetEntry)) return -1;
  return static_cast<int32_t>(value);
}

// The name comes in upper case without its leading P. One letter selects an angle, a shift, PH or
// PP; C with a second letter selects an increment, so "B" sets angles[1] and "CB" sets
// increments[1]. Other names are dropped.
void store_parameter(Oo88Parameters* p, std::string_view name, double value) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'A' && c <= 'C') p->angles[c - 'A'] = value;
    if (c >= 'X' && c <= 'Z') p->shift[c - 'X'] = value;
    if (c == 'H') p->source = entry_number(value);
    if (c == 'P') p->target = entry_number(value);
    return;
  }
  if (name[0] == 'C' && name[1] >= 'A' && name[1] <= 'C') p->increments[name[1] - 'A'] = value;
}

// Looks for each P, collects up to two letters after it, then reads the next number. "PA=30 PCB=15
// PX10" stores angle A 30, increment B 15 and shift X 10. The order of the parameters is free, and
// a repeated one overwrites the earlier value.
void read_parameters(const char* line, int32_t position, Oo88Parameters* p) {
  int32_t end = dialect_line_end(line);
  int32_t k = position;
  while (k < end) {
    if (std::toupper(static_cast<unsigned char>(line[k])) != 'P') {
      k++;
      continue;
    }
    char name[3] = {};
    int32_t length = 0;
    k++;
    // The limit of two letters keeps the name inside its three-character buffer.
    while (length < 2 && is_letter(line[k])) {
      name[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[k])));
      k++;
    }
    if (length == 0) continue;
    int32_t value_at = k + static_cast<int32_t>(std::strcspn(line + k, kOo88ValueStart));
    if (line[value_at] == '\0') break;
    double value = read_real_word(line, &value_at);
    store_parameter(p, std::string_view(name, static_cast<size_t>(length)), value);
    // The scan goes on behind the value, or behind the name when the reader did not advance, so k
    // does not move back and the loop ends.
    k = value_at > k ? value_at : k;
  }
}

// The angle of rotary axis `rotary` (0, 1): the angle of its letter plus
// the increment; 0 for a letter other than A, B, C.
double rotary_angle(const Oo88Parameters& p, int rotary) {
  // The table's first or second rotary axis is matched to the parameters by its configured letter.
  // With letter C, PC=90 and PCC=5 the angle is 95.
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(g_controller_settings.rotary_letters[rotary])));
  if (letter < 'A' || letter > 'C') return 0.0;
  return p.angles[letter - 'A'] + p.increments[letter - 'A'];
}

// (a, b) of the pair becomes (c a + s b, c b - s a): a turn by minus the
// angle.
void turn_back(double* point, const int32_t* pair, int rotary, double angle) {
  // A pair that names an axis outside X, Y, Z leaves the point as it is; the check also guards the
  // indexes below.
  if (pair[0] < 0 || pair[0] > 2 || pair[1] < 0 || pair[1] > 2) return;
  double s = 0.0;
  double c = 1.0;
  rotary_angle_sin_cos(angle, rotary_direction_sign(rotary), &s, &c);
  // Both coordinates are copied first because the second result needs the old first one. With sine
  // 1 and cosine 0 the pair (10, 0) becomes (0, -10).
  double a = point[pair[0]];
  double b = point[pair[1]];
  point[pair[0]] = c * a + s * b;
  point[pair[1]] = c * b - s * a;
}

void call_subprogram(const char* line, int32_t position) {
  if (g_controller_settings.memory_run) {
    // In a memory run the number after the O is the key; in the other case the O stays part of the
    // file name.
    push_nc_memory_subprogram(parse_int_prefix(line + position + 1, nullptr));
  } else {
    push_nc_file_subprogram(rest_of_line_program_name(std::string_view(line + position)));
  }
  g_nc_scan_state.scan_ended = 1;
}

}  // namespace

void parse_call_oo88(const char* line, int32_t position) {
  Oo88Parameters p;
  read_parameters(line, position, &p);
  WorkOffsetTable& table = g_work_offset_table;
  // The system in use must be a valid entry because it stands in for a missing PH or PP; if it is
  // not, the whole call has no effect.
  int32_t in_use = table.index_in_use;
  if (in_use < 0 || in_use > kMaxWorkOffsetEntry) return;
  int32_t source = p.source >= 0 ? p.source : in_use;
  int32_t target = p.target >= 0 ? p.target : in_use;
  const MachineDefinition& machine = g_machine_definition;
  double point[3];
  for (int k = 0; k < 3; k++) {
    // The point is taken relative to the centre of the second rotary axis, which is the table
    // position plus the table offset.
    point[k] = p.shift[k] + table.entries[source][k] - machine.table_position[k] - machine.table_offset[k];
  }
  // The second rotary axis is turned back first, about its own centre. Adding the table offset
  // then moves the reference to the table position, about which the first axis turns. Swapping the
  // two turns would give another point whenever both angles are non-zero.
  turn_back(point, machine.rotary2_turned_axes, 1, rotary_angle(p, 1));
  for (int k = 0; k < 3; k++) point[k] += machine.table_offset[k];
  turn_back(point, machine.rotary1_turned_axes, 0, rotary_angle(p, 0));
  // The target is written after the point is complete, so source and target may be the same entry.
  for (int k = 0; k < 3; k++) table.entries[target][k] = point[k] + machine.table_position[k];
  for (int axis = 3; axis < kAxisCount; axis++) table.entries[target][axis] = table.entries[source][axis];
  // Selected last, so that the origin is taken from the entry just filled.
  select_osp_work_coordinate_g15(target);
}

int32_t scan_osp_call_statement(const char* line, int32_t* position) {
  int32_t length = dialect_keyword_at(line, *position, "CALL");
  if (!length) return 0;
  int32_t p = skip_dialect_blanks(line, *position + length);
  // OO88 has to be tested before the plain O, which would otherwise take it as a sub-program call.
  if (int32_t oo88 = dialect_keyword_at(line, p, "OO88")) {
    parse_call_oo88(line, p + oo88);
    *position = dialect_line_end(line);
    return 1;
  }
  if (std::toupper(static_cast<unsigned char>(line[p])) != 'O') return 0;
  *position = dialect_line_end(line);
  call_subprogram(line, p);
  return 1;
}

int32_t scan_osp_rotation_angle(const char* line, int32_t* position) {
  CoordinateRotationList& rotations = g_coordinate_rotation_list;
  // The word is read before the state is tested, so the position passes the angle even when it is
  // not stored.
  double angle = read_real_word(line, position);
  // The rotation being defined sits at index count, behind the finished ones; the limit keeps that
  // index inside the list.
  if (rotations.state == 1 && rotations.count < kMaxCoordinateRotations) rotations.entries[rotations.count].angle = angle;
  return 1;
}
