// The command line scan: the switches and the after-scan rules; the names
// are read by command_line_names.cpp. Stateless; the records belong to their
// own files.
#include "app/command_line.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "app/app_settings.h"
#include "app/command_line_names.h"
#include "app/exit_codes.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "machine/positions.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace {

// The arguments and the position of the next one.
struct Scan {
  // Held by reference, so the argument vector must outlive the scan and stay unchanged during it.
  const std::vector<std::string>& arguments;
  size_t next = 0;
};

// The cast to unsigned char matters because toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
  return text;
}

// The value of a switch: the rest of its element, else the next element
// unless that is a switch.
bool switch_value(Scan& scan, std::string_view rest, std::string* value) {
  // Accepts "-Tname", "-T name" in one element, and "-T" followed by the element "name". An
  // attached value wins, and the next element then stays in place for the main loop.
  rest = skip_blanks(rest);
  if (!rest.empty()) {
    *value = std::string(rest);
    return true;
  }
  // An element that begins with '-' is left unconsumed. A negative value therefore has to be
  // attached to its switch, as in "-XRX-45"; as a separate element "-45" would be taken for a
  // switch.
  if (scan.next < scan.arguments.size() && !scan.arguments[scan.next].empty() &&
      scan.arguments[scan.next][0] != '-') {
    *value = scan.arguments[scan.next++];
    return true;
  }
  return false;
}

int missing_part(const std::string& argument) {
  return refuse_argument("The switch lacks a part it needs: " + argument, kExitUnusableCommand);
}

// Numbers of "(a,b,...)" at the start of `text` into `out` (at most `most`);
// returns how many were given, or -1 when `text` does not start with '(' or
// a piece is not a number.
int paren_numbers(std::string_view text, double* out, int most) {
  text = skip_blanks(text);
  if (text.empty() || text[0] != '(') return -1;
  size_t close = text.find(')');
  // A missing ')' is tolerated: the list then runs to the end of the text. Whatever follows a ')'
  // is ignored.
  std::string_view inner = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  if (skip_blanks(inner).empty()) return 0;
  int count = 0;
  // Pieces past `most` are neither read nor checked, so "(1,2,3,4)" with `most` 3 gives 3. Callers
  // that compare the count with `most` therefore refuse short lists but accept longer ones. On a
  // bad piece the numbers before it are already in `out`.
  while (count < most) {
    size_t comma = inner.find(',');
    std::string_view piece = inner.substr(0, comma);
    double value = 0.0;
    // Infinities and NaN are refused here, so callers can rely on finite numbers.
    if (!parse_double_exact(piece, &value) || !std::isfinite(value)) return -1;
    out[count++] = value;
    if (comma == std::string_view::npos) break;
    inner.remove_prefix(comma + 1);
  }
  return count;
}

// A named definition file of -T, -C, -M, -I or -IC.
int take_switch_name(const std::string& value, std::string_view stops, const char* ending, int32_t* given,
                     std::string* slot, std::string_view* rest) {
  // The length is tested after the ending is applied, so the ending counts towards the limit. The
  // slot and the given flag are written after that test; a refused name leaves both as they were.
  std::string name = with_ending(value_name(value, stops, rest), ending);
  if (name.size() > kMaxCommandLineNameLength)
    return refuse_argument("The file name is longer than 255 characters: " + name.substr(0, 64) + "...",
                           kExitUnusableCommand);
  *slot = name;
  *given = 1;
  return kExitSuccess;
}

int read_tool_table_switch(const std::string& value) {
  std::string_view rest;
  int code = take_switch_name(value, ",", ".TTL", &g_startup_request.tool_table_given, &g_file_names.tool_table,
                              &rest);
  if (code != kExitSuccess) return code;
  // In "TOOLS,5" the name ends at the comma and the 5 becomes the start pot. Without a comma the
  // start pot keeps its earlier value.
  if (!rest.empty() && rest[0] == ',') g_startup_request.start_pot = parse_int_prefix(std::string(rest.substr(1)).c_str(), nullptr);
  return kExitSuccess;
}

