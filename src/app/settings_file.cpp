// The settings file: finding it, the paths it makes, the file-name
// resolution, the work definitions and every section but "Define" (which
// settings_define_section.cpp reads). Stateless; the records belong to their
// own files.
#include "app/settings_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/app_settings.h"
#include "app/colour_values.h"
#include "app/profile_file.h"
#include "app/setting_value_forms.h"
#include "app/settings_define_section.h"
#include "app/text_encoding.h"
#include "host/display_settings.h"
#include "host/editor_link.h"
#include "host/messages.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "nc/config/number_scanners.h"
#include "platform/file_open.h"
#include "platform/paths.h"
#include "platform/program_folder.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"

namespace {

// Turns the settings file into the program's global records. read_ini_settings builds the paths,
// loads the profile and hands it to read_settings_from_profile, which runs the section readers in
// a fixed order. Folders are read before the file names that are resolved in them, and choices
// already held in g_startup_request suppress or replace the matching keys. The readers pass a
// default along with the key, so an absent key still gives a usable setting.
constexpr const char* kHelpFileName = "HELP/index.htm";
constexpr size_t kMaxVerifySuffixLength = 9;

// Tests by opening for reading, so a file that exists but can't be read counts as absent and the
// search moves on to the next place.
bool file_opens(const std::string& path) {
  std::FILE* file = open_file(path.c_str(), "r");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// A backslash counts too, so "SUB\A.TTL" is a path and not a bare name; full_path_of later turns
// it into SUB/A.TTL.
bool has_separator(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

// A file name or folder of the settings file: longer than the limit is
// refused (the default stays).
std::string read_name(const ProfileFile& profile, const char* section, const char* key, const std::string& fallback) {
  // Read without a length limit so that the test below sees the whole value; a name cut to fit
  // could point to a different file.
  std::string value = read_profile_string(profile, section, key, fallback, std::string::npos);
  if (value.size() <= kMaxSettingsNameLength) return value;
  report_settings_note(std::string("\"") + key + "\" is longer than 255 characters and is not used");
  return fallback;
}

// A folder setting: the start folder by default.
std::string read_folder(const ProfileFile& profile, const char* section, const char* key) {
  return read_name(profile, section, key, g_file_names.start_folder);
}

// Must run before the readers: start_folder is the default in read_folder, and program_folder is
// the last place resolve_file_in_dir names. It expects settings_file to be set already.
void build_paths() {
  FileNames& f = g_file_names;
  f.start_folder = current_folder();
  // With an error code passed in, a failed read of the link leaves program_path empty instead of
  // throwing.
  std::error_code error;
  f.program_path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  f.program_folder = program_folder();
  // A result of two characters or fewer, such as "/" or "./", is not taken as a real program
  // folder.
  if (f.program_folder.size() <= 2) f.program_folder = f.start_folder;
  f.settings_path = has_separator(f.settings_file) ? full_path_of(f.settings_file) : f.start_folder + f.settings_file;
  // A name not found from the start folder is looked for beside the program, but one beginning
  // with "/" is kept, so a failure is reported with the path that was asked for. The second place
  // is not tested here; loading the profile decides that.
  if (!file_opens(f.settings_path) && !(f.settings_file.size() > 0 && f.settings_file[0] == '/'))
    f.settings_path = join_dir_and_file_name(f.program_folder, f.settings_file);
  // The folder is joined without adding a slash, so program_folder has to end in one.
  f.help_path = file_opens(kHelpFileName) ? std::string(kHelpFileName) : f.program_folder + kHelpFileName;
}

// There are two separate defaults: `fallback` is the text used when the key is absent, `kept` the
// number returned when the word is not in the list. Passing the field's present value as `kept`
// leaves it unchanged for an unlisted word; passing a constant resets it.
int32_t word_value(const ProfileFile& profile, const char* section, const char* key, const char* fallback,
                   std::initializer_list<SettingWord> words, int32_t kept) {
  match_setting_word(read_profile_string(profile, section, key, fallback), words, &kept);
  return kept;
}

// These folders have to be set before read_table_names, which resolves the three definition files
// in them.
void read_table_folders(const ProfileFile& profile) {
  g_file_names.tool_table_folder = read_folder(profile, kSectionTable, "Target_TTLdir");
  g_file_names.controller_folder = read_folder(profile, kSectionTable, "Target_CTLdir");
  g_file_names.machine_folder = read_folder(profile, kSectionTable, "Target_MTLdir");
}

void read_dme_data(const ProfileFile& profile) {
  DmeDataShellSettings& s = g_dme_data_shell_settings;
  const char* section = kSectionDmeData;
  g_file_names.work_folder = read_folder(profile, section, "Target_DMEdir");
  // Only the word that changes the value is listed. An absent key reads as "OFF", matches nothing
  // and leaves dme_select as it was; it does not force 0.
  s.dme_select = word_value(profile, section, "DME SELECT", "OFF", {{"ON", 1}}, s.dme_select);
  s.dmf_select = word_value(profile, section, "DMF SELECT", "ON", {{"OFF", 0}}, s.dmf_select);
  s.stl_select = word_value(profile, section, "STL SELECT", "ON", {{"OFF", 0}}, s.stl_select);
  // The size of the number is the axis and its sign the direction, so "-Y" gives -2, while "NO"
  // gives 0. When the work came with the start request, the axis already in place stays.
  if (!g_startup_request.work_given)
    s.stl_axis = word_value(profile, section, "STL AXIS", "NO",
                            {{"+X", 1}, {"-X", -1}, {"+Y", 2}, {"-Y", -2}, {"+Z", 3}, {"-Z", -3}}, 0);
  g_dme_data_settings.stl_filter = word_value(profile, section, "STL FILTER", "OFF", {{"ON", 1}},
                                              g_dme_data_settings.stl_filter);
  // The constant as last argument makes an unlisted word mean MACHINE whatever the field held
  // before. The value must be stored before update_stl_import_adjust is called, since that call is
  // given the result.
  g_work_file_settings.import_coordinate =
      word_value(profile, section, "IMPORT COORDINATE", "MACHINE", {{"WORK", kCoordinateWork}}, kCoordinateMachine);
  // The scaling and mirroring the command line asked for stay active.
  update_stl_import_adjust(g_work_file_settings.import_coordinate == kCoordinateWork);
  g_work_file_settings.export_coordinate =
      word_value(profile, section, "EXPORT COORDINATE", "MACHINE", {{"WORK", kCoordinateWork}}, kCoordinateMachine);
  g_dme_data_settings.input_coordinate = word_value(profile, section, "INPUT COORDINATE", "MACHINE",
                                                    {{"WORK", kInputCoordinateWork}}, kInputCoordinateMachine);
  s.rotation_coordinate = word_value(profile, section, "ROTATION COORDINATE", "MACHINE", {{"WORK", 1}}, 0);
  // Only a block in the start request blocks this key, and only a cylinder blocks "CYLINDER"
  // below. With a requested cylinder the block sizes are therefore still filled from the file.
  if (g_startup_request.work_definition_kind != kWorkDefinitionBlock)
    parse_initial_size(read_profile_string(profile, section, "INITIAL SIZE", "(0,0,0,100,100,30)"));
  parse_initial_size2(
      read_profile_string(profile, section, "INITIAL SIZE2", "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)"));
  if (g_startup_request.work_definition_kind != kWorkDefinitionCylinder)
    parse_initial_cylinder(read_profile_string(profile, section, "CYLINDER", "X(-80,0,0,80,100,40)"));
  if (!g_startup_request.basic_model_given) {
    std::string basic = read_name(profile, section, "BASIC MODEL", "");
    // "BASIC DME" is an alternative key, tried when "BASIC MODEL" is absent, empty or refused for
    // its length.
    if (basic.empty()) basic = read_name(profile, section, "BASIC DME", "");
    if (basic.empty()) {
      g_file_names.basic_model.clear();
      g_file_names.basic_model_title.clear();
    } else {
      // Relies on work_folder having been read at the top of this function. The title takes just
      // the file name of the setting, not the resolved path.
      g_file_names.basic_model = resolve_file_in_dir(g_file_names.work_folder, basic);
      g_file_names.basic_model_title = path_file_name(basic);
    }
  }
}

void read_output_data(const ProfileFile& profile) {
  OutputFileSettings& o = g_output_file_settings;
  const char* section = kSectionOutputData;
  g_file_names.nc_folder = read_folder(profile, kSectionNcData, "Target_NCdir");
  // These three default to empty text, not to the start folder that read_folder would supply.
  o.log_folder = read_name(profile, section, "Target_LOGdir", "");
  o.length_folder = read_name(profile, section, "Target_LENGTHdir", "");
  o.verify_folder = read_name(profile, section, "Target_VERIFYdir", "");
  // An overlong suffix is shortened, whereas read_name would refuse it entirely.
  o.verify_suffix = cut_utf8_text(read_profile_string(profile, section, "VERIFY SUFFIX", "txt"), kMaxVerifySuffixLength);
  o.length_create_mode = word_value(profile, section, "CREATE MODE(LENGTH)", "NEW", {{"APPEN", kCreateModeAppend}},
                                    kCreateModeNew);
  o.verify_create_mode = word_value(profile, section, "CREATE MODE(VERIFY)", "NEW", {{"APPEN", kCreateModeAppend}},
                                    kCreateModeNew);
  o.length_naming_mode = word_value(profile, section, "NAMING MODE(LENGTH)", "NO",
                                    {{"FIXED", kNamingModeFixed}, {"AUTO", kNamingModeAuto}}, kNamingModeNo);
  // "NO" is not listed here, unlike in the length mode above, so it gives FIXED.
  o.verify_naming_mode =
      word_value(profile, section, "NAMING MODE(VERIFY)", "FIXED", {{"AUTO", kNamingModeAuto}}, kNamingModeFixed);
}

// One definition file: the command line's name, else the key's; then the
// four-step resolution in its folder.
void resolve_definition_name(const ProfileFile& profile, const char* key, const char* fallback, int32_t given,
                             const std::string& folder, std::string* name) {
  // `name` is both input and output: with `given` set it already holds the requested name and the
  // key is not read. Either way it ends up as a path, for example "A.TTL" in "/t/" becomes
  // "/t/A.TTL" if that file opens.
  std::string chosen = given ? *name : read_name(profile, kSectionTable, key, fallback);
  *name = resolve_file_in_dir(folder, chosen);
}

void read_table_names(const ProfileFile& profile) {
  FileNames& f = g_file_names;
  const StartupRequest& r = g_startup_request;
  resolve_definition_name(profile, "TOOL_TABLE", kDefaultToolTableName, r.tool_table_given, f.tool_table_folder,
                          &f.tool_table);
  resolve_definition_name(profile, "CONTROLLER_TABLE", kDefaultControllerTableName, r.controller_given,
                          f.controller_folder, &f.controller_definition);
  resolve_definition_name(profile, "MACHINE_TABLE", kDefaultMachineTableName, r.machine_given, f.machine_folder,
                          &f.machine_definition);
}

void read_editor_sections(const ProfileFile& profile) {
  EditorLink& e = g_editor_link;
  const char* section = kSectionExecEditor;
  e.program = read_name(profile, section, "EXEC_PROGRAM", "notepad");
  // The plug-in call gets the address of the program name and may change it, so it has to come
  // before the editors below, which use e.program as their default.
  if (call_editor_plugin_exec_program(&e.program)) e.editor_kind.store(kEditorPlugin);
  e.option_template = read_name(profile, section, "EXEC_OPTION", "%1");
  call_editor_plugin_exec_option(&e.option_template);
  e.macro_number = setting_integer(read_profile_string(profile, section, "EXEC_MACRO_NO", "-1"));
  e.macro_name = read_name(profile, section, "EXEC_MACRO_NAME", "ZELMORJUMP.MAC");
  e.select_open = word_value(profile, section, "SELECT OPEN", "NO", {{"YES", 1}}, e.select_open);
  e.close_end = word_value(profile, section, "CLOSE END", "NO", {{"YES", 1}}, e.close_end);
  e.tool_table_editor = read_name(profile, section, "EXEC_TTL_EDITOR", e.program);
  e.controller_editor = read_name(profile, section, "EXEC_CTL_EDITOR", e.program);
  e.machine_editor = read_name(profile, section, "EXEC_MTL_EDITOR", e.program);
  e.settings_editor = read_name(profile, section, "EXEC_INI_EDITOR", e.program);
  e.template_editor = read_name(profile, section, "EXEC_DEF_EDITOR", e.program);
  e.self_option = read_profile_string(profile, kSectionExecSelf, "EXEC_OPTION", "/X2 ZEZAR!.NC", kMaxSettingsNameLength);
}

// The fallback is only for an absent key. A key that is present goes through setting_integer
// whatever its text, even when empty.
int32_t save_integer(const ProfileFile& profile, const char* key, int32_t fallback) {
  std::string value;
  if (!find_profile_value(profile, kSectionSave, key, &value)) return fallback;
  return setting_integer(value);
}

void read_video_mouse_save(const ProfileFile& profile) {
  VideoSettings& v = g_video_settings;
  v.folder = read_folder(profile, kSectionVideo, "Target_VIDEOdir");
  v.name_after_nc = word_value(profile, kSectionVideo, "NAME MODE", "FIXED", {{"AUTO", 1}}, 0);
  v.keep_dialog = word_value(profile, kSectionVideo, "LAP DIALOG", "NO", {{"YES", 1}}, v.keep_dialog);
  v.recording_timing = 0;
  ViewSettingValues& view = g_view_setting_values;
  // Both words are listed, so either one sets the field; its old value survives only an unknown
  // word. For "WHEEL ZOOM" below, "NO" is unlisted and keeps the old value.
  view.move_switch_on_down = word_value(profile, kSectionMouse, "MOVE SWITCH", "RBUTTONCLICK",
                                        {{"RBUTTONDOWN", 1}, {"RBUTTONCLICK", 0}}, view.move_switch_on_down);
  view.wheel_zoom_reverse = word_value(profile, kSectionMouse, "WHEEL ZOOM", "NO", {{"REVERSE", 1}},
                                       view.wheel_zoom_reverse);
  WindowStartupSettings& w = g_window_startup_settings;
  w.display = save_integer(profile, "DISPLAY", 1);
  w.save_work_colours = save_integer(profile, "WORK COLOR", 1);
  w.save_tool_colours = save_integer(profile, "TOOL COLOR", 1);
  w.save_machine_colours = save_integer(profile, "MACHINE COLOR", 1);
  w.save_line_colours = save_integer(profile, "LINE COLOR", 1);
  w.save_background = save_integer(profile, "BACKGROUND", 1);
  const StartupRequest& r = g_startup_request;
  // A requested rectangle replaces all four keys together, so position and size never come from
  // different sources. SHOW and the panel keys are read in both cases.
  if (r.window_rectangle_given) {
    w.x = r.window_x;
    w.y = r.window_y;
    w.width = r.window_width;
    w.height = r.window_height;
  } else {
    w.x = save_integer(profile, "X", -1);
    w.y = save_integer(profile, "Y", -1);
    w.height = save_integer(profile, "HEIGHT", -1);
    w.width = save_integer(profile, "WIDE", -1);
  }
  w.show = save_integer(profile, "SHOW", 1);
  w.command_bar = save_integer(profile, "VIEW_P", 0);
  w.tool_panel = save_integer(profile, "VIEW_T", 0);
}

void read_command_line_colour_file() {
  if (!g_startup_request.colour_file_given) return;
  const std::string& name = g_file_names.colour_file;
  // A bare name is looked for in the start folder alone, without the further places that
  // resolve_file_in_dir tries.
  std::string path = has_separator(name) ? full_path_of(name) : g_file_names.start_folder + name;
  if (read_color_file(path) == 1) copy_colours_from_dialog_set();
  // Cleared even when the colour file could not be read, so a later reading of the settings does
  // not apply it again.
  g_startup_request.colour_file_given = 0;
}

}  // namespace

// The result ends in "/", so callers can append a name directly. If the folder can't be
// determined, "./" keeps such joined paths usable, though relative.
std::string current_folder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error) return "./";
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

void report_settings_note(const std::string& text) {
  std::string line = "zelmor.ini: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Works on the text alone: it neither checks that the file exists nor resolves "..". Backslashes
// are converted before the test for a leading "/", so "\A\B" counts as absolute. From /w,
// "SUB\A.NC" becomes "/w/SUB/A.NC". Running out of memory gives an empty string.
std::string full_path_of(std::string_view name) {
  try {
    std::string path(name);
    for (char& c : path)
      if (c == '\\') c = '/';
    if (!path.empty() && path[0] == '/') return path;
    return current_folder() + path;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

std::string resolve_file_in_dir(std::string_view folder, std::string_view name) {
  try {
    // A name with a separator skips the search and is returned untested.
    if (has_separator(name)) return full_path_of(name);
    std::string joined = join_dir_and_file_name(folder, name);
    if (file_opens(joined)) return joined;
    std::string full = full_path_of(name);
    if (file_opens(full)) return full;
    // The last candidate is returned without opening it, so a non-empty result does not prove that
    // the file exists; whoever opens it must handle failure.
    return join_dir_and_file_name(g_file_names.program_folder, name);
  } catch (const std::bad_alloc&) {
    return "";
  }
}

// The first three numbers are the lower corner and the last three the upper: "(0,0,0,100,100,30)"
// gives box_min 0,0,0 and box_max 100,100,30. Without a "(" the list starts at the end of the
// text. The array is not initialised, so setting_list has to fill all six entries.
void parse_initial_size(const std::string& value) {
  size_t open = value.find('(');
  if (open == std::string::npos) open = value.size();
  double numbers[6];
  setting_list(value, open, numbers, 6);
  InitialWorkDefinition& w = g_initial_work_definition;
  for (int axis = 0; axis < 3; ++axis) {
    w.box_min[axis] = numbers[axis];
    w.box_max[axis] = numbers[axis + 3];
  }
}

// Each axis has a side word followed by size, low margin and high margin, in the order X, Y, Z. In
// "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)" the search stops at "L", giving the low side, size
// 100 and margins 0; the next search starts after those numbers and finds "FRONT".
void parse_initial_size2(const std::string& value) {
  struct AxisWords {
    const char* letters;  // the letters that start the axis word
    const char* low;
    const char* high;
  };
  const AxisWords axes[3] = {{"LRC", "LEFT", "RIGHT"}, {"FBC", "FRONT", "BACK"}, {"BTC", "BOTTOM", "TOP"}};
  InitialWorkDefinition& w = g_initial_work_definition;
  size_t position = value.find('(');
  position = position == std::string::npos ? value.size() : position + 1;
  for (int axis = 0; axis < 3; ++axis) {
    position = value.find_first_of(axes[axis].letters, position);
    // The end of the text is used because substr accepts it and gives an empty view, while npos
    // would make it throw. The empty word then counts as centre.
    if (position == std::string::npos) position = value.size();
    std::string_view word = std::string_view(value).substr(position);
    w.aligned_side[axis] = begins_with_word(word, axes[axis].low)    ? kAlignLowSide
                           : begins_with_word(word, axes[axis].high) ? kAlignHighSide
                                                                     : kAlignCentre;
    // Starting from zero makes any number the scanner leaves untouched count as 0.
    double numbers[3] = {0, 0, 0};
    int32_t scan = static_cast<int32_t>(position);
    for (double& number : numbers) scan_double_after_comma(&scan, value.c_str(), &number);
    w.aligned_size[axis] = numbers[0];
    w.aligned_low_margin[axis] = numbers[1];
    w.aligned_high_margin[axis] = numbers[2];
    // Moves only forward, past the numbers just read, so the next axis does not search this axis's
    // word again.
    if (scan > static_cast<int32_t>(position)) position = static_cast<size_t>(scan);
  }
}

void parse_initial_cylinder(const std::string& value) {
  size_t letter = value.find_first_of("XYZ");
  // Returns before anything is written, so text without a capital X, Y or Z leaves the earlier
  // cylinder whole.
  if (letter == std::string::npos) return;
  InitialWorkDefinition& w = g_initial_work_definition;
  // Gives 0, 1 or 2 for X, Y or Z. "X(-80,0,0,80,100,40)" yields axis 0, base -80,0,0, length 80,
  // outer diameter 100 and inner diameter 40.
  w.cylinder_axis = value[letter] - 'X';
  size_t open = value.find('(');
  if (open == std::string::npos) open = value.size();
  double numbers[6];
  setting_list(value, open, numbers, 6);
  for (int axis = 0; axis < 3; ++axis) w.cylinder_base[axis] = numbers[axis];
  w.cylinder_length = numbers[3];
  w.cylinder_outer_diameter = numbers[4];
  w.cylinder_inner_diameter = numbers[5];
}

int read_settings_from_profile(const ProfileFile& profile) {
  lay_out_default_panel_cells();
  // read_editor_sections keeps the current value when the word is "NO", so without these resets a
  // 1 from an earlier reading would stay on.
  g_editor_link.close_end = 0;
  g_editor_link.select_open = 0;
  g_view_setting_values.perspective = 1;
  read_table_folders(profile);
  read_dme_data(profile);
  read_output_data(profile);
  read_define_section(profile);
  read_table_names(profile);
  read_editor_sections(profile);
  read_define_late_keys(profile);
  read_video_mouse_save(profile);
  read_command_line_colour_file();
  // Has to follow read_video_mouse_save, which would otherwise set tool_panel again from "VIEW_T".
  if (g_startup_request.no_display) {
    g_window_startup_settings.tool_panel = 0;
    g_display_switches.tool = kShownOff;
    g_display_switches.tool_path = 0;
    g_display_switches.tool_path_without_rotary = 0;
  }
  return 1;
}

// Returns 0 on success and 2 on failure, while the functions it calls report success as 1.
int read_ini_settings() {
  build_paths();
  ProfileFile profile;
  int loaded = load_profile_file(&profile, g_file_names.settings_path);
  // A file that fails to load is an error only if it was asked for by name. Otherwise reading goes
  // on, and the keys the profile lacks take their defaults.
  if (loaded != 1 && g_startup_request.settings_given) {
    show_message(g_file_names.settings_path.c_str(), "The settings file does not exist.");
    return 2;
  }
  return read_settings_from_profile(profile) == 1 ? 0 : 2;
}
