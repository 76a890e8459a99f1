// The ordered key table of the machine definition file and the value forms
// of each key. Stateless; see the header for what the handlers write.
#include "machine/machine_definition_keys.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "host/machine_reader_services.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "nc/config/controller_settings.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/number_scanners.h"

namespace {

// Fixed columns of the two keys whose values stand at set places.
constexpr int32_t kAngleHeadLetterColumn = 11;  // ANGLE HEAD(A)=30
// Columns count from 0. Column 13 is the '=' of the sample line, which the number scan passes over
// to reach the 30.
constexpr int32_t kAngleHeadValueColumn = 13;
// The key ends at the parenthesis, so `after_key` would already lie past the letter; the fixed
// column reaches it instead.
constexpr int32_t kStrokeLetterColumn = 13;  // STROKE RANGE(X)=-500,500
// Column 16 is the minus sign of the sample, so the sign is read with the number.
constexpr int32_t kStrokeValueColumn = 16;

// One line being handled: the text and the position where its value starts
// (just after the key and one further character).
struct KeyLine {
  const char* line;
  int32_t after_key;
  // Holds what cannot be settled while lines are still coming: inclination angles, the route text
  // and unmatched strokes. The derivation after the last line uses them.
  MachineReadState* state;
  int argument;  // the handler's own argument: an axis, a slot, a model
  // Set by `store_model_name` and turned into the -1 result by `read_machine_line`.
  bool out_of_memory;
};

// One row of the key table. `argument` lets a single handler serve several keys, such as the X, Y
// and Z forms of a feed.
struct MachineKey {
  const char* key;
  void (*handle)(KeyLine& line);
  int argument;
};

MachineDefinition& machine() { return g_machine_definition; }
MachinePartModels& models() { return g_machine_part_models; }

int32_t value_position(const KeyLine& l) { return value_start(l.line, l.after_key); }

// Gives the index of the matching word in `words`, or a negative value when none matches. Handlers
// map that index to a constant, so the order of a word list is part of its meaning.
int value_word(const KeyLine& l, std::initializer_list<const char*> words) {
  return match_word(l.line, value_position(l), words);
}

// The character value: the first character after the blanks and '=', or NUL.
char character_value(const KeyLine& l) {
  // A value missing at the line end becomes NUL, which matches none of the letters that the
  // callers test.
  char c = char_at(l.line, value_position(l));
  return is_line_end(c) ? '\0' : c;
}

// Reads `count` numbers: the first at the first number character after the
// key, each further one after the next ','. Missing numbers read as 0.
void read_numbers_from(const char* line, int32_t position, int count, double* out) {
  // The scan moves `position` on, so each following comma is searched for behind the number just
  // read.
  scan_next_double(&position, line, &out[0]);
  for (int i = 1; i < count; i++) scan_double_after_comma(&position, line, &out[i]);
}

// Starts at `after_key` and not at the value position, because the number scan itself skips to the
// first number character.
void read_numbers(const KeyLine& l, int count, double* out) { read_numbers_from(l.line, l.after_key, count, out); }

double read_number(const KeyLine& l) {
  double value = 0.0;
  read_numbers(l, 1, &value);
  return value;
}

float read_float(const KeyLine& l) {
  int32_t position = l.after_key;
  float value = 0.0f;
  scan_next_float(&position, l.line, &value);
  return value;
}

// The text value: the rest of the line after the blanks and '=', without its
// line end; a last line without a line end keeps all of it.
std::string text_value(const KeyLine& l) {
  // Only one final line feed is dropped; blanks at the end stay part of the value.
  const char* start = l.line + value_position(l);
  size_t length = std::strlen(start);
  if (length > 0 && start[length - 1] == '\n') length--;
  return std::string(start, length);
}

// ---------------------------------------------------------------------------
// Tool changer and feeds.

void handle_name(KeyLine& l) {
  // Takes the same bytes as `text_value` but copies them directly into the fixed buffer, so this
  // handler needs no string allocation.
  const char* start = l.line + value_position(l);
  size_t length = std::strlen(start);
  if (length > 0 && start[length - 1] == '\n') length--;
  // Leaves room for the NUL in the 256-byte field: a name of 300 bytes keeps its first 255.
  if (length > kMachineNameSize - 1) length = kMachineNameSize - 1;
  std::memcpy(machine().machine_name, start, length);
  machine().machine_name[length] = '\0';
  send_machine_name_to_sync_plugin(machine().machine_name);
}

void handle_atc_type(KeyLine& l) {
  MachineDefinition& m = machine();
  int32_t start = value_position(l);
  // WAIT2 stands before WAIT because WAIT is its beginning and would otherwise be able to match
  // first. The branches below depend on these indices. An unknown word changes nothing.
  int word = match_word(l.line, start, {"DIRECT", "WAIT2", "WAIT"});
  if (word == 0) {
    m.atc_type = kAtcDirect;
    char split = char_at(l.line, start + 7);  // the second character after DIRECT
    if (split == 'T' || split == 't') {
      m.t_word_split = kTWordSplitForm;
      // For "DIRECT T2,3" the T is at start + 7 and the scan begins at start + 8: the 2 is read
      // and dropped, and the 3 becomes `t_word_split_digits`.
      int32_t position = start + 8;
      int32_t ignored = 0;
      scan_next_int(&position, l.line, &ignored);
      scan_int_after_comma(&position, l.line, &m.t_word_split_digits);
    }
  } else if (word == 1) {
    m.atc_type = kAtcWait2;
  } else if (word == 2) {
    m.atc_type = kAtcWait;
  }
}

// Only stores the text. It is parsed after the last line, and only when a tool change position was
// given, so the two lines may come in either order.
void handle_route(KeyLine& l) {
  const char* start = l.line + value_position(l);
  int length = 0;
  while (length < kRouteTextLength && !is_line_end(start[length])) length++;
  // `length` can equal `kRouteTextLength`, so `route_text` must have room for one byte more than
  // that for the NUL. Longer text is cut.
  std::memcpy(l.state->route_text, start, length);
  l.state->route_text[length] = '\0';
}

void handle_change_position(KeyLine& l) {
  // Order is X, Y, Z, rotary 1, rotary 2. A line with "0,0,300" leaves both rotary values at 0,
  // since missing numbers read as 0.
  read_numbers(l, kMachineAxisCount, machine().tool_change_position);
  machine().tool_change_position_given = 1;
}

void handle_change_time(KeyLine& l) { machine().tool_change_time = read_float(l); }
void handle_rapid(KeyLine& l) { machine().rapid_feed[l.argument] = read_float(l); }
void handle_rapid_acceleration(KeyLine& l) { machine().rapid_acceleration[l.argument] = read_float(l); }
void handle_max_feed(KeyLine& l) { machine().max_cutting_feed[l.argument] = read_float(l); }

// Overwrites all three axes, so line order counts: 8000 for all followed by 5000 for X gives 5000,
// 8000, 8000, while the reverse order gives 8000 three times.
void handle_max_feed_all(KeyLine& l) {
  float value = read_float(l);
  for (float& feed : machine().max_cutting_feed) feed = value;
}

// Serves both the ACCELERATION and the MAXIMUM ACCELERATION keys; they share one field per axis,
// and the later line wins.
void handle_acceleration(KeyLine& l) { machine().cutting_acceleration[l.argument] = read_float(l); }

// ---------------------------------------------------------------------------
// View and rotary axes.

void handle_axis_direction(KeyLine& l) {
  // Runs parallel to the word list below, so an entry must be added or moved in both.
  // "RIGHT+Z,BACK+X" is word 4 and gives code 11.
  static constexpr int32_t kCodes[] = {1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 42, 43};
  int word = value_word(l, {"RIGHT-Y,BACK+X", "RIGHT-X,BACK-Y", "RIGHT+Y,BACK-X", "RIGHT+Z,BACK+Y",
                            "RIGHT+Z,BACK+X", "RIGHT+Z,BACK-Y", "RIGHT+Z,BACK-X", "RIGHT-Z,BACK+Y",
                            "RIGHT-Z,BACK+X", "RIGHT-Z,BACK-Y", "RIGHT-Z,BACK-X", "RIGHT+X,BACK-Z",
                            "RIGHT-Y,BACK-Z", "RIGHT-X,BACK-Z", "RIGHT+Y,BACK-Z", "RIGHT+X,BACK+Z",
                            "RIGHT-Y,BACK+Z", "RIGHT-X,BACK+Z", "RIGHT+Y,BACK+Z"});
  // Text outside the list, including the default orientation "RIGHT+X,BACK+Y", keeps the code
  // already set.
  if (word >= 0) machine().axis_direction = kCodes[word];
}

void handle_rotary_type(KeyLine& l) {
  int word = value_word(l, {"HEAD", "TABLE", "MIX"});
  // An unknown word leaves both the rotary type and the tool base point as they were.
  if (word < 0) return;
  machine().rotary_type = word == 0 ? kRotaryHead : word == 1 ? kRotaryTable : kRotaryMix;
  // The machine type picks the base point only while the settings file has not given one: the
  // arbor top for HEAD, the bottom for TABLE and MIX.
  if (!g_define_settings.tool_base_point_given)
    g_define_settings.tool_base_point = word == 0 ? kToolBasePointArborTop : kToolBasePointBottom;
}

// ROTARY AXIS1 (argument 0) and ROTARY AXIS2 (argument 1).
void handle_rotary_axis(KeyLine& l) {
  MachineDefinition& m = machine();
  int rotary = l.argument;
  int32_t* axis = rotary == 0 ? &m.rotary1_axis : &m.rotary2_axis;
  int32_t* turned = rotary == 0 ? m.rotary1_turned_axes : m.rotary2_turned_axes;
  double* vector = rotary == 0 ? m.rotary1_vector : m.rotary2_vector;
  char c = character_value(l);
  // Accepts the linear letter or the rotary letter that turns about it, so 'Y' and 'B' both give
  // 1. Anything else gives -1 and keeps the current axis.
  int named = c == 'X' || c == 'A' ? 0 : c == 'Y' || c == 'B' ? 1 : c == 'Z' || c == 'C' ? 2 : -1;
  if (named >= 0) {
    *axis = named;
    // Cyclic order keeps the plane right-handed: for Y (1) the turned axes are 2 and 0, that is Z
    // then X.
    turned[0] = (named + 1) % 3;
    turned[1] = (named + 2) % 3;
  }
  // Sets the plain, uninclined direction, also when the letter was not recognised. The inclination
  // steps after the last line overwrite it where they apply.
  for (int i = 0; i < 3; i++) vector[i] = i == *axis ? 1.0 : 0.0;
  if (named < 0) return;
  ControllerSettings& s = g_controller_settings;
  // A blank letter means that none was chosen yet, so the axis supplies it: Y gives 'B'. A letter
  // already set is kept.
  if (s.rotary_letters[rotary] == ' ') s.rotary_letters[rotary] = static_cast<char>('A' + named);
  // The label takes the letter actually in force, which can differ from the axis named on this
  // line.
  s.axis_labels[kRotary1Index + rotary][1] = s.rotary_letters[rotary];
}

// The angle waits in the state because the inclination needs the final rotary axis, and a ROTARY
// AXIS line may still follow. A value of 0 counts as no inclination.
void handle_axis_angle(KeyLine& l) {
  double angle = read_number(l);
  if (l.argument == 0) l.state->axis1_angle = angle;
  else l.state->axis2_angle = angle;
}

void handle_axis_vector(KeyLine& l) {
  MachineDefinition& m = machine();
  double* input = l.argument == 0 ? m.rotary1_vector_input : m.rotary2_vector_input;
  read_numbers(l, 3, input);
  double squared = input[0] * input[0] + input[1] * input[1] + input[2] * input[2];
  // A zero vector has no direction and must not reach the division. Written as a negated
  // comparison, the test also stops a NaN.
  if (!(squared > 0.0)) return;
  // The result is not a unit vector: (0, 3, 4) becomes (0, 0.12, 0.16), of length 0.2. The later
  // derivation uses only ratios of the components, so their common scale does not matter.
  for (int i = 0; i < 3; i++) input[i] /= squared;
  if (l.argument == 0) m.rotary1_vector_inclined = 1;
  else m.rotary2_vector_inclined = 1;
}

// ---------------------------------------------------------------------------
// Parts, spindle and centres.

void handle_table_type(KeyLine& l) {
  static constexpr int32_t kKinds[] = {kTablePlane, kTableCircle, kTableAxis, kTableLathe};
  int word = value_word(l, {"PLANE", "CIRCLE", "AXIS", "LATHE"});
  // Unlike most word keys, an unknown word here does not keep the default but sets the table to
  // none.
  int32_t kind = word >= 0 ? kKinds[word] : kTableNone;
  if (l.argument == 1) machine().table1_type = kind;
  else machine().table2_type = kind;
}

// HEAD TYPE (argument 0), HEAD1 TYPE (1), HEAD2 TYPE (2).
void handle_head_type(KeyLine& l) {
  // The kinds start as present, so NO is the one word with an effect; every other value leaves the
  // head as it is.
  if (value_word(l, {"NO"}) != 0) return;
  MachineDefinition& m = machine();
  int32_t* kind = l.argument == 0 ? &m.head_type : l.argument == 1 ? &m.head1_type : &m.head2_type;
  *kind = kHeadNone;
}

void handle_angle_head(KeyLine& l) {
  MachineDefinition& m = machine();
  // The letter names the angle to set; X, Y and Z are accepted for A, B and C.
  char letter = char_at(l.line, kAngleHeadLetterColumn);
  double value = 0.0;
  read_numbers_from(l.line, kAngleHeadValueColumn, 1, &value);
  if (letter == 'A' || letter == 'X') {
    m.angle_head_a = value;
    // At most one of A and B stays nonzero, and the later nonzero line wins: A=30 followed by B=45
    // leaves A at 0 and B at 45. A zero value does not clear the other angle, and C is independent
    // of both.
    if (m.angle_head_a != 0.0 && m.angle_head_b != 0.0) m.angle_head_b = 0.0;
  } else if (letter == 'B' || letter == 'Y') {
    m.angle_head_b = value;
    if (m.angle_head_a != 0.0 && m.angle_head_b != 0.0) m.angle_head_a = 0.0;
  } else if (letter == 'C' || letter == 'Z') {
    m.angle_head_c = value;
  }
}

// The 3-number keys of the record, by argument.
double* record_triple(int argument) {
  MachineDefinition& m = machine();
  // The order must agree with the arguments 0 to 4 in the key table; a mismatch would write one
  // key's numbers into another field without any error.
  double* const triples[] = {m.tool_direction, m.table_position, m.table_offset, m.head_position, m.head_offset};
  return triples[argument];
}

// All three components are written each time, so a line with only "10" gives (10, 0, 0) and keeps
// nothing of an earlier line.
void handle_triple(KeyLine& l) { read_numbers(l, 3, record_triple(l.argument)); }
void handle_holder_offset(KeyLine& l) { machine().tool_holder_offset = read_number(l); }

void handle_move(KeyLine& l) {
  // Only ever sets the flag. It returns to 0 through the reset of the whole record before the
  // lines are read.
  if (value_word(l, {"TABLE"}) == 0) machine().table_moves_axis[l.argument] = 1;
}

void handle_stroke(KeyLine& l) {
  MachineDefinition& m = machine();
  char letter = char_at(l.line, kStrokeLetterColumn);
  double range[2] = {0.0, 0.0};
  read_numbers_from(l.line, kStrokeValueColumn, 2, range);
  // The linear axes are matched by the controller's own letters, which need not be X, Y and Z.
  // These letters do not come from this file's keys, so the range can be applied at once.
  for (int axis = 0; axis < 3; axis++) {
    if (letter != g_controller_settings.char_letters[axis]) continue;
    m.stroke_range[axis][0] = range[0];
    m.stroke_range[axis][1] = range[1];
    m.stroke_on[axis] = 1;
    m.strokes_on = 1;
    return;
  }
  // Any other letter may belong to a rotary axis whose letter a later ROTARY AXIS line sets. The
  // line is therefore kept, and `apply_kept_strokes` compares it once all lines are read; letters
  // that match neither rotary axis drop out there.
  MachineReadState* s = l.state;
  // Lines beyond the capacity are ignored, which keeps the index below within the arrays.
  if (s->kept_stroke_count >= kMaxKeptStrokeLines) return;
  s->kept_stroke_letters[s->kept_stroke_count] = letter;
  s->kept_stroke_ranges[s->kept_stroke_count][0] = range[0];
  s->kept_stroke_ranges[s->kept_stroke_count][1] = range[1];
  s->kept_stroke_count++;
}

// The flag marks the centre as given even when numbers are missing and were read as 0.
void handle_view_center(KeyLine& l) {
  read_numbers(l, 3, machine().view_center);
  machine().view_center_given = 1;
}

// ---------------------------------------------------------------------------
// Part models. The single models are numbered: 0 TABLE, 1 TABLE1, 2 TABLE2,
// 3 HEAD, 4 HEAD1, 5 HEAD2, then 10 + the slide.

constexpr int kModelTable = 0, kModelTable1 = 1, kModelTable2 = 2, kModelHead = 3, kModelHead1 = 4,
              kModelHead2 = 5, kModelSlide = 10;

// Returns a reference into the shared record, so the caller writes the name in place. Valid
// numbers are 0 to 5 and 10 plus a slide; 6 to 9 name no model and must not be passed.
std::string& model_name(int model) {
  MachinePartModels& p = models();
  std::string* const names[] = {&p.table_model_file, &p.table1_model_file, &p.table2_model_file,
                                &p.head_model_file,  &p.head1_model_file,  &p.head2_model_file};
  return model >= kModelSlide ? p.slide_model_files[model - kModelSlide] : *names[model];
}

// Uses the same numbering as `model_name`, and both lists must stay in the same order so that a
// model's name and offset belong together.
double* model_offset(int model) {
  MachinePartModels& p = models();
  double* const offsets[] = {p.table_model_offset, p.table1_model_offset, p.table2_model_offset,
                             p.head_model_offset,  p.head1_model_offset,  p.head2_model_offset};
  return model >= kModelSlide ? p.slide_model_offsets[model - kModelSlide] : offsets[model];
}

void handle_model_offset(KeyLine& l) { read_numbers(l, 3, model_offset(l.argument)); }
void handle_basic_offset(KeyLine& l) { read_numbers(l, 3, models().basic_model_offset); }

void handle_vice_offset(KeyLine& l) {
  MachinePartModels& p = models();
  // Offsets have their own count, separate from the vice names, so offset lines may stand before
  // or after the names. The nth offset goes with the nth stored vice.
  if (p.vice_offset_count >= kMaxVices) return;
  read_numbers(l, 3, p.vice_model_offsets[p.vice_offset_count]);
  p.vice_offset_count++;
}

// Stores the name of the line in `target` when it names a readable file; an
// unreadable name (after its message) and an empty one leave `target` empty.
// Returns true when a name was stored.
bool store_model_name(KeyLine& l, std::string& target) {
  // Cleared before anything is checked, so a repeated key with an unusable name also removes the
  // name stored earlier.
  target.clear();
  try {
    std::string name = text_value(l);
    // The empty test comes first, so an empty value passes without a message.
    if (name.empty() || !check_model_file_readable(name.c_str())) return false;
    target = std::move(name);
    return true;
  } catch (const std::bad_alloc&) {
    // The failure stays with this line: the flag is reported upwards and the reader goes on with
    // the lines that follow.
    l.out_of_memory = true;
    return false;
  }
}

// The result is not needed, as these models have one fixed slot each and no count.
void handle_model_name(KeyLine& l) { store_model_name(l, model_name(l.argument)); }

void handle_basic_name(KeyLine& l) {
  MachinePartModels& p = models();
  if (p.basic_model_count >= kMaxBasicModels) return;
  // The count grows only when a name was stored. After a file that cannot be read, the next line
  // reuses the same slot, so the list has no gaps.
  if (store_model_name(l, p.basic_model_files[p.basic_model_count])) p.basic_model_count++;
}

void handle_vice_name(KeyLine& l) {
  MachinePartModels& p = models();
  // Once all vice slots are taken, further names are skipped without checking their files.
  if (p.vice_model_count >= kMaxVices) return;
  if (store_model_name(l, p.vice_model_files[p.vice_model_count])) p.vice_model_count++;
}

// ---------------------------------------------------------------------------
// The keys in the order in which they are tried.

const MachineKey kMachineKeys[] = {
    {"NAME", handle_name, 0},
    {"ATC TYPE", handle_atc_type, 0},
    {"TOOL CHANGE ROUTE", handle_route, 0},
    {"TOOL CHANGE POSITION", handle_change_position, 0},
    {"TOOL CHANGE TIME", handle_change_time, 0},
    {"RAPID(X)", handle_rapid, 0},
    {"RAPID(Y)", handle_rapid, 1},
    {"RAPID(Z)", handle_rapid, 2},
    {"RAPID ACCELERATION(X)", handle_rapid_acceleration, 0},
    {"RAPID ACCELERATION(Y)", handle_rapid_acceleration, 1},
    {"RAPID ACCELERATION(Z)", handle_rapid_acceleration, 2},
    {"MAXIMUM FEEDRATE(X)", handle_max_feed, 0},
    {"MAXIMUM FEEDRATE(Y)", handle_max_feed, 1},
    {"MAXIMUM FEEDRATE(Z)", handle_max_feed, 2},
    {"MAXIMUM FEEDRATE", handle_max_feed_all, 0},
    {"ACCELERATION(X)", handle_acceleration, 0},
    {"ACCELERATION(Y)", handle_acceleration, 1},
    {"ACCELERATION(Z)", handle_acceleration, 2},
    {"MAXIMUM ACCELERATION(X)", handle_acceleration, 0},
    {"MAXIMUM ACCELERATION(Y)", handle_acceleration, 1},
    {"MAXIMUM ACCELERATION(Z)", handle_acceleration, 2},
    {"AXIS DIRECTION", handle_axis_direction, 0},
    {"ROTARY TYPE", handle_rotary_type, 0},
    {"ROTARY AXIS1", handle_rotary_axis, 0},
    {"ROTARY AXIS2", handle_rotary_axis, 1},
    {"AXIS1 ANGLE", handle_axis_angle, 0},
    {"AXIS2 ANGLE", handle_axis_angle, 1},
    {"AXIS1 VECTOR", handle_axis_vector, 0},
    {"AXIS2 VECTOR", handle_axis_vector, 1},
    {"TABLE1 TYPE", handle_table_type, 1},
    {"TABLE TYPE", handle_table_type, 1},
    {"TABLE2 TYPE", handle_table_type, 2},
    {"HEAD1 TYPE", handle_head_type, 1},
    {"HEAD2 TYPE", handle_head_type, 2},
    {"HEAD TYPE", handle_head_type, 0},
    {"ANGLE HEAD(", handle_angle_head, 0},
    {"TOOL DIRECTION", handle_triple, 0},
    {"TABLE POSITION", handle_triple, 1},
    {"TABLE OFFSET", handle_triple, 2},
    {"HEAD POSITION", handle_triple, 3},
    {"HEAD OFFSET", handle_triple, 4},
    {"TOOL HOLDER OFFSET", handle_holder_offset, 0},
    {"BASIC MODEL OFFSET", handle_basic_offset, 0},
    {"VICE MODEL OFFSET", handle_vice_offset, 0},
    {"TABLE MODEL OFFSET", handle_model_offset, kModelTable},
    {"TABLE(X) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideTableX},
    {"TABLE(Y) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideTableY},
    {"TABLE(Z) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideTableZ},
    {"TABLE1 MODEL OFFSET", handle_model_offset, kModelTable1},
    {"TABLE2 MODEL OFFSET", handle_model_offset, kModelTable2},
    {"HEAD MODEL OFFSET", handle_model_offset, kModelHead},
    {"HEAD(XYZ) MODEL OFFSET", handle_model_offset, kModelHead},
    {"HEAD(X) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadX},
    {"HEAD(Y) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadY},
    {"HEAD(Z) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadZ},
    {"HEAD(XY) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadXY},
    {"HEAD(YX) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadXY},
    {"HEAD(YZ) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadYZ},
    {"HEAD(ZY) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadYZ},
    {"HEAD(ZX) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadZX},
    {"HEAD(XZ) MODEL OFFSET", handle_model_offset, kModelSlide + kSlideHeadZX},
    {"HEAD1 MODEL OFFSET", handle_model_offset, kModelHead1},
    {"HEAD2 MODEL OFFSET", handle_model_offset, kModelHead2},
    {"BASIC MODEL", handle_basic_name, 0},
    {"VICE MODEL", handle_vice_name, 0},
    {"TABLE MODEL", handle_model_name, kModelTable},
    {"TABLE(X) MODEL", handle_model_name, kModelSlide + kSlideTableX},
    {"TABLE(Y) MODEL", handle_model_name, kModelSlide + kSlideTableY},
    {"TABLE(Z) MODEL", handle_model_name, kModelSlide + kSlideTableZ},
    {"TABLE1 MODEL", handle_model_name, kModelTable1},
    {"TABLE2 MODEL", handle_model_name, kModelTable2},
    {"HEAD MODEL", handle_model_name, kModelHead},
    {"HEAD(XYZ) MODEL", handle_model_name, kModelHead},
    {"HEAD(X) MODEL", handle_model_name, kModelSlide + kSlideHeadX},
    {"HEAD(Y) MODEL", handle_model_name, kModelSlide + kSlideHeadY},
    {"HEAD(Z) MODEL", handle_model_name, kModelSlide + kSlideHeadZ},
    {"HEAD(XY) MODEL", handle_model_name, kModelSlide + kSlideHeadXY},
    {"HEAD(YX) MODEL", handle_model_name, kModelSlide + kSlideHeadXY},
    {"HEAD(YZ) MODEL", handle_model_name, kModelSlide + kSlideHeadYZ},
    {"HEAD(ZY) MODEL", handle_model_name, kModelSlide + kSlideHeadYZ},
    {"HEAD(ZX) MODEL", handle_model_name, kModelSlide + kSlideHeadZX},
    {"HEAD(XZ) MODEL", handle_model_name, kModelSlide + kSlideHeadZX},
    {"HEAD1 MODEL", handle_model_name, kModelHead1},
    {"HEAD2 MODEL", handle_model_name, kModelHead2},
    {"MOVE(X)", handle_move, 0},
    {"MOVE(Y)", handle_move, 1},
    {"MOVE(Z)", handle_move, 2},
    {"STROKE RANGE(", handle_stroke, 0},
    {"VIEW CENTER", handle_view_center, 0},
};

}  // namespace

// Returns 1 when a key was handled, 0 when none matched and -1 when memory ran out while storing a
// model name.
int read_machine_line(const char* line, MachineReadState* state) {
  // The first key that begins the line wins, so a longer key must precede its own beginning:
  // "BASIC MODEL OFFSET" before "BASIC MODEL", and "MAXIMUM FEEDRATE(X)" before "MAXIMUM
  // FEEDRATE". Otherwise an offset line would be taken as a model name.
  for (const MachineKey& key : kMachineKeys) {
    if (!starts_with_case_free(line, key.key)) continue;
    // The extra 1 steps over the character behind the key, usually '=' or a blank: "ROTARY TYPE"
    // has 11 characters, so its value is looked for from position 12.
    KeyLine l{line, static_cast<int32_t>(std::strlen(key.key)) + 1, state, key.argument, false};
    key.handle(l);
    return l.out_of_memory ? -1 : 1;
  }
  // Lines without a known key are not an error; the reader passes over them.
  return 0;
}