// Chooses among three forms by the first characters: a bracketed list is a box, an axis letter
// directly followed by '(' is a cylinder, and other text is a work file name.
int read_work_switch(const std::string& argument, const std::string& value) {
  StartupRequest& r = g_startup_request;
  InitialWorkDefinition& w = g_initial_work_definition;
  double numbers[6] = {0, 0, 0, 0, 0, 0};
  char axis = value.empty() ? '\0' : upper(value[0]);
  // The maximum corner comes first: "(100,80,50,0,0,0)" gives box_max 100,80,50 and box_min 0,0,0.
  // The order of the corners is not checked at this point.
  if (!value.empty() && value[0] == '(') {
    if (paren_numbers(value, numbers, 6) != 6) return missing_part(argument);
    for (int i = 0; i < 3; ++i) {
      w.box_max[i] = numbers[i];
      w.box_min[i] = numbers[i + 3];
    }
    r.work_definition_kind = kWorkDefinitionBlock;
    return kExitSuccess;
  }
  // The bracket must touch the letter, so a file called "XPART" is still read as a name.
  // "Z(0,0,0,50,40,10)" gives axis 2, base 0,0,0, length 50, outer diameter 40 and inner diameter
  // 10.
  if (axis >= 'X' && axis <= 'Z' && value.size() > 1 && value[1] == '(') {
    if (paren_numbers(std::string_view(value).substr(1), numbers, 6) != 6) return missing_part(argument);
    w.cylinder_axis = axis - 'X';
    for (int i = 0; i < 3; ++i) w.cylinder_base[i] = numbers[i];
    w.cylinder_length = numbers[3];
    w.cylinder_outer_diameter = numbers[4];
    w.cylinder_inner_diameter = numbers[5];
    r.work_definition_kind = kWorkDefinitionCylinder;
    return kExitSuccess;
  }
  int code = parse_work_file_argument(value, 1, &g_file_names.work_file);
  if (code != kExitSuccess) return code;
  // The box and cylinder forms do not set this flag. The after-scan rules test it when a work
  // operation needs a work file.
  r.work_given = 1;
  r.work_definition_kind = kWorkDefinitionFile;
  return kExitSuccess;
}

int read_basic_model_switch(const std::string& value) {
  int code = parse_work_file_argument(value, 2, &g_file_names.basic_model);
  if (code != kExitSuccess) return code;
  // Must follow the parse, because the title is cut from the path that the parse has just stored.
  g_file_names.basic_model_title = path_file_name(g_file_names.basic_model);
  g_startup_request.basic_model_given = 1;
  return kExitSuccess;
}

int read_start_position_switch(const std::string& argument, std::string_view value) {
  StartupRequest& r = g_startup_request;
  // A leading M marks machine coordinates and is removed before the list is read: "M(0,0,300)"
  // stores three axes and sets the machine flag.
  int machine = !value.empty() && upper(value[0]) == 'M';
  if (machine) value.remove_prefix(1);
  double axes[5];
  int count = paren_numbers(value, axes, 5);
  // Three to five axes are accepted, and the test also catches the -1 of a malformed list. Axes
  // beyond the count keep their earlier positions, and their unset elements of `axes` are never
  // read.
  if (count < 3) return missing_part(argument);
  for (int axis = 0; axis < count; ++axis) g_program_position.axes[axis].store(axes[axis]);
  r.start_position_given = 1;
  r.start_position_machine = machine;
  return kExitSuccess;
}

int read_pitch_switch(const std::string& argument, std::string_view value) {
  double pitches[2];
  // The count is tested first; after a short list the pitches may be unset, and the short circuit
  // keeps them from being read. Zero and negative pitches are refused.
  if (paren_numbers(value, pitches, 2) != 2 || !(pitches[0] > 0.0) || !(pitches[1] > 0.0))
    return missing_part(argument);
  g_startup_request.work_pitch = pitches[0];
  g_startup_request.move_pitch = pitches[1];
  return kExitSuccess;
}

// An integer of -G or -F: digits must follow.
int read_integer_switch(const std::string& argument, std::string_view value, int32_t* out) {
  // The copy supplies the terminating zero that a string_view does not guarantee and
  // parse_int_prefix needs.
  std::string text(skip_blanks(value));
  int used = 0;
  int32_t number = parse_int_prefix(text.c_str(), &used);
  // A used count of 0 tells "no number" apart from a given 0. Text after the number is not
  // checked.
  if (used == 0) return missing_part(argument);
  *out = number;
  return kExitSuccess;
}

int read_window_switch(const std::string& argument, std::string_view value) {
  double numbers[4];
  if (paren_numbers(value, numbers, 4) != 4) return missing_part(argument);
  // The range test comes before the casts because converting a double outside the int32_t range is
  // undefined. With this limit even a position plus a size, at most 2e9, still fits. The casts cut
  // toward zero, so 10.9 becomes 10.
  for (double number : numbers)
    if (!(number >= -1e9 && number <= 1e9)) return missing_part(argument);
  StartupRequest& r = g_startup_request;
  r.window_x = static_cast<int32_t>(numbers[0]);
  r.window_y = static_cast<int32_t>(numbers[1]);
  r.window_width = static_cast<int32_t>(numbers[2]);
  r.window_height = static_cast<int32_t>(numbers[3]);
  r.window_rectangle_given = 1;
  return kExitSuccess;
}

