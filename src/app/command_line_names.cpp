// Plain file names of the command line, the work-file and save arguments,
// and the refusal message. Stateless; the records belong to their own files.
#include "app/command_line_names.h"

#include <cctype>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "nc/config/nc_records.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"

namespace {

// Sorts the names on the command line into start-up records by their endings. A plain name goes
// through take_plain_name to classify_name, which picks its slot and follows a shortcut by calling
// itself. Work and save arguments are cut by value_name into a name and a rest, and the rest is
// then scanned for options at its commas. Directions, mirrors and scales land in shared globals,
// so a later argument adds to or overwrites what an earlier one set. Refusals show their message
// first and then travel back as exit codes.
constexpr const char* kCommandLineCaption = "Command line";
constexpr const char* kWorkEndings[] = {".DME", ".DMF", ".DMEZ", ".DMFZ", ".STL"};
// Shortcuts may point at shortcuts; a cycle must end.
constexpr int kMaxShortcutDepth = 8;

bool has_work_ending(std::string_view name) {
  for (const char* ending : kWorkEndings)
    if (has_ending(name, ending)) return true;
  return false;
}

// An unquoted name ending in ".STL" and a direction ("a.stl+Z").
bool has_stl_direction_ending(std::string_view name) {
  // Six characters are ".STL" plus a sign and an axis letter; the test also keeps size() - 2 from
  // wrapping on a shorter name.
  return name.size() >= 6 && has_ending(name.substr(0, name.size() - 2), ".STL") &&
         casting_direction(name.substr(name.size() - 2)) != 0;
}

// The prefix is cut to the length of `word` and handed to has_ending, so the comparison ignores
// case: "B2" begins with "b2".
bool begins_with(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && has_ending(text.substr(0, word.size()), word);
}

int check_name_length(const std::string& name) {
  if (name.size() <= kMaxCommandLineNameLength) return kExitSuccess;
  // Only the first 64 characters are quoted, which keeps the message short however long the name
  // is.
  return refuse_argument("The file name is longer than 255 characters: " + name.substr(0, 64) + "...",
                         kExitUnusableCommand);
}

// Takes `name` for a kind unless that kind was given already.
void take_once(int32_t* given, std::string* slot, const std::string& name) {
  // The first name of a kind wins; a second one is dropped without a message.
  if (*given) return;
  *given = 1;
  *slot = name;
}

// Takes the name by value because a shortcut or a direction suffix rewrites it. `depth` counts the
// shortcuts followed so far and is 0 for a name from the command line.
int classify_name(std::string name, int depth) {
  if (check_name_length(name) != kExitSuccess) return kExitUnusableCommand;
  StartupRequest& r = g_startup_request;
  FileNames& f = g_file_names;
  if (has_ending(name, ".INI")) {
    take_once(&r.settings_given, &f.settings_file, name);
  } else if (has_ending(name, ".CTC")) {
    take_once(&r.colour_file_given, &f.colour_file, name);
  } else if (has_ending(name, ".TTL")) {
    take_once(&r.tool_table_given, &f.tool_table, name);
  } else if (has_ending(name, ".CTL")) {
    take_once(&r.controller_given, &f.controller_definition, name);
  } else if (has_ending(name, ".MTL")) {
    take_once(&r.machine_given, &f.machine_definition, name);
  } else if (has_ending(name, ".MAC")) {
    take_once(&r.macro_given, &f.macro_file, name);
    // A macro name also counts as an action; the other kinds handled here only fill their slot.
    r.any_action = 1;
  } else if (has_work_ending(name) || has_stl_direction_ending(name)) {
    // Leaves before the direction is read, so a second work name cannot change the axis that
    // belongs to the first.
    if (r.work_given) return kExitSuccess;
    if (!has_work_ending(name)) {
      // "a.stl+Z" sets the axis to 3 and leaves "a.stl". The axis must be read before the resize
      // cuts it off.
      g_dme_data_shell_settings.stl_axis = casting_direction(std::string_view(name).substr(name.size() - 2));
      name.resize(name.size() - 2);
    }
    take_once(&r.work_given, &f.work_file, name);
  } else if (has_ending(name, ".lnk")) {
    // The depth is tested first, so after eight shortcuts in a row no further file is opened. A
    // failed resolve leaves `name` unchanged, and the message can still show it.
    if (depth >= kMaxShortcutDepth || resolve_shortcut_file(&name) != 1) {
      show_message(("The shortcut cannot be read and is ignored: " + name).c_str(), kCommandLineCaption);
      // An unreadable shortcut is no refusal: the caller goes on with the next argument.
      return kExitSuccess;
    }
    // The target is treated like a typed name, with its own length check and ending.
    return classify_name(name, depth + 1);
  } else {
    // Anything without a known ending is taken as the NC program, so this branch must stay last.
    take_once(&r.nc_given, &f.nc_program, name);
  }
  return kExitSuccess;
}

// Sets a uniform scale `factor` about `centre` (flags only when it is not 1).
void set_uniform_scale(const double* centre, double factor) {
  StlImportTransform& t = g_stl_import_transform;
  for (int axis = 0; axis < 3; ++axis) {
    t.scale_centre[axis] = centre[axis];
    t.scale_factor[axis] = factor;
    // A factor of 1 is stored but raises no flag, and a flag set by an earlier argument stays set.
    if (factor != 1.0) t.scale_on[axis] = 1;
  }
  if (factor != 1.0) t.adjust = 1;
}

// Per-axis factors from the controller's scaling where it is on and not 1.
void set_controller_scale(const double* centre) {
  StlImportTransform& t = g_stl_import_transform;
  const ScalingMirrorState& controller = g_scaling_mirror_state;
  for (int axis = 0; axis < 3; ++axis) {
    t.scale_centre[axis] = centre[axis];
    // An axis that is off or has the factor 1 gets the new centre but keeps its earlier factor and
    // flag.
    if (controller.scale_effect[axis] && controller.axis_factors[axis] != 1.0) {
      t.scale_factor[axis] = controller.axis_factors[axis];
      t.scale_on[axis] = 1;
      t.adjust = 1;
    }
  }
}

// Three numbers of "(a,b,c)" at the start of `text`; returns the count of
// characters up to and including the ')' (0 when `text` does not start with
// '(').
size_t read_triple(std::string_view text, double* out) {
  if (text.empty() || text[0] != '(') return 0;
  size_t close = text.find(')');
  // Without a ')' the whole remaining text counts as the triple, and the function returns its full
  // length.
  if (close == std::string_view::npos) close = text.size();
  std::string inner(text.substr(1, close - 1));
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    int used = 0;
    out[i] = parse_double_prefix(inner.c_str() + at, &used);
    size_t comma = inner.find(',', at);
    // When a comma is lacking, `at` moves to the end, so the remaining numbers are parsed from
    // empty text rather than from beyond it.
    at = comma == std::string::npos ? inner.size() : comma + 1;
  }
  // For "(1,2,3)4" the ')' is at index 6, so 7 is returned and the caller goes on at "4".
  return close < text.size() ? close + 1 : text.size();
}

