// The exit write-back of the settings file and the work-definition
// formatters. Stateless; the settings records belong to their own files.
#include "app/settings_write_back.h"

#include <cstdio>

#include "app/app_settings.h"
#include "app/colour_values.h"
#include "app/profile_file.h"
#include "app/settings_file.h"
#include "host/display_settings.h"
#include "host/settings_values.h"
#include "platform/numbers.h"

namespace {

// Writes selected settings back by loading the existing file into a profile, replacing single keys
// from the global records and saving the whole profile to the same path. Every key goes through
// Writer::text, which remembers a failure in `failed` instead of returning it, so the write
// functions run on and write_ini_settings_at_exit checks once before it saves. write_placement
// also changes the global window record, while the format functions only read
// g_initial_work_definition and build the value texts.
struct Writer {
  ProfileFile profile;
  bool failed = false;
  void text(const char* section, const char* key, const std::string& value) {
    if (set_profile_value(&profile, section, key, value) != 1) failed = true;
  }
  void integer(const char* section, const char* key, int32_t value) { text(section, key, std::to_string(value)); }
  void colour(int entry) {
    text(kSectionDefine, kColourSettingKeys[entry].key, format_color_value(g_colour_table.colours[entry]));
  }
  void alpha(const char* key, float value) { text(kSectionDefine, key, format_double(value, 1)); }
};

void write_placement(Writer& w, const MainWindowPlacement* placement) {
  WindowStartupSettings& s = g_window_startup_settings;
  w.integer(kSectionSave, "DISPLAY", s.display);
  // Only "DISPLAY" is written in these cases. The keys "SHOW", "X", "Y", "HEIGHT" and "WIDE" then
  // keep the values that the loaded file already had.
  if (s.display != 1 || !placement || placement->minimised) return;
  s.x = placement->left;
  s.y = placement->top;
  // The file holds a size, not the far edges: top 50 and bottom 650 are stored as "Y" 50 and
  // "HEIGHT" 600.
  s.height = placement->bottom - placement->top;
  s.width = placement->right - placement->left;
  s.show = placement->show;
  w.integer(kSectionSave, "SHOW", s.show);
  w.integer(kSectionSave, "X", s.x);
  w.integer(kSectionSave, "Y", s.y);
  w.integer(kSectionSave, "HEIGHT", s.height);
  w.integer(kSectionSave, "WIDE", s.width);
}

void write_colours(Writer& w) {
  const WindowStartupSettings& s = g_window_startup_settings;
  w.integer(kSectionSave, "WORK COLOR", s.save_work_colours);
  // The flag itself is written either way, but with any value other than 1 the colour keys are
  // left alone, so colours already in the file stay as they were.
  if (s.save_work_colours == 1) {
    w.colour(kColourWork);
    // Counting through the pens needs kColourPen1 to kColourPen15 to stay consecutive, and in step
    // with kColourSettingKeys, which `colour` indexes with the same number.
    for (int pen = kColourPen1; pen <= kColourPen15; ++pen) w.colour(pen);
    w.colour(kColourPenki);
    w.colour(kColourBase);
  }
  w.integer(kSectionSave, "TOOL COLOR", s.save_tool_colours);
  if (s.save_tool_colours == 1) {
    w.text(kSectionDefine, "TOOL-TOP COLOR MODE", g_colour_table.tool_top_colour_mode == 1 ? "SPECIFIED" : "PEN COLOR");
    for (int entry : {kColourToolTop, kColourToolSide, kColourArbor}) w.colour(entry);
  }
  w.integer(kSectionSave, "MACHINE COLOR", s.save_machine_colours);
  if (s.save_machine_colours == 1)
    for (int entry = kColourHeadOneAxis; entry <= kColourBasic; ++entry) w.colour(entry);
  w.integer(kSectionSave, "LINE COLOR", s.save_line_colours);
  // Any non-zero flag saves the line colours, while the other groups ask for exactly 1.
  if (s.save_line_colours != 0)
    for (int entry : {kColourTopPath, kColourTopPath2, kColourConstruction}) w.colour(entry);
  w.integer(kSectionSave, "BACKGROUND", s.save_background);
  if (s.save_background == 1) w.colour(kColourBackground);
  // The alphas follow the save flag of their colour group, so a group that is not saved keeps both
  // its colours and its alpha in the file.
  if (s.save_work_colours == 1) w.alpha("WORK ALPHA", g_colour_table.work_alpha);
  if (s.save_tool_colours == 1) w.alpha("TOOL ALPHA", g_colour_table.tool_alpha);
  if (s.save_machine_colours == 1) w.alpha("MACHINE ALPHA", g_colour_table.machine_alpha);
}

std::string number_list(std::initializer_list<double> values) {
  std::string text;
  for (double value : values) {
    // An empty text marks the first number, which gets no comma: 0, 12.5 and 7 become "0,12.5,7".
    if (!text.empty()) text += ',';
    text += format_work_setting_number(value);
  }
  return text;
}

const char* side_word(int32_t side, const char* low, const char* high) {
  // Any side that is neither the low nor the high one is written as "CENTER".
  return side == kAlignLowSide ? low : side == kAlignHighSide ? high : "CENTER";
}

}  // namespace