// An empty value means mode 1, "5" and "6" mean themselves, and "A" is mode 1 done after the cut.
// The value must be attached to the switch.
int read_verify_switch(const std::string& argument, std::string_view value) {
  StartupRequest& r = g_startup_request;
  if (value.empty()) {
    r.verify_mode = 1;
  } else if (value == "5" || value == "6") {
    r.verify_mode = value[0] - '0';
  } else if (upper(value[0]) == 'A' && value.size() == 1) {
    r.verify_mode = 1;
    r.verify_after_cut = 1;
  } else {
    return missing_part(argument);
  }
  return kExitSuccess;
}

// Declared ahead because read_run_code hands its P and D codes to them.
int read_difference_argument(const std::string& argument, std::string_view value);
int read_paint_code(const std::string& argument, std::string_view value);

// Reads the code after -X. Digits choose an automatic run; letters request work operations. M and
// R may take further elements from the scan, while P and D use the attached text alone.
int read_run_code(const std::string& argument, std::string_view code, Scan& scan) {
  StartupRequest& r = g_startup_request;
  code = skip_blanks(code);
  if (code.empty()) return missing_part(argument);
  const char letter = upper(code[0]);
  std::string_view rest = code.substr(1);
  if (letter >= '1' && letter <= '6') {
    r.automatic_run = letter - '0';
    // The zero is removed first so that an N can follow it: "30N" gives run 3 with select_only and
    // no_result_files set. An N after run 1, 2 or 6 has no effect.
    if (!rest.empty() && rest[0] == '0') {
      r.select_only = 1;
      rest.remove_prefix(1);
    }
    if (!rest.empty() && upper(rest[0]) == 'N' && (letter == '3' || letter == '4')) r.no_result_files = 1;
    if (!rest.empty() && upper(rest[0]) == 'N' && letter == '5') r.no_interference_list = 1;
    // Run 6 shares the exit code setting of run 5 and in addition hides the display.
    if (letter == '5' || letter == '6') r.exit_code_on_abort = 1;
    if (letter == '6') r.minimised = r.no_display = 1;
    return kExitSuccess;
  }
  std::string value;
  if (letter == 'M') {
    if (!switch_value(scan, rest, &value)) return missing_part(argument);
    std::string_view numbers = skip_blanks(value);
    // The brackets are optional here: "1,2,3" becomes "(1,2,3)" so that paren_numbers can read it.
    // An empty text stays empty and is refused by the count test.
    std::string bracketed = numbers.empty() || numbers[0] == '(' ? std::string(numbers) : "(" + std::string(numbers) + ")";
    if (paren_numbers(bracketed, r.move_delta, 3) != 3) return missing_part(argument);
    r.move_request = 1;
    r.no_display = 1;
    return kExitSuccess;
  }
  if (letter == 'R') {
    // The axis and the angle may be joined or separate: "-XRZ90" and "-XR" "Z" "90" both give axis
    // 2 and angle 90. The second switch_value call looks for the angle behind the axis letter
    // first, then in the next element.
    if (!switch_value(scan, rest, &value) || value.empty()) return missing_part(argument);
    char axis = upper(value[0]);
    std::string angle;
    if (!switch_value(scan, std::string_view(value).substr(1), &angle)) return missing_part(argument);
    if (axis < 'X' || axis > 'Z' || !parse_double_exact(angle, &r.rotate_angle) || !std::isfinite(r.rotate_angle))
      return missing_part(argument);
    r.rotate_axis = axis - 'X';
    // Set after all checks have passed; the angle itself may already have been written by a parse
    // that was then refused.
    r.rotate_request = 1;
    r.no_display = 1;
    return kExitSuccess;
  }
  if (letter == 'P') return read_paint_code(argument, rest);
  if (letter == 'D') return read_difference_argument(argument, rest);
  return refuse_argument("Unknown automatic-run code: " + argument, kExitUnusableCommand);
}