// The S option of a work-file argument (the text after the S).
void read_scale_option(std::string_view text) {
  // Accepts "2" (uniform about the origin), "(1,2,3)2" (uniform about a centre) and
  // "(1,2,3)(2,2,1)" (centre, then a factor per axis). With no number after the optional centre,
  // the controller's factors are used.
  double centre[3] = {0.0, 0.0, 0.0};
  size_t used = read_triple(text, centre);
  std::string_view rest = text.substr(used);
  double factors[3];
  // A first triple is a centre in every case; only a second one directly behind it holds factors.
  if (used > 0 && read_triple(rest, factors) > 0) {
    StlImportTransform& t = g_stl_import_transform;
    for (int axis = 0; axis < 3; ++axis) {
      t.scale_centre[axis] = centre[axis];
      t.scale_factor[axis] = factors[axis];
      if (factors[axis] != 1.0) {
        t.scale_on[axis] = 1;
        t.adjust = 1;
      }
    }
    return;
  }
  std::string number(rest);
  int consumed = 0;
  double factor = parse_double_prefix(number.c_str(), &consumed);
  // `consumed` tells a written number from none at all, which the parsed value alone could not.
  if (consumed > 0)
    set_uniform_scale(centre, factor);
  else
    set_controller_scale(centre);
}

// Reads the options of a work-file argument from `options` (each after a
// ',').
void read_work_file_options(std::string_view options, int kind) {
  StlImportTransform& t = g_stl_import_transform;
  // Only the coordinate override is kept per kind; mirrors and scales go into the one transform
  // for both.
  int32_t* override_slot = kind == 2 ? &g_import_coordinate_override.basic_model : &g_import_coordinate_override.work;
  // The search also stops at commas inside a triple. In ",S(1,2,3)2" it meets "2,3)2" and "3)2",
  // which match no option letter and are passed over.
  for (size_t comma = options.find(','); comma != std::string_view::npos; comma = options.find(',', comma + 1)) {
    // The option runs to the end of the text, not to the next comma, so that read_scale_option
    // sees its triples whole.
    std::string option(options.substr(comma + 1));
    char letter = option.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
    char next = option.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(option[1]))) : '\0';
    if (letter == 'W') {
      *override_slot = kCoordinateWork;
    } else if (letter == 'M' && (next == '\0' || next == ' ' || next == ',')) {
      *override_slot = kCoordinateMachine;
    } else if (letter == 'M' && next >= 'X' && next <= 'Z') {
      int axis = next - 'X';
      t.mirror_on[axis] = 1;
      // The plane position follows the two letters: "MX10" mirrors axis 0 at 10.
      t.mirror_plane[axis] = parse_double_prefix(option.c_str() + 2, nullptr);
      t.adjust = 1;
    } else if (letter == 'S') {
      read_scale_option(option.substr(1));
    }
  }
}

}  // namespace