std::string format_work_setting_number(double value) {
  // The range is tested before the cast because converting a double outside the 32-bit range to
  // int32_t is undefined. NaN fails the comparisons and goes on to the "%f" form.
  if (value >= -2147483648.0 && value <= 2147483647.0 && value == static_cast<double>(static_cast<int32_t>(value)))
    return std::to_string(static_cast<int32_t>(value));
  std::string text = format_double(value, 6);
  // "12.500000" is cut after the 5 and gives "12.5". Only zeros are removed, never the decimal
  // point.
  size_t last = text.find_last_not_of('0');
  if (last != std::string::npos) text.erase(last + 1);
  return text;
}

std::string format_block_work_setting() {
  const InitialWorkDefinition& w = g_initial_work_definition;
  return "(" +
         number_list({w.box_min[0], w.box_min[1], w.box_min[2], w.box_max[0], w.box_max[1], w.box_max[2]}) + ")";
}

std::string format_aligned_work_setting() {
  const InitialWorkDefinition& w = g_initial_work_definition;
  const char* low[3] = {"LEFT", "FRONT", "BOTTOM"};
  const char* high[3] = {"RIGHT", "BACK", "TOP"};
  std::string text = "(";
  // Each axis adds a side word and three numbers to one flat list without inner brackets. A low
  // side on the first axis with size 100 and no margins gives "LEFT,100,0,0", and a comma then
  // leads to the next axis.
  for (int axis = 0; axis < 3; ++axis) {
    if (axis > 0) text += ',';
    text += side_word(w.aligned_side[axis], low[axis], high[axis]);
    text += ',' + number_list({w.aligned_size[axis], w.aligned_low_margin[axis], w.aligned_high_margin[axis]});
  }
  return text + ")";
}

std::string format_cylinder_work_setting() {
  const InitialWorkDefinition& w = g_initial_work_definition;
  // An axis other than 0 or 1 is written as "Z", so the text always starts with one of the letters
  // that parse_initial_cylinder needs.
  const char* axis = w.cylinder_axis == 0 ? "X" : w.cylinder_axis == 1 ? "Y" : "Z";
  return std::string(axis) + "(" +
         number_list({w.cylinder_base[0], w.cylinder_base[1], w.cylinder_base[2], w.cylinder_length,
                      w.cylinder_outer_diameter, w.cylinder_inner_diameter}) +
         ")";
}

int write_ini_settings_at_exit(const MainWindowPlacement* placement) {
  Writer w;
  const std::string& path = g_file_names.settings_path;
  // The old content must be loaded first, because the save writes the whole profile and keys not
  // set here would otherwise be lost. A failed load therefore ends the write-back before anything
  // is saved.
  if (load_profile_file(&w.profile, path) < 0) {
    report_settings_note("cannot read " + path + " back; the settings are not saved");
    return -1;
  }
  write_placement(w, placement);
  w.integer(kSectionSave, "VIEW_P", g_window_startup_settings.command_bar);
  w.integer(kSectionSave, "VIEW_T", g_window_startup_settings.tool_panel);
  write_colours(w);
  w.text(kSectionDmeData, "INITIAL SIZE", format_block_work_setting());
  w.text(kSectionDmeData, "INITIAL SIZE2", format_aligned_work_setting());
  w.text(kSectionDmeData, "CYLINDER", format_cylinder_work_setting());
  std::string error;
  // With `failed` set the save is not attempted, so a partly updated profile never replaces the
  // file. `error` is then still empty, which is why the message brings its own text.
  if (w.failed || save_profile_file(w.profile, path, &error) != 1) {
    report_settings_note("cannot write " + path + ": " + (w.failed ? std::string("out of memory") : error));
    return -1;
  }
  return 1;
}