// The whole text must match one form, in either case. Pens run from 1 to 15: "7C" peels pen 7 and
// "12C" gives 10 + 2 = 12, while "0C" and "16C" are refused.
int read_paint_code(const std::string& argument, std::string_view value) {
  StartupRequest& r = g_startup_request;
  std::string text(value);
  for (char& c : text) c = upper(c);
  int pen = 0;
  if (text == "P") {
    r.paint_request = kPaintAll;
  } else if (text == "C") {
    r.paint_request = kPaintStrip;
  } else if (text == "AC") {
    pen = kPeelAllPens;
  } else if (text.size() == 2 && text[0] >= '1' && text[0] <= '9' && text[1] == 'C') {
    pen = text[0] - '0';
  } else if (text.size() == 3 && text[0] == '1' && text[1] >= '0' && text[1] <= '5' && text[2] == 'C') {
    pen = 10 + text[1] - '0';
  } else {
    return missing_part(argument);
  }
  // Pen 0 means that the text was P or C, which set paint_request instead, so peel_pen is left
  // alone.
  if (pen) r.peel_pen = pen;
  r.minimised = r.no_display = 1;
  return kExitSuccess;
}

// Walks the text with `at`: optional sign, tolerance, H or N, optional P or colour number,
// optional K, optional comma and offset. "+0.05H3K,0.2" gives area 1, tolerance 0.05, colour 3,
// keep 1 and offset 0.2. Results stay in locals until the whole text is accepted.
int read_difference_argument(const std::string& argument, std::string_view value) {
  DifferenceSettings& d = g_difference_settings;
  std::string text(value);
  size_t at = 0;
  int32_t area = d.area;
  // The sign selects the area and is stepped over, so it does not become part of the tolerance.
  // Without a sign the area setting stays as it stands.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) area = text[at++] == '+' ? 1 : -1;
  int used = 0;
  double tolerance = parse_double_prefix(text.c_str() + at, &used);
  // The search starts behind the number, and characters between the number and the letter are
  // passed over. A text without a number or without the letter is refused.
  size_t letter = text.find_first_of("hnHN", at + static_cast<size_t>(used));
  if (used == 0 || letter == std::string::npos) return missing_part(argument);
  at = letter + 1;
  int32_t colour = 0;  // paint
  if (at < text.size() && upper(text[at]) == 'P') {
    ++at;
  } else if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    colour = text[at++] - '0';
    // At most two digits are taken, so "12" gives 1 * 10 + 2. In "123" the 3 is left over and
    // refused by the last test below. An explicit 0 is refused too, although 0 is the value that P
    // or no colour leaves.
    if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) colour = colour * 10 + text[at++] - '0';
    if (colour < 1 || colour > 15) return missing_part(argument);
  }
  int32_t keep = 0;
  if (at < text.size() && upper(text[at]) == 'K') {
    keep = 1;
    ++at;
  }
  double offset = 0.0;
  if (at < text.size() && text[at] == ',') {
    if (!parse_double_exact(std::string_view(text).substr(at + 1), &offset)) return missing_part(argument);
  } else if (at < text.size()) {
    return missing_part(argument);
  }
  // From here nothing can fail, so a refused argument leaves the difference settings unchanged.
  d.area = area;
  d.margin = tolerance;
  d.colour = colour;
  d.keep_same_colour = keep;
  d.emphasis = offset;
  StartupRequest& r = g_startup_request;
  r.difference_request = 1;
  r.minimised = r.no_display = 1;
  return kExitSuccess;
}

// Dispatches on the letter behind the dash. Most cases first fetch the value with switch_value,
// which may consume the next element, and then hand it to the reader of that switch.
int read_switch(Scan& scan, const std::string& argument) {
  std::string_view body = std::string_view(argument).substr(1);
  if (body.empty()) return refuse_argument("An empty switch: " + argument, kExitUnusableCommand);
  const char letter = upper(body[0]);
  std::string_view rest = body.substr(1);
  StartupRequest& r = g_startup_request;
  FileNames& f = g_file_names;
  std::string value;
  std::string_view after;
  switch (letter) {
    case 'I':
      // The C counts as part of the switch when a blank or the end of the element follows it. "-IC
      // COLOURS" names a colour file, while "-ICUTTER" names the settings file "CUTTER".
      if (!rest.empty() && upper(rest[0]) == 'C' && (rest.size() == 1 || rest[1] == ' ' || rest[1] == '\t')) {
        if (!switch_value(scan, rest.substr(1), &value)) return missing_part(argument);
        return take_switch_name(value, "", ".CTC", &r.colour_file_given, &f.colour_file, &after);
      }
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return take_switch_name(value, "", ".INI", &r.settings_given, &f.settings_file, &after);
    case 'T':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_tool_table_switch(value);
    case 'C':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return take_switch_name(value, "", ".CTL", &r.controller_given, &f.controller_definition, &after);
    case 'M':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return take_switch_name(value, "", ".MTL", &r.machine_given, &f.machine_definition, &after);
    case 'O':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return parse_save_file_argument(value);
    case 'K':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_basic_model_switch(value);
    case 'D':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_work_switch(argument, value);
    case 'S':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_start_position_switch(argument, value);
    case 'P':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_pitch_switch(argument, value);
    case 'G':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_integer_switch(argument, value, &r.ideal_processor);
    case 'X':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      return read_run_code(argument, value, scan);
    case 'V':
      // The next element is not fetched, because -V may stand alone: in "-V" "PART" the second
      // element remains a plain name.
      return read_verify_switch(argument, rest);
    case 'F':
      if (!switch_value(scan, rest, &value)) return missing_part(argument);
      r.panel_font_height_given = 1;
      return read_integer_switch(argument, value, &r.panel_font_height);
    case 'N':
      r.no_start_windows = 1;
      return kExitSuccess;
    case '(':
      // The bracket is itself the switch letter, so the whole body is passed on: "-(0,0,800,600)"
      // sets the position 0,0 and the size 800 by 600.
      return read_window_switch(argument, body);
    default:
      return refuse_argument("Unknown switch: " + argument, kExitUnusableCommand);
  }
}

