// Section "Define" of the settings file, read in its specified order into
// the check modes, the pitches, the display switches and colours, the work
// placement, the special tool widths and the difference painting.
// Stateless; every record belongs to its own file.
#include "app/settings_define_section.h"

#include <cctype>
#include <cmath>
#include <new>

#include "app/app_settings.h"
#include "app/colour_values.h"
#include "app/profile_file.h"
#include "app/setting_value_forms.h"
#include "app/settings_file.h"
#include "app/text_encoding.h"
#include "host/check_modes.h"
#include "host/display_settings.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "platform/numbers.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"

namespace {

// The history levels the display list ids leave room for, per work.
constexpr int32_t kMaxUndo = 19;
constexpr size_t kMaxProgressNameLength = 23;
constexpr size_t kMaxStlMatrixNameLength = 63;
// The most tool pots a settings file may ask for: the tool table holds about
// 1 KB a pot, allocated and cleared when the key is read.
constexpr int32_t kMaxMagazinePots = 9999;

// Ties the profile to section "Define". All getters go through text(), so a fallback is parsed
// exactly like a value from the file. It holds a reference, so the profile must outlive the
// reader.
struct DefineReader {
  const ProfileFile& profile;
  std::string text(const char* key, const char* fallback) const {
    return read_profile_string(profile, kSectionDefine, key, fallback);
  }
  // The fallback is a text handed to the profile reader, not a result for bad input: a text
  // without a leading number gives 0.
  double number(const char* key, const char* fallback) const { return setting_number(text(key, fallback)); }
  float single(const char* key, const char* fallback) const {
    return static_cast<float>(number(key, fallback));
  }
  int32_t integer(const char* key, const char* fallback) const { return setting_integer(text(key, fallback)); }
  // The word's value, or `kept` when none matches.
  int32_t word(const char* key, const char* fallback, std::initializer_list<SettingWord> words,
               int32_t kept) const {
    // `kept` is a copy that the match overwrites on success alone, so it ends up as either the
    // word's value or the caller's default.
    match_setting_word(text(key, fallback), words, &kept);
    return kept;
  }
};

// Only reports; the caller puts the replacement in place. An "UNDO" of 25 gives: "UNDO" 25 is out
// of range; 19 is used.
void note_clamp(const char* key, const std::string& value, const std::string& used) {
  report_settings_note(std::string("\"") + key + "\" " + value + " is out of range; " + used + " is used");
}

// Limits the alpha to 0 to 1. The limits are stored exactly, which shown_by_alpha relies on when
// it compares for equality: 1.7 becomes 1.0 and counts as opaque, -0.2 becomes 0.0 and counts as
// off.
float clamped_alpha(const DefineReader& in, const char* key) {
  float alpha = in.single(key, "0.5");
  if (!(alpha <= 1.0f)) alpha = 1.0f;  // NaN as well
  if (alpha < 0.0f) alpha = 0.0f;
  return alpha;
}

// "PERS" shows 1 for an alpha of 1, 0 for 0, else translucent.
int32_t shown_by_alpha(float alpha) {
  if (alpha == 1.0f) return kShownOpaque;
  if (alpha == 0.0f) return kShownOff;
  return kShownTranslucent;
}

// The pen number after "PEN": 1 to 15, anything else 1.
int32_t pen_after_word(const std::string& value) {
  // The caller must have matched "PEN" first, since substr(3) needs at least three characters.
  // "PEN 7" gives 7, "PEN 16" gives 1, and a bare "PEN" reads as 0 and so gives 1 too.
  int32_t pen = setting_integer(value.substr(3));
  return pen >= 1 && pen <= 15 ? pen : 1;
}

void read_run_options(const DefineReader& in) {
  DefineSettings& d = g_define_settings;
  d.skip_block = in.integer("SKIP BLOCK", "5");
  d.skip_view = in.integer("SKIP VIEW", "5");
  // Only "YES" is in the list and the present value is the default, so any other text leaves the
  // switch as it was before the read. The next two switches work the same way.
  d.real_rotation = in.word("REAL ROTATION", "NO", {{"YES", 1}}, d.real_rotation);
  d.real_rapid = in.word("REAL RAPID", "NO", {{"YES", 1}}, d.real_rapid);
  g_display_switches.mesh_mode = in.word("MESH MODE", "NO", {{"YES", 1}}, g_display_switches.mesh_mode);
  g_colour_table.tool_top_colour_mode = in.word("TOOL-TOP COLOR MODE", "SPECIFIED", {{"PEN", 0}}, 1);
}

void read_colours_and_alphas(const DefineReader& in) {
  // One index serves both tables, so kColourSettingKeys must keep the order of the colour entries.
  for (int entry = 0; entry < kColourEntryCount; ++entry)
    g_colour_table.colours[entry] =
        read_ini_color(in.profile, kColourSettingKeys[entry].key, kColourSettingKeys[entry].default_text);
  // These alphas have to be stored before read_further_options, which derives the "PERS" display
  // of work and base from them.
  g_colour_table.work_alpha = clamped_alpha(in, "WORK ALPHA");
  g_colour_table.base_alpha = clamped_alpha(in, "BASE ALPHA");
  g_colour_table.tool_alpha = clamped_alpha(in, "TOOL ALPHA");
  g_colour_table.machine_alpha = clamped_alpha(in, "MACHINE ALPHA");
}

void read_work_placement(const DefineReader& in) {
  WorkPlacementSettings& w = g_work_placement_settings;
  w.work_margin[0] = in.single("WORK MARGIN(X)", "0.0");
  w.work_margin[1] = in.single("WORK MARGIN(Y)", "0.0");
  w.work_margin[2] = in.single("WORK MARGIN(Z)", "0.0");
  // A start position given at start-up wins: the key is then not read, and neither the control
  // point nor the program position is touched.
  if (!g_startup_request.start_position_given) {
    std::string point = in.text("CONTROL POINT", "(0.0,0.0,200.0,0.0,0.0)");
    setting_list(point, 0, w.control_point, 5);
    // An M in either case, anywhere in the text, marks the point as a machine position; the list
    // scan looks for digits and commas and is not told about it.
    w.control_point_machine = point.find_first_of("Mm") != std::string::npos;
    for (int axis = 0; axis < 5; ++axis) g_program_position.axes[axis].store(w.control_point[axis]);
  }
  // A named list initialised straight from braces keeps its backing array alive as long as itself,
  // so both lookups below may use it.
  const std::initializer_list<SettingWord> points = {
      {"BOX-TOP", kControlPointBoxTop}, {"CURRENT", kControlPointCurrent}, {"SPECIFY", kControlPointSpecify}};
  // The trailing D in a key stands for the loaded work's settings, the key without it for the
  // defined work's. Both specified points are read whichever word is chosen here.
  w.loaded_work_point = in.word("NEW CONTROL POINTD", "CURRENT", points, w.loaded_work_point);
  w.defined_work_point = in.word("NEW CONTROL POINT", "BOX-TOP", points, w.defined_work_point);
  setting_list(in.text("SPECIFIED POINTD", "(0.0,0.0,100.0)"), 0, w.loaded_specified_point, 3);
  setting_list(in.text("SPECIFIED POINT", "(0.0,0.0,100.0)"), 0, w.defined_specified_point, 3);
}

// Returns a pitch that is positive and finite. Anything else, such as a text without a number, is
// replaced by the minimum pitch, or by 0.01 when the minimum is not positive either, and the
// replacement is reported.
double sound_work_pitch(double pitch, const std::string& value) {
  if (pitch > 0.0 && std::isfinite(pitch)) return pitch;
  double minimum = g_pitch_setting_values.minimum_work_pitch;
  double used = minimum > 0.0 ? minimum : 0.01;
  note_clamp("PITCH(WORK)", value, format_double_general(used, 15));
  return used;
}

// Settles the work pitch before the move pitch, because an automatic move pitch is a multiple of
// the work pitch. The values are collected in the settings record and handed over in one call at
// the end.
void read_pitches(const DefineReader& in) {
  PitchSettingValues& p = g_pitch_setting_values;
  // Stored first, since sound_work_pitch takes its replacement value from this field.
  p.minimum_work_pitch = in.number("MINIMUM PITCH(WORK)", "0.01");
  // A positive work pitch from the start-up request replaces both pitch keys, and the move pitch
  // then comes from the request as well.
  if (g_startup_request.work_pitch > 0.0) {
    p.work_pitch = g_startup_request.work_pitch;
    p.auto_work_pitch = 0;
    p.move_pitch = g_startup_request.move_pitch;
    p.auto_move_pitch = 0;
  } else {
    std::string work = in.text("PITCH(WORK)", "1.0");
    if (begins_with_word(work, "AUTO")) {
      // A starting value for automatic pitch, which the move pitch below is multiplied from.
      p.work_pitch = 1.0;
      p.auto_work_pitch = 1;
      // What follows the four letters is the boundary budget: "AUTO 500000" gives 500000, while a
      // bare "AUTO" reads as 0 and takes the default.
      int32_t budget = setting_integer(work.substr(4));
      p.boundary_budget = budget != 0 ? budget : kDefaultBoundaryBudget;
    } else {
      p.work_pitch = sound_work_pitch(setting_number(work), work);
      p.auto_work_pitch = 0;
    }
    std::string move = in.text("PITCH(MOVE)", "1.0");
    if (begins_with_word(move, "AUTO")) {
      // The text after "AUTO" is a factor here: "AUTO 0.5" with a work pitch of 2.0 gives a move
      // pitch of 1.0. A missing or zero factor counts as 1.
      double factor = setting_number(move.substr(4));
      p.auto_move_pitch = 1;
      p.move_pitch_factor = factor != 0.0 ? factor : 1.0;
      p.move_pitch = p.move_pitch_factor * p.work_pitch;
    } else {
      p.move_pitch = setting_number(move);
      p.auto_move_pitch = 0;
    }
  }
  apply_pitch_setting_values(p);
  // Reads g_pitch_settings and not the record filled above, so it has to follow the call that
  // applies the values.
  g_pitch_settings.cell_area = g_pitch_settings.work_pitch_setting * g_pitch_settings.work_pitch_setting;
}

void read_special_tool_widths(const DefineReader& in) {
  SpecialToolWidths& s = g_special_tool_widths;
  s.welding_height = in.single("WELDING(HEIGHT)", "0.5");
  s.welding_width = in.single("WELDING(WIDTH)", "5.0");
  s.grinder_depth = in.single("GRINDER(DEPTH)", "1.0");
  s.grinder_width = in.single("GRINDER(WIDTH)", "3.0");
  s.paper_depth = in.single("PAPER(DEPTH)", "0.1");
  s.paper_width = in.single("PAPER(WIDTH)", "1.0");
  s.brush_width = in.single("BRUSH(WIDTH)", "1.0");
  s.hera_width = in.single("HERA(WIDTH)", "1.0");
}

// The first letter, in either case, picks the type, and B may carry a value: "b0.5" is type B with
// 0.5, a bare "B" takes the default value, and "B0" falls back to type A. Letters other than B and
// C mean type A and leave the stored value alone.
void read_height_check_type(const DefineReader& in) {
  DefineSettings& d = g_define_settings;
  std::string type = in.text("HEIGHT CHECK TYPE", "A");
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // char above 127 may have.
  char letter = type.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
  if (letter == 'B') {
    std::string rest = type.substr(1);
    // Tells a missing number from a written zero; setting_number returns 0 for both.
    bool has_digit = rest.find_first_of("0123456789") != std::string::npos;
    d.height_check_value = has_digit ? setting_number(rest) : kDefaultHeightCheckBValue;
    d.height_check_type = d.height_check_value == 0.0 ? kHeightCheckTypeA : kHeightCheckTypeB;
  } else {
    d.height_check_type = letter == 'C' ? kHeightCheckTypeC : kHeightCheckTypeA;
  }
}

// "SPINDLE CHECK": the range from the fourth character, when both numbers
// are there.
void read_spindle_check(const DefineReader& in) {
  CheckModes& c = g_check_modes;
  std::string value = in.text("SPINDLE CHECK", "NO");
  // Texts that begin with neither "NO" nor "STOP" select the stopping check, so "YES 100,5000"
  // does.
  c.spindle = in.word("SPINDLE CHECK", "NO", {{"NO", kCheckOff}, {"STOP", kSpindleCheckPause}}, kSpindleCheckStop);
  // Cleared ahead of the early returns, so that an incomplete range leaves no limits from an
  // earlier read.
  c.spindle_speed_range_set = 0;
  c.spindle_minimum_speed = 0.0;
  c.spindle_maximum_speed = 0.0;
  if (value.size() <= 3) return;
  // The search starts behind a three-letter word. In "YES 100,5000" it finds the 1, the comma
  // follows, and the range becomes 100 to 5000; "YES 100," has no digit after the comma and sets
  // no range.
  size_t first = value.find_first_of("0123456789-.", 3);
  if (first == std::string::npos) return;
  size_t comma = value.find(',', first);
  if (comma == std::string::npos || value.find_first_of("0123456789", comma) == std::string::npos) return;
  c.spindle_minimum_speed = setting_number(value.substr(first));
  c.spindle_maximum_speed = setting_number(value.substr(comma + 1));
  c.spindle_speed_range_set = 1;
}

// Joins a key of the settings file to the index of its mode in structure_pairs.
struct PairKey {
  const char* key;
  int32_t code;
};
// The size is fixed by kStructurePairCount: too many entries do not compile, but too few would
// leave entries with a null key and code 0, so the table must grow with the count.
constexpr PairKey kPairKeys[kStructurePairCount] = {
    {"TOOL-VICE CHECK", kToolVsVice},       {"TOOL-TABLE2 CHECK", kToolVsTable2},
    {"TOOL-TABLE1 CHECK", kToolVsTable1},   {"TOOL-TABLE CHECK", kToolVsTable},
    {"TOOL-BASIC CHECK", kToolVsBasic},     {"ARBOR-VICE CHECK", kArborVsVice},
    {"ARBOR-TABLE2 CHECK", kArborVsTable2}, {"ARBOR-TABLE1 CHECK", kArborVsTable1},
    {"ARBOR-TABLE CHECK", kArborVsTable},   {"ARBOR-BASIC CHECK", kArborVsBasic},
    {"HEAD2-WORK CHECK", kHead2VsWork},     {"HEAD2-VICE CHECK", kHead2VsVice},
    {"HEAD2-TABLE CHECK", kHead2VsTable},   {"HEAD2-BASIC CHECK", kHead2VsBasic},
    {"HEAD1-WORK CHECK", kHead1VsWork},     {"HEAD1-VICE CHECK", kHead1VsVice},
    {"HEAD1-TABLE1 CHECK", kHead1VsTable1}, {"HEAD1-TABLE CHECK", kHead1VsTable},
    {"HEAD1-BASIC CHECK", kHead1VsBasic},   {"HEAD-WORK CHECK", kHeadVsWork},
    {"HEAD-VICE CHECK", kHeadVsVice},       {"HEAD-TABLE2 CHECK", kHeadVsTable2},
    {"HEAD-TABLE1 CHECK", kHeadVsTable1},   {"HEAD-TABLE CHECK", kHeadVsTable},
    {"HEAD-BASIC CHECK", kHeadVsBasic}};

void read_checks(const DefineReader& in) {
  CheckModes& c = g_check_modes;
  // A text outside the list, such as the default "YES", selects the stopping check. "ARBOR" turns
  // this check off, as it names no tool check.
  c.rapid = in.word("INTERFERENCE", "YES",
                    {{"NO", kCheckOff}, {"TOOL", kRapidCheckStop}, {"ARBOR", kCheckOff}, {"STOP", kRapidCheckPause}},
                    kRapidCheckStop);
  // Unlike its neighbours, this check stays off for an unknown word, so "YES" has to be listed.
  c.arbor = in.word("ARBOR CHECK", "NO",
                    {{"YES", kArborCheckStop}, {"OUTPUT", kArborCheckOutput}, {"CUT", kArborCheckCut},
                     {"STOP", kArborCheckPause}},
                    kCheckOff);
  read_height_check_type(in);
  c.height = in.word("HEIGHT CHECK", "NO",
                     {{"NO", kCheckOff}, {"OUTPUT", kHeightCheckOutput}, {"STOP", kHeightCheckPause}},
                     kHeightCheckStop);
  c.chip_width = in.word("CHIP-W CHECK", "NO",
                         {{"NO", kCheckOff}, {"OUTPUT", kChipWidthCheckOutput}, {"STOP", kChipWidthCheckPause}},
                         kChipWidthCheckStop);
  read_spindle_check(in);
  // Each mode is stored by the pair's code, so the order of the table is free.
  for (const PairKey& pair : kPairKeys)
    c.structure_pairs[pair.code] =
        in.word(pair.key, "NO", {{"NO", kCheckOff}, {"STOP", kStructurePairCheckPause}}, kStructurePairCheckStop);
  // Comes last, when all the check modes have their new values.
  update_stop_on_interference_flag();
}

// "NO", "YES" or a value.
void read_clearance(const DefineReader& in, const char* key, int32_t* mode, double* value) {
  // `value` is written for the numeric form alone: "0.5" gives kClearanceValue with 0.5, while
  // "NO" and "YES" leave the earlier number in place.
  std::string text = in.text(key, "NO");
  if (begins_with_word(text, "NO")) {
    *mode = kClearanceNo;
  } else if (begins_with_word(text, "YES")) {
    *mode = kClearanceYes;
  } else {
    *mode = kClearanceValue;
    *value = setting_number(text);
  }
}

void read_further_options(const DefineReader& in) {
  DefineSettings& d = g_define_settings;
  DisplaySwitches& s = g_display_switches;
  std::string rapid = in.text("RAPID FEEDRATE", "999999999.0");
  // "NO" selects the default feedrate; without this test it would be parsed as a number and read
  // as 0.
  d.rapid_feedrate = begins_with_word(rapid, "NO") ? kDefaultRapidFeedrate : setting_number(rapid);
  read_clearance(in, "TOOL CLEARANCE", &d.tool_clearance_mode, &d.tool_clearance_value);
  read_clearance(in, "ARBOR CLEARANCE", &d.arbor_clearance_mode, &d.arbor_clearance_value);
  // "PERS" is translucent here whatever the alpha, and for the machine too. For work and base it
  // follows the alpha: 1 shows them opaque, 0 hides them.
  s.tool = in.word("TOOL DISPLAY", "ON", {{"OFF", kShownOff}, {"PERS", kShownTranslucent}}, kShownOpaque);
  s.machine = in.word("MACHINE DISPLAY", "ON", {{"OFF", kShownOff}, {"PERS", kShownTranslucent}}, kShownOpaque);
  s.work = in.word("WORK DISPLAY", "ON", {{"OFF", kShownOff}, {"PERS", shown_by_alpha(g_colour_table.work_alpha)}},
                   kShownOpaque);
  s.base = in.word("BASE DISPLAY", "OFF", {{"ON", kShownOpaque}, {"PERS", shown_by_alpha(g_colour_table.base_alpha)}},
                   kShownOff);
  s.rotation_centre = in.word("ROTATION CENTER DISPLAY", "OFF", {{"ON", 1}}, s.rotation_centre);
  s.construction_points = in.word("CONSTRUCTION POINT", "OFF", {{"ON", 1}}, s.construction_points);
  s.basic_axis = in.word("BASIC AXIS", "YES", {{"NO", 0}, {"ON", 1}, {"OFF", 0}}, 1);
  g_shell_options.progress_name = cut_utf8_text(in.text("PROGRESS NAME", ""), kMaxProgressNameLength);
  d.sound = in.word("SOUND", "OFF", {{"OFF", 0}}, 1);
  d.ignore_g00 = in.word("IGNORE G00", "NO", {{"YES", 1}}, d.ignore_g00);
  d.offset_value = in.number("OFFSET VALUE", "5.0");
  d.stop_key = in.word("STOP KEY", "CTRL", {{"SPACE", kKeySpace}, {"PAUSE", kKeyPause}}, kKeyCtrl);
  d.escape_key = in.word("ESCAPE KEY", "ESC", {{"BREAK", kKeyBreak}, {"PAUSE", kKeyPause}}, kKeyEscape);
  std::string undo_text = in.text("UNDO", "1");
  int32_t undo = setting_integer(undo_text);
  // The text is kept beside the number so that the note can quote the file. -1 becomes 0 and 25
  // becomes 19.
  if (undo < 0 || undo > kMaxUndo) {
    int32_t used = undo < 0 ? 0 : kMaxUndo;
    note_clamp("UNDO", undo_text, std::to_string(used));
    undo = used;
  }
  d.undo = undo;
  // One flag for each level from 0 to `undo`, so an undo of 3 gives four, all reset to 0. The
  // limits must be applied before this line, as a negative count such as -5 would turn into a huge
  // size.
  g_shell_options.history_level_flags.assign(static_cast<size_t>(undo) + 1, 0);
  g_view_setting_values.perspective = in.word("PERSPECTIVE", "ON", {{"OFF", 0}}, 1);
}

void read_difference_and_view_keys(const DefineReader& in) {
  DifferenceSettings& f = g_difference_settings;
  ViewSettingValues& v = g_view_setting_values;
  f.area = in.word("DIFFERENCE AREA", "PLUS", {{"MINUS", kDifferenceAreaMinus}}, kDifferenceAreaPlus);
  f.margin = in.number("DIFFERENCE MARGIN", "0.1");
  std::string colour = in.text("DIFFERENCE COLOR", "PENKI");
  // "PENKI" has to be tested before "PEN", which is a prefix of it. "PEN 4" stores pen 4, and a
  // text with neither word leaves the colour unchanged.
  if (begins_with_word(colour, "PENKI"))
    f.colour = kDifferenceColourPaint;
  else if (begins_with_word(colour, "PEN"))
    f.colour = pen_after_word(colour);
  // The stored flag is 1 when existing colours are kept.
  f.keep_same_colour = in.word("DIFFERENCE KEEP SAME COLOR", "NO", {{"YES", 1}}, 0);
  f.emphasis = in.number("DIFFERENCE OFFSET", "0.0");
  std::string centre = in.text("VIEW CENTER", "AUTO");
  // Any text other than "AUTO" fixes the centre: "(10,20,30)" stores those three numbers. With
  // "AUTO" the stored centre is not touched.
  v.fixed_centre = begins_with_word(centre, "AUTO") ? 0 : 1;
  if (v.fixed_centre) setting_list(centre, 0, v.centre, 3);
  v.full_view_work = in.word("FULL VIEW", "ALL", {{"WORK", 1}}, 0);
  v.opengl_buffer = in.word("OPENGL BUFFER", "DOUBLE", {{"NOT SPECIFIED", 1}}, 2);
  g_define_settings.ime_version = in.word("IME VERSION", "NEW", {{"OLD", kImeVersionOld}}, kImeVersionNew);
  std::string target = in.text("DIFFERENCE TARGET", "NO");
  // Without the word "PEN", as with the default "NO", the target pen keeps its earlier value.
  if (begins_with_word(target, "PEN")) f.target_pen = pen_after_word(target);
}

}  // namespace

