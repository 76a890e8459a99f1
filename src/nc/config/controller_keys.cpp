// The ordered key table of the controller definition file and the value
// forms of each key. Stateless; every handler writes the settings or records
// its key names.
#include "nc/config/controller_keys.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "host/messages.h"
#include "nc/config/controller_settings.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/number_scanners.h"
#include "nc/config/offset_memory.h"
#include "platform/numbers.h"

namespace {

// One line being handled: the text and the position just after its key.
struct KeyLine {
  // Points into the caller's line buffer, which the reader overwrites with the next line, so a
  // handler has to copy the text it keeps.
  const char* line;
  int32_t after_key;
  // Lives for the whole file, not for one line; it carries what an earlier line has shown, such as
  // whether a CUT OFF CODE was read.
  ControllerReadState* state;
};

// One row of the key table. The first row whose key starts the line and whose condition holds
// handles the line, so the position of a row in the table matters.
struct ControllerKey {
  const char* key;
  bool (*applies)(const char* line);  // an extra condition of the key; null: none
  // May throw std::bad_alloc; read_controller_line catches it and turns it into -1.
  void (*handle)(const KeyLine& line);
};

ControllerSettings& settings() { return g_controller_settings; }

// The index of the first of `words` that starts the value (after the key,
// the blanks and the '=' signs), or -1.
int value_word(const KeyLine& l, std::initializer_list<const char*> words) {
  return match_word(l.line, value_start(l.line, l.after_key), words);
}

// Sets *field to the value of the first of `words` that starts the value;
// leaves it when none does.
void set_by_word(const KeyLine& l, int32_t* field, std::initializer_list<const char*> words,
                 std::initializer_list<int32_t> values) {
  // The two lists are paired by position, so `values` needs at least as many items as `words`. A
  // word that is the beginning of another must stand after it, since the first match wins.
  int index = value_word(l, words);
  if (index >= 0) *field = values.begin()[index];
}

// Sets *field to `value` when the value starts with `word`.
void set_if_word(const KeyLine& l, const char* word, int32_t* field, int32_t value) {
  if (value_word(l, {word}) == 0) *field = value;
}

// The character value: the first character after the key, the blanks and the
// '=' signs, or NUL when the value is empty.
char character_value(const KeyLine& l) {
  char c = l.line[value_start(l.line, l.after_key)];
  // NUL tells the callers that no value was given, and they then leave their setting as it was.
  return is_line_end(c) ? '\0' : c;
}

void set_character(const KeyLine& l, char* field) {
  char c = character_value(l);
  if (c) *field = c;
}

float float_after_key(const KeyLine& l) {
  int32_t position = l.after_key;
  // The 0 is the result when the scanner stores nothing, so a key without a number does not keep
  // the earlier setting.
  float value = 0.0f;
  scan_next_float(&position, l.line, &value);
  return value;
}

double double_after_key(const KeyLine& l) {
  int32_t position = l.after_key;
  double value = 0.0;
  scan_next_double(&position, l.line, &value);
  return value;
}

// Reads `count` doubles: the first after the key, the others after commas.
void doubles_after_key(const KeyLine& l, double* out, int count) {
  // The position is carried from one number to the next. The scanners write straight into `out`,
  // so an item they do not store keeps the value it had.
  int32_t position = l.after_key;
  scan_next_double(&position, l.line, &out[0]);
  for (int i = 1; i < count; i++) scan_double_after_comma(&position, l.line, &out[i]);
}

// The end of the text that starts at `position`: the first of `stops` or the
// line end.
int32_t text_end(const char* line, int32_t position, const char* stops) {
  // The line end is tested first because strchr also finds the terminating NUL of `stops`. With an
  // empty `stops` the text runs to the line end.
  int32_t end = position;
  while (!is_line_end(line[end]) && !std::strchr(stops, line[end])) end++;
  return end;
}

// Identity and display.

void read_name(const KeyLine& l) {
  int32_t start = value_start(l.line, l.after_key + 1);
  int32_t end = text_end(l.line, start, "");
  settings().name.assign(l.line + start, static_cast<size_t>(end - start));
}

void read_name_colour(const KeyLine& l) {
  // The one character after the key is passed over. The clamp is there because that position may
  // lie beyond the end of a line that holds the key alone.
  int32_t position = clamp_position(l.line, l.after_key + 1);
  float values[6] = {};
  scan_next_float(&position, l.line, &values[0]);
  for (int i = 1; i < 6; i++) scan_float_after_comma(&position, l.line, &values[i]);
  // The first three numbers are the name colour, the last three the background:
  // "255,255,0,0,0,128" gives 255, 255, 0 and 0, 0, 128. The array starts as zeros for numbers
  // that are not stored.
  for (int i = 0; i < 3; i++) {
    settings().name_colour[i] = truncate_to_int32(values[i]);
    settings().background_colour[i] = truncate_to_int32(values[i + 3]);
  }
}

void read_view_centre(const KeyLine& l) {
  doubles_after_key(l, settings().view_centre, 3);
  // Set as soon as the key is seen, however many coordinates the line holds.
  settings().view_centre_given = 1;
}

// The rapid modes that "G00MODE" stores, as the rapid move profile of the
// interpreter distinguishes them (0 and 9 whole, 1 equal speed, 2
// asynchronous).
constexpr int32_t kRapidModeLine = 0;
constexpr int32_t kRapidModeEqualSpeedAxes = 1;
constexpr int32_t kRapidModeAsynchronousAxes = 2;
constexpr int32_t kRapidModeUnknown = 9;

// "G00MODE": LINE interpolates (0), ASYNC1 moves the axes at one speed
// (1), ASYNC2 and the plain ASYNC move them asynchronously with their own
// feeds and accelerations (2), UNKNOWN leaves rapids whole (9). ASYNC1 and
// ASYNC2 are compared before their prefix ASYNC; a value with no listed word
// gives 0.
void read_rapid_mode(const KeyLine& l) {
  // set_by_word leaves the field alone when no word matches, so without this line an unlisted word
  // would keep the mode of an earlier G00MODE line.
  settings().rapid_mode = 0;
  set_by_word(l, &settings().rapid_mode, {"LINE", "ASYNC1", "ASYNC2", "ASYNC", "UNKNOWN"},
              {kRapidModeLine, kRapidModeEqualSpeedAxes, kRapidModeAsynchronousAxes, kRapidModeAsynchronousAxes,
               kRapidModeUnknown});
}

// Dialect and number format.

// The words of an increment at the first number-start character from
// `from`: three spellings per increment.
int increment_word(const char* line, int32_t from, std::initializer_list<const char*> words) {
  int32_t position = clamp_position(line, from);
  double ignored = 0.0;
  // Run only to move the position onto the number; the value is dropped. The increment is compared
  // as text because a form such as "1/1000" is not one plain number.
  scan_next_double(&position, line, &ignored);
  return match_word(line, position, words);
}

void read_unit(const KeyLine& l) {
  // The words stand in groups of three, so index / 3 picks the row of both tables: "0.001" is
  // index 4, row 1, unit 1000. "1/10000" has to come before "1/1000", and that before "1/100",
  // because each later one is the beginning of the one before it.
  int index = increment_word(l.line, 5, {"1/10000", "0.0001", ".0001", "1/1000", "0.001", ".001", "1/100", "0.01", ".01"});
  if (index < 0) return;
  static const int32_t kUnits[] = {10000, 1000, 100};
  static const double kTolerances[] = {0.00005, 0.0005, 0.0005};
  settings().unit = kUnits[index / 3];
  settings().rounding_tolerance = kTolerances[index / 3];
}

void read_fine_unit(const KeyLine& l, int32_t from, int32_t* field) {
  // The first three spellings give 100000, the others 1000. "1/100000" must be tried before its
  // beginning "1/1000". The callers pass as `from` the position one character after their key, 12
  // for "UNIT(SCALE)" and 10 for "UNIT(DEG)".
  int index = increment_word(l.line, from, {"1/100000", "0.00001", ".00001", "1/1000", "0.001", ".001"});
  if (index >= 0) *field = index < 3 ? 100000 : 1000;
}

bool sixth_character_is_not_parenthesis(const char* line) { return char_at(line, 5) != '('; }

void read_decimal_point(const KeyLine& l) {
  // NORMAL is tried before NO, which is its beginning. Unlike most word keys, an unlisted value is
  // stored too, as kDecimalPointOther. With the HEIDENHAIN dialect the derivation after the read
  // sets the mode to normal whatever this line says.
  int index = value_word(l, {"NORMAL", "NO", "YES"});
  static const int32_t kModes[] = {kDecimalPointNormal, kDecimalPointNo, kDecimalPointYes};
  settings().decimal_point_mode = index < 0 ? kDecimalPointOther : kModes[index];
}

void read_product(const KeyLine& l) {
  int index = value_word(l, {"OSP", "MAZAK", "SIEMENS", "HEIDENHAIN"});
  if (index < 0) return;
  ControllerSettings& s = settings();
  // Reached only for a listed product; with an unknown name the FANUC flag and all other settings
  // stay as they are.
  s.fanuc_dialect = 0;
  switch (index) {
    case 0:
      s.product_code = kProductOsp;
      s.osp_dialect = 1;
      s.tcl_coordinate = 1;
      // The reset before the read sets both indices to 1, so they have to be changed here. The
      // derivation at the end of the read takes the program origin from the work offset after
      // this.
      g_work_offset_table.index_in_use = 0;  // the common offset alone
      g_work_offset_table.saved_index = 0;
      break;
    case 1: s.mazak_dialect = 1; break;
    case 2:
      s.siemens_dialect = 1;
      s.tcl_coordinate = 1;
      break;
    default:
      s.product_code = kProductHeidenhain;
      s.heidenhain_dialect = 1;
      s.tcl_coordinate = 1;
      break;
  }
}

void read_type(const KeyLine& l) {
  int index = value_word(l, {"WIRE", "LATHE"});
  if (index == 0) {
    settings().wire = 1;
    settings().tcl_vector_interpolation = 1;
  } else if (index == 1) {
    settings().lathe_machine = 1;
    settings().lathe_mode = 1;
    settings().initial_plane = kPlaneZX;
    // The modal plane was copied from the settings before the first line was read, so both have to
    // be written. An INITIAL PLANE line writes the same two values, and the later line in the file
    // wins.
    g_nc_modal_state.plane_code = kPlaneZX;
  }
}

void read_eor(const KeyLine& l) {
  // Does not use value_start, which passes over all '=' signs: only the first one is skipped here,
  // so that '=' itself can be the character. "EOR = ;" gives ';'. The derivation after the read
  // replaces the character with a blank for the HEIDENHAIN dialect.
  const char* equals = std::strchr(l.line + l.after_key, '=');
  if (!equals) return;
  const char* value = equals + 1;
  while (*value == ' ') value++;
  if (!is_line_end(*value)) settings().eor = *value;
}

void read_run_type(const KeyLine& l) {
  if (value_word(l, {"MEMORY"}) != 0) return;
  // The arrays come before the flag, so that memory_run is not switched on by a line whose
  // allocation failed.
  if (allocate_nc_program_index_arrays() < 0) throw std::bad_alloc();
  settings().memory_run = 1;
}

// Program text handling.

void read_replace(const KeyLine& l) {
  // The first quote found, double or single, is the one that must close and enclose both texts, so
  // the other kind may stand inside them: \"A'B\" \"C\" gives the pattern A'B and the replacement
  // C. A line that lacks one of the four quotes is ignored.
  const char* open = std::strpbrk(l.line + l.after_key, "\"'");
  if (!open) return;
  char quote = *open;
  const char* close = std::strchr(open + 1, quote);
  if (!close) return;
  const char* replacement_open = std::strchr(close + 1, quote);
  if (!replacement_open) return;
  const char* replacement_close = std::strchr(replacement_open + 1, quote);
  if (!replacement_close) return;
  std::string_view pattern(open + 1, static_cast<size_t>(close - open - 1));
  std::string_view replacement(replacement_open + 1, static_cast<size_t>(replacement_close - replacement_open - 1));
  if (add_nc_text_replacement(pattern, replacement) < 0) throw std::bad_alloc();
}

// With a full table the condition fails and no later key fits the line, so further REPLACE lines
// are passed over without an error.
bool replacement_table_has_room(const char*) {
  return g_nc_text_replacements.pairs.size() < static_cast<size_t>(kMaxTextReplacements);
}

void read_check_characters(const KeyLine& l) {
  const char* open = std::strchr(l.line + l.after_key, '"');
  if (!open) return;
  const char* close = std::strchr(open + 1, '"');
  if (!close) return;
  // Replaces the text of an earlier line; a pair of quotes with nothing between them empties it.
  settings().check_characters.assign(open + 1, static_cast<size_t>(close - open - 1));
}

void set_block_skip_switch(float value) {
  // The fraction is cut off before the range test, and numbers outside 0 to 9 are ignored.
  // Switches are only turned on here, so several lines add up.
  int32_t number = truncate_to_int32(value);
  if (number >= 0 && number <= 9) settings().optional_block_skip[number] = 1;
}

void read_optional_block_skip(const KeyLine& l) {
  int32_t position = l.after_key;
  float value = 0.0f;
  scan_next_float(&position, l.line, &value);
  set_block_skip_switch(value);
  for (;;) {
    // An unmoved position is the only sign that the list has ended, as `value` would still hold
    // the previous number. "1,3" sets switch 1 before the loop, switch 3 in the first pass and
    // ends in the second.
    int32_t before = position;
    scan_float_after_comma(&position, l.line, &value);
    if (position == before) break;  // no further comma with a number
    set_block_skip_switch(value);
  }
  // Taken over the whole array and not just this line's numbers, so that switches set by earlier
  // lines count as well.
  uint8_t any = 0;
  for (uint8_t on : settings().optional_block_skip) any |= on;
  settings().any_block_skip = any;
}

void read_stop_characters(const KeyLine& l) {
  const char* equals = std::strchr(l.line + l.after_key, '=');
  if (!equals) return;
  int32_t position = static_cast<int32_t>(equals - l.line) + 1;
  std::vector<std::string>& tokens = settings().stop_characters;
  // Blanks, tabs and commas all separate, so "M00, M01" gives two tokens. After the separators are
  // skipped at least one character is left for the token, so each pass moves forward. Tokens
  // beyond the limit are read but not stored, and those of earlier lines stay.
  for (;;) {
    while (l.line[position] == ' ' || l.line[position] == '\t' || l.line[position] == ',') position++;
    if (is_line_end(l.line[position])) break;
    int32_t end = text_end(l.line, position, " \t,");
    if (tokens.size() < static_cast<size_t>(kMaxStopCharacterTokens)) {
      tokens.emplace_back(l.line + position, static_cast<size_t>(end - position));
    }
    position = end;
  }
}

// An M number of the WAIT M-CODE list: an integer with an optional sign.
// Returns the count of its characters at `text`, 0 when none starts there.
int wait_number_length(const char* text) {
  int consumed = 0;
  if (*text == ' ' || *text == '\t') return 0;  // the integer reader would pass over them
  parse_int_prefix(text, &consumed);
  return consumed;
}

// A file name starts with a letter or '(', or with a folder separator or a
// point, so that "/x" and "./x" are not taken for other names.
bool starts_wait_name(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' || c == '/' || c == '\\' || c == '.';
}

// Each M number starts an entry with the default file; a name that follows
// it (before the next number) becomes that entry's file. A name with no
// stored entry of this line before it is ignored, and so is a text that holds
// no number (a trailing comma makes no entry).
void read_wait_m_codes(const KeyLine& l) {
  std::vector<WaitMCodeEntry>& entries = settings().wait_m_codes;
  const char* line = l.line;
  int32_t position = l.after_key;
  int latest = -1;  // the entry that this line's last number made
  for (;;) {
    // Passes over characters that start neither a number nor a name, such as the '=' after the
    // key. A number stands without a letter: "M100" starts with a letter and is taken as a name.
    while (!is_line_end(line[position]) && wait_number_length(line + position) == 0 &&
           !starts_wait_name(line[position])) {
      position++;
    }
    if (is_line_end(line[position])) break;
    // The field ends at the next comma or at the line end. In "=100,(A.TXT),101" the first field
    // makes entry 100 with the default file, the second gives it the name (A.TXT), and the third
    // makes entry 101 with the default file. In a number's field the text after the number is not
    // looked at.
    int32_t comma = text_end(line, position, ",");
    if (wait_number_length(line + position) > 0) {
      // Cleared before the room test, so that when the table is full a name after the refused
      // number cannot overwrite the file of an earlier entry.
      latest = -1;
      if (entries.size() < static_cast<size_t>(kMaxWaitMCodeEntries)) {
        entries.push_back({parse_int_prefix(line + position, nullptr), kDefaultWaitFileName});
        latest = static_cast<int>(entries.size()) - 1;
      }
    } else if (latest >= 0) {
      // Blanks before the comma are cut off; those inside the name stay. A second name after the
      // same number replaces the first.
      int32_t end = comma;
      while (end > position && (line[end - 1] == ' ' || line[end - 1] == '\t')) end--;
      entries[latest].file_name.assign(line + position, static_cast<size_t>(end - position));
      // The read deletes the file at its end: a name that reaches outside the
      // controller's folder is refused with its entry.
      if (!is_plain_wait_file_name(entries[latest].file_name)) {
        show_message(entries[latest].file_name.c_str(), kWaitFileNameRefusedCaption);
        // The entry is the last one of the vector, because `latest` is set only right after a
        // push. Clearing `latest` keeps a further name from reaching an entry that is gone.
        entries.pop_back();
        latest = -1;
      }
    }
    if (line[comma] != ',') break;
    position = comma + 1;
  }
}

void read_pre_read(const KeyLine& l) {
  // The digits serve as stop characters, so this finds the first digit after the key, and a sign
  // before it is not read. A digit anywhere in the value takes precedence over the word NEW, which
  // stands for 10.
  int32_t digit = text_end(l.line, l.after_key, "0123456789");
  if (!is_line_end(l.line[digit])) {
    settings().pre_read = parse_int_prefix(l.line + digit, nullptr);
    return;
  }
  set_if_word(l, "NEW", &settings().pre_read, 10);
}

// Checks.

void read_radius_offset_check(const KeyLine& l) {
  static const char* const kWords[] = {"STOP", "LIST", "OPEN", "PENKI"};
  ControllerSettings& s = settings();
  int32_t position = l.after_key;
  // Reads words joined by '+'. "STOP+OPEN" sets the stop flag, goes on from the '+' and sets list
  // mode 2. LIST and OPEN share one field, so the later of the two wins.
  for (;;) {
    position = value_start(l.line, position);
    // Needed when the position is already at the line end: the search below then never assigns
    // `word`, and the -1 ends the loop.
    int word = -1;
    while (!is_line_end(l.line[position]) &&
           (word = match_word(l.line, position, {kWords[0], kWords[1], kWords[2], kWords[3]})) < 0) {
      position++;
    }
    if (word < 0) break;
    switch (word) {
      case 0: s.radius_offset_stop = 1; break;
      case 1: s.radius_offset_list_mode = 1; break;
      case 2: s.radius_offset_list_mode = 2; break;
      default: s.radius_offset_paint = 1; break;
    }
    position += static_cast<int32_t>(std::strlen(kWords[word]));
    // Without a further '+' the reading ends, so a second word after a mere blank is not taken.
    const char* plus = std::strchr(l.line + position, '+');
    if (!plus) break;
    position = static_cast<int32_t>(plus - l.line);
  }
  // Derived from the three settings and not from this line alone, so flags set by an earlier line
  // keep the check on.
  s.radius_offset_check = (s.radius_offset_stop || s.radius_offset_list_mode || s.radius_offset_paint) ? 1 : 0;
}

// Special codes.

// The code after "ON CODE" or "OFF CODE" at `position`: 1 ON, 0 OFF, with the
// code text in *code; -1 when neither follows.
int read_code_text(const char* line, int32_t position, std::string* code) {
  int on_off = match_word(line, position, {"ON CODE", "OFF CODE"});
  if (on_off < 0) return -1;
  // The lengths of \"ON CODE\" and \"OFF CODE\". The code then runs to the next blank or tab, so a
  // remark behind it is left out: \"ON CODE=M08 START\" gives M08.
  position += on_off == 0 ? 7 : 8;
  while (line[position] == ' ' || line[position] == '\t' || line[position] == '=') position++;
  int32_t end = text_end(line, position, " \t");
  code->assign(line + position, static_cast<size_t>(end - position));
  return on_off == 0 ? 1 : 0;
}

void read_lathe_code(const KeyLine& l) {
  // The character right behind LATHE selects the code set. "LATHE ON CODE" and "LATHE1 ON CODE" go
  // to set 0, "LATHE2 ON CODE" to set 1; any other character drops the line. Without a digit the
  // text starts at position 6, with one at 7.
  char selector = char_at(l.line, 5);
  int mode = 0;
  int32_t position = 7;
  if (selector == ' ') {
    position = 6;
  } else if (selector == '2') {
    mode = 1;
  } else if (selector != '1') {
    return;
  }
  std::string code;
  int on = read_code_text(l.line, clamp_position(l.line, position), &code);
  if (on < 0) return;
  (on ? settings().lathe_on_codes : settings().lathe_off_codes)[mode] = std::move(code);
}

void read_cut_code(const KeyLine& l) {
  std::string code;
  int on = read_code_text(l.line, l.after_key, &code);
  if (on < 0) return;
  if (on == 0) {
    settings().cut_off_code = std::move(code);
    l.state->cut_off_code_read = 1;
    return;
  }
  // Worked out before the move below, after which the content of `code` can no longer be relied
  // on. The order of the lines counts: an ON code read before any OFF code makes the cutting state
  // start at 0, while one read after an OFF code leaves it alone.
  bool starts_off = !code.empty() && !l.state->cut_off_code_read;
  settings().cut_on_code = std::move(code);
  if (starts_off) {
    settings().cutting_state_at_reset = 0;
    // The modal state was filled from the settings before the lines were read, so it has to follow
    // the change.
    g_nc_modal_state.cutting_state = 0;
  }
}

// Canned cycles.

void read_cycle_clearance(const KeyLine& l) {
  // The keys G7 and G8 cover only the first digit; the word must start at position 3, right after
  // a two-digit number.
  if (!starts_with_case_free(l.line + clamp_position(l.line, 3), " CLEARANCE")) return;
  int32_t cycle = parse_int_prefix(l.line + 1, nullptr);
  // Keeps the index below within 0 to 19, also when the character after the 7 or 8 is no digit and
  // the number read is just 7 or 8. "G83 CLEARANCE=2.0" writes element 13.
  if (cycle < 70 || cycle > 89) return;
  int32_t position = clamp_position(l.line, 13);
  scan_next_double(&position, l.line, &settings().cycle_clearances[cycle - 70]);
}

// Scaling.

void read_scale_effect(const KeyLine& l) {
  char axis = char_at(l.line, 13);
  // "SCALE EFFECT(" is 13 characters long, so the axis letter is at 13 and the value follows the
  // parenthesis, from 15. Only capital letters are taken. The reset sets each effect to 1, so OFF
  // is the only word that has to act.
  if (axis != 'X' && axis != 'Y' && axis != 'Z') return;
  if (match_word(l.line, value_start(l.line, 15), {"OFF"}) == 0) g_scaling_mirror_state.scale_effect[axis - 'X'] = 0;
}

// Axis letters.

void read_axis_code(const KeyLine& l, int key_axis) {
  int word = value_word(l, {"X", "Y", "Z", "-X", "-Y", "-Z"});
  if (word < 0) return;
  int machine_axis = word % 3;
  settings().axis_letters[machine_axis] = static_cast<char>('X' + key_axis);
  settings().arc_centre_letters[machine_axis] = static_cast<char>('I' + key_axis);
  if (word >= 3) settings().axis_reversed[key_axis] = 1;
}

void read_rotary_code(const KeyLine& l, int letter) {
  // Only the sign of the value matters. The flag belongs to the letter A, B or C, not to a rotary
  // axis; after the read each axis looks up the flag of the letter it carries, so the order of
  // these lines and the ROTARY CHAR lines does not matter.
  if (l.line[value_start(l.line, l.after_key)] == '-') settings().rotary_letter_reversed[letter] = 1;
}

void set_axis_character(const KeyLine& l, int axis) {
  char c = character_value(l);
  if (!c) return;
  settings().axis_letters[axis] = c;
  // The axis labels are built from char_letters after the read. The X-CODE, Y-CODE and Z-CODE
  // lines change axis_letters alone, so they do not alter the labels.
  settings().char_letters[axis] = c;
}

// Rotary axes.

void read_rotary_route(const KeyLine& l, int axis) {
  if (value_word(l, {"SHORTEST"}) != 0) return;
  settings().rotary_route_fixed[axis] = 1;
  settings().rotary_shortest_route[axis] = 1;
}

void read_rotary_range(const KeyLine& l, int axis) {
  doubles_after_key(l, settings().rotary_ranges[axis], 2);
  // Set whenever the key is seen, even if the line holds fewer than two numbers.
  settings().rotary_range_given[axis] = 1;
}

// The condition of the one-letter keys at the end of the table. Without it they would take each
// unhandled line that merely begins with D, H or F.
bool followed_by_digit(const char* line) { return char_at(line, 1) >= '0' && char_at(line, 1) <= '9'; }

// The keys in the order they are tried.
const ControllerKey kControllerKeys[] = {
    {"NAME(MAX20)", nullptr, read_name},
    {"REPLACE", replacement_table_has_room, read_replace},
    {"NAME COLOR", nullptr, read_name_colour},
    {"UNIT(SCALE)", nullptr, [](const KeyLine& l) { read_fine_unit(l, 12, &settings().scale_unit); }},
    {"UNIT(DEG)", nullptr, [](const KeyLine& l) { read_fine_unit(l, 10, &settings().angle_unit); }},
    {"UNIT", sixth_character_is_not_parenthesis, read_unit},
    {"DECIMAL POINT", nullptr, read_decimal_point},
    {"PRODUCT", nullptr, read_product},
    {"PRE READ", nullptr, read_pre_read},
    {"ONLY G40", nullptr, [](const KeyLine& l) { set_by_word(l, &settings().only_g40, {"OFFSET", "RESET"}, {1, 2}); }},
    {"INITIAL PLANE", nullptr,
     [](const KeyLine& l) {
       int index = value_word(l, {"XY", "G17", "ZX", "G18", "YZ", "G19"});
       if (index < 0) return;
       // Two spellings per plane, so index / 2 is the plane: "G18" is index 3 and gives kPlaneXY +
       // 1. This needs the plane codes to be consecutive in the order XY, ZX, YZ. The modal plane
       // is written too, as it was copied before the read.
       settings().initial_plane = kPlaneXY + index / 2;
       g_nc_modal_state.plane_code = kPlaneXY + index / 2;
     }},
    {"RETURN LEVEL", nullptr,
     [](const KeyLine& l) { set_by_word(l, &settings().return_level, {"R", "G99", "INITIAL", "G98"}, {0, 0, 1, 1}); }},
    {"CHECK F0", nullptr, [](const KeyLine& l) { set_if_word(l, "YES", &settings().check_zero_feed, 1); }},
    {"R-TOLERANCE", nullptr, [](const KeyLine& l) { settings().radius_tolerance = float_after_key(l); }},
    {"CODE CHECK", nullptr, [](const KeyLine& l) { set_if_word(l, "YES", &settings().code_check, 1); }},
    {"CHECK CHAR", nullptr, read_check_characters},
    {"CHECK RADIUS OFFSET", nullptr, read_radius_offset_check},
    {"CHECK REVERSE ARC", nullptr, [](const KeyLine& l) { set_if_word(l, "YES", &settings().check_reverse_arc, 1); }},
    {"CHECK OVER OFFSET", nullptr, [](const KeyLine& l) { set_if_word(l, "YES", &settings().check_over_offset, 1); }},
    {"SMOOTH ANGLE", nullptr, [](const KeyLine& l) { settings().smooth_angle = float_after_key(l); }},
    {"WARNING LEVEL", nullptr,
     [](const KeyLine& l) {
       int32_t position = l.after_key;
       scan_next_int(&position, l.line, &settings().warning_level);
     }},
    {"FEEDRATE", nullptr,
     [](const KeyLine& l) {
       set_by_word(l, &settings().feed_mode, {"DIRECT", "INDIRECT", "AUTO1", "AUTO2"}, {0, 1, 2, 3});
     }},
    {"TOOL OFFSET MEMORY", nullptr,
     [](const KeyLine& l) {
       char type = l.line[value_start(l.line, l.after_key)];
       // Counts on the three type codes being consecutive. G10MODE sets the same field, so the
       // later of the two lines wins.
       if (type >= 'A' && type <= 'C') settings().offset_memory_type = kOffsetMemoryTypeA + (type - 'A');
     }},
    {"G10MODE", nullptr,
     [](const KeyLine& l) {
       set_by_word(l, &settings().offset_memory_type, {"FANUC-A", "FANUC-B", "FANUC-C"},
                   {kOffsetMemoryTypeA, kOffsetMemoryTypeB, kOffsetMemoryTypeC});
     }},
    {"G92MODE", nullptr, [](const KeyLine& l) { set_by_word(l, &settings().g92_mode, {"NORMAL", "MOVE"}, {0, 1}); }},
    {"G49MODE", nullptr, [](const KeyLine& l) { set_by_word(l, &settings().g49_mode, {"NORMAL", "KEEP"}, {0, 1}); }},
    {"G00MODE", nullptr, read_rapid_mode},
    {"G00PATH", nullptr, [](const KeyLine& l) { set_if_word(l, "LINE", &settings().rapid_path, 1); }},
    {"OPTIONAL BLOCK SKIP", nullptr, read_optional_block_skip},
    {"STOP CHARACTER", nullptr, read_stop_characters},
    {"LATHE", nullptr, read_lathe_code},
    {"CUT ", nullptr, read_cut_code},
    {"CONCAVE-ARC FEED", nullptr, [](const KeyLine& l) { set_if_word(l, "KEEP", &settings().concave_arc_feed, 0); }},
    {"STOP OPTION", nullptr,
     [](const KeyLine& l) {
       set_by_word(l, &settings().stop_mode, {"NONE", "NORMAL", "M01", "SINGLE", "DEFINE"}, {0, 1, 2, 3, 4});
     }},
    {"WAIT M-CODE", nullptr, read_wait_m_codes},
    {"CYCLE(D)", nullptr,
     [](const KeyLine& l) {
       float value = float_after_key(l);
       // One line sets both cycles; a G73_D or G83_D line further down the file can still change
       // one of them.
       settings().g73_d_value = value;
       settings().g83_d_value = value;
     }},
    {"G73_D", nullptr, [](const KeyLine& l) { settings().g73_d_value = float_after_key(l); }},
    {"G83_D", nullptr, [](const KeyLine& l) { settings().g83_d_value = float_after_key(l); }},
    {"G7", nullptr, read_cycle_clearance},
    {"G8", nullptr, read_cycle_clearance},
    {"CYCLE(L0)", nullptr, [](const KeyLine& l) { set_if_word(l, "IGNORE", &settings().cycle_l0_ignore, 1); }},
    {"SPINDLE CONTROL", nullptr,
     [](const KeyLine& l) {
       char c = character_value(l);
       // An empty value leaves the control switched as it was, so it is not turned on without a
       // letter.
       if (!c) return;
       settings().spindle_control = 1;
       settings().spindle_control_letter = c;
     }},
    {"CYCLE(K0)", nullptr, [](const KeyLine& l) { set_if_word(l, "IGNORE", &settings().cycle_k0_ignore, 1); }},
    {"SCALE EFFECT(", nullptr, read_scale_effect},
    {"SCALE(X)", nullptr, [](const KeyLine& l) { g_scaling_mirror_state.axis_factors[0] = double_after_key(l); }},
    {"SCALE(Y)", nullptr, [](const KeyLine& l) { g_scaling_mirror_state.axis_factors[1] = double_after_key(l); }},
    {"SCALE(Z)", nullptr, [](const KeyLine& l) { g_scaling_mirror_state.axis_factors[2] = double_after_key(l); }},
    {"ROTATION ANGLE", nullptr, [](const KeyLine& l) { settings().rotation_angle = double_after_key(l); }},
    {"LENGTH OFFSET TYPE", nullptr,
     [](const KeyLine& l) {
       // FANUC-B has an effect beyond this field: the derivation after the read then makes the
       // plane's normal axis the length offset axis instead of the default one.
       set_by_word(l, &settings().length_offset_type, {"FANUC-A", "FANUC-B", "FANUC-C"},
                   {kLengthOffsetFanucA, kLengthOffsetFanucB, kLengthOffsetFanucC});
     }},
    {"CHAR(X)", nullptr, [](const KeyLine& l) { set_axis_character(l, 0); }},
    {"CHAR(Y)", nullptr, [](const KeyLine& l) { set_axis_character(l, 1); }},
    {"CHAR(Z)", nullptr, [](const KeyLine& l) { set_axis_character(l, 2); }},
    {"X-CODE", nullptr, [](const KeyLine& l) { read_axis_code(l, 0); }},
    {"Y-CODE", nullptr, [](const KeyLine& l) { read_axis_code(l, 1); }},
    {"Z-CODE", nullptr, [](const KeyLine& l) { read_axis_code(l, 2); }},
    {"A-CODE", nullptr, [](const KeyLine& l) { read_rotary_code(l, 0); }},
    {"B-CODE", nullptr, [](const KeyLine& l) { read_rotary_code(l, 1); }},
    {"C-CODE", nullptr, [](const KeyLine& l) { read_rotary_code(l, 2); }},
    {"MEMORY", nullptr, [](const KeyLine& l) { read_memory_line(l.line); }},
    {"EOR", nullptr, read_eor},
    {"TYPE", nullptr, read_type},
    {"Z-CE COORDINATE", nullptr, [](const KeyLine& l) { set_if_word(l, "Z-C", &settings().zc_coordinate, 1); }},
    {"AUTO LENGTH OFFSET", nullptr, [](const KeyLine& l) { set_if_word(l, "YES", &settings().auto_length_offset, 1); }},
    {"AUTO LENGTH POSITION", nullptr,
     [](const KeyLine& l) {
       set_by_word(l, &settings().auto_length_position, {"BOTTOM", "BALL-CENTER", "F-CENTER"}, {0, 1, 2});
     }},
    {"D-CODE VALUE", nullptr, [](const KeyLine& l) { set_if_word(l, "AUTO", &settings().d_code_auto, 1); }},
    {"H-CODE VALUE", nullptr, [](const KeyLine& l) { set_if_word(l, "AUTO", &settings().h_code_auto, 1); }},
    {"AUTOMATIC TOOL OFFSET", nullptr,
     [](const KeyLine& l) { set_if_word(l, "YES", &settings().automatic_tool_offset, 1); }},
    {"TCL VECTOR INTERPOLATION", nullptr,
     [](const KeyLine& l) { set_if_word(l, "VECTOR", &settings().tcl_vector_interpolation, 1); }},
    {"TCL COORDINATE", nullptr, [](const KeyLine& l) { set_if_word(l, "TABLE", &settings().tcl_coordinate, 0); }},
    {"TOOL CENTER CONTROL", nullptr,
     [](const KeyLine& l) {
       int index = value_word(l, {"NO", "TYPE1", "TYPE2"});
       if (index < 0) return;
       // The index is the stored value itself: NO 0, TYPE1 1, TYPE2 2. A new word may therefore
       // not be put between them. The modal mode was copied before the read and has to be set
       // along with it.
       settings().tool_centre_control = index;
       g_nc_modal_state.tcp_mode = index;
     }},
    {"ROTARY1 CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().rotary_letters[0]); }},
    {"ROTARY2 CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().rotary_letters[1]); }},
    {"INC-X CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalX]); }},
    {"INC-Y CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalY]); }},
    {"INC-Z CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalZ]); }},
    {"INC-ROTARY1 CHAR", nullptr,
     [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalRotary1]); }},
    {"INC-ROTARY2 CHAR", nullptr,
     [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalRotary2]); }},
    {"INC-I CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalI]); }},
    {"INC-J CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalJ]); }},
    {"INC-K CHAR", nullptr, [](const KeyLine& l) { set_character(l, &settings().incremental_letters[kIncrementalK]); }},
    {"ROTARY1 ROUTE", nullptr, [](const KeyLine& l) { read_rotary_route(l, 0); }},
    {"ROTARY2 ROUTE", nullptr, [](const KeyLine& l) { read_rotary_route(l, 1); }},
    {"ROTARY1 DIRECTION", nullptr,
     [](const KeyLine& l) {
       if (value_word(l, {"REVERSE"}) == 0) settings().rotary_direction[0] = -1;
     }},
    {"ROTARY2 DIRECTION", nullptr,
     [](const KeyLine& l) {
       if (value_word(l, {"REVERSE"}) == 0) settings().rotary_direction[1] = -1;
     }},
    {"ROTARY1 RANGE", nullptr, [](const KeyLine& l) { read_rotary_range(l, 0); }},
    {"ROTARY2 RANGE", nullptr, [](const KeyLine& l) { read_rotary_range(l, 1); }},
    {"ANGLE DECISION", nullptr, [](const KeyLine& l) { set_if_word(l, "FANUC-2", &settings().angle_decision, 1); }},
    {"RUN TYPE", nullptr, read_run_type},
    {"RIGID TAP", nullptr, [](const KeyLine& l) { set_if_word(l, "ON", &settings().rigid_tap, 1); }},
    {"VIEW CENTER", nullptr, read_view_centre},
    {"D", followed_by_digit, [](const KeyLine& l) { read_bare_offset_line(l.line); }},
    {"H", followed_by_digit, [](const KeyLine& l) { read_bare_offset_line(l.line); }},
    {"F", followed_by_digit, [](const KeyLine& l) { read_bare_offset_line(l.line); }},
};

}  // namespace

// Handles one line of the file through the first fitting key. Returns 1 when a key took the line,
// even if its value was of no use, 0 when none fits or an argument is null, and -1 when memory ran
// out.
int read_controller_line(const char* line, ControllerReadState* state) {
  if (!line || !state) return 0;
  // The order decides, because a key only has to start the line: "UNIT(SCALE)" must stand before
  // "UNIT", and "G73_D" before "G7", or the shorter key would take the line.
  for (const ControllerKey& key : kControllerKeys) {
    if (!starts_with_case_free(line, key.key)) continue;
    // A failed condition does not end the search; the later keys still get their chance at the
    // line.
    if (key.applies && !key.applies(line)) continue;
    KeyLine key_line{line, static_cast<int32_t>(std::strlen(key.key)), state};
    try {
      key.handle(key_line);
    } catch (const std::bad_alloc&) {
      // What the handler stored before the exception stays. The reader goes on with the next line
      // and reports the lack of memory at the end.
      return -1;
    }
    return 1;
  }
  return 0;
}