// Settles combinations of switches once all are known. The order matters: a run without an NC
// program is dropped first, work operations then override the run, and the save and display rules
// use what is left.
void apply_after_scan_rules() {
  StartupRequest& r = g_startup_request;
  if (!r.nc_given) r.automatic_run = kAutoRunNone;
  const bool work_operation =
      r.move_request || r.rotate_request || r.paint_request || r.peel_pen || r.difference_request;
  if (work_operation) {
    // Both a work file and a save file are needed. If one is missing, every operation is cleared,
    // yet the run and the NC program are dropped below all the same, so the command does not turn
    // into an ordinary run.
    if (!(r.work_given && !g_file_names.save_file.empty())) {
      show_message("A work operation needs a work file (-D) and a save file (-O); it is not done.", "Command line");
      r.move_request = r.rotate_request = r.paint_request = r.peel_pen = r.difference_request = 0;
    }
    r.automatic_run = kAutoRunNone;
    r.nc_given = 0;
  }
  // Evaluated again because the block above may have cleared the requests.
  const bool operation_remains =
      r.move_request || r.rotate_request || r.paint_request || r.peel_pen || r.difference_request;
  if (r.automatic_run < kAutoRunRealCut && !operation_remains) {
    // A conversion means no automatic run and exactly one of work file and NC program. With a save
    // file it proceeds without display; work and NC program together without a run are no
    // conversion, so the save is cancelled with a message.
    const bool converts = r.automatic_run == kAutoRunNone && ((r.work_given && !r.nc_given) || (r.nc_given && !r.work_given));
    if (converts && r.save_mode != kSaveNone) {
      r.minimised = r.no_display = 1;
    } else if (!converts && r.save_mode != kSaveNone) {
      show_message(("Nothing is saved to " + g_file_names.save_file + " with these switches.").c_str(), "Command line");
      r.save_mode = kSaveNone;
    }
  }
  // An automatic run reduces verify modes 5 and 6 to 1. Mode 6 therefore hides the display when
  // there is no automatic run.
  if (r.automatic_run > kAutoRunNone && r.verify_mode > 1)
    r.verify_mode = 1;
  else if (r.verify_mode == 6)
    r.minimised = r.no_display = 1;
  if (r.work_given || r.nc_given || operation_remains) r.any_action = 1;
}

}  // namespace

// Handles the elements from left to right and stops at the first refusal. Values stored by earlier
// switches remain then, and the after-scan rules are not applied.
int parse_command_line(const std::vector<std::string>& arguments) {
  Scan scan{arguments};
  while (scan.next < arguments.size()) {
    // The position moves on before the element is handled, so switch_value finds the following
    // element at scan.next and can consume it.
    const std::string& argument = arguments[scan.next++];
    if (argument.empty()) continue;
    if (argument.size() > kMaxCommandLineArgumentLength)
      return refuse_argument("An argument is longer than 1023 characters: " + argument.substr(0, 64) + "...",
                             kExitUnusableCommand);
    int code = argument[0] == '-' ? read_switch(scan, argument) : take_plain_name(argument);
    if (code != kExitSuccess) return code;
  }
  // Runs after the loop because the rules compare switches that may come in any order, such as -O
  // before or after -D.
  apply_after_scan_rules();
  return kExitSuccess;
}