// Runs the readers in an order they depend on: the alphas come before the display switches that
// use them. The key for the tool base point is handled here directly, between placement and
// pitches.
void read_define_section(const ProfileFile& profile) {
  const DefineReader in{profile};
  read_run_options(in);
  read_colours_and_alphas(in);
  read_work_placement(in);
  std::string base_point = in.text("TOOL BASE POINT", "");
  int32_t base = 0;
  // The fallback is an empty text, which matches no word, so a missing or unknown key leaves both
  // the base point and its given flag alone. `base` merely receives the match.
  if (match_setting_word(base_point,
                         {{"BOTTOM", kToolBasePointBottom}, {"BALL-CENTER", kToolBasePointBallCenter},
                          {"F-CENTER", kToolBasePointFCenter}, {"LENGTH-TOP", kToolBasePointLengthTop},
                          {"ARBOR-TOP", kToolBasePointArborTop}},
                         &base)) {
    g_define_settings.tool_base_point = base;
    g_define_settings.tool_base_point_given = 1;
  }
  read_pitches(in);
  read_special_tool_widths(in);
  read_checks(in);
  read_further_options(in);
  // With a difference request from the start-up, this whole group is skipped, including the view
  // centre, the buffer and the IME keys that are read with it.
  if (!g_startup_request.difference_request) read_difference_and_view_keys(in);
}