int refuse_argument(const std::string& message, int code) {
  show_message(message.c_str(), kCommandLineCaption);
  return code;
}

bool has_ending(std::string_view name, std::string_view ending) {
  // Keeps the subtraction below from wrapping when the name is shorter than the ending.
  if (name.size() < ending.size()) return false;
  std::string_view tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(tail[i])) != std::toupper(static_cast<unsigned char>(ending[i])))
      return false;
  return true;
}

std::string with_ending(const std::string& name, const char* ending) {
  return has_ending(name, ending) ? name : name + ending;
}

int casting_direction(std::string_view text) {
  // Only the first two characters are looked at, so text may follow; the caller removes them
  // itself.
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return 0;
  char axis = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
  if (axis < 'X' || axis > 'Z') return 0;
  int value = axis - 'X' + 1;
  return text[0] == '-' ? -value : value;
}

// *rest is a view into the text behind `value`, so that text must outlive it. For a quoted name
// the rest starts after the closing quote; for an unquoted one it starts with the stop character
// itself.
std::string value_name(std::string_view value, std::string_view stops, std::string_view* rest) {
  if (!value.empty() && value[0] == '"') {
    size_t close = value.find('"', 1);
    // A missing closing quote makes the name run to the end and leaves the rest empty.
    if (close == std::string_view::npos) close = value.size();
    *rest = close < value.size() ? value.substr(close + 1) : std::string_view();
    return std::string(value.substr(1, close - 1));
  }
  size_t end = value.find_first_of(stops);
  if (end == std::string_view::npos) end = value.size();
  *rest = value.substr(end);
  return std::string(value.substr(0, end));
}

int take_plain_name(const std::string& argument) {
  if (!argument.empty() && argument[0] == '"') {
    std::string_view rest;
    std::string name = value_name(argument, "", &rest);
    int direction = casting_direction(rest);
    if (direction != 0) g_dme_data_shell_settings.stl_axis = direction;
    return classify_name(name, 0);
  }
  // An unquoted name still carries its direction, which classify_name splits off.
  return classify_name(argument, 0);
}

int parse_work_file_argument(const std::string& text, int kind, std::string* name) {
  std::string_view rest;
  bool quoted = !text.empty() && text[0] == '"';
  std::string taken = value_name(text, ",", &rest);
  // Only an unquoted name can have the direction glued on: "a.stl+Z,W" is first cut to "a.stl+Z".
  // Without this branch it would become "a.stl+Z.DME".
  if (!quoted && !has_work_ending(taken) && has_stl_direction_ending(taken)) {
    g_dme_data_shell_settings.stl_axis = casting_direction(std::string_view(taken).substr(taken.size() - 2));
    taken.resize(taken.size() - 2);
  } else if (!has_work_ending(taken)) {
    taken += ".DME";
  }
  // Checked after the ending is added, so ".DME" counts towards the 255. A refusal leaves *name
  // and the options untouched.
  if (check_name_length(taken) != kExitSuccess) return kExitUnusableCommand;
  // Finds a direction only after a quoted name, as in "a.stl"+Z,W; after an unquoted one the rest
  // is empty or starts with a comma.
  int direction = casting_direction(rest);
  if (direction != 0) {
    g_dme_data_shell_settings.stl_axis = direction;
    rest.remove_prefix(2);
  }
  read_work_file_options(rest, kind);
  *name = taken;
  return kExitSuccess;
}

int parse_save_file_argument(const std::string& text) {
  std::string_view rest;
  std::string name = value_name(text, ",\"", &rest);
  // Must come before has_work_ending, which accepts these two endings as well.
  if (has_ending(name, ".DMF") || has_ending(name, ".DMFZ"))
    return refuse_argument("Height maps (.DMF, .DMFZ) cannot be saved: " + name, kExitOutputNotWritten);
  if (!has_work_ending(name)) name += ".DME";
  if (check_name_length(name) != kExitSuccess) return kExitUnusableCommand;
  StartupRequest& r = g_startup_request;
  const bool stl = has_ending(name, ".STL");
  r.save_mode = stl ? kSaveStlText : kSaveDme;
  // Options end at the first blank, tab or quote; when there is none, `end` is npos and substr
  // takes everything.
  size_t end = rest.find_first_of(" \t\"");
  std::string_view options = rest.substr(0, end);
  for (size_t comma = options.find(','); comma != std::string_view::npos; comma = options.find(',', comma + 1)) {
    std::string_view option = options.substr(comma + 1);
    if (begins_with(option, "W")) r.export_coordinate_override = kCoordinateWork;
    if (begins_with(option, "M")) r.export_coordinate_override = kCoordinateMachine;
    // "b2" has to be tested before "b", which would match it too. For a name that is not STL both
    // are ignored.
    if (stl && begins_with(option, "b2")) r.save_mode = kSaveStlBinaryBigEndian;
    else if (stl && begins_with(option, "b")) r.save_mode = kSaveStlBinary;
  }
  g_file_names.save_file = name;
  return kExitSuccess;
}