void read_define_late_keys(const ProfileFile& profile) {
  const DefineReader in{profile};
  ViewSettingValues& v = g_view_setting_values;
  // The current angle and its reset value both start from the file, so a later change of one
  // leaves the other to return to.
  v.angle_a = v.angle_a_reset = in.number("ANGLE-A", "315.0");
  v.angle_b = v.angle_b_reset = in.number("ANGLE-B", "45.0");
  // Follows both angles, because the sines must match the pair just read.
  update_view_angle_sines();
  v.expand_rate = in.number("EXPAND RATE", "5.0");
  std::string magazine_text = in.text("MAX MAGAZINE", "200");
  int32_t magazine = setting_integer(magazine_text);
  // Limits the count before any memory is asked for: 0 becomes 1 and 20000 becomes 9999, each with
  // a note.
  if (magazine < 1) {
    note_clamp("MAX MAGAZINE", magazine_text, "1");
    magazine = 1;
  } else if (magazine > kMaxMagazinePots) {
    note_clamp("MAX MAGAZINE", magazine_text, std::to_string(kMaxMagazinePots));
    magazine = kMaxMagazinePots;
  }
  // Has to be stored before alloc_tool_table, which takes no argument and so cannot be given the
  // count directly.
  g_define_settings.max_magazine = magazine;
  // A failed allocation is reported and the reading goes on, so the remaining keys still take
  // effect.
  if (alloc_tool_table() != 1) report_settings_note("no memory for a tool table of " + magazine_text + " pots");
  g_work_file_settings.check_matrix = in.word("CHECK MATRIX", "NO", {{"YES", 1}}, g_work_file_settings.check_matrix);
  g_work_file_settings.stl_matrix_file = cut_utf8_text(in.text("STL MATRIX", ""), kMaxStlMatrixNameLength);
}
